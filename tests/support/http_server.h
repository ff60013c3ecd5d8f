#pragma once
// A loopback HTTP/1.1 server for tests, on cpp-httplib: it listens on 127.0.0.1 at a port the
// kernel picks, answers each request with what the test scripted, and records every request it
// read. "Connection: close" after each reply. It is bounded: it stops by itself after
// HttpServerOptions::Lifetime or MaxRequests, and at once when destroyed. Servers that misbehave
// below HTTP (refusing, or silent from the start) are in support/ports.h.
//
//   testsupport::HttpServer server(testsupport::HttpResponse::Text("news http://x/"));
//   http.Get(server.Url("/cgi-bin/qlonnews.pl?news="));
//   EXPECT_EQ(server.Requests().at(0).Query, "news=");

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace testsupport {

struct HttpHeader {
    std::string Name;
    std::string Value;
};

struct HttpRequest {
    std::string Method;
    std::string Target; // as sent: path and query
    std::string Path;   // as sent, not decoded
    std::string Query;  // what follows "?", without it; empty when there is none
    std::string Version;
    std::vector<HttpHeader> Headers; // by name
    std::string Body;

    // The first header of that name, compared without regard to case.
    std::optional<std::string> Header(std::string_view name) const;
};

struct HttpResponse {
    int Status = 200; // with the usual reason phrase
    std::vector<HttpHeader> Headers;
    std::string Body;
    // Sends Body in chunks without a Content-Length, so the client cannot know its size early.
    bool Chunked = false;
    // Reads the request and does not answer: the connection stays open until the server goes or
    // its lifetime ends (then a 503 comes, to a client that still waits).
    bool NoReply = false;

    static HttpResponse Text(std::string body, int status = 200);
    static HttpResponse Redirect(std::string location, int status = 302);
    static HttpResponse Silent();
};

struct HttpServerOptions {
    std::chrono::milliseconds Lifetime{30000};
    std::size_t MaxRequests = 100;
};

class HttpServer {
public:
    // Called on one of the server's threads, once per request; an exception becomes a 500
    // reply.
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    explicit HttpServer(Handler handler, HttpServerOptions options = {});
    explicit HttpServer(HttpResponse response, HttpServerOptions options = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Answers with the responses in turn, repeating the last one when they run out.
    static Handler Script(std::vector<HttpResponse> responses);

    std::uint16_t Port() const { return FPort; }
    // "http://127.0.0.1:port" followed by target.
    std::string Url(std::string_view target = "/") const;

    std::vector<HttpRequest> Requests() const;
    // Waits until at least count requests have been read; false when the time ran out first.
    bool WaitForRequests(std::size_t count,
                         std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

private:
    // Stops accepting at the lifetime's end or once MaxRequests were read.
    void Watch();
    // Holds a NoReply request until the server goes or its lifetime ends.
    void HoldSilently();

    Handler FHandler;
    HttpServerOptions FOptions;
    std::chrono::steady_clock::time_point FDeadline;
    std::unique_ptr<httplib::Server> FServer;
    std::uint16_t FPort = 0;
    mutable std::mutex FMutex;
    mutable std::condition_variable FChanged;
    std::vector<HttpRequest> FRequests;
    bool FGoing = false;       // the destructor runs
    bool FListenEnded = false; // httplib's loop returned
    std::mutex FHandling;
    std::thread FListening;
    std::thread FWatching;
};

} // namespace testsupport
