// The unit's declaration of the form class, as the designer reads and edits it.

#include "host/formfile/unitsource.h"

#include "support/formtestutil.h"

#include <gtest/gtest.h>

namespace {

using unitsource::TFieldChange;

// Holds the traps for the search: a forward declaration, a comment with another ancestor, two
// names sharing one type, a trailing comment and a private field. Line breaks are CR LF, so the
// edits made to it must keep them.
constexpr std::string_view kUnit = "unit Orders;\r\n"
                                   "\r\n"
                                   "interface\r\n"
                                   "\r\n"
                                   "uses\r\n"
                                   "  Windows, Forms, StdCtrls, DBCtrls, Db;\r\n"
                                   "\r\n"
                                   "type\r\n"
                                   "  TfrmOrders = class; { a forward declaration }\r\n"
                                   "  // TfrmOrders = class(TFrame) in a comment\r\n"
                                   "  TfrmOrders = class(TForm)\r\n"
                                   "    lblName: TLabel;\r\n"
                                   "    edName: TEdit; // the customer's name\r\n"
                                   "    dsOrders, dsLines: TDataSource;\r\n"
                                   "    procedure edNameChange(Sender: TObject);\r\n"
                                   "  private\r\n"
                                   "    FCount: Integer;\r\n"
                                   "  public\r\n"
                                   "    procedure Refresh;\r\n"
                                   "  end;\r\n"
                                   "\r\n"
                                   "implementation\r\n"
                                   "\r\n"
                                   "{$R *.DFM}\r\n"
                                   "\r\n"
                                   "end.\r\n";

TEST(UnitSource, FindsTheClassItsAncestorAndItsPublishedFields) {
    // Pascal names ignore case, so the lower-case spelling finds TfrmOrders. The forward
    // declaration and the comment ahead of the real one must be passed over, or the ancestor would
    // be empty or TFrame.
    auto decl = unitsource::FindClass(kUnit, "tfrmorders");
    ASSERT_TRUE(decl);
    EXPECT_EQ(decl->Ancestor, "TForm");
    std::vector<std::string> fields;
    for (const auto& f : decl->Fields)
        fields.push_back(f.Name + ": " + f.Type);
    // dsOrders and dsLines come as two entries with the same type. FCount is left out because it
    // stands after private, and the procedures because they are no fields.
    EXPECT_EQ(fields, (std::vector<std::string>{"lblName: TLabel", "edName: TEdit",
                                                "dsOrders: TDataSource", "dsLines: TDataSource"}));
    EXPECT_FALSE(unitsource::FindClass(kUnit, "TfrmOther"));

    struct Case {
        const char* Text;
        const char* Class;
        const char* Ancestor;
    };
    // The unit name in front of an ancestor is dropped and the interfaces after it are ignored, so
    // Vcl.Forms.TForm, IUnknown gives TForm. A class without a parent list gives an empty
    // ancestor, not a failed search. Text in strings and comments and a class of declaration do
    // not count as the class.
    const Case cases[] = {
        {"type TdmData = class(TDataModule) end;", "TdmData", "TDataModule"},
        {"type TForm1 = class(Vcl.Forms.TForm, IUnknown) end;", "TForm1", "TForm"},
        {"type TForm1 = class(TForm);", "TForm1", "TForm"},
        {"type TForm1 = class end;", "TForm1", ""},
        {"const S = 'TForm1 = class(TFrame)'; type TForm1 = class(TForm) end;", "TForm1", "TForm"},
        {"type TForm1 = class of TForm; TForm1 = class(TDataModule) end;", "TForm1", "TDataModule"},
        {"(* TForm1 = class(TFrame) *) type\n  TForm1 = class(TForm)\n  end;", "TForm1", "TForm"},
    };
    for (const Case& c : cases) {
        auto d = unitsource::FindClass(c.Text, c.Class);
        ASSERT_TRUE(d) << c.Text;
        EXPECT_EQ(d->Ancestor, c.Ancestor) << c.Text;
    }
}

// Each case states its edit as one replacement in kUnit: From is the text as it stands, To what it
// becomes. Everything outside it must come back unchanged.
TEST(UnitSource, FieldsAreAddedRemovedAndRenamedAsTheIdeDoes) {
    struct Case {
        const char* What;
        std::vector<TFieldChange> Changes;
        const char* From;
        const char* To;
    };
    // Names match in any case, as DSORDERS does. In the last case each change is passed over:
    // edname is already declared, FCount is not published, Missing does not exist, and lblName
    // cannot become edName, which is taken.
    const Case cases[] = {
        {"added after the last field, indented like it",
         {{TFieldChange::Add, "dbeCustNo", "TDBEdit"}},
         "    dsOrders, dsLines: TDataSource;\r\n",
         "    dsOrders, dsLines: TDataSource;\r\n    dbeCustNo: TDBEdit;\r\n"},
        {"removed with its line and comment",
         {{TFieldChange::Remove, "edName", ""}},
         "    edName: TEdit; // the customer's name\r\n",
         ""},
        {"removed from a declaration of two",
         {{TFieldChange::Remove, "dsLines", ""}},
         "    dsOrders, dsLines: TDataSource;",
         "    dsOrders: TDataSource;"},
        {"the first of two removed",
         {{TFieldChange::Remove, "DSORDERS", ""}},
         "    dsOrders, dsLines: TDataSource;",
         "    dsLines: TDataSource;"},
        {"renamed",
         {{TFieldChange::Rename, "lblName", "lblCustomer"}},
         "    lblName: TLabel;",
         "    lblCustomer: TLabel;"},
        {"in order",
         {{TFieldChange::Add, "A1", "TEdit"}, {TFieldChange::Add, "A2", "TLabel"}},
         "TDataSource;\r\n",
         "TDataSource;\r\n    A1: TEdit;\r\n    A2: TLabel;\r\n"},
        {"nothing to act on: a field declared, or one that is not",
         {{TFieldChange::Add, "edname", "TEdit"},
          {TFieldChange::Remove, "FCount", ""},
          {TFieldChange::Rename, "Missing", "Other"},
          {TFieldChange::Rename, "lblName", "edName"}},
         "",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::string want(kUnit);
        // An empty From means that the unit must come back exactly as it was.
        if (*c.From) {
            size_t at = want.find(c.From);
            ASSERT_NE(at, std::string::npos);
            want.replace(at, std::string_view(c.From).size(), c.To);
        }
        // The changes run in list order, so A2 is put under A1, which by then is the last field.
        std::string got = unitsource::ApplyFieldChanges(kUnit, "TfrmOrders", c.Changes);
        EXPECT_EQ(formtest::Visible(got), formtest::Visible(want));
    }
}

TEST(UnitSource, AFirstFieldGoesRightUnderTheClassInTheUnitsLineBreaks) {
    // No field gives an indentation to copy, so the new one gets four spaces, two more than the
    // class's own line, and goes above private. The unit breaks lines with LF alone, and so must
    // the inserted line.
    const std::string unit = "type\n  TdmData = class(TDataModule)\n  private\n  end;\n";
    std::vector<TFieldChange> add{{TFieldChange::Add, "tblOrders", "TTable"}};
    EXPECT_EQ(unitsource::ApplyFieldChanges(unit, "TdmData", add),
              "type\n  TdmData = class(TDataModule)\n    tblOrders: TTable;\n  private\n  end;\n");
    // A unit that does not declare the class is left as it is.
    EXPECT_EQ(unitsource::ApplyFieldChanges(unit, "TdmOther", add), unit);
}

} // namespace

namespace {

TEST(UnitSourceHandlers, ANewHandlerIsDeclaredAfterTheFirstSectionAndGetsAnEmptyBody) {
    const std::string added =
        unitsource::AddMethod(kUnit, "TfrmOrders", "btnOKClick", "Sender: TObject");
    EXPECT_NE(added.find("    procedure edNameChange(Sender: TObject);\r\n"
                         "    procedure btnOKClick(Sender: TObject);\r\n"
                         "  private\r\n"),
              std::string::npos)
        << added;
    EXPECT_NE(added.find("{$R *.DFM}\r\n"
                         "\r\n"
                         "procedure TfrmOrders.btnOKClick(Sender: TObject);\r\n"
                         "begin\r\n"
                         "\r\n"
                         "end;\r\n"
                         "\r\n"
                         "end.\r\n"),
              std::string::npos)
        << added;
    const auto methods = unitsource::PublishedMethods(added, "TfrmOrders");
    ASSERT_EQ(methods.size(), 2u);
    EXPECT_EQ(methods[0].Name, "edNameChange");
    EXPECT_EQ(methods[1].Params, "Sender: TObject");
    // A method of that name is there already: nothing changes.
    EXPECT_EQ(unitsource::AddMethod(added, "TfrmOrders", "BTNOKCLICK", "Sender: TObject"), added);
}

TEST(UnitSourceHandlers, RemovingTheEmptyHandlersGivesTheUnitBackAsItWas) {
    const std::string lazarus = "unit Unit1;\n\n{$mode objfpc}{$H+}\n\ninterface\n\nuses Forms;\n\n"
                                "type\n  TForm1 = class(TForm)\n  private\n  public\n  end;\n\n"
                                "var\n  Form1: TForm1;\n\nimplementation\n\n{$R *.lfm}\n\n"
                                "initialization\n  Form1 := nil;\nend.\n";
    const std::string bare = "unit A;\ninterface\ntype\n  TForm1 = class(TForm)\n  end;\n"
                             "implementation\nend.";
    for (const std::string& unit : {std::string(kUnit), lazarus, bare}) {
        SCOPED_TRACE(unit);
        const char* className = unit == kUnit ? "TfrmOrders" : "TForm1";
        std::string text = unitsource::AddMethod(unit, className, "FormCreate", "Sender: TObject");
        text = unitsource::AddMethod(text, className, "FormKeyDown",
                                     "Sender: TObject; var Key: Word; Shift: TShiftState");
        ASSERT_EQ(unitsource::PublishedMethods(text, className).size(), unit == kUnit ? 3u : 2u);
        EXPECT_EQ(unitsource::EmptyMethods(text, className),
                  (std::vector<std::string>{"FormCreate", "FormKeyDown"}));
        EXPECT_EQ(
            unitsource::RemoveMethods(text, className, unitsource::EmptyMethods(text, className)),
            unit);
    }
}

TEST(UnitSourceHandlers, ABodyWithAStatementOrACommentIsNotEmpty) {
    std::string text = unitsource::AddMethod(kUnit, "TfrmOrders", "A", "Sender: TObject");
    text = unitsource::AddMethod(text, "TfrmOrders", "B", "Sender: TObject");
    text = unitsource::AddMethod(text, "TfrmOrders", "C", "Sender: TObject");
    auto fill = [&text](const std::string& name, const std::string& body) {
        const std::string head = "procedure TfrmOrders." + name + "(Sender: TObject);\r\nbegin\r\n";
        text.replace(text.find(head) + head.size(), 2, body);
    };
    fill("A", "  Close;\r\n");
    fill("B", "  { later }\r\n");
    EXPECT_EQ(unitsource::EmptyMethods(text, "TfrmOrders"), std::vector<std::string>{"C"});
    const std::string kept = unitsource::RemoveMethods(text, "TfrmOrders", {{"C"}});
    EXPECT_EQ(kept.find("TfrmOrders.C"), std::string::npos);
    EXPECT_NE(kept.find("  Close;\r\nend;\r\n"), std::string::npos);
    EXPECT_EQ(unitsource::PublishedMethods(kept, "TfrmOrders").size(), 3u);
}

} // namespace
