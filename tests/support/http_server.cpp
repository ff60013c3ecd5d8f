#include "support/http_server.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <stdexcept>

namespace testsupport {

namespace {

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

HttpRequest Recorded(const httplib::Request& req) {
    HttpRequest request;
    request.Method = req.method;
    // httplib decodes the path and splits the query into parameters; tests check what the client
    // sent, so both come from the target as it was.
    request.Target = req.target;
    const std::size_t q = request.Target.find('?');
    request.Path = request.Target.substr(0, q);
    if (q != std::string::npos)
        request.Query = request.Target.substr(q + 1);
    request.Version = req.version;
    for (const auto& [name, value] : req.headers)
        request.Headers.push_back({name, value});
    request.Body = req.body;
    return request;
}

void Answer(const HttpResponse& response, httplib::Response& res) {
    res.status = response.Status;
    std::string contentType;
    for (const auto& [name, value] : response.Headers) {
        if (SameText(name, "Content-Type"))
            contentType = value;
        else
            res.set_header(name, value);
    }
    if (!response.Chunked) {
        if (contentType.empty())
            res.body = response.Body;
        else
            res.set_content(response.Body, contentType);
        return;
    }
    res.set_chunked_content_provider(
        contentType, [body = response.Body](std::size_t offset, httplib::DataSink& sink) {
            constexpr std::size_t chunk = 4096;
            if (offset < body.size())
                sink.write(body.data() + offset, std::min(chunk, body.size() - offset));
            else
                sink.done();
            return true;
        });
}

} // namespace

std::optional<std::string> HttpRequest::Header(std::string_view name) const {
    for (const auto& h : Headers)
        if (SameText(h.Name, name))
            return h.Value;
    return std::nullopt;
}

HttpResponse HttpResponse::Text(std::string body, int status) {
    HttpResponse r;
    r.Status = status;
    r.Headers.push_back({"Content-Type", "text/plain; charset=utf-8"});
    r.Body = std::move(body);
    return r;
}

HttpResponse HttpResponse::Redirect(std::string location, int status) {
    HttpResponse r = Text("moved\n", status);
    r.Headers.push_back({"Location", std::move(location)});
    return r;
}

HttpResponse HttpResponse::Silent() {
    HttpResponse r;
    r.NoReply = true;
    return r;
}

HttpServer::Handler HttpServer::Script(std::vector<HttpResponse> responses) {
    if (responses.empty())
        throw std::invalid_argument("HttpServer::Script needs at least one response");
    return [responses = std::move(responses), next = std::size_t{0}](const HttpRequest&) mutable {
        const HttpResponse& r = responses[std::min(next, responses.size() - 1)];
        ++next;
        return r;
    };
}

HttpServer::HttpServer(HttpResponse response, HttpServerOptions options)
    : HttpServer([response = std::move(response)](const HttpRequest&) { return response; },
                 options) {}

HttpServer::HttpServer(Handler handler, HttpServerOptions options)
    : FHandler(std::move(handler)), FOptions(options),
      FDeadline(std::chrono::steady_clock::now() + options.Lifetime),
      FServer(std::make_unique<httplib::Server>()) {
    // A proxy set in the environment would take the client's loopback requests elsewhere.
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    FServer->set_keep_alive_max_count(1);
    // Every method, every path: the handler decides.
    const auto serve = [this](const httplib::Request& req, httplib::Response& res) {
        HttpRequest request = Recorded(req);
        HttpResponse response;
        try {
            // httplib serves connections on several threads; the tests' handlers expect one
            // request at a time.
            std::lock_guard handling(FHandling);
            response = FHandler(request);
        } catch (const std::exception& e) {
            response = HttpResponse::Text(std::string("handler failed: ") + e.what(), 500);
        }
        {
            std::lock_guard lock(FMutex);
            FRequests.push_back(std::move(request));
        }
        FChanged.notify_all();
        if (response.NoReply) {
            HoldSilently();
            // httplib cannot close a connection without a reply; a client still waiting this
            // long learns that the server went.
            response = HttpResponse::Text("no reply\n", 503);
        }
        Answer(response, res);
    };
    for (auto method :
         {&httplib::Server::Get, &httplib::Server::Post, &httplib::Server::Put,
          &httplib::Server::Delete, &httplib::Server::Patch, &httplib::Server::Options})
        (FServer.get()->*method)(".*", serve);

    const int port = FServer->bind_to_any_port("127.0.0.1");
    if (port <= 0)
        throw std::runtime_error("HttpServer: cannot listen on 127.0.0.1");
    FPort = static_cast<std::uint16_t>(port);
    FListening = std::thread([this] {
        FServer->listen_after_bind();
        std::lock_guard lock(FMutex);
        FListenEnded = true;
    });
    FWatching = std::thread(&HttpServer::Watch, this);
}

HttpServer::~HttpServer() {
    {
        std::lock_guard lock(FMutex);
        FGoing = true;
    }
    FChanged.notify_all();
    FWatching.join();
    FListening.join();
}

void HttpServer::Watch() {
    {
        std::unique_lock lock(FMutex);
        FChanged.wait_until(lock, FDeadline,
                            [&] { return FGoing || FRequests.size() >= FOptions.MaxRequests; });
    }
    // From here on connections are refused, as from a server that went away. Requests held
    // silently keep their connections until the server goes. A stop before httplib's loop runs
    // would be lost, so it waits for the loop (or its end, when it failed at once).
    for (;;) {
        if (FServer->is_running()) {
            FServer->stop();
            return;
        }
        {
            std::lock_guard lock(FMutex);
            if (FListenEnded)
                return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void HttpServer::HoldSilently() {
    std::unique_lock lock(FMutex);
    FChanged.wait_until(lock, FDeadline, [&] { return FGoing; });
}

std::string HttpServer::Url(std::string_view target) const {
    return "http://127.0.0.1:" + std::to_string(FPort) + std::string(target);
}

std::vector<HttpRequest> HttpServer::Requests() const {
    std::lock_guard lock(FMutex);
    return FRequests;
}

bool HttpServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(FMutex);
    return FChanged.wait_for(lock, timeout, [&] { return FRequests.size() >= count; });
}

} // namespace testsupport
