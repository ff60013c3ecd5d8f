// Linked into every test program: before any test runs, the process gets a home and a
// configuration folder of its own, a registry store inside it, a news address on a closed
// loopback port and a browser that does nothing. A test that needs other values sets them
// itself; nothing a test does can reach the user's real settings, the network or a browser.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class HermeticEnvironment {
public:
    HermeticEnvironment() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zivuzed-home-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        FHome = pattern;
        const std::filesystem::path config = FHome / ".config";
        std::filesystem::create_directories(config / "zivuzed");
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
        if (FHome.empty())
            return;
        std::error_code ec;
        std::filesystem::remove_all(FHome, ec);
    }

private:
    std::filesystem::path FHome;
};

HermeticEnvironment environment;

} // namespace
