/*
 * Follows forms through creation, naming, showing, focus, closing and ownership by the
 * application. The tests build their forms in code, drive them by direct calls or through
 * UserInput, and read the outcome from event logs, control state or the fixture's Errors list.
 * Where UserInput is used, Run() has to come before the checks, since it handles the input and
 * also frees forms that were closed for good.
 */
#include "platform/app/uifixture.h"
#include "platform/classes/published.h"
#include "platform/controls/button.h"
#include "platform/controls/datamodule.h"
#include "platform/controls/designreadscope.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/label.h"
#include "platform/controls/listbox.h"
#include "platform/controls/panel.h"
#include "platform/controls/textmetrics.h"
#include "platform/rtl/exceptions.h"

#include <memory>
#include <string>

namespace {

// A form whose OnCreate throws. The handler is set in the constructor, so it is in place when
// creation fires the event, and it sets Created before throwing so that a test can tell it ran.
class TFailingForm : public TForm {
    ZV_CLASS(TFailingForm, TForm)
    explicit TFailingForm(TComponent* AOwner) : TForm(AOwner) {
        SetName("frFailing");
        OnCreate = [this](TObject*) {
            Created = true;
            throw EConvertError("'x' is not a valid integer value");
        };
    }
    bool Created = false;
};
ZV_IMPLEMENT_CLASS(TFailingForm)

class Forms : public UiTest {};

TEST_F(Forms, AnExceptionInOnCreateIsReportedAndTheFormStillExists) {
    std::unique_ptr<TFailingForm> form(CreateForm<TFailingForm>(nullptr));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->Created);
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0].ClassName, "EConvertError");
    EXPECT_EQ(Errors[0].Message, "'x' is not a valid integer value");
    EXPECT_EQ(Errors[0].Sender, "frFailing");
    // A second call must not fire OnCreate again; if it did, the handler would throw and add a
    // second error.
    form->AfterConstruction();
    EXPECT_EQ(Errors.size(), 1u) << "OnCreate runs once";
}

// The first click raises a database error and the next two raise EAbort. All three are counted, so
// the loop went on after each exception, but only the first is recorded.
TEST_F(Forms, ExceptionsOfHandlersRunByInputReachHandleExceptionAndTheLoopGoesOn) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* button = new TButton(&form);
    button->SetParent(&form);
    int clicks = 0;
    button->OnClick = [&](TObject*) {
        if (++clicks == 1)
            throw EDatabaseError("Table is not open");
        throw EAbort("silent");
    };
    form.Show();
    UserInput::ClickControl(button);
    UserInput::ClickControl(button);
    UserInput::ClickControl(button);
    Run();
    EXPECT_EQ(clicks, 3);
    ASSERT_EQ(Errors.size(), 1u) << "EAbort says nothing";
    EXPECT_EQ(Errors[0].ClassName, "EDatabaseError");
}

// A rename carries the caption along only if the caption equals the old name. "Label1" becomes
// "lbName" that way, while "Name:" differs from the name and stays.
TEST_F(Forms, CaptionsAndTextsFollowTheNameWhileTheyAreEqual) {
    TForm form(nullptr);
    form.SetName("Form1");
    EXPECT_EQ(form.Caption(), "Form1");
    auto* label = new TLabel(&form);
    label->SetName("Label1");
    auto* edit = new TEdit(&form);
    edit->SetName("Edit1");
    auto* list = new TListBox(&form);
    list->SetName("ListBox1");
    EXPECT_EQ(label->Caption(), "Label1");
    EXPECT_EQ(edit->Text(), "Edit1");
    EXPECT_EQ(list->Items()->Count(), 0);
    label->SetName("lbName");
    EXPECT_EQ(label->Caption(), "lbName");
    label->SetCaption("Name:");
    label->SetName("lbOther");
    EXPECT_EQ(label->Caption(), "Name:") << "a caption of its own stays";
    // Loading is set on the owner and not on the edit, and it is the owner's state that keeps the
    // text from following.
    form.SetLoading(true);
    edit->SetName("edValue");
    form.SetLoading(false);
    EXPECT_EQ(edit->Text(), "Edit1") << "not while the owner is being read";
}

TEST_F(Forms, ShowHideAndCloseRunTheirEventsAndCloseCanFree) {
    auto* owner = new TComponent(nullptr);
    auto* form = new TForm(owner);
    form->SetName("frList");
    std::string log;
    form->OnShow = [&](TObject*) { log += "show;"; };
    form->OnHide = [&](TObject*) { log += "hide;"; };
    form->OnClose = [&](TObject*, TCloseAction& Action) {
        log += "close;";
        // The test itself adds "free" to the log later on, so the first two closes keep the
        // default action and hide the form, and the third one frees it.
        if (log.find("free") != std::string::npos)
            Action = caFree;
    };
    form->OnDestroy = [&](TObject*) { log += "destroy;"; };
    form->Show();
    EXPECT_TRUE(form->Visible());
    EXPECT_TRUE(form->Active());
    form->Close();
    EXPECT_FALSE(form->Visible()) << "closing hides";
    form->Show();
    UserInput::CloseForm("frList"); // the close box
    Run();
    EXPECT_EQ(log, "show;close;hide;show;close;hide;");
    log += "free;";
    form->Show();
    form->Close();
    // With caFree the form is hidden at once but is still owned here. It is destroyed in the Run()
    // that follows, so code that is still running inside Close does not lose its form.
    EXPECT_NE(owner->FindComponent("frList"), nullptr) << "freed later, not inside Close";
    Run();
    EXPECT_EQ(owner->FindComponent("frList"), nullptr);
    EXPECT_EQ(log, "show;close;hide;show;close;hide;free;show;close;hide;destroy;");
    delete owner;
}

// A and B sit in the panel and C on the form itself. The panel has enter and exit events when the
// focus crosses its border, but none when it moves from A to B inside it.
TEST_F(Forms, FocusMovesInTabOrderWithExitAndEnterEvents) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* panel = new TPanel(&form);
    panel->SetName("Panel");
    panel->SetParent(&form);
    auto* a = new TEdit(&form);
    a->SetName("A");
    a->SetParent(panel);
    auto* b = new TEdit(&form);
    b->SetName("B");
    b->SetParent(panel);
    auto* c = new TEdit(&form);
    c->SetName("C");
    c->SetParent(&form);
    std::string log;
    for (TWinControl* w : {static_cast<TWinControl*>(panel), static_cast<TWinControl*>(a),
                           static_cast<TWinControl*>(b), static_cast<TWinControl*>(c)}) {
        // The control is captured by value because the loop variable changes each turn; the log is
        // shared by reference.
        w->OnEnter = [&log, w](TObject*) { log += "enter " + w->Name() + ";"; };
        w->OnExit = [&log, w](TObject*) { log += "exit " + w->Name() + ";"; };
    }
    form.Show();
    EXPECT_TRUE(a->Focused()) << "the first tab stop, inside the panel";
    EXPECT_EQ(form.ActiveControl(), a);
    // This puts B before A, which makes A the last stop in the panel. Tab from A therefore leaves
    // for C, and Shift+Tab from C comes back to A.
    b->SetTabOrder(0);
    UserInput::PressKey(VK_TAB);          // from A to C (A, then C, follows B)
    UserInput::PressKey(VK_TAB, ssShift); // back to A
    UserInput::ClickControl(b);
    Run();
    EXPECT_EQ(log, "enter Panel;enter A;exit A;exit Panel;enter C;exit C;enter Panel;enter A;"
                   "exit A;enter B;");
    // Hiding the focused control leaves the form with no active control; the focus does not pass
    // to a neighbour.
    b->Hide();
    EXPECT_EQ(form.ActiveControl(), nullptr);
    EXPECT_THROW(b->SetFocus(), EInvalidOperation);
    form.Hide();
    EXPECT_THROW(c->SetFocus(), EInvalidOperation) << "a hidden form cannot take the focus";
}

} // namespace

namespace {

TEST_F(Forms, ADesignReadScopeBuildsAFormAsItsFormFileWouldBeRead) {
    TForm form(nullptr);
    TEdit* edit = nullptr;
    TLabel* label = nullptr;
    {
        // The inner block matters: the scope's end finishes the reading, and the checks after it
        // depend on that. Inside it names do not become captions or texts, and showing is put off.
        TDesignReadScope reading(&form);
        form.SetName("dlgFieldDefaults");
        edit = new TEdit(&form);
        edit->SetName("edSize");
        edit->SetParent(&form);
        label = new TLabel(&form);
        label->SetName("lbSize");
        label->SetParent(&form);
        label->SetCaption("Size (char):");
        form.SetVisible(true);
        EXPECT_FALSE(form.Visible()) << "shown once read";
    }
    EXPECT_EQ(form.Caption(), "");
    EXPECT_EQ(edit->Text(), "");
    EXPECT_EQ(label->Caption(), "Size (char):");
    EXPECT_EQ(label->Width(), TextWidthOf(*label->Font(), "Size (char):"));
    EXPECT_TRUE(form.Visible());
    EXPECT_FALSE(form.HasState(csLoading));
    // Names count again by now, but the text is empty and the old name is "edSize", so the two
    // differ and the text stays.
    edit->SetName("edOther");
    EXPECT_EQ(edit->Text(), "") << "an empty text no longer equals the name";
}

} // namespace

namespace {

TEST_F(Forms, ApplicationCreateFormOwnsFormsAndModulesAndKnowsItsMainForm) {
    TForm* main = nullptr;
    TDataModule* module = nullptr;
    // The module is created first, so the form becomes the main form although it is not the first
    // thing created.
    Application->CreateForm(module);
    Application->CreateForm(main);
    EXPECT_EQ(Application->MainForm(), main) << "data modules are never the main form";
    EXPECT_EQ(main->Owner(), Application);
    main->Show();
    main->Close(); // closing the main form ends the application
    EXPECT_TRUE(Application->Terminated());
    // Deleted here although the application owns it, to show that the application forgets a main
    // form that goes.
    delete main;
    EXPECT_EQ(Application->MainForm(), nullptr);
    delete module;
}

} // namespace
