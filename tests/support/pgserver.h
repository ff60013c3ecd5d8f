#pragma once
// A throw-away PostgreSQL server for one test program: a cluster made with initdb in a fresh
// temporary folder, password authentication, listening on 127.0.0.1 only, stopped and removed
// when the object goes. Run as an unprivileged user when the tests run as root, as the server
// insists.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

class PgServer {
public:
    // Starts it; Running() tells whether that worked and Reason() why not.
    PgServer();
    ~PgServer();
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

    bool Running() const { return FRunning; }
    const std::string& Reason() const { return FReason; }

    std::uint16_t Port() const { return FPort; }
    const std::string& User() const { return FUser; }
    const std::string& Password() const { return FPassword; }

    // Runs the statements as the cluster's owner in the database, which is made first when it
    // does not exist; fails the test with the server's message.
    void Exec(const std::string& database, const std::string& sql) const;

private:
    bool Run(const std::string& program, const std::vector<std::string>& args);

    std::filesystem::path FDir;
    std::filesystem::path FBin;
    std::uint16_t FPort = 0;
    std::string FUser = "designer";
    std::string FPassword;
    std::string FReason;
    bool FRunning = false;
};

} // namespace testsupport
