#pragma once
// What a news check test runs in: a private registry store, the news address pointed at a
// server the test starts, and NoWWW as it was at load. Everything is put back afterwards.

#include "support/paths.h"
#include "support/ports.h"

#include "addin/settings/globals.h"
#include "addin/settings/regkeys.h"
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace newstest {

// Restores an environment variable when it goes.
class EnvVar {
public:
    explicit EnvVar(std::string name) : FName(std::move(name)) {
        if (const char* old = std::getenv(FName.c_str()))
            FOld = old;
    }
    ~EnvVar() {
        if (FOld)
            ::setenv(FName.c_str(), FOld->c_str(), 1);
        else
            ::unsetenv(FName.c_str());
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;
    void Set(const std::string& value) const { ::setenv(FName.c_str(), value.c_str(), 1); }
    void Unset() const { ::unsetenv(FName.c_str()); }

private:
    std::string FName;
    std::optional<std::string> FOld;
};

class NewsTest : public ::testing::Test {
protected:
    NewsTest() {
        Registry.Set((Dir / "user.reg").string());
        // Until a test starts its own server, no request can leave the machine.
        UseNewsServer("http://127.0.0.1:" + std::to_string(Refusing.Port()) +
                      "/cgi-bin/qlonnews.pl");
        NoWWW = false;
    }
    ~NewsTest() override { NoWWW = false; }

    // Where the news service is: the script's address on a server of the test.
    void UseNewsServer(const std::string& scriptUrl) const { NewsUrl.Set(scriptUrl); }

    std::string StoreBytes() const {
        std::ifstream in(Dir / "user.reg", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static void WriteValue(const auto& write) {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(ZivuzedKey, true));
        write(reg);
    }

    static std::optional<double> StoredNewsDate() {
        TRegistry reg;
        if (!reg.OpenKey(ZivuzedKey, false) || !reg.ValueExists("NewsDate"))
            return std::nullopt;
        return reg.ReadDateTime("NewsDate");
    }

    testsupport::TempDir Dir;
    testsupport::RefusingPort Refusing;
    EnvVar Registry{"ZIVUZED_REGISTRY"};
    EnvVar NewsUrl{"ZIVUZED_NEWS_URL"};
};

} // namespace newstest
