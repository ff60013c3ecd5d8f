/*
 * Runs the start-up news check against servers on this machine and checks the request it makes,
 * the replies it accepts and what it stores. A test points the news address at its server, writes
 * the registry values it needs, calls NewsStep or GetNews, and then looks at the recorded
 * requests, the stored NewsDate and NoWWW. NewsDate moves forward when a check succeeds or is
 * switched off, and stays as it was when a request fails. NoWWW is a global shared by the tests,
 * so those outside the fixture set it themselves where it matters. The last tests cover reading
 * the reply and changing the switch.
 */
#include "addin/internet/newsenv.h"

#include "addin/internet/wwwreg.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "support/http_server.h"
#include "support/ports.h"
#include "support/scripted_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

namespace {

using namespace std::chrono_literals;
using newstest::NewsTest;
using testsupport::HttpResponse;
using testsupport::HttpServer;

constexpr const char* kScript = "/cgi-bin/qlonnews.pl";

// A date is a count of days and a time is a fraction of one, so the two simply add up: 5 March
// 2000 is 36590, and 14:07:59 makes it about 36590.5889.
TDateTime March5At(int hour, int minute, int second, int ms = 0) {
    return EncodeDate(2000, 3, 5) + EncodeTime(hour, minute, second, ms);
}

using NewsCheck = NewsTest;

TEST_F(NewsCheck, FirstCheckAsksForNewsAloneAndStoresTheTimeItFinished) {
    HttpServer server(HttpResponse::Text("nothing new"));
    UseNewsServer(server.Url(kScript));
    // An address is stored but no NewsDate, and the query is expected to be "news=" alone: the
    // address is sent only along with a date.
    WriteValue([](TRegistry& reg) { reg.WriteString("UserEmail", "user@example.org"); });

    // The finishing time cannot be known in advance, so it is bracketed: the stored date must lie
    // between the clock readings taken before and after the step.
    const TDateTime before = NowUTC();
    NewsStep();
    const TDateTime after = NowUTC();

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Method, "GET");
    EXPECT_EQ(requests[0].Target, "/cgi-bin/qlonnews.pl?news=");
    EXPECT_EQ(requests[0].Header("X-Product-Code"), "IYXZ0");
    EXPECT_FALSE(NoWWW);
    const auto stored = StoredNewsDate();
    ASSERT_TRUE(stored);
    EXPECT_GE(*stored, before);
    EXPECT_LE(*stored, after);
}

TEST_F(NewsCheck, LaterChecksSendTheLastCheckToTheMinuteAndTheEncodedAddress) {
    struct Case {
        TDateTime lastCheck;
        const char* email;
        const char* query;
    };
    // The query holds year, month, day, hour and minute as twelve digits, with the address
    // directly behind them. Seconds are dropped, so 14:07:59 gives 1407 and not 1408, but 1e-10 of
    // a day, about 9 microseconds, before 14:07 still reads as 1407. Before 30 December 1899 the
    // day is negative while its fraction still counts forward: -1.25 is 29 December at 06:00. In
    // the address, bytes other than letters, digits and . - _ ~ become %XX, so é takes two
    // escapes.
    const Case cases[] = {
        {March5At(14, 7, 59), "", "news=200003051407"},
        {March5At(14, 7, 59), "a.b-c_d~e@example.org", "news=200003051407a.b-c_d~e%40example.org"},
        // Nothing a stored address holds can add a parameter, a header or a second request.
        {March5At(14, 7, 59), "x&news=1 #y", "news=200003051407x%26news%3D1%20%23y"},
        {March5At(14, 7, 59), "a\r\nX-Injected: 1", "news=200003051407a%0D%0AX-Injected%3A%201"},
        {March5At(14, 7, 59), "\xC3\xA9@b/c?d", "news=200003051407%C3%A9%40b%2Fc%3Fd"},
        // A time a hair before the minute, as a double may hold it, reads as that minute.
        {March5At(14, 7, 0) - 1e-10, "", "news=200003051407"},
        {EncodeDate(1, 1, 1), "", "news=000101010000"},
        {EncodeDate(1899, 12, 30) - 1.25, "", "news=189912290600"},
        // Damaged values only shorten the query: the address then goes too.
        {std::numeric_limits<double>::quiet_NaN(), "a@b", "news="},
        {std::numeric_limits<double>::infinity(), "a@b", "news="},
        {1e300, "a@b", "news="},
        {EncodeDate(9999, 12, 31) + 1, "a@b", "news="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        // A new server for each case, so that its list of requests holds this case's request
        // alone.
        HttpServer server(HttpResponse::Text(""));
        UseNewsServer(server.Url(kScript));
        WriteValue([&](TRegistry& reg) {
            // Both values are written again each time, because a successful check replaces
            // NewsDate and the previous address would otherwise remain.
            reg.WriteDateTime("NewsDate", c.lastCheck);
            reg.WriteString("UserEmail", c.email);
        });

        GetNews();

        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].Path, kScript);
        EXPECT_EQ(requests[0].Query, c.query);
    }
}

TEST_F(NewsCheck, ANewsDateOfAnotherTypeOrSizeCountsAsNone) {
    HttpServer server(HttpResponse::Text(""));
    UseNewsServer(server.Url(kScript));
    WriteValue([](TRegistry& reg) {
        // A stored date is a double of eight bytes, so these four cannot be one. The check then
        // runs like a first one, without the address, and leaves a readable date behind.
        const char four[4] = {1, 2, 3, 4};
        reg.WriteBinaryData("NewsDate", four, sizeof four);
        reg.WriteString("UserEmail", "a@b");
    });

    GetNews();

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Query, "news=");
    ASSERT_TRUE(StoredNewsDate());
}

TEST_F(NewsCheck, AFailedRequestLeavesTheLastCheckAsItWasAndStartUpGoesOn) {
    const TDateTime lastCheck = March5At(14, 7, 59);
    struct Case {
        const char* what;
        HttpResponse response;
    };
    // Each text body starts with "news" and an address, so it would count as news if the reply
    // were accepted. The last is 28 bytes plus 65,536 blanks, just over 64 KiB, so its size alone
    // makes it fail.
    const Case cases[] = {
        {"server error", HttpResponse::Text("news http://zivuzed.example/", 500)},
        {"not found", HttpResponse::Text("news http://zivuzed.example/", 404)},
        {"redirect", HttpResponse::Redirect("http://zivuzed.example/")},
        {"oversized body",
         HttpResponse::Text("news http://zivuzed.example/" + std::string(64 * 1024, ' '))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HttpServer server(c.response);
        UseNewsServer(server.Url(kScript));
        WriteValue([&](TRegistry& reg) { reg.WriteDateTime("NewsDate", lastCheck); });

        EXPECT_NO_THROW(NewsStep());

        // One request means that the failed check was not repeated and that the redirect was not
        // followed to this server again.
        EXPECT_EQ(server.Requests().size(), 1u);
        EXPECT_EQ(StoredNewsDate(), lastCheck);
    }
}

using CutReply = newstest::NewsDialogTest;

TEST_F(CutReply, AReplyCutOffCountsAsAFailedCheckAndOffersNothing) {
    const TDateTime lastCheck = March5At(14, 7, 59);
    struct Case {
        const char* what;
        std::string reply;
    };
    // The first two stop before the blank line that ends the headers. The third promises 60 bytes
    // and delivers 28. The fourth sends one full chunk, 1c in hexadecimal being 28 bytes, but not
    // the zero-length chunk that ends the body. The last two already contain a whole address,
    // which must not be offered.
    const Case cases[] = {
        {"inside the headers", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"},
        {"after the status line", "HTTP/1.1 200 OK\r\n"},
        {"inside the body",
         "HTTP/1.1 200 OK\r\nContent-Length: 60\r\n\r\nnews http://zivuzed.example/"},
        {"inside a chunked body", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                  "1c\r\nnews http://zivuzed.example/\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Waits for the blank line that ends the request's headers, then sends the prepared bytes
        // and nothing more. The case is captured by reference, which holds because the server is
        // destroyed at the end of each turn of the loop.
        testsupport::ScriptedServer server([&c](testsupport::ScriptedPeer& peer) {
            if (peer.ReadUntil("\r\n\r\n"))
                peer.Send(c.reply);
        });
        UseNewsServer("http://127.0.0.1:" + std::to_string(server.Port()) + kScript);
        WriteValue([&](TRegistry& reg) { reg.WriteDateTime("NewsDate", lastCheck); });

        EXPECT_NO_THROW(NewsStep());

        EXPECT_EQ(server.Accepted(), 1u);
        EXPECT_EQ(StoredNewsDate(), lastCheck);
    }
    // Both lists gather entries across all cases, so one look after the loop is enough.
    EXPECT_TRUE(ModalForms.empty());
    // The text after << is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(NewsCheck, ARefusedConnectionLeavesTheLastCheckAsItWas) {
    testsupport::RefusingPort port;
    UseNewsServer("http://127.0.0.1:" + std::to_string(port.Port()) + kScript);
    // Noon on 5 March 2000. A half is exact in a double, so the value read back can be compared
    // for equality.
    WriteValue([](TRegistry& reg) { reg.WriteDateTime("NewsDate", 36590.5); });

    EXPECT_NO_THROW(NewsStep());

    EXPECT_EQ(StoredNewsDate(), 36590.5);
}

// The start-up is held up by a silent service for the client's time-out (5 s), not for as long
// as the service keeps the connection open (here 30 s).
TEST_F(NewsCheck, AServiceThatNeverAnswersHoldsTheStartUpOnlyUntilTheTimeOut) {
    HttpServer server(HttpResponse::Silent(), {.Lifetime = 30s, .MaxRequests = 1});
    UseNewsServer(server.Url(kScript));

    // The steady clock is used because a change of the system time during the wait would distort
    // the measurement.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NO_THROW(NewsStep());
    const auto waited = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(server.Requests().size(), 1u);
    // The limit lies between the 5 s time-out and the 30 s of the service: a slow machine still
    // passes, but waiting for the service to hang up does not.
    EXPECT_LT(waited, 15s);
    EXPECT_FALSE(StoredNewsDate());
}

TEST_F(NewsCheck, WithTheCheckSwitchedOffNoRequestIsMadeButTheDateIsRefreshed) {
    // The reply would offer an address if it were fetched, but with the switch off the server must
    // see no request.
    HttpServer server(HttpResponse::Text("news http://zivuzed.example/"));
    UseNewsServer(server.Url(kScript));
    WriteValue([](TRegistry& reg) {
        reg.WriteBool("LookingForUpdates", false);
        reg.WriteDateTime("NewsDate", 36590.5);
    });

    const TDateTime before = NowUTC();
    NewsStep();

    EXPECT_TRUE(NoWWW);
    EXPECT_TRUE(server.Requests().empty());
    const auto stored = StoredNewsDate();
    ASSERT_TRUE(stored);
    // The old date was in 2000, so a value no earlier than this reading shows that the step wrote
    // a new one without asking the server.
    EXPECT_GE(*stored, before);
}

TEST_F(NewsCheck, TheStoredSwitchSetsNoWWWAndAnUnreadableOneMeansCheck) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*store)(TRegistry&);
        bool noWWW;
    };
    // Only a readable zero turns the check off. Any other number, -7 included, means on, and so
    // does the string "0", because a value of the wrong type is not converted.
    const Case cases[] = {
        {"missing", [](TRegistry&) {}, false},
        {"1", [](TRegistry& reg) { reg.WriteInteger("LookingForUpdates", 1); }, false},
        {"0", [](TRegistry& reg) { reg.WriteInteger("LookingForUpdates", 0); }, true},
        {"other non-zero", [](TRegistry& reg) { reg.WriteInteger("LookingForUpdates", -7); },
         false},
        {"a string", [](TRegistry& reg) { reg.WriteString("LookingForUpdates", "0"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HttpServer server(HttpResponse::Text(""));
        UseNewsServer(server.Url(kScript));
        // Removes the previous case's value first; the "missing" case writes nothing and depends
        // on this.
        WriteValue([](TRegistry& reg) { reg.DeleteValue("LookingForUpdates"); });
        WriteValue(c.store);
        // Starts from the opposite of the expected value, so the test passes only if NewsStep
        // really assigns NoWWW.
        NoWWW = !c.noWWW;

        NewsStep();

        EXPECT_EQ(NoWWW, c.noWWW);
        EXPECT_EQ(server.Requests().size(), c.noWWW ? 0u : 1u);
    }
}

TEST_F(NewsCheck, AStoreThatDoesNotParseStillLetsTheCheckRunAndIsNotOverwritten) {
    HttpServer server(HttpResponse::Text(""));
    UseNewsServer(server.Url(kScript));
    {
        // The inner block closes the stream, so the text is on disk before StoreBytes reads it.
        // The second line opens a key name and never closes it.
        std::ofstream out(Dir / "user.reg", std::ios::binary);
        out << "this is no registry file\n[HKEY_CURRENT_USER\n";
    }
    const std::string bytes = StoreBytes();

    EXPECT_NO_THROW(NewsStep());

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // No date or address can be read from such a store, so the check asks as if for the first
    // time.
    EXPECT_EQ(requests[0].Query, "news=");
    // The check succeeded and would normally store its time. Here the file has to stay byte for
    // byte the same, so that its contents are not lost.
    EXPECT_EQ(StoreBytes(), bytes);
}

TEST(GetWww, ReturnsTheBodyAndRaisesTheClientsError) {
    newstest::EnvVar url("ZIVUZED_NEWS_URL");
    // The server gives these replies in turn: the first call gets the text, the second the 410.
    HttpServer server(HttpServer::Script(
        {HttpResponse::Text("news http://zivuzed.example/"), HttpResponse::Text("gone", 410)}));
    url.Set(server.Url(kScript));
    NoWWW = false;

    std::string reply = "before";
    GetWww("?news=abc", reply);
    EXPECT_EQ(reply, "news http://zivuzed.example/");
    EXPECT_EQ(server.Requests().at(0).Target, "/cgi-bin/qlonnews.pl?news=abc");

    reply = "before";
    EXPECT_THROW(GetWww("?news=", reply), ESocketError);
    // A marker was put in before the call, so this shows that a failed request leaves the caller's
    // string alone.
    EXPECT_EQ(reply, "before");

    // With NoWWW set the call returns quietly: the string keeps its marker and the server's count
    // stays at the two earlier requests.
    NoWWW = true;
    GetWww("?news=", reply);
    EXPECT_EQ(reply, "before");
    EXPECT_EQ(server.Requests().size(), 2u);
    // This test does not use the fixture, so it has to put the global back itself.
    NoWWW = false;
}

TEST(NewsScriptUrl, IsTheProductsOwnUnlessTheEnvironmentNamesAnother) {
    newstest::EnvVar url("ZIVUZED_NEWS_URL");
    url.Unset();
    EXPECT_EQ(NewsScriptUrl(), "http://news.zivuzed.example/cgi-bin/qlonnews.pl");
    // An empty variable counts the same as an unset one. Any other value replaces the whole
    // address, path included.
    url.Set("");
    EXPECT_EQ(NewsScriptUrl(), "http://news.zivuzed.example/cgi-bin/qlonnews.pl");
    url.Set("http://127.0.0.1:1/x");
    EXPECT_EQ(NewsScriptUrl(), "http://127.0.0.1:1/x");
}

TEST(NewsHomeUrl, OnlyARepliesStartingWithNewsOffersAnAddress) {
    struct Case {
        std::string reply;
        std::optional<std::string> url;
    };
    // 623 characters, of which the first 500 are kept.
    const std::string longUrl = "http://zivuzed.example/" + std::string(600, 'a');
    // 499 characters, then characters of two, three and four bytes: the 500th is whole.
    const std::string url499 = "http://zivuzed.example/" + std::string(476, 'a');
    // A reply counts as news only if it begins with "news" in lower case at its very first byte.
    // The next character is skipped whatever it is: a blank, an X, or a no-break space of two
    // bytes. A stray \x80 counts as one character, so of two the second stays. Blanks and line
    // ends are dropped at the end of the text but kept inside it. "news" with nothing after it
    // gives an empty address, which differs from the nullopt of a reply without news.
    const Case cases[] = {
        {"news http://zivuzed.example/", "http://zivuzed.example/"},
        {"news\thttp://zivuzed.example/", "http://zivuzed.example/"},
        {"newsXhttp://zivuzed.example/\r\n", "http://zivuzed.example/"},
        {"news " + longUrl, longUrl.substr(0, 500)},
        // The end of the script's output line is no part of the address.
        {"news http://zivuzed.example/home\r\n", "http://zivuzed.example/home"},
        {"news http://zivuzed.example/home\n", "http://zivuzed.example/home"},
        {"news http://zivuzed.example/home \t\r\n\r\n", "http://zivuzed.example/home"},
        {"news " + longUrl + "\r\n", longUrl.substr(0, 500)},
        {"news " + url499 + " \r\n", url499},
        {"news http://a/\r\nsecond line\r\n", "http://a/\r\nsecond line"},
        {"news \r\n", ""},
        // Characters, not bytes: no cut splits one.
        {"news " + url499 + "\xC3\xA9\xC3\xA9", url499 + "\xC3\xA9"},
        {"news " + url499 + "\xE2\x82\xAC\xE2\x82\xAC", url499 + "\xE2\x82\xAC"},
        {"news " + url499 + "\xF0\x9F\x98\x80tail", url499 + "\xF0\x9F\x98\x80"},
        {"news\xC2\xA0http://zivuzed.example/", "http://zivuzed.example/"},
        {"news\xE2\x82\xAC", ""},
        {"news\x80\x80http://zivuzed.example/", "\x80http://zivuzed.example/"},
        {"news ", ""},
        {"news", ""},
        {"news /etc/passwd", "/etc/passwd"},
        {"", std::nullopt},
        {"new", std::nullopt},
        {"News http://zivuzed.example/", std::nullopt},
        {"NEWS http://zivuzed.example/", std::nullopt},
        {" news http://zivuzed.example/", std::nullopt},
        {"nothing new", std::nullopt},
    };
    for (const auto& c : cases) {
        // Some replies run past 600 characters, so the trace shows just their beginning.
        SCOPED_TRACE(c.reply.substr(0, 40));
        EXPECT_EQ(NewsHomeUrl(c.reply), c.url);
    }
}

} // namespace

namespace {

using NewsSwitch = newstest::NewsTest;

// Returns nullopt when the key or the value is missing, which keeps "never stored" apart from a
// stored 0.
std::optional<int> StoredSwitch() {
    TRegistry reg;
    if (!reg.OpenKey(ZivuzedKey, false) || !reg.ValueExists("LookingForUpdates"))
        return std::nullopt;
    return reg.ReadInteger("LookingForUpdates");
}

TEST_F(NewsSwitch, EachChangeSetsNoWWWAndIsStoredForTheNextStart) {
    SetNewsCheck(false);
    EXPECT_TRUE(NoWWW);
    EXPECT_EQ(StoredSwitch(), 0);

    SetNewsCheck(true);
    EXPECT_FALSE(NoWWW);
    EXPECT_EQ(StoredSwitch(), 1);

    SetNewsCheck(false);
    HttpServer server(HttpResponse::Text(""));
    UseNewsServer(server.Url(kScript));
    // Without this the flag would still be true from SetNewsCheck(false), and the test could not
    // show that NewsStep takes the switch from the store.
    NoWWW = false; // as at the next load
    NewsStep();
    EXPECT_TRUE(NoWWW);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(NewsSwitch, AStoreThatCannotBeWrittenStillChangesNoWWW) {
    {
        // The unclosed key name makes the store unreadable, and the block closes the stream before
        // the bytes are read back.
        std::ofstream out(Dir / "user.reg", std::ios::binary);
        out << "[HKEY_CURRENT_USER\n";
    }
    const std::string bytes = StoreBytes();

    EXPECT_NO_THROW(SetNewsCheck(false));
    EXPECT_TRUE(NoWWW);
    EXPECT_NO_THROW(SetNewsCheck(true));
    EXPECT_FALSE(NoWWW);
    // Neither change could be stored, so each took effect in NoWWW alone, and the damaged file is
    // left exactly as it was found.
    EXPECT_EQ(StoreBytes(), bytes);
}

} // namespace
