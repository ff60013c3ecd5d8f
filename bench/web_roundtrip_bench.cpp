// The page's round trip for one gesture, as the browser makes it: an HTTP request with the
// input goes to `zivuzed serve`'s server on 127.0.0.1, the IDE's loop routes it, and the state
// comes back. The designed form holds 500 components; the gesture is a mouse move of the
// add-in's drag from the field list over that form, the busiest one a person makes.
//
// The IDE runs on the main thread as in the program; the benchmarks run on a thread of their
// own as the page's client. Each iteration is timed on its own: "p50_ms" and "p95_ms" are the
// median and 95th percentile of the round trips; "sent_kB" and "most_sent_kB" what a reply
// carries over the wire, on average and at most.
//
// The memory the process holds after 10,000 gestures of the usual mix is measured against the
// same after 100: the bytes in use in the allocator, which freed pages still mapped do not
// count, as resident memory would.

#include "app/demo/demofolder.h"
#include "app/demo/demoproject.h"
#include "app/web/session/statedelta.h"
#include "app/web/session/websession.h"
#include "app/web/webserver.h"

#include "addin/settings/regkeys.h"

#include "platform/registry/registry.h"

#include "ratio.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <malloc.h>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kComponents = 500;

int gPort = 0;
app::web::TWebSession* gSession = nullptr;

// 250 labels and 250 edits in rows across the demo form, written into its form file.
void AddComponents(const fs::path& dfm) {
    std::ifstream in(dfm, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string form = text.str();
    const std::size_t last = form.rfind("end");
    std::string objects;
    for (int i = 0; i < kComponents / 2; ++i) {
        const int left = 8 + (i % 5) * 112;
        const int top = 300 + (i / 5) * 3;
        objects += "  object lbBench" + std::to_string(i) +
                   ": TLabel\r\n    Left = " + std::to_string(left) +
                   "\r\n    Top = " + std::to_string(top) +
                   "\r\n    Width = 40\r\n    Height = 13\r\n    Caption = 'Field " +
                   std::to_string(i) + "'\r\n  end\r\n";
        objects +=
            "  object edBench" + std::to_string(i) +
            ": TEdit\r\n    Left = " + std::to_string(left + 44) +
            "\r\n    Top = " + std::to_string(top) +
            "\r\n    Width = 64\r\n    Height = 21\r\n    TabOrder = " + std::to_string(i + 3) +
            "\r\n    Text = 'Value " + std::to_string(i) + "'\r\n  end\r\n";
    }
    form.insert(last, objects);
    std::ofstream(dfm, std::ios::binary | std::ios::trunc) << form;
}

class TPage {
public:
    // With changes, the page names the revision of the state it has, and applies the changes
    // that come back, as the browser's page does.
    explicit TPage(bool keepAlive = false, bool changes = false)
        : FClient("127.0.0.1", gPort), FChanges(changes) {
        FHeaders = {{"Host", "127.0.0.1:" + std::to_string(gPort)}};
        FClient.set_read_timeout(60);
        FClient.set_keep_alive(keepAlive);
    }
    void SetToken(const std::string& token) {
        FHeaders.emplace("Cookie", "zivuzed-" + std::to_string(gPort) + "=" + token);
    }
    // A request as the page sends it, with the pictures it has; remembers the new ones.
    json Send(const std::string& path, json body, bool rememberPictures = true) {
        body["known"] = rememberPictures ? FKnown : json::object();
        if (FChanges && !FBase.empty())
            body["base"] = FBase;
        const auto t0 = std::chrono::steady_clock::now();
        auto res = FClient.Post(path, FHeaders, body.dump(), "application/json");
        if (!res || res->status != 200)
            throw std::runtime_error("the server refused " + body.dump());
        FLastBytes = res->body.size();
        json state = json::parse(res->body);
        // The round trip as far as the page's own: the changes it applies (its code, not this
        // client's copies of whole states) are not the server's time.
        FLastMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                      .count();
        if (FChanges) {
            FBase = state["rev"];
            if (state.contains("delta")) {
                if (!state["delta"].is_null())
                    FState = app::web::ApplyStateDelta(FState, state["delta"]);
            } else {
                FState = std::move(state);
            }
            state = FState;
        }
        if (rememberPictures)
            for (const json& w : state["windows"])
                FKnown[std::to_string(w["id"].get<std::uint64_t>())] = w["svgKey"];
        return state;
    }
    json Input(json body, bool rememberPictures = true) {
        return Send("/api/input", std::move(body), rememberPictures);
    }

    // The bytes of the last reply's body, and how long it took to come and be read.
    std::size_t LastBytes() const { return FLastBytes; }
    double LastMs() const { return FLastMs; }

private:
    httplib::Client FClient;
    httplib::Headers FHeaders;
    json FKnown = json::object();
    bool FChanges = false;
    std::string FBase;
    json FState;
    std::size_t FLastBytes = 0;
    double FLastMs = 0;
};

const json& Window(const json& state, const std::string& name) {
    for (const json& w : state["windows"])
        if (w["name"] == name)
            return w;
    throw std::runtime_error("no window " + name);
}

const json& Control(const json& state, const std::string& window, const std::string& name) {
    for (const json& c : Window(state, window)["controls"])
        if (c["name"] == name)
            return c;
    throw std::runtime_error("no control " + name);
}

std::uint64_t MenuItemId(const json& items, const std::string& caption) {
    for (const json& item : items) {
        if (item["caption"] == caption)
            return item["id"];
        if (const std::uint64_t inner = MenuItemId(item["items"], caption))
            return inner;
    }
    return 0;
}

int IndexOf(const json& control, const std::string& text) {
    const json& items = control["items"];
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == text)
            return static_cast<int>(i);
    throw std::runtime_error("no item " + text);
}

// The field list showing the orders, a field pressed in its list and dragged onto the form:
// where each measured move continues.
json StartDrag(TPage& page, const std::string& token) {
    page.SetToken(token);
    json state = page.Send("/api/state", json::object());
    const bool shown = std::any_of(state["windows"].begin(), state["windows"].end(),
                                   [](const json& w) { return w["name"] == "frFieldList"; });
    if (!shown)
        page.Input({{"op", "menu"},
                    {"item", MenuItemId(Window(state, "AppBuilder")["menu"], "&Field list")}});
    state = page.Send("/api/state", json::object());
    const json& form = Window(state, "frmMain");
    const int cx = form["bounds"][0].get<int>() + 60;
    const int cy = form["bounds"][1].get<int>() + 10;
    page.Input({{"op", "down"}, {"x", cx}, {"y", cy}});
    page.Input({{"op", "up"}, {"x", cx}, {"y", cy}});
    state = page.Send("/api/state", json::object());
    const json& modules = Control(state, "frFieldList", "CmbModule");
    page.Input(
        {{"op", "choose"}, {"control", modules["id"]}, {"index", IndexOf(modules, "dmShop")}});
    state = page.Send("/api/state", json::object());
    const json& sources = Control(state, "frFieldList", "CmbDataset");
    page.Input(
        {{"op", "choose"}, {"control", sources["id"]}, {"index", IndexOf(sources, "dsOrders")}});
    state = page.Send("/api/state", json::object());
    const json& list = Control(state, "frFieldList", "lsFieldList");
    const int x = list["rect"][0].get<int>() + 20;
    const int y = list["rect"][1].get<int>() + 2 + list["itemHeight"].get<int>() / 2;
    page.Input({{"op", "down"}, {"x", x}, {"y", y}});
    page.Input({{"op", "up"}, {"x", x}, {"y", y}});
    page.Input({{"op", "down"}, {"x", x}, {"y", y}});
    // Past the moves the drag ignores after a press.
    for (int i = 1; i <= 4; ++i)
        page.Input({{"op", "move"}, {"x", x + i}, {"y", y}});
    return state;
}

std::string gToken;

void Percentiles(benchmark::State& state, std::vector<double>& ms) {
    std::sort(ms.begin(), ms.end());
    if (ms.empty())
        return;
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
}

void DragMoves(benchmark::State& state, bool rememberPictures, bool changes = false) {
    TPage page(false, changes);
    const json start = StartDrag(page, gToken);
    const json& form = Window(start, "frmMain");
    const int fx = form["client"][0].get<int>();
    const int fy = form["client"][1].get<int>();
    std::vector<double> ms;
    std::size_t bytes = 0;
    std::size_t sent = 0;
    std::size_t mostSent = 0;
    int i = 0;
    for (auto _ : state) {
        // Back and forth over the 500 components.
        const int x = fx + 40 + (i % 2) * 300;
        const int y = fy + 320 + (i % 7) * 10;
        ++i;
        const json reply = page.Input({{"op", "move"}, {"x", x}, {"y", y}}, rememberPictures);
        ms.push_back(page.LastMs());
        if (reply["cursor"]["name"] != "crDrag")
            state.SkipWithError("the drag is not over the form");
        // The state the page then has; with changes, the client's copy holds every picture.
        if (!changes)
            bytes += reply.dump().size();
        sent += page.LastBytes();
        mostSent = std::max(mostSent, page.LastBytes());
    }
    // The drop back on the field list, which adds nothing.
    const json& list = Control(start, "frFieldList", "lsFieldList");
    page.Input({{"op", "up"},
                {"x", list["rect"][0].get<int>() + 20},
                {"y", list["rect"][1].get<int>() + 20}});
    Percentiles(state, ms);
    if (!changes)
        state.counters["state_kB"] = static_cast<double>(bytes) / 1024.0 / std::max(1, i);
    // What went over the wire per move (the target with changes: at most 10 kB).
    state.counters["sent_kB"] = static_cast<double>(sent) / 1024.0 / std::max(1, i);
    state.counters["most_sent_kB"] = static_cast<double>(mostSent) / 1024.0;
}

// As the page sends moves: with the pictures it already has, which the reply leaves out.
void BM_DragMoveRoundTrip(benchmark::State& state) {
    DragMoves(state, true);
}
BENCHMARK(BM_DragMoveRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(400)->UseRealTime();

// As the page sends moves now: naming the state it has, it gets what changed (the target: p95
// at most 16 ms, a frame at 60 Hz, and at most 10 kB a move).
void BM_DragMoveRoundTripChanges(benchmark::State& state) {
    DragMoves(state, true, true);
}
BENCHMARK(BM_DragMoveRoundTripChanges)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(400)
    ->UseRealTime();

// The same with every window's picture and controls made anew for each reply, as before the
// server kept them while nothing they show changed.
void BM_DragMoveRoundTripChangesMadeAnew(benchmark::State& state) {
    gSession->SetKeepWindows(false);
    DragMoves(state, true, true);
    gSession->SetKeepWindows(true);
}
BENCHMARK(BM_DragMoveRoundTripChangesMadeAnew)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(400)
    ->UseRealTime();

// The worst case: every reply carries every window's picture.
void BM_DragMoveRoundTripAllPictures(benchmark::State& state) {
    DragMoves(state, false);
}
BENCHMARK(BM_DragMoveRoundTripAllPictures)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200)
    ->UseRealTime();

// A 1-pixel Ctrl+arrow nudge of one edit among the 500 components, right and back, as the page
// sends it: naming the state it has and getting what changed.
void BM_NudgeRoundTripChanges(benchmark::State& state) {
    TPage page(false, true);
    page.SetToken(gToken);
    // The form brought forward by its caption, where the keys then go.
    const json whole = page.Send("/api/state", json::object());
    const json& form = Window(whole, "frmMain");
    const int cx = form["bounds"][0].get<int>() + 60;
    const int cy = form["bounds"][1].get<int>() + 10;
    page.Input({{"op", "down"}, {"x", cx}, {"y", cy}});
    page.Input({{"op", "up"}, {"x", cx}, {"y", cy}});
    page.Input({{"op", "pick"}, {"form", "frmMain"}, {"names", {"edBench0"}}});
    const int left =
        Control(page.Send("/api/state", json::object()), "frmMain", "edBench0")["rect"][0];
    std::vector<double> ms;
    std::size_t sent = 0;
    std::size_t mostSent = 0;
    int i = 0;
    for (auto _ : state) {
        const json reply = page.Input(
            {{"op", "key"}, {"key", i++ % 2 ? "ArrowLeft" : "ArrowRight"}, {"shift", {"ctrl"}}});
        if (Control(reply, "frmMain", "edBench0")["rect"][0] != left + i % 2)
            state.SkipWithError("the nudge did not move the edit");
        ms.push_back(page.LastMs());
        sent += page.LastBytes();
        mostSent = std::max(mostSent, page.LastBytes());
    }
    const json after = page.Send("/api/state", json::object());
    if (Control(after, "frmMain", "edBench0")["rect"][0] != left)
        state.SkipWithError("the nudges did not come back to where they started");
    Percentiles(state, ms);
    state.counters["sent_kB"] = static_cast<double>(sent) / 1024.0 / std::max(1, i);
    state.counters["most_sent_kB"] = static_cast<double>(mostSent) / 1024.0;
}
BENCHMARK(BM_NudgeRoundTripChanges)->Unit(benchmark::kMillisecond)->Iterations(400)->UseRealTime();

// An edit in the Object Inspector's window, as the page sends it on Enter: the width of one of
// the 500 components, typed anew each time, its reply the changes (the target: p95 at most
// 16 ms).
void BM_InspectorEditRoundTrip(benchmark::State& state) {
    TPage page(false, true);
    page.SetToken(gToken);
    json shown = page.Send("/api/state", json::object());
    page.Input({{"op", "menu"},
                {"item", MenuItemId(Window(shown, "AppBuilder")["menu"], "&Object Inspector")}});
    page.Input({{"op", "pick"}, {"form", "frmMain"}, {"names", {"edBench120"}}});
    std::vector<double> ms;
    int i = 0;
    for (auto _ : state) {
        const std::string width = std::to_string(64 + i++ % 2);
        const json reply = page.Input(
            {{"op", "inspector"}, {"gesture", "set"}, {"path", "Width"}, {"text", width}});
        ms.push_back(page.LastMs());
        const json& rows = reply["inspector"]["grid"]["rows"];
        const bool set = std::any_of(rows.begin(), rows.end(), [&](const json& r) {
            return r["path"] == "Width" && r["value"] == width;
        });
        if (!set)
            state.SkipWithError("the inspector does not show the width typed");
    }
    Percentiles(state, ms);
}
BENCHMARK(BM_InspectorEditRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();

// The state the page asks for when it has every picture, on one kept-alive connection as a
// browser sends it, and on a fresh connection each time; the client sends a request's head and
// body apart and leaves Nagle's algorithm on. Side by side they show what a kept-alive
// connection costs: a reply or a request's body held back until a delayed acknowledgement
// (40 ms) would make the first the slower one by tens of milliseconds.
void StateRoundTrips(benchmark::State& state, bool keepAlive) {
    TPage page(keepAlive);
    page.SetToken(gToken);
    page.Send("/api/state", json::object());
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        page.Send("/api/state", json::object());
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    Percentiles(state, ms);
}

void BM_StateRoundTripKeptAlive(benchmark::State& state) {
    StateRoundTrips(state, true);
}
BENCHMARK(BM_StateRoundTripKeptAlive)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200)
    ->UseRealTime();

void BM_StateRoundTripFreshConnection(benchmark::State& state) {
    StateRoundTrips(state, false);
}
BENCHMARK(BM_StateRoundTripFreshConnection)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200)
    ->UseRealTime();

// The bytes the allocator has handed out and not had back, over every arena and mapping.
double HeldBytes() {
    const struct mallinfo2 m = ::mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
}

double gHeldAfterFew = 0;
double gHeldAfterMany = 0;
constexpr int kFewGestures = 100;
constexpr int kManyGestures = 10000;

// One gesture of the usual mix, the n-th: cycles of a drag of a field from the field list over
// the form and back onto the list (which adds nothing), a hover over the form, and Ctrl+arrow
// nudges of one edit right and back.
class TGestureMix {
public:
    explicit TGestureMix(TPage& page) : FPage(page) {
        const json state = StartDrag(FPage, gToken);
        // StartDrag leaves the button down; the release on the list ends that drag.
        const json& list = Control(state, "frFieldList", "lsFieldList");
        FListX = list["rect"][0].get<int>() + 20;
        FListY = list["rect"][1].get<int>() + 2 + list["itemHeight"].get<int>() / 2;
        FDropY = list["rect"][1].get<int>() + 20;
        FPage.Input({{"op", "up"}, {"x", FListX}, {"y", FDropY}});
        const json& form = Window(state, "frmMain");
        FCaptionX = form["bounds"][0].get<int>() + 60;
        FCaptionY = form["bounds"][1].get<int>() + 10;
        FClientX = form["client"][0].get<int>();
        FClientY = form["client"][1].get<int>();
        FLeft = Control(state, "frmMain", "edBench0")["rect"][0];
    }

    void Next() {
        const int step = FStep++ % kCycle;
        if (step == 0)
            In({{"op", "down"}, {"x", FListX}, {"y", FListY}});
        else if (step <= 4)
            In({{"op", "move"}, {"x", FListX + step}, {"y", FListY}});
        else if (step <= 12) {
            const json reply = In({{"op", "move"},
                                   {"x", FClientX + 40 + (step % 2) * 300},
                                   {"y", FClientY + 320 + (step % 7) * 10}});
            if (reply["cursor"]["name"] != "crDrag")
                throw std::runtime_error("the drag is not over the form");
        } else if (step == 13)
            In({{"op", "up"}, {"x", FListX}, {"y", FDropY}});
        else if (step == 14)
            In({{"op", "move"}, {"x", FClientX + 200}, {"y", FClientY + 330}});
        else if (step == 15)
            In({{"op", "down"}, {"x", FCaptionX}, {"y", FCaptionY}});
        else if (step == 16)
            In({{"op", "up"}, {"x", FCaptionX}, {"y", FCaptionY}});
        else if (step == 17)
            In({{"op", "pick"}, {"form", "frmMain"}, {"names", {"edBench0"}}});
        else if (Control(In({{"op", "key"},
                             {"key", step % 2 ? "ArrowLeft" : "ArrowRight"},
                             {"shift", {"ctrl"}}}),
                         "frmMain", "edBench0")["rect"][0] != FLeft + 1 - step % 2)
            throw std::runtime_error("the nudge did not move the edit");
    }

private:
    static constexpr int kCycle = 22;
    json In(json body) { return FPage.Input(std::move(body)); }

    TPage& FPage;
    int FStep = 0;
    int FListX = 0, FListY = 0, FDropY = 0;
    int FCaptionX = 0, FCaptionY = 0;
    int FClientX = 0, FClientY = 0;
    int FLeft = 0;
};

// The mix's gestures, the memory held after the first 100 and after 10,000.
void BM_GestureMemory(benchmark::State& state) {
    TPage page(false, true);
    page.SetToken(gToken);
    for (auto _ : state) {
        try {
            TGestureMix mix(page);
            int n = 0;
            for (; n < kFewGestures; ++n)
                mix.Next();
            gHeldAfterFew = HeldBytes();
            for (; n < kManyGestures; ++n)
                mix.Next();
            gHeldAfterMany = HeldBytes();
        } catch (const std::exception& e) {
            gHeldAfterFew = 0;
            state.SkipWithError(e.what());
        }
    }
    state.counters["after_100_MB"] = gHeldAfterFew / 1e6;
    state.counters["after_10000_MB"] = gHeldAfterMany / 1e6;
}
BENCHMARK(BM_GestureMemory)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void MemoryRatio() {
    if (gHeldAfterFew <= 0)
        return;
    const double r = gHeldAfterMany / gHeldAfterFew;
    constexpr double target = 1.1;
    std::printf("memory held after 10,000 gestures against 100: %.1f / %.1f MB: %.2fx (target: "
                "at most %.1fx) %s\n",
                gHeldAfterMany / 1e6, gHeldAfterFew / 1e6, r, target, r <= target ? "ok" : "OVER");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    const app::TTempDemoFolder scratch;
    const fs::path& folder = scratch.Path();
    const fs::path project = app::WriteDemoProject(folder);
    AddComponents(folder / "Main.dfm");
    ::setenv("ZIVUZED_REGISTRY", (folder / "bench.reg").c_str(), 1);
    {
        TRegistry reg;
        if (reg.OpenKey(std::string(ZivuzedKey), true))
            reg.WriteBool("LookingForUpdates", false);
    }
    int code = 0;
    {
        std::ostringstream out;
        app::web::TWebSession session(
            {.Packages = {ZV_VEZI40_PACKAGE}, .Project = project, .Root = {}}, out, std::cerr);
        gSession = &session;
        app::web::TWebServer server(session, 0);
        gPort = server.Port();
        gToken = server.Token();
        server.Start();
        std::thread client([&] {
            try {
                code = zvbench::RunWithRatios(
                    argc, argv,
                    {{"a drag move's reply: the changes against the whole state",
                      "BM_DragMoveRoundTripChanges/iterations:400/real_time",
                      "BM_DragMoveRoundTrip/iterations:400/real_time", 1.0},
                     {"a drag move's reply: windows kept against made anew",
                      "BM_DragMoveRoundTripChanges/iterations:400/real_time",
                      "BM_DragMoveRoundTripChangesMadeAnew/iterations:400/real_time", 1.0}});
                MemoryRatio();
            } catch (const std::exception& e) {
                std::cerr << "bench: " << e.what() << '\n';
                code = 1;
            }
            session.Stop();
        });
        session.Serve();
        client.join();
        server.Stop();
    }
    return code;
}
