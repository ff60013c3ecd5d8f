// Linked into every test program: before any test runs, the process gets a home and a
// configuration folder of its own, a registry store inside it, a news address on a closed
// loopback port and a browser that does nothing. A test that needs other values sets them
// itself; nothing a test does can reach the user's real settings, the network or a browser.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class HermeticEnvironment {
public:
    HermeticEnvironment() {
        // Without a folder of its own the tests would run against the user's real home and
        // settings: stop before any test does.
        std::error_code ec;
        const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
        if (ec)
            Abort("no temporary folder", ec.message());
        std::string pattern = (temp / "zivuzed-home-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            Abort("cannot make the folder " + pattern, std::strerror(errno));
        FHome = pattern;
        const std::filesystem::path config = FHome / ".config";
        std::filesystem::create_directories(config / "zivuzed", ec);
        if (ec)
            Abort("cannot make the folder " + (config / "zivuzed").string(), ec.message());
        setenv("HOME", FHome.c_str(), 1);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("ZIVUZED_REGISTRY", (config / "zivuzed" / "user.reg").c_str(), 1);
        // Port 9 (discard) has no listener on loopback: a request is refused at once.
        setenv("ZIVUZED_NEWS_URL", "http://127.0.0.1:9/cgi-bin/qlonnews.pl", 0);
        setenv("BROWSER", "true", 1);
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    }
    ~HermeticEnvironment() {
        std::error_code ec;
        std::filesystem::remove_all(FHome, ec);
    }

private:
    [[noreturn]] static void Abort(const std::string& what, const std::string& why) {
        std::fprintf(stderr, "hermetic test set-up: %s: %s\n", what.c_str(), why.c_str());
        std::abort();
    }

    std::filesystem::path FHome;
};

HermeticEnvironment environment;

} // namespace
