#pragma once
// A private registry store per test: ZIVUZED_REGISTRY names a file in a fresh folder while the
// test runs.

#include "support/paths.h"

#include "platform/rtl/sysutils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

class RegistryStoreTest : public ::testing::Test {
protected:
    RegistryStoreTest() : Store(Dir / "user.reg") {
        if (const char* old = std::getenv("ZIVUZED_REGISTRY"))
            SavedEnv = old;
        ::setenv("ZIVUZED_REGISTRY", Store.c_str(), 1);
    }

    ~RegistryStoreTest() override {
        if (SavedEnv)
            ::setenv("ZIVUZED_REGISTRY", SavedEnv->c_str(), 1);
        else
            ::unsetenv("ZIVUZED_REGISTRY");
    }

    // The store file's bytes; empty when there is no file.
    std::string FileBytes() const {
        std::ifstream in(Store, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void WriteFile(const std::string& bytes) const {
        std::ofstream out(Store, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    testsupport::TempDir Dir;
    std::filesystem::path Store;

private:
    std::optional<std::string> SavedEnv;
};
