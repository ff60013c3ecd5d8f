/*
 * Checks the form text reader by giving it short forms and comparing the tree it builds, or the
 * error it throws, with what the text calls for. Three tables drive most of the checks: values,
 * object headers and bad input. A value or header row holds just the piece it is about and the
 * test body builds a form around it, while a bad-input row holds the whole text. Value rows also
 * carry a function that looks at the decoded value, made by small helpers or written in place. The
 * single tests at the end of the structure part cover order, line breaks, flavour and files on
 * disk.
 */
#include "formtext/formreader.h"

#include "support/formtestutil.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The default name does two jobs: its extension makes the text Delphi flavour, and the bad-input
// tests expect it at the start of the error message.
FormDocument Read(std::string text, std::string name = "Unit1.dfm") {
    return ReadFormText(std::move(text), std::move(name));
}

// ---- values ------------------------------------------------------------------------------------

struct ValueCase {
    const char* literal; // as it stands after "P = "
    FormValueKind kind;
    // Called with the parsed value while its document is still alive; it must not keep the
    // reference.
    std::function<void(const FormValue&)> check;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ValueCase. Without it a failing row would be shown as raw bytes.
void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << formtest::Visible(c.literal);
}

class FormValueSyntax : public testing::TestWithParam<ValueCase> {};

TEST_P(FormValueSyntax, DecodesAndKeepsItsExactText) {
    const ValueCase& c = GetParam();
    std::string literal = c.literal;
    // Q follows so that the end of the value is tested too: a reader that stops early or runs on
    // into the next line does not end up with exactly two properties.
    FormDocument doc = Read("object A: TForm\n  P = " + literal + "\n  Q = 0\nend\n");
    const FormProperty* p = doc.Root().FindProperty("P");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Value().Kind(), c.kind);
    // The source text must equal the literal with its inner blanks, plus signs and mixed line
    // breaks, not a tidied form of it. For "$1F" it stays "$1F", though the value reads as 31.
    EXPECT_EQ(p->Value().SourceText(), literal);
    EXPECT_EQ(p->SourceText(), "P = " + literal);
    c.check(p->Value());
    ASSERT_EQ(doc.Root().Properties().size(), 2u);
}

using K = FormValueKind;
// The helpers capture by value because the lambda is stored in the table and runs long after the
// helper has returned.
auto Int(int64_t v) {
    return [v](const FormValue& x) { EXPECT_EQ(x.AsInteger(), v); };
}
// A suffix of 0 means that the number has no type letter.
auto Flt(double v, char suffix) {
    return [v, suffix](const FormValue& x) {
        EXPECT_DOUBLE_EQ(x.AsFloat(), v);
        EXPECT_EQ(x.FloatSuffix(), suffix);
    };
}
// The flavour is an argument of the decoding, not a part of the value. That is how one row can
// parse its text as Delphi and still ask for the Lazarus reading.
auto Str(std::string v, FormFlavour f = FormFlavour::Delphi) {
    return [v, f](const FormValue& x) { EXPECT_EQ(x.AsString(f), v); };
}
auto Ident(std::string v) {
    return [v](const FormValue& x) { EXPECT_EQ(x.AsIdentifier(), v); };
}
// The names are compared as a list, so their order in the set counts as well.
auto Names(std::vector<std::string> names) {
    return [names](const FormValue& x) {
        std::vector<std::string> got;
        for (const FormValue& e : x.Items())
            got.emplace_back(e.AsIdentifier());
        EXPECT_EQ(got, names);
    };
}
auto Bytes(std::vector<uint8_t> bytes) {
    return [bytes](const FormValue& x) { EXPECT_EQ(x.AsBinary(), bytes); };
}

// Hexadecimal fills the 64 bits as they are, so sixteen F digits give -1. The limit is on the
// value and not on the digit count: twenty digits with leading zeros are still 1. The lowest
// integer is accepted although its digits without the sign would be too large. A type letter alone
// makes a float, as in "10d", and "3.E+2" shows that digits after the point may be missing.
INSTANTIATE_TEST_SUITE_P(
    Scalars, FormValueSyntax,
    testing::Values(
        ValueCase{"42", K::Integer, Int(42)}, ValueCase{"-7", K::Integer, Int(-7)},
        ValueCase{"$1F", K::Integer, Int(31)}, ValueCase{"$FFFFFFFFFFFFFFFF", K::Integer, Int(-1)},
        ValueCase{"$00000000000000000001", K::Integer, Int(1)},
        ValueCase{"9223372036854775807", K::Integer, Int(INT64_MAX)},
        ValueCase{"-9223372036854775808", K::Integer, Int(INT64_MIN)},
        ValueCase{"1.5", K::Float, Flt(1.5, 0)}, ValueCase{"-2.5E-3", K::Float, Flt(-0.0025, 0)},
        ValueCase{"1e5", K::Float, Flt(1e5, 0)}, ValueCase{"3.E+2", K::Float, Flt(300, 0)},
        ValueCase{"12.25c", K::Float, Flt(12.25, 'c')},
        ValueCase{"45000.5d", K::Float, Flt(45000.5, 'd')},
        ValueCase{"1.5s", K::Float, Flt(1.5, 's')}, ValueCase{"10d", K::Float, Flt(10, 'd')},
        ValueCase{"1.000000000000000000", K::Float, Flt(1, 0)},
        ValueCase{"True", K::Identifier,
                  [](const FormValue& v) { EXPECT_TRUE(v.IsIdentifier("true")); }},
        ValueCase{"nil", K::Identifier, Ident("nil")},
        ValueCase{"dmData.tblOrders", K::Identifier, Ident("dmData.tblOrders")},
        ValueCase{"Form1.dm.tbl_2", K::Identifier, Ident("Form1.dm.tbl_2")}));

// Quoted pieces and codes that touch join into one string; a plus sign lets it go on over a line
// break. The row ending in #0 gives its length, 4, since a plain literal would stop at the zero.
// The surrogate pair adds up as 0x10000 + (55357 - 55296) * 1024 + (56832 - 56320) = 0x1F600, also
// when a plus stands between the halves. A low half with no partner becomes U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Strings, FormValueSyntax,
    testing::Values(
        ValueCase{"''", K::String, Str("")}, ValueCase{"'It''s'", K::String, Str("It's")},
        ValueCase{"''''", K::String, Str("'")}, ValueCase{"'It'#39's'", K::String, Str("It's")},
        ValueCase{"#13#10", K::String, Str("\r\n")},
        ValueCase{"'a'#9'b'#0", K::String, Str(std::string("a\tb\0", 4))},
        ValueCase{"'ab' +\n    'cd' + #13 +\r\n'e'", K::String, Str("abcd\re")},
        ValueCase{"'h\xC3\xA9llo \xE2\x82\xAC'", K::String, Str("h\xC3\xA9llo \xE2\x82\xAC")},
        // Delphi: UTF-16 code units, a surrogate pair joined into one character.
        ValueCase{"'h'#233'llo '#8364", K::String, Str("h\xC3\xA9llo \xE2\x82\xAC")},
        ValueCase{"#55357#56832", K::String, Str("\xF0\x9F\x98\x80")},
        ValueCase{"#55357 +\n  #56832", K::String, Str("\xF0\x9F\x98\x80")},
        ValueCase{"#56832'x'", K::String, Str("\xEF\xBF\xBDx")},
        // Lazarus: #128..#255 are the bytes of UTF-8 text.
        ValueCase{"'h'#195#169'llo'", K::String, Str("h\xC3\xA9llo", FormFlavour::Lazarus)}));

// Set elements are separated by commas, list elements by blanks alone, so 'x' + 'y' inside a list
// is one element and not two. Blanks around a set element are no part of its name. The collection
// rows show that "item" and "end" are accepted in capitals, and that an item can stand on one
// line.
INSTANTIATE_TEST_SUITE_P(
    Compounds, FormValueSyntax,
    testing::Values(
        ValueCase{"[]", K::Set, Names({})},
        ValueCase{"[akLeft, akTop]", K::Set, Names({"akLeft", "akTop"})},
        ValueCase{"[ fsBold ,fsItalic ]", K::Set, Names({"fsBold", "fsItalic"})},
        ValueCase{"()", K::List, [](const FormValue& v) { EXPECT_TRUE(v.Items().empty()); }},
        ValueCase{"(\n    'SELECT *'\n    'FROM T')", K::List,
                  [](const FormValue& v) {
                      // A failed ASSERT in a lambda leaves only the lambda, which is enough to
                      // keep the indexing below from reading past the end; the test body then goes
                      // on.
                      ASSERT_EQ(v.Items().size(), 2u);
                      EXPECT_EQ(v.Items()[1].AsString(), "FROM T");
                  }},
        ValueCase{"(1 (2 'x' + 'y') [a] <> {00})", K::List,
                  [](const FormValue& v) {
                      auto items = v.Items();
                      ASSERT_EQ(items.size(), 5u);
                      EXPECT_EQ(items[0].AsInteger(), 1);
                      ASSERT_EQ(items[1].Items().size(), 2u);
                      EXPECT_EQ(items[1].Items()[1].AsString(), "xy");
                      EXPECT_EQ(items[2].Kind(), K::Set);
                      EXPECT_EQ(items[3].Kind(), K::Collection);
                      EXPECT_EQ(items[4].AsBinary(), std::vector<uint8_t>{0});
                      EXPECT_EQ(v.Nesting(), 3); // list, list in it
                  }},
        ValueCase{"<>", K::Collection,
                  [](const FormValue& v) { EXPECT_TRUE(v.CollectionItems().empty()); }},
        ValueCase{"<\n    item\n      FieldName = 'ID'\n      Font.Style = [fsBold]\n    end\n"
                  "    item\n    end\n    ITEM [3] Width = 40 END>",
                  K::Collection,
                  [](const FormValue& v) {
                      auto items = v.CollectionItems();
                      ASSERT_EQ(items.size(), 3u);
                      // The lookup ignores case. The ASSERT also guards the next line, which uses
                      // the result without looking at it.
                      ASSERT_NE(items[0].FindProperty("fieldname"), nullptr);
                      EXPECT_EQ(items[0].FindProperty("FieldName")->Value().AsString(), "ID");
                      EXPECT_EQ(items[0].Properties()[1].Name(), "Font.Style");
                      // An item without brackets has no index at all, which differs from having
                      // index 0.
                      EXPECT_FALSE(items[0].Index());
                      EXPECT_TRUE(items[1].Properties().empty());
                      EXPECT_EQ(items[2].Index(), 3);
                      EXPECT_EQ(items[2].Properties()[0].Value().AsInteger(), 40);
                  }},
        ValueCase{"{}", K::Binary, Bytes({})},
        ValueCase{"{\n    0A0b\n    FF 00}", K::Binary, Bytes({0x0A, 0x0B, 0xFF, 0x00})}));

// ---- structure ---------------------------------------------------------------------------------

struct HeaderCase {
    const char* header;
    FormObjectKind kind;
    const char* name;
    const char* className;
    // Empty when the header has no brackets; -1 is a real index that a header can hold.
    std::optional<int32_t> index;
};

class FormHeaderSyntax : public testing::TestWithParam<HeaderCase> {};

TEST_P(FormHeaderSyntax, ReadsKindNameClassAndIndex) {
    const HeaderCase& c = GetParam();
    // The header is put on a child, because the root is needed as its parent for the checks below.
    FormDocument doc = Read(std::string("object F: TForm\n  ") + c.header + "\n  end\nend\n");
    ASSERT_EQ(doc.Root().ChildCount(), 1u);
    const FormObject& o = doc.Root().Child(0);
    EXPECT_EQ(o.Kind(), c.kind);
    EXPECT_EQ(o.Name(), c.name);
    EXPECT_EQ(o.ClassName(), c.className);
    EXPECT_EQ(o.Index(), c.index);
    // Compares addresses: the parent has to be the root held by the document, not an equal copy.
    EXPECT_EQ(o.Parent(), &doc.Root());
    // An object's text runs from its keyword to its own "end", without the indentation before it
    // or the line break after it.
    EXPECT_EQ(o.SourceText(), std::string(c.header) + "\n  end");
}

// With no colon the single name is the class and the object name is empty. The index may touch the
// class name and may be negative. Keywords are read in any case, while names keep the case they
// were written in, as "tbutton" does.
INSTANTIATE_TEST_SUITE_P(
    Headers, FormHeaderSyntax,
    testing::Values(
        HeaderCase{"object Button1: TButton", FormObjectKind::Object, "Button1", "TButton",
                   std::nullopt},
        HeaderCase{"inherited pnlTop: TPanel [3]", FormObjectKind::Inherited, "pnlTop", "TPanel",
                   3},
        HeaderCase{"inherited pnlTop: TPanel[-1]", FormObjectKind::Inherited, "pnlTop", "TPanel",
                   -1},
        HeaderCase{"inline Frame1: TFrame1", FormObjectKind::Inline, "Frame1", "TFrame1",
                   std::nullopt},
        HeaderCase{"object TButton", FormObjectKind::Object, "", "TButton", std::nullopt},
        HeaderCase{"object TButton [2]", FormObjectKind::Object, "", "TButton", 2},
        HeaderCase{"OBJECT b : tbutton", FormObjectKind::Object, "b", "tbutton", std::nullopt},
        HeaderCase{"object \xD0\x9A\xD0\xBD: TButton", FormObjectKind::Object, "\xD0\x9A\xD0\xBD",
                   "TButton", std::nullopt}));

// A dotted name such as Font.Name is one property of the form, not a nested object.
TEST(FormReader, KeepsPropertiesAndChildrenInFileOrder) {
    FormDocument doc = Read("object Form1: TForm1\n"
                            "  Left = 10\n"
                            "  Font.Name = 'Tahoma'\n"
                            "  Caption = 'x'\n"
                            "  object Panel1: TPanel\n"
                            "    object Edit1: TEdit\n"
                            "    end\n"
                            "  end\n"
                            "  object Label1: TLabel\n"
                            "  end\n"
                            "end\n");
    const FormObject& root = doc.Root();
    std::vector<std::string> names;
    for (const FormProperty& p : root.Properties())
        names.emplace_back(p.Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Left", "Font.Name", "Caption"}));
    ASSERT_EQ(root.ChildCount(), 2u);
    EXPECT_EQ(root.Child(0).Name(), "Panel1");
    EXPECT_EQ(root.Child(1).Name(), "Label1");
    EXPECT_EQ(root.FindChild("panel1")->Child(0).Name(), "Edit1");
    // Depth counts the root as 1, so Form1 is 1, Panel1 is 2 and Edit1 is 3.
    EXPECT_EQ(root.FindChild("panel1")->Child(0).Depth(), 3);
    EXPECT_EQ(root.FindChild("Edit1"), nullptr); // direct children only
    EXPECT_EQ(root.FindProperty("font.name")->Value().AsString(), "Tahoma");
    EXPECT_EQ(root.FindProperty("Top"), nullptr);
    // The form has two children, so 2 is the first index out of range; it throws, while a name
    // that is not found gives null.
    EXPECT_THROW(root.Child(2), EListError);
    // PositionOf takes a pointer into the document's source, so the object's text must be a view
    // of that source and not a copy. Lines count from 1.
    EXPECT_EQ(doc.PositionOf(root.Child(1).SourceText().data()).Line, 9);
}

// The first line break in the text decides for the document, even if later ones differ. A text
// with none takes the habit of its flavour: CR LF for Delphi, LF for Lazarus. The flavour comes
// from the file extension in any case of letters, unless the caller passes one.
TEST(FormReader, TakesLineBreaksFlavourAndBomFromTheText) {
    EXPECT_EQ(Read("object A: T\r\nend\r\n").LineBreak(), "\r\n");
    EXPECT_EQ(Read("object A: T\nend\r\n").LineBreak(), "\n");
    EXPECT_EQ(Read("object A: T\rend\r").LineBreak(), "\r");
    EXPECT_EQ(Read("object A: T end").LineBreak(), "\r\n");
    EXPECT_EQ(Read("object A: T end", "unit1.LFM").LineBreak(), "\n");
    EXPECT_EQ(Read("object A: T end", "unit1.LFM").Flavour(), FormFlavour::Lazarus);
    EXPECT_EQ(Read("object A: T end", "unit1.dfm").Flavour(), FormFlavour::Delphi);
    EXPECT_EQ(ReadFormText("object A: T end", "x.dfm", FormFlavour::Lazarus).Flavour(),
              FormFlavour::Lazarus);
    FormDocument bom = Read("\xEF\xBB\xBF  object A: T\nend\n");
    EXPECT_EQ(bom.Root().Name(), "A");
    // The byte order mark takes up no column: after two blanks the object stands in column 3, not
    // further right.
    EXPECT_EQ(bom.PositionOf(bom.Root().SourceText().data()).Column, 3);
}

TEST(FormReader, ReadsAFileAndNamesItInErrors) {
    formtest::ScratchDir dir;
    formtest::WriteFile(dir / "Good.lfm", "object A: T\nend\n");
    FormDocument doc = ReadFormFile(dir / "Good.lfm");
    EXPECT_EQ(doc.Flavour(), FormFlavour::Lazarus);
    EXPECT_EQ(doc.Source(), "object A: T\nend\n");
    // A file that cannot be opened is an input/output error; EFormReadError is kept for text that
    // was read but is not a form.
    EXPECT_THROW(ReadFormFile(dir / "Missing.dfm"), EInOutError);
    formtest::WriteFile(dir / "Bad.dfm", "object A: T\n  X = \n");
    try {
        ReadFormFile(dir / "Bad.dfm");
        FAIL() << "no error";
    } catch (const EFormReadError& e) {
        EXPECT_EQ(e.FileName, (dir / "Bad.dfm").string());
        EXPECT_EQ(std::string(e.what()).rfind((dir / "Bad.dfm").string() + "(3,1): ", 0), 0u)
            << e.what();
    }
}

// ---- bad input ---------------------------------------------------------------------------------

struct BadCase {
    // Also becomes part of the GoogleTest name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    // A std::string and not a pointer, because one row has a zero byte in the middle.
    std::string text;
    int line;
    int column;
    // Compared with the field of the exception and also looked for in the message, so the wording
    // here has to match the reader's exactly.
    const char* expected;
    const char* found;
};

// Prints only the name: the text of the deep rows runs to many thousands of characters.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

std::string Nested(const std::string& open, const std::string& close, int depth) {
    std::string s = "object A: T\n  P = ";
    for (int i = 0; i < depth; ++i)
        s += open;
    for (int i = 0; i < depth; ++i)
        s += close;
    return s + "\nend\n";
}

std::string NestedObjects(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += "object A: T\n";
    for (int i = 0; i < depth; ++i)
        s += "end\n";
    return s;
}

class FormBadInput : public testing::TestWithParam<BadCase> {};

TEST_P(FormBadInput, GivesPlaceAndExpectedToken) {
    const BadCase& c = GetParam();
    try {
        Read(c.text);
        // Reached only when Read returns. An exception of another type is not caught below and
        // fails the test by itself.
        FAIL() << "no error";
    } catch (const EFormReadError& e) {
        EXPECT_EQ(e.FileName, "Unit1.dfm");
        EXPECT_EQ(e.Line, c.line) << e.what();
        EXPECT_EQ(e.Column, c.column) << e.what();
        EXPECT_EQ(e.Expected, c.expected) << e.what();
        EXPECT_EQ(e.Found, c.found) << e.what();
        std::string where =
            "Unit1.dfm(" + std::to_string(c.line) + "," + std::to_string(c.column) + "): ";
        // rfind with position 0 can match only at the start, so the message has to begin with the
        // place.
        EXPECT_EQ(std::string(e.what()).rfind(where, 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        EXPECT_STREQ(e.ClassName(), "EFormReadError");
    }
}

// The place is where reading could not go on, not where the construct began: the string 'abc opens
// at column 7 and is reported at 11, where its closing quote is missing. Numbers that are too
// large are the exception and are reported at their first digit or "$", since the whole number is
// at fault. The limits are tested one step over: 65536 for a code, 2^63 for a decimal and 2^64 for
// a hexadecimal number. Properties must come before child objects, and nothing may follow the
// root.
INSTANTIATE_TEST_SUITE_P(
    Table, FormBadInput,
    testing::Values(
        BadCase{"EmptyFile", "", 1, 1, "'object', 'inherited' or 'inline'", "end of file"},
        BadCase{"NotAForm", "unit Unit1;", 1, 1, "'object', 'inherited' or 'inline'", "'unit'"},
        BadCase{"UnterminatedString", "object A: T\n  S = 'abc\nend\n", 2, 11, "'", "end of line"},
        BadCase{"UnterminatedStringAtEof", "object A: T\r\n  S = 'ab''", 2, 12, "'", "end of file"},
        BadCase{"BadCharacterCode", "object A: T\n  S = 'a'#x\nend\n", 2, 11, "digit", "'x'"},
        BadCase{"CharacterCodeTooLarge", "object A: T\n  S = #65536\nend\n", 2, 8,
                "code up to 65535", "'65536'"},
        BadCase{"PlusWithoutString", "object A: T\n  S = 'a' + 1\nend\n", 2, 13, "string",
                "number 1"},
        BadCase{"NumberRunsIntoLetters", "object A: T\n  X = 12ab\nend\n", 2, 9, "digit", "'a'"},
        BadCase{"ExponentWithoutDigits", "object A: T\n  X = 1.5E\nend\n", 2, 11, "digit",
                "end of line"},
        BadCase{"TwoDecimalPoints", "object A: T\n  X = 1.2.3\nend\n", 2, 10, "digit", "'.'"},
        BadCase{"HexWithoutDigits", "object A: T\n  X = $G1\nend\n", 2, 8, "hexadecimal digit",
                "'G'"},
        BadCase{"IntegerTooLarge", "object A: T\n  X = 9223372036854775808\nend\n", 2, 7,
                "64-bit integer", "'9223372036854775808'"},
        BadCase{"HexTooLarge", "object A: T\n  X = $10000000000000000\nend\n", 2, 7,
                "64-bit integer", "'$10000000000000000'"},
        BadCase{"MissingEnd", "object A: T\n  X = 1\n  object B: T\n  end\n", 5, 1, "'end'",
                "end of file"},
        BadCase{"MissingEqualsSign", "object A: T\n  X 1\nend\n", 2, 5, "'='", "number 1"},
        BadCase{"MissingValue", "object A: T\n  X =\n)\nend\n", 3, 1, "value", "')'"},
        BadCase{"UnknownTokenAsValue", "object A: T\n  X = @\nend\n", 2, 7, "value", "'@'"},
        BadCase{"UnknownTokenInBody", "object A: T\n  ;\nend\n", 2, 3,
                "property name, 'object' or 'end'", "';'"},
        BadCase{"StrayByte", std::string("object A: T\n  X = \x01\nend\n"), 2, 7, "value", "#1"},
        BadCase{"StrayNul", std::string("object A: T\n  X = \0\nend\n", 23), 2, 7, "value", "#0"},
        BadCase{"PropertyAfterChild", "object A: T\n  object B: T\n  end\n  X = 1\nend\n", 4, 3,
                "'object' or 'end'", "'X'"},
        BadCase{"MissingClass", "object A: 12\nend\n", 1, 11, "class name", "number 12"},
        BadCase{"DottedObjectName", "object A.B: T\nend\n", 1, 8, "object name or class name",
                "'A.B'"},
        BadCase{"BadIndex", "object A: T [x]\nend\n", 1, 14, "index", "'x'"},
        BadCase{"UnclosedIndex", "object A: T [1\nend\n", 2, 1, "']'", "'end'"},
        BadCase{"SetOfNumbers", "object A: T\n  S = [1]\nend\n", 2, 8, "set element", "number 1"},
        BadCase{"SetWithoutComma", "object A: T\n  S = [a b]\nend\n", 2, 10, "',' or ']'", "'b'"},
        BadCase{"UnclosedList", "object A: T\n  L = (1 2\n", 3, 1, "')'", "end of file"},
        BadCase{"CollectionWithoutItem", "object A: T\n  C = <X = 1>\nend\n", 2, 8, "'item' or '>'",
                "'X'"},
        BadCase{"UnclosedCollectionItem", "object A: T\n  C = <item X = 1\n", 3, 1, "'end'",
                "end of file"},
        BadCase{"TruncatedBinary", "object A: T\n  D = {\n    0A0B", 3, 9, "'}'", "end of file"},
        BadCase{"OddBinaryDigits", "object A: T\n  D = {0A0}\nend\n", 2, 11, "hexadecimal digit",
                "'}'"},
        BadCase{"BinaryWithLetters", "object A: T\n  D = {0A zz}\nend\n", 2, 11,
                "hexadecimal digit or '}'", "'z'"},
        BadCase{"TextAfterRoot", "object A: T\nend\nobject B: T\nend\n", 3, 1, "end of file",
                "'object'"},
        BadCase{"DeepObjects", NestedObjects(10000), 257, 1, "at most 256 levels", "'object'"},
        BadCase{"DeepLists", Nested("(", ")", 10000), 2, 262, "at most 256 levels", "'('"},
        BadCase{"DeepCollections", Nested("<item X = ", " end>", 10000), 2, 1278,
                "at most 256 levels", "'item'"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

} // namespace
