// Control generation and layout: fields of a data module's dataset added to a designed form
// through the window's commands, against the real stand-in IDE.

#include "fieldlistenv.h"

#include "addin/settings/flddeft.h"

#include "platform/classes/published.h"
#include "platform/controls/dbcheckbox.h"
#include "platform/controls/dbctrlgrid.h"
#include "platform/controls/dbedit.h"
#include "platform/controls/dbgrid.h"
#include "platform/controls/dblookup.h"
#include "platform/controls/dbradiogroup.h"
#include "platform/controls/dbtext.h"
#include "platform/controls/frame.h"
#include "platform/controls/menu.h"
#include "platform/controls/radiogroup.h"
#include "platform/controls/scrollbox.h"
#include "platform/controls/textmetrics.h"
#include "platform/controls/toolbar.h"

#include <climits>
#include <cmath>
#include <functional>

namespace {

using namespace fieldlist_test;

// A windowed control whose "DataSource" takes only datasets: binding it to a data source is a
// property error, in the middle of an add.
class TWrongBound : public TWinControl {
    ZV_CLASS(TWrongBound, TWinControl)
    using TWinControl::TWinControl;
    // The getter and setter do nothing; what counts is their type, which fixes the class the
    // property accepts.
    TDataSet* DataSource() const { return nullptr; }
    void SetDataSource(TDataSet*) {}
};
// Publishes the property under the name that the add binds. A TDataSource is not a TDataSet, so
// assigning one fails in the conversion, before the setter is reached.
ZV_IMPLEMENT_CLASS(TWrongBound, [](auto& b) {
    b.template Object<TDataSet>("DataSource", &TWrongBound::DataSource,
                                &TWrongBound::SetDataSource);
})

// A designed form frmOrders with a panel and an edit, a data module dmData with the orders and
// customers tables; the form is the one in the designer, the data module the listed module.
class Generation : public FieldListTest {
protected:
    void SetUp() override {
        FieldListTest::SetUp();
        StartShown();
        // The static makes the registration happen once in the process, however many tests of this
        // fixture run.
        static bool registered = (RegisterClass(TWrongBound::ClassInfo()), true);
        (void)registered;

        auto form = NewForm("frmOrders", Bounds(100, 100, 500, 400));
        auto* f = static_cast<TForm*>(form.get());
        Panel = new TPanel(f);
        Panel->SetName("pnlTop");
        Panel->SetParent(f);
        // The layout tests count from these bounds: the panel at 200, 150 and the edit at 100, 50,
        // 120 wide and 21 high.
        Panel->SetBounds(200, 150, 250, 200);
        Edit = new TEdit(f);
        Edit->SetName("edName");
        Edit->SetParent(f);
        Edit->SetBounds(100, 50, 120, 21);
        FormModule = Open(std::move(form), "Orders");

        auto dm = NewDataModule("dmData");
        Orders = AddTable(dm.get(), "tblOrders");
        // The fields differ in type so that they use different entries of fieldDefaults: string is
        // 0, integer 2, Boolean 4. This one also has a space in its name and a separate label,
        // which tells the field name, the component name and the caption apart.
        AddField(Orders, "ORDER NO", "Order number");
        AddField<TIntegerField>(Orders, "CUSTNO");
        AddField<TBooleanField>(Orders, "PAID");
        AddField<TMemoField>(Orders, "NOTES");
        // Customers gets no data source here; the lookup tests make one themselves or watch the
        // add make it.
        Customers = AddTable(dm.get(), "tblCustomers", {"CUSTNO", "NAME"});
        AddSource(dm.get(), "dsOrders", Orders);
        DataModule = Open(std::move(dm), "Data");

        FormModule->Designer()->Activate();
        ChooseModule("dmData");
        ASSERT_EQ(Window->CmbDataset->Text(), "dsOrders");
        SetFieldDefaults();
    }
    // Tests write to fieldDefaults directly, and it outlives the fixture. Resetting it here works
    // after a failed assertion as well, so changed entries do not reach the next test.
    void TearDown() override {
        SetFieldDefaults();
        FieldListTest::TearDown();
    }

    TForm* Form() const { return static_cast<TForm*>(FormModule->Root()); }
    host::TFormDesigner* Designer() const { return FormModule->Designer(); }
    template <class T = TComponent> T* Find(const std::string& Name) const {
        return dynamic_cast<T*>(Form()->FindComponent(Name));
    }
    void SelectInDesigner(TComponent* C) { Designer()->Select(C); }
    // "Add Fields" from the field list's popup menu.
    void AddFields(const std::vector<std::string>& Names) {
        SelectFields(Names);
        UserInput::RunPopupItem(Window->lsFieldList, Window->mnAddFields);
        Application->ProcessMessages();
    }
    // Calls the add with a screen point directly, as a drop would give it, without moving the
    // mouse.
    void AddFieldsAt(const std::vector<std::string>& Names, TPoint ScreenPoint) {
        SelectFields(Names);
        Window->AddClick(nullptr, ScreenPoint);
    }
    int ComponentCount() const { return Form()->ComponentCount(); }
    int LabelHeight() const { return TextHeightOf(*Form()->Font()); }

    host::TModule* FormModule = nullptr;
    host::TModule* DataModule = nullptr;
    TPanel* Panel = nullptr;
    TEdit* Edit = nullptr;
    TTable* Orders = nullptr;
    TTable* Customers = nullptr;
};

TEST_F(Generation, OneFieldBecomesABoundNamedSizedAndLabelledControl) {
    SelectInDesigner(Form());
    AddFields({"ORDER NO"});
    auto* edit = Find<TDBEdit>("ed_dsOrders_ORDER_NO");
    auto* label = Find<TLabel>("lb_dsOrders_ORDER_NO");
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(edit->Parent(), Form());
    EXPECT_EQ(edit->DataSource(), DataModule->Root()->FindComponent("dsOrders"));
    EXPECT_EQ(edit->DataField(), "ORDER NO");
    EXPECT_EQ(label->Caption(), "Order number");
    EXPECT_EQ(label->FocusControl(), edit);
    // A string field of 20 characters at 6 pixels each, factor 1, addend 4.
    EXPECT_EQ(edit->Width(), 20 * 6 + 4);

    // Container without drop point: the column starts at (15, 30).
    EXPECT_EQ(label->Left(), 15);
    // The label begins at the column's start and the control follows 5 pixels after the label's
    // end.
    EXPECT_EQ(edit->Left(), 15 + label->Width() + 5);
    EXPECT_EQ(edit->Top(), 30);
    EXPECT_EQ(label->Top(), 30 + (edit->Height() - label->Height()) / 2);
    // The next row would begin 5 pixels below this control, while the left start of the column
    // stays the same.
    EXPECT_EQ(Window->NextTop, 30 + edit->Height() + 5);
    EXPECT_EQ(Window->NextLeft, 15);
    // The last control stays selected; the add is over.
    EXPECT_EQ(Designer()->Selection(), (std::vector<TComponent*>{edit}));
    EXPECT_FALSE(Window->Adding());
    EXPECT_EQ(Window->AddedControls, nullptr);
    EXPECT_TRUE(Errors.empty());
}

TEST_F(Generation, TheColumnStartsWhereTheLayoutTableSays) {
    // One row of the layout table. LabelRight and LabelLeft exclude each other: either the
    // controls' left edge is given and the labels end 5 pixels before it, or the widest label's
    // left edge is given and the controls follow it.
    struct Case {
        const char* Name;
        TComponent* Selected;
        bool Right;
        std::optional<TPoint> Drop; // in the form's client coordinates
        TWinControl* Container;
        int Top;          // of the first row
        int LabelRight;   // where the labels end; -1: the widest begins at LabelLeft
        int LabelLeft;    // of the widest label, when LabelRight is -1
        int ControlsLeft; // -1: LabelLeft + widest + 5
    };
    // The panel is at 200, 150, so the form point 230, 190 is 30, 40 inside it. The point 10, 10
    // is outside the panel and counts as no point, which gives the start 15, 30. To the right of
    // the edit the labels begin at 100 + 120 + 15 = 235 on its top line; below it the row starts
    // at 50 + 21 + 5 = 76, with the controls at its left edge 100 and the labels ending at 95.
    const Case cases[] = {
        {"drop point in the selected container", Panel, false, Point(230, 190), Panel, 40, 25, 0,
         30},
        {"drop point in the selected edit's parent", Edit, false, Point(60, 250), Form(), 250, 55,
         0, 60},
        {"container, no point", Panel, false, std::nullopt, Panel, 30, -1, 15, -1},
        {"container, point outside its client area", Panel, false, Point(10, 10), Panel, 30, -1, 15,
         -1},
        {"plain control, Right", Edit, true, std::nullopt, Form(), 50, -1, 235, -1},
        {"plain control, Down", Edit, false, std::nullopt, Form(), 76, 95, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SelectInDesigner(c.Selected);
        UserInput::ClickControl(c.Right ? static_cast<TControl*>(Window->rdRight)
                                        : static_cast<TControl*>(Window->rdDown));
        Application->ProcessMessages();
        // New components are appended, so from this index on they come as control, label, control,
        // label, and can be read without knowing their names.
        const int before = ComponentCount();
        if (c.Drop)
            AddFieldsAt({"ORDER NO", "CUSTNO"}, Form()->ClientToScreen(*c.Drop));
        else
            AddFields({"ORDER NO", "CUSTNO"});
        ASSERT_EQ(ComponentCount(), before + 4);
        auto* first = dynamic_cast<TWinControl*>(Form()->Components(before));
        auto* firstLabel = dynamic_cast<TLabel*>(Form()->Components(before + 1));
        auto* second = dynamic_cast<TWinControl*>(Form()->Components(before + 2));
        auto* secondLabel = dynamic_cast<TLabel*>(Form()->Components(before + 3));
        ASSERT_TRUE(first && firstLabel && second && secondLabel);
        EXPECT_EQ(first->Parent(), c.Container);
        EXPECT_EQ(second->Parent(), c.Container);
        const int widest = std::max(firstLabel->Width(), secondLabel->Width());
        EXPECT_EQ(first->Top(), c.Top);
        // A row is as high as the higher of control and label, and 5 pixels separate it from the
        // next.
        EXPECT_EQ(second->Top(), c.Top + std::max(first->Height(), LabelHeight()) + 5);
        EXPECT_EQ(first->Left(), second->Left());
        if (c.LabelRight >= 0) {
            EXPECT_EQ(firstLabel->Left() + firstLabel->Width(), c.LabelRight);
            EXPECT_EQ(secondLabel->Left() + secondLabel->Width(), c.LabelRight);
            EXPECT_EQ(first->Left(), c.ControlsLeft);
        } else {
            // The labels end at a common line, so the smaller left edge belongs to the widest one.
            EXPECT_EQ(std::min(firstLabel->Left(), secondLabel->Left()), c.LabelLeft);
            EXPECT_EQ(first->Left(), c.LabelLeft + widest + 5);
        }
        // Deletes from the end because indexes shift, and frees the names for the next case.
        for (int i = ComponentCount(); i-- > before;)
            Designer()->DeleteComponent(Form()->Components(i));
    }
}

// A radio group and a navigator are a group box and a panel that take no child controls: the
// host puts what an add makes on their parent, so the column is laid out there, as beside or
// below a plain control.
TEST_F(Generation, AGroupOrPanelThatTakesNoControlsIsLaidOutAsAPlainControl) {
    // Make builds the target anew for each pass, with the form as its owner.
    struct Case {
        const char* Name;
        std::function<TWinControl*(TForm*)> Make;
    };
    const Case cases[] = {
        {"radio group", [](TForm* f) { return new TRadioGroup(f); }},
        {"data-aware radio group", [](TForm* f) { return new TDBRadioGroup(f); }},
        {"navigator", [](TForm* f) { return new TDBNavigator(f); }},
    };
    for (const Case& c : cases) {
        for (const bool drop : {true, false}) {
            SCOPED_TRACE(std::string(c.Name) + (drop ? ", drop at 50,40 inside it" : ", Down"));
            TWinControl* group = c.Make(Form());
            group->SetName("grpTarget");
            group->SetParent(Form());
            group->SetBounds(320, 220, 150, 60);
            SelectInDesigner(group);
            UserInput::ClickControl(Window->rdDown);
            Application->ProcessMessages();
            const int before = ComponentCount();
            if (drop)
                AddFieldsAt({"ORDER NO"}, group->ClientToScreen(Point(50, 40)));
            else
                AddFields({"ORDER NO"});
            ASSERT_EQ(ComponentCount(), before + 2);
            auto* edit = dynamic_cast<TWinControl*>(Form()->Components(before));
            auto* label = dynamic_cast<TLabel*>(Form()->Components(before + 1));
            ASSERT_TRUE(edit && label);
            EXPECT_EQ(edit->Parent(), Form());
            EXPECT_EQ(label->Parent(), Form());
            // Both results are in the form's coordinates although the target is the group: a drop
            // gives 320 + 50 = 370 and 220 + 40 = 260, and Down gives its left edge 320 and 220 +
            // 60 + 5 = 285.
            const TPoint at = drop ? Point(320 + 50, 220 + 40) : Point(320, 220 + 60 + 5);
            EXPECT_EQ(edit->Left(), at.X);
            EXPECT_EQ(edit->Top(), at.Y);
            EXPECT_EQ(label->Left() + label->Width(), at.X - 5);
            for (int i = ComponentCount(); i-- > before;)
                Designer()->DeleteComponent(Form()->Components(i));
            // The next pass names its own target grpTarget again, so this one has to go first.
            Designer()->DeleteComponent(group);
        }
    }
}

// Whatever takes child controls is where the host puts an add's controls, so the column starts
// in its client coordinates: at the drop point, or at the spacings without one.
TEST_F(Generation, EveryControlThatTakesChildControlsIsAContainer) {
    struct Case {
        const char* Name;
        std::function<TWinControl*(TForm*)> Make;
    };
    const Case cases[] = {
        {"scroll box", [](TForm* f) { return new TScrollBox(f); }},
        {"frame", [](TForm* f) { return new TFrame(f); }},
        {"control grid", [](TForm* f) { return new TDBCtrlGrid(f); }},
        {"tool bar", [](TForm* f) { return new TToolBar(f); }},
        {"tab control", [](TForm* f) { return new TTabControl(f); }},
    };
    for (const Case& c : cases) {
        for (const bool drop : {true, false}) {
            SCOPED_TRACE(std::string(c.Name) +
                         (drop ? ", drop at 150,40 inside it" : ", no point"));
            TWinControl* box = c.Make(Form());
            box->SetName("boxTarget");
            box->SetParent(Form());
            box->SetAlign(alNone);
            box->SetBounds(120, 200, 185, 120);
            SelectInDesigner(box);
            const int before = ComponentCount();
            if (drop)
                AddFieldsAt({"ORDER NO"}, box->ClientToScreen(Point(150, 40)));
            else
                AddFields({"ORDER NO"});
            ASSERT_EQ(ComponentCount(), before + 2);
            auto* edit = dynamic_cast<TWinControl*>(Form()->Components(before));
            auto* label = dynamic_cast<TLabel*>(Form()->Components(before + 1));
            ASSERT_TRUE(edit && label);
            EXPECT_EQ(edit->Parent(), box);
            EXPECT_EQ(label->Parent(), box);
            if (drop) {
                EXPECT_EQ(edit->Left(), 150);
                EXPECT_EQ(edit->Top(), 40);
                EXPECT_EQ(label->Left() + label->Width(), 150 - 5);
            } else {
                EXPECT_EQ(label->Left(), 15);
                EXPECT_EQ(edit->Top(), 30);
            }
            for (int i = ComponentCount(); i-- > before;)
                Designer()->DeleteComponent(Form()->Components(i));
            Designer()->DeleteComponent(box);
        }
    }
}

// The add selects each new control in turn; a container class chosen as the control type must
// not take the next field's control and label inside it.
TEST_F(Generation, EveryControlOfAnAddGoesIntoTheContainerChosenAtTheStart) {
    for (TComponent* start : {static_cast<TComponent*>(Panel), static_cast<TComponent*>(Edit)}) {
        SCOPED_TRACE(start->Name());
        SelectInDesigner(start);
        Window->CmbControl->SetText("TDBCtrlGrid");
        const int before = ComponentCount();
        AddFields({"ORDER NO", "CUSTNO", "NOTES"});
        ASSERT_EQ(ComponentCount(), before + 6);
        TWinControl* expected = start == Panel ? static_cast<TWinControl*>(Panel) : Form();
        for (int i = before; i < ComponentCount(); ++i) {
            auto* control = dynamic_cast<TControl*>(Form()->Components(i));
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->Parent(), expected) << control->Name();
        }
        for (int i = ComponentCount(); i-- > before;)
            Designer()->DeleteComponent(Form()->Components(i));
    }
}

TEST_F(Generation, ACheckBoxRowHasNoLabelAndCountsNothingTowardsTheWidest) {
    fieldDefaults[4].ControlClass = "TDBCheckBox"; // Boolean
    SelectInDesigner(Form());
    AddFields({"PAID", "CUSTNO"});
    auto* check = Find<TDBCheckBox>("ed_dsOrders_PAID");
    auto* edit = Find<TDBEdit>("ed_dsOrders_CUSTNO");
    auto* label = Find<TLabel>("lb_dsOrders_CUSTNO");
    ASSERT_TRUE(check && edit && label);
    // The check box shows the field's label as its own caption, which is why no label component is
    // made for it.
    EXPECT_EQ(check->Caption(), "PAID");
    EXPECT_EQ(Find("lb_dsOrders_PAID"), nullptr);
    EXPECT_EQ(check->Left(), edit->Left());
    // The single label of this add is that of CUSTNO, so it alone sets the column. The check box
    // lines up with the edit instead of starting at 15.
    EXPECT_EQ(edit->Left(), 15 + label->Width() + 5);
    EXPECT_EQ(label->Left(), 15);
}

TEST_F(Generation, ALabelHigherThanItsControlMakesTheRowAsHighAsTheLabel) {
    // With the fixed pixel rule Size is the height and PixWidth the width, here 80 by 10. That
    // makes the control lower than a label of 13.
    fieldDefaults[0].SizeKind = eFixedPix; // String
    fieldDefaults[0].Size = 10;
    fieldDefaults[0].PixWidth = 80;
    SelectInDesigner(Form());
    AddFields({"ORDER NO", "CUSTNO"});
    auto* edit = Find<TDBEdit>("ed_dsOrders_ORDER_NO");
    auto* label = Find<TLabel>("lb_dsOrders_ORDER_NO");
    auto* next = Find<TDBEdit>("ed_dsOrders_CUSTNO");
    ASSERT_TRUE(edit && label && next);
    // The numbers below hold for a label of this height, so it is asserted first.
    ASSERT_EQ(label->Height(), 13);
    EXPECT_EQ(edit->Height(), 10);
    EXPECT_EQ(edit->Width(), 80);
    EXPECT_EQ(label->Top(), 30 - 1); // (10 - 13) / 2, truncated toward zero
    // The next row is at 48: the label's 13 counts for the row height, not the control's 10.
    EXPECT_EQ(next->Top(), 30 + 13 + 5);
}

TEST_F(Generation, TwoAddsInARowContinueBelowOrBesideTheLastControl) {
    for (bool right : {false, true}) {
        SCOPED_TRACE(right ? "Right" : "Down");
        SelectInDesigner(Form());
        UserInput::ClickControl(right ? static_cast<TControl*>(Window->rdRight)
                                      : static_cast<TControl*>(Window->rdDown));
        AddFields({"CUSTNO"});
        auto* first = Find<TDBEdit>("ed_dsOrders_CUSTNO");
        ASSERT_NE(first, nullptr);
        // The form is not selected again: the second add starts from the control that the first
        // one left selected, and is laid out as beside or below a plain control.
        AddFields({"ORDER NO"});
        auto* second = Find<TDBEdit>("ed_dsOrders_ORDER_NO");
        auto* label = Find<TLabel>("lb_dsOrders_ORDER_NO");
        ASSERT_TRUE(second && label);
        if (right) {
            EXPECT_EQ(second->Top(), first->Top());
            // To the right it is the label that begins 15 pixels after the first control; the new
            // control comes after the label.
            EXPECT_EQ(label->Left(), first->Left() + first->Width() + 15);
        } else {
            EXPECT_EQ(second->Top(), first->Top() + first->Height() + 5);
            EXPECT_EQ(second->Left(), first->Left());
            EXPECT_EQ(label->Left() + label->Width(), first->Left() - 5);
        }
        // The form itself owns two components, the panel and the edit, so everything from index 2
        // on came from the adds.
        for (int i = ComponentCount(); i-- > 2;)
            Designer()->DeleteComponent(Form()->Components(i));
    }
}

TEST_F(Generation, EverySizingRuleWithHalvesRoundedToTheEvenNeighbour) {
    // The first three numbers go into the default entry for strings, DisplayWidth onto the field,
    // and Factor and Addend into the window. Each case sets them all, so none depends on the one
    // before.
    struct Case {
        const char* Name;
        int32_t SizeKind;
        int Size, PixWidth;
        int DisplayWidth;
        double Factor;
        int Addend;
        int Width;  // -1: the class's default
        int Height; // -1: the class's default
    };
    // A character is 6 pixels wide here. Display size gives 10 * 6 + 4 = 64; 1 * 6 * 1.75 = 10.5
    // goes to 10 and with 4 makes 14; 7.5 goes to 8 and makes 12; 52.5 goes to 52. The low byte of
    // 256 is 0, and the result is that of display size. Fixed characters give 12 * 6 = 72 without
    // the addend, and PixWidth is ignored there. An unknown rule leaves the class's own size.
    const Case cases[] = {
        {"display size", eDisplaySize, 0, 0, 10, 1, 4, 64, -1},
        {"display size, 10.5 rounds down", eDisplaySize, 0, 0, 1, 1.75, 4, 14, -1},
        {"display size, 7.5 rounds up", eDisplaySize, 0, 0, 1, 1.25, 4, 12, -1},
        {"display size, 52.5 rounds down", eDisplaySize, 0, 0, 5, 1.75, 0, 52, -1},
        {"display size, other addend", eDisplaySize, 0, 0, 3, 1, 10, 28, -1},
        {"the slot's low byte counts", 256, 0, 0, 10, 1, 4, 64, -1},
        {"control default", eControlDefault, 40, 40, 10, 1, 4, -1, -1},
        {"fixed characters", eFixedChar, 12, 99, 10, 1, 4, 72, -1},
        {"fixed pixels", eFixedPix, 30, 80, 10, 1, 4, 80, 30},
        {"no such rule", 7, 30, 80, 10, 1, 4, -1, -1},
    };
    // An untouched edit supplies the class's default width and height wherever a case says -1.
    TDBEdit plain(nullptr);
    SelectInDesigner(Form());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        fieldDefaults[0].SizeKind = c.SizeKind;
        fieldDefaults[0].Size = c.Size;
        fieldDefaults[0].PixWidth = c.PixWidth;
        Window->WidthFactor = c.Factor;
        Window->WidthAddend = c.Addend;
        static_cast<TField*>(Orders->FindField("ORDER NO"))->SetDisplayWidth(c.DisplayWidth);
        AddFields({"ORDER NO"});
        auto* edit = Find<TDBEdit>("ed_dsOrders_ORDER_NO");
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->Width(), c.Width < 0 ? plain.Width() : c.Width);
        EXPECT_EQ(edit->Height(), c.Height < 0 ? plain.Height() : c.Height);
        // Both go before the next case so that its control gets the name without suffix again. The
        // deleted edit was the selection, so the form is selected anew.
        Designer()->DeleteComponent(edit);
        Designer()->DeleteComponent(Find("lb_dsOrders_ORDER_NO"));
        SelectInDesigner(Form());
    }
}

// Stored sizes and spacings are outside values of any size: widths and places are computed
// beyond an int and brought into the coordinate range, never wrapped round.
TEST_F(Generation, OutsideSizesAndSpacingsGiveWidthsAndPlacesInTheCoordinateRange) {
    // Spacing points straight at a field of the window, which lets a case overwrite one particular
    // spacing; null leaves them all alone.
    struct Case {
        const char* Name;
        int32_t SizeKind;
        int Size;
        int DisplayWidth;
        int Addend;
        int* Spacing; // set to INT_MAX, or none
        bool Right;
        int Width;      // of the control
        int Top;        // of the first row
        int SecondTop;  // of the second
        int LabelRight; // where the labels end; INT_MIN: not checked
    };
    const int plainWidth = TDBEdit(nullptr).Width();
    const int rowHeight = std::max(TDBEdit(nullptr).Height(), LabelHeight());
    // Each case passes the int limit of 2,147,483,647 somewhere: 400,000,000 * 6 is 2,400,000,000,
    // and 50 + 21 + INT_MAX overflows for the row's top. The expected value is then MaxCoord. With
    // the row spacing at its limit both rows end up there. In the last case only the horizontal
    // place is out of range, so the tops stay at 50 and one row below.
    const Case cases[] = {
        {"a display width of 400,000,000", eDisplaySize, 0, 400000000, 4, nullptr, false, MaxCoord,
         76, 76 + rowHeight + 5, 95},
        {"an addend of INT_MAX", eDisplaySize, 0, 10, INT_MAX, nullptr, false, MaxCoord, 76,
         76 + rowHeight + 5, 95},
        {"a fixed size of INT_MAX characters", eFixedChar, INT_MAX, 10, 4, nullptr, false, MaxCoord,
         76, 76 + rowHeight + 5, 95},
        {"a spacing between rows of INT_MAX", eControlDefault, 0, 10, 4, &Window->CTRL_H_SPACE,
         false, plainWidth, MaxCoord, MaxCoord, 95},
        {"a spacing beside the control of INT_MAX", eControlDefault, 0, 10, 4,
         &Window->CTRL_RW_SPACE, true, plainWidth, 50, 50 + rowHeight + 5, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        fieldDefaults[0].SizeKind = c.SizeKind;
        fieldDefaults[0].Size = c.Size;
        Window->WidthAddend = c.Addend;
        // The old spacing is kept and put back right after the add, before the first assertion
        // that could leave the test, so that later cases see normal spacings.
        const int spacing = c.Spacing ? *c.Spacing : 0;
        if (c.Spacing)
            *c.Spacing = INT_MAX;
        static_cast<TField*>(Orders->FindField("ORDER NO"))->SetDisplayWidth(c.DisplayWidth);
        SelectInDesigner(Edit); // at 100, 50, 120 by 21
        UserInput::ClickControl(c.Right ? static_cast<TControl*>(Window->rdRight)
                                        : static_cast<TControl*>(Window->rdDown));
        Application->ProcessMessages();
        const int before = ComponentCount();
        AddFields({"ORDER NO", "CUSTNO"});
        if (c.Spacing)
            *c.Spacing = spacing;
        Window->WidthAddend = 4;
        ASSERT_EQ(ComponentCount(), before + 4);
        auto* first = dynamic_cast<TWinControl*>(Form()->Components(before));
        auto* label = dynamic_cast<TLabel*>(Form()->Components(before + 1));
        auto* second = dynamic_cast<TWinControl*>(Form()->Components(before + 2));
        ASSERT_TRUE(first && label && second);
        EXPECT_EQ(first->Width(), c.Width);
        EXPECT_EQ(first->Top(), c.Top);
        EXPECT_EQ(second->Top(), c.SecondTop);
        if (c.LabelRight != INT_MIN) {
            EXPECT_EQ(label->Left() + label->Width(), c.LabelRight);
        }
        for (int i = ComponentCount(); i-- > before;)
            Designer()->DeleteComponent(Form()->Components(i));
    }
}

TEST_F(Generation, TheCharacterWidthComesFromTheControlsFont) {
    fieldDefaults[0].SizeKind = eFixedChar;
    fieldDefaults[0].Size = 10;
    // Set on the form before the add, because the edit is measured with the font it has once it
    // has a parent.
    Form()->Font()->SetHeight(-22); // the new control takes its parent's font
    SelectInDesigner(Form());
    AddFields({"ORDER NO"});
    auto* edit = Find<TDBEdit>("ed_dsOrders_ORDER_NO");
    ASSERT_NE(edit, nullptr);
    // Checked twice: against the measured digit width, and as 120 pixels, since a digit is 12 wide
    // at this height instead of 6. The fixed character rule adds no addend.
    EXPECT_EQ(edit->Width(), 10 * TextWidthOf(*edit->Font(), "0"));
    EXPECT_EQ(edit->Width(), 10 * 12);
}

TEST_F(Generation, ControlsAndLabelsAreNamedAfterTheDataSourceAndTheField) {
    struct Case {
        const char* Field;
        const char* Control;
        const char* Label;
    };
    // Space, brackets, comma and period each become one underscore, so "SUM(X)" ends in one as
    // well. The binding and the caption keep the field's real name.
    const Case cases[] = {
        {"A B", "ed_dsOrders_A_B", "lb_dsOrders_A_B"},
        {"SUM(X)", "ed_dsOrders_SUM_X_", "lb_dsOrders_SUM_X_"},
        {"X,Y.Z", "ed_dsOrders_X_Y_Z", "lb_dsOrders_X_Y_Z"},
    };
    for (const Case& c : cases)
        AddField(Orders, c.Field);
    // The list was filled before these fields existed; without reading them again there would be
    // no such items to select.
    Window->RetriveFields();
    SelectInDesigner(Form());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Field);
        AddFields({c.Field});
        auto* edit = Find<TDBEdit>(c.Control);
        auto* label = Find<TLabel>(c.Label);
        ASSERT_TRUE(edit && label);
        EXPECT_EQ(edit->DataField(), c.Field);
        EXPECT_EQ(label->Caption(), c.Field);
    }
}

TEST_F(Generation, ATakenNameGetsASuffixAndTheLabelFollows) {
    SelectInDesigner(Form());
    AddFields({"ORDER NO"});
    // The first control is still there, so the second gets the suffix 1, and its label is named
    // from the finished control name, not counted separately.
    AddFields({"ORDER NO"});
    EXPECT_NE(Find<TDBEdit>("ed_dsOrders_ORDER_NO1"), nullptr);
    EXPECT_NE(Find<TLabel>("lb_dsOrders_ORDER_NO1"), nullptr);

    // Taken up to the last suffix: the control keeps the host's name.
    auto* taken = new TComponent(Form());
    // The plain name and the suffixes 1 to 100 are all occupied by bare components, 101 in total,
    // so no candidate is left for the control.
    taken->SetName("ed_dsOrders_CUSTNO");
    for (int i = 1; i <= 100; ++i)
        (new TComponent(Form()))->SetName("ed_dsOrders_CUSTNO" + std::to_string(i));
    (void)taken;
    AddFields({"CUSTNO"});
    // The name cannot be foretold here, so the control is reached as the one the add left
    // selected.
    auto* edit = dynamic_cast<TDBEdit*>(Designer()->Selection().front());
    ASSERT_NE(edit, nullptr);
    // The label's name is "lb_" plus the control's name without its first three characters. That
    // turns "ed_dsOrders_X" into "lb_dsOrders_X", and for the host's "DBEdit1" it leaves "dit1".
    EXPECT_EQ(edit->Name(), "DBEdit1");
    EXPECT_NE(Find<TLabel>("lb_dit1"), nullptr);
}

TEST_F(Generation, AFieldNameNoIdentifierMayHoldLeavesTheHostsName) {
    // A hyphen is not among the characters replaced by an underscore, so the name built from this
    // field is no identifier and cannot be given to the control.
    AddField(Orders, "ORDER-NO");
    Window->RetriveFields();
    SelectInDesigner(Form());
    AddFields({"ORDER-NO"});
    auto* edit = Find<TDBEdit>("DBEdit1");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->DataField(), "ORDER-NO");
    auto* label = Find<TLabel>("lb_dit1");
    ASSERT_NE(label, nullptr);
    // The odd name changes nothing else: the field is bound and the label still belongs to its
    // control.
    EXPECT_EQ(label->FocusControl(), edit);
}

TEST_F(Generation, TheControlTypeBoxOverridesTheFieldDefaults) {
    fieldDefaults[2].ControlClass = "TDBCheckBox"; // Integer
    struct Case {
        const char* Typed;
        const char* CustNoClass;
        const char* OrderNoClass;
    };
    // "Default" looks at the field's type, so the integer field takes the changed entry and the
    // string field does not. A typed class applies to both fields.
    const Case cases[] = {
        {"Default", "TDBCheckBox", "TDBEdit"},
        {"TDBMemo", "TDBMemo", "TDBMemo"},
        {"TNoSuchControl", "TDBEdit", "TDBEdit"}, // an uncreatable class: an edit instead
    };
    SelectInDesigner(Form());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        Window->CmbControl->SetText(c.Typed);
        AddFields({"ORDER NO", "CUSTNO"});
        TComponent* orderNo = Find("ed_dsOrders_ORDER_NO");
        TComponent* custNo = Find("ed_dsOrders_CUSTNO");
        ASSERT_TRUE(orderNo && custNo);
        EXPECT_EQ(orderNo->ClassName(), c.OrderNoClass);
        EXPECT_EQ(custNo->ClassName(), c.CustNoClass);
        // Read by property name, because the control's class changes from case to case.
        EXPECT_EQ(GetObjectProp(custNo, "DataSource"),
                  DataModule->Root()->FindComponent("dsOrders"));
        for (int i = ComponentCount(); i-- > 2;)
            Designer()->DeleteComponent(Form()->Components(i));
        SelectInDesigner(Form());
    }
}

TEST_F(Generation, LookupControlsOfBothFamiliesAreWired) {
    // The field remains an ordinary data field that also carries lookup settings; that combination
    // is what gets the list side wired.
    TField* cust = Orders->FindField("CUSTNO");
    cust->SetLookupDataSet(Customers);
    cust->SetLookupKeyFields("CUSTNO");
    cust->SetLookupResultField("NAME");
    // Made through the designer because the data module is already open. It has to exist before
    // the add, which then uses it instead of making another.
    TComponent* dsCustomers =
        DataModule->Designer()->CreateComponent("TDataSource", nullptr, -1, -1, -1, -1);
    static_cast<TDataSource*>(dsCustomers)->SetDataSet(Customers);
    Window->RetriveFields();
    SelectInDesigner(Form());

    Window->CmbControl->SetText("TDBLookupComboBox");
    AddFields({"CUSTNO"});
    auto* combo = Find<TDBLookupComboBox>("ed_dsOrders_CUSTNO");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->ListSource(), dsCustomers);
    EXPECT_EQ(combo->KeyField(), "CUSTNO");
    EXPECT_EQ(combo->ListField(), "NAME");

    // The older class has other property names for the same three settings: LookupSource,
    // LookupField and LookupDisplay in place of ListSource, KeyField and ListField. The first
    // combo box still has the plain name, so this one ends in 1.
    Window->CmbControl->SetText("TDBLookupCombo");
    AddFields({"CUSTNO"});
    auto* old = Find<TDBLookupCombo>("ed_dsOrders_CUSTNO1");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->LookupSource(), dsCustomers);
    EXPECT_EQ(old->LookupField(), "CUSTNO");
    EXPECT_EQ(old->LookupDisplay(), "NAME");

    // "Default" takes the lookup class for a field with lookup settings.
    Window->CmbControl->SetText("Default");
    AddFields({"CUSTNO"});
    EXPECT_NE(Find<TDBLookupComboBox>("ed_dsOrders_CUSTNO2"), nullptr);
}

TEST_F(Generation, TheLookupDataSourceIsSearchedInTheListedTheDesignedAndTheOtherModules) {
    auto other = NewDataModule("dmOther");
    host::TModule* otherModule = Open(std::move(other), "Other");
    TField* cust = Orders->FindField("CUSTNO");
    cust->SetLookupDataSet(Customers);
    cust->SetLookupKeyFields("CUSTNO");
    cust->SetLookupResultField("NAME");
    // Created in the reverse of the expected search order, so taking the oldest data source would
    // fail the first pass.
    TDataSource* inOther = AddSource(otherModule->Root(), "dsInOther", Customers);
    TDataSource* inForm = AddSource(Form(), "dsInForm", Customers);
    TDataSource* inListed = AddSource(DataModule->Root(), "dsInListed", Customers);
    Window->CmbControl->SetText("TDBLookupComboBox");

    const std::pair<const char*, TDataSource*> expected[] = {{"the listed module's", inListed},
                                                             {"the designed form's", inForm},
                                                             {"another module's", inOther}};
    for (const auto& [where, source] : expected) {
        SCOPED_TRACE(where);
        SelectInDesigner(Form());
        AddFields({"CUSTNO"});
        auto* combo = dynamic_cast<TDBLookupComboBox*>(Designer()->Selection().front());
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->ListSource(), source);
        // Removes the nearest match, so the next pass has to fall back to the next place in the
        // search.
        delete source;
    }

    // None anywhere: one is made in the listed module and the next field shares it.
    SelectInDesigner(Form());
    AddFields({"CUSTNO"});
    auto* made = dynamic_cast<TDataSource*>(DataModule->Root()->FindComponent("Src_tblCustomers"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->DataSet(), Customers);
    // At the add's start position, as every component the add makes.
    EXPECT_EQ(made->DesignLeft(), 15);
    EXPECT_EQ(made->DesignTop(), 30);
    auto* combo = dynamic_cast<TDBLookupComboBox*>(Designer()->Selection().front());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->ListSource(), made);
    // The count is taken after the first data source was made; an unchanged count after another
    // add shows that it was found and used again.
    const int sources = DataModule->Root()->ComponentCount();
    AddFields({"CUSTNO"});
    EXPECT_EQ(DataModule->Root()->ComponentCount(), sources);
    combo = dynamic_cast<TDBLookupComboBox*>(Designer()->Selection().front());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->ListSource(), made);
}

TEST_F(Generation, AFieldOfTheLookupKindGetsOnlyItsDataSourceAndField) {
    TField* name = AddField(Orders, "CUSTNAME");
    // A field of this kind does the lookup itself, so the control needs nothing for its list.
    // Since Customers has no data source in this test, an attempt to wire it would also show as a
    // new component in the data module.
    name->SetFieldKind(fkLookup);
    name->SetLookupDataSet(Customers);
    name->SetLookupKeyFields("CUSTNO");
    name->SetLookupResultField("NAME");
    Window->RetriveFields();
    Window->CmbControl->SetText("TDBLookupComboBox");
    const int dmCount = DataModule->Root()->ComponentCount();
    SelectInDesigner(Form());
    AddFields({"CUSTNAME"});
    auto* combo = Find<TDBLookupComboBox>("ed_dsOrders_CUSTNAME");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->DataField(), "CUSTNAME");
    EXPECT_NE(combo->DataSource(), nullptr);
    EXPECT_EQ(combo->ListSource(), nullptr);
    EXPECT_EQ(combo->KeyField(), "");
    EXPECT_EQ(DataModule->Root()->ComponentCount(), dmCount);
}

TEST_F(Generation, AddsThatCannotRunCreateNothing) {
    // Arrange breaks one precondition of the add and Restore repairs it, so each case fails for
    // its own reason alone.
    struct Case {
        const char* Name;
        std::function<void()> Arrange;
        std::function<void()> Restore;
    };
    auto* dsOrders = static_cast<TDataSource*>(DataModule->Root()->FindComponent("dsOrders"));
    const Case cases[] = {
        {"no selection notifier", [this] { Window->SetSelNotifier(nullptr); },
         [this] { FormModule->Designer()->Activate(); }},
        {"no data-source notifier", [this] { Window->SetDsNotifier(nullptr); },
         [this] { Window->SetDsNotifier(NotifierOf(DataModule)); }},
        {"a data module as target", [this] { DataModule->Designer()->Activate(); },
         [this] { FormModule->Designer()->Activate(); }},
        {"a data-source name that names nothing",
         [this] { Window->CmbDataset->SetText("dsNothing"); },
         [this] { Window->CmbDataset->SetText("dsOrders"); }},
        {"a data source without dataset", [dsOrders] { dsOrders->SetDataSet(nullptr); },
         [this, dsOrders] { dsOrders->SetDataSet(Orders); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Fields are selected while everything is still in order, so the add does have names to
        // work on and stops because of the arranged state.
        SelectFields({"ORDER NO", "CUSTNO"});
        c.Arrange();
        const int before = ComponentCount();
        UserInput::RunPopupItem(Window->lsFieldList, Window->mnAddFields);
        Application->ProcessMessages();
        EXPECT_EQ(ComponentCount(), before);
        EXPECT_FALSE(Window->Adding());
        // Stopping is silent: these states are not errors and nothing may reach the presenter.
        EXPECT_TRUE(Errors.empty());
        c.Restore();
    }
    // Restored, the same add makes the controls.
    SelectFields({"ORDER NO", "CUSTNO"});
    UserInput::RunPopupItem(Window->lsFieldList, Window->mnAddFields);
    Application->ProcessMessages();
    // The panel and the edit, plus a control and a label for each of the two fields. This shows
    // that the cases above failed by their arrangement and not by the way the add was started.
    EXPECT_EQ(ComponentCount(), 2 + 4);
}

TEST_F(Generation, AFieldTheDatasetNoLongerHasIsPassedOverAndTheRestAdded) {
    SelectFields({"ORDER NO", "CUSTNO"});
    // Renamed after the selection was made: the list still holds "ORDER NO", which the dataset can
    // no longer find.
    Orders->FindField("ORDER NO")->SetFieldName("ORDER_NUMBER");
    SelectInDesigner(Form());
    UserInput::RunPopupItem(Window->lsFieldList, Window->mnAddFields);
    Application->ProcessMessages();
    EXPECT_EQ(Find("ed_dsOrders_ORDER_NO"), nullptr);
    EXPECT_NE(Find("ed_dsOrders_CUSTNO"), nullptr);
    // The panel and the edit, plus one control and one label; the field passed over leaves nothing
    // behind.
    EXPECT_EQ(ComponentCount(), 2 + 2);
}

TEST_F(Generation, AControlWithoutWindowStaysAsTheHostMadeIt) {
    Window->CmbControl->SetText("TDBText");
    SelectInDesigner(Form());
    AddFields({"ORDER NO"});
    // The panel, the edit and the new text: no label was made. TDBText is not a windowed control,
    // so naming, binding and layout are passed over and it stays at the start position 15, 30.
    ASSERT_EQ(ComponentCount(), 3);
    auto* text = dynamic_cast<TDBText*>(Form()->Components(2));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Name(), "DBText1");
    EXPECT_EQ(text->DataSource(), nullptr);
    EXPECT_EQ(text->Left(), 15);
    EXPECT_EQ(text->Top(), 30);
}

TEST_F(Generation, LabelClassesThatCannotLabel) {
    struct Case {
        const char* LabelClass;
        bool Made; // a component of that class was made
    };
    // An unknown class and an empty name make no component. An edit can be created but is no
    // label, so it exists without being used as one.
    const Case cases[] = {{"TNoSuchLabel", false}, {"", false}, {"TEdit", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.LabelClass);
        Window->LabelClass = c.LabelClass;
        SelectInDesigner(Form());
        const int before = ComponentCount();
        AddFields({"ORDER NO"});
        auto* edit = Find<TDBEdit>("ed_dsOrders_ORDER_NO");
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(ComponentCount(), before + (c.Made ? 2 : 1));
        // The row is laid out as one without label.
        EXPECT_EQ(edit->Left(), 15 + 5);
        if (c.Made) {
            // It does get the label's name, but is neither moved into the row nor given the
            // field's label as text.
            auto* notALabel = Find<TEdit>("lb_dsOrders_ORDER_NO");
            ASSERT_NE(notALabel, nullptr);
            EXPECT_EQ(notALabel->Left(), 15); // left at the start position
            EXPECT_EQ(notALabel->Top(), 30);
            EXPECT_NE(notALabel->Text(), "Order number");
        }
        for (int i = ComponentCount(); i-- > before;)
            Designer()->DeleteComponent(Form()->Components(i));
    }
}

TEST_F(Generation, AnErrorInTheMiddleOfAnAddEndsItAndReachesTheErrorPresenter) {
    // The second of the three fields is the one that fails, so there is one before it and one
    // after it to look at.
    fieldDefaults[2].ControlClass = "TWrongBound"; // Integer
    SelectInDesigner(Form());
    AddFields({"ORDER NO", "CUSTNO", "NOTES"});
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0].ClassName, "EPropertyConvertError");
    // The state of the add is cleared on the error path too; otherwise the window would still
    // count as adding and could not take the add at the end of this test.
    EXPECT_FALSE(Window->Adding());
    EXPECT_EQ(Window->AddedControls, nullptr);
    // The first field's components stay where they were made; the last field was not added.
    auto* edit = Find<TDBEdit>("ed_dsOrders_ORDER_NO");
    ASSERT_NE(edit, nullptr);
    // Still at the start position and not beside its label: the error came before the rows were
    // laid out.
    EXPECT_EQ(edit->Left(), 15);
    EXPECT_EQ(edit->Top(), 30);
    EXPECT_EQ(Find("ed_dsOrders_NOTES"), nullptr);
    // The window works on.
    fieldDefaults[2].ControlClass = "TDBEdit";
    AddFields({"CUSTNO"});
    EXPECT_NE(Find("ed_dsOrders_CUSTNO"), nullptr);
}

TEST_F(Generation, ADoubleClickOnTheFieldListAdds) {
    SelectInDesigner(Form());
    SelectFields({"CUSTNO"});
    UserInput::DoubleClickControl(Window->lsFieldList);
    Application->ProcessMessages();
    EXPECT_NE(Find("ed_dsOrders_CUSTNO"), nullptr);
}

TEST_F(Generation, AnAddToTheListedModuleItselfHoldsTheRebuildOffUntilTheNextTrigger) {
    // Here the form is both the listed module and the target, so the components an add creates are
    // changes to the very module whose fields are listed.
    ChooseModule("frmOrders");
    AddSource(Form(), "dsForm", Orders);
    // No add is running, so the change is taken in at once and the new data source appears in the
    // box.
    Window->SetChanged();
    ASSERT_EQ(Window->CmbDataset->Text(), "dsForm");
    SelectInDesigner(Form());
    AddFields({"ORDER NO", "CUSTNO", "PAID"}); // a rebuild between them would lose the selection
    EXPECT_NE(Find("ed_dsForm_ORDER_NO"), nullptr);
    EXPECT_NE(Find("ed_dsForm_CUSTNO"), nullptr);
    EXPECT_NE(Find("ed_dsForm_PAID"), nullptr);
    // The change made by the add is noted but not acted on yet, which is why the three fields are
    // still selected.
    EXPECT_TRUE(Window->Changed());
    EXPECT_EQ(Window->lsFieldList->SelCount(), 3);
    // Setting the same notifier again is enough to carry out the rebuild; it clears the mark and,
    // as the list is filled anew, the selection.
    Window->SetDsNotifier(Window->GetDsNotifier()); // the next trigger
    EXPECT_FALSE(Window->Changed());
    EXPECT_EQ(Window->lsFieldList->SelCount(), 0);
}

// An add marks what it made without a walk of the whole form; what it leaves must be what such
// a walk gives, whether the marks were up to date when it began (a bound control the messages
// were processed for) or not (one whose change had not yet reached the window).
TEST_F(Generation, AfterAnAddTheMarksAreThoseOfAWalkOfTheWholeForm) {
    for (const bool processedBefore : {true, false}) {
        SCOPED_TRACE(processedBefore ? "marks up to date" : "marks behind a change");
        SelectInDesigner(Form());
        SelectFields({"ORDER NO", "PAID"});
        auto* old =
            static_cast<TDBEdit*>(Designer()->CreateComponent("TDBEdit", Form(), 10, 10, -1, -1));
        ASSERT_NE(old, nullptr);
        old->SetName(processedBefore ? "edOld" : "edOlder");
        old->SetDataSource(
            static_cast<TDataSource*>(DataModule->Root()->FindComponent("dsOrders")));
        old->SetDataField("ORDER NO");
        Designer()->Modified();
        if (processedBefore)
            Application->ProcessMessages();
        TPoint none{-1, -1};
        Window->AddClick(nullptr, none);

        const std::string added =
            processedBefore ? "ed_dsOrders_ORDER_NO" : "ed_dsOrders_ORDER_NO1";
        // In the form's order: the first round's controls, then the second's.
        std::vector<std::string> expected = {"edOld", "ed_dsOrders_ORDER_NO"};
        if (!processedBefore)
            expected.insert(expected.end(), {"edOlder", added});
        EXPECT_EQ(Window->BoundControls("ORDER NO"), expected);

        TStrings* items = Window->lsFieldList->Items();
        std::vector<std::vector<std::string>> afterAdd;
        std::vector<bool> marksAfterAdd;
        for (int i = 0; i < items->Count(); ++i) {
            afterAdd.push_back(Window->BoundControls((*items)[i]));
            marksAfterAdd.push_back(Window->lsFieldList->ItemMarked(i));
        }
        Window->UpdateBoundMarks();
        for (int i = 0; i < items->Count(); ++i) {
            EXPECT_EQ(Window->BoundControls((*items)[i]), afterAdd[static_cast<size_t>(i)])
                << (*items)[i];
            EXPECT_EQ(Window->lsFieldList->ItemMarked(i), marksAfterAdd[static_cast<size_t>(i)])
                << (*items)[i];
        }
        Application->ProcessMessages();
    }
}

} // namespace
