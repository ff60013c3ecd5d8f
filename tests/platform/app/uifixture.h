#pragma once
// A fixture for tests of the windowing layer: errors and message boxes are recorded, the
// queue and the input state start empty, and every form a test makes must be gone at its end.

#include "platform/app/application.h"
#include "platform/app/userinput.h"
#include "platform/controls/form.h"
#include "platform/controls/screen.h"
#include "platform/windows/capture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application->Reset();
        UserInput::ResetState();
        ReleaseCapture();
        Screen->SetCursor(crDefault);
        Application->ErrorPresenter = [this](const TErrorReport& r) { Errors.push_back(r); };
        Application->MessagePresenter = Messages.Presenter();
        Application->InputSource = nullptr;
        Application->OnModalLoopEntered = nullptr;
        FFormsBefore = Screen->FormCount();
    }

    void TearDown() override {
        Application->ProcessMessages();
        Application->ErrorPresenter = nullptr;
        Application->MessagePresenter = nullptr;
        Application->InputSource = nullptr;
        Application->OnModalLoopEntered = nullptr;
        EXPECT_EQ(Screen->FormCount(), FFormsBefore) << "a form outlived its test";
        Application->Reset();
    }

    // Runs the queued input and what it posts.
    void Run() { Application->ProcessMessages(); }

    std::string ErrorText() const {
        std::string r;
        for (const TErrorReport& e : Errors)
            r += e.ClassName + ": " + e.Message + "\n";
        return r;
    }

    std::vector<TErrorReport> Errors;
    TScriptedMessages Messages;

private:
    int FFormsBefore = 0;
};

// A UiTest with a form of its own, made before the test's set-up goes on and gone before the
// check that no form outlived the test.
class UiFormTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = std::make_unique<TForm>(nullptr);
    }
    void TearDown() override {
        Form.reset();
        UiTest::TearDown();
    }

    std::unique_ptr<TForm> Form;
};
