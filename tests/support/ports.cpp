#include "support/ports.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {

[[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

} // namespace

int BindLoopback(std::uint16_t& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        Fail("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // sin_port is still 0, which asks the kernel for a free port; getsockname then reads back the
    // one it gave.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // close may overwrite errno, so the cause is put back before Fail turns it into text.
        const int error = errno;
        close(fd);
        errno = error;
        Fail("bind to 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return fd;
}

RefusingPort::RefusingPort() {
    FSocket = BindLoopback(FPort);
}

RefusingPort::~RefusingPort() {
    close(FSocket);
}

SilentPort::SilentPort() {
    FSocket = BindLoopback(FPort);
    if (listen(FSocket, 16) != 0) {
        const int error = errno;
        close(FSocket);
        errno = error;
        Fail("listen");
    }
}

SilentPort::~SilentPort() {
    close(FSocket);
}

} // namespace testsupport
