#pragma once
// Ports on 127.0.0.1 that misbehave on purpose, each reserved while its object lives so that no
// other test can take it meanwhile.

#include <cstdint>

namespace testsupport {

// A TCP socket (close-on-exec) bound to 127.0.0.1 at a port the kernel picks, which it stores
// in port. Raises std::runtime_error when the system refuses.
int BindLoopback(std::uint16_t& port);

// Connections are refused: the port is bound but nothing listens.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    std::uint16_t Port() const { return FPort; }

private:
    int FSocket = -1;
    std::uint16_t FPort = 0;
};

// Connections are made (the kernel completes them) but never answered: no greeting, no reply.
// For clients that must give up by their own time-out, whatever the protocol.
class SilentPort {
public:
    SilentPort();
    ~SilentPort();
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;
    std::uint16_t Port() const { return FPort; }

private:
    int FSocket = -1;
    std::uint16_t FPort = 0;
};

} // namespace testsupport
