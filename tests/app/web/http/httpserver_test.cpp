// The page's server under clients that are slow, many, or malformed, over real sockets on
// 127.0.0.1: the server with short limits of the test's, and `zivuzed serve` as built with its
// own. Waits are bounded generously (a sanitized build is slow): they tell a served request from
// one shut out, never how fast the server is.

#include "app/web/http/httpserver.h"
#include "app/web/served.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using app::web::THttpLimits;
using app::web::THttpRequest;
using app::web::THttpResponse;
using app::web::THttpServer;
using nlohmann::json;

namespace {

constexpr auto kPatience = 5s;

// A client's end of a TCP connection to 127.0.0.1.
class TSocket {
public:
    explicit TSocket(int port) : FFd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (FFd < 0 || ::connect(FFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot connect to 127.0.0.1:" + std::to_string(port));
    }
    ~TSocket() { ::close(FFd); }
    int Fd() const { return FFd; }
    TSocket(const TSocket&) = delete;
    TSocket& operator=(const TSocket&) = delete;

    // False once the server has closed its end.
    bool Send(std::string_view bytes) {
        return ::send(FFd, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }
    // What comes until the server closes the connection, or until the patience runs out.
    std::string ReadToEnd(std::chrono::milliseconds patience = kPatience) {
        std::string got;
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (ReadSome(got, deadline)) {
        }
        return got;
    }
    // One reply with its Content-Length body; empty when none comes whole in time.
    std::string ReadReply() {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        for (;;) {
            const std::size_t head = FPending.find("\r\n\r\n");
            if (head != std::string::npos) {
                const std::size_t at = FPending.find("Content-Length: ");
                const std::size_t length =
                    at < head ? std::stoul(FPending.substr(at + 16)) : std::size_t(0);
                if (FPending.size() >= head + 4 + length) {
                    std::string reply = FPending.substr(0, head + 4 + length);
                    FPending.erase(0, reply.size());
                    return reply;
                }
            }
            if (!ReadSome(FPending, deadline))
                return {};
        }
    }
    // Whether the server has closed its end (read sees the end) within the patience.
    bool ClosedByServer(std::chrono::milliseconds patience = kPatience) {
        std::string ignored;
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (ReadSome(ignored, deadline)) {
        }
        return FEnded;
    }

private:
    bool ReadSome(std::string& into, std::chrono::steady_clock::time_point deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{FFd, POLLIN, 0};
        // No time left: one look at what has come already.
        if (::poll(&p, 1, static_cast<int>(std::max<long long>(left.count(), 0))) <= 0)
            return false;
        char buffer[4096];
        const ssize_t n = ::recv(FFd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            FEnded = true;
            return false;
        }
        into.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    int FFd;
    std::string FPending;
    bool FEnded = false;
};

std::string Status(const std::string& reply) {
    return reply.substr(0, reply.find("\r\n"));
}

std::string Body(const std::string& reply) {
    const std::size_t head = reply.find("\r\n\r\n");
    return head == std::string::npos ? std::string() : reply.substr(head + 4);
}

// Connections that send a request's head a byte at a time and never finish it, each one
// opened again when the server closes it, until the object goes.
class TTricklers {
public:
    TTricklers(int port, int count, std::string host) {
        for (int i = 0; i < count; ++i)
            FSockets.push_back(std::make_unique<TSocket>(port));
        FThread = std::thread([this, port, host] {
            const std::string head = "POST /api/state HTTP/1.1\r\nHost: " + host + "\r\nX-Slow: ";
            std::vector<std::size_t> sent(FSockets.size(), 0);
            while (!FDone) {
                for (std::size_t i = 0; i < FSockets.size(); ++i) {
                    const std::string_view next =
                        sent[i] < head.size() ? std::string_view(head).substr(sent[i], 1) : "a";
                    if (FSockets[i]->Send(next)) {
                        ++sent[i];
                        continue;
                    }
                    try {
                        FSockets[i] = std::make_unique<TSocket>(port);
                        sent[i] = 0;
                        ++FReopened;
                    } catch (const std::exception&) {
                    }
                }
                std::this_thread::sleep_for(50ms);
            }
        });
    }
    ~TTricklers() {
        FDone = true;
        FThread.join();
    }
    TTricklers(const TTricklers&) = delete;
    TTricklers& operator=(const TTricklers&) = delete;

    int Reopened() const { return FReopened; }

private:
    std::vector<std::unique_ptr<TSocket>> FSockets;
    std::atomic<bool> FDone = false;
    std::atomic<int> FReopened = 0;
    std::thread FThread;
};

// Connections that never send a byte, each opened again the moment the server ends it: as many
// threads as a flood of processes would be, each holding its share, until the object goes.
class TReconnectors {
public:
    TReconnectors(int port, int threads, int each) {
        for (int t = 0; t < threads; ++t)
            FThreads.emplace_back([this, port, each] {
                std::vector<std::unique_ptr<TSocket>> held;
                std::vector<pollfd> polled;
                while (!FDone) {
                    while (static_cast<int>(held.size()) < each) {
                        try {
                            held.push_back(std::make_unique<TSocket>(port));
                            ++FOpened;
                        } catch (const std::exception&) {
                            break;
                        }
                    }
                    polled.clear();
                    for (const auto& socket : held)
                        polled.push_back({socket->Fd(), POLLIN, 0});
                    ::poll(polled.data(), polled.size(), 5);
                    // Whatever the server ended is opened again at once.
                    for (std::size_t i = polled.size(); i-- > 0;)
                        if (polled[i].revents)
                            held.erase(held.begin() + static_cast<std::ptrdiff_t>(i));
                }
            });
    }
    ~TReconnectors() {
        FDone = true;
        for (std::thread& t : FThreads)
            t.join();
    }
    TReconnectors(const TReconnectors&) = delete;
    TReconnectors& operator=(const TReconnectors&) = delete;

    int Opened() const { return FOpened; }

private:
    std::atomic<bool> FDone = false;
    std::atomic<int> FOpened = 0;
    std::vector<std::thread> FThreads;
};

// A server of the test's with short limits, answering each request with its method, path and
// body.
class HttpServerTest : public testing::Test {
protected:
    static THttpLimits ShortLimits() {
        THttpLimits limits;
        limits.HeadTime = 300ms;
        limits.RequestTime = 600ms;
        limits.IdleTime = 400ms;
        limits.LingerTime = 300ms;
        limits.MaxConnections = 6;
        limits.Workers = 2;
        limits.MaxHeadBytes = 1024;
        limits.MaxBodyBytes = 4096;
        return limits;
    }

    static void Echo(const THttpRequest& req, THttpResponse& res) {
        res.SetContent(req.Method + " " + req.Path + " " + req.Param("q") + " [" + req.Body + "]",
                       "text/plain");
    }
    void SetUp() override { Serve(ShortLimits()); }
    void Serve(THttpLimits limits) {
        Server.reset();
        Server = std::make_unique<THttpServer>("127.0.0.1", 0, Echo, limits);
        Server->Start();
    }
    int Port() const { return Server->Port(); }

    std::unique_ptr<THttpServer> Server;

    std::string Get(const std::string& target) {
        TSocket client(Port());
        client.Send("GET " + target + " HTTP/1.1\r\nHost: x\r\n\r\n");
        return client.ReadReply();
    }
};

TEST_F(HttpServerTest, ARequestThatDoesNotComeWholeInTimeIsAnsweredAndClosed) {
    struct TCase {
        const char* What;
        std::string Sent;
    };
    const std::vector<TCase> cases = {
        {"a head that never ends", "GET / HTTP/1.1\r\nHost: x\r\nX-Slow: a"},
        {"a body shorter than its length", "POST /p HTTP/1.1\r\nContent-Length: 1000\r\n\r\nabc"},
    };
    for (const TCase& c : cases) {
        TSocket slow(Port());
        ASSERT_TRUE(slow.Send(c.Sent)) << c.What;
        // Still trickling: each byte is in time, the request as a whole is not.
        for (int i = 0; i < 8 && slow.Send(c.Sent.substr(c.Sent.size() - 1)); ++i)
            std::this_thread::sleep_for(100ms);
        const std::string reply = slow.ReadToEnd();
        EXPECT_EQ(Status(reply), "HTTP/1.1 408 Request Timeout") << c.What;
        EXPECT_TRUE(slow.ClosedByServer()) << c.What;
    }
}

TEST_F(HttpServerTest, AnIdleConnectionIsClosedAndAKeptAliveOneServesRequestsInTurn) {
    TSocket idle(Port());
    EXPECT_TRUE(idle.ClosedByServer());
    EXPECT_EQ(idle.ReadToEnd(0ms), "");

    TSocket kept(Port());
    // Two requests in one piece, and a blank line between them, as some clients send.
    ASSERT_TRUE(kept.Send("POST /one HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\nabc\r\n"
                          "GET /two?q=a+b%21 HTTP/1.1\r\nHost: x\r\n\r\n"));
    const std::string one = kept.ReadReply();
    const std::string two = kept.ReadReply();
    EXPECT_EQ(Status(one), "HTTP/1.1 200 OK");
    EXPECT_EQ(Body(one), "POST /one  [abc]");
    EXPECT_NE(one.find("Connection: keep-alive\r\n"), std::string::npos) << one;
    EXPECT_EQ(Body(two), "GET /two a b! []");
    ASSERT_TRUE(kept.Send("HEAD /three HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
    const std::string three = kept.ReadToEnd();
    EXPECT_EQ(Status(three), "HTTP/1.1 200 OK");
    EXPECT_NE(three.find("Content-Length: 14\r\n"), std::string::npos) << three;
    EXPECT_NE(three.find("Connection: close\r\n"), std::string::npos) << three;
    EXPECT_EQ(Body(three), "");
    EXPECT_TRUE(kept.ClosedByServer());
}

TEST_F(HttpServerTest, MalformedRequestsAreRefusedWithTheirStatusAndTheConnectionEnds) {
    struct TCase {
        const char* What;
        std::string Sent;
        const char* Status;
    };
    const std::vector<TCase> cases = {
        {"no request line", "hello\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"a target that is no path", "GET http://x/ HTTP/1.1\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"another protocol", "GET / HTTP/2.0\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"a header without a colon", "GET / HTTP/1.1\r\nHost x\r\n\r\n",
         "HTTP/1.1 400 Bad Request"},
        {"a folded header", "GET / HTTP/1.1\r\nHost: x\r\n y\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"two lengths", "POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab",
         "HTTP/1.1 400 Bad Request"},
        {"two hosts", "GET / HTTP/1.1\r\nHost: a\r\nhost: b\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"a length that is no number", "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n",
         "HTTP/1.1 400 Bad Request"},
        {"a chunked body", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
         "HTTP/1.1 501 Not Implemented"},
        {"a body too large", "POST / HTTP/1.1\r\nContent-Length: 4097\r\n\r\n",
         "HTTP/1.1 413 Content Too Large"},
        {"a head too large", "GET / HTTP/1.1\r\nX-Big: " + std::string(1100, 'a') + "\r\n\r\n",
         "HTTP/1.1 431 Request Header Fields Too Large"},
        {"an expectation", "POST / HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 1\r\n\r\n",
         "HTTP/1.1 417 Expectation Failed"},
    };
    for (const TCase& c : cases) {
        TSocket client(Port());
        ASSERT_TRUE(client.Send(c.Sent)) << c.What;
        const std::string reply = client.ReadToEnd();
        EXPECT_EQ(Status(reply), c.Status) << c.What;
        EXPECT_NE(reply.find("Connection: close\r\n"), std::string::npos) << c.What;
        EXPECT_NE(Body(reply).find("\"error\""), std::string::npos) << c.What;
    }
    // The server goes on as before.
    EXPECT_EQ(Body(Get("/after")), "GET /after  []");
}

TEST_F(HttpServerTest, MoreConnectionsThanItKeepsMakeRoomForTheNewestOne) {
    // Deadlines far off: only the bound on connections lets any of these go.
    THttpLimits limits = ShortLimits();
    limits.HeadTime = limits.RequestTime = limits.IdleTime = 60s;
    Serve(limits);
    std::vector<std::unique_ptr<TSocket>> waiting;
    for (int i = 0; i < 20; ++i) {
        waiting.push_back(std::make_unique<TSocket>(Port()));
        waiting.back()->Send("GET / HTTP/1.1\r\n");
    }
    // Each request on a fresh connection is answered while the others wait on theirs.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Body(Get("/mine?q=" + std::to_string(i))),
                  "GET /mine " + std::to_string(i) + " []");
    // The ones let go are the oldest; the newest still waits.
    std::vector<bool> closed;
    for (auto& w : waiting)
        closed.push_back(w->ClosedByServer(0ms));
    EXPECT_GE(std::count(closed.begin(), closed.end(), true), 14);
    EXPECT_TRUE(std::is_sorted(closed.begin(), closed.end(), std::greater<>()));
    EXPECT_FALSE(closed.back());
}

// A connection that has shown the credentials is never ended to make room for ones that have
// not, however many come, even while it sits idle between its requests; the others share what
// is left.
TEST_F(HttpServerTest, ATrustedConnectionIsNeverEndedForUntrustedOnes) {
    THttpLimits limits = ShortLimits();
    limits.HeadTime = limits.RequestTime = limits.IdleTime = 60s;
    limits.MaxConnections = 6;
    limits.MaxUntrusted = 3;
    Server =
        std::make_unique<THttpServer>("127.0.0.1", 0, Echo, limits, [](const THttpRequest& req) {
            return req.Header("X-Token") == "yes";
        });
    Server->Start();
    TSocket mine(Port());
    ASSERT_TRUE(mine.Send("GET /mine?q=1 HTTP/1.1\r\nHost: x\r\nX-Token: yes\r\n\r\n"));
    EXPECT_EQ(Body(mine.ReadReply()), "GET /mine 1 []");
    std::vector<std::unique_ptr<TSocket>> others;
    for (int i = 0; i < 12; ++i) {
        others.push_back(std::make_unique<TSocket>(Port()));
        others.back()->Send("GET / HTTP/1.1\r\n");
    }
    std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(mine.Send("GET /mine?q=2 HTTP/1.1\r\nHost: x\r\n\r\n"));
    EXPECT_EQ(Body(mine.ReadReply()), "GET /mine 2 []");
    int open = 0;
    for (auto& other : others)
        open += other->ClosedByServer(0ms) ? 0 : 1;
    EXPECT_LE(open, 3);
}

// Thirty connections trickling their requests, far more than the server has workers, and the
// user's own requests are answered all the same, on fresh connections and on a kept-alive one.
TEST(ServeUnderSlowClientsTest, TricklingConnectionsDoNotShutTheUserOut) {
    webtest::TServedIde ide;
    TTricklers attack(ide.Port(), 30, ide.HostHeader());
    std::this_thread::sleep_for(300ms);
    auto answered = [&](httplib::Client& client, const char* what) {
        auto res = client.Post("/api/state", ide.PageHeaders(), "{}", "application/json");
        ASSERT_TRUE(res) << what << ": " << httplib::to_string(res.error());
        ASSERT_EQ(res->status, 200) << what;
        EXPECT_EQ(json::parse(res->body)["project"]["file"], "Shop.dpr") << what;
    };
    httplib::Client kept("127.0.0.1", ide.Port());
    kept.set_keep_alive(true);
    for (httplib::Client* client : {&kept}) {
        client->set_connection_timeout(kPatience);
        client->set_read_timeout(kPatience);
    }
    for (int i = 0; i < 5; ++i) {
        httplib::Client fresh("127.0.0.1", ide.Port());
        fresh.set_connection_timeout(kPatience);
        fresh.set_read_timeout(kPatience);
        answered(fresh, "a fresh connection");
        answered(kept, "the kept-alive connection");
    }
}

// The user's page under a flood of connections from processes without the token: its page and
// its requests are answered, on fresh connections and on a kept-alive one, within the client's
// patience; how many came within a second and the slowest go to the log (a timing figure, not a
// verdict: the machine may be busy).
TEST(ServeUnderFloodTest, ConnectionsWithoutTheTokenDoNotLockTheUserOut) {
    webtest::TServedIde ide;
    auto measure = [&](const char* attack) {
        httplib::Client kept("127.0.0.1", ide.Port());
        kept.set_keep_alive(true);
        int answered = 0, asked = 0;
        std::chrono::milliseconds slowest{0};
        auto ask = [&](httplib::Client& client, bool page) {
            client.set_connection_timeout(kPatience);
            client.set_read_timeout(kPatience);
            const auto start = std::chrono::steady_clock::now();
            auto res = page
                           ? client.Get("/", ide.PageHeaders())
                           : client.Post("/api/state", ide.PageHeaders(), "{}", "application/json");
            const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - start);
            ++asked;
            slowest = std::max(slowest, took);
            if (res && res->status == 200 && took <= 1s)
                ++answered;
            EXPECT_TRUE(res) << attack << ": " << httplib::to_string(res.error());
            if (res) {
                EXPECT_EQ(res->status, 200) << attack;
            }
        };
        for (int i = 0; i < 10; ++i) {
            httplib::Client fresh("127.0.0.1", ide.Port());
            ask(fresh, i % 2 == 0);
            ask(kept, false);
        }
        std::printf("%s: %d of %d answered within 1 s, the slowest in %lld ms\n", attack, answered,
                    asked, static_cast<long long>(slowest.count()));
    };
    {
        TReconnectors flood(ide.Port(), 16, 40);
        std::this_thread::sleep_for(500ms);
        measure("16 x 40 reconnecting idle connections");
        std::printf("  (%d connections opened by the flood)\n", flood.Opened());
    }
    {
        TTricklers slow(ide.Port(), 500, ide.HostHeader());
        std::this_thread::sleep_for(500ms);
        measure("500 slowloris connections");
        std::printf("  (%d reopened by the trickle)\n", slow.Reopened());
    }
}

} // namespace
