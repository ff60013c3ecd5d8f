/*
 * Runs smtp_sink.py as a child process and reads back the messages it leaves in a folder. The
 * constructor tries one interpreter after another through Start, which spawns the child with pipes
 * on its standard input and output and takes the port from its READY line. Messages and
 * WaitForMessages look only at the folder: a .meta file with percent-encoded fields and a .eml
 * file of the same name for each message. Stop closes the input pipe and reaps the child.
 */
#include "support/smtp_server.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <ranges>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto StartTime = std::chrono::seconds(20); // Python's start on a loaded machine
constexpr int NoAiosmtpd = 3;                        // the sink's exit code when it lacks aiosmtpd

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Turns %XX into the byte it names and copies all else: "a%20b" becomes "a b", while a % without
// two hex digits after it, as in "100%", stays as it is.
std::string PercentDecoded(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() &&
            std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else
            out += s[i];
    }
    return out;
}

// Splits at the first colon before decoding, so a colon within the first part must come as %3A:
// "Doe%3A J:a@b" gives "Doe: J" and "a@b". Without a colon the second part is empty.
std::pair<std::string, std::string> Pair(std::string_view value) {
    const std::size_t colon = value.find(':');
    return {PercentDecoded(value.substr(0, colon)),
            colon == value.npos ? std::string() : PercentDecoded(value.substr(colon + 1))};
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

SmtpMessage ReadMessage(const std::filesystem::path& meta) {
    SmtpMessage m;
    std::filesystem::path eml = meta;
    m.Raw = ReadAll(eml.replace_extension(".eml"));
    std::istringstream lines(ReadAll(meta));
    for (std::string line; std::getline(lines, line);) {
        // Each line is a key, one space and the encoded value. Keys that can repeat, such as rcpt,
        // append in file order, and unknown keys are skipped.
        const std::size_t space = line.find(' ');
        const std::string_view key = std::string_view(line).substr(0, space);
        const std::string_view value =
            space == line.npos ? std::string_view() : std::string_view(line).substr(space + 1);
        if (key == "helo")
            m.Helo = PercentDecoded(value);
        else if (key == "mail_from")
            m.MailFrom = PercentDecoded(value);
        else if (key == "rcpt")
            m.RcptTo.push_back(PercentDecoded(value));
        else if (key == "header") {
            auto [name, text] = Pair(value);
            m.Headers.push_back({std::move(name), std::move(text)});
        } else if (key == "from" || key == "to" || key == "cc") {
            auto [name, addr] = Pair(value);
            (key == "from" ? m.From
             : key == "to" ? m.To
                           : m.Cc)
                .push_back({std::move(name), std::move(addr)});
        } else if (key == "body")
            m.Body = PercentDecoded(value);
        else if (key == "defect")
            m.Defects.push_back(PercentDecoded(value));
    }
    return m;
}

std::vector<std::filesystem::path> MetaFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".meta")
            files.push_back(entry.path());
    // directory_iterator promises no order; sorting by path makes a message's index repeatable.
    std::ranges::sort(files);
    return files;
}

// The interpreters to try, in order: each python3 along the PATH. Debian's python3-aiosmtpd
// belongs to the system's interpreter, which need not be the first one found.
std::vector<std::string> Interpreters() {
    if (const char* chosen = std::getenv("ZV_PYTHON"); chosen && *chosen)
        return {chosen};
    std::vector<std::string> found;
    const char* path = std::getenv("PATH");
    for (const auto dir : std::views::split(std::string_view(path ? path : ""), ':')) {
        const std::filesystem::path candidate =
            std::filesystem::path(std::string_view(dir.begin(), dir.end())) / "python3";
        std::error_code ec;
        // Canonical paths see through links: with /bin linked to /usr/bin, a PATH of /usr/bin:/bin
        // yields only /usr/bin/python3.
        const auto real = std::filesystem::canonical(candidate, ec);
        if (ec || access(candidate.c_str(), X_OK) != 0)
            continue;
        // The same interpreter reached through several links is tried once.
        if (std::ranges::none_of(found, [&](const std::string& f) {
                return std::filesystem::canonical(f, ec) == real;
            }))
            found.push_back(candidate.string());
    }
    return found;
}

} // namespace

std::optional<std::string> SmtpMessage::Header(std::string_view name) const {
    // An absent header gives nullopt, a present but empty one an empty string.
    for (const auto& h : Headers)
        if (SameText(h.Name, name))
            return h.Value;
    return std::nullopt;
}

std::size_t SmtpMessage::HeaderCount(std::string_view name) const {
    return static_cast<std::size_t>(std::ranges::count_if(
        Headers, [&](const MailHeader& h) { return SameText(h.Name, name); }));
}

SmtpServer::SmtpServer(SmtpServerOptions options) {
    // Remembered so that later servers of this process go straight to the one that worked.
    static std::string known;
    std::string failures;
    // A remembered interpreter that now fails is not the end: its reason is kept and the other
    // candidates are tried.
    if (!known.empty()) {
        std::string failure;
        if (Start(known, options, failure))
            return;
        failures = known + ": " + failure;
    }
    for (const auto& python : Interpreters()) {
        std::string failure;
        if (python != known && Start(python, options, failure)) {
            known = python;
            return;
        }
        failures += "\n" + python + ": " + failure;
    }
    throw std::runtime_error("SmtpServer could not start:" + failures);
}

// The body runs before the members are destroyed, so the child has ended by the time FFolder goes.
SmtpServer::~SmtpServer() {
    Stop();
}

bool SmtpServer::Start(const std::string& python, const SmtpServerOptions& options,
                       std::string& failure) {
    int input[2], output[2];
    // Close-on-exec keeps the raw pipe ends out of the child, which gets only the two copies made
    // by adddup2. Had it inherited input[1], it would hold its own standard input open, and
    // closing ours would never reach it as end of file.
    if (pipe2(input, O_CLOEXEC) != 0)
        return failure = std::strerror(errno), false;
    if (pipe2(output, O_CLOEXEC) != 0) {
        failure = std::strerror(errno);
        close(input[0]);
        close(input[1]);
        return false;
    }
    const std::filesystem::path log = FFolder / "server.log";
    std::vector<std::string> args = {
        python,       (SourceDir() / "tests/support/smtp_sink.py").string(),
        "--folder",   FFolder.Path().string(),
        "--lifetime", std::to_string(options.Lifetime.count())};
    if (options.OfferStartTls) {
        args.push_back("--tls");
        args.push_back((SourceDir() / "tests/support/smtp_sink_tls.pem").string());
    }
    for (const auto& r : options.RejectRecipients) {
        args.push_back("--reject");
        args.push_back(r);
    }
    // argv points into the strings of args, so args must not change from here until the spawn.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    // Truncated on each attempt, so a failure text quotes only the log of the interpreter just
    // tried.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, python.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child has its copies now. Keeping output[1] open here would hide the child's exit, as
    // read reports end of output only once no writer is left.
    close(input[0]);
    close(output[1]);
    // posix_spawnp returns the error number itself, so strerror gets that and not errno.
    if (spawned != 0) {
        close(input[1]);
        close(output[0]);
        failure = std::string("cannot run: ") + std::strerror(spawned);
        return false;
    }

    // Read the ready line; anything else (end of output, time-out) means no server.
    std::string line;
    const auto deadline = Clock::now() + StartTime;
    for (char buffer[256]; line.find('\n') == std::string::npos;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd fd{output[0], POLLIN, 0};
        // The time left is computed anew each round, so output arriving in pieces cannot stretch
        // the limit. A count of 0 or less must stop here, as poll would wait without limit on a
        // negative one.
        if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0)
            break;
        const ssize_t n = read(output[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        line.append(buffer, static_cast<std::size_t>(n));
    }
    close(output[0]);
    // stoi stops at the line end: "READY 40123\n" gives port 40123. From here on the object owns
    // the process and the write end of its input, until Stop.
    if (line.starts_with("READY ")) {
        FPid = pid;
        FInput = input[1];
        FPort = static_cast<std::uint16_t>(std::stoi(line.substr(6)));
        return true;
    }

    close(input[1]);
    // A child that has already exited keeps its own status despite the kill, so the missing-module
    // exit code can still be told from a start that hung.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == NoAiosmtpd)
        failure = "no aiosmtpd module";
    else
        failure = "no ready line; its log:\n" + ReadAll(log);
    return false;
}

void SmtpServer::Stop() noexcept {
    if (FPid < 0)
        return;
    close(FInput);
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    int status = 0;
    // waitpid returns 0 while the child still runs. It has 5 seconds to end by itself once its
    // input is closed; after that it is killed and reaped.
    while (waitpid(FPid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(FPid, SIGKILL);
            waitpid(FPid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    FPid = -1;
}

std::vector<SmtpMessage> SmtpServer::Messages() const {
    std::vector<SmtpMessage> messages;
    for (const auto& meta : MetaFiles(FFolder.Path()))
        messages.push_back(ReadMessage(meta));
    return messages;
}

// Counts the .meta files every 20 ms. The count covers the whole life of the server, so after a
// wait for 1 the next message needs a wait for 2.
bool SmtpServer::WaitForMessages(std::size_t count, std::chrono::milliseconds timeout) const {
    const auto deadline = Clock::now() + timeout;
    while (MetaFiles(FFolder.Path()).size() < count) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace testsupport
