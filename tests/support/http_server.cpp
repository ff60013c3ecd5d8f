#include "support/http_server.h"

#include "support/ports.h"

#include <cstdlib>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <exception>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t MaxHead = 64 * 1024;
constexpr std::size_t MaxBody = 1024 * 1024;
// A client that starts a request but does not finish it is dropped after this.
constexpr auto RequestTime = std::chrono::seconds(5);

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

const char* ReasonFor(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

int MillisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
}

// Waits for events on fd or a wake-up. Returns false on the wake-up or when the deadline passed.
bool WaitFor(int fd, short events, int wake, Clock::time_point deadline) {
    for (;;) {
        pollfd fds[2] = {{fd, events, 0}, {wake, POLLIN, 0}};
        const int n = poll(fds, 2, MillisecondsUntil(deadline));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || fds[1].revents)
            return false;
        return true;
    }
}

std::optional<HttpRequest> ParseHead(std::string_view head) {
    HttpRequest request;
    std::size_t end = head.find("\r\n");
    const std::string_view line = head.substr(0, end);
    const std::size_t s1 = line.find(' '), s2 = line.rfind(' ');
    if (s1 == line.npos || s2 == s1)
        return std::nullopt;
    request.Method = line.substr(0, s1);
    request.Target = line.substr(s1 + 1, s2 - s1 - 1);
    request.Version = line.substr(s2 + 1);
    const std::size_t q = request.Target.find('?');
    request.Path = request.Target.substr(0, q);
    if (q != std::string::npos)
        request.Query = request.Target.substr(q + 1);
    while (end != head.npos) {
        const std::size_t start = end + 2;
        end = head.find("\r\n", start);
        const std::string_view field = head.substr(start, end - start);
        if (field.empty())
            break;
        const std::size_t colon = field.find(':');
        if (colon == field.npos)
            return std::nullopt;
        request.Headers.push_back(
            {std::string(field.substr(0, colon)), std::string(Trim(field.substr(colon + 1)))});
    }
    return request;
}

std::string Render(const HttpResponse& response) {
    std::string out = "HTTP/1.1 " + std::to_string(response.Status) + " " +
                      (response.Reason.empty() ? ReasonFor(response.Status) : response.Reason) +
                      "\r\n";
    for (const auto& [name, value] : response.Headers)
        out += name + ": " + value + "\r\n";
    out += "Connection: close\r\n";
    if (!response.Chunked) {
        out += "Content-Length: " + std::to_string(response.Body.size()) + "\r\n\r\n";
        out += response.Body;
        return out;
    }
    out += "Transfer-Encoding: chunked\r\n\r\n";
    constexpr std::size_t chunk = 4096;
    char size[16];
    for (std::size_t at = 0; at < response.Body.size(); at += chunk) {
        const std::size_t n = std::min(chunk, response.Body.size() - at);
        std::snprintf(size, sizeof size, "%zx\r\n", n);
        out += size;
        out.append(response.Body, at, n);
        out += "\r\n";
    }
    out += "0\r\n\r\n";
    return out;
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
    : FHandler(std::move(handler)), FOptions(options), FDeadline(Clock::now() + options.Lifetime) {
    // A proxy set in the environment would take the client's loopback requests elsewhere.
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    FListen = BindLoopback(FPort);
    FWake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (FWake < 0 || listen(FListen, 16) != 0) {
        const std::string error = std::strerror(errno);
        close(FListen);
        if (FWake >= 0)
            close(FWake);
        throw std::runtime_error("HttpServer: " + error);
    }
    FThread = std::thread(&HttpServer::Run, this);
}

HttpServer::~HttpServer() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(FWake, &one, sizeof one);
    FThread.join();
    close(FWake);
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
    return FArrived.wait_for(lock, timeout, [&] { return FRequests.size() >= count; });
}

void HttpServer::Run() {
    std::size_t served = 0;
    while (served < FOptions.MaxRequests && WaitFor(FListen, POLLIN, FWake, FDeadline)) {
        const int connection = accept4(FListen, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        Serve(connection);
        close(connection);
        std::lock_guard lock(FMutex);
        served = FRequests.size();
    }
    // From here on connections are refused, as from a server that went away.
    close(FListen);
}

void HttpServer::Serve(int connection) {
    const auto deadline = std::min(FDeadline, Clock::now() + RequestTime);
    std::string data;
    char buffer[16384];
    const auto readMore = [&] {
        if (!WaitFor(connection, POLLIN, FWake, deadline))
            return false;
        const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        data.append(buffer, static_cast<std::size_t>(n));
        return true;
    };

    std::size_t headEnd;
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos)
        if (data.size() > MaxHead || !readMore())
            return;
    std::optional<HttpRequest> request = ParseHead(std::string_view(data).substr(0, headEnd + 2));
    if (!request)
        return;
    std::size_t bodyLength = 0;
    if (const auto length = request->Header("Content-Length")) {
        const auto [end, error] =
            std::from_chars(length->data(), length->data() + length->size(), bodyLength);
        if (error != std::errc() || end != length->data() + length->size() || bodyLength > MaxBody)
            return;
    }
    while (data.size() < headEnd + 4 + bodyLength)
        if (!readMore())
            return;
    request->Body = data.substr(headEnd + 4, bodyLength);

    HttpResponse response;
    try {
        response = FHandler(*request);
    } catch (const std::exception& e) {
        response = HttpResponse::Text(std::string("handler failed: ") + e.what(), 500);
    }
    {
        std::lock_guard lock(FMutex);
        FRequests.push_back(std::move(*request));
    }
    FArrived.notify_all();

    if (response.NoReply) {
        // Until the client hangs up (readable, then end of stream), the server stops or its
        // lifetime ends.
        while (WaitFor(connection, POLLIN, FWake, FDeadline) &&
               recv(connection, buffer, sizeof buffer, 0) > 0) {
        }
        return;
    }
    const std::string out = Render(response);
    for (std::size_t sent = 0; sent < out.size();) {
        if (!WaitFor(connection, POLLOUT, FWake, deadline))
            return;
        const ssize_t n = send(connection, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return; // the client gave up, which some tests want it to do
        sent += static_cast<std::size_t>(n);
    }
    shutdown(connection, SHUT_WR);
    // Drain what the client still sends so that closing does not reset the connection before
    // it read the reply.
    while (WaitFor(connection, POLLIN, FWake, deadline) &&
           recv(connection, buffer, sizeof buffer, 0) > 0) {
    }
}

} // namespace testsupport
