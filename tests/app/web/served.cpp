#include "app/web/served.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <regex>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace webtest {

namespace {

// What the program runs with: this process's environment, with the user's settings, the
// temporary folder and the network out of reach.
std::vector<std::string> ServerEnvironment(const std::filesystem::path& dir) {
    // Names ending in "=" match one variable; "ZIVUZED_" matches every variable with that prefix.
    auto replaced = [](std::string_view entry) {
        for (const char* name : {"HOME=", "XDG_CONFIG_HOME=", "TMPDIR=", "ZIVUZED_", "BROWSER="})
            if (entry.starts_with(name))
                return true;
        return false;
    };
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (!replaced(*e))
            env.emplace_back(*e);
    env.push_back("HOME=" + dir.string());
    env.push_back("XDG_CONFIG_HOME=" + (dir / "config").string());
    env.push_back("TMPDIR=" + dir.string());
    env.push_back("ZIVUZED_NEWS_URL=http://127.0.0.1:9/");
    env.push_back("BROWSER=true");
    // A picture kept while what it shows changed stops the server: the test sees it go.
    env.push_back("ZIVUZED_CHECK_PICTURES=1");
    return env;
}

} // namespace

TServedIde::TServedIde()
    : TServedIde([](const std::filesystem::path& dir) {
          return std::vector<std::string>{"demo", "--into", (dir / "shop").string()};
      }) {}

TServedIde::TServedIde(const TServeArgs& serveArgs) {
    const std::string program = ZV_ZIVUZED_EXE;
    std::vector<std::string> args = {program, "serve"};
    for (std::string& word : serveArgs(FDir.Path()))
        args.push_back(std::move(word));
    // Port 0 lets the system pick a free port; the real number comes back in the printed address.
    args.insert(args.end(), {"--port", "0"});
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    // These pointers refer into the strings of args, which must stay unchanged until the spawn
    // returns.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = ServerEnvironment(FDir.Path());
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const int spawned =
        posix_spawn(&FPid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While this end stayed open, a child that exited early would give no end of file, and the
    // loop would wait out its deadline.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(spawned));
    }

    // The address line, within a generous time: a sanitized build starts slowly.
    const std::regex address(R"(Open http://127\.0\.0\.1:(\d+)/\?token=([0-9a-f]+)\n)");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::smatch m;
    // Output can arrive in pieces, so the whole text is searched after each read. The newline in
    // the pattern keeps a half-received token from matching.
    while (!std::regex_search(FOut, m, address)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{out[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0)
            break;
        char buf[512];
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0)
            break;
        FOut.append(buf, static_cast<std::size_t>(n));
    }
    close(out[0]);
    if (!std::regex_search(FOut, m, address)) {
        // The destructor does not run when a constructor throws, so the child must be stopped
        // here.
        Stop();
        throw std::runtime_error("zivuzed serve printed no address: " + FOut);
    }
    FPort = std::stoi(m[1].str());
    FToken = m[2].str();
}

TServedIde::~TServedIde() {
    Stop();
}

int TServedIde::Stop() {
    if (FPid <= 0)
        return -1;
    kill(FPid, SIGTERM);
    int status = 0;
    while (waitpid(FPid, &status, 0) < 0 && errno == EINTR) {
    }
    // A second call must not signal a process id the system may have given to another process.
    FPid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int TServedIde::Kill(int signal) {
    if (FPid <= 0)
        return -1;
    kill(FPid, signal);
    int status = 0;
    while (waitpid(FPid, &status, 0) < 0 && errno == EINTR) {
    }
    FPid = -1;
    return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

std::string TServedIde::HostHeader() const {
    return "127.0.0.1:" + std::to_string(FPort);
}

std::string TServedIde::Cookie() const {
    // Browsers share cookies between ports of a host, so the port in the name keeps servers apart.
    return "zivuzed-" + std::to_string(FPort) + "=" + FToken;
}

httplib::Client TServedIde::Client() const {
    httplib::Client client("127.0.0.1", FPort);
    client.set_connection_timeout(10);
    client.set_read_timeout(60);
    return client;
}

httplib::Headers TServedIde::PageHeaders() const {
    return {{"Host", HostHeader()}, {"Cookie", Cookie()}};
}

} // namespace webtest
