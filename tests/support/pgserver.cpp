/*
 * Runs a throwaway PostgreSQL cluster on loopback and executes SQL in it. The constructor finds
 * the programs, makes the folder, writes a random password, picks a port, then calls initdb and
 * pg_ctl through Run. A step that fails there puts its text in FReason and returns before FRunning
 * is set, and the destructor stops the server only when FRunning is set. Exec opens its own libpq
 * connections and reports trouble as fatal GoogleTest failures.
 */
#include "support/pgserver.h"

#include "support/ports.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testsupport {

namespace {

// Where Debian keeps the server's programs: beside pg_config's, else the newest version's.
fs::path ServerBinaries() {
    if (FILE* p = ::popen("pg_config --bindir 2>/dev/null", "r")) {
        char line[512] = {};
        const bool read = std::fgets(line, sizeof line, p) != nullptr;
        ::pclose(p);
        std::string dir = read ? line : "";
        while (!dir.empty() && (dir.back() == '\n' || dir.back() == '\r'))
            dir.pop_back();
        // pg_config can be installed without the server, so its folder counts only when initdb is
        // in it.
        if (!dir.empty() && fs::exists(fs::path(dir) / "initdb"))
            return dir;
    }
    fs::path best;
    // Without that folder the loop is empty and best stays empty, which the constructor reports as
    // no server installed.
    std::error_code ec;
    for (const auto& version : fs::directory_iterator("/usr/lib/postgresql", ec))
        if (fs::exists(version.path() / "bin/initdb") && version.path() > best)
            best = version.path() / "bin";
    return best;
}

// The user and group taken on when the tests run as root, because initdb and the server refuse to
// run as root.
constexpr uid_t kNobody = 65534;

struct TConnFinish {
    void operator()(PGconn* c) const { PQfinish(c); }
};

} // namespace

// True only when the program exits normally with 0. The child's own codes, 126 for a failed change
// of user and 127 for a failed exec, therefore come back as false.
bool PgServer::Run(const std::string& program, const std::vector<std::string>& args) {
    const std::string log = (FDir / "commands.log").string();
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (out >= 0) {
            ::dup2(out, 1);
            ::dup2(out, 2);
        }
        // The group goes first: after setuid the process may no longer change it.
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(126);
        std::vector<char*> argv;
        const std::string path = (FBin / program).string();
        argv.push_back(const_cast<char*>(path.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    // A signal can interrupt the wait. Without the retry, status would still be 0 and read as
    // success.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

PgServer::PgServer() {
    FBin = ServerBinaries();
    if (FBin.empty()) {
        FReason = "no PostgreSQL server programs are installed (Debian's postgresql package)";
        return;
    }
    std::string pattern = (fs::temp_directory_path() / "zivuzed-pg-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        FReason = "cannot make a temporary folder";
        return;
    }
    FDir = pattern;
    // mkdtemp makes the folder with mode 0700, so a child running as kNobody could not enter it
    // while root owns it.
    if (::geteuid() == 0 && ::chown(FDir.c_str(), kNobody, kNobody) != 0) {
        FReason = "cannot hand the cluster's folder to an unprivileged user";
        return;
    }
    std::random_device random;
    FPassword = "pw-" + std::to_string(random()) + "-" + std::to_string(random());
    {
        // The temporary stream closes at the end of this statement, so the password is in the file
        // before initdb reads it.
        std::ofstream(FDir / "password") << FPassword << '\n';
        if (::geteuid() == 0 && ::chown((FDir / "password").c_str(), kNobody, kNobody) != 0) {
            FReason = "cannot hand the password file to an unprivileged user";
            return;
        }
    }
    std::uint16_t port = 0;
    ::close(BindLoopback(port)); // free a moment from now, for the server to take
    FPort = port;
    const std::string data = (FDir / "data").string();
    if (!Run("initdb", {"-D", data, "-U", FUser, "--pwfile=" + (FDir / "password").string(), "-A",
                        "scram-sha-256", "-E", "UTF8", "--no-sync"})) {
        FReason = "initdb failed; see " + (FDir / "commands.log").string();
        return;
    }
    // -k puts the Unix socket in the scratch folder, away from the system's socket directory.
    // fsync=off gives up crash safety, which a cluster due for deletion does not need.
    const std::string options = "-p " + std::to_string(FPort) + " -k " + FDir.string() +
                                " -c listen_addresses=127.0.0.1 -c fsync=off";
    // -w waits up to 60 seconds for the server to be ready, so FRunning means that connections can
    // be made.
    if (!Run("pg_ctl", {"-D", data, "-l", (FDir / "server.log").string(), "-w", "-t", "60", "-o",
                        options, "start"})) {
        FReason = "the server did not start; see " + (FDir / "server.log").string();
        return;
    }
    FRunning = true;
}

PgServer::~PgServer() {
    // The immediate mode skips the clean shutdown; -w waits for the end, before the files are
    // deleted.
    if (FRunning)
        Run("pg_ctl", {"-D", (FDir / "data").string(), "-m", "immediate", "-w", "stop"});
    // The logs named in FReason lie in this folder, so they last only as long as this object.
    std::error_code ec;
    if (!FDir.empty())
        fs::remove_all(FDir, ec);
}

// A failed ASSERT returns from this function only; the caller goes on unless it checks for a fatal
// failure.
void PgServer::Exec(const std::string& database, const std::string& sql) const {
    auto connect = [&](const std::string& db) {
        const std::string port = std::to_string(FPort);
        const char* keys[] = {"host", "port", "user", "password", "dbname", nullptr};
        const char* values[] = {"127.0.0.1",       port.c_str(), FUser.c_str(),
                                FPassword.c_str(), db.c_str(),   nullptr};
        return std::unique_ptr<PGconn, TConnFinish>(PQconnectdbParams(keys, values, 0));
    };
    // Gives an empty string on success, so comparing with "" prints the server's message on
    // failure. The message is copied before PQclear frees it.
    auto exec = [](PGconn* c, const std::string& statement) {
        PGresult* r = PQexec(c, statement.c_str());
        const ExecStatusType status = PQresultStatus(r);
        const std::string message = PQresultErrorMessage(r);
        PQclear(r);
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK ? std::string() : message;
    };
    {
        auto admin = connect("postgres");
        ASSERT_EQ(PQstatus(admin.get()), CONNECTION_OK) << PQerrorMessage(admin.get());
        PGresult* r =
            PQexecParams(admin.get(), "select 1 from pg_database where datname = $1", 1, nullptr,
                         std::vector<const char*>{database.c_str()}.data(), nullptr, nullptr, 0);
        const bool exists = PQntuples(r) > 0;
        PQclear(r);
        // CREATE DATABASE has no IF NOT EXISTS, hence the look-up; later calls with the same name
        // reuse the database.
        if (!exists) {
            ASSERT_EQ(exec(admin.get(), "create database \"" + database + "\""), "");
        }
    }
    auto c = connect(database);
    ASSERT_EQ(PQstatus(c.get()), CONNECTION_OK) << PQerrorMessage(c.get());
    // sql may hold several statements; PQexec runs them as one transaction unless they contain
    // transaction commands of their own.
    ASSERT_EQ(exec(c.get(), sql), "");
}

} // namespace testsupport
