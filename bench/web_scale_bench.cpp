// What the page's gestures cost as the project grows, measured side by side in one run through
// `zivuzed serve`'s own server and IDE, as the browser's page sends them (naming the state it
// has, getting what changed):
//   a pointer move over the page with 2,000 forms open against 100 (target: at most 2x);
//   a hover over a form of 50,000 components against one of 1,000 (target: at most 2x);
//   a 1-pixel Ctrl+arrow move on a form of 50,000 components against 1,000 (target: at most 2x).
// Each project is opened once, its gestures run, and the next one opened; a benchmark's time is
// one round trip from the request to the parsed reply, the median of 5 repetitions (of 200
// pointer moves, or of 10 hovers or key moves).

#include "app/web/session/websession.h"
#include "app/web/webserver.h"

#include "addin/settings/regkeys.h"

#include "platform/registry/registry.h"

#include "ratio.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct TScratch {
    fs::path Dir;
    TScratch() {
        std::string pattern = (fs::temp_directory_path() / "zvwebscale-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        Dir = pattern;
    }
    ~TScratch() {
        std::error_code ec;
        fs::remove_all(Dir, ec);
    }
};

void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A project of forms units, the first form holding components edits in rows.
fs::path WriteProject(const fs::path& dir, int forms, int components) {
    fs::create_directories(dir);
    std::string uses;
    for (int f = 1; f <= forms; ++f) {
        const std::string unit = "Unit" + std::to_string(f);
        const std::string form = "Form" + std::to_string(f);
        uses +=
            std::string(f == 1 ? "  " : ",\n  ") + unit + " in '" + unit + ".pas' {" + form + "}";
        Write(dir / (unit + ".pas"), "unit " + unit +
                                         ";\r\ninterface\r\nuses Forms;\r\ntype\r\n  T" + form +
                                         " = class(TForm)\r\n  end;\r\nimplementation\r\n"
                                         "{$R *.dfm}\r\nend.\r\n");
        std::string dfm = "object " + form + ": T" + form +
                          "\r\n  Left = " + std::to_string(20 + f % 50) +
                          "\r\n  Top = " + std::to_string(40 + f % 50) +
                          "\r\n  Width = 900\r\n  Height = 700\r\n  Caption = '" + form + "'\r\n";
        if (f == 1)
            for (int i = 0; i < components; ++i)
                dfm +=
                    "  object ed" + std::to_string(i) +
                    ": TEdit\r\n    Left = " + std::to_string(8 + (i % 10) * 80) +
                    "\r\n    Top = " + std::to_string(8 + (i / 10) % 600) +
                    "\r\n    Width = 72\r\n    Height = 21\r\n    TabOrder = " + std::to_string(i) +
                    "\r\n  end\r\n";
        Write(dir / (unit + ".dfm"), dfm + "end\r\n");
    }
    Write(dir / "Bench.dpr", "program Bench;\r\n\r\nuses\r\n  Forms,\r\n" + uses +
                                 ";\r\n\r\nbegin\r\n  Application.Initialize;\r\n"
                                 "  Application.Run;\r\nend.\r\n");
    return dir / "Bench.dpr";
}

int gPort = 0;
std::string gToken;

// The page's client: each request names the state the last reply brought, as the page does;
// what a reply changed is not applied here, so that a round trip is the server's time alone.
class TPage {
public:
    TPage() : FClient("127.0.0.1", gPort) {
        FHeaders = {{"Host", "127.0.0.1:" + std::to_string(gPort)},
                    {"Cookie", "zivuzed-" + std::to_string(gPort) + "=" + gToken}};
        FClient.set_read_timeout(600);
    }
    // The whole state, as on load.
    json State() {
        json state = Post("/api/state", json::object());
        FBase = state["rev"];
        return state;
    }
    // A gesture; the reply's time goes to the benchmark.
    json Input(json body, benchmark::State* timed = nullptr) {
        if (!FBase.empty())
            body["base"] = FBase;
        const auto t0 = std::chrono::steady_clock::now();
        json reply = Post("/api/input", body);
        if (timed)
            timed->SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        FBase = reply["rev"];
        return reply;
    }

private:
    json Post(const std::string& path, const json& body) {
        auto res = FClient.Post(path, FHeaders, body.dump(), "application/json");
        if (!res || res->status != 200)
            throw std::runtime_error("the server refused " + body.dump());
        return json::parse(res->body);
    }

    httplib::Client FClient;
    httplib::Headers FHeaders;
    std::string FBase;
};

const json& Window(const json& state, const std::string& name) {
    for (const json& w : state["windows"])
        if (w["name"] == name)
            return w;
    throw std::runtime_error("no window " + name);
}

// The first form, brought to the front with a click on its caption; its client origin.
std::pair<int, int> FirstForm(TPage& page) {
    json state = page.State();
    const json& form = Window(state, "Form1");
    const int cx = form["bounds"][0].get<int>() + 60;
    const int cy = form["bounds"][1].get<int>() + 10;
    page.Input({{"op", "down"}, {"x", cx}, {"y", cy}});
    page.Input({{"op", "up"}, {"x", cx}, {"y", cy}});
    state = page.State();
    const json& shown = Window(state, "Form1");
    return {shown["client"][0].get<int>(), shown["client"][1].get<int>()};
}

void BM_PointerMove(benchmark::State& state) {
    TPage page;
    const auto [x, y] = FirstForm(page);
    int i = 0;
    for (auto _ : state) {
        ++i;
        page.Input({{"op", "move"}, {"x", x + 300 + i % 2}, {"y", y + 650}}, &state);
    }
}

void BM_Hover(benchmark::State& state) {
    TPage page;
    const auto [x, y] = FirstForm(page);
    int i = 0;
    for (auto _ : state) {
        // Over one edit and the next, a row apart.
        ++i;
        page.Input({{"op", "move"}, {"x", x + 20 + (i % 2) * 80}, {"y", y + 12}}, &state);
    }
}

void BM_KeyMove(benchmark::State& state) {
    TPage page;
    FirstForm(page);
    page.Input({{"op", "pick"}, {"form", "Form1"}, {"names", {"ed0"}}});
    int i = 0;
    for (auto _ : state)
        page.Input(
            {{"op", "key"}, {"key", i++ % 2 ? "ArrowLeft" : "ArrowRight"}, {"shift", {"ctrl"}}},
            &state);
}

struct TProjectSize {
    const char* Name;
    int Forms;
    int Components;
};

const TProjectSize kSizes[] = {
    {"forms:100", 100, 10},
    {"forms:2000", 2000, 10},
    {"components:1000", 1, 1000},
    {"components:50000", 1, 50000},
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const TScratch scratch;
    ::setenv("ZIVUZED_REGISTRY", (scratch.Dir / "bench.reg").c_str(), 1);
    {
        TRegistry reg;
        if (reg.OpenKey(std::string(ZivuzedKey), true))
            reg.WriteBool("LookingForUpdates", false);
    }
    zvbench::RatioReporter reporter;
    int code = 0;
    for (const TProjectSize& size : kSizes) {
        const fs::path project = WriteProject(scratch.Dir / size.Name, size.Forms, size.Components);
        auto add = [&](const char* what, void (*fn)(benchmark::State&), int iterations) {
            benchmark::RegisterBenchmark((std::string(what) + "/" + size.Name).c_str(), fn)
                ->Iterations(iterations)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        };
        // A pointer move costs a fraction of a millisecond: enough of them that the first few
        // after the page's load (which frees the whole state it sent) weigh no more than they
        // do in a person's session. Ten round trips a repetition elsewhere: on the largest
        // project a gesture still takes a good part of a second, and the program must end in
        // minutes.
        if (size.Forms > 1) {
            add("BM_PointerMove", BM_PointerMove, 200);
        } else {
            add("BM_Hover", BM_Hover, 10);
            add("BM_KeyMove", BM_KeyMove, 10);
        }
        std::ostringstream out;
        app::web::TWebSession session(
            {.Packages = {ZV_VEZI40_PACKAGE}, .Project = project, .Root = {}}, out, std::cerr);
        app::web::TWebServer server(session, 0);
        gPort = server.Port();
        gToken = server.Token();
        server.Start();
        std::thread client([&] {
            try {
                benchmark::RunSpecifiedBenchmarks(&reporter,
                                                  std::string(".*/") + size.Name + "/.*");
            } catch (const std::exception& e) {
                std::cerr << "bench: " << e.what() << '\n';
                code = 1;
            }
            session.Stop();
        });
        session.Serve();
        client.join();
        server.Stop();
        benchmark::ClearRegisteredBenchmarks();
    }
    auto name = [&](const char* base, int iterations = 10) {
        return std::string(base) + "/iterations:" + std::to_string(iterations) +
               "/repeats:5/manual_time";
    };
    reporter.Ratio("a pointer move with 2,000 forms open against 100",
                   name("BM_PointerMove/forms:2000", 200), name("BM_PointerMove/forms:100", 200),
                   2.0);
    reporter.Ratio("a hover on a form of 50,000 components against 1,000",
                   name("BM_Hover/components:50000"), name("BM_Hover/components:1000"), 2.0);
    reporter.Ratio("a 1-pixel move on a form of 50,000 components against 1,000",
                   name("BM_KeyMove/components:50000"), name("BM_KeyMove/components:1000"), 2.0);
    benchmark::Shutdown();
    return code;
}
