// What stands in for the classes the stand-in does not have, read from a form file: a box at
// its place holding its controls, a dataset with its fields, a field with the common field
// properties, an icon; and how the file comes back.

#include "host/formfile/placeholder.h"

#include "formtext/formreader.h"
#include "formtext/formwriter.h"
#include "host/formfile/formbinding.h"
#include "host/formfile/loadedform.h"

#include "platform/classes/typinfo.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/label.h"
#include "platform/controls/panel.h"
#include "platform/controls/splitter.h"
#include "platform/db/datasource.h"
#include "platform/db/morefields.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Controls and datasets of libraries the stand-in lacks, as real forms hold them.
constexpr std::string_view kThirdParty = "object frmCustomers: TfrmCustomers\r\n"
                                         "  Left = 0\r\n"
                                         "  Top = 0\r\n"
                                         "  ClientHeight = 300\r\n"
                                         "  ClientWidth = 400\r\n"
                                         "  object pnlTop: TcxGroupBox\r\n"
                                         "    Left = 0\r\n"
                                         "    Top = 0\r\n"
                                         "    Align = alTop\r\n"
                                         "    Caption = 'Customer'\r\n"
                                         "    Style.LookAndFeel = lfFlat\r\n"
                                         "    TabOrder = 0\r\n"
                                         "    Height = 80\r\n"
                                         "    object edName: TEdit\r\n"
                                         "      Left = 8\r\n"
                                         "      Top = 24\r\n"
                                         "      Width = 121\r\n"
                                         "      Height = 21\r\n"
                                         "      TabOrder = 0\r\n"
                                         "    end\r\n"
                                         "  end\r\n"
                                         "  object btnFind: TcxButton\r\n"
                                         "    Left = 312\r\n"
                                         "    Top = 264\r\n"
                                         "    Width = 75\r\n"
                                         "    Height = 25\r\n"
                                         "    Anchors = [akRight, akBottom]\r\n"
                                         "    Visible = False\r\n"
                                         "    OptionsImage.Glyph.Data = {0A000000}\r\n"
                                         "  end\r\n"
                                         "  object qryCustomers: TADOQuery\r\n"
                                         "    Connection = conMain\r\n"
                                         "    Left = 40\r\n"
                                         "    Top = 120\r\n"
                                         "    object qryCustomersName: TIBStringField\r\n"
                                         "      FieldName = 'NAME'\r\n"
                                         "      Origin = 'CUSTOMERS.NAME'\r\n"
                                         "      Size = 40\r\n"
                                         "    end\r\n"
                                         "    object qryCustomersNotes: TWideMemoField\r\n"
                                         "      FieldName = 'NOTES'\r\n"
                                         "      BlobType = ftWideMemo\r\n"
                                         "    end\r\n"
                                         "    object qryCustomersRating: TFDRatingField\r\n"
                                         "      FieldName = 'RATING'\r\n"
                                         "    end\r\n"
                                         "  end\r\n"
                                         "  object qryEmpty: TFDQuery\r\n"
                                         "    Left = 80\r\n"
                                         "    Top = 120\r\n"
                                         "  end\r\n"
                                         "  object dsCustomers: TDataSource\r\n"
                                         "    DataSet = qryCustomers\r\n"
                                         "    Left = 120\r\n"
                                         "    Top = 120\r\n"
                                         "  end\r\n"
                                         "  object conMain: TADOConnection\r\n"
                                         "    LoginPrompt = False\r\n"
                                         "    Left = 160\r\n"
                                         "    Top = 120\r\n"
                                         "  end\r\n"
                                         "  object imgIcons: TcxImageList\r\n"
                                         "    Height = 24\r\n"
                                         "    Width = 24\r\n"
                                         "    Left = 200\r\n"
                                         "    Top = 120\r\n"
                                         "  end\r\n"
                                         "end\r\n";

using TLoaded = formtest::TLoadedForm;

TLoaded Load(std::string_view text) {
    return formtest::LoadForm(text, "Customers.dfm");
}

// The designer tests classes by their class information: for what stands in, and for the
// designed root, it answers as the C++ classes do.
TEST(Placeholders, ClassTestsByClassInformationAnswerAsTheObjectsAre) {
    TLoaded l = Load(kThirdParty);
    std::vector<TComponent*> all{l.Root.get()};
    for (int i = 0; i < l.Root->ComponentCount(); ++i)
        all.push_back(l.Root->Components(i));
    for (TComponent* c : all) {
        SCOPED_TRACE(c->Name() + ": " + c->ClassName());
        EXPECT_EQ(ClassCast<TControl>(c), dynamic_cast<TControl*>(c));
        EXPECT_EQ(ClassCast<TWinControl>(c), dynamic_cast<TWinControl*>(c));
        EXPECT_EQ(ClassCast<TCustomForm>(c), dynamic_cast<TCustomForm*>(c));
        EXPECT_EQ(ClassCast<TDataSet>(c), dynamic_cast<TDataSet*>(c));
        EXPECT_EQ(ClassCast<TField>(c), dynamic_cast<TField*>(c));
    }
    EXPECT_NE(ClassCast<TWinControl>(l.Find("btnFind")), nullptr);
    EXPECT_NE(ClassCast<TDataSet>(l.Find("qryCustomers")), nullptr);
    EXPECT_NE(ClassCast<TField>(l.Find("qryCustomersName")), nullptr);
    EXPECT_NE(ClassCast<TCustomForm>(l.Root.get()), nullptr);
    EXPECT_EQ(ClassCast<TControl>(static_cast<TObject*>(nullptr)), nullptr);
}

TEST(Placeholders, AControlOfAnUnknownClassIsABoxAtItsPlaceHoldingItsControls) {
    TLoaded l = Load(kThirdParty);
    auto* form = dynamic_cast<TWinControl*>(l.Root.get());
    ASSERT_NE(form, nullptr);

    auto* group = l.Find<TPlaceholderControl>("pnlTop");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->ClassName(), "TcxGroupBox");
    EXPECT_TRUE(IsPlaceholder(group));
    EXPECT_EQ(GetClass("TcxGroupBox"), nullptr) << "neither registered nor offered";
    EXPECT_EQ(group->Parent(), form);
    // Aligned to the top of the client area, whatever order the file gives the properties in.
    EXPECT_EQ(group->Align(), alTop);
    // The file gives pnlTop no Width. The 400 is the form's ClientWidth, which alTop makes the box
    // fill, and the 80 is its own Height, listed in the file only after Align.
    EXPECT_EQ(group->BoundsRect(), Bounds(0, 0, 400, 80));
    EXPECT_EQ(l.Find<TEdit>("edName")->Parent(), group);
    EXPECT_EQ(l.Find<TEdit>("edName")->BoundsRect(), Bounds(8, 24, 121, 21));

    auto* button = l.Find<TPlaceholderControl>("btnFind");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->BoundsRect(), Bounds(312, 264, 75, 25));
    // The set in the file replaces the default anchors instead of adding to them; with left or top
    // still in it, the button would stretch rather than move when the form grows.
    EXPECT_EQ(button->Anchors(), AnchorBit(akRight) | AnchorBit(akBottom));
    EXPECT_FALSE(button->Visible());
    // Anchored as the file says: it follows the form's corner.
    form->SetBounds(form->Left(), form->Top(), form->Width() + 20, form->Height() + 10);
    // The form grew by 20 and 10, and with only the right and bottom edges anchored the whole
    // button shifts: 312 + 20 = 332 and 264 + 10 = 274, while its size stays 75 by 25.
    EXPECT_EQ(button->BoundsRect(), Bounds(332, 274, 75, 25));
}

// Follows qryCustomers from the dataset placeholder to its three nested field objects. They must
// become its fields in file order, because the checks pick them by index.
TEST(Placeholders, ADataSetOfAnotherLibraryListsItsPersistentFields) {
    TLoaded l = Load(kThirdParty);
    auto* query = l.Find<TDataSet>("qryCustomers");
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->ClassName(), "TADOQuery");
    EXPECT_TRUE(IsPlaceholder(query));
    // The reference DataSet = qryCustomers in the file is resolved by name to the placeholder
    // itself, so the placeholder must really be a TDataSet and not just a component with that
    // name.
    EXPECT_EQ(l.Find<TDataSource>("dsCustomers")->DataSet(), query);
    ASSERT_EQ(query->FieldCount(), 3);

    // A field class of a dataset library: the common field properties, the type its name says.
    TField* name = query->Fields()[0];
    EXPECT_EQ(name->ClassName(), "TIBStringField");
    EXPECT_TRUE(IsPlaceholder(name));
    EXPECT_EQ(name->FieldName(), "NAME");
    EXPECT_EQ(name->DataType(), ftString);
    EXPECT_EQ(name->Size(), 40);
    // The file states no DisplayWidth; the 40 follows from Size = 40.
    EXPECT_EQ(name->DisplayWidth(), 40);
    // A later library's class that the stand-in has.
    TField* notes = query->Fields()[1];
    EXPECT_NE(dynamic_cast<TWideMemoField*>(notes), nullptr);
    EXPECT_EQ(notes->DataType(), ftWideMemo);
    // A class whose name tells no type is still a field of its dataset.
    TField* rating = query->Fields()[2];
    EXPECT_EQ(rating->ClassName(), "TFDRatingField");
    EXPECT_EQ(rating->DataType(), ftUnknown);
    EXPECT_EQ(rating->FieldName(), "RATING");

    auto* empty = l.Find<TDataSet>("qryEmpty");
    ASSERT_NE(empty, nullptr) << "a dataset by its class, also without fields";
    EXPECT_EQ(empty->FieldCount(), 0);
}

// Besides LoginPrompt conMain has only a position, and imgIcons has a Width and Height too, yet
// neither may turn into a box. A size in the file is therefore not enough by itself to make a
// control.
TEST(Placeholders, ComponentsWithoutAPlaceAreIconsAndKeepTheirProperties) {
    TLoaded l = Load(kThirdParty);
    for (const char* name : {"conMain", "imgIcons"}) {
        SCOPED_TRACE(name);
        TComponent* c = l.Find(name);
        ASSERT_NE(c, nullptr);
        EXPECT_NE(dynamic_cast<TPlaceholderComponent*>(c), nullptr);
        EXPECT_EQ(dynamic_cast<TControl*>(c), nullptr);
    }
}

// The first comparison covers the whole text, including what a placeholder has no property for,
// such as Style.LookAndFeel and the binary OptionsImage.Glyph.Data. A property dropped, reordered
// or spelled in another way anywhere in kThirdParty fails it.
TEST(Placeholders, ComeBackAsReadAndMovedAsTheUserMovesThem) {
    TLoaded l = Load(kThirdParty);
    EXPECT_EQ(l.Written(), kThirdParty);

    // What the box knows of its file changes there alone; the rest stays as read.
    l.Find<TPlaceholderControl>("btnFind")->SetLeft(300);
    std::string expected(kThirdParty);
    const std::string was = "    Left = 312\r\n";
    // Left = 312 occurs once in kThirdParty, on btnFind, so the first match is the right one. The
    // button's other properties must stay as they were, although only its Left was set.
    expected.replace(expected.find(was), was.size(), "    Left = 300\r\n");
    EXPECT_EQ(l.Written(), expected);
}

// PlaceholderKindOf decides from the parsed object alone: its class name, its properties and its
// nested objects. No component is made in this test, so the cases can use invented class names.
TEST(Placeholders, TheFileDecidesWhatStandsForAnObject) {
    struct TCase {
        const char* Text;
        TPlaceholderKind Kind;
    };
    // One of Width, Height, a nested label or a nested object with a size is enough to make TZvBox
    // a control. Left and Top alone leave TZvTimer a component, and TZvImageList stays one in
    // spite of its size. TZvQuery and TkbmMemTable are datasets by name, TZvThing only because a
    // field is nested in it. TDataSetProvider and TLinkControlToField have a telling word in their
    // names but are neither dataset nor field.
    const TCase cases[] = {
        {"object X: TZvBox\r\n  Width = 10\r\nend\r\n", TPlaceholderKind::Control},
        {"object X: TZvBox\r\n  Height = 10\r\nend\r\n", TPlaceholderKind::Control},
        {"object X: TZvBox\r\n  object L: TLabel\r\n  end\r\nend\r\n", TPlaceholderKind::Control},
        {"object X: TZvBox\r\n  object Y: TZvInner\r\n    Width = 5\r\n  end\r\nend\r\n",
         TPlaceholderKind::Control},
        {"object X: TZvTimer\r\n  Left = 8\r\n  Top = 8\r\nend\r\n", TPlaceholderKind::Component},
        {"object X: TZvImageList\r\n  Width = 32\r\n  Height = 32\r\nend\r\n",
         TPlaceholderKind::Component},
        {"object X: TZvQuery\r\nend\r\n", TPlaceholderKind::DataSet},
        {"object X: TkbmMemTable\r\nend\r\n", TPlaceholderKind::DataSet},
        {"object X: TDataSetProvider\r\nend\r\n", TPlaceholderKind::Component},
        {"object X: TZvThing\r\n  object F: TIntegerField\r\n  end\r\nend\r\n",
         TPlaceholderKind::DataSet},
        {"object X: TZvBCDField\r\nend\r\n", TPlaceholderKind::Field},
        {"object X: TLinkControlToField\r\nend\r\n", TPlaceholderKind::Component},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        FormDocument doc = ReadFormText(c.Text, "case.dfm");
        EXPECT_EQ(PlaceholderKindOf(doc.Root()), c.Kind);
    }
}

// The type is read from the class name alone, past a library prefix such as TIB, TFD or TZ. That
// is how a field whose class is not registered still gets a DataType.
TEST(Placeholders, AFieldClassNameTellsItsDataType) {
    struct TCase {
        const char* ClassName;
        TFieldType Type;
    };
    // Several of these names end like another one: WideString like String, FMTBCD like BCD,
    // DateTime like Time, VarBytes like Bytes, LongWord like Word. The longer ending has to win,
    // or TZDateTimeField would come out as ftTime and TZFMTBCDField as ftBCD.
    const TCase cases[] = {
        {"TIBStringField", ftString},
        {"TIBLargeIntField", ftLargeint},
        {"TIBSmallintField", ftSmallint},
        {"TFDAutoIncField", ftAutoInc},
        {"TIBBCDField", ftBCD},
        {"TZFMTBCDField", ftFMTBcd},
        {"TZDateTimeField", ftDateTime},
        {"TZTimeField", ftTime},
        {"TZDateField", ftDate},
        {"TMyWideStringField", ftWideString},
        {"TMyWideMemoField", ftWideMemo},
        {"TIBMemoField", ftMemo},
        {"TZBytesField", ftBytes},
        {"TZVarBytesField", ftVarBytes},
        {"TFDSQLTimeStampField", ftTimeStamp},
        {"TZLongWordField", ftLongWord},
        {"TZWordField", ftWord},
        {"TZByteField", ftByte},
        {"TZRatingField", ftUnknown},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FieldTypeOfClassName(c.ClassName), c.Type) << c.ClassName;
}

// Alignment and anchors while a form is read: each control gets the place its file gives it,
// whatever it had before its properties were all read.
TEST(FormReading, AlignsAndAnchorsOnceTheFormIsRead) {
    // The objects list their bounds before Align or Anchors. The label ends at 250 + 40 = 290, 10
    // short of the right edge of the panel, which is 300 wide; that gap is what akRight has to
    // keep. AutoSize = False keeps the label's 40 by 13 from being refitted to its text.
    constexpr std::string_view text = "object frmSplit: TfrmSplit\r\n"
                                      "  ClientHeight = 200\r\n"
                                      "  ClientWidth = 300\r\n"
                                      "  object pnlLeft: TPanel\r\n"
                                      "    Left = 0\r\n"
                                      "    Height = 100\r\n"
                                      "    Top = 0\r\n"
                                      "    Width = 300\r\n"
                                      "    Align = alTop\r\n"
                                      "    object lblRight: TLabel\r\n"
                                      "      Left = 250\r\n"
                                      "      Top = 8\r\n"
                                      "      Width = 40\r\n"
                                      "      Height = 13\r\n"
                                      "      Anchors = [akTop, akRight]\r\n"
                                      "      AutoSize = False\r\n"
                                      "    end\r\n"
                                      "  end\r\n"
                                      "  object splMiddle: TSplitter\r\n"
                                      "    Left = 0\r\n"
                                      "    Height = 5\r\n"
                                      "    Top = 100\r\n"
                                      "    Width = 300\r\n"
                                      "    Align = alTop\r\n"
                                      "  end\r\n"
                                      "end\r\n";
    // The file's own numbers already agree with the alignment: the panel takes the top 100 pixels
    // and the splitter the 5 below it. Laying the form out after reading must therefore move
    // nothing.
    TLoaded l = Load(text);
    // A splitter aligns left until its file says otherwise; its height is the file's.
    EXPECT_EQ(l.Find<TSplitter>("splMiddle")->BoundsRect(), Bounds(0, 100, 300, 5));
    // The panel's width comes late (the panel is made at its class's size); the label keeps
    // its distance to the right edge the file has.
    EXPECT_EQ(l.Find<TLabel>("lblRight")->BoundsRect(), Bounds(250, 8, 40, 13));
}

} // namespace

namespace {

// What a placeholder takes new controls into: only what holds controls in its file, or what is
// known to be a container by its class; an unknown grid or edit takes none.
TEST(Placeholders, OnlyContainersTakeNewControls) {
    const struct {
        const char* Object;
        bool Takes;
    } cases[] = {
        {"object g: TDBGridEh\n  Width = 200\n  Height = 100\nend\n", false},
        {"object e: TDBEditEh\n  Width = 121\n  Height = 21\nend\n", false},
        {"object g: TIBDynamicGrid\n  Width = 200\nend\n", false},
        {"object t: TCheckTreeView\n  Width = 200\nend\n", false},
        // Its file gives it a control.
        {"object t: TDBGridEh\n  Width = 200\n  object b: TButton\n    Left = 8\n  end\nend\n",
         true},
        {"object p: TJvPanel\n  Width = 200\nend\n", true},
        {"object p: TcxGroupBox\n  Width = 200\nend\n", true},
        {"object p: TcxScrollBox\n  Width = 200\nend\n", true},
        {"object p: TRzPageControl\n  Width = 200\nend\n", true},
        {"object p: TcxTabSheet\n  Width = 200\nend\n", true},
        {"object p: TLayout\n  Size.Width = 200.000000000000000000\nend\n", true},
        {"object p: TTabItem\n  Size.Width = 200.000000000000000000\nend\n", true},
        {"object p: TAdvFlowPanel\n  Width = 200\nend\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Object);
        TLoaded l = Load("object frmCustomers: TfrmCustomers\n  ClientWidth = 400\n" +
                         std::string(c.Object) + "end\n");
        const auto* box = dynamic_cast<TPlaceholderControl*>(l.Root->Components(0));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ((box->ControlStyle() & csAcceptsControls) != 0, c.Takes);
    }
}

} // namespace
