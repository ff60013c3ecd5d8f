#include "support/silentpostgres.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

namespace {

void Message(std::string& out, char type, const std::string& body) {
    const std::uint32_t length = htonl(static_cast<std::uint32_t>(body.size() + 4));
    out += type;
    out.append(reinterpret_cast<const char*>(&length), 4);
    out += body;
}

} // namespace

SilentAfterHandshake::SilentAfterHandshake() {
    FListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(FListen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(FListen, 8) != 0 ||
        ::getsockname(FListen, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    FPort = ntohs(address.sin_port);
    FThread = std::thread([this] { Serve(); });
}

SilentAfterHandshake::~SilentAfterHandshake() {
    FDone = true;
    FThread.join();
    ::close(FListen);
}

bool SilentAfterHandshake::ReadExactly(int fd, char* into, std::size_t count) {
    while (count > 0) {
        if (FDone)
            return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const ssize_t n = ::recv(fd, into, count, 0);
        if (n <= 0)
            return false;
        into += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

void SilentAfterHandshake::Handle(int fd) {
    for (;;) {
        char head[8];
        if (!ReadExactly(fd, head, 8))
            return;
        std::uint32_t length, code;
        std::memcpy(&length, head, 4);
        std::memcpy(&code, head + 4, 4);
        length = ntohl(length);
        code = ntohl(code);
        if (code == 80877103 || code == 80877104) { // SSL or GSS encryption: declined
            ::send(fd, "N", 1, MSG_NOSIGNAL);
            continue;
        }
        if (length < 8 || length > 10000)
            return;
        std::string rest(length - 8, '\0');
        if (!ReadExactly(fd, rest.data(), rest.size()))
            return;
        std::string reply;
        Message(reply, 'R', std::string(4, '\0')); // authentication ok
        Message(reply, 'S',
                std::string("server_version\0"
                            "16.0\0",
                            20));
        Message(reply, 'K', std::string(8, '\1'));
        Message(reply, 'Z', "I");
        ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
        ++FHandshakes;
        break;
    }
    // Silence: whatever comes is read and left unanswered.
    char drop[1];
    while (ReadExactly(fd, drop, 1)) {
    }
}

void SilentAfterHandshake::Serve() {
    std::vector<std::thread> peers;
    while (!FDone) {
        pollfd p{FListen, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int fd = ::accept4(FListen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0)
            peers.emplace_back([this, fd] {
                Handle(fd);
                ::close(fd);
            });
    }
    for (std::thread& peer : peers)
        peer.join();
}

} // namespace testsupport
