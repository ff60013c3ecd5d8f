/*
 * Checks that a modal dialog runs its loop, returns the right result and leaves the other windows
 * as they should be. Keys and clicks are queued through UserInput, either before ShowModal or from
 * a hook or source that the loop calls, and the loop works through them until a modal result ends
 * it. Errors met on the way are collected in the fixture's Errors, so tests look there as well as
 * at the result. The second fixture adds a stay-on-top window and compares the stacking order
 * before, during and after a dialog.
 */
#include "platform/app/messagebox.h"
#include "platform/app/uifixture.h"
#include "platform/classes/published.h"
#include "platform/controls/button.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/menu.h"
#include "platform/windows/windowtree.h"

#include <memory>

namespace {

// A dialog as the add-in's dialogs are built: an edit, an OK (default) and a Cancel button.
class TTestDialog : public TForm {
    ZV_CLASS(TTestDialog, TForm)
    explicit TTestDialog(TComponent* AOwner) : TForm(AOwner) {
        SetName("dlgTest");
        SetCaption("Test dialog");
        SetPosition(poScreenCenter);
        SetBorderStyle(bsDialog);
        SetClientWidth(300);
        SetClientHeight(120);
        // The tests rely on this order of edit, OK, Cancel: the edit has the focus when the dialog
        // opens, and Tab from it goes to OK.
        Edit = new TEdit(this);
        Edit->SetName("edValue");
        Edit->SetParent(this);
        Edit->SetBounds(8, 8, 200, 21);
        Ok = new TButton(this);
        Ok->SetName("OKBtn");
        Ok->SetParent(this);
        Ok->SetBounds(8, 80, 75, 25);
        Ok->SetDefault(true);
        // A click hands this value to the form as its ModalResult, which ends the loop and becomes
        // what ShowModal returns.
        Ok->SetModalResult(mrOk);
        Cancel = new TButton(this);
        Cancel->SetName("CancelBtn");
        Cancel->SetParent(this);
        Cancel->SetBounds(90, 80, 75, 25);
        Cancel->SetCancel(true);
        Cancel->SetModalResult(mrCancel);
    }
    TEdit* Edit;
    TButton* Ok;
    TButton* Cancel;
};
ZV_IMPLEMENT_CLASS(TTestDialog)

class Modal : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Main = std::make_unique<TForm>(nullptr);
        Main->SetName("frMain");
        Main->SetBounds(0, 0, 400, 300);
        // The main form has to be showing so that there is an active form for a dialog to disable
        // and to give the keyboard back to.
        Main->Show();
    }
    void TearDown() override {
        Main.reset();
        UiTest::TearDown();
    }
    std::unique_ptr<TForm> Main;
};

// The queued steps name their target as form.control, and the name is looked up only when the step
// runs, so the dialog need not exist yet.
TEST_F(Modal, RunsFromInputQueuedBeforeTheDialogExists) {
    UserInput::TypeInto("dlgTest.edValue", "hello");
    UserInput::ClickControl("dlgTest.OKBtn");
    auto dialog = std::unique_ptr<TTestDialog>(CreateForm<TTestDialog>(Main.get()));
    EXPECT_EQ(dialog->ShowModal(), mrOk) << ErrorText();
    EXPECT_EQ(dialog->Edit->Text(), "hello");
    EXPECT_FALSE(dialog->Visible());
    EXPECT_TRUE(Errors.empty()) << ErrorText();
    EXPECT_EQ(Screen->ActiveForm(), Main.get()) << "the form active before gets the keyboard back";
}

TEST_F(Modal, TheEnteredHookActsInsideTheDialogAndOtherFormsAreDisabledMeanwhile) {
    auto dialog = std::unique_ptr<TTestDialog>(CreateForm<TTestDialog>(Main.get()));
    int mainClicks = 0;
    Main->OnClick = [&](TObject*) { ++mainClicks; };
    // Starts as true so that the check after the loop also fails if the hook never ran. The value
    // is taken inside the hook because the main form is enabled again once ShowModal returns.
    bool mainEnabled = true;
    Application->OnModalLoopEntered = [&](TCustomForm* form) {
        EXPECT_EQ(form, dialog.get());
        mainEnabled = IsWindowEnabled(Main->Handle());
        EXPECT_EQ(Screen->ActiveForm(), dialog.get());
        EXPECT_TRUE(dialog->Edit->Focused()) << "the first control in tab order has the focus";
        EXPECT_EQ(dialog->Left(), (1024 - dialog->Width()) / 2) << "centred on the screen";
        // Two clicks are aimed at the main form, one by position and one by control. Neither may
        // reach its OnClick, and together they leave exactly one error.
        UserInput::Click(Point(200, 200)); // on the main form, behind the dialog
        UserInput::ClickControl(Main.get());
        UserInput::TypeText("abc\r"); // Enter clicks the default button
    };
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_FALSE(mainEnabled);
    EXPECT_TRUE(IsWindowEnabled(Main->Handle()));
    EXPECT_EQ(mainClicks, 0);
    ASSERT_EQ(Errors.size(), 1u) << ErrorText();
    EXPECT_EQ(Errors[0].ClassName, "EInputError") << "a click aimed at the disabled form";
    EXPECT_EQ(dialog->Edit->Text(), "abc");
}

// One dialog is shown five times, so each ShowModal must also start afresh, without the result of
// the run before. The input for each run is queued just ahead of it.
TEST_F(Modal, EscapeTheCloseBoxAndButtonsEachEndTheLoopWithTheirResult) {
    auto dialog = std::unique_ptr<TTestDialog>(CreateForm<TTestDialog>(Main.get()));
    UserInput::PressKey(VK_ESCAPE);
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    UserInput::CloseForm("dlgTest");
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    UserInput::FocusControl("CancelBtn");
    UserInput::PressKey(VK_RETURN); // Enter on a focused button clicks that button
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    UserInput::FocusControl("edValue");
    UserInput::TypeText("x\t"); // Tab moves on to the OK button...
    UserInput::TypeText(" ");   // ...and Space clicks it
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    int clicks = 0;
    dialog->Ok->OnClick = [&](TObject*) {
        ++clicks;
        EXPECT_EQ(dialog->ModalResult(), mrOk) << "ModalResult is set before OnClick";
    };
    UserInput::ClickControl(dialog->Ok);
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Errors.empty()) << ErrorText();
}

// The source is asked three times: the first two calls each type a "z", the third returns false.
// With nothing left to wait for, the loop reports EInputExhausted and gives mrCancel, overriding
// the OnCloseQuery that refuses.
TEST_F(Modal, ExhaustedInputCancelsTheDialogWithADiagnosticInsteadOfHanging) {
    auto dialog = std::unique_ptr<TTestDialog>(CreateForm<TTestDialog>(Main.get()));
    dialog->OnCloseQuery = [](TObject*, bool& CanClose) { CanClose = false; };
    int asked = 0;
    Application->InputSource = [&] {
        // Two more steps come from the source, then it has nothing more.
        if (++asked > 2)
            return false;
        UserInput::TypeText("z");
        return true;
    };
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_EQ(dialog->Edit->Text(), "zz");
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0].ClassName, "EInputExhausted");
    EXPECT_NE(Errors[0].Message.find("Test dialog"), std::string::npos);
    EXPECT_FALSE(dialog->Visible()) << "even a dialog that refuses to close";
}

TEST_F(Modal, NestedDialogsAndMessageBoxesTakeTheirInputInTurn) {
    auto outer = std::unique_ptr<TTestDialog>(CreateForm<TTestDialog>(Main.get()));
    // Renamed before the second dialog is made, since both belong to Main and an owner refuses two
    // components of the same name. The names also tell the queued steps which dialog they are for.
    outer->SetName("dlgOuter");
    auto inner = std::unique_ptr<TTestDialog>(CreateForm<TTestDialog>(Main.get()));
    int innerResult = -1;
    int answer = -1;
    // The inner loop runs inside the outer dialog's handling of Tab. It takes the two dlgTest
    // steps and ends, the box takes the scripted IDNO, and only then does the outer loop reach the
    // click on its Cancel button.
    outer->Edit->OnExit = [&](TObject*) {
        innerResult = inner->ShowModal();
        answer = Application->MessageBox("Save?", "Confirm", MB_YESNOCANCEL);
    };
    Messages.Answer(IDNO);
    UserInput::FocusControl("dlgOuter.edValue");
    UserInput::PressKey(VK_TAB); // leaving the edit opens the inner dialog
    UserInput::TypeInto("dlgTest.edValue", "in");
    UserInput::ClickControl("dlgTest.OKBtn"); // closes the inner one
    UserInput::ClickControl("dlgOuter.CancelBtn");
    EXPECT_EQ(outer->ShowModal(), mrCancel) << ErrorText();
    EXPECT_EQ(innerResult, mrOk) << ErrorText();
    EXPECT_EQ(inner->Edit->Text(), "in");
    EXPECT_EQ(answer, IDNO);
    ASSERT_EQ(Messages.Shown().size(), 1u);
    EXPECT_EQ(Messages.Shown()[0].Text, "Save?");
    EXPECT_EQ(Messages.Shown()[0].Buttons.size(), 3u);
    EXPECT_EQ(MessageDlg("Sure?", mtConfirmation, mbOKCancel), mrOk) << "the default answer";
    EXPECT_EQ(Messages.Shown()[1].Caption, "Confirm");
}

TEST_F(Modal, ShowModalRefusesAVisibleFormAndAFreedDialogEndsItsLoop) {
    EXPECT_THROW(Main->ShowModal(), EInvalidOperation);
    // A plain pointer, because the dialog is freed through Release; a unique_ptr would delete it a
    // second time.
    auto* dialog = CreateForm<TTestDialog>(Main.get());
    dialog->Ok->OnClick = [dialog](TObject*) { dialog->Release(); };
    UserInput::ClickControl("dlgTest.OKBtn");
    dialog->OnClose = [](TObject*, TCloseAction& Action) { Action = caFree; };
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    // The pointer may be dead after this, so the check below asks the owner by name instead of
    // using it.
    Run();
    EXPECT_EQ(Main->FindComponent("dlgTest"), nullptr) << "Release freed it once the loop ended";
}

} // namespace

// A stay-on-top tool window beside the main form, as the field list stands beside the IDE.
class ModalAboveTopMost : public Modal {
protected:
    void SetUp() override {
        Modal::SetUp();
        Tool = std::make_unique<TForm>(nullptr);
        Tool->SetName("frTool");
        Tool->SetFormStyle(fsStayOnTop);
        // Placed to overlap a centred dialog: this window covers 300 to 500 across, and a dialog
        // at least 300 wide on the 1024 wide screen starts at 362 or further left. The point at
        // 400 tested below is therefore in both.
        Tool->SetBounds(300, 200, 200, 300);
        Tool->Show();
        Main->Activate();
    }
    void TearDown() override {
        Tool.reset();
        Modal::TearDown();
    }
    // The shown top-level windows from the topmost down, by name, "*" marking stay-on-top.
    static std::string Stack() {
        // Windows that are hidden or belong to no form are left out, so the text holds only the
        // tests' own forms, such as "frTool* frMain".
        std::string names;
        for (HWND h : ChildWindowsTopFirst(HWND_DESKTOP))
            if (auto* form = dynamic_cast<TCustomForm*>(FindControl(h)); form && IsWindowVisible(h))
                names +=
                    (names.empty() ? "" : " ") + form->Name() + (IsWindowTopMost(h) ? "*" : "");
        return names;
    }
    std::unique_ptr<TForm> Tool;
};

TEST_F(ModalAboveTopMost, ADialogAndAMessageBoxOpenAboveTheStayOnTopWindowWhichGoesBackAfter) {
    ASSERT_EQ(Stack(), "frTool* frMain");
    auto dialog = std::unique_ptr<TTestDialog>(CreateForm<TTestDialog>(Main.get()));
    std::string inDialog, inBox, afterBox;
    Application->OnModalLoopEntered = [&](TCustomForm*) {
        inDialog = Stack();
        // The dialog's centre is over the tool window: the dialog is what a click there hits.
        EXPECT_EQ(FindControl(WindowFromPoint(Point(400, 384))), dialog.get());
        dialog->Ok->OnClick = [&](TObject*) {
            Application->MessageBox("Sure?", "Test", MB_OK);
            afterBox = Stack();
        };
        UserInput::ClickControl(dialog->Ok);
    };
    // Takes the place of the fixture's recorder, so that the stack can be read at the moment a box
    // would be on screen.
    Application->MessagePresenter = [&](const TMessageBoxRequest& r) {
        inBox = Stack();
        return r.DefaultId;
    };
    EXPECT_EQ(dialog->ShowModal(), mrOk) << ErrorText();
    EXPECT_EQ(inDialog, "dlgTest frTool frMain");
    EXPECT_EQ(inBox, "dlgTest frTool frMain") << "a box inside the dialog keeps it stepped down";
    EXPECT_EQ(afterBox, "dlgTest frTool frMain") << "until the outer dialog ends";
    EXPECT_EQ(Stack(), "frTool* frMain");

    // A message box on its own steps the tool window down too.
    inBox.clear();
    Application->MessageBox("Alone", "Test", MB_OK);
    EXPECT_EQ(inBox, "frTool frMain");
    EXPECT_EQ(Stack(), "frTool* frMain");
    EXPECT_TRUE(Errors.empty()) << ErrorText();
}

TEST_F(ModalAboveTopMost, WhatChangedWhileTheDialogWasUpIsNotUndoneAfter) {
    auto other = std::make_unique<TForm>(nullptr);
    other->SetName("frOther");
    other->SetFormStyle(fsStayOnTop);
    other->Show();
    Main->Activate();
    ASSERT_EQ(Stack(), "frOther* frTool* frMain");
    auto dialog = std::unique_ptr<TTestDialog>(CreateForm<TTestDialog>(Main.get()));
    Application->OnModalLoopEntered = [&](TCustomForm*) {
        EXPECT_EQ(Stack(), "dlgTest frOther frTool frMain") << "their order is kept";
        // One goes away, the other stops asking to stay on top.
        other.reset();
        // The tool is already stepped down here, so its window looks the same before and after
        // this call. The end of the dialog must go by the new style and not put it back on top.
        Tool->SetFormStyle(fsNormal);
        UserInput::ClickControl(dialog->Ok);
    };
    EXPECT_EQ(dialog->ShowModal(), mrOk) << ErrorText();
    // A normal window now, the tool goes below the main form, which gets the keyboard back.
    EXPECT_EQ(Stack(), "frMain frTool");
    EXPECT_FALSE(IsWindowTopMost(Tool->Handle()));
}
