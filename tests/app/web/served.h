#pragma once
// `zivuzed serve` running as a user runs it: the program as built, started on the demo project
// in a folder of the test's (or on what the test writes there), with an environment that keeps
// it off the network; the address it printed; an HTTP client for it. The server is asked to stop
// (SIGTERM) when the object goes, and its exit is awaited.

#include "support/paths.h"

#include <httplib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace webtest {

class TServedIde {
public:
    // The words after "serve" for a folder of the test's, which is also the program's home and
    // temporary folder; the function may write a project there first.
    using TServeArgs = std::function<std::vector<std::string>(const std::filesystem::path& dir)>;

    // The demo project, written into ProjectDir().
    TServedIde();
    explicit TServedIde(const TServeArgs& serveArgs);
    ~TServedIde();
    TServedIde(const TServedIde&) = delete;
    TServedIde& operator=(const TServedIde&) = delete;

    int Port() const { return FPort; }
    const std::string& Token() const { return FToken; }
    // The folder of the demo project it serves.
    std::filesystem::path ProjectDir() const { return FDir / "shop"; }
    const testsupport::TempDir& Dir() const { return FDir; }

    // "127.0.0.1:PORT", what a browser sends as Host.
    std::string HostHeader() const;
    // The cookie the page's address sets: "zivuzed-PORT=TOKEN".
    std::string Cookie() const;
    // A client of 127.0.0.1 at the port.
    httplib::Client Client() const;
    // Headers a browser on the page sends: Host and the cookie.
    httplib::Headers PageHeaders() const;

    // Sends SIGTERM and waits; the exit status (-1 when killed by a signal).
    int Stop();
    // Sends the signal and waits; the signal that ended it (-1 when it exited).
    int Kill(int signal);

private:
    testsupport::TempDir FDir;
    pid_t FPid = -1;
    int FPort = 0;
    std::string FToken;
    std::string FOut;
};

} // namespace webtest
