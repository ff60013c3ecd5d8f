// A form file and the components built from it: what loading makes of each object and
// property, and what a sync after a change writes back.

#include "host/formfile/formbinding.h"

#include "formtext/formreader.h"
#include "formtext/formwriter.h"
#include "host/formfile/designedroot.h"
#include "host/formfile/loadedform.h"
#include "host/formfile/placeholder.h"
#include "support/formtestutil.h"

#include "platform/classes/published.h"
#include "platform/controls/dbedit.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/label.h"
#include "platform/controls/memo.h"
#include "platform/controls/panel.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/rtl/sysutils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

// A form of the usual kind, with what the stand-in does not know: a property of a known class
// (ZvUnknown.Setting), an object of an unknown class holding a known one (TZvGrid), an event.
constexpr std::string_view kOrders = "object frmOrders: TfrmOrders\r\n"
                                     "  Left = 192\r\n"
                                     "  Top = 107\r\n"
                                     "  Width = 400\r\n"
                                     "  Height = 300\r\n"
                                     "  Caption = 'Orders'\r\n"
                                     "  Font.Charset = DEFAULT_CHARSET\r\n"
                                     "  Font.Color = clWindowText\r\n"
                                     "  Font.Height = -11\r\n"
                                     "  Font.Name = 'MS Sans Serif'\r\n"
                                     "  Font.Style = []\r\n"
                                     "  OldCreateOrder = False\r\n"
                                     "  PixelsPerInch = 96\r\n"
                                     "  TextHeight = 13\r\n"
                                     "  object lblName: TLabel\r\n"
                                     "    Left = 8\r\n"
                                     "    Top = 12\r\n"
                                     "    Width = 31\r\n"
                                     "    Height = 13\r\n"
                                     "    Caption = 'Name:'\r\n"
                                     "    FocusControl = edName\r\n"
                                     "  end\r\n"
                                     "  object pnlTop: TPanel\r\n"
                                     "    Left = 0\r\n"
                                     "    Top = 40\r\n"
                                     "    Width = 392\r\n"
                                     "    Height = 120\r\n"
                                     "    Align = alTop\r\n"
                                     "    TabOrder = 0\r\n"
                                     "    ZvUnknown.Setting = <\r\n"
                                     "      item\r\n"
                                     "        Value = 1\r\n"
                                     "      end>\r\n"
                                     "    object edName: TEdit\r\n"
                                     "      Left = 8\r\n"
                                     "      Top = 8\r\n"
                                     "      Width = 121\r\n"
                                     "      Height = 21\r\n"
                                     "      TabOrder = 0\r\n"
                                     "      Text = 'edName'\r\n"
                                     "      OnChange = edNameChange\r\n"
                                     "    end\r\n"
                                     "    object grdLines: TZvGrid\r\n"
                                     "      Left = 8\r\n"
                                     "      Top = 40\r\n"
                                     "      Options = [zgEditing]\r\n"
                                     "      object lblInGrid: TLabel\r\n"
                                     "        Caption = 'inside'\r\n"
                                     "      end\r\n"
                                     "    end\r\n"
                                     "  end\r\n"
                                     "  object memNotes: TMemo\r\n"
                                     "    Left = 8\r\n"
                                     "    Top = 170\r\n"
                                     "    Width = 185\r\n"
                                     "    Height = 89\r\n"
                                     "    Font.Charset = DEFAULT_CHARSET\r\n"
                                     "    Font.Color = clWindowText\r\n"
                                     "    Font.Height = -13\r\n"
                                     "    Font.Name = 'Courier New'\r\n"
                                     "    Font.Style = []\r\n"
                                     "    Lines.Strings = (\r\n"
                                     "      'one'\r\n"
                                     "      'two')\r\n"
                                     "    ParentFont = False\r\n"
                                     "    TabOrder = 1\r\n"
                                     "  end\r\n"
                                     "  object dsOrders: TDataSource\r\n"
                                     "    DataSet = tblOrders\r\n"
                                     "    Left = 24\r\n"
                                     "    Top = 200\r\n"
                                     "  end\r\n"
                                     "  object tblOrders: TTable\r\n"
                                     "    TableName = 'orders.db'\r\n"
                                     "    Left = 56\r\n"
                                     "    Top = 200\r\n"
                                     "    object tblOrdersOrderNo: TIntegerField\r\n"
                                     "      FieldName = 'OrderNo'\r\n"
                                     "    end\r\n"
                                     "    object tblOrdersCustNo: TStringField\r\n"
                                     "      FieldName = 'CustNo'\r\n"
                                     "      Size = 8\r\n"
                                     "    end\r\n"
                                     "  end\r\n"
                                     "end\r\n";

// Open modules by root name, as the IDE would answer.
struct TModules {
    // Plain pointers, not owned. A test that closes a module has to take its entry out before the
    // root is destroyed, or the finder would hand out a pointer to a dead component.
    std::map<std::string, TComponent*> Roots;
    // The returned function holds a pointer to this object, so the object must outlive the
    // bindings it is given to and must not be moved meanwhile. It reads Roots at the time of the
    // call, so modules added later are found too.
    TFormBinding::TFindModuleRoot Finder() {
        return [this](std::string_view name) -> TComponent* {
            // The search goes through the entries one by one because names match without regard to
            // case, which a lookup by the map's own ordering would not do.
            for (auto& [n, root] : Roots)
                if (SameText(n, name))
                    return root;
            return nullptr;
        };
    }
};

using TLoaded = formtest::TLoadedForm;

TLoaded Load(std::string_view text, TModules* modules = nullptr, TClass ancestor = nullptr,
             const char* fileName = "Orders.dfm") {
    TLoaded l = formtest::LoadForm(text, fileName, ancestor ? ancestor : TForm::ClassInfo(),
                                   modules ? modules->Finder() : nullptr);
    if (modules)
        modules->Roots[l.Root->Name()] = l.Root.get();
    return l;
}

// Replaces the first occurrence only, so a caller has to give enough of the surrounding text to
// make it the right one. If the text is not there the test is marked as failed, and the input
// comes back unchanged.
std::string Replaced(std::string_view text, std::string_view from, std::string_view to) {
    std::string s(text);
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        s.replace(at, from.size(), to);
    return s;
}

TEST(FormBinding, BuildsEachObjectAsAComponentOwnedByTheRoot) {
    TLoaded l = Load(kOrders);
    TComponent* root = l.Root.get();
    EXPECT_EQ(root->ClassName(), "TfrmOrders");
    EXPECT_TRUE(root->InheritsFrom(TForm::ClassInfo()));
    // Ten objects under the root, counted at every depth: the two inside the panel, the label
    // inside the grid and the two fields of the table are owned by the root directly, just like
    // the outer five.
    EXPECT_EQ(root->ComponentCount(), 10);
    for (int i = 0; i < root->ComponentCount(); ++i)
        EXPECT_EQ(root->Components(i)->Owner(), root);

    // Parented to the windowed control around them, also inside an object of an unknown
    // class: that one is a placeholder control answering to its class, at its place.
    auto* panel = l.Find<TPanel>("pnlTop");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Parent(), root);
    EXPECT_EQ(l.Find<TEdit>("edName")->Parent(), panel);
    TComponent* grid = l.Find("grdLines");
    // The object keeps the class name of the file while that name stays unregistered, as GetClass
    // shows. The file can thus be written back with the right class although no such class exists
    // here.
    EXPECT_TRUE(IsPlaceholder(grid));
    EXPECT_EQ(grid->ClassName(), "TZvGrid");
    EXPECT_EQ(GetClass("TZvGrid"), nullptr);
    // It has to be a windowed control, or the label read inside the grid could have no parent.
    auto* placeholder = dynamic_cast<TWinControl*>(grid);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->Parent(), panel);
    EXPECT_EQ(placeholder->Left(), 8);
    EXPECT_EQ(placeholder->Top(), 40);
    EXPECT_EQ(l.Find<TLabel>("lblInGrid")->Parent(), placeholder);

    // Fields join the dataset they are read in, in the file's order.
    auto* table = l.Find<TTable>("tblOrders");
    // Fatal, because the lines after it index the fields.
    ASSERT_EQ(table->FieldCount(), 2);
    EXPECT_EQ(table->Fields()[0], l.Find("tblOrdersOrderNo"));
    EXPECT_EQ(table->Fields()[1]->FieldName(), "CustNo");
    EXPECT_EQ(table->Fields()[1]->Size(), 8);

    // Properties through the tables: dotted names, named integers, string lists, and
    // references set once every component exists, also one to a component read later.
    auto* memo = l.Find<TMemo>("memNotes");
    EXPECT_EQ(memo->Font()->Name(), "Courier New");
    EXPECT_EQ(memo->Font()->Height(), -13);
    EXPECT_FALSE(memo->ParentFont());
    ASSERT_EQ(memo->Lines()->Count(), 2);
    EXPECT_EQ(memo->Lines()->Strings(1), "two");
    // dsOrders stands before tblOrders in the file, so at the time its property was read there was
    // no table to point to.
    EXPECT_EQ(l.Find<TDataSource>("dsOrders")->DataSet(), table);
    EXPECT_EQ(l.Find<TLabel>("lblName")->FocusControl(), l.Find("edName"));
    EXPECT_EQ(l.Find<TEdit>("edName")->Text(), "edName");
    EXPECT_EQ(static_cast<TForm*>(root)->Caption(), "Orders");

    // Events are kept by the handler's name.
    EXPECT_EQ(l.Binding->HandlerName(l.Find("edName"), "OnChange"), "edNameChange");
    // An event without a handler gives an empty name and not an error.
    EXPECT_EQ(l.Binding->HandlerName(l.Find("edName"), "OnClick"), "");

    // Nothing was changed, so the sync must leave the text alone to the byte: line ends, the
    // unknown property, the unknown object and values that equal their defaults.
    EXPECT_EQ(l.Written(), kOrders);
}

TEST(FormBinding, AChangedPropertyRewritesThatPropertyAlone) {
    // One change to a component, and the one piece of text that may differ in the file because of
    // it.
    struct Case {
        const char* What;
        std::function<void(TLoaded&)> Change;
        const char* From; // in the file
        const char* To;   // in what is saved
    };
    // Where a line occurs more than once, From takes in its neighbours. "      Left = 8" stands in
    // both edName and grdLines, and the Top = 8 after it picks the edit. The font colour stands in
    // the form and in the memo, and the height of -13 picks the memo.
    const Case cases[] = {
        {"a string", [](TLoaded& l) { l.Find<TEdit>("edName")->SetText("Customer"); },
         "      Text = 'edName'\r\n", "      Text = 'Customer'\r\n"},
        {"an integer", [](TLoaded& l) { l.Find<TEdit>("edName")->SetLeft(16); },
         "      Left = 8\r\n      Top = 8\r\n", "      Left = 16\r\n      Top = 8\r\n"},
        {"a dotted property",
         [](TLoaded& l) { l.Find<TMemo>("memNotes")->Font()->SetName("Lucida Console"); },
         "    Font.Name = 'Courier New'\r\n", "    Font.Name = 'Lucida Console'\r\n"},
        {"a string list", [](TLoaded& l) { l.Find<TMemo>("memNotes")->Lines()->Add("three"); },
         "      'two')\r\n", "      'two'\r\n      'three')\r\n"},
        {"a field's size", [](TLoaded& l) { l.Find<TField>("tblOrdersCustNo")->SetSize(10); },
         "      Size = 8\r\n", "      Size = 10\r\n"},
        // Properties the file did not have come last among the object's properties.
        {"an enumeration from its default",
         [](TLoaded& l) { l.Find<TPanel>("pnlTop")->SetBevelOuter(bvNone); },
         "      end>\r\n    object edName",
         "      end>\r\n    BevelOuter = bvNone\r\n    object edName"},
        {"a set",
         [](TLoaded& l) {
             // The file has no Anchors line, so the edit starts with the default set. Adding
             // akRight makes it differ, and the whole set is written, not just the new member.
             l.Find<TEdit>("edName")->SetAnchors(AnchorBit(akLeft) | AnchorBit(akTop) |
                                                 AnchorBit(akRight));
         },
         "      OnChange = edNameChange\r\n",
         "      OnChange = edNameChange\r\n      Anchors = [akLeft, akTop, akRight]\r\n"},
        {"a named integer", [](TLoaded& l) { l.Find<TMemo>("memNotes")->Font()->SetColor(clNavy); },
         "    Font.Color = clWindowText\r\n    Font.Height = -13",
         "    Font.Color = clNavy\r\n    Font.Height = -13"},
        // Back to its default, a property leaves the file.
        {"a string emptied", [](TLoaded& l) { l.Find<TTable>("tblOrders")->SetTableName(""); },
         "    TableName = 'orders.db'\r\n", ""},
        {"a reference cleared",
         [](TLoaded& l) { l.Find<TDataSource>("dsOrders")->SetDataSet(nullptr); },
         "    DataSet = tblOrders\r\n", ""},
        {"the position of a component that is no control",
         [](TLoaded& l) { l.Find("dsOrders")->SetDesignLeft(32); },
         "    DataSet = tblOrders\r\n    Left = 24\r\n",
         "    DataSet = tblOrders\r\n    Left = 32\r\n"},
    };
    // Each case starts from a fresh load, so no change can hide or cause another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TLoaded l = Load(kOrders);
        c.Change(l);
        // The first sync must also take the new value as the one to compare with next time. The
        // second write below would otherwise add the same change again.
        std::string written = l.Written();
        std::string want = Replaced(kOrders, c.From, c.To);
        EXPECT_TRUE(written == want) << formtest::Visible(written);
        // A second save writes the same.
        EXPECT_TRUE(l.Written() == want);
    }
}

// Four changes to which objects there are and where. Each is checked in the form text and in the
// field changes, which are what the unit's class declaration needs to follow the form.
TEST(FormBinding, DeletedRenamedAndMovedComponents) {
    using unitsource::TFieldChange;
    {
        SCOPED_TRACE("deleted");
        TLoaded l = Load(kOrders);
        // Destroying the component is enough: it leaves its owner, and the next sync finds it gone
        // and drops its object.
        delete l.Find("memNotes");
        // The two objects are neighbours in the file, so cutting from one header to the next
        // removes exactly the memo.
        size_t from = kOrders.find("  object memNotes");
        size_t to = kOrders.find("  object dsOrders");
        std::string want(kOrders);
        want.erase(from, to - from);
        EXPECT_TRUE(l.Written() == want);
        auto changes = l.Binding->TakeFieldChanges();
        // One component went, so one field goes. The change carries the field's name, as the
        // component cannot be asked any more.
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].Kind, TFieldChange::Remove);
        EXPECT_EQ(changes[0].Name, "memNotes");
    }
    {
        SCOPED_TRACE("deleted with what was read inside it");
        TLoaded l = Load(kOrders);
        delete l.Find("pnlTop");
        size_t from = kOrders.find("  object pnlTop");
        size_t to = kOrders.find("  object memNotes");
        std::string want(kOrders);
        want.erase(from, to - from);
        // What follows from it changes too: the reference to the edit, the memo's tab order.
        want = Replaced(want, "    FocusControl = edName\r\n", "");
        // The panel had tab order 0 and the memo 1. With the panel gone the memo moves up to 0,
        // and the file follows although nobody set the property.
        want = Replaced(want, "    TabOrder = 1\r\n", "    TabOrder = 0\r\n");
        EXPECT_TRUE(l.Written() == want) << formtest::Visible(l.Written());
        // Also the unknown object and the label inside it, which no control parented.
        EXPECT_EQ(l.Find("grdLines"), nullptr);
        // These are gone as components too, not just from the text. The grid's real class is
        // unknown, so what it held must go by the nesting of the file.
        EXPECT_EQ(l.Find("lblInGrid"), nullptr);
        std::vector<std::string> removed;
        for (const auto& c : l.Binding->TakeFieldChanges()) {
            EXPECT_EQ(c.Kind, TFieldChange::Remove);
            removed.push_back(c.Name);
        }
        // Sorted because the order in which the removals are reported is not part of what is
        // checked.
        std::sort(removed.begin(), removed.end());
        EXPECT_EQ(removed, (std::vector<std::string>{"edName", "grdLines", "lblInGrid", "pnlTop"}));
        // The label that pointed at the edit lets go of it.
        EXPECT_EQ(l.Find<TLabel>("lblName")->FocusControl(), nullptr);
    }
    {
        SCOPED_TRACE("renamed: its header, the references to it, and a text that follows it");
        TLoaded l = Load(kOrders);
        // The text of the edit equals its name, so it follows the rename. The handler edNameChange
        // also begins with the old name but is a method of its own, and it must stay: nothing
        // below replaces it in the expected text.
        l.Find("edName")->SetName("edCustomer");
        std::string want = Replaced(kOrders, "object edName: TEdit", "object edCustomer: TEdit");
        want = Replaced(want, "FocusControl = edName", "FocusControl = edCustomer");
        want = Replaced(want, "Text = 'edName'", "Text = 'edCustomer'");
        EXPECT_TRUE(l.Written() == want) << formtest::Visible(l.Written());
        auto changes = l.Binding->TakeFieldChanges();
        // A rename is a single change, not a removal and an addition, so the declaration can be
        // kept and given a new name. Value holds that new name.
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].Kind, TFieldChange::Rename);
        EXPECT_EQ(changes[0].Value, "edCustomer");
    }
    {
        SCOPED_TRACE("moved to another parent: written there anew, with all it had");
        TLoaded l = Load(kOrders);
        auto* edit = l.Find<TEdit>("edName");
        // Only the parent changes; the owner is the root before and after. In the file, however,
        // an object stands inside its parent, so the entry has to move.
        edit->SetParent(static_cast<TForm*>(l.Root.get()));
        std::string written = l.Written();
        // Four spaces are the indent it had inside the panel. At its new place under the root it
        // has two, so this finds only a copy left behind.
        EXPECT_EQ(written.find("    object edName"), std::string::npos);
        size_t at = written.find("  object edName: TEdit\r\n");
        ASSERT_NE(at, std::string::npos) << written;
        // It lands after tblOrders, the last object of the root, like a newly added one.
        EXPECT_GT(at, written.find("  object tblOrders"));
        std::string_view moved = std::string_view(written).substr(at);
        // The event exists only as a name kept by the binding, not as a value of the control, so
        // it would be lost if the entry were rebuilt from the component alone.
        EXPECT_NE(moved.find("    OnChange = edNameChange\r\n"), std::string::npos) << moved;
        EXPECT_NE(moved.find("    Text = 'edName'\r\n"), std::string::npos) << moved;
        // A class lists its components without regard to parents, so the unit has nothing to
        // follow here.
        EXPECT_TRUE(l.Binding->TakeFieldChanges().empty());
        // A text that cannot be read would end the test with an exception.
        ReadFormText(written); // and it reads
    }
}

// A change is found by comparing values, not digests of them: these pairs once gave the same
// 48-bit digest, and the edit was lost on save. Each is changed, saved, and changed back.
TEST(FormBinding, AChangeToAValueOfTheSameDigestIsWritten) {
    // First and Second are the lines as the file holds them, and Set switches the component
    // between the two values they stand for.
    struct Case {
        const char* What;
        std::function<void(TLoaded&, bool)> Set; // to the second value, or back to the first
        const char* First;
        const char* Second;
    };
    const Case cases[] = {
        {"an integer",
         [](TLoaded& l, bool second) { l.Find<TEdit>("edA")->SetLeft(second ? 37174567 : 322292); },
         "    Left = 322292\n", "    Left = 37174567\n"},
        {"a string",
         [](TLoaded& l, bool second) {
             l.Find<TEdit>("edA")->SetText(second ? "Caption 26389398" : "Caption 3649430");
         },
         "    Text = 'Caption 3649430'\n", "    Text = 'Caption 26389398'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The file starts out with the first value, so the load itself makes that the value to
        // compare with.
        const std::string text = std::string("object Form1: TForm1\n"
                                             "  object edA: TEdit\n") +
                                 c.First + "  end\nend\n";
        TLoaded l = Load(text);
        c.Set(l, true);
        EXPECT_EQ(l.Written(), Replaced(text, c.First, c.Second));
        // The way back counts as well. After the save the comparison has to be with the second
        // value: measured against the value first loaded, this would look like no change and the
        // file would keep the second.
        c.Set(l, false);
        EXPECT_EQ(l.Written(), text);
    }
}

// Syncs one after another, components going and values set between them: each writes what
// changed since the one before, however many stored values the components before it gained.
TEST(FormBinding, EachSyncWritesTheChangesSinceTheLast) {
    // Three labels of the same class with one property each, so a mix-up between neighbours would
    // show as a wrong caption or a wrong label missing.
    constexpr std::string_view kText = "object Form1: TForm1\n"
                                       "  object lblA: TLabel\n"
                                       "    Caption = 'a'\n"
                                       "  end\n"
                                       "  object lblB: TLabel\n"
                                       "    Caption = 'b'\n"
                                       "  end\n"
                                       "  object lblC: TLabel\n"
                                       "    Caption = 'c'\n"
                                       "  end\n"
                                       "end\n";
    TLoaded l = Load(kText);
    auto* a = l.Find<TLabel>("lblA");
    // None of these properties is in the file, so lblA, the first component, gains several stored
    // values at once. Anything kept for the labels after it by position would shift.
    a->SetBounds(5, 6, 70, 80);
    a->SetTag(9);
    a->SetHint("hint");
    delete l.Find("lblC");
    // The text is not needed; the call is here for its sync, which sets the state that the next
    // one compares with.
    l.Written();
    // lblB comes after the label that grew and before the one that went. An emptied caption is
    // back at its default, so the property has to leave the object.
    l.Find<TLabel>("lblB")->SetCaption("");
    a->SetTag(10);
    // Reads the result back and asks the document, so the checks do not depend on the order or the
    // format in which the new properties are written.
    FormDocument doc = ReadFormText(l.Written());
    ASSERT_NE(doc.Root().FindChild("lblB"), nullptr);
    EXPECT_EQ(doc.Root().FindChild("lblB")->FindProperty("Caption"), nullptr);
    EXPECT_EQ(doc.Root().FindChild("lblC"), nullptr);
    const FormObject* written = doc.Root().FindChild("lblA");
    ASSERT_NE(written, nullptr);
    ASSERT_NE(written->FindProperty("Tag"), nullptr);
    // 9 was written by the first sync and 10 has to replace it. The hint was not touched in
    // between and must still be there.
    EXPECT_EQ(written->FindProperty("Tag")->Value().AsInteger(), 10);
    ASSERT_NE(written->FindProperty("Hint"), nullptr);
}

// New components as the original IDE writes them: published properties that differ from
// their defaults in declaration order, then children, each in the object of its parent.
TEST(FormBinding, NewComponentsAreWrittenUnderTheirParents) {
    TLoaded l = Load(kOrders);
    auto* panel = l.Find<TPanel>("pnlTop");
    // Made with the root as owner, which will destroy it, so there is no delete here. The owner
    // does not decide the place in the file; the parent set two lines below does.
    auto* edit = new TDBEdit(l.Root.get());
    edit->SetName("dbeCustNo");
    edit->SetParent(panel);
    edit->SetBounds(140, 8, 121, 21);
    edit->SetDataField("CustNo");
    edit->SetDataSource(l.Find<TDataSource>("dsOrders"));
    auto* label = new TLabel(l.Root.get());
    label->SetName("lblCustNo");
    label->SetParent(panel);
    // The caption holds an apostrophe, which a form file uses to quote strings, and a character
    // outside ASCII given as its UTF-8 bytes. The writer has to encode both.
    label->SetCaption("Cust No (it's a \xE2\x89\xA5 code)");
    // A reference from one new component to another, beside those to components that the file
    // already had.
    label->SetFocusControl(edit);
    auto* field = new TStringField(l.Root.get());
    field->SetName("tblOrdersCompany");
    field->SetFieldName("Company");
    field->SetSize(30);
    // A field is no control and has no parent; its dataset takes that role. This call is what puts
    // the object inside tblOrders and not directly under the root.
    field->SetDataSet(l.Find<TTable>("tblOrders"));
    auto* source = new TDataSource(l.Root.get());
    source->SetName("dsCustomers");
    source->SetDataSet(l.Find<TTable>("tblOrders"));
    // A component that is no control has its position after its published properties.
    source->SetDesignLeft(88);
    source->SetDesignTop(200);

    std::string written = l.Written();
    // The golden file fixes the exact text of the additions. The part after it checks separately
    // that the rest of the file was left alone.
    EXPECT_TRUE(formtest::MatchesGolden(written, "binding_added.dfm"));
    // Only the new objects were added.
    std::string without = written;
    // Cuts each new object out again. The start is the beginning of its header line, and the
    // spaces before "object" give its indent, 4 for dbeCustNo. The end is the first "end" line
    // with that same indent, since anything nested ends deeper. The length adds 2 for the line
    // break before that line, the indent, and 5 for "end" with its own line break.
    for (const char* name : {"dbeCustNo", "lblCustNo", "tblOrdersCompany", "dsCustomers"}) {
        size_t at = without.find(std::string("object ") + name);
        ASSERT_NE(at, std::string::npos) << name;
        size_t begin = without.rfind("\r\n", at) + 2;
        size_t indent = at - begin;
        size_t end = without.find("\r\n" + std::string(indent, ' ') + "end\r\n", at);
        without.erase(begin, end + 2 + indent + 5 - begin);
    }
    EXPECT_TRUE(without == kOrders) << formtest::Visible(without);

    auto changes = l.Binding->TakeFieldChanges();
    std::vector<std::string> added;
    for (const auto& c : changes)
        added.push_back(c.Name + ": " + c.Value);
    // Each addition carries the name and the class, all that a field declaration needs. The order
    // is that in which the components were made above.
    EXPECT_EQ(added, (std::vector<std::string>{"dbeCustNo: TDBEdit", "lblCustNo: TLabel",
                                               "tblOrdersCompany: TStringField",
                                               "dsCustomers: TDataSource"}));
}

// References within the module are written with the plain name. This text and the next have bare
// line feeds where kOrders has carriage returns too, and a sync without changes must keep that as
// well.
constexpr std::string_view kData = "object dmData: TdmData\n"
                                   "  OldCreateOrder = False\n"
                                   "  Height = 150\n"
                                   "  Width = 215\n"
                                   "  object tblOrders: TTable\n"
                                   "    TableName = 'orders.db'\n"
                                   "  end\n"
                                   "  object dsOrders: TDataSource\n"
                                   "    DataSet = tblOrders\n"
                                   "  end\n"
                                   "end\n";

// Both references name the module and the component. dbeOrderNo could also refer to dsLocal in its
// own form, and the test uses that to compare the two ways of writing a reference.
constexpr std::string_view kEntry = "object frmEntry: TfrmEntry\n"
                                    "  Caption = 'Entry'\n"
                                    "  object dbeOrderNo: TDBEdit\n"
                                    "    DataField = 'OrderNo'\n"
                                    "    DataSource = dmData.dsOrders\n"
                                    "  end\n"
                                    "  object dsLocal: TDataSource\n"
                                    "    DataSet = dmData.tblOrders\n"
                                    "  end\n"
                                    "end\n";

// Goes through both orders of opening. First the form is open and the module comes, goes and
// leaves its names behind; then the module is there before the form is read.
TEST(FormBinding, ReferencesToAnotherModuleFollowItsOpeningAndClosing) {
    TModules modules;
    TLoaded entry = Load(kEntry, &modules);
    auto* edit = entry.Find<TDBEdit>("dbeOrderNo");
    auto* local = entry.Find<TDataSource>("dsLocal");
    // While dmData is closed the references are text only, and written back as read.
    EXPECT_EQ(edit->DataSource(), nullptr);
    EXPECT_TRUE(entry.Written() == kEntry);

    {
        TLoaded data = Load(kData, &modules, TDataModule::ClassInfo(), "Data.dfm");
        EXPECT_EQ(data.Root->ClassName(), "TdmData");
        EXPECT_TRUE(data.Root->InheritsFrom(TDataModule::ClassInfo()));
        // The form was read while dmData was closed, so it has to be told. A load only enters the
        // module in the list and does not reach bindings that exist already.
        entry.Binding->ModuleOpened(*data.Root);
        EXPECT_EQ(edit->DataSource(), data.Find("dsOrders"));
        EXPECT_EQ(local->DataSet(), data.Find("tblOrders"));
        EXPECT_TRUE(entry.Written() == kEntry);
        // The module being referred to from outside must not change how it is written itself.
        EXPECT_TRUE(data.Written() == kData);
        // Taken out before the end of the block destroys the root, so that the finder does not
        // return it any more.
        modules.Roots.erase("dmData");
    }
    // Closed again: the components let go, the text stays.
    EXPECT_EQ(edit->DataSource(), nullptr);
    EXPECT_EQ(local->DataSet(), nullptr);
    // A cleared reference normally leaves the file. Here the component was not changed by the
    // user, its target went away, and the name has to survive for the next opening.
    EXPECT_TRUE(entry.Written() == kEntry);

    // A module open before this one resolves at once; a new reference into it is written
    // qualified, one to this module's own component plainly.
    TLoaded data = Load(kData, &modules, TDataModule::ClassInfo(), "Data.dfm");
    // No call to ModuleOpened this time: the finder answers during the load.
    TLoaded again = Load(kEntry, &modules);
    auto* edit2 = again.Find<TDBEdit>("dbeOrderNo");
    EXPECT_EQ(edit2->DataSource(), data.Find("dsOrders"));
    again.Find<TDataSource>("dsLocal")->SetDataSet(data.Find<TTable>("tblOrders"));
    // Now both ends are in the same form, so the name is written without the module in front of
    // it.
    edit2->SetDataSource(again.Find<TDataSource>("dsLocal"));
    std::string want = Replaced(kEntry, "DataSource = dmData.dsOrders", "DataSource = dsLocal");
    EXPECT_TRUE(again.Written() == want) << again.Written();
    // Back to the other module, and the qualified form returns, so the text is again the one that
    // was read.
    edit2->SetDataSource(data.Find<TDataSource>("dsOrders"));
    EXPECT_TRUE(again.Written() == kEntry);
}

// Many components with references into another module, to many of its components, through
// deletions, new references and the module closing and opening again: each keeps its own.
TEST(FormBinding, ManyReferencesToAnotherModuleEachKeepTheirOwnTarget) {
    // The names wrap around: edits 0, 80 and 160 all refer to ds0. As only even edits have a
    // reference at first, 40 of the sources are in use, each by three edits. Several edits sharing
    // a target shows whether one edit's change spills over to the others.
    constexpr int kSources = 80, kEdits = 240;
    auto source = [](int i) { return "ds" + std::to_string(i % kSources); };
    auto editName = [](int i) { return "dbe" + std::to_string(i); };
    std::string dataText = "object dmData: TdmData\n";
    for (int k = 0; k < kSources; ++k)
        dataText += "  object " + source(k) + ": TDataSource\n  end\n";
    dataText += "end\n";
    // Every other edit refers to one of the sources; the rest to none.
    std::string entryText = "object frmMany: TfrmMany\n";
    for (int i = 0; i < kEdits; ++i) {
        entryText += "  object " + editName(i) + ": TDBEdit\n";
        entryText += "    DataField = 'F" + std::to_string(i) + "'\n";
        if (i % 2 == 0)
            entryText += "    DataSource = dmData." + source(i) + "\n";
        entryText += "  end\n";
    }
    entryText += "end\n";
    // Each edit the written file holds, with the reference it writes.
    auto written = [](TLoaded& l) {
        std::map<std::string, std::string> refs;
        FormDocument doc = ReadFormText(l.Written());
        for (const FormObject& child : doc.Root().Children()) {
            const FormProperty* p = child.FindProperty("DataSource");
            refs[std::string(child.Name())] = p ? std::string(p->Value().AsIdentifier()) : "";
        }
        return refs;
    };

    TModules modules;
    TLoaded entry = Load(entryText, &modules);
    EXPECT_TRUE(entry.Written() == entryText);
    std::map<std::string, std::string> want;
    std::map<int, TDBEdit*> edits;
    for (int i = 0; i < kEdits; ++i) {
        // Takes out edits 1, 4, 7 and so on, 80 of the 240. Some had a reference and some had
        // none, and the gaps are spread over the whole form, so whatever the binding keeps per
        // component has to stay matched to the right one.
        if (i % 3 == 1) {
            delete entry.Find(editName(i).c_str());
            continue;
        }
        edits[i] = entry.Find<TDBEdit>(editName(i).c_str());
        want[editName(i)] = i % 2 == 0 ? "dmData." + source(i) : "";
    }
    // Asked before the next sync, so the lookup from component to object must already be right
    // with the deletions not yet carried into the document.
    for (auto [i, edit] : edits) {
        const FormObject* object = entry.Binding->ObjectOf(edit);
        ASSERT_NE(object, nullptr) << editName(i);
        EXPECT_EQ(object->Name(), editName(i));
    }
    EXPECT_EQ(written(entry), want);

    {
        TLoaded data = Load(dataText, &modules, TDataModule::ClassInfo(), "Data.dfm");
        entry.Binding->ModuleOpened(*data.Root);
        for (auto [i, edit] : edits)
            EXPECT_EQ(edit->DataSource(), i % 2 == 0 ? data.Find(source(i).c_str()) : nullptr)
                << editName(i);
        // Each edit to the next source: new references for half of them, changed ones for
        // the others.
        for (auto [i, edit] : edits) {
            // Edit 6 goes from ds6 to ds7, while edit 3, which had no reference, gets ds4. The
            // last one, 239, wraps around to ds0.
            edit->SetDataSource(data.Find<TDataSource>(source(i + 1).c_str()));
            want[editName(i)] = "dmData." + source(i + 1);
        }
        EXPECT_EQ(written(entry), want);
        // Then, before the next sync, some go, and so does the module.
        for (auto it = edits.begin(); it != edits.end();) {
            // Edits whose number is divisible by 5 go without a sync after them, and then the
            // module goes too. The next sync meets both kinds of change together. erase returns
            // the next entry, so the loop does not step past it.
            if (it->first % 5 == 0) {
                want.erase(editName(it->first));
                delete it->second;
                it = edits.erase(it);
            } else {
                ++it;
            }
        }
        modules.Roots.erase("dmData");
    }
    // Every remaining edit had a source before the module closed, and all must have let go of it.
    // The pointers would otherwise lead to destroyed components.
    for (auto [i, edit] : edits)
        EXPECT_EQ(edit->DataSource(), nullptr) << editName(i);
    // The names written now are those set while the module was open, not those read from the file
    // at the start.
    EXPECT_EQ(written(entry), want);

    TLoaded data = Load(dataText, &modules, TDataModule::ClassInfo(), "Data.dfm");
    entry.Binding->ModuleOpened(*data.Root);
    // On reopening, each edit finds the source it was last given, also the ones whose reference
    // did not exist when the form was loaded.
    for (auto [i, edit] : edits)
        EXPECT_EQ(edit->DataSource(), data.Find(source(i + 1).c_str())) << editName(i);
    EXPECT_EQ(written(entry), want);
}

// Records what it sees while it is read.
class TLoadProbe : public TComponent {
    ZV_CLASS(TLoadProbe, TComponent)
    using TComponent::TComponent;

    int Value() const { return FValue; }
    // Notes the state at the moment of the call, since the loading flag is gone by the time a test
    // can look.
    void SetValue(int v) {
        FValue = v;
        LoadingWhenSet = HasState(csLoading);
    }
    TComponent* Buddy() const { return FBuddy; }
    void SetBuddy(TComponent* v) { FBuddy = v; }

    bool LoadingWhenSet = false;
    int LoadedCalls = 0;
    // What Buddy was when Loaded ran. Compared with the final value, it tells whether references
    // were set before or after that call.
    TComponent* BuddyWhenLoaded = nullptr;

protected:
    void Loaded() override {
        TComponent::Loaded();
        // A counter and not a flag, so that a second call would show.
        ++LoadedCalls;
        BuddyWhenLoaded = FBuddy;
    }

private:
    int FValue = 0;
    TComponent* FBuddy = nullptr;
};

// Publishes the two properties under the names used in the form text; without this the reader
// would have nowhere to put them. The word template is needed because the type of b depends on the
// generic lambda.
ZV_IMPLEMENT_CLASS(TLoadProbe, [](auto& b) {
    b.Int("Value", &TLoadProbe::Value, &TLoadProbe::SetValue);
    b.template Object<TComponent>("Buddy", &TLoadProbe::Buddy, &TLoadProbe::SetBuddy);
})

TEST(FormBinding, ComponentsAreLoadingWhileReadAndLoadedOnceAfterTheirReferences) {
    // The reader finds classes by name, so the probe must be registered before the load, or the
    // objects would become placeholders. The block ends before the class is unregistered, so no
    // instance outlives its registration.
    RegisterClass(TLoadProbe::ClassInfo());
    {
        TLoaded l = Load("object Form1: TForm1\n"
                         "  object Probe1: TLoadProbe\n"
                         "    Value = 7\n"
                         "    Buddy = Later1\n"
                         "  end\n"
                         "  object Later1: TLoadProbe\n"
                         "  end\n"
                         "end\n");
        auto* probe = l.Find<TLoadProbe>("Probe1");
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->Value(), 7);
        EXPECT_TRUE(probe->LoadingWhenSet);
        EXPECT_EQ(probe->LoadedCalls, 1);
        // Later1 comes after Probe1 in the file. Buddy being set already when Loaded ran means
        // that Loaded waits until the whole form is read and its references are resolved.
        EXPECT_EQ(probe->BuddyWhenLoaded, l.Find("Later1"));
        EXPECT_FALSE(probe->HasState(csLoading));
        EXPECT_FALSE(l.Root->HasState(csLoading));
        EXPECT_TRUE(probe->HasState(csDesigning));
    }
    // Registration is shared by the whole program, so it is taken back for the tests that follow.
    UnRegisterClass(TLoadProbe::ClassInfo());
}

TEST(FormBinding, ABadComponentNameKeepsTheFormFromLoading) {
    struct Case {
        const char* Text;
        const char* Message;
    };
    const Case cases[] = {
        {"object Form1: TForm1\n  object A: TLabel\n  end\n  object a: TEdit\n  end\nend\n",
         "Dup.dfm(4,3): A component named a already exists"},
        {"object Form1: TForm1\n  object Form1: TLabel\n  end\n  object Form1: TEdit\n  end\nend\n",
         "Dup.dfm(4,3): A component named Form1 already exists"},
    };
    for (const Case& c : cases) {
        try {
            // Reaching the line after this one means that the load went through. That is recorded
            // without leaving the loop, so the other case is still tried.
            Load(c.Text, nullptr, nullptr, "Dup.dfm");
            ADD_FAILURE() << "no error for " << c.Text;
        } catch (const EFormLoadError& e) {
            EXPECT_EQ(std::string(e.what()), c.Message);
        }
    }
}

// A form that no file holds yet: the first sync writes all of it.
TEST(FormBinding, AnAdoptedFormIsWrittenWhole) {
    // A designed form reports the class name given here although no such class is compiled in; its
    // behaviour is that of TForm.
    auto form = std::make_unique<TDesignedForm>(DesignedClass("TfrmNew", TForm::ClassInfo()));
    form->SetName("frmNew");
    form->SetCaption("New");
    // Owned by the form, so the reset at the end of the test destroys it too.
    auto* edit = new TEdit(form.get());
    edit->SetName("edFirst");
    edit->SetParent(form.get());
    // The form is passed by reference and stays the caller's, unlike after a load, where the
    // binding hands out the root it built. The flavour is chosen here since there is no file to
    // take it from.
    auto binding = TFormBinding::Adopt(*form, FormFlavour::Lazarus, "TfrmNew", nullptr);
    binding->Sync();
    std::string written = WriteFormText(binding->Document());
    EXPECT_TRUE(formtest::MatchesGolden(written, "binding_adopted.lfm"));
    // Reading it back shows that the text is not just equal to the golden file but a valid form
    // that holds the edit.
    FormDocument back = ReadFormText(written, "New.lfm");
    EXPECT_NE(back.Root().FindChild("edFirst"), nullptr);
    // The form may go before its binding. The binding has to notice and give null for its root,
    // not a pointer to the destroyed form.
    form.reset();
    EXPECT_EQ(binding->Root(), nullptr);
}

} // namespace
