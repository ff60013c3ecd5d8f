#include "host/designer/designer.h"

#include "host/ide/ide.h"
#include "host/ide/recorders.h"

#include "platform/app/application.h"
#include "platform/app/userinput.h"
#include "platform/classes/published.h"
#include "platform/controls/datamodule.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/groupbox.h"
#include "platform/controls/label.h"
#include "platform/controls/panel.h"
#include "platform/controls/screen.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/rtl/sysutils.h"
#include "toolsapi/toolservices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using hosttest::TRecordingModuleNotifier;

// The owner frees the component, so the returned pointer is for looking at and may dangle once a
// test deletes something. The parent is ignored for a class that is no control, which is why the
// table passes nullptr.
template <class T> T* Make(TComponent* owner, TWinControl* parent, const char* name) {
    auto* c = new T(owner);
    c->SetName(name);
    // Decided at compile time: for a class not derived from TControl the call is dropped, so T
    // needs no SetParent at all.
    if constexpr (std::is_base_of_v<TControl, T>)
        c->SetParent(parent);
    return c;
}

// A form with a panel holding an edit, and a group box; a data module with a table. Both
// modules are open in the IDE, their notifiers recording.
class DesignerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto form = std::make_unique<TForm>(nullptr);
        form->SetName("frmOrders");
        form->SetBounds(100, 80, 400, 300);
        // Taken before the move into OpenModule below, after which the local pointer is null.
        Form = form.get();
        Panel = Make<TPanel>(Form, Form, "pnlTop");
        Panel->SetBounds(10, 10, 200, 100);
        Edit = Make<TEdit>(Form, Panel, "edName");
        Box = Make<TGroupBox>(Form, Form, "bxAddress");
        Box->SetBounds(10, 150, 200, 100);
        Ide->OpenModule({"Orders", "Orders.pas", "frmOrders", ""}, std::move(form));
        auto data = std::make_unique<TDataModule>(nullptr);
        data->SetName("dmData");
        Table = Make<TTable>(data.get(), nullptr, "tblOrders");
        Ide->OpenModule({"Data", "Data.pas", "dmData", "TDataModule"}, std::move(data));

        // Both modules must be open by now, as the interfaces are looked up by the file names
        // given to OpenModule.
        Orders = ToolServices->GetModuleInterface("Orders.pas");
        Data = ToolServices->GetModuleInterface("Data.pas");
        OrdersForm = Orders->GetFormInterface();
        DataForm = Data->GetFormInterface();
        // Attached last, so nothing from the opening is recorded; some tests compare DataCodes
        // with an exact list without clearing it first.
        Orders->AddNotifier(OrdersHears.Get());
        Data->AddNotifier(DataHears.Get());
    }
    // The order matters: notifiers come off while the module interfaces are still held, then the
    // interfaces are dropped, and then the count is taken with the IDE still alive. A test's own
    // local interfaces have ended with its body by this time.
    void TearDown() override {
        Orders->RemoveNotifier(OrdersHears.Get());
        Data->RemoveNotifier(DataHears.Get());
        Orders = Data = nullptr;
        OrdersForm = DataForm = nullptr;
        EXPECT_EQ(host::HandedOutReferences(), 0);
        Ide.reset();
    }
    // Dereferenced unchecked, so it is for use while the Orders module is open.
    host::TFormDesigner& Designer() const { return *Ide->FindModule("Orders.pas")->Designer(); }
    // Asks the Orders form alone: a component of the data module gives an empty interface here.
    IntfPtr<TIComponentInterface> Intf(TComponent* c) const {
        return OrdersForm->GetComponentFromHandle(c);
    }
    // Gives nullptr in three cases: an empty interface, an interface whose component is gone, and
    // a component that is no control.
    TControl* Created(const IntfPtr<TIComponentInterface>& i) const {
        return i ? dynamic_cast<TControl*>(i->GetComponentObject()) : nullptr;
    }

    // Optional so that TearDown can end the IDE at a chosen moment, before the other members are
    // destroyed.
    std::optional<host::TIde> Ide{std::in_place};
    TForm* Form = nullptr;
    TPanel* Panel = nullptr;
    TEdit* Edit = nullptr;
    TGroupBox* Box = nullptr;
    TTable* Table = nullptr;
    IntfPtr<TIModuleInterface> Orders, Data;
    IntfPtr<TIFormInterface> OrdersForm, DataForm;
    std::vector<TNotifyCode> OrdersCodes, DataCodes;
    std::vector<std::string> Renames;
    // The recorders write through pointers into the vectors above. Members are destroyed in
    // reverse order, so the vectors must stay declared first. Both recorders share the one Renames
    // list.
    IntfPtr<TRecordingModuleNotifier> OrdersHears{
        new TRecordingModuleNotifier(&OrdersCodes, &Renames)};
    IntfPtr<TRecordingModuleNotifier> DataHears{new TRecordingModuleNotifier(&DataCodes, &Renames)};
};

// A container other than the root decides the parent. With the root passed, the selection decides:
// a selected container takes the control itself, and a selected plain control passes it on to its
// own parent, so with the edit selected the new control lands in the panel.
TEST_F(DesignerTest, ANewControlLandsInTheContainerOfTheSelection) {
    struct Case {
        const char* Why;
        TComponent* Selected; // none: nothing selected, which is the root
        TComponent* Container;
        TWinControl* Expected;
    };
    const Case cases[] = {
        {"nothing selected", nullptr, nullptr, Form},
        {"a container selected", Panel, nullptr, Panel},
        {"a control selected", Edit, nullptr, Panel},
        {"another container passed", Edit, Box, Box},
        {"the root passed", Panel, Form, Panel},
    };
    IntfPtr<TIComponentInterface> root = OrdersForm->GetFormComponent();
    for (const Case& c : cases) {
        if (c.Selected)
            Intf(c.Selected)->Select();
        else
            Designer().ClearSelection();
        // A row without a container passes the root's interface, not a null one.
        auto container = c.Container ? Intf(c.Container) : root;
        // Cleared after the selection is set up, so that the codes compared below come from the
        // creation alone.
        OrdersCodes.clear();
        auto made = OrdersForm->CreateComponent(container.Get(), "TEdit", 7, 9, -1, -1);
        TControl* control = Created(made);
        ASSERT_NE(control, nullptr) << c.Why;
        EXPECT_EQ(control->Parent(), c.Expected) << c.Why;
        // The form owns the control even where the panel or the group box is its parent.
        EXPECT_EQ(control->Owner(), Form) << c.Why;
        // The position counts from the parent's corner, so it reads 7,9 in every row; -1 for width
        // and height asks for the default, here 121 by 21.
        EXPECT_EQ(control->BoundsRect(), Bounds(7, 9, 121, 21)) << c.Why; // the class's size
        EXPECT_TRUE(control->HasState(csDesigning));
        EXPECT_EQ(OrdersCodes, std::vector<TNotifyCode>{ncFormModified}) << c.Why;
    }
    // Five rows make five edits, and the fixture's own is called edName, so the numbers run from
    // Edit1 to Edit5.
    EXPECT_NE(Form->FindComponent("Edit5"), nullptr); // named like the original, first free
}

// The designer answers where a creation in a given container would go, and what it would be
// called, by the rules the creation itself then follows, without creating or telling anything.
TEST_F(DesignerTest, AskingWhereACreationWouldGoAnswersWhatTheCreationThenMakes) {
    struct Case {
        const char* Why;
        TComponent* Container; // in frmOrders; none: the root
        const char* ClassName;
        std::vector<std::string> Taken;
        const char* Parent; // empty: nothing would be made
        const char* Name = "";
    };
    const Case cases[] = {
        {"the root, whatever is selected", nullptr, "TEdit", {}, "frmOrders", "Edit1"},
        {"a container, in the case registered", Panel, "tlabel", {}, "pnlTop", "Label1"},
        {"names the caller plans to take first",
         Box,
         "TEdit",
         {"edit1", "Edit2", "EDIT3"},
         "bxAddress",
         "Edit4"},
        {"a component that is no control: the root", Panel, "TDataSource", {}, "", "DataSource1"},
        {"a control that takes no controls", Edit, "TEdit", {}, ""},
        {"a class that is not registered", nullptr, "TNoSuchClass", {}, ""},
    };
    IntfPtr<TIComponentInterface> root = OrdersForm->GetFormComponent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        // A selected container takes a plain creation; it must not take this one.
        Intf(Box)->Select();
        IntfPtr<TIComponentInterface> container = c.Container ? Intf(c.Container) : root;
        const int before = Form->ComponentCount();
        OrdersCodes.clear();
        TCreationPlace place;
        const auto taken = [&c](const std::string& name) {
            return std::any_of(c.Taken.begin(), c.Taken.end(),
                               [&name](const std::string& t) { return SameText(t, name); });
        };
        const bool would = OrdersForm->QueryCreateComponentIn(container.Get(), c.ClassName, 12, 14,
                                                              -1, -1, taken, place);
        EXPECT_EQ(Form->ComponentCount(), before);
        EXPECT_TRUE(OrdersCodes.empty());
        EXPECT_EQ(Designer().Selection().front(), Box);
        auto made = OrdersForm->CreateComponentIn(container.Get(), c.ClassName, 12, 14, -1, -1);
        const bool isDataSource = std::string(c.ClassName) == "TDataSource";
        if (std::string(c.Parent).empty() && !isDataSource) {
            EXPECT_FALSE(would);
            EXPECT_FALSE(made);
            continue;
        }
        ASSERT_TRUE(would);
        ASSERT_TRUE(made);
        auto* component = dynamic_cast<TComponent*>(made->GetComponentObject());
        EXPECT_EQ(place.ClassName, component->ClassName());
        if (c.Taken.empty()) {
            EXPECT_EQ(place.Name, component->Name());
        }
        EXPECT_EQ(place.Name, c.Name);
        if (auto* control = dynamic_cast<TControl*>(component)) {
            ASSERT_TRUE(place.Parent);
            EXPECT_EQ(place.Parent->GetComponentObject(), control->Parent());
            EXPECT_EQ(control->Parent()->Name(), c.Parent);
            EXPECT_EQ(place.Bounds, control->BoundsRect());
            // The copy the designer measured, when it hands one over, is the creation's twin
            // that nothing holds.
            if (place.Copy) {
                auto* copy = dynamic_cast<TControl*>(place.Copy.get());
                ASSERT_TRUE(copy);
                EXPECT_EQ(copy->ClassName(), place.ClassName);
                EXPECT_EQ(copy->Name(), place.Name);
                EXPECT_EQ(copy->BoundsRect(), place.Bounds);
                EXPECT_TRUE(copy->HasState(csDesigning));
                EXPECT_EQ(copy->Owner(), nullptr);
                EXPECT_EQ(copy->Parent(), nullptr);
            }
        } else {
            EXPECT_FALSE(place.Parent);
            EXPECT_EQ(place.Bounds, Bounds(12, 14, 0, 0));
        }
        made->Delete();
    }
    TCreationPlace none;
    EXPECT_FALSE(DataForm->QueryCreateComponentIn(DataForm->GetFormComponent().Get(), "TEdit", 0, 0,
                                                  -1, -1, nullptr, none));
    EXPECT_TRUE(OrdersForm->IsNameFree("Edit1"));
    EXPECT_FALSE(OrdersForm->IsNameFree("EDNAME"));
    EXPECT_FALSE(OrdersForm->IsNameFree("no name"));
}

// Each step frees a number below those taken so far, or takes one, in the designer or in code.
TEST_F(DesignerTest, ADefaultNameTakesTheFirstFreeNumberWhateverFreedOne) {
    const auto create = [&] {
        auto made = OrdersForm->CreateComponentIn(OrdersForm->GetFormComponent().Get(), "TEdit", 5,
                                                  5, -1, -1);
        return Created(made)->Name();
    };
    const auto named = [&](const char* name) { return Form->FindComponent(name); };
    for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4"})
        EXPECT_EQ(create(), name);
    struct Step {
        const char* Why;
        std::function<void()> Change;
        const char* Next;
    };
    const Step steps[] = {
        {"a delete in the designer", [&] { Designer().DeleteComponents({named("Edit2")}); },
         "Edit2"},
        {"a rename in the designer", [&] { Designer().RenameComponent(named("Edit1"), "edFirst"); },
         "Edit1"},
        {"a delete undone",
         [&] {
             Designer().DeleteComponents({named("Edit3")});
             Ide->UndoHistory().Undo();
         },
         "Edit5"},
        {"a rename in code", [&] { named("Edit2")->SetName("EDIT_B"); }, "Edit2"},
        {"a component freed in code", [&] { delete named("Edit1"); }, "Edit1"},
        {"a name taken in code, in another case", [&] { Make<TEdit>(Form, Form, "edit6"); },
         "Edit7"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Why);
        step.Change();
        EXPECT_EQ(create(), step.Next);
    }
}

// A component class that cannot be made.
class TAbstractGadget : public TComponent {
    ZV_CLASS(TAbstractGadget, TComponent)
    using TComponent::TComponent;
    // Keeps the class abstract: it has class information to register, but no instance can be
    // constructed.
    virtual void Spin() = 0;
};
ZV_IMPLEMENT_CLASS(TAbstractGadget)

TEST_F(DesignerTest, CreationOfWhatCannotBeCreatedGivesNone) {
    // Registered so that the refusal below is about making the object; the case of an unknown name
    // is covered by TNoSuchClass.
    RegisterClass(TAbstractGadget::ClassInfo());
    auto root = OrdersForm->GetFormComponent();
    // The lower-case name shows that class names are matched without regard to case, and 30 by 40
    // that a given size wins over the default.
    auto sized = OrdersForm->CreateComponent(root.Get(), "tpanel", 1, 2, 30, 40);
    ASSERT_TRUE(sized);
    EXPECT_EQ(Created(sized)->BoundsRect(), Bounds(1, 2, 30, 40));
    for (const char* name : {"TNoSuchClass", "TAbstractGadget", "TForm", "TDataModule"})
        EXPECT_FALSE(OrdersForm->CreateComponent(root.Get(), name, 0, 0, -1, -1)) << name;
    // A control has no place on a data module; a component that is no control has one anywhere.
    auto dataRoot = DataForm->GetFormComponent();
    EXPECT_FALSE(DataForm->CreateComponent(dataRoot.Get(), "TEdit", 0, 0, -1, -1));
    auto source = DataForm->CreateComponent(dataRoot.Get(), "TDataSource", 40, 56, -1, -1);
    ASSERT_TRUE(source);
    EXPECT_FALSE(source->IsControl());
    // Cast by hand because Created gives nullptr for anything that is no control.
    auto* made = dynamic_cast<TDataSource*>(source->GetComponentObject());
    ASSERT_NE(made, nullptr);
    // It sits where it was made, which its form file keeps.
    EXPECT_EQ(made->DesignLeft(), 40);
    EXPECT_EQ(made->DesignTop(), 56);
    EXPECT_EQ(made->Owner(), Ide->FindModule("Data.pas")->Root());
    EXPECT_EQ(made->Name(), "DataSource1");
    // One code for the one success: the refused edit told the module nothing.
    EXPECT_EQ(DataCodes, std::vector<TNotifyCode>{ncFormModified});
}

TEST_F(DesignerTest, SelectionIsOrderedAndTheRootStandsForNone) {
    EXPECT_EQ(OrdersForm->GetSelCount(), 1);
    EXPECT_EQ(OrdersForm->GetSelComponent(0)->GetComponentObject(), Form);
    // An index past the end gives an empty interface.
    EXPECT_FALSE(OrdersForm->GetSelComponent(1));
    // Selected as box, edit, panel, which is neither creation order nor name order, so indexes 0
    // and 2 prove that the order of selecting is kept.
    Intf(Box)->Select();
    Designer().AddToSelection(Edit);
    Designer().AddToSelection(Panel);
    ASSERT_EQ(OrdersForm->GetSelCount(), 3);
    EXPECT_EQ(OrdersForm->GetSelComponent(0)->GetComponentObject(), Box);
    EXPECT_EQ(OrdersForm->GetSelComponent(2)->GetComponentObject(), Panel);
    Intf(Edit)->Select(); // select replaces
    EXPECT_EQ(OrdersForm->GetSelCount(), 1);
    EXPECT_EQ(OrdersForm->GetSelComponent(0)->GetComponentObject(), Edit);
    // A component of another module is not this designer's to select.
    EXPECT_FALSE(OrdersForm->GetComponentFromHandle(Table));
    delete Edit; // a component going leaves the selection
    // The edit was the sole selection, so its going empties the list and the root stands in again
    // at index 0.
    EXPECT_EQ(OrdersForm->GetSelComponent(0)->GetComponentObject(), Form);
}

TEST_F(DesignerTest, ComponentsAreFoundByNameAndByObject) {
    // Names are matched without regard to case.
    EXPECT_EQ(OrdersForm->FindComponent("EDNAME")->GetComponentObject(), Edit);
    EXPECT_FALSE(OrdersForm->FindComponent("tblOrders"));
    EXPECT_EQ(OrdersForm->GetComponentFromHandle(Form)->GetComponentObject(), Form);
    EXPECT_EQ(DataForm->GetComponentFromHandle(Table)->GetComponentObject(), Table);
    EXPECT_FALSE(DataForm->GetComponentFromHandle(nullptr));
    // The font is an object of the edit but no component of the form, so there is no interface for
    // it by this way.
    EXPECT_FALSE(OrdersForm->GetComponentFromHandle(Edit->Font()));
    TComponent* gone = Box;
    delete Box;
    EXPECT_FALSE(OrdersForm->GetComponentFromHandle(gone)); // compared, never touched
}

TEST_F(DesignerTest, PropertiesByNameIncludingObjectsLikeTheFont) {
    auto label = OrdersForm->CreateComponent(nullptr, "TLabel", 0, 0, -1, -1);
    TPropValue font;
    ASSERT_TRUE(label->GetProperty("font", font));
    EXPECT_EQ(font.Kind, tkClass);
    // An object-valued property comes back as an interface of its own, through which the object's
    // properties can be read in turn.
    ASSERT_TRUE(font.Object);
    EXPECT_EQ(font.Object->GetComponentObject(), Created(label)->Font());
    TPropValue size;
    ASSERT_TRUE(font.Object->GetProperty("Size", size));
    EXPECT_EQ(size.Ordinal, 8);

    OrdersCodes.clear();
    EXPECT_TRUE(label->SetProperty("Caption", TPropValue::Str("Customer")));
    EXPECT_EQ(static_cast<TLabel*>(Created(label))->Caption(), "Customer");
    EXPECT_FALSE(Intf(Edit)->SetProperty("Caption", TPropValue::Str("x"))); // an edit has none
    EXPECT_FALSE(label->SetProperty("Caption", TPropValue::Ord(3)));        // a kind that misfits
    EXPECT_FALSE(label->GetProperty("NoSuchProperty", size));
    // An enumeration is set by the name of its value; an unknown name is refused and reported as
    // false.
    EXPECT_TRUE(label->SetProperty("Alignment", TPropValue::Str("taRightJustify")));
    EXPECT_FALSE(label->SetProperty("Alignment", TPropValue::Str("taNowhere")));
    EXPECT_TRUE(label->SetProperty("Left", TPropValue::Ord(33)));
    EXPECT_EQ(Created(label)->Left(), 33);
    // Three sets succeeded (Caption, Alignment, Left) and three were refused, and the refused ones
    // left no code.
    EXPECT_EQ(OrdersCodes,
              (std::vector<TNotifyCode>{ncFormModified, ncFormModified, ncFormModified}));

    // A rename through the designer is told as such.
    EXPECT_TRUE(label->SetProperty("Name", TPropValue::Str("lbCustomer")));
    // The recorder writes old and new name joined by a greater-than sign; Label1 was the name
    // given on creation.
    EXPECT_EQ(Renames, std::vector<std::string>{"Label1>lbCustomer"});
    // A name already taken throws, unlike the misfits above, which return false.
    EXPECT_THROW(label->SetProperty("Name", TPropValue::Str("edName")), EComponentError);

    // An object property set from an interface, and read back as one.
    auto source = DataForm->CreateComponent(nullptr, "TDataSource", 0, 0, -1, -1);
    TPropValue table;
    // A value that carries an object needs both its kind and the interface filled in.
    table.Kind = tkClass;
    table.Object = DataForm->GetComponentFromHandle(Table);
    EXPECT_TRUE(source->SetProperty("DataSet", table));
    TPropValue back;
    ASSERT_TRUE(source->GetProperty("DataSet", back));
    EXPECT_EQ(back.Object->GetComponentObject(), Table);

    // The font's interface does not outlive its control.
    ASSERT_TRUE(label->Delete());
    EXPECT_EQ(font.Object->GetComponentObject(), nullptr);
    EXPECT_FALSE(font.Object->GetProperty("Size", size));
    // An interface whose component is gone stays callable and answers false.
    EXPECT_FALSE(label->Select());
}

TEST_F(DesignerTest, ChildrenAreTheChildControls) {
    auto panel = Intf(Panel);
    ASSERT_EQ(panel->GetChildCount(), 1);
    EXPECT_EQ(panel->GetChildComponent(0)->GetComponentObject(), Edit);
    EXPECT_FALSE(panel->GetChildComponent(1));
    auto root = OrdersForm->GetFormComponent();
    // Parentage counts, not ownership: the form owns the edit too, but the edit sits in the panel,
    // so the root has two children and not three.
    ASSERT_EQ(root->GetChildCount(), 2);
    EXPECT_EQ(root->GetChildComponent(0)->GetComponentObject(), Panel);
    EXPECT_EQ(root->GetChildComponent(1)->GetComponentObject(), Box);
    // The table is owned by the data module but is no control, hence zero.
    EXPECT_EQ(DataForm->GetFormComponent()->GetChildCount(), 0);
}

TEST_F(DesignerTest, ShowAndSelectBringsTheFormForwardAndTellsItsModule) {
    auto other = std::make_unique<TForm>(nullptr);
    other->SetName("frmOther");
    Ide->OpenModule({"Other", "Other.pas", "frmOther", ""}, std::move(other));
    // The other form must have taken the activation first, or the checks below would pass without
    // ShowAndSelect doing anything.
    EXPECT_NE(ScreenInstance()->ActiveForm(), Form);
    OrdersCodes.clear();
    ASSERT_TRUE(Intf(Edit)->ShowAndSelect());
    EXPECT_EQ(ScreenInstance()->ActiveForm(), Form);
    EXPECT_EQ(GetTopWindow(HWND_DESKTOP), Form->Handle());
    EXPECT_EQ(OrdersCodes, std::vector<TNotifyCode>{ncFormSelected});
    EXPECT_EQ(OrdersForm->GetSelComponent(0)->GetComponentObject(), Edit);
    EXPECT_EQ(Ide->ActiveDesigner(), &Designer());
    EXPECT_EQ(Ide->Inspector().SelectionText(), "frmOrders.edName");

    // A data module has no window: it is only made active.
    ASSERT_TRUE(DataForm->GetComponentFromHandle(Table)->ShowAndSelect());
    EXPECT_EQ(DataCodes, std::vector<TNotifyCode>{ncFormSelected});
    EXPECT_EQ(Ide->Inspector().SelectionText(), "dmData.tblOrders");
    bool found = false;
    for (const auto& [name, value] : Ide->Inspector().Properties())
        found = found || (name == "Name" && value == "tblOrders");
    EXPECT_TRUE(found);
}

TEST_F(DesignerTest, AUserActivatingADesignedFormSelectsIt) {
    auto other = std::make_unique<TForm>(nullptr);
    other->SetName("frmOther");
    other->SetBounds(600, 400, 200, 200);
    Ide->OpenModule({"Other", "Other.pas", "frmOther", ""}, std::move(other));
    OrdersCodes.clear();
    // Client point 300,20 is bare form, as the panel ends at x 210. The other form starts at
    // 600,400, clear of this one, which ends at 500,380, so the click reaches the right window.
    UserInput::Click(Form->ClientToScreen(Point(300, 20)));
    Application->ProcessMessages();
    EXPECT_EQ(OrdersCodes, std::vector<TNotifyCode>{ncFormSelected});
    UserInput::Click(Form->ClientToScreen(Point(300, 30))); // active already: nothing new
    Application->ProcessMessages();
    EXPECT_EQ(OrdersCodes, std::vector<TNotifyCode>{ncFormSelected});
}

TEST_F(DesignerTest, DeletingTellsTheModuleAndLeavesTheInterfaceEmpty) {
    auto panel = Intf(Panel);
    // Fetched before the panel goes, to see what becomes of an interface to a child deleted along
    // with its parent.
    auto edit = Intf(Edit);
    OrdersCodes.clear();
    ASSERT_TRUE(panel->Delete()); // its child goes with it
    // One code for the whole deletion, not one more for the child.
    EXPECT_EQ(OrdersCodes, std::vector<TNotifyCode>{ncFormModified});
    EXPECT_EQ(Form->FindComponent("edName"), nullptr);
    EXPECT_EQ(edit->GetComponentObject(), nullptr);
    EXPECT_FALSE(edit->Delete());
    EXPECT_FALSE(OrdersForm->GetFormComponent()->Delete()); // never the root
}

} // namespace
