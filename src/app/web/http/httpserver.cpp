#include "app/web/http/httpserver.h"

#include "platform/rtl/exceptions.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace app::web {

namespace {

constexpr std::size_t kReadChunk = 16 * 1024;

std::string SystemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

THttpResponse ErrorResponse(int status, const std::string& message) {
    THttpResponse response;
    response.Status = status;
    response.SetHeader("Cache-Control", "no-store");
    response.SetHeader("X-Content-Type-Options", "nosniff");
    // A message may quote the request, whose bytes need not be UTF-8.
    response.SetContent(nlohmann::json{{"error", message}}.dump(
                            -1, ' ', false, nlohmann::json::error_handler_t::replace),
                        "application/json");
    return response;
}

} // namespace

struct THttpServer::TConnection {
    // Closing: the last reply has gone and the sending side is shut; what still comes in is
    // read and dropped until the peer closes, since closing with input unread would reset the
    // connection and could destroy the reply before the peer reads it.
    enum TState { csReading, csWorking, csWriting, csClosing };

    std::uint64_t Id = 0;
    int Fd = -1;
    TState State = csReading;
    // Reading: whether a request has begun to come (else the connection is idle).
    bool UnderWay = false;
    // Reading: since the request began to come, or the connection went idle; writing: since
    // the reply began to go.
    TClock::time_point Since;
    std::string In;
    // The head of the request under way, once it has come whole.
    std::optional<THttpHead> Head;
    std::string Out;
    std::size_t Sent = 0;
    bool CloseAfter = false;
    bool Dead = false;
    // Has shown the session's credentials.
    bool Trusted = false;
    std::uint64_t AcceptedTurn = 0;

    std::optional<TClock::time_point> Deadline(const THttpLimits& limits) const {
        switch (State) {
        case csWorking:
            return std::nullopt;
        case csWriting:
            return Since + limits.WriteTime;
        case csClosing:
            return Since + limits.LingerTime;
        case csReading:
            break;
        }
        if (!UnderWay)
            return Since + limits.IdleTime;
        return Since + (Head ? limits.RequestTime : limits.HeadTime);
    }
};

THttpServer::THttpServer(const std::string& host, int port, THttpHandler handler,
                         THttpLimits limits, THttpTrust trust)
    : FHandler(std::move(handler)), FLimits(limits), FTrust(std::move(trust)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1)
        throw ESocketError("'" + host + "' is no IPv4 address");
    const std::string where = host + ":" + std::to_string(port);
    FListen = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (FListen < 0)
        throw ESocketError(SystemError("cannot listen on " + where));
    const int on = 1;
    ::setsockopt(FListen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    socklen_t length = sizeof address;
    int pipeEnds[2];
    if (::bind(FListen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(FListen, SOMAXCONN) != 0 ||
        ::getsockname(FListen, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0) {
        const std::string message = SystemError("cannot listen on " + where);
        ::close(FListen);
        throw ESocketError(message);
    }
    FPort = ntohs(address.sin_port);
    FWakeRead = pipeEnds[0];
    FWakeWrite = pipeEnds[1];
}

THttpServer::~THttpServer() {
    Stop();
    ::close(FListen);
    ::close(FWakeRead);
    ::close(FWakeWrite);
}

void THttpServer::Start() {
    if (FLoop.joinable())
        return;
    FLoop = std::thread([this] { Loop(); });
    for (std::size_t i = 0; i < std::max<std::size_t>(FLimits.Workers, 1); ++i)
        FWorkers.emplace_back([this] { Work(); });
}

void THttpServer::Stop() {
    {
        std::lock_guard lock(FLock);
        FStop = true;
    }
    FWorkArrived.notify_all();
    Wake();
    if (FLoop.joinable())
        FLoop.join();
    // A worker finishes the request in hand first.
    for (std::thread& worker : FWorkers)
        worker.join();
    FWorkers.clear();
}

void THttpServer::Wake() {
    const char byte = 1;
    // A full pipe wakes the loop as well as one more byte would.
    [[maybe_unused]] const ssize_t written = ::write(FWakeWrite, &byte, 1);
}

void THttpServer::Work() {
    for (;;) {
        TWork work;
        {
            std::unique_lock lock(FLock);
            FWorkArrived.wait(lock, [this] { return FStop || !FWork.empty(); });
            if (FStop)
                return;
            work = std::move(FWork.front());
            FWork.pop_front();
        }
        THttpResponse response;
        try {
            FHandler(work.Request, response);
        } catch (const std::exception& e) {
            response = ErrorResponse(500, e.what());
        } catch (...) {
            response = ErrorResponse(500, "the request failed");
        }
        std::string bytes = SerializeHttpResponse(response, work.Request.CloseAfter, work.HeadOnly);
        {
            std::lock_guard lock(FLock);
            FDone.push_back({work.Connection, std::move(bytes), work.Request.CloseAfter});
        }
        Wake();
    }
}

void THttpServer::Loop() {
    std::vector<pollfd> polled;
    std::vector<std::uint64_t> ids;
    for (;;) {
        ++FTurn;
        polled.clear();
        ids.clear();
        polled.push_back({FWakeRead, POLLIN, 0});
        polled.push_back({FListen, POLLIN, 0});
        for (const auto& [id, c] : FConnections) {
            if (c->State == TConnection::csWorking)
                continue;
            polled.push_back(
                {c->Fd, c->State == TConnection::csWriting ? short(POLLOUT) : short(POLLIN), 0});
            ids.push_back(id);
        }
        if (::poll(polled.data(), polled.size(), PollTimeout()) < 0 && errno != EINTR)
            break;
        if (polled[0].revents) {
            char drain[64];
            while (::read(FWakeRead, drain, sizeof drain) > 0) {
            }
            std::lock_guard lock(FLock);
            if (FStop)
                break;
        }
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const short events = polled[i + 2].revents;
            auto it = FConnections.find(ids[i]);
            if (!events || it == FConnections.end() || it->second->Dead)
                continue;
            TConnection& c = *it->second;
            if (c.State == TConnection::csReading)
                ReadFrom(c);
            else if (c.State == TConnection::csWriting)
                WriteTo(c);
            else if (c.State == TConnection::csClosing)
                Drain(c);
        }
        TakeReplies();
        if (polled[1].revents)
            AcceptAll();
        EnforceDeadlines();
        std::erase_if(FConnections, [](const auto& entry) { return entry.second->Dead; });
    }
    for (auto& [id, c] : FConnections)
        if (!c->Dead)
            ::close(c->Fd);
    FConnections.clear();
}

int THttpServer::PollTimeout() const {
    std::optional<TClock::time_point> nearest;
    for (const auto& [id, c] : FConnections)
        if (const auto deadline = c->Deadline(FLimits);
            deadline && (!nearest || *deadline < *nearest))
            nearest = deadline;
    if (!nearest)
        return -1;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(*nearest - TClock::now()).count();
    // A millisecond late rather than a busy turn of the loop just before the deadline.
    return static_cast<int>(std::clamp<long long>(left + 1, 0, 60'000));
}

void THttpServer::AcceptAll() {
    for (std::size_t accepted = 0; accepted < std::max<std::size_t>(FLimits.AcceptsPerTurn, 1);
         ++accepted) {
        // A new connection has shown nothing yet: it takes an untrusted place.
        const bool full = OpenConnections() >= FLimits.MaxConnections ||
                          UntrustedConnections() >= FLimits.MaxUntrusted;
        bool refuse = false;
        if (full && !MakeRoom()) {
            // What this turn accepted may make room at the next; till then the system keeps
            // the newcomer waiting, in its order.
            if (std::any_of(FConnections.begin(), FConnections.end(), [this](const auto& e) {
                    return !e.second->Dead && !e.second->Trusted && e.second->AcceptedTurn == FTurn;
                }))
                return;
            refuse = true;
        }
        const int fd = ::accept4(FListen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            // Out of descriptors: a waiting connection makes way, at the next turn.
            if (errno == EMFILE || errno == ENFILE)
                MakeRoom();
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        if (refuse) {
            // Every place is the user's or has a request in hand: this one waits for none.
            ::close(fd);
            continue;
        }
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        auto c = std::make_unique<TConnection>();
        c->Id = FNextId++;
        c->Fd = fd;
        c->Since = TClock::now();
        c->AcceptedTurn = FTurn;
        TConnection& added = *c;
        FConnections.emplace(c->Id, std::move(c));
        // A browser sends its request as soon as it has connected: read now what has come, so
        // that the head (and the credentials in it) is seen before anything else can happen.
        ReadFrom(added);
    }
}

std::size_t THttpServer::OpenConnections() const {
    return static_cast<std::size_t>(std::count_if(FConnections.begin(), FConnections.end(),
                                                  [](const auto& e) { return !e.second->Dead; }));
}

std::size_t THttpServer::UntrustedConnections() const {
    return static_cast<std::size_t>(
        std::count_if(FConnections.begin(), FConnections.end(),
                      [](const auto& e) { return !e.second->Dead && !e.second->Trusted; }));
}

bool THttpServer::MakeRoom() {
    // Of the untrusted connections not accepted in this turn: one closing, else the one idle
    // the longest, else the one whose request has been coming the longest.
    auto rank = [](const TConnection& c) {
        return c.State == TConnection::csClosing ? 0 : c.UnderWay ? 2 : 1;
    };
    for (;;) {
        TConnection* victim = nullptr;
        for (auto& [id, c] : FConnections) {
            if (c->Dead || c->Trusted || c->AcceptedTurn == FTurn ||
                (c->State != TConnection::csReading && c->State != TConnection::csClosing))
                continue;
            if (!victim || rank(*c) < rank(*victim) ||
                (rank(*c) == rank(*victim) && c->Since < victim->Since))
                victim = c.get();
        }
        if (!victim)
            return false;
        // Idle only as far as this loop has read: a request that has come meanwhile makes it
        // a connection under way since it was last seen idle.
        char byte;
        if (rank(*victim) == 1 && ::recv(victim->Fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0) {
            victim->UnderWay = true;
            continue;
        }
        ::close(victim->Fd);
        victim->Dead = true;
        return true;
    }
}

void THttpServer::ReadFrom(TConnection& c) {
    const std::size_t most = FLimits.MaxHeadBytes + FLimits.MaxBodyBytes + kReadChunk;
    char buffer[kReadChunk];
    for (;;) {
        const ssize_t n = ::recv(c.Fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            if (!c.UnderWay) {
                c.UnderWay = true;
                c.Since = TClock::now();
            }
            c.In.append(buffer, static_cast<std::size_t>(n));
            // A client that sends a request's head and body apart, without TCP_NODELAY, holds
            // the body until the head is acknowledged: acknowledging at once (the kernel turns
            // this off again by itself) spares it the 40 ms of a delayed acknowledgement.
            const int on = 1;
            ::setsockopt(c.Fd, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
            if (c.In.size() >= most)
                break;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // The peer went, or the connection broke: a request half come has nobody to answer.
        ::close(c.Fd);
        c.Dead = true;
        return;
    }
    TakeRequest(c);
}

void THttpServer::TakeRequest(TConnection& c) {
    if (c.Dead || c.State != TConnection::csReading)
        return;
    if (!c.Head) {
        // Blank lines between requests are allowed, and are no request.
        std::size_t blanks = 0;
        while (c.In.compare(blanks, 2, "\r\n") == 0)
            blanks += 2;
        c.In.erase(0, blanks);
        if (c.In.empty()) {
            c.UnderWay = false;
            return;
        }
        const std::optional<std::size_t> end = HttpHeadEnd(c.In);
        if ((end && *end > FLimits.MaxHeadBytes) || (!end && c.In.size() > FLimits.MaxHeadBytes))
            return Refuse(c, 431,
                          "the request's head is larger than " +
                              std::to_string(FLimits.MaxHeadBytes) + " bytes");
        if (!end)
            return;
        THttpHead head =
            ParseHttpHead(std::string_view(c.In).substr(0, *end), FLimits.MaxBodyBytes);
        if (head.Refusal)
            return Refuse(c, head.Refusal, head.Reason);
        if (!c.Trusted && FTrust && FTrust(head.Request))
            c.Trusted = true;
        c.Head = std::move(head);
    }
    const std::size_t whole = c.Head->HeadLength + c.Head->BodyLength;
    if (c.In.size() < whole)
        return;
    TWork work{c.Id, std::move(c.Head->Request), false};
    work.Request.Body = c.In.substr(c.Head->HeadLength, c.Head->BodyLength);
    c.In.erase(0, whole);
    c.Head.reset();
    if (work.Request.Method == "HEAD") {
        work.Request.Method = "GET";
        work.HeadOnly = true;
    }
    c.State = TConnection::csWorking;
    {
        std::lock_guard lock(FLock);
        FWork.push_back(std::move(work));
    }
    FWorkArrived.notify_one();
}

void THttpServer::Refuse(TConnection& c, int status, const std::string& reason) {
    c.Head.reset();
    c.In.clear();
    c.Out = SerializeHttpResponse(ErrorResponse(status, reason), true);
    c.Sent = 0;
    c.CloseAfter = true;
    c.State = TConnection::csWriting;
    c.Since = TClock::now();
    WriteTo(c);
}

void THttpServer::WriteTo(TConnection& c) {
    while (c.Sent < c.Out.size()) {
        const ssize_t n = ::send(c.Fd, c.Out.data() + c.Sent, c.Out.size() - c.Sent, MSG_NOSIGNAL);
        if (n > 0) {
            c.Sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        ::close(c.Fd);
        c.Dead = true;
        return;
    }
    if (c.CloseAfter) {
        ::shutdown(c.Fd, SHUT_WR);
        c.State = TConnection::csClosing;
        c.Since = TClock::now();
        return Drain(c);
    }
    c.Out.clear();
    c.Sent = 0;
    c.State = TConnection::csReading;
    // The next request, when it came meanwhile, has waited on us: its time starts now.
    c.Since = TClock::now();
    c.UnderWay = !c.In.empty();
    TakeRequest(c);
}

void THttpServer::Drain(TConnection& c) {
    char buffer[kReadChunk];
    // A bounded helping per turn of the loop: a peer that floods does not hold it here.
    for (int chunks = 0; chunks < 64; ++chunks) {
        const ssize_t n = ::recv(c.Fd, buffer, sizeof buffer, 0);
        if (n > 0 || (n < 0 && errno == EINTR))
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        ::close(c.Fd);
        c.Dead = true;
        return;
    }
}

void THttpServer::TakeReplies() {
    std::vector<TDone> done;
    {
        std::lock_guard lock(FLock);
        done.swap(FDone);
    }
    for (TDone& reply : done) {
        auto it = FConnections.find(reply.Connection);
        if (it == FConnections.end() || it->second->Dead)
            continue;
        TConnection& c = *it->second;
        c.Out = std::move(reply.Bytes);
        c.Sent = 0;
        c.CloseAfter = reply.CloseAfter;
        c.State = TConnection::csWriting;
        c.Since = TClock::now();
        WriteTo(c);
    }
}

void THttpServer::EnforceDeadlines() {
    const TClock::time_point now = TClock::now();
    for (auto& [id, c] : FConnections) {
        if (c->Dead)
            continue;
        const std::optional<TClock::time_point> deadline = c->Deadline(FLimits);
        if (!deadline || now < *deadline)
            continue;
        if (c->State == TConnection::csReading && c->UnderWay) {
            Refuse(*c, 408, "the request did not come whole in time");
        } else {
            ::close(c->Fd);
            c->Dead = true;
        }
    }
}

} // namespace app::web
