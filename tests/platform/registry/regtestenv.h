#pragma once
// A private registry store for each test: a fresh folder whose user.reg ZIVUZED_REGISTRY names
// while the test runs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("ZIVUZED_REGISTRY"))
            SavedEnv = old;
        std::string pattern = (std::filesystem::temp_directory_path() / "zvreg-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        Dir = pattern;
        UseStore(Dir + "/user.reg");
    }

    void TearDown() override {
        if (SavedEnv)
            ::setenv("ZIVUZED_REGISTRY", SavedEnv->c_str(), 1);
        else
            ::unsetenv("ZIVUZED_REGISTRY");
        std::error_code ec;
        std::filesystem::remove_all(Dir, ec);
    }

    void UseStore(const std::string& path) {
        StorePath = path;
        ::setenv("ZIVUZED_REGISTRY", path.c_str(), 1);
    }

    // The process keeps what it read; a copy under a new name is read from disk afresh, which
    // shows what the file itself holds.
    void ReopenFromDisk() {
        std::string copy = Dir + "/reopened" + std::to_string(++Reopened) + ".reg";
        std::filesystem::copy_file(StorePath, copy);
        UseStore(copy);
    }

    static std::string ReadText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static void WriteText(const std::string& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }

    std::string Dir;
    std::string StorePath;

private:
    std::optional<std::string> SavedEnv;
    int Reopened = 0;
};
