#pragma once
// What a dialog test runs in: a private registry store, message boxes and reported errors
// recorded, and the message loop and user input fresh before and after. A test queues what the
// user does, then runs the command that opens the dialog; the dialog's modal loop takes the
// queued input in order.

#include "addin/settings/regenv.h"

#include "platform/app/application.h"
#include "platform/app/presenters.h"
#include "platform/app/userinput.h"
#include "platform/controls/wincontrol.h"
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// An environment variable set for as long as the object lives, then put back as it was.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::string& value) : FName(std::move(name)) {
        if (const char* old = std::getenv(FName.c_str()))
            FOld = old;
        ::setenv(FName.c_str(), value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (FOld)
            ::setenv(FName.c_str(), FOld->c_str(), 1);
        else
            ::unsetenv(FName.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string FName;
    std::optional<std::string> FOld;
};

// Where a dialog's control stands as designed.
struct ControlPlace {
    const char* name;
    const char* parent;
    int left, top, width, height; // 0: not fixed by the design
    int tabOrder;                 // -1: no window
};

inline void ExpectPlaced(const TComponent& dialog, std::span<const ControlPlace> places) {
    for (const ControlPlace& p : places) {
        SCOPED_TRACE(p.name);
        auto* c = dynamic_cast<TControl*>(dialog.FindComponent(p.name));
        ASSERT_TRUE(c);
        ASSERT_TRUE(c->Parent());
        EXPECT_EQ(c->Parent()->Name(), p.parent);
        EXPECT_EQ(c->Left(), p.left);
        EXPECT_EQ(c->Top(), p.top);
        if (p.width) {
            EXPECT_EQ(c->Width(), p.width);
        }
        if (p.height) {
            EXPECT_EQ(c->Height(), p.height);
        }
        if (auto* w = dynamic_cast<TWinControl*>(c)) {
            EXPECT_EQ(w->TabOrder(), p.tabOrder);
        }
    }
}

class DialogTest : public RegistryStoreTest {
protected:
    DialogTest() {
        Application->Reset();
        UserInput::ResetState();
        Application->MessagePresenter = Messages.Presenter();
        Application->ErrorPresenter = [this](const TErrorReport& report) {
            Errors.push_back(report);
        };
    }

    ~DialogTest() override {
        Application->Reset();
        UserInput::ResetState();
        Application->MessagePresenter = nullptr;
        Application->ErrorPresenter = nullptr;
    }

    // Runs in its turn among the queued input, inside the dialog.
    static void Then(std::function<void()> step) { UserInput::Perform("check", std::move(step)); }

    // The texts of the message boxes shown so far.
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const TMessageBoxRequest& box : Messages.Shown())
            texts.push_back(box.Text);
        return texts;
    }

    void ExpectNoErrors() const {
        for (const TErrorReport& e : Errors)
            ADD_FAILURE() << e.ClassName << ": " << e.Message;
    }

    // Writes into a key of the store, creating it.
    static void Store(std::string_view key, const std::function<void(TRegistry&)>& write) {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(key, true));
        write(reg);
    }

    TScriptedMessages Messages;
    std::vector<TErrorReport> Errors;
};
