// The designer's undo history, on a real project: forms read from their files, changed through
// the designer and the user input, undone, redone and saved.

#include "host/designer/designer.h"
#include "host/designer/undohistory.h"
#include "host/formfile/formfilestore.h"
#include "host/ide/ide.h"

#include "platform/app/application.h"
#include "platform/app/userinput.h"
#include "platform/controls/dbedit.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/label.h"
#include "platform/controls/panel.h"
#include "platform/db/datasource.h"
#include "platform/windows/windowtree.h"
#include "support/formtestutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

namespace {

// The undo tests compare the saved unit with this text byte for byte, so its spacing and field
// order are expected output as much as input. The field order follows the order of the objects in
// kMainDfm.
constexpr std::string_view kMainPas = "unit Main;\n"
                                      "interface\n"
                                      "uses Forms, StdCtrls, ExtCtrls, DBCtrls, DB;\n"
                                      "type\n"
                                      "  TfrmMain = class(TForm)\n"
                                      "    pnlTop: TPanel;\n"
                                      "    edName: TEdit;\n"
                                      "    dsOrders: TDataSource;\n"
                                      "    dbeName: TDBEdit;\n"
                                      "  end;\n"
                                      "implementation\n"
                                      "end.\n";

// Besides plain properties the form holds the three links the tests follow: edName inside pnlTop,
// dbeName referring to dsOrders in the same form, and dsOrders referring to a table in the other
// module. An undone form must be saved as exactly this text, so a change here has to keep the
// layout the form writer produces.
constexpr std::string_view kMainDfm = "object frmMain: TfrmMain\n"
                                      "  Left = 100\n"
                                      "  Top = 80\n"
                                      "  Width = 400\n"
                                      "  Height = 300\n"
                                      "  object pnlTop: TPanel\n"
                                      "    Left = 8\n"
                                      "    Top = 8\n"
                                      "    Width = 200\n"
                                      "    Height = 100\n"
                                      "    object edName: TEdit\n"
                                      "      Left = 16\n"
                                      "      Top = 16\n"
                                      "      Text = 'Name'\n"
                                      "    end\n"
                                      "  end\n"
                                      "  object dsOrders: TDataSource\n"
                                      "    DataSet = dmData.tblOrders\n"
                                      "  end\n"
                                      "  object dbeName: TDBEdit\n"
                                      "    Left = 8\n"
                                      "    Top = 120\n"
                                      "    DataField = 'Name'\n"
                                      "    DataSource = dsOrders\n"
                                      "  end\n"
                                      "end\n";

// A second module, so that a step can span two designers and a delete here can reach into the
// form.
constexpr std::string_view kDataPas = "unit Data;\n"
                                      "interface\n"
                                      "type\n"
                                      "  TdmData = class(TDataModule)\n"
                                      "    tblOrders: TTable;\n"
                                      "  end;\n"
                                      "implementation\n"
                                      "end.\n";

constexpr std::string_view kDataDfm = "object dmData: TdmData\n"
                                      "  object tblOrders: TTable\n"
                                      "    TableName = 'orders.db'\n"
                                      "  end\n"
                                      "end\n";

// Each test works on its own copy of a two-module project in a scratch folder. The undo history is
// asked from the IDE and not from a designer, so steps made in either module land in the same one.
class UndoTest : public testing::Test {
protected:
    // The files must be on disk before OpenProject, which reads them from the folder.
    void SetUp() override {
        Write("Orders.dpr", "program Orders;\nuses\n  Forms,\n"
                            "  Main in 'Main.pas' {frmMain},\n"
                            "  Data in 'Data.pas' {dmData: TDataModule};\n"
                            "begin\nend.\n");
        Write("Main.pas", kMainPas);
        Write("Main.dfm", kMainDfm);
        Write("Data.pas", kDataPas);
        Write("Data.dfm", kDataDfm);
        Ide.emplace(host::TIdeOptions{.ShowMainWindow = false, .Packages = {}, .FormStore = Store});
        Ide->OpenProject(Dir / "Orders.dpr");
        // A fatal failure here makes googletest skip the test body, so the accessors below are not
        // used on a project that failed to open. TearDown still runs.
        ASSERT_TRUE(Ide->Errors().empty());
    }
    // The IDE has to go before the count is read: while it lives it may rightly hold references. A
    // number other than 0 afterwards means that something the test did, such as an undo step, left
    // one unreturned.
    void TearDown() override {
        Ide.reset();
        EXPECT_EQ(host::HandedOutReferences(), 0);
    }
    void Write(const char* name, std::string_view text) { formtest::WriteFile(Dir / name, text); }
    std::string Read(const char* name) const { return formtest::ReadFile(Dir / name); }
    host::TModule* Module(const char* name) const { return Ide->FindModule(Dir / name); }
    // The module and its designer are dereferenced without a check, so the module must be open.
    // For that reason Data() must not be used once a test has closed Data.pas.
    host::TFormDesigner& Main() const { return *Module("Main.pas")->Designer(); }
    host::TFormDesigner& Data() const { return *Module("Data.pas")->Designer(); }
    host::TUndoHistory& History() { return Ide->UndoHistory(); }
    // Looks in the main form only. A component that was deleted and brought back is a new object,
    // so a test has to call this again after Undo or Redo and not keep the old pointer. Pointers
    // to components that stayed remain good.
    TComponent* Find(const char* name) const { return Main().FindComponent(name); }
    // A multiset drops the order of the lines but keeps how often each occurs: kMainDfm has "
    // Left = 8" twice, once for pnlTop and once for dbeName, and a plain set would miss the loss
    // of one.
    static std::multiset<std::string> Lines(const std::string& text) {
        std::multiset<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.insert(line);
        return lines;
    }
    // The names of the container's controls, bottom first.
    static std::vector<std::string> ZOrder(const TComponent* container) {
        std::vector<std::string> names;
        // The cast is unchecked, so the container must be a windowed control. Components that are
        // no controls, such as dsOrders, do not show up in the result.
        const auto* w = static_cast<const TWinControl*>(container);
        for (int i = 0; i < w->ControlCount(); ++i)
            names.push_back(w->Controls(i)->Name());
        return names;
    }
    // Saves both modules, since one undo step can change both of them.
    void SaveAll() {
        Ide->SaveModule(Module("Main.pas"));
        Ide->SaveModule(Module("Data.pas"));
    }

    // Members are destroyed in reverse order, so even without TearDown the IDE would go before the
    // store it shares and the folder its files are in.
    formtest::ScratchDir Dir;
    std::shared_ptr<host::TFormFileStore> Store = std::make_shared<host::TFormFileStore>();
    std::optional<host::TIde> Ide;
};

// The action creates controls, sets one property through the designer and others directly, and
// touches both modules. The history must fold it all into one step. The files saved after the
// action then serve as the expected result of the redo, and the original texts as that of the
// undo.
TEST_F(UndoTest, AUserActionIsOneStepAndSavingAfterUndoWritesTheUndoneState) {
    // One queued action creating controls and setting their properties, as an add does.
    UserInput::Perform("add", [this] {
        auto* panel = static_cast<TWinControl*>(Find("pnlTop"));
        TComponent* edit = Main().CreateComponent("TDBEdit", panel, 40, 48, -1, -1);
        // ASSERT_TRUE in a lambda returns from the lambda alone. The rest of the test would still
        // run, and the count of steps below would be checked after an action cut short.
        ASSERT_TRUE(edit);
        // Kind says which member of the value counts, so it is set together with String.
        TPropValue name;
        name.Kind = tkString;
        name.String = "ed_Orders_Total";
        ASSERT_TRUE(Main().SetProperty(edit, "Name", name));
        static_cast<TDBEdit*>(edit)->SetDataField("Total"); // directly, as the add-in does
        // A component in the other module within the same action: a history kept per designer
        // would give two steps here, or undo just one half.
        TComponent* source = Data().CreateComponent("TDataSource", nullptr, 96, 8, -1, -1);
        ASSERT_TRUE(source);
        source->SetName("Src_tblOrders");
    });
    // Runs what the action left in the queue, so that the history is read after the whole action
    // has been dealt with.
    Application->ProcessMessages();
    ASSERT_EQ(History().UndoCount(), 1u);
    SaveAll();
    // Kept as the exact text that Redo has to lead to again.
    const std::string addedPas = Read("Main.pas"), addedDfm = Read("Main.dfm");
    ASSERT_NE(addedPas.find("ed_Orders_Total: TDBEdit;"), std::string::npos);

    History().Undo();
    EXPECT_FALSE(Find("ed_Orders_Total"));
    EXPECT_FALSE(Data().FindComponent("Src_tblOrders"));
    SaveAll();
    // The comparison is of whole files: a leftover field declaration, a property written with its
    // default or a changed order would all show.
    EXPECT_EQ(Read("Main.pas"), kMainPas);
    EXPECT_EQ(Read("Main.dfm"), kMainDfm);
    EXPECT_EQ(Read("Data.dfm"), kDataDfm);

    History().Redo();
    // A missing component and one of the wrong class both give null here, so the one assertion
    // covers both.
    auto* edit = dynamic_cast<TDBEdit*>(Find("ed_Orders_Total"));
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->Parent(), Find("pnlTop"));
    // The field name was set on the control itself and not through the designer, so this shows
    // that the step holds the state at the end of the action and not just the designer calls.
    EXPECT_EQ(edit->DataField(), "Total");
    EXPECT_EQ(edit->Left(), 40);
    ASSERT_TRUE(Data().FindComponent("Src_tblOrders"));
    SaveAll();
    EXPECT_EQ(Read("Main.pas"), addedPas);
    EXPECT_EQ(Read("Main.dfm"), addedDfm);
}

TEST_F(UndoTest, AnAddOfManyComponentsComesBackInItsPlacesWithItsReferences) {
    // Labels and windows mixed, in an old panel and in one the same action makes, a component
    // of another module made in between, and a label bound to a control made after it.
    UserInput::Perform("add", [this] {
        // The helper returns a value, so it cannot use ASSERT_TRUE, which needs a function
        // returning void. It records the failure, skips the naming and hands the null back.
        auto make = [this](host::TFormDesigner& d, const char* cls, TComponent* in,
                           const char* name) {
            TComponent* c = d.CreateComponent(cls, in, 16, 16, -1, -1);
            EXPECT_TRUE(c) << name;
            if (c)
                c->SetName(name);
            return c;
        };
        Main().ClearSelection();
        TComponent* panel = Find("pnlTop");
        auto* first = static_cast<TLabel*>(make(Main(), "TLabel", panel, "lbFirst"));
        make(Main(), "TDBEdit", panel, "edAmount");
        make(Data(), "TDataSource", nullptr, "Src_tblOrders");
        // The new panel is a parent for the next control, so a redo has to make pnlInner before
        // edInside can be put into it.
        TComponent* inner = make(Main(), "TPanel", panel, "pnlInner");
        auto* inside = static_cast<TWinControl*>(make(Main(), "TEdit", inner, "edInside"));
        make(Main(), "TLabel", panel, "lbSecond");
        make(Main(), "TDBEdit", nullptr, "edOnForm");
        // The reference runs forward: lbFirst was the first component made and edInside the fifth.
        // A redo that set references while creating would find no edInside yet, so they have to be
        // set once the components exist.
        first->SetFocusControl(inside);
    });
    Application->ProcessMessages();
    ASSERT_EQ(History().UndoCount(), 1u);
    // Taken by name and not by pointer, as the components will be other objects after a redo.
    const auto panelOrder = ZOrder(Find("pnlTop")), formOrder = ZOrder(&Main().Root());
    // Labels stand below the windowed controls, whatever the order of creation. lbSecond was made
    // last in this panel but comes second, ahead of edName, which was there from the start. Within
    // each kind the order of creation holds: edName, edAmount, pnlInner.
    ASSERT_EQ(panelOrder,
              (std::vector<std::string>{"lbFirst", "lbSecond", "edName", "edAmount", "pnlInner"}));
    SaveAll();
    const std::string addedPas = Read("Main.pas"), addedDfm = Read("Main.dfm");

    // The second round undoes components that the first redo made, so the history has to follow
    // the new objects and not hold on to those of the original action.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        History().Undo();
        for (const char* gone : {"lbFirst", "edAmount", "pnlInner", "edInside", "lbSecond"})
            EXPECT_FALSE(Find(gone)) << gone;
        EXPECT_FALSE(Data().FindComponent("Src_tblOrders"));
        SaveAll();
        // edOnForm is not in the list of names above; the comparison with the original files
        // covers it.
        EXPECT_EQ(Read("Main.pas"), kMainPas);
        EXPECT_EQ(Read("Main.dfm"), kMainDfm);
        EXPECT_EQ(Read("Data.dfm"), kDataDfm);

        History().Redo();
        // Order matters beyond the names: components brought back by simply appending them could
        // end up at other places than before, and the form file would differ with them.
        EXPECT_EQ(ZOrder(Find("pnlTop")), panelOrder);
        EXPECT_EQ(ZOrder(&Main().Root()), formOrder);
        ASSERT_TRUE(Find("edInside"));
        EXPECT_EQ(static_cast<TControl*>(Find("edInside"))->Parent(), Find("pnlInner"));
        auto* first = dynamic_cast<TLabel*>(Find("lbFirst"));
        ASSERT_TRUE(first);
        EXPECT_EQ(first->FocusControl(), Find("edInside"));
        EXPECT_TRUE(Data().FindComponent("Src_tblOrders"));
        SaveAll();
        EXPECT_EQ(Read("Main.pas"), addedPas);
        EXPECT_EQ(Read("Main.dfm"), addedDfm);
    }
}

// Two delete calls make two steps. The second call is given three components but returns 2,
// because edName sits in pnlTop and goes with it, so it is not counted on its own.
TEST_F(UndoTest, DeleteTakesWhatItHoldsAndClearsReferencesInEveryModuleUntilUndone) {
    auto* source = static_cast<TDataSource*>(Find("dsOrders"));
    // The reference crosses modules, from Main.dfm to dmData.tblOrders. It must be resolved at the
    // start, or its being cleared below would prove nothing.
    ASSERT_TRUE(source->DataSet());
    // The table of the other module: the form's data source loses it.
    EXPECT_EQ(Data().DeleteComponents({Data().FindComponent("tblOrders")}), 1);
    EXPECT_FALSE(source->DataSet());
    // A panel goes with its edit; the data source with the edit's reference to it.
    EXPECT_EQ(Main().DeleteComponents({Find("pnlTop"), Find("edName"), Find("dsOrders")}), 2);
    EXPECT_FALSE(Find("edName"));
    // dbeName is not deleted in this test, so this pointer stays good through every undo and redo
    // below.
    auto* dbEdit = static_cast<TDBEdit*>(Find("dbeName"));
    EXPECT_FALSE(dbEdit->DataSource());
    EXPECT_EQ(History().UndoCount(), 2u);

    // Steps come back last first: the panel and the data source return before the table. The data
    // source's link to the table can therefore be complete only after the second undo.
    History().Undo();
    History().Undo();
    auto* edit = dynamic_cast<TControl*>(Find("edName"));
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->Parent(), Find("pnlTop"));
    EXPECT_EQ(dbEdit->DataSource(), Find("dsOrders"));
    EXPECT_EQ(static_cast<TDataSource*>(Find("dsOrders"))->DataSet(),
              Data().FindComponent("tblOrders"));
    // The components come back as new ones, after those that stayed: the unit declares the
    // same fields, and the form file has every line it had (new objects are written whole).
    SaveAll();
    EXPECT_EQ(Lines(Read("Main.pas")), Lines(std::string(kMainPas)));
    // std::includes needs both ranges sorted, which a multiset gives. It accepts extra lines in
    // the saved file but no missing one, repeated lines included.
    const auto dfm = Lines(Read("Main.dfm")), was = Lines(std::string(kMainDfm));
    EXPECT_TRUE(std::includes(dfm.begin(), dfm.end(), was.begin(), was.end()));
    EXPECT_EQ(Read("Data.dfm"), kDataDfm);

    History().Redo();
    History().Redo();
    EXPECT_FALSE(Find("pnlTop"));
    // The redo clears the reference again on an edit that was itself not part of the delete.
    EXPECT_FALSE(dbEdit->DataSource());
}

TEST_F(UndoTest, ComponentsDeletedTogetherComeBackReferringToEachOtherInTheirPlaces) {
    // The edit goes before the data source it refers to, and sits between two others.
    Main().CreateComponent("TLabel", nullptr, 8, 150, -1, -1)->SetName("lbTotal");
    Main().CreateComponent("TEdit", nullptr, 8, 170, -1, -1)->SetName("edTotal");
    auto* source = static_cast<TDBEdit*>(Find("dbeName"))->DataSource();
    ASSERT_EQ(source, Find("dsOrders"));
    // dsOrders is absent from the order because it is no control. lbTotal comes first though it
    // was made after the panel and the edit, since labels lie below windowed controls.
    const auto order = ZOrder(&Main().Root());
    ASSERT_EQ(order, (std::vector<std::string>{"lbTotal", "pnlTop", "dbeName", "edTotal"}));

    // None of the three holds another, so all count. They are one step, and a single undo must
    // bring back the controls, the reference between two of them and the places among those that
    // stayed.
    EXPECT_EQ(Main().DeleteComponents({Find("dbeName"), Find("dsOrders"), Find("lbTotal")}), 3);
    History().Undo();
    auto* edit = dynamic_cast<TDBEdit*>(Find("dbeName"));
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->DataSource(), Find("dsOrders"));
    // dbeName has to return between pnlTop and edTotal, and lbTotal below them. Placing either at
    // the end of its kind would not do for dbeName.
    EXPECT_EQ(ZOrder(&Main().Root()), order);

    History().Redo();
    EXPECT_FALSE(Find("dbeName"));
    EXPECT_FALSE(Find("dsOrders"));
    EXPECT_EQ(ZOrder(&Main().Root()), (std::vector<std::string>{"pnlTop", "edTotal"}));
}

TEST_F(UndoTest, AComponentFromAnAncestorFormIsNotDeleted) {
    // Marks the edit as inherited by hand, which saves the test an ancestor form.
    Find("edName")->SetAncestor(true);
    try {
        // The inherited edit is not named in the call; it is found inside pnlTop. dbeName comes
        // first and could be deleted by itself, so its survival below shows that the whole
        // selection is checked before anything goes.
        Main().DeleteComponents({Find("dbeName"), Find("pnlTop")});
        FAIL() << "deleted";
    } catch (const EComponentError& e) {
        EXPECT_STREQ(e.what(), "Selection contains a component, edName, introduced in an "
                               "ancestor form which cannot be deleted");
    }
    EXPECT_TRUE(Find("dbeName"));
    EXPECT_TRUE(Find("edName"));
    // A refused delete leaves no step behind, so an undo after it would not appear to do nothing.
    EXPECT_EQ(History().UndoCount(), 0u);
}

// The numbers follow from 105 sets of Left, from 1 to 105, with 100 steps kept. The sets to 1 to 5
// drop off the old end, so undoing all that is left stops at 5, not at the 16 of the file, and one
// redo gives 6.
TEST_F(UndoTest, PropertySetsAreUndoneAndTheHistoryIsBoundedAndForgetsClosedModules) {
    auto* edit = static_cast<TControl*>(Find("edName"));
    TPropValue left;
    left.Kind = tkInteger;
    for (int i = 1; i <= 105; ++i) {
        left.Ordinal = i;
        ASSERT_TRUE(Main().SetProperty(edit, "Left", left));
    }
    // Setting what a property has already is no change.
    EXPECT_TRUE(Main().SetProperty(edit, "Left", left));
    // The count is at the limit already, so it could not show an extra step. An extra one would
    // push out the set to 6, and the undo loop would then stop at 6 in place of 5.
    EXPECT_EQ(History().UndoCount(), host::TUndoHistory::kMaxSteps);
    while (History().CanUndo())
        History().Undo();
    EXPECT_EQ(edit->Left(), 5);
    History().Redo();
    EXPECT_EQ(edit->Left(), 6);
    // A new change: what was undone cannot come back.
    left.Ordinal = 77;
    // At this point the history holds the step from 5 to 6, and the steps up to 105 wait to be
    // redone. This set adds the step from 6 to 77 and drops them.
    Main().SetProperty(edit, "Left", left);
    EXPECT_FALSE(History().CanRedo());
    Data().DeleteComponents({Data().FindComponent("tblOrders")});
    // Three steps by now: 5 to 6, 6 to 77, and the delete in the other module. Closing that module
    // must take just the third.
    const size_t before = History().UndoCount();
    Ide->CloseModule(Module("Data.pas"));
    // The delete went with its module, and so did the form's step that its reference touched
    // nothing of: only the steps involving the closed module go.
    EXPECT_EQ(History().UndoCount(), before - 1);
    // The newest remaining step is the one from 6 to 77, so the undo leads to 6.
    History().Undo();
    EXPECT_EQ(edit->Left(), 6);
}

} // namespace

namespace {

TPropValue EnumValue(const char* text) {
    TPropValue v;
    v.Kind = tkString;
    v.String = text;
    return v;
}

// An alignment moves the control and the aligned siblings that share the parent's room with
// it; the step takes all of them back, and the saved file is the one before.
TEST_F(UndoTest, UndoingAnAlignmentPutsBackEveryBoundItMoved) {
    auto* filler =
        dynamic_cast<TControl*>(Main().CreateComponent("TPanel", nullptr, 0, 200, -1, -1));
    ASSERT_TRUE(filler);
    ASSERT_TRUE(Main().SetProperty(filler, "Align", EnumValue("alClient")));
    const TRect filled = filler->BoundsRect();
    SaveAll();
    const std::string before = Read("Main.dfm");

    auto* panel = static_cast<TControl*>(Find("pnlTop"));
    ASSERT_TRUE(Main().SetProperty(panel, "Align", EnumValue("alRight")));
    ASSERT_NE(filler->BoundsRect(), filled); // the client panel made room
    const TRect aligned = panel->BoundsRect();
    History().Undo();
    EXPECT_EQ(panel->BoundsRect(), Bounds(8, 8, 200, 100));
    EXPECT_EQ(filler->BoundsRect(), filled);
    SaveAll();
    EXPECT_EQ(Read("Main.dfm"), before);
    History().Redo();
    EXPECT_EQ(static_cast<int>(panel->Align()), static_cast<int>(alRight));
    EXPECT_EQ(panel->BoundsRect(), aligned);
    EXPECT_NE(filler->BoundsRect(), filled);
}

} // namespace

// A form far longer than a few hundred controls, with windows and drawn controls mixed, a tab
// order that is not the creation order and a z-order that is neither: deletes from its middle
// and their undo leave every order as it was.
class BigFormUndoTest : public testing::Test {
protected:
    void SetUp() override {
        auto form = std::make_unique<TForm>(nullptr);
        form->SetName("frmBig");
        form->SetBounds(0, 0, 800, 600);
        std::vector<TEdit*> edits;
        for (int i = 0; i < kControls; ++i) {
            TControl* c = nullptr;
            if (i % 3 == 2) {
                c = new TLabel(form.get());
                c->SetName("lb" + std::to_string(i));
            } else {
                auto* edit = new TEdit(form.get());
                edit->SetName("ed" + std::to_string(i));
                edits.push_back(edit);
                c = edit;
            }
            c->SetParent(form.get());
            c->SetBounds(i % 700, i % 500, 64, 21);
        }
        // Tab order runs from the last edit to the first; every seventh control is brought to
        // the front.
        for (TEdit* edit : edits)
            edit->SetTabOrder(0);
        for (int i = 0; i < kControls; i += 7)
            static_cast<TControl*>(form->FindComponent(Name(i)))->BringToFront();
        Ide->OpenModule({"Big", "Big.pas", "frmBig", ""}, std::move(form));
        Designer = Ide->FindModule("Big.pas")->Designer();
    }
    static std::string Name(int i) { return (i % 3 == 2 ? "lb" : "ed") + std::to_string(i); }
    TWinControl& Root() const { return static_cast<TWinControl&>(Designer->Root()); }

    // Every order a form has: creation, z-order of both kinds, tab order, the windows' order.
    struct TOrders {
        std::vector<std::string> Creation, ZOrder, TabOrder, Windows;
        bool operator==(const TOrders&) const = default;
    };
    TOrders Orders() const {
        TOrders o;
        for (int i = 0; i < Root().ComponentCount(); ++i)
            o.Creation.push_back(Root().Components(i)->Name());
        for (int i = 0; i < Root().ControlCount(); ++i)
            o.ZOrder.push_back(Root().Controls(i)->Name());
        std::vector<TWinControl*> tabs;
        Root().GetTabOrderList(tabs);
        for (TWinControl* w : tabs)
            o.TabOrder.push_back(w->Name() + "=" + std::to_string(w->TabOrder()));
        for (HWND h = GetWindow(Root().Handle(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
            o.Windows.push_back(FindControl(h)->Name());
        return o;
    }
    // The creation order less the named ones, which come back after those that stayed.
    static std::vector<std::string> Without(std::vector<std::string> names,
                                            const std::vector<std::string>& gone) {
        std::erase_if(names, [&](const std::string& n) {
            return std::find(gone.begin(), gone.end(), n) != gone.end();
        });
        return names;
    }

    static constexpr int kControls = 900;
    std::optional<host::TIde> Ide{
        std::in_place, host::TIdeOptions{.ShowMainWindow = false, .Packages = {}, .FormStore = {}}};
    host::TFormDesigner* Designer = nullptr;
};

TEST_F(BigFormUndoTest, DeletesFromTheMiddleAndTheirUndoKeepEveryOrder) {
    ASSERT_EQ(Orders().Windows.size(), static_cast<std::size_t>(kControls - kControls / 3));
    const std::vector<std::vector<int>> deletes = {{450}, {451},           {449},
                                                   {0},   {kControls - 1}, {300, 301, 302, 610, 7}};
    for (const std::vector<int>& which : deletes) {
        const TOrders before = Orders();
        std::vector<TComponent*> doomed;
        std::vector<std::string> names;
        for (int i : which) {
            names.push_back(Name(i));
            doomed.push_back(Designer->FindComponent(names.back()));
        }
        SCOPED_TRACE(names.front());
        ASSERT_EQ(Designer->DeleteComponents(doomed), static_cast<int>(which.size()));
        const TOrders gone = Orders();
        EXPECT_EQ(gone.Creation, Without(before.Creation, names));
        EXPECT_EQ(gone.ZOrder, Without(before.ZOrder, names));
        EXPECT_EQ(gone.Windows, Without(before.Windows, names));

        for (int round = 0; round < 2; ++round) {
            Ide->UndoHistory().Undo();
            TOrders back = Orders();
            EXPECT_EQ(Without(back.Creation, names), Without(before.Creation, names));
            EXPECT_EQ(back.ZOrder, before.ZOrder);
            EXPECT_EQ(back.TabOrder, before.TabOrder);
            EXPECT_EQ(back.Windows, before.Windows);
            if (round == 0) {
                Ide->UndoHistory().Redo();
                EXPECT_EQ(Orders(), gone);
            }
        }
    }
}
