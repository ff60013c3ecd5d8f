// The plan of a drop against the drop itself: for each target, what the window plans at a
// screen point is exactly what releasing the dragged fields there then creates, and planning
// leaves every form, name, selection and notifier as it was.

#include "fieldlistenv.h"

#include "addin/fieldlist/dropplanner.h"

#include "platform/controls/frame.h"
#include "platform/controls/groupbox.h"
#include "platform/controls/pagecontrol.h"
#include "toolsapi/dropplans.h"

#include <set>

namespace {

using namespace fieldlist_test;

// frmOrders with a panel, an edit, a group box, a page control of two pages and a frame whose
// own panel (the frame's component, which the designer cannot select) fills half of it; dmData
// with an orders table whose CUSTNO looks customers up, and the customers' table.
class Plan : public FieldListTest {
protected:
    void SetUp() override {
        FieldListTest::SetUp();
        StartShown();
        auto form = NewForm("frmOrders", Bounds(450, 100, 460, 420));
        auto* f = static_cast<TForm*>(form.get());
        auto* panel = new TPanel(f);
        panel->SetName("pnlTop");
        panel->SetParent(f);
        panel->SetBounds(10, 10, 300, 120);
        auto* edit = new TEdit(f);
        edit->SetName("edName");
        edit->SetParent(panel);
        edit->SetBounds(20, 30, 120, 21);
        auto* box = new TGroupBox(f);
        box->SetName("bxCustomer");
        box->SetParent(f);
        box->SetBounds(10, 140, 300, 100);
        auto* pages = new TPageControl(f);
        pages->SetName("pcMore");
        pages->SetParent(f);
        pages->SetBounds(10, 250, 400, 130);
        for (const char* name : {"tsSecond", "tsFirst"}) {
            auto* sheet = new TTabSheet(f);
            sheet->SetName(name);
            sheet->SetPageControl(pages);
        }
        Sheet = static_cast<TTabSheet*>(f->FindComponent("tsFirst"));
        Frame = new TFrame(f);
        Frame->SetName("fraAddress");
        Frame->SetParent(f);
        Frame->SetBounds(320, 10, 130, 120);
        auto* inner = new TPanel(Frame);
        inner->SetName("pnlIn");
        inner->SetParent(Frame);
        inner->SetBounds(0, 0, 130, 60);
        FormModule = Open(std::move(form), "Orders");

        auto dm = NewDataModule("dmData");
        TTable* customers = AddTable(dm.get(), "tblCustomers", {"CUSTNO", "NAME"});
        TTable* orders = AddTable(dm.get(), "tblOrders", {"ORDER_NO", "ITEM"});
        auto* cust = AddField<TIntegerField>(orders, "CUSTNO", "Customer");
        cust->SetLookupDataSet(customers);
        cust->SetLookupKeyFields("CUSTNO");
        cust->SetLookupResultField("NAME");
        AddSource(dm.get(), "dsOrders", orders);
        DataModule = Open(std::move(dm), "Data");

        FormModule->Designer()->Activate();
        ChooseModule("dmData");
        Window->BringToFront();
        ASSERT_EQ(Window->lsFieldList->Items()->Count(), 3);
    }

    TForm* Form() const { return static_cast<TForm*>(FormModule->Root()); }
    TListBox* List() const { return Window->lsFieldList; }

    // What a component now is, in the plan's terms; none when there is no such component.
    static TPlannedComponent Actual(TComponent* Root, const TPlannedComponent& Planned) {
        // A missing component returns the record with its default values, so the comparison of
        // names in the caller fails and names the planned component through its trace.
        TPlannedComponent a;
        TComponent* c = Root->FindComponent(Planned.Name);
        if (!c)
            return a;
        a.Name = c->Name();
        a.ClassName = c->ClassName();
        // Controls are compared by their parent control and their rectangle inside it, together
        // with the parent's client origin on the screen. A control without a parent gives an empty
        // parent name and a zero origin.
        if (auto* control = dynamic_cast<TControl*>(c)) {
            a.Parent = control->Parent() ? control->Parent()->Name() : "";
            a.Bounds = control->BoundsRect();
            a.ParentOrigin = control->Parent() ? control->Parent()->ClientOrigin() : TPoint{};
            a.IsControl = true;
        } else {
            // A component that is not a control has only a design position, so its rectangle has
            // no extent: a position of 40, 50 becomes 40, 50, 40, 50. Its root stands in as the
            // parent.
            a.Parent = Root->Name();
            a.Bounds = TRect{c->DesignLeft(), c->DesignTop(), c->DesignLeft(), c->DesignTop()};
        }
        return a;
    }

    // The names every module's root owns, and the designer's selection.
    std::set<std::string> Names() const {
        // Each name carries its root's name, as in "frmOrders.edName", so equal component names in
        // the form and the data module stay two entries. Comparing two such sets shows what was
        // created in either module.
        std::set<std::string> names;
        for (const TComponent* root : {FormModule->Root(), DataModule->Root()})
            for (int i = 0; i < root->ComponentCount(); ++i)
                names.insert(root->Name() + "." + root->Components(i)->Name());
        return names;
    }

    // At least one row must be selected before the call, because the search for the first selected
    // row has no upper bound. Callers with an empty selection must skip the drag.
    void DragTo(TPoint To) {
        int first = 0;
        while (!List()->Selected(first))
            ++first;
        // The press lands 6 pixels into the selected row, measured from the top of the list. With
        // rows 13 high, row 2 is pressed at y = 2 * 13 + 6 = 32.
        const TPoint from = List()->ClientToScreen(Point(10, first * List()->ItemHeight() + 6));
        UserInput::MouseDown(from, mbLeft);
        // The pointer travels in six steps, and multiplying before dividing makes the last one
        // land exactly on To. From x = 100 to x = 250 it passes 125, 150, 175, 200, 225 and 250.
        for (int i = 1; i <= 6; ++i)
            UserInput::MouseMove(
                Point(from.X + (To.X - from.X) * i / 6, from.Y + (To.Y - from.Y) * i / 6));
        UserInput::MouseUp(To, mbLeft);
        Application->ProcessMessages();
    }

    host::TModule* FormModule = nullptr;
    host::TModule* DataModule = nullptr;
    TTabSheet* Sheet = nullptr;
    TFrame* Frame = nullptr;
};

TEST_F(Plan, EveryPlannedComponentIsWhatTheDropThenCreates) {
    struct Case {
        const char* Name;
        const char* Target; // in frmOrders, or the data module itself
        TPoint At;          // in the target's client coordinates
        std::vector<std::string> Fields;
        std::string ControlClass = "Default";
        // The parent of the first planned control; empty: nothing is planned.
        std::string Parent;
    };
    const Case cases[] = {
        {"the form", "frmOrders", {330, 200}, {"ORDER_NO", "ITEM"}, "Default", "frmOrders"},
        {"a frame's own panel: the frame", "pnlIn", {20, 30}, {"ITEM"}, "Default", "fraAddress"},
        {"a frame", "fraAddress", {10, 80}, {"ITEM"}, "Default", "fraAddress"},
        {"a container class as the control type: each in the form",
         "frmOrders",
         {330, 240},
         {"ORDER_NO", "ITEM"},
         "TDBCtrlGrid",
         "frmOrders"},
        {"a panel", "pnlTop", {160, 10}, {"ITEM"}, "Default", "pnlTop"},
        {"an edit: its parent", "edName", {5, 5}, {"ORDER_NO"}, "Default", "pnlTop"},
        {"a group box, a lookup with a new data source",
         "bxCustomer",
         {120, 20},
         {"CUSTNO", "ITEM"},
         "TDBLookupComboBox",
         "bxCustomer"},
        {"the active page, made before the page that lies hidden at the same place",
         "tsSecond",
         {100, 10},
         {"ITEM"},
         "Default",
         "tsSecond"},
        {"a page of a page control", "tsFirst", {100, 10}, {"ORDER_NO"}, "Default", "tsFirst"},
        {"the same fields again: numbered names",
         "tsFirst",
         {100, 60},
         {"ORDER_NO"},
         "Default",
         "tsFirst"},
        {"a check box carries its caption",
         "frmOrders",
         {330, 160},
         {"ITEM"},
         "TDBCheckBox",
         "frmOrders"},
        {"outside every designed form", "dmData", {20, 20}, {"ITEM"}, "Default", ""},
        {"no field selected", "frmOrders", {330, 200}, {}, "Default", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ClearSelection(List());
        SelectFields(c.Fields);
        Window->CmbControl->SetText(c.ControlClass);
        TComponent* target = std::string(c.Target) == "dmData" ? DataModule->Root()
                                                               : Form()->FindComponent(c.Target);
        if (std::string(c.Target) == "frmOrders")
            target = Form();
        if (!target)
            target = Frame->FindComponent(c.Target);
        if (target == Sheet)
            static_cast<TPageControl*>(Form()->FindComponent("pcMore"))->SetActivePage(Sheet);
        auto* targetControl = dynamic_cast<TControl*>(target);
        // A data module has no window of its own on the screen: a point over the form's empty
        // corner that lies in no designed form stands for it.
        const TPoint at = targetControl ? targetControl->ClientToScreen(c.At) : Point(5, 5);

        const std::set<std::string> before = Names();
        const TComponent* selectedBefore = FormModule->Designer()->Selection().front();
        ASSERT_NE(DropPlanner, nullptr);
        const std::vector<TPlannedComponent> planned = DropPlanner->PlanDrop(at);
        EXPECT_EQ(Names(), before) << "planning names and creates nothing";
        EXPECT_EQ(FormModule->Designer()->Selection().front(), selectedBefore);

        if (c.Parent.empty()) {
            EXPECT_TRUE(planned.empty());
        } else {
            ASSERT_FALSE(planned.empty());
            EXPECT_EQ(planned.front().Parent, c.Parent);
        }
        if (!c.Fields.empty())
            DragTo(at);
        std::set<std::string> created;
        for (const std::string& n : Names())
            if (!before.contains(n))
                created.insert(n);
        std::set<std::string> plannedNames;
        for (const TPlannedComponent& p : planned) {
            SCOPED_TRACE(p.Name);
            TComponent* root = p.IsControl ? static_cast<TComponent*>(Form()) : DataModule->Root();
            plannedNames.insert(root->Name() + "." + p.Name);
            const TPlannedComponent a = Actual(root, p);
            EXPECT_EQ(a.Name, p.Name);
            EXPECT_EQ(a.ClassName, p.ClassName);
            EXPECT_EQ(a.Parent, p.Parent);
            EXPECT_EQ(a.Bounds, p.Bounds);
            EXPECT_EQ(a.ParentOrigin, p.ParentOrigin);
            EXPECT_EQ(a.IsControl, p.IsControl);
        }
        EXPECT_EQ(created, plannedNames) << "the drop created exactly the planned components";
    }
}

// Dragging() is read before the press, while the button is held over the form, and after the
// release. It must be true only in the middle reading, so a plan cannot outlive its drag.
TEST_F(Plan, APlanFollowsTheDragOnlyWhileFieldsAreDragged) {
    SelectFields({"ITEM"});
    const TPoint over = Form()->ClientToScreen(Point(330, 20));
    EXPECT_FALSE(DropPlanner->Dragging());
    const TPoint from = List()->ClientToScreen(Point(10, 2 * List()->ItemHeight() + 6));
    UserInput::MouseDown(from, mbLeft);
    for (int i = 1; i <= 6; ++i)
        UserInput::MouseMove(over);
    // Queued messages are handled before the state is read, here and again after the release, so
    // that each reading sees the finished effect of the mouse input.
    Application->ProcessMessages();
    EXPECT_TRUE(DropPlanner->Dragging());
    UserInput::MouseUp(over, mbLeft);
    Application->ProcessMessages();
    EXPECT_FALSE(DropPlanner->Dragging());
}

} // namespace
