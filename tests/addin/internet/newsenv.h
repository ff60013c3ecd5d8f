#pragma once
// What a news check test runs in: a private registry store, the news address pointed at a
// server the test starts, and NoWWW as it was at load. Everything is put back afterwards.

#include "support/paths.h"
#include "support/ports.h"

#include "addin/settings/globals.h"
#include "addin/settings/regkeys.h"
#include "platform/app/application.h"
#include "platform/app/userinput.h"
#include "platform/controls/form.h"
#include "platform/registry/registry.h"
#include "platform/shell/shellapi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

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

// A news test that also sees dialogs: errors that reach the application are recorded, each modal
// loop's form is noted as it starts, and what the shell opens is recorded; the opener is a
// program that does nothing, so nothing is ever shown to anyone.
class NewsDialogTest : public NewsTest {
protected:
    NewsDialogTest() {
        Browser.Set("true");
        Application->Reset();
        UserInput::ResetState();
        Application->ErrorPresenter = [this](const TErrorReport& report) {
            Errors.push_back(report.ClassName + ": " + report.Message);
        };
        Application->OnModalLoopEntered = [this](TCustomForm* form) {
            ModalForms.push_back(form->Name());
        };
    }
    ~NewsDialogTest() override {
        Application->Reset();
        UserInput::ResetState();
        Application->ErrorPresenter = nullptr;
        Application->OnModalLoopEntered = nullptr;
    }

    // Runs in its turn among the queued input, inside the dialog.
    static void Then(std::function<void()> step) { UserInput::Perform("check", std::move(step)); }

    // The addresses the shell was asked to open.
    std::vector<std::string> Opened() const {
        std::vector<std::string> files;
        for (const TShellOpenRecord& r : Opens)
            files.push_back(r.Argv.size() > 1 ? r.Argv[1] : std::string());
        return files;
    }

    EnvVar Browser{"BROWSER"};
    std::vector<std::string> Errors;
    std::vector<std::string> ModalForms;
    std::vector<TShellOpenRecord> Opens;
    TShellOpenWatch Watch{[this](const TShellOpenRecord& r) { Opens.push_back(r); }};
};

} // namespace newstest
