#pragma once
// A server on 127.0.0.1 that speaks just enough of PostgreSQL's protocol to let a client in
// (declining encryption, accepting any login), then answers nothing more: every statement
// waits on it. Each connection is served on a thread of its own until the object goes.

#include <atomic>
#include <cstdint>
#include <thread>

namespace testsupport {

class SilentAfterHandshake {
public:
    SilentAfterHandshake();
    ~SilentAfterHandshake();
    SilentAfterHandshake(const SilentAfterHandshake&) = delete;
    SilentAfterHandshake& operator=(const SilentAfterHandshake&) = delete;

    std::uint16_t Port() const { return FPort; }
    // The clients let in so far.
    int Handshakes() const { return FHandshakes; }

private:
    bool ReadExactly(int fd, char* into, std::size_t count);
    void Handle(int fd);
    void Serve();

    int FListen = -1;
    std::uint16_t FPort = 0;
    std::atomic<bool> FDone = false;
    std::atomic<int> FHandshakes = 0;
    std::thread FThread;
};

} // namespace testsupport
