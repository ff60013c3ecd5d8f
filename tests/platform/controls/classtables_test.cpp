// The published property tables and default sizes that form files, the designer and the
// add-in rely on.

#include "platform/app/uifixture.h"
#include "platform/classes/typinfo.h"
#include "platform/controls/control.h"
#include "platform/controls/defaultsizes.h"
#include "platform/controls/form.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// One row of the table, giving a registered class name, the properties that must be found on it
// and those that must not. A property in neither list goes unchecked, so a row is a sample of the
// class and not its full table.
struct PropertyCase {
    const char* ClassName;
    std::vector<const char*> Has;
    std::vector<const char*> Lacks;
};

// Needs no UI fixture, because the test on it reads class information only and creates no control.
class PublishedProperties : public ::testing::TestWithParam<PropertyCase> {};

// Runs once per row of the table below. The class is found by its registered name, as a form file
// would name it, and each property is then looked up on the class itself, without an instance. For
// TEdit the lookup of "Text" must give an entry and the lookup of "Caption" must give null.
TEST_P(PublishedProperties, MatchTheLibrarysClasses) {
    const PropertyCase& c = GetParam();
    TClass cls = GetClass(c.ClassName);
    // An assertion that ends the test, since the lookups below have no class to work on when the
    // name is not registered. The checks after it are expectations, so one run reports every wrong
    // property of the class.
    ASSERT_NE(cls, nullptr) << c.ClassName << " is registered";
    for (const char* name : c.Has)
        EXPECT_NE(GetPropInfo(cls, name), nullptr) << c.ClassName << " publishes " << name;
    // The names here are mostly ones that a similar class does publish, such as Caption against
    // Text, so a property published on the wrong class or inherited by mistake shows up. An empty
    // list skips the loop.
    for (const char* name : c.Lacks)
        EXPECT_EQ(GetPropInfo(cls, name), nullptr) << c.ClassName << " does not publish " << name;
}

const std::vector<const char*> kBounds = {"Left", "Top", "Width", "Height", "Name", "Tag"};

// Each row becomes a test of its own, numbered by its position because no name generator is given:
// TLabel is 0, TEdit is 1. A row put in the middle renumbers those after it, but the messages
// carry the class name. The lookup controls come in two families that must not mix:
// TDBLookupComboBox has ListSource, KeyField and ListField and lacks LookupSource, while
// TDBLookupCombo has LookupSource, LookupField and LookupDisplay and lacks the first three. A
// change to one family's names has to keep both sides of these rows true.
INSTANTIATE_TEST_SUITE_P(
    Classes, PublishedProperties,
    ::testing::Values(
        PropertyCase{"TLabel", {"Caption", "Font", "FocusControl", "AutoSize", "Left"}, {"Text"}},
        PropertyCase{"TEdit", {"Text", "Font", "OnChange", "OnKeyPress"}, {"Caption"}},
        PropertyCase{"TMemo", {"Lines", "WantReturns"}, {"Caption", "Text"}},
        PropertyCase{"TButton", {"Caption", "ModalResult", "Default", "Cancel"}, {"Text"}},
        PropertyCase{"TCheckBox", {"Caption", "Checked", "State"}, {"Text"}},
        PropertyCase{"TComboBox", {"Text", "Items", "Sorted", "Style"}, {"Caption"}},
        PropertyCase{"TListBox", {"Items", "MultiSelect", "ItemHeight"}, {"Caption", "Text"}},
        PropertyCase{"TPanel", {"Caption", "BevelOuter", "Align"}, {"Text"}},
        PropertyCase{"TGroupBox", {"Caption"}, {"Text"}},
        PropertyCase{"TForm",
                     {"Caption", "BorderStyle", "FormStyle", "Position", "OnCreate", "Menu",
                      "ClientWidth", "ClientHeight"},
                     {"Text"}},
        PropertyCase{"TDataModule", {"OnCreate", "OnDestroy"}, {"Left", "Caption", "Font"}},
        PropertyCase{"TDBEdit", {"DataSource", "DataField", "Font"}, {"Caption", "Text"}},
        PropertyCase{"TDBText", {"DataSource", "DataField"}, {"Caption"}},
        PropertyCase{"TDBMemo", {"DataSource", "DataField"}, {"Caption", "Lines"}},
        PropertyCase{"TDBImage", {"DataSource", "DataField"}, {"Caption"}},
        PropertyCase{"TDBListBox", {"DataSource", "DataField", "Items"}, {"Caption"}},
        PropertyCase{"TDBComboBox", {"DataSource", "DataField", "Items"}, {"Caption", "Text"}},
        PropertyCase{"TDBCheckBox", {"DataSource", "DataField", "Caption", "ValueChecked"}, {}},
        PropertyCase{"TDBRadioGroup", {"DataSource", "DataField", "Caption", "Values"}, {}},
        PropertyCase{"TDBRichEdit", {"DataSource", "DataField"}, {"Caption"}},
        PropertyCase{"TDBLookupComboBox",
                     {"DataSource", "DataField", "ListSource", "KeyField", "ListField"},
                     {"LookupSource", "LookupField", "LookupDisplay", "Caption"}},
        PropertyCase{"TDBLookupListBox",
                     {"DataSource", "DataField", "ListSource", "KeyField", "ListField"},
                     {"LookupSource"}},
        PropertyCase{"TDBLookupCombo",
                     {"DataSource", "DataField", "LookupSource", "LookupField", "LookupDisplay"},
                     {"ListSource", "KeyField", "ListField", "Caption"}},
        PropertyCase{"TDBLookupList",
                     {"DataSource", "DataField", "LookupSource", "LookupField", "LookupDisplay"},
                     {"ListSource"}},
        PropertyCase{"TDBGrid", {"DataSource"}, {"DataField", "Caption"}},
        PropertyCase{"TDBNavigator", {"DataSource", "VisibleButtons"}, {"DataField", "Caption"}},
        PropertyCase{"TBitBtn", {"Caption", "Glyph", "Kind", "Layout", "ModalResult"}, {"Text"}},
        PropertyCase{"TSpeedButton",
                     {"Caption", "Glyph", "Down", "GroupIndex", "Flat", "AllowAllUp"},
                     {"TabOrder", "Text"}},
        PropertyCase{"TToolBar", {"Align", "ButtonHeight", "ButtonWidth", "ShowCaptions"}, {}},
        PropertyCase{
            "TToolButton", {"Caption", "ImageIndex", "Style", "DropdownMenu"}, {"TabOrder"}},
        PropertyCase{"TCoolBar", {"Align", "AutoSize", "Vertical"}, {"Caption"}},
        PropertyCase{
            "TStatusBar", {"SimplePanel", "SimpleText", "SizeGrip", "Align"}, {"Caption", "Text"}},
        PropertyCase{"THeaderControl", {"Align", "HotTrack"}, {"Caption"}},
        PropertyCase{"TStringGrid",
                     {"ColCount", "RowCount", "FixedCols", "FixedRows", "DefaultColWidth",
                      "Options", "ScrollBars"},
                     {"Caption", "DataSource"}},
        PropertyCase{"TDrawGrid", {"ColCount", "DefaultRowHeight"}, {"Caption"}},
        PropertyCase{"TShape", {"Brush", "Pen", "Shape"}, {"Caption", "TabOrder"}},
        PropertyCase{"TScrollBox", {"AutoScroll", "BorderStyle", "Align"}, {"Caption"}},
        PropertyCase{"TTabControl", {"Tabs", "TabIndex", "MultiLine"}, {"Caption"}},
        PropertyCase{
            "TTreeView", {"ShowButtons", "ShowLines", "Indent", "ReadOnly"}, {"Caption", "Text"}},
        PropertyCase{"TListView", {"ViewStyle", "RowSelect", "GridLines"}, {"Caption"}},
        PropertyCase{"TMaskEdit", {"EditMask", "Text", "MaxLength"}, {"Caption"}},
        PropertyCase{"TDateEdit", {"Text", "ButtonWidth"}, {"Caption"}},
        PropertyCase{"TDateTimePicker", {"Date", "Time", "Kind", "ShowCheckbox"}, {"Caption"}},
        PropertyCase{
            "TTrackBar", {"Min", "Max", "Position", "Frequency", "Orientation"}, {"Caption"}},
        PropertyCase{"TProgressBar", {"Min", "Max", "Position", "Step", "Smooth"}, {"Caption"}},
        PropertyCase{"TUpDown", {"Associate", "Min", "Max", "Increment", "Wrap"}, {"Caption"}},
        PropertyCase{"TColorBox", {"Selected", "Style", "DefaultColorColor"}, {"Text", "Items"}},
        PropertyCase{"TSplitter", {"Align", "Beveled", "MinSize", "ResizeStyle"}, {"Caption"}},
        PropertyCase{"TDBCtrlGrid",
                     {"DataSource", "ColCount", "RowCount", "Orientation"},
                     {"DataField", "Caption"}},
        PropertyCase{"TDBControlGrid", {"DataSource", "RowCount"}, {"DataField"}}));

// These tests create real controls, so unlike the lookups above they run on the UI fixture.
class DefaultSizes : public UiTest {};

// Walks the whole size table and creates each class by name. The controls get no parent and no
// property is set, so the size read is the one that construction alone gives. A wrong size is
// reported and the loop goes on, while a class that is missing or is not a control ends the test
// there.
TEST_F(DefaultSizes, EveryClassInTheTableIsCreatedAtItsSize) {
    for (const TDefaultSize& entry : kDefaultSizes) {
        TClass cls = GetClass(entry.ClassName);
        ASSERT_NE(cls, nullptr) << entry.ClassName;
        // Created without an owner, so the smart pointer has to free the object. It does so at the
        // end of each turn and also when an assertion returns early.
        std::unique_ptr<TObject> made(cls->Create(nullptr));
        // Creation by class gives a TObject, and the size is read through TControl. A null result
        // means that the entry names a class that is no control.
        auto* control = dynamic_cast<TControl*>(made.get());
        ASSERT_NE(control, nullptr) << entry.ClassName;
        EXPECT_EQ(control->Width(), entry.Width) << entry.ClassName;
        EXPECT_EQ(control->Height(), entry.Height) << entry.ClassName;
    }
}

// Writes properties by name and reads them back partly through the typed getters and partly by
// name, so both ways have to reach the same state of the label.
TEST_F(DefaultSizes, PropertiesSetByNameReachTheControl) {
    std::unique_ptr<TObject> made(GetClass("TLabel")->Create(nullptr));
    TObject* label = made.get();
    SetOrdProp(label, "Left", 15);
    // Switched off before the width and the caption are set. A label that sizes itself takes its
    // width from its text, and "Customer" could then replace the 40 expected below.
    SetOrdProp(label, "AutoSize", 0);
    SetOrdProp(label, "Width", 40);
    SetStrProp(label, "Caption", "Customer");
    // This is the label's own font object and not a copy: the style set through it below is what
    // turns the label's ParentFont off.
    auto* font = dynamic_cast<TFont*>(GetObjectProp(label, "Font"));
    ASSERT_NE(font, nullptr);
    // The height that the font of a new label has before anything changes it.
    EXPECT_EQ(font->Height(), -11);
    // The set functions take the property's entry and not its name, so it is looked up once, on
    // the font and not on the label.
    const TPropInfo* style = GetPropInfo(font, "Style");
    // A set travels as text, with its members between brackets, and is expected back in the same
    // form.
    SetSetProp(font, style, "[fsBold]");
    EXPECT_EQ(GetSetProp(font, style), "[fsBold]");
    auto* control = dynamic_cast<TControl*>(label);
    EXPECT_EQ(control->Left(), 15);
    EXPECT_EQ(control->Width(), 40);
    EXPECT_EQ(GetStrProp(label, "Caption"), "Customer");
    EXPECT_FALSE(GetOrdProp(label, "ParentFont")) << "the font was changed";
    // Visible was not touched and so still counts as default, while Left was moved to 15 and does
    // not.
    EXPECT_TRUE(IsDefaultPropertyValue(label, GetPropInfo(label, "Visible")));
    EXPECT_FALSE(IsDefaultPropertyValue(label, GetPropInfo(label, "Left")));
}

} // namespace
