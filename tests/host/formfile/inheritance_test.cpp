// Inherited forms and frames in the stand-in IDE: built from their ancestors' form files, shown
// with the ancestors' values, and written back with only what differs.

#include "formtext/formreader.h"
#include "host/designer/designer.h"
#include "host/formfile/formfilestore.h"
#include "host/formfile/placeholder.h"
#include "host/formfile/projectfolder.h"
#include "host/ide/ide.h"
#include "support/formtestutil.h"

#include "platform/classes/component.h"
#include "platform/controls/button.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/frame.h"
#include "platform/controls/panel.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

using formtest::UnitText;

// Three levels of forms, the base not listed in the project (found in its folder), and a
// frame whose component has a name the form uses too.
constexpr std::string_view kBaseDfm = "object frmBase: TfrmBase\n"
                                      "  Left = 10\n"
                                      "  Top = 20\n"
                                      "  Width = 300\n"
                                      "  Caption = 'Base'\n"
                                      "  object Edit1: TEdit\n"
                                      "    Left = 8\n"
                                      "    Top = 8\n"
                                      "    Visible = False\n"
                                      "  end\n"
                                      "  object Panel1: TPanel\n"
                                      "    Left = 8\n"
                                      "    Top = 40\n"
                                      "    object Button1: TButton\n"
                                      "      Left = 4\n"
                                      "      Top = 4\n"
                                      "      Caption = 'OK'\n"
                                      "    end\n"
                                      "  end\n"
                                      "end\n";

// The middle level changes the form's width from 300 to 400 and moves Panel1 from 40 to 60.
// Panel1's Left stays unmentioned and remains 8. Button2 is new here, so it is written as object
// although the panel around it is inherited.
constexpr std::string_view kEditDfm = "inherited frmEdit: TfrmEdit\n"
                                      "  Width = 400\n"
                                      "  inherited Panel1: TPanel\n"
                                      "    Top = 60\n"
                                      "    object Button2: TButton\n"
                                      "      Left = 80\n"
                                      "      Top = 4\n"
                                      "    end\n"
                                      "  end\n"
                                      "end\n";

// Panel1 has no values of its own here; its block is present only because the changed Button1 sits
// inside it. The form's own Actions and the one inside fraAddress1 share a name, which is legal
// because the frame is a naming scope of its own.
constexpr std::string_view kOrderDfm = "inherited frmOrder: TfrmOrder\n"
                                       "  Caption = 'Order'\n"
                                       "  inherited Panel1: TPanel\n"
                                       "    inherited Button1: TButton\n"
                                       "      Caption = 'Save'\n"
                                       "    end\n"
                                       "  end\n"
                                       "  object Actions: TEdit\n"
                                       "    Left = 200\n"
                                       "  end\n"
                                       "  inline fraAddress1: TfraAddress\n"
                                       "    Left = 8\n"
                                       "    Top = 120\n"
                                       "    inherited Actions: TEdit\n"
                                       "      Text = 'Street'\n"
                                       "    end\n"
                                       "  end\n"
                                       "end\n";

// The frame's own file is an ordinary object file. Where a form places the frame it becomes
// inline, and the components inside it become inherited.
constexpr std::string_view kFrameDfm = "object fraAddress: TfraAddress\n"
                                       "  Left = 0\n"
                                       "  Top = 0\n"
                                       "  Width = 200\n"
                                       "  Height = 60\n"
                                       "  object Actions: TEdit\n"
                                       "    Left = 4\n"
                                       "    Top = 30\n"
                                       "  end\n"
                                       "end\n";

class Inheritance : public formtest::ProjectFolderTest {
protected:
    void SetUp() override {
        Write("Shop.dpr", "program Shop;\nuses\n  Forms,\n"
                          "  Edit in 'Edit.pas' {frmEdit},\n"
                          "  Order in 'Order.pas' {frmOrder},\n"
                          "  Address in 'Address.pas' {fraAddress: TFrame};\n"
                          "begin\nend.\n");
        Write("Base.pas", UnitText("Base", "TfrmBase", "TForm"));
        Write("Base.dfm", kBaseDfm);
        Write("Edit.pas", UnitText("Edit", "TfrmEdit", "TfrmBase"));
        Write("Edit.dfm", kEditDfm);
        Write("Order.pas", UnitText("Order", "TfrmOrder", "TfrmEdit"));
        Write("Order.dfm", kOrderDfm);
        Write("Address.pas", UnitText("Address", "TfraAddress", "TFrame"));
        Write("Address.dfm", kFrameDfm);
        StartIde();
    }
    TComponent* Root(const char* unit) const {
        host::TModule* m = Module(unit);
        return m ? m->Root() : nullptr;
    }
};

// Follows values through the three levels. Left 10 and Top 20 come from the base, Width goes from
// 300 to 400 in the middle form, and Caption goes from Base to Order in the last.
TEST_F(Inheritance, AnInheritedFormShowsEachAncestorsValuesUnderItsOwn) {
    Ide->OpenProject(Dir / "Shop.dpr");
    EXPECT_TRUE(Ide->Errors().empty()) << Ide->Errors().front();
    auto* order = dynamic_cast<TForm*>(Root("Order.pas"));
    ASSERT_NE(order, nullptr);
    // The object is a plain TForm in C++, yet it must answer with the class name declared in the
    // Pascal unit.
    EXPECT_EQ(order->ClassName(), "TfrmOrder");
    EXPECT_EQ(order->Left(), 10);
    EXPECT_EQ(order->Top(), 20);
    EXPECT_EQ(order->Width(), 400); // the middle form's
    EXPECT_EQ(order->Caption(), "Order");

    auto* edit1 = dynamic_cast<TEdit*>(order->FindComponent("Edit1"));
    auto* panel = dynamic_cast<TPanel*>(order->FindComponent("Panel1"));
    auto* button1 = dynamic_cast<TButton*>(order->FindComponent("Button1"));
    auto* button2 = dynamic_cast<TButton*>(order->FindComponent("Button2"));
    ASSERT_TRUE(edit1 && panel && button1 && button2);
    // Only the base file mentions Edit1, so its values have to pass through two descendants that
    // say nothing of it.
    EXPECT_EQ(edit1->Left(), 8);
    EXPECT_EQ(edit1->Top(), 8);
    EXPECT_FALSE(edit1->Visible());
    // The middle form's 60 over the base's 40. The last form names Panel1 without a Top, and that
    // silence must not bring back the base value or a default.
    EXPECT_EQ(panel->Top(), 60);
    EXPECT_EQ(button1->Parent(), panel);
    // The caption is OK in the base and is replaced two levels down, while the button's parent is
    // still the inherited panel.
    EXPECT_EQ(button1->Caption(), "Save");
    EXPECT_EQ(button2->Parent(), panel);
    EXPECT_EQ(button2->Left(), 80);
    // Everything the ancestors introduce is theirs; what this form adds is its own.
    for (TComponent* c : {static_cast<TComponent*>(edit1), static_cast<TComponent*>(panel),
                          static_cast<TComponent*>(button1), static_cast<TComponent*>(button2)})
        EXPECT_TRUE(c->HasState(csAncestor)) << c->Name();
    // The name is looked up on the form, so this is the form's Actions and not the frame's, which
    // does carry the state.
    EXPECT_FALSE(order->FindComponent("Actions")->HasState(csAncestor));
    EXPECT_FALSE(order->HasState(csAncestor));
    // The state is relative to the module: Button2 is an ancestor's component in frmOrder but
    // frmEdit's own in the form that introduces it.
    EXPECT_FALSE(Root("Edit.pas")->FindComponent("Button2")->HasState(csAncestor));
}

// The placed frame takes its position from the form and its size from the frame file. The hit test
// at (10, 35) falls 6 across and 5 down inside the inner edit, whose file puts it at (4, 30).
TEST_F(Inheritance, AFramesComponentsAreTheFramesOwnControls) {
    Ide->OpenProject(Dir / "Shop.dpr");
    ASSERT_TRUE(Ide->Errors().empty()) << Ide->Errors().front();
    TComponent* order = Root("Order.pas");
    auto* frame = dynamic_cast<TFrame*>(order->FindComponent("fraAddress1"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->ClassName(), "TfraAddress");
    EXPECT_EQ(frame->Parent(), order);
    EXPECT_EQ(frame->Left(), 8);
    EXPECT_EQ(frame->Top(), 120);
    // The form gives no size for the frame, so 200 by 60 can only come from the frame's own file.
    EXPECT_EQ(frame->Width(), 200);
    EXPECT_EQ(frame->Height(), 60);
    // The placed frame was added by this form and is its own; only what is inside it counts as
    // inherited, as checked for the inner edit below.
    EXPECT_FALSE(frame->HasState(csAncestor));

    // Two components named Actions: the form's and the frame's.
    auto* inner = dynamic_cast<TEdit*>(frame->FindComponent("Actions"));
    ASSERT_NE(inner, nullptr);
    EXPECT_NE(inner, order->FindComponent("Actions"));
    // Ownership by the frame is what keeps the two equal names apart: a search on the form does
    // not return this one.
    EXPECT_EQ(inner->Owner(), frame);
    EXPECT_EQ(inner->Parent(), frame);
    EXPECT_EQ(inner->Text(), "Street");
    EXPECT_TRUE(inner->HasState(csAncestor));
    // Hit-tested inside the frame, at the frame file's place.
    EXPECT_EQ(frame->ControlAtPos(Point(10, 35), false, true), inner);
}

// Saves every listed unit without a change. A value copied down from an ancestor, or an emptied
// block dropped, would show as a difference in the text.
TEST_F(Inheritance, UntouchedInheritedFormsAndFramesComeBackByteForByte) {
    Ide->OpenProject(Dir / "Shop.dpr");
    ASSERT_TRUE(Ide->Errors().empty()) << Ide->Errors().front();
    for (const char* unit : {"Edit.pas", "Order.pas", "Address.pas"})
        Ide->SaveModule(Module(unit));
    EXPECT_EQ(Read("Edit.dfm"), kEditDfm);
    EXPECT_EQ(Read("Order.dfm"), kOrderDfm);
    EXPECT_EQ(Read("Address.dfm"), kFrameDfm);
    // The base is not saved in the loop; this makes sure that saving its descendants did not write
    // to it.
    EXPECT_EQ(Read("Base.dfm"), kBaseDfm);
}

// Makes four kinds of change on one form and checks the parsed result of the save, then reopens
// the project to see that the reduced file still gives the same values.
TEST_F(Inheritance, ASaveWritesOnlyWhatDiffersFromTheAncestors) {
    Ide->OpenProject(Dir / "Shop.dpr");
    ASSERT_TRUE(Ide->Errors().empty()) << Ide->Errors().front();
    host::TModule* module = Module("Order.pas");
    TComponent* order = module->Root();
    host::TFormDesigner& designer = *module->Designer();
    // An ancestor's component the file did not mention yet, set to the library's default
    // where the ancestor has another value; one set back to its ancestor's value; a new
    // control inside an ancestor's panel; a change inside the frame.
    auto* edit1 = dynamic_cast<TEdit*>(order->FindComponent("Edit1"));
    // The value goes straight to the control, without the designer, so the save has to find the
    // change by comparing the live value with the ancestor's False.
    edit1->SetVisible(true);
    dynamic_cast<TButton*>(order->FindComponent("Button1"))->SetCaption("OK");
    auto* panel = dynamic_cast<TPanel*>(order->FindComponent("Panel1"));
    designer.Select(panel);
    // The panel belongs to an ancestor but the button is new to this form, so its block must land
    // inside the inherited Panel1 block as an object.
    TComponent* added = designer.CreateComponent("TButton", panel, 160, 4, -1, -1);
    ASSERT_NE(added, nullptr);
    EXPECT_FALSE(added->HasState(csAncestor));
    auto* frame = dynamic_cast<TFrame*>(order->FindComponent("fraAddress1"));
    dynamic_cast<TEdit*>(frame->FindComponent("Actions"))->SetLeft(12);
    Ide->SaveModule(module);

    // Read back as a document, so the checks concern kinds, nesting and properties and do not
    // depend on where new blocks are placed in the text.
    FormDocument saved = ReadFormFile(Dir / "Order.dfm");
    const FormObject& root = saved.Root();
    EXPECT_EQ(root.Kind(), FormObjectKind::Inherited);
    const FormObject* e = root.FindChild("Edit1");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Kind(), FormObjectKind::Inherited);
    ASSERT_NE(e->FindProperty("Visible"), nullptr);
    // True must be written although it is the library's default. Left out, the base's False would
    // return on the next opening.
    EXPECT_TRUE(e->FindProperty("Visible")->Value().IsIdentifier("True"));
    // Left and Top are still 8 as in the base, so Visible is the only property that differs.
    EXPECT_EQ(e->Properties().size(), 1u);
    const FormObject* p = root.FindChild("Panel1");
    ASSERT_NE(p, nullptr);
    // Button1's caption is the base's again: nothing left to say of it.
    const FormObject* b1 = p->FindChild("Button1");
    // Both outcomes are accepted: the block may be gone altogether or remain without a caption.
    EXPECT_TRUE(!b1 || b1->FindProperty("Caption") == nullptr);
    const FormObject* b = p->FindChild(added->Name());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Kind(), FormObjectKind::Object);
    // The lookup goes through the frame's block, because the form has a direct child named Actions
    // as well.
    const FormObject* a = root.FindChild("fraAddress1")->FindChild("Actions");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Kind(), FormObjectKind::Inherited);
    // Left was 4 in the frame file and had no line in this form, so it has to be added beside the
    // Text override that was already there.
    EXPECT_EQ(a->FindProperty("Left")->Value().AsInteger(), 12);
    EXPECT_EQ(a->FindProperty("Text")->Value().AsString(), "Street");
    // Changes made through a descendant stay in the descendant's file: neither the base form nor
    // the frame file may pick them up.
    EXPECT_EQ(Read("Base.dfm"), kBaseDfm);
    EXPECT_EQ(Read("Address.dfm"), kFrameDfm);

    // Opened again, it shows what was saved.
    Ide->CloseProject();
    Ide->OpenProject(Dir / "Shop.dpr");
    ASSERT_TRUE(Ide->Errors().empty()) << Ide->Errors().front();
    // The components are looked up again because reopening the project builds new ones; the
    // earlier pointers belong to the closed project.
    order = Root("Order.pas");
    EXPECT_TRUE(dynamic_cast<TEdit*>(order->FindComponent("Edit1"))->Visible());
    // The saved file no longer gives this caption, so OK now arrives from the base by inheritance.
    EXPECT_EQ(dynamic_cast<TButton*>(order->FindComponent("Button1"))->Caption(), "OK");
    frame = dynamic_cast<TFrame*>(order->FindComponent("fraAddress1"));
    EXPECT_EQ(dynamic_cast<TEdit*>(frame->FindComponent("Actions"))->Left(), 12);

    // The external check comes last, so without the checker program all the expectations above
    // have still run before the test is marked as skipped.
    if (formtest::CheckerProgram().empty())
        GTEST_SKIP() << "the Free Pascal checker is not built (scripts/dfmcheck.sh build)";
    const formtest::CheckResult check = formtest::RunChecker({Dir / "Order.dfm"});
    EXPECT_EQ(check.ExitCode, 0) << check.Output;
}

// Descendant files refer to inherited components by name, so a rename in a descendant would break
// the link to the ancestor. Components the form introduced itself can be renamed.
TEST_F(Inheritance, AnAncestorsComponentKeepsItsName) {
    Ide->OpenProject(Dir / "Shop.dpr");
    ASSERT_TRUE(Ide->Errors().empty()) << Ide->Errors().front();
    host::TModule* module = Module("Order.pas");
    TComponent* order = module->Root();
    host::TFormDesigner& designer = *module->Designer();
    // One component from the base form, two levels up, and one from a placed frame: both must be
    // refused with the same wording.
    const struct {
        TComponent* Component;
        const char* Message;
    } refused[] = {
        {order->FindComponent("Edit1"),
         "Cannot rename component Edit1, component introduced in an ancestor form"},
        {order->FindComponent("fraAddress1")->FindComponent("Actions"),
         "Cannot rename component Actions, component introduced in an ancestor form"},
    };
    for (const auto& c : refused) {
        // Caught by hand because the exact message is compared as well as the exception type.
        // Returning without an exception counts as a failure, and the loop goes on to the next
        // case.
        try {
            designer.RenameComponent(c.Component, "Renamed");
            ADD_FAILURE() << "renamed " << c.Message;
        } catch (const EComponentError& e) {
            EXPECT_EQ(std::string(e.what()), c.Message);
        }
    }
    // The form's own Actions may be renamed even though the frame's component of the same name was
    // just refused.
    designer.RenameComponent(order->FindComponent("Actions"), "edtActions");
    EXPECT_EQ(order->FindComponent("edtActions")->Name(), "edtActions");
    // Only the placed frame's name changes. Its class stays TfraAddress, which is what the saved
    // header has to show.
    designer.RenameComponent(order->FindComponent("fraAddress1"), "fraHome");
    Ide->SaveModule(module);
    const std::string saved = Read("Order.dfm");
    EXPECT_NE(saved.find("inline fraHome: TfraAddress"), std::string::npos) << saved;
    EXPECT_NE(saved.find("inherited Edit1"), 0u);
}

TEST_F(Inheritance, AnAncestorThatCannotBeFoundIsReportedByName) {
    const struct {
        const char* File;
        const char* Missing;
    } cases[] = {{"Base.dfm", "TfrmBase"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const std::string kept = Read(c.File);
        fs::remove(Dir / c.File);
        const size_t before = Ide->Errors().size();
        Ide->OpenProject(Dir / "Shop.dpr");
        bool named = false;
        for (size_t i = before; i < Ide->Errors().size(); ++i)
            named = named || Ide->Errors()[i].find(c.Missing) != std::string::npos;
        EXPECT_TRUE(named);
        // The others open.
        EXPECT_NE(Module("Address.pas"), nullptr);
        Ide->CloseProject();
        Write(c.File, kept);
    }
}

} // namespace

namespace {

// A frame whose unit lies in a package the project does not hold, and a library's component
// that the other IDE stores inline with inline parts of its own: neither refuses the form.
TEST_F(Inheritance, AnInlineEntryOfNoFrameTheProjectHasIsAPlaceholderKeptAsRead) {
    constexpr std::string_view kEditor = "  inline SQLText: TSynEdit\n"
                                         "    Left = 8\n"
                                         "    Height = 90\n"
                                         "    Top = 200\n"
                                         "    Width = 150\n"
                                         "    Gutter.Width = 55\n"
                                         "    inline SynLeftGutterPartList1: TSynGutterPartList\n"
                                         "      object SynGutterMarks1: TSynGutterMarks\n"
                                         "        Width = 24\n"
                                         "      end\n"
                                         "    end\n"
                                         "  end\n";
    std::string order(kOrderDfm);
    order.insert(order.size() - 4, kEditor);
    Write("Order.dfm", order);
    fs::remove(Dir / "Address.pas");
    std::vector<std::string> notes;
    Ide->OnNote = [&notes](const std::string& note) { notes.push_back(note); };
    Ide->OpenProject(Dir / "Shop.dpr");
    ASSERT_TRUE(Ide->Errors().empty()) << Ide->Errors().front();
    TComponent* form = Root("Order.pas");
    ASSERT_NE(form, nullptr);
    for (const char* name : {"fraAddress1", "SQLText"}) {
        SCOPED_TRACE(name);
        auto* box = dynamic_cast<TControl*>(form->FindComponent(name));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(IsPlaceholder(box));
        EXPECT_EQ(box->Parent(), form);
    }
    EXPECT_EQ(form->FindComponent("SQLText")->ClassName(), "TSynEdit");
    EXPECT_EQ(dynamic_cast<TControl*>(form->FindComponent("SQLText"))->Top(), 200);
    // The frame's changes are its own parts' and touch nothing of the form.
    auto* actions = dynamic_cast<TEdit*>(form->FindComponent("Actions"));
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->Text(), "");
    EXPECT_EQ(form->FindComponent("SynGutterMarks1"), nullptr);
    int named = 0;
    for (const char* cls : {"TfraAddress", "TSynEdit"})
        for (const std::string& note : notes)
            named += note.find(cls) != std::string::npos;
    EXPECT_EQ(named, 2) << testing::PrintToString(notes);

    host::TModule* module = Module("Order.pas");
    Ide->SaveModule(module);
    EXPECT_EQ(Read("Order.dfm"), order);
    // Moved into the panel, the editor takes what it holds along.
    auto* editor = dynamic_cast<TControl*>(form->FindComponent("SQLText"));
    editor->SetParent(dynamic_cast<TWinControl*>(form->FindComponent("Panel1")));
    Ide->SaveModule(module);
    const FormDocument saved = ReadFormFile(Dir / "Order.dfm");
    const FormObject* moved = saved.Root().FindChild("Panel1")
                                  ? saved.Root().FindChild("Panel1")->FindChild("SQLText")
                                  : nullptr;
    ASSERT_NE(moved, nullptr) << Read("Order.dfm");
    ASSERT_NE(moved->FindChild("SynLeftGutterPartList1"), nullptr) << Read("Order.dfm");
    EXPECT_NE(moved->FindChild("SynLeftGutterPartList1")->FindChild("SynGutterMarks1"), nullptr);
    if (formtest::CheckerProgram().empty())
        GTEST_SKIP() << "the Free Pascal checker is not built (scripts/dfmcheck.sh build)";
    formtest::CheckResult r = formtest::RunChecker({Dir / "Order.dfm"});
    EXPECT_EQ(r.ExitCode, 0) << r.Output;
}

} // namespace

namespace {

// The ancestor's unit in a package outside the project: the descendants open, drawn from their
// own entries, and refuse every change with the note's words; the rest of the project opens.
TEST_F(Inheritance, ADescendantOfAnAncestorThatIsNowhereOpensReadOnly) {
    fs::remove(Dir / "Base.pas");
    std::vector<std::string> notes;
    Ide->OnNote = [&notes](const std::string& note) { notes.push_back(note); };
    Ide->OpenProject(Dir / "Shop.dpr");
    ASSERT_TRUE(Ide->Errors().empty()) << Ide->Errors().front();
    EXPECT_NE(Module("Address.pas"), nullptr);
    for (const char* form : {"Edit", "Order"}) {
        SCOPED_TRACE(form);
        const std::string unit = std::string(form) + ".pas";
        const std::string formFile = std::string(form) + ".dfm";
        host::TModule* module = Module(unit.c_str());
        ASSERT_NE(module, nullptr);
        ASSERT_NE(module->Root(), nullptr);
        // Its own entries only: the ancestor's Edit1 is not there.
        EXPECT_EQ(module->Root()->FindComponent("Edit1"), nullptr);
        TComponent* panel = module->Root()->FindComponent("Panel1");
        ASSERT_NE(panel, nullptr);
        std::string note;
        for (const std::string& n : notes)
            if (n.starts_with(formFile))
                note = n;
        EXPECT_NE(note.find("TfrmBase"), std::string::npos) << testing::PrintToString(notes);
        EXPECT_NE(note.find("read-only"), std::string::npos) << note;

        host::TFormDesigner& designer = *module->Designer();
        auto refused = [&note](const char* what, const std::function<void()>& change) {
            try {
                change();
                ADD_FAILURE() << what << " was not refused";
            } catch (const EComponentError& e) {
                EXPECT_EQ(std::string(e.what()), note) << what;
            }
        };
        const int left = dynamic_cast<TControl*>(panel)->Left();
        refused("create", [&] { designer.CreateComponent("TButton", nullptr, 8, 8, -1, -1); });
        refused("delete", [&] { designer.DeleteComponents({panel}); });
        refused("rename", [&] { designer.RenameComponent(panel, "pnlMain"); });
        refused("set", [&] { designer.SetProperty(panel, "Left", TPropValue::Ord(99)); });
        EXPECT_EQ(dynamic_cast<TControl*>(panel)->Left(), left);
        EXPECT_EQ(panel->Name(), "Panel1");
        const std::string before = Read(formFile.c_str());
        EXPECT_THROW(Ide->SaveModule(module), host::EFileAccessError);
        EXPECT_EQ(Read(formFile.c_str()), before);
    }
}

TEST_F(Inheritance, AnInheritedEntryThatNoAncestorHasIsRefusedByName) {
    std::string edit(kEditDfm);
    edit.insert(edit.size() - 4, "  inherited Memo9: TMemo\n    Left = 1\n  end\n");
    Write("Edit.dfm", edit);
    Ide->OpenProject(Dir / "Shop.dpr");
    EXPECT_EQ(Module("Edit.pas"), nullptr);
    bool named = false;
    for (const std::string& error : Ide->Errors())
        named = named || error.find("Ancestor for 'Memo9' not found") != std::string::npos;
    EXPECT_TRUE(named) << testing::PrintToString(Ide->Errors());
}

} // namespace

namespace {

// A frame of the project built on a package's frame: the frame's own module opens read-only,
// and the forms holding it hold a placeholder.
TEST_F(Inheritance, AFrameOnAPackagesFrameIsAPlaceholderWhereItIsUsed) {
    Write("Address.pas", UnitText("Address", "TfraAddress", "TfraPackaged"));
    Write("Address.dfm", "inherited fraAddress: TfraAddress\n  Width = 200\nend\n");
    Ide->OpenProject(Dir / "Shop.dpr");
    ASSERT_TRUE(Ide->Errors().empty()) << Ide->Errors().front();
    TComponent* order = Root("Order.pas");
    ASSERT_NE(order, nullptr);
    EXPECT_TRUE(IsPlaceholder(order->FindComponent("fraAddress1")));
    ASSERT_NE(Root("Address.pas"), nullptr);
    EXPECT_NE(Store->ReadOnlyReason(*Root("Address.pas")).find("TfraPackaged"), std::string::npos);
}

} // namespace
