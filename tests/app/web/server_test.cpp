// The server of `zivuzed serve` from the outside, against the program as built: who it
// answers (the token, then the cookie; its own Host and Origin only), where it listens, and
// which files a client can name, itself or through a project file.

#include "app/web/served.h"
#include "support/silentpostgres.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

namespace fs = std::filesystem;
using nlohmann::json;
using webtest::TServedIde;

namespace {

// Reads the bytes unchanged. A file that cannot be opened gives an empty text rather than an
// error, so a vanished file shows up as a difference when compared with its earlier, non-empty
// text.
std::string FileText(const fs::path& file) {
    std::ostringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    return text.str();
}

// A unit with its form, whose caption is the given text.
void WriteFormUnit(const fs::path& folder, const std::string& unit, const std::string& form,
                   const std::string& caption) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement.
    // For unit Good and form frmGood it declares the class TfrmGood and the variable frmGood.
    std::ofstream(folder / (unit + ".pas"))
        << "unit " << unit << ";\n\ninterface\n\nuses Forms;\n\ntype\n  T" << form
        << " = class(TForm)\n  end;\n\nvar\n  " << form << ": T" << form
        << ";\n\nimplementation\n\n{$R *.dfm}\n\nend.\n";
    // The caption goes between single quotes as it is, so it must not contain a quote itself.
    std::ofstream(folder / (unit + ".dfm"))
        << "object " << form << ": T" << form << "\n  Left = 40\n  Top = 40\n  Caption = '"
        << caption << "'\n  ClientHeight = 120\n  ClientWidth = 200\nend\n";
}

// The tests of this fixture share one server and its folder. What one test leaves there, such as
// links and extra files, is still there for the next, so a test must not stop the server or leave
// another project open.
class ServeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Ide = new TServedIde(); }
    static void TearDownTestSuite() {
        // A clean stop: the IDE shut down, nothing leaked (the sanitized build fails otherwise).
        EXPECT_EQ(Ide->Stop(), 0);
        // The destructor calls Stop() again, which returns at once because the process id is
        // already cleared.
        delete Ide;
        Ide = nullptr;
    }
    static TServedIde* Ide;

    // Sends just the identity the caller passes, so a test can leave out the cookie or change the
    // Host. The result may hold no response, which is why callers check it before reading the
    // status.
    static httplib::Result PostState(httplib::Headers headers) {
        return Ide->Client().Post("/api/state", headers, "{}", "application/json");
    }
};

TServedIde* ServeTest::Ide = nullptr;

TEST_F(ServeTest, ThePrintedAddressSetsAStrictCookieAndEveryRequestNeedsIt) {
    httplib::Client client = Ide->Client();
    const httplib::Headers host = {{"Host", Ide->HostHeader()}};

    // The client does not follow redirects unless told to, so the 303 and its cookie can be
    // checked here. The redirect leads to "/", an address without the token.
    auto opened = client.Get("/?token=" + Ide->Token(), host);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->status, 303);
    EXPECT_EQ(opened->get_header_value("Location"), "/");
    const std::string cookie = opened->get_header_value("Set-Cookie");
    EXPECT_EQ(cookie, Ide->Cookie() + "; Path=/; HttpOnly; SameSite=Strict");

    auto page = client.Get("/", Ide->PageHeaders());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("<script type=\"module\" src=\"/app.js\">"), std::string::npos);
    auto state = PostState(Ide->PageHeaders());
    ASSERT_TRUE(state);
    ASSERT_EQ(state->status, 200);
    const json parsed = json::parse(state->body);
    EXPECT_EQ(parsed["project"]["file"], "Shop.dpr");
    EXPECT_FALSE(parsed["windows"].empty());

    std::string wrongToken = Ide->Token();
    // Changes the first character to a different hex digit: 'a' becomes 'b', anything else becomes
    // 'a'. The length and alphabet stay right, so only the value can be the reason for a refusal.
    wrongToken[0] = wrongToken[0] == 'a' ? 'b' : 'a';
    // The right token under another port's name: for a server at 40000 the cookie is called
    // zivuzed-40001. The token alone must not be enough when the name does not match.
    const std::string otherPort = "zivuzed-" + std::to_string(Ide->Port() + 1) + "=" + Ide->Token();
    struct TCase {
        const char* What;
        std::string Target;
        httplib::Headers Headers;
    };
    // The Host is right in each of these cases, so a 403 comes from the token or cookie and not
    // from the Host check.
    const std::vector<TCase> refused = {
        {"no token", "/", host},
        {"a wrong token in the address", "/?token=" + wrongToken, host},
        {"a token cut short", "/?token=" + Ide->Token().substr(1), host},
        {"the page's file without the cookie", "/app.js", host},
        {"a wrong cookie",
         "/app.js",
         {{"Host", Ide->HostHeader()},
          {"Cookie", "zivuzed-" + std::to_string(Ide->Port()) + "=" + wrongToken}}},
        {"another server's cookie",
         "/app.js",
         {{"Host", Ide->HostHeader()}, {"Cookie", otherPort}}},
        {"a download without the cookie", "/api/form?name=frmMain&format=dfm", host},
    };
    for (const TCase& c : refused) {
        auto res = client.Get(c.Target, c.Headers);
        ASSERT_TRUE(res) << c.What;
        EXPECT_EQ(res->status, 403) << c.What;
        // A missing header reads as an empty string, so this checks that a refusal hands out no
        // cookie.
        EXPECT_EQ(res->get_header_value("Set-Cookie"), "") << c.What;
    }
    auto noCookie = PostState(host);
    ASSERT_TRUE(noCookie);
    EXPECT_EQ(noCookie->status, 403);
    // The token in a query works as the cookie does, for clients that keep no cookies.
    auto byQuery = client.Post("/api/state?token=" + Ide->Token(), host, "{}", "application/json");
    ASSERT_TRUE(byQuery);
    EXPECT_EQ(byQuery->status, 200);
}

TEST_F(ServeTest, AnotherHostOrOriginIsRefusedEvenWithTheCookie) {
    const std::string self = "http://" + Ide->HostHeader();
    struct TCase {
        const char* What;
        httplib::Headers Extra;
        int Status;
    };
    // The loop adds the valid cookie to each case, which leaves Host, Origin and Sec-Fetch-Site as
    // the only grounds for refusal. The last two cases must pass, so a server that refused
    // everything would fail the test.
    const std::vector<TCase> cases = {
        {"a name that rebinds to this machine",
         {{"Host", "attacker.example:" + std::to_string(Ide->Port())}},
         403},
        {"the right address at another port",
         {{"Host", "127.0.0.1:" + std::to_string(Ide->Port() + 1)}},
         403},
        {"no port", {{"Host", "127.0.0.1"}}, 403},
        {"another site's page",
         {{"Host", Ide->HostHeader()}, {"Origin", "http://attacker.example"}},
         403},
        {"a page of another port",
         {{"Host", Ide->HostHeader()}, {"Origin", "http://127.0.0.1:1"}},
         403},
        {"a sandboxed page", {{"Host", Ide->HostHeader()}, {"Origin", "null"}}, 403},
        {"the browser's word for another site",
         {{"Host", Ide->HostHeader()}, {"Sec-Fetch-Site", "cross-site"}},
         403},
        {"the page itself",
         {{"Host", Ide->HostHeader()}, {"Origin", self}, {"Sec-Fetch-Site", "same-origin"}},
         200},
        {"the page by the name localhost",
         {{"Host", "localhost:" + std::to_string(Ide->Port())},
          {"Origin", "http://localhost:" + std::to_string(Ide->Port())}},
         200},
    };
    for (const TCase& c : cases) {
        httplib::Headers headers = c.Extra;
        headers.emplace("Cookie", Ide->Cookie());
        auto res = PostState(headers);
        ASSERT_TRUE(res) << c.What;
        EXPECT_EQ(res->status, c.Status) << c.What;
        // The state's JSON has a "windows" key, so finding that word in a refusal would mean the
        // state was sent along with the 403.
        if (c.Status == 403) {
            EXPECT_EQ(res->body.find("windows"), std::string::npos) << c.What;
        }
    }
}

TEST_F(ServeTest, ListensOnTheLoopbackAddressOnly) {
    // The kernel's table of TCP sockets: the listening one at the port is bound to 127.0.0.1.
    std::ifstream table("/proc/net/tcp");
    ASSERT_TRUE(table);
    char port[8];
    // The table writes ports as four uppercase hex digits, so 8080 is looked for as "1F90". The
    // buffer has room for these and the closing null.
    std::snprintf(port, sizeof port, "%04X", Ide->Port());
    std::string line;
    int listening = 0;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        // State 0A is a listening socket. The table's heading line is dropped here too, since its
        // fourth word is "st". Connections that the tests opened to the same port have other
        // states and are passed over.
        if (state != "0A" || local.substr(local.find(':') + 1) != port)
            continue;
        ++listening;
        EXPECT_EQ(local.substr(0, local.find(':')), "0100007F") << line;
    }
    // Without this count the test would pass when no line matched at all.
    EXPECT_EQ(listening, 1);
    // And nothing on the IPv6 side.
    std::ifstream table6("/proc/net/tcp6");
    // On a machine without IPv6 the table cannot be opened, the loop does not run, and the check
    // holds trivially.
    while (table6 && std::getline(table6, line))
        EXPECT_EQ(line.find(std::string(":") + port + " 00000000000000000000000000000000:0000 0A"),
                  std::string::npos)
            << line;
}

TEST_F(ServeTest, OnlyFilesInsideTheProjectsFolderCanBeNamed) {
    const fs::path project = Ide->ProjectDir();
    // The file lies beside the project folder, one level up, so "../secret.txt" would reach it.
    const fs::path outside = Ide->Dir() / "secret.txt";
    std::ofstream(outside) << "not for the page";
    fs::create_directory(project / "sub");
    // Two ways out that need no dots in the path: a link to a file, and below it a link to the
    // folder above. Comparing path text alone would let "up/secret.txt" through; the links have to
    // be resolved.
    fs::create_symlink(outside, project / "sub" / "link.txt");
    fs::create_directory_symlink(Ide->Dir().Path(), project / "up");

    std::ostringstream dfm;
    dfm << std::ifstream(project / "Main.dfm").rdbuf();
    struct TCase {
        const char* Path;
        int Status;
    };
    // A missing file inside the folder is 404, while a path that leads out is 403 even if it
    // passes through a folder that does not exist. In "sub/../../secret.txt" the first ".."
    // cancels "sub" and the second leaves the project. The "%2e%2e" case is the same escape with
    // its dots percent-encoded.
    const std::vector<TCase> cases = {
        {"Main.dfm", 200},
        {"sub/../Main.dfm", 200},
        {"./Main.dfm", 200},
        {"Nothing.pas", 404},
        {"../secret.txt", 403},
        {"sub/../../secret.txt", 403},
        {"nothing/../../secret.txt", 403},
        {"%2e%2e/secret.txt", 403},
        {"%2Fetc%2Fpasswd", 403},
        {"sub/link.txt", 403},
        {"up/secret.txt", 403},
        {"", 403},
    };
    httplib::Client client = Ide->Client();
    for (const TCase& c : cases) {
        auto res = client.Get(std::string("/api/file?path=") + c.Path, Ide->PageHeaders());
        ASSERT_TRUE(res) << c.Path;
        EXPECT_EQ(res->status, c.Status) << c.Path;
        // Checked whatever the status is, so the outside text cannot slip out inside an error
        // message either.
        EXPECT_EQ(res->body.find("not for the page"), std::string::npos) << c.Path;
        if (c.Status == 200) {
            EXPECT_EQ(res->body, dfm.str()) << c.Path;
            EXPECT_EQ(res->get_header_value("Content-Disposition"),
                      "attachment; filename=\"Main.dfm\"");
        }
    }
    // Projects too: one outside the folder is never opened.
    fs::create_directories(Ide->Dir() / "other");
    std::ofstream(Ide->Dir() / "other" / "Other.dpr") << "program Other;\nbegin\nend.\n";
    // Both paths lead to the file just written, one by dots and one through the link, so the 400
    // is not due to a missing project.
    for (const char* path : {"../other/Other.dpr", "up/other/Other.dpr"}) {
        auto res = client.Post("/api/open", Ide->PageHeaders(), json{{"path", path}}.dump(),
                               "application/json");
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 400) << path;
    }
    // A refused open must leave the current project in place, which the other tests of the fixture
    // also depend on.
    auto state = PostState(Ide->PageHeaders());
    ASSERT_TRUE(state);
    EXPECT_EQ(json::parse(state->body)["project"]["file"], "Shop.dpr");
}

TEST_F(ServeTest, ADesignedFormDownloadsAsItsFormFileAndAsAPicture) {
    httplib::Client client = Ide->Client();
    // The request names the form, frmMain, but the download is named after its unit, Main.
    auto dfm = client.Get("/api/form?name=frmMain&format=dfm", Ide->PageHeaders());
    ASSERT_TRUE(dfm);
    ASSERT_EQ(dfm->status, 200);
    EXPECT_TRUE(dfm->body.starts_with("object frmMain: TfrmMain")) << dfm->body;
    EXPECT_EQ(dfm->get_header_value("Content-Disposition"), "attachment; filename=\"Main.dfm\"");

    auto svg = client.Get("/api/form?name=frmMain&format=svg", Ide->PageHeaders());
    ASSERT_TRUE(svg);
    ASSERT_EQ(svg->status, 200);
    EXPECT_EQ(svg->get_header_value("Content-Type"), "image/svg+xml");
    EXPECT_NE(
        svg->body.find("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"580\" height=\"440\""),
        std::string::npos);
    EXPECT_NE(svg->body.find(">Customer</text>"), std::string::npos);

    // An unknown form is 404, not an empty picture.
    auto none = client.Get("/api/form?name=frmNothing&format=svg", Ide->PageHeaders());
    ASSERT_TRUE(none);
    EXPECT_EQ(none->status, 404);
}

TEST_F(ServeTest, MalformedAndStaleInputIsRefusedWithoutHarm) {
    httplib::Client client = Ide->Client();
    struct TCase {
        const char* What;
        std::string Body;
        int Status;
        bool NamesTheRange = false;
    };
    // Coordinates run from -2^27 to 2^27 - 1. Cut to a signed 32-bit int, 2147483648 would become
    // -2147483648 and 18446744073709551615 would become -1, which lies inside the range, so the
    // check has to come before any narrowing. The value -134217729 is one below the lower end. The
    // answer to a message box is well formed but nothing is waiting for it, hence 409 rather than
    // 400.
    const std::vector<TCase> cases = {
        {"no JSON", "press here", 400},
        {"no object", "[1,2]", 400},
        {"no operation", "{}", 400},
        {"an unknown operation", R"({"op":"format-disk"})", 400},
        {"a point without its y", R"({"op":"down","x":10})", 400},
        {"a control that never was", R"({"op":"choose","control":999999999,"index":0})", 400},
        {"a menu item that never was", R"({"op":"menu","item":999999999})", 400},
        {"an answer with no message box", R"({"op":"answer","id":1})", 409},
        // Numbers beyond the coordinate range are refused, not cut to fit an int.
        {"a point at 2^31", R"({"op":"move","x":2147483648,"y":0})", 400, true},
        {"a point at the largest int", R"({"op":"move","x":0,"y":2147483647})", 400, true},
        {"a point at 2^64 - 1", R"({"op":"click","x":18446744073709551615,"y":0})", 400, true},
        {"a point below the range", R"({"op":"down","x":-134217729,"y":0})", 400, true},
    };
    for (const TCase& c : cases) {
        auto res = client.Post("/api/input", Ide->PageHeaders(), c.Body, "application/json");
        ASSERT_TRUE(res) << c.What;
        EXPECT_EQ(res->status, c.Status) << c.What;
        if (c.NamesTheRange) {
            EXPECT_NE(res->body.find("must be from -134217728 to 134217727"), std::string::npos)
                << c.What << ": " << res->body;
        }
    }
    // The ends of the range are taken.
    for (const char* body : {R"({"op":"move","x":134217727,"y":-134217728})",
                             R"({"op":"move","x":-134217728,"y":134217727})"}) {
        // The two bodies swap the ends, so x and y are each tried at both limits.
        auto res = client.Post("/api/input", Ide->PageHeaders(), body, "application/json");
        ASSERT_TRUE(res) << body;
        EXPECT_EQ(res->status, 200) << body;
    }
    // The IDE goes on answering gestures.
    auto move = client.Post("/api/input", Ide->PageHeaders(), R"({"op":"move","x":5,"y":300})",
                            "application/json");
    // This comes after the refused input on purpose: it shows that none of it left the IDE unable
    // to handle an ordinary move.
    ASSERT_TRUE(move);
    EXPECT_EQ(move->status, 200);
    EXPECT_EQ(json::parse(move->body)["cursor"]["name"], "crDefault");
}

TEST_F(ServeTest, NamesThatAreNoUtf8AndBodiesNestedDeepAreAnsweredAsSuchAndTheIdeLivesOn) {
    httplib::Client client = Ide->Client();
    auto page = client.Get("/%e9%ff", Ide->PageHeaders());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 404);
    EXPECT_TRUE(json::parse(page->body).contains("error")) << page->body;
    // Not the whole state in place of the form asked for.
    auto form = client.Get("/api/form?name=%ff", Ide->PageHeaders());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->status, 404);
    EXPECT_FALSE(json::parse(form->body).contains("windows")) << form->body;

    const std::string deep =
        R"({"known":)" + std::string(100'000, '{') + std::string(100'000, '}') + "}";
    const std::string deepArray =
        R"({"known":)" + std::string(100'000, '[') + std::string(100'000, ']') + "}";
    for (const std::string* body : {&deep, &deepArray}) {
        auto res = client.Post("/api/state", Ide->PageHeaders(), *body, "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400);
        EXPECT_NE(res->body.find("nested too deeply"), std::string::npos) << res->body;
    }
    // Brackets inside a string are text, and a body the page's depth is served.
    auto fine =
        client.Post("/api/state", Ide->PageHeaders(),
                    R"({"known":{"a":")" + std::string(1000, '{') + R"("}})", "application/json");
    ASSERT_TRUE(fine);
    EXPECT_EQ(fine->status, 200);
}

TEST(ServeDemo, ItsTemporaryFolderGoesWhenTheServerStops) {
    // Without "--into" the program chooses the folder itself. TMPDIR points to the test's folder,
    // so the demo is created where it can be counted.
    TServedIde ide([](const fs::path&) { return std::vector<std::string>{"demo"}; });
    auto demoFolders = [&ide] {
        int count = 0;
        // Adding the bool counts one for each entry whose name has the prefix.
        for (const auto& entry : fs::directory_iterator(ide.Dir().Path()))
            count += entry.path().filename().string().starts_with("zivuzed-demo-");
        return count;
    };
    // Seeing one folder while the server runs gives the later zero its meaning. Stop() waits for
    // the exit, so the second count is taken after the server has finished its cleanup.
    EXPECT_EQ(demoFolders(), 1);
    EXPECT_EQ(ide.Stop(), 0);
    EXPECT_EQ(demoFolders(), 0);
}

// A project file may name units anywhere, and a unit's form file may be a link to anywhere:
// the IDE behind the page opens only what lies in the served folder, and a save writes nothing
// else.
TEST(ServeProjectTest, UnitsAndFormsOutsideTheServedFolderAreNeitherReadNorWritten) {
    // Declared before the server, so it is destroyed after it and the files outlive the process
    // that uses them.
    testsupport::TempDir dir;
    const fs::path served = dir / "served";
    const fs::path outside = dir / "outside";
    fs::create_directories(served);
    fs::create_directories(outside);
    const std::string secret = "Not for the page";
    WriteFormUnit(served, "Good", "frmGood", "Good form");
    WriteFormUnit(outside, "Evil", "frmEvil", secret);
    WriteFormUnit(outside, "Linked", "frmLinked", secret);
    // Linked has its unit inside the served folder and only its form file linked to the outside,
    // while Evil lies outside entirely. The two cover separate ways of reaching a file.
    fs::copy_file(outside / "Linked.pas", served / "Linked.pas");
    fs::create_symlink(outside / "Linked.dfm", served / "Linked.dfm");
    // This project names the outside unit with backslashes and other.dpr uses forward slashes, so
    // both separators are tried.
    std::ofstream(served / "evil.dpr") << "program evil;\n\nuses\n  Forms,\n"
                                          "  Good in 'Good.pas' {frmGood},\n"
                                          "  Evil in '..\\outside\\Evil.pas' {frmEvil},\n"
                                          "  Linked in 'Linked.pas' {frmLinked};\n\nbegin\nend.\n";
    std::ofstream(served / "other.dpr")
        << "program other;\n\nuses\n  Evil in '../outside/Evil.pas' {frmEvil};\n\nbegin\nend.\n";
    // Taken before the server starts, to be compared after it has stopped.
    std::map<fs::path, std::string> before;
    for (const auto& entry : fs::directory_iterator(outside))
        before[entry.path()] = FileText(entry.path());

    TServedIde ide(
        [&](const fs::path&) { return std::vector<std::string>{(served / "evil.dpr").string()}; });
    httplib::Client client = ide.Client();
    // The lambda returns a value, so it cannot use ASSERT macros. With no response the fallbacks
    // make the checks fail and an empty JSON is returned instead of reading a missing body. Each
    // answer is also searched for the outside caption.
    auto post = [&](const std::string& path, const json& body) {
        auto res = client.Post(path, ide.PageHeaders(), body.dump(), "application/json");
        EXPECT_TRUE(res) << path;
        EXPECT_EQ(res ? res->status : 0, 200) << path;
        EXPECT_EQ(res ? res->body.find(secret) : 0, std::string::npos) << path;
        return res ? json::parse(res->body) : json();
    };
    auto modules = [](const json& state) {
        std::vector<std::string> files;
        for (const json& m : state["project"]["modules"])
            files.push_back(m["file"]);
        return files;
    };
    // Joins the messages of file access refusals, one to a line, and ignores other notices.
    auto refusals = [](const json& state) {
        std::string text;
        for (const json& n : state["notices"])
            if (n["class"] == "EFileAccessError")
                text += n["message"].get<std::string>() + "\n";
        return text;
    };

    const json state = post("/api/state", json::object());
    // Linked is absent as a whole: its unit file is inside, but the refused form file keeps the
    // module out.
    EXPECT_EQ(modules(state), std::vector<std::string>{"Good.pas"});
    EXPECT_NE(refusals(state).find("Evil.pas"), std::string::npos) << state["notices"];
    EXPECT_NE(refusals(state).find("Linked.dfm"), std::string::npos) << state["notices"];
    for (const char* form : {"frmEvil", "frmLinked"})
        for (const char* format : {"dfm", "svg"}) {
            auto res = client.Get(std::string("/api/form?name=") + form + "&format=" + format,
                                  ide.PageHeaders());
            ASSERT_TRUE(res);
            // A refused form is unknown to the project, so asking for it by name gives 404 in
            // either format.
            EXPECT_EQ(res->status, 404) << form << " as " << format;
        }
    // Saves while the project still names the outside files; the comparison at the end shows
    // whether anything reached them.
    post("/api/input", {{"op", "save"}});

    // Another project of the folder that names only a unit outside it opens empty.
    const json other = post("/api/open", {{"path", "other.dpr"}});
    EXPECT_EQ(other["project"]["file"], "other.dpr");
    EXPECT_EQ(modules(other), std::vector<std::string>{});
    EXPECT_NE(refusals(other).find("Evil.pas"), std::string::npos) << other["notices"];
    // The server must be gone before the files are compared, so that nothing can be written after
    // the check.
    EXPECT_EQ(ide.Stop(), 0);

    // Finds files that were changed or removed; the count after it finds files that were added.
    for (const auto& [file, text] : before)
        EXPECT_EQ(FileText(file), text) << file;
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()),
              static_cast<std::ptrdiff_t>(before.size()));
    // A save that replaced the link with an ordinary file would leave the outside folder
    // unchanged, so the link is checked separately.
    EXPECT_TRUE(fs::is_symlink(served / "Linked.dfm"));
}

// A data module whose two queries read a PostgreSQL server at the port.
void WritePostgresProject(const fs::path& folder, std::uint16_t port) {
    std::ofstream(folder / "Shop.dpr") << "program Shop;\nuses\n  Forms,\n"
                                          "  Data in 'Data.pas' {dmData: TDataModule};\n"
                                          "begin\nend.\n";
    std::ofstream(folder / "Data.pas")
        << "unit Data;\n\ninterface\n\nuses Classes, PQConnection, SQLDB;\n\ntype\n"
           "  TdmData = class(TDataModule)\n    conShop: TPQConnection;\n"
           "    qryOrders: TSQLQuery;\n    qryCustomers: TSQLQuery;\n  end;\n\nvar\n"
           "  dmData: TdmData;\n\nimplementation\n\n{$R *.dfm}\n\nend.\n";
    std::ofstream(folder / "Data.dfm")
        << "object dmData: TdmData\n  Height = 200\n  Width = 300\n"
           "  object conShop: TPQConnection\n    HostName = '127.0.0.1'\n"
           "    DatabaseName = 'shop'\n    UserName = 'designer'\n    Params.Strings = (\n"
           "      'port="
        << port
        << "'\n      'sslmode=disable')\n  end\n"
           "  object qryOrders: TSQLQuery\n    Active = True\n    Database = conShop\n"
           "    SQL.Strings = (\n      'select * from orders')\n  end\n"
           "  object qryCustomers: TSQLQuery\n    Active = True\n    Database = conShop\n"
           "    SQL.Strings = (\n      'select * from customers')\n  end\nend\n";
}

// A server that lets the IDE in and then says nothing: the page is served after one time-out
// (not one for each query), and a stop signal during the wait ends the program at once.
TEST(ServeSilentDatabase, TheAddressComesAfterOneTimeOutAndAStopEndsTheWait) {
    testsupport::SilentAfterHandshake silent;
    {
        const auto began = std::chrono::steady_clock::now();
        TServedIde ide([&](const fs::path& dir) {
            WritePostgresProject(dir, silent.Port());
            return std::vector<std::string>{(dir / "Shop.dpr").string()};
        });
        const auto waited = std::chrono::steady_clock::now() - began;
        EXPECT_LT(waited, std::chrono::seconds(9));
        auto state = ide.Client().Post("/api/state", ide.PageHeaders(), "{}", "application/json");
        ASSERT_TRUE(state);
        EXPECT_EQ(state->status, 200);
        EXPECT_EQ(ide.Stop(), 0);
    }

    testsupport::TempDir dir;
    WritePostgresProject(dir.Path(), silent.Port());
    std::vector<std::string> args = {ZV_ZIVUZED_EXE, "serve", (dir.Path() / "Shop.dpr").string(),
                                     "--port", "0"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {
        "HOME=" + dir.Path().string(), "XDG_CONFIG_HOME=" + (dir.Path() / "config").string(),
        "TMPDIR=" + dir.Path().string(), "ZIVUZED_NEWS_URL=http://127.0.0.1:9/", "BROWSER=true"};
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    // Inside the wait for the silent server.
    const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (silent.Handshakes() < 2 && std::chrono::steady_clock::now() < patience)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(silent.Handshakes(), 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto signalled = std::chrono::steady_clock::now();
    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(3));
    EXPECT_TRUE(WIFEXITED(status)) << status;
}

} // namespace
