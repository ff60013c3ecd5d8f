/*
 * Accepts loopback connections on a background thread and hands each to a test's script as a
 * ScriptedPeer. Waiting goes through WaitFor, which watches a socket together with one eventfd and
 * one absolute deadline, both shared by the accept loop and its peers. The destructor writes to
 * that eventfd, joins the thread and only then closes it.
 */
#include "support/scripted_server.h"

#include "support/ports.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// Rounds up, so 0.4 ms left waits 1 ms instead of giving up early; a passed deadline gives 0,
// since poll takes a negative time-out as no limit.
int MillisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
}

// Waits for events on fd; false on the server's wake-up or when the deadline passed.
bool WaitFor(int fd, short events, int wake, Clock::time_point deadline) {
    for (;;) {
        pollfd fds[2] = {{fd, events, 0}, {wake, POLLIN, 0}};
        const int n = poll(fds, 2, MillisecondsUntil(deadline));
        if (n < 0 && errno == EINTR)
            continue;
        // The wake-up wins even when fd is ready too.
        return n > 0 && !fds[1].revents;
    }
}

} // namespace

ScriptedPeer::ScriptedPeer(int socket, int wake, Clock::time_point deadline)
    : FSocket(socket), FWake(wake), FDeadline(deadline) {}

bool ScriptedPeer::ReadMore() {
    char buffer[4096];
    if (!WaitFor(FSocket, POLLIN, FWake, FDeadline))
        return false;
    const ssize_t n = recv(FSocket, buffer, sizeof buffer, 0);
    // An error from recv counts as the client's close, so WaitForClose returns true after a
    // connection reset as well.
    if (n <= 0) {
        FClosedByClient = true;
        return false;
    }
    FPending.append(buffer, static_cast<std::size_t>(n));
    return true;
}

std::optional<std::string> ScriptedPeer::ReadUntil(std::string_view end) {
    std::size_t at;
    // One read may bring several lines or half of one: with "\n" as end, "A\nB" returns "A\n" and
    // leaves "B" in FPending for the next call.
    while ((at = FPending.find(end)) == std::string::npos)
        if (!ReadMore())
            return std::nullopt;
    std::string taken = FPending.substr(0, at + end.size());
    FPending.erase(0, at + end.size());
    return taken;
}

bool ScriptedPeer::Send(std::string_view data) {
    while (!data.empty()) {
        if (!WaitFor(FSocket, POLLOUT, FWake, FDeadline))
            return false;
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed
        // connection into an error here instead of a SIGPIPE, which would end the test program.
        const ssize_t n = send(FSocket, data.data(), data.size(), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool ScriptedPeer::WaitForClose() {
    while (ReadMore())
        FPending.clear();
    return FClosedByClient;
}

ScriptedServer::ScriptedServer(Script script, std::chrono::milliseconds lifetime)
    : FScript(std::move(script)), FDeadline(Clock::now() + lifetime) {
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
        throw std::runtime_error("ScriptedServer: " + error);
    }
    FThread = std::thread(&ScriptedServer::Run, this);
}

ScriptedServer::~ScriptedServer() {
    const std::uint64_t one = 1;
    // Nothing reads the eventfd, so it stays readable after this one write and ends later waits
    // too, in the script as well as in Run.
    [[maybe_unused]] const auto written = write(FWake, &one, sizeof one);
    FThread.join();
    close(FWake);
}

std::size_t ScriptedServer::Accepted() const {
    std::lock_guard lock(FMutex);
    return FAccepted;
}

void ScriptedServer::Run() {
    while (WaitFor(FListen, POLLIN, FWake, FDeadline)) {
        const int connection = accept4(FListen, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        {
            std::lock_guard lock(FMutex);
            ++FAccepted;
        }
        ScriptedPeer peer(connection, FWake, FDeadline);
        try {
            FScript(peer);
        } catch (const std::exception&) {
            // A script's failure ends its connection; the test sees the client's side of it.
        }
        close(connection);
    }
    // The running thread owns the listening socket, so the destructor leaves it alone.
    close(FListen);
}

} // namespace testsupport
