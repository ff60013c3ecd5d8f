#pragma once
// The connections of the page's server: one thread watches every socket and takes in requests
// and sends out replies without ever blocking; a request goes to a worker only once it has
// come whole. So a client that trickles its request, or never reads its reply, holds nothing
// but its own connection, and that only for a bounded time:
//
// - a request's head must come whole within HeadTime of its first byte (of the connection's
//   opening, for the first), the body within RequestTime; else 408 and the connection ends;
// - a kept-alive connection with no request under way ends after IdleTime;
// - a reply must be taken within WriteTime;
// - at most MaxConnections are open, and of them at most MaxUntrusted that have not shown the
//   session's credentials (Trust, below): a new connection makes room by ending an untrusted
//   one, the one idle the longest, else the one whose request has been coming the longest (a
//   browser sends its requests whole at once, so the user's own are never the ones waiting).
//   A trusted connection is never ended for a new one, nor is a connection accepted in the same
//   turn; when nothing can make room, the new connection is closed at once. A turn accepts at
//   most AcceptsPerTurn connections and reads each at once, so that a flood of connections
//   cannot push out one whose request has already come;
// - a connection whose last reply has gone is given LingerTime to close its end.
//
// Replies go out in one piece with TCP_NODELAY, so that a kept-alive connection does not wait
// on the peer's delayed acknowledgement.

#include "app/web/http/httpmessage.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace app::web {

struct THttpLimits {
    std::chrono::milliseconds HeadTime{10'000};
    std::chrono::milliseconds RequestTime{30'000};
    std::chrono::milliseconds IdleTime{30'000};
    std::chrono::milliseconds WriteTime{30'000};
    // After a connection's last reply, for the peer to close its end.
    std::chrono::milliseconds LingerTime{2'000};
    std::size_t MaxConnections = 64;
    // The connections that have not shown the session's credentials: the share a peer without
    // them can take, leaving room for the user's own.
    std::size_t MaxUntrusted = 48;
    std::size_t AcceptsPerTurn = 16;
    // Requests handled at once; the others wait, whole, for a worker.
    std::size_t Workers = 8;
    std::size_t MaxHeadBytes = 16 * 1024;
    std::size_t MaxBodyBytes = 1 << 20;
};

// Called on a worker thread, for a request that came whole; what it raises is answered 500.
using THttpHandler = std::function<void(const THttpRequest&, THttpResponse&)>;
// Called on the server's own thread with each request's head: whether it carries the session's
// credentials. Its connection is trusted from then on. Must be quick and must not raise.
using THttpTrust = std::function<bool(const THttpRequest&)>;

class THttpServer {
public:
    // Binds host (an IPv4 address) at port (0: one the system picks); raises ESocketError
    // when it cannot.
    THttpServer(const std::string& host, int port, THttpHandler handler, THttpLimits limits = {},
                THttpTrust trust = {});
    ~THttpServer();
    THttpServer(const THttpServer&) = delete;
    THttpServer& operator=(const THttpServer&) = delete;

    int Port() const { return FPort; }
    // Starts answering, on threads of its own.
    void Start();
    // Closes every connection and waits for the workers' requests in hand.
    void Stop();

private:
    struct TConnection;
    struct TWork {
        std::uint64_t Connection;
        THttpRequest Request;
        bool HeadOnly;
    };
    struct TDone {
        std::uint64_t Connection;
        std::string Bytes;
        bool CloseAfter;
    };
    using TClock = std::chrono::steady_clock;

    void Loop();
    void Work();
    void Wake();
    void AcceptAll();
    // Ends an untrusted connection to make room for a new one; false when none may end.
    bool MakeRoom();
    std::size_t UntrustedConnections() const;
    void ReadFrom(TConnection& c);
    // Takes the next request out of what came in, once it is whole.
    void TakeRequest(TConnection& c);
    void WriteTo(TConnection& c);
    // Reads and drops what a closing connection still gets, and closes it at its end.
    void Drain(TConnection& c);
    // Sends the refusal as the connection's last reply.
    void Refuse(TConnection& c, int status, const std::string& reason);
    void TakeReplies();
    void EnforceDeadlines();
    int PollTimeout() const;
    std::size_t OpenConnections() const;

    THttpHandler FHandler;
    THttpLimits FLimits;
    THttpTrust FTrust;
    int FListen = -1;
    int FWakeRead = -1;
    int FWakeWrite = -1;
    int FPort = 0;
    std::thread FLoop;
    std::vector<std::thread> FWorkers;

    // The loop thread's alone.
    std::map<std::uint64_t, std::unique_ptr<TConnection>> FConnections;
    std::uint64_t FNextId = 1;
    // The loop's turns, counted: what was accepted in this turn is not ended to make room.
    std::uint64_t FTurn = 0;

    // Shared with the workers.
    std::mutex FLock;
    std::condition_variable FWorkArrived;
    std::deque<TWork> FWork;
    std::vector<TDone> FDone;
    bool FStop = false;
};

} // namespace app::web
