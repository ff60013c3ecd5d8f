#pragma once
// A loopback TCP server that misbehaves as a test scripts it, below any protocol library: it
// can cut a reply in the middle, go quiet at a chosen moment or answer with nonsense. It
// listens on 127.0.0.1 at a port the kernel picks and runs the script once per connection, one
// connection at a time, on its own thread. Every wait ends when the object goes.
//
//   testsupport::ScriptedServer server([](testsupport::ScriptedPeer& peer) {
//       peer.ReadUntil("\r\n\r\n");
//       peer.Send("HTTP/1.1 200 OK\r\nContent-Le"); // and closes: cut inside the headers
//   });

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace testsupport {

// One accepted connection, as the script sees it. Reads and writes give up (nullopt, false)
// when the client closes, the server stops, or its lifetime ends.
class ScriptedPeer {
public:
    ScriptedPeer(int socket, int wake, std::chrono::steady_clock::time_point deadline);

    // What arrives up to and including the first occurrence of end.
    std::optional<std::string> ReadUntil(std::string_view end);
    std::optional<std::string> ReadLine() { return ReadUntil("\n"); }
    bool Send(std::string_view data);
    // Waits, answering nothing, until the client closes the connection or the server stops.
    // True when the client closed it.
    bool WaitForClose();

private:
    bool ReadMore();

    int FSocket;
    int FWake;
    std::chrono::steady_clock::time_point FDeadline;
    std::string FPending;
    bool FClosedByClient = false;
};

class ScriptedServer {
public:
    using Script = std::function<void(ScriptedPeer&)>;

    explicit ScriptedServer(Script script,
                            std::chrono::milliseconds lifetime = std::chrono::seconds(30));
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    std::uint16_t Port() const { return FPort; }
    // How many connections the server has accepted.
    std::size_t Accepted() const;

private:
    void Run();

    Script FScript;
    std::chrono::steady_clock::time_point FDeadline;
    int FListen = -1;
    int FWake = -1;
    std::uint16_t FPort = 0;
    mutable std::mutex FMutex;
    std::size_t FAccepted = 0;
    std::thread FThread;
};

} // namespace testsupport
