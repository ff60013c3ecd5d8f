#include "formtext/formwriter.h"

#include "formtext/formbinary.h"
#include "formtext/formreader.h"
#include "support/formtestutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sys/stat.h>

namespace {

using formtest::Visible;

// Swaps the first occurrence of a text, so expected results can be stated as the source form plus
// one difference. A text that is not found fails the test but returns the input unchanged; EXPECT
// is needed because gtest's ASSERT macros cannot be used in a function that returns a value.
std::string Replace(std::string text, std::string_view from, std::string_view to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// ---- lossless ----------------------------------------------------------------------------------

class FormUnchanged : public testing::TestWithParam<std::string> {};

// No edit happens between reading and writing, so any difference means the writer reformatted
// something it should have copied. The whole input is compared, including what stands before the
// first object and after the last end.
TEST_P(FormUnchanged, ComesBackByteForByte) {
    FormDocument doc = ReadFormText(GetParam(), "Unit1.dfm");
    EXPECT_EQ(Visible(WriteFormText(doc)), Visible(GetParam()));
}

// The layouts vary what a writer could be tempted to normalise: CR LF, LF and lone CR line ends,
// tabs, blank lines, a byte order mark, keywords in odd case, a missing final line break, strings
// joined with + over several lines, and lists, collections, binary data and sets with irregular
// blanks.
INSTANTIATE_TEST_SUITE_P(
    Layouts, FormUnchanged,
    testing::Values("object Form1: TForm1\r\n  Left = 0\r\n  Caption = 'x'\r\nend\r\n",
                    "object Form1: TForm1\n\tLeft = 0\n\n\n\tobject B: TButton\n\tend\nend",
                    "object A: T X = 1 object B: T end end",
                    "\xEF\xBB\xBF"
                    "object A: T\n  S = 'h\xC3\xA9'\nend\n\n\n",
                    "\n  OBJECT A : T [2]\n  Font.Name = 'x'\n  End\n",
                    "inherited A: TA\n  S =    'a'   +\n\n   #13#10   +  'b'\n  L = ( 1  2\n  3 )\n"
                    "  C = < item   X = 1 end\n  item end >\n  D = {  0A0B\n 0C }\n  T = [ a ,b ]\n"
                    "  inline F: TFrame\n  end\nend\n",
                    "object A: T\rX = 1\rend\r"));

// An edit rewrites what it touches and nothing else.
const char* const kForm = "object Form1: TForm1\r\n"
                          "  Left = 200\r\n"
                          "  Caption = 'Orders'\r\n"
                          "  Font.Name = 'Tahoma'\r\n"
                          "  object Query1: TQuery\r\n"
                          "    SQL.Strings = (\r\n"
                          "      'SELECT *'\r\n"
                          "      'FROM ORDERS')\r\n"
                          "  end\r\n"
                          "  object Panel1: TPanel\r\n"
                          "    Align = alTop\r\n"
                          "  end\r\n"
                          "end\r\n";

// The edit goes through a lookup in lower case and still has to reach Caption, with the name's own
// spelling kept in the output.
TEST(FormEdits, ChangedPropertyIsTheOnlyChange) {
    FormDocument doc = ReadFormText(kForm, "Unit1.dfm");
    // The apostrophe has to leave the quoted run: the expected text closes the quote, writes #39
    // and opens a new one, giving 'Customer'#39's orders'.
    doc.Root().FindProperty("caption")->SetValue(FormValue::String("Customer's orders"));
    EXPECT_EQ(Visible(WriteFormText(doc)),
              Visible(Replace(kForm, "'Orders'", "'Customer'#39's orders'")));
}

// Setting a property that already exists replaces its value where it stands instead of adding a
// second one at the end.
TEST(FormEdits, ChangedListIsWrittenAnewInPlace) {
    FormDocument doc = ReadFormText(kForm, "Unit1.dfm");
    // The empty string must survive as an item of its own, written as two quotes on its own line;
    // dropping it would shorten the list.
    doc.Root().FindChild("Query1")->SetProperty(
        "SQL.Strings", FormValue::List({FormValue::String("SELECT ID"), FormValue::String("")}));
    EXPECT_EQ(
        Visible(WriteFormText(doc)),
        Visible(Replace(kForm, "'SELECT *'\r\n      'FROM ORDERS')", "'SELECT ID'\r\n      '')")));
}

// Removal has to take one line break along with the text, or a blank line would stay where the
// property or object was.
TEST(FormEdits, RemovedPropertyAndObjectTakeTheirLinesAlong) {
    FormDocument doc = ReadFormText(kForm, "Unit1.dfm");
    EXPECT_TRUE(doc.Root().RemoveProperty("Font.Name"));
    // A second removal finds nothing and reports that with false, not with an exception.
    EXPECT_FALSE(doc.Root().RemoveProperty("Font.Name"));
    // Children are counted apart from properties, so index 0 is Query1, the first nested object,
    // although four lines of the form come before it.
    doc.Root().RemoveChild(0);
    std::string expected = Replace(kForm, "\r\n  Font.Name = 'Tahoma'", "");
    expected = Replace(expected,
                       "\r\n  object Query1: TQuery\r\n    SQL.Strings = (\r\n"
                       "      'SELECT *'\r\n      'FROM ORDERS')\r\n  end",
                       "");
    EXPECT_EQ(Visible(WriteFormText(doc)), Visible(expected));
    // Panel1 is the one child left, so index 5 is out of range. Unlike removing a property by an
    // unknown name, this throws.
    EXPECT_THROW(doc.Root().RemoveChild(5), EListError);
}

// New properties must stand before the nested objects, because in this format an object's
// properties come first. Top therefore follows Font.Name and not the end of Panel1.
TEST(FormEdits, NewPropertyGoesAfterTheLastProperty) {
    FormDocument doc = ReadFormText(kForm, "Unit1.dfm");
    doc.Root().FindChild("Panel1")->SetProperty("Height", FormValue::Integer(41));
    doc.Root().SetProperty("Top", FormValue::Integer(-3));
    // The two replacements do not touch each other's text, so their order does not matter although
    // the edits were made the other way round.
    std::string expected =
        Replace(kForm, "  Font.Name = 'Tahoma'\r\n", "  Font.Name = 'Tahoma'\r\n  Top = -3\r\n");
    expected =
        Replace(expected, "    Align = alTop\r\n", "    Align = alTop\r\n    Height = 41\r\n");
    EXPECT_EQ(Visible(WriteFormText(doc)), Visible(expected));
}

// The header is rebuilt from kind, name, class and index, while the body below it and its end line
// stay as read.
TEST(FormEdits, RenamedObjectChangesItsHeaderOnly) {
    FormDocument doc = ReadFormText(kForm, "Unit1.dfm");
    FormObject& panel = *doc.Root().FindChild("Panel1");
    panel.SetName("pnlTop");
    panel.SetKind(FormObjectKind::Inherited);
    panel.SetIndex(1);
    // All three changes show up in one line: the keyword becomes inherited, the name pnlTop, and
    // the index is added as [1] after the class.
    EXPECT_EQ(Visible(WriteFormText(doc)),
              Visible(Replace(kForm, "object Panel1: TPanel", "inherited pnlTop: TPanel [1]")));
    // An empty name is allowed and drops the colon too, leaving the keyword and the class alone.
    // The kind set earlier stays, and clearing the index removes the brackets.
    panel.SetName("");
    panel.SetClassName("TGroupBox");
    panel.SetIndex(std::nullopt);
    EXPECT_EQ(Visible(WriteFormText(doc)),
              Visible(Replace(kForm, "object Panel1: TPanel", "inherited TGroupBox")));
    // A name may be empty but not malformed, and 1st starts with a digit. A class name may not
    // even be empty.
    EXPECT_THROW(panel.SetName("1st"), EConvertError);
    EXPECT_THROW(panel.SetClassName(""), EConvertError);
}

// The argument points into the text that the call is about to replace, so the setter has to take
// its copy before it lets go of the old text.
TEST(FormEdits, RenamingToPartOfTheOwnNameKeepsTheText) {
    FormDocument doc = ReadFormText(kForm, "Unit1.dfm");
    FormObject& panel = *doc.Root().FindChild("Panel1");
    // The longer names come first so that the object holds text of its own, no longer that of the
    // source form. Six characters of pnlTopLeft then give pnlTop, and six of TPanelEx give TPanel.
    panel.SetName("pnlTopLeft");
    panel.SetClassName("TPanelEx");
    panel.SetName(panel.Name().substr(0, 6)); // a view of the array being replaced
    panel.SetClassName(panel.ClassName().substr(0, 6));
    EXPECT_EQ(Visible(WriteFormText(doc)),
              Visible(Replace(kForm, "object Panel1: TPanel", "object pnlTop: TPanel")));
    // The lookup must follow the new name, again without regard to case, and return the same
    // object.
    EXPECT_EQ(doc.Root().FindChild("PNLTOP"), &panel);
}

// Adds 40 properties and 40 children to one object and takes out those whose number divides by 3.
// That is 14 of each (0, 3, up to 39), so 26 of each remain, in their old order.
TEST(FormEdits, ManyPropertiesAndChildrenAddedAndRemoved) {
    // Enough to outgrow the storage the reader gave each list several times over.
    FormDocument doc = ReadFormText(kForm, "Unit1.dfm");
    FormObject& panel = *doc.Root().FindChild("Panel1");
    // The expected text starts with the Align line because the final replacement swaps that line
    // for the whole of props and kids. Two strings are needed since properties and children are
    // added alternately but written as two groups.
    std::string props = "    Align = alTop\r\n", kids;
    for (int i = 0; i < 40; ++i) {
        std::string n = std::to_string(i);
        panel.SetProperty("P" + n, FormValue::Integer(i));
        panel.AddChild(FormObjectKind::Object, "C" + n, "TC")
            .SetProperty("Q", FormValue::String(n));
        // Numbers divisible by 3 are added to the panel but left out of the expected text, as the
        // loop below removes them again.
        if (i % 3 == 0)
            continue;
        props += "    P" + n + " = " + n + "\r\n";
        kids += "    object C" + n + ": TC\r\n      Q = '" + n + "'\r\n    end\r\n";
    }
    // Counting down keeps child i at position i: a removal shifts just the children behind it, and
    // those have been dealt with. Counting up would hit the wrong child from the second removal
    // on.
    for (int i = 39; i >= 0; --i)
        if (i % 3 == 0) {
            EXPECT_TRUE(panel.RemoveProperty("p" + std::to_string(i)));
            panel.RemoveChild(static_cast<size_t>(i));
        }
    EXPECT_EQ(panel.FindProperty("P38")->Value().AsInteger(), 38);
    // With 26 children left the last index is 25. C39 was removed, so C38 stands there.
    EXPECT_EQ(panel.Child(25).Name(), "C38");
    // The link back to the parent has to survive the moves that growing and shrinking the list
    // cause.
    EXPECT_EQ(panel.Child(25).Parent(), &panel);
    EXPECT_EQ(Visible(WriteFormText(doc)),
              Visible(Replace(kForm, "    Align = alTop\r\n", props + kids)));
}

TEST(FormEdits, NamesFarFromTheirValuesSurviveEdits) {
    // A name well before its value, by its length or by the blanks after it, is kept apart.
    const std::string longName = "Font." + std::string(150, 'N');
    // X has 300 blanks and two line breaks between name and value, and longName is 155 characters
    // long. Y and Z are ordinary, so both ways of holding a name occur in one list.
    const std::string text = "object A: T\n  X" + std::string(300, ' ') + "=\n\n 1\n  " + longName +
                             " = 'a'\n  Y = #13#10\n  Z = [a]\nend\n";
    FormDocument doc = ReadFormText(text, "A.dfm");
    auto props = doc.Root().Properties();
    ASSERT_EQ(props.size(), 4u);
    EXPECT_EQ(props[0].Name(), "X");
    EXPECT_EQ(props[1].Name(), longName);
    EXPECT_EQ(props[2].Name(), "Y");
    EXPECT_EQ(props[3].Name(), "Z");
    // A property's source text runs from its name to the end of its value, without the indentation
    // or the line break.
    EXPECT_EQ(props[1].SourceText(), longName + " = 'a'");
    EXPECT_EQ(WriteFormText(doc), text);
    // The loop changes the properties in place through the same view taken above, so props must
    // stay valid and the names must not be lost when the values stop referring to the source.
    for (FormProperty& p : props)
        p.SetValue(FormValue::Integer(7));
    EXPECT_EQ(props[1].Name(), longName);
    // Comparing addresses shows that the lookup returns the stored property and not a copy.
    EXPECT_EQ(doc.Root().FindProperty(longName), &props[1]);
    // X and Z trade places by move construction, move assignment and copy assignment, so each of
    // these has to carry the name along, whichever way it is held.
    FormProperty moved = std::move(props[0]);
    props[0] = std::move(props[3]);
    EXPECT_EQ(moved.Name(), "X");
    EXPECT_EQ(props[0].Name(), "Z");
    props[3] = moved;
    // The 300 blanks after X are gone: with its value changed and its slot taken by a copy, the
    // property is written in the plain form, name, equals sign and value.
    EXPECT_EQ(Visible(WriteFormText(doc)),
              Visible("object A: T\n  Z = 7\n  " + longName + " = 7\n  Y = 7\n  X = 7\nend\n"));
}

// The parent's own line decides, not its properties: B stands at one tab, so C gets a tab and two
// spaces although X stands at a tab and four.
TEST(FormEdits, NewObjectTakesItsIndentationFromItsParent) {
    // Tabs and four-space steps: a new child sits two spaces inside its parent's line.
    const std::string text = "object A: T\n\tobject B: T\n\t    X = 1\n\tend\nend\n";
    FormDocument doc = ReadFormText(text, "Unit1.lfm");
    FormObject& c = doc.Root().FindChild("B")->AddChild(FormObjectKind::Object, "C", "TC");
    c.SetProperty("Y", FormValue::Integer(2));
    // The nameless child goes one level deeper still and comes out as its keyword and class with
    // no colon.
    c.AddChild(FormObjectKind::Inline, "", "TD");
    EXPECT_EQ(Visible(WriteFormText(doc)),
              Visible(Replace(text, "\t    X = 1\n",
                              "\t    X = 1\n\t  object C: TC\n\t    Y = 2\n\t    inline TD\n"
                              "\t    end\n\t  end\n")));
}

// The new child needs lines of its own, while the root's end keeps the single blank that stood
// before it and so lands behind the child's end.
TEST(FormEdits, ObjectOnOneLineStillTakesChildren) {
    FormDocument doc = ReadFormText("object A: T X = 1 end", "Unit1.dfm");
    doc.Root().AddChild(FormObjectKind::Object, "B", "TB");
    std::string out = WriteFormText(doc);
    // The source has no line break to imitate, and the expected text uses CR LF for the added
    // ones.
    EXPECT_EQ(Visible(out), Visible("object A: T X = 1\r\n  object B: TB\r\n  end end"));
    // Reading the result again shows that the unusual layout is still a valid form with B as a
    // child of A.
    EXPECT_EQ(ReadFormText(out).Root().Child(0).Name(), "B");
}

TEST(FormEdits, ValueMadeFromAReadValueIsReformatted) {
    // Copying a value between objects must not drag the old layout along.
    FormDocument doc = ReadFormText(kForm, "Unit1.dfm");
    // Held by value on purpose: the copy is taken out of Query1 before being given to another
    // object under another name.
    FormValue sql = doc.Root().FindChild("Query1")->FindProperty("SQL.Strings")->Value();
    doc.Root().FindChild("Panel1")->SetProperty("Hint", sql);
    std::string out = WriteFormText(doc);
    EXPECT_NE(out.find("    Align = alTop\r\n    Hint = (\r\n      'SELECT *'\r\n"
                       "      'FROM ORDERS')\r\n  end"),
              std::string::npos)
        << Visible(out);
}

// ---- text written anew -------------------------------------------------------------------------

struct TextCase {
    // Becomes part of the generated test name, so it may hold letters and digits only.
    const char* name;
    // A std::string and not a C string, because the Controls case holds a zero byte in the middle.
    std::string text;
};

// Found by gtest when it prints a parameter. Without it the raw bytes of the struct would be
// dumped into the test output.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class FormStringRoundTrip : public testing::TestWithParam<std::tuple<TextCase, FormFlavour>> {};

// Writes one text both as a plain property and as a list item, reads the form back and expects the
// same bytes from both places.
TEST_P(FormStringRoundTrip, ReadsBackWhatWasWritten) {
    const auto& [c, flavour] = GetParam();
    // The line break is set to LF, which lets the loop at the end treat any CR in Delphi output as
    // a control byte that should have been written as a code.
    FormDocument doc(FormObjectKind::Object, "Form1", "TForm1", flavour, "\n");
    doc.Root().SetProperty("S", FormValue::String(c.text));
    doc.Root().SetProperty("L", FormValue::List({FormValue::String(c.text)}));
    std::string out = WriteFormText(doc);
    // The file name is empty, so the flavour is passed explicitly. AsString needs it as well,
    // since character codes above 127 mean different things in the two flavours.
    FormDocument back = ReadFormText(out, "", flavour);
    EXPECT_EQ(back.Root().FindProperty("S")->Value().AsString(flavour), c.text) << out;
    EXPECT_EQ(back.Root().FindProperty("L")->Value().Items()[0].AsString(flavour), c.text);
    // Delphi output may hold line feeds and the bytes 32 to 126. For Lazarus the last condition is
    // true for any byte, so the check has an effect for Delphi alone.
    for (char ch : out)
        EXPECT_TRUE(ch == '\n' || (ch >= ' ' && ch < 127) || flavour == FormFlavour::Lazarus)
            << "control or non-ASCII byte written: " << out;
}

// Eleven texts times two flavours give 22 tests. The long ones sit around 64 characters: 63 x's
// put the two quotes at positions 64 and 65, and 62 x's put four control codes at 63 to 66.
// Controls passes its length because a zero byte would otherwise end it, and NonAscii is split
// before an e because a hex escape would swallow that letter as a digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, FormStringRoundTrip,
    testing::
        Combine(testing::Values(
                    TextCase{"Empty", ""}, TextCase{"Quote", "'"}, TextCase{"Quotes", "a''b'"},
                    TextCase{"Controls", std::string("\r\n\t\0\x1F\x7F", 6)},
                    TextCase{"Exactly64", std::string(64, 'x')},
                    TextCase{"Exactly65", std::string(65, 'x')},
                    TextCase{"QuoteAtWrap", std::string(63, 'x') + "''" + std::string(70, 'y')},
                    TextCase{"CodesAcrossWrap",
                             std::string(62, 'x') + "\r\n\r\n" + std::string(5, 'y')},
                    TextCase{
                        "NonAscii", "Gr\xC3\xBC\xC3\x9F"
                                    "e \xE2\x82\xAC \xE4\xB8\xAD\xE6\x96\x87"},
                    TextCase{"Astral", "\xF0\x9F\x98\x80 and \xF0\x9D\x84\x9E"},
                    TextCase{
                        "LongMixed",
                        [] {
                            // Forty lines, each with an apostrophe, a two-byte character and a
                            // line break, so that quoting, codes and wrapping meet at many
                            // different columns.
                            std::string s;
                            for (int i = 0; i < 40; ++i)
                                s += "Line " + std::to_string(i) + " it's \xC3\xA9\r\n";
                            return s;
                        }()}),
                testing::Values(FormFlavour::Delphi, FormFlavour::Lazarus)),
    [](const auto& info) {
        // gtest needs unique names, and each text occurs in both flavours, so the flavour is
        // appended.
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == FormFlavour::Delphi ? "Delphi" : "Lazarus");
    });

TEST(FormValues, BytesThatAreNotUtf8) {
    // Lazarus reads #128..#255 as bytes, so they come back as they were; Delphi reads them as
    // characters, so each byte becomes the character of that number.
    const std::string bad = "a\xFF\xC3(";
    // In the test text FF can never occur in UTF-8, and C3 starts a two-byte character but is
    // followed by a bracket.
    for (FormFlavour f : {FormFlavour::Lazarus, FormFlavour::Delphi}) {
        FormDocument doc(FormObjectKind::Object, "F", "TF", f, "\n");
        doc.Root().SetProperty("S", FormValue::String(bad));
        std::string out = WriteFormText(doc);
        // Both flavours write the same codes; the difference arises on reading.
        EXPECT_NE(out.find("'a'#255#195'('"), std::string::npos) << out;
        // For Delphi 255 is the character U+00FF, which is C3 BF in UTF-8, and 195 is U+00C3,
        // which is C3 83. The text therefore grows from four bytes to six.
        EXPECT_EQ(ReadFormText(out, "", f).Root().FindProperty("S")->Value().AsString(f),
                  f == FormFlavour::Lazarus ? bad : "a\xC3\xBF\xC3\x83(");
    }
}

// A byte that is no UTF-8 next to a byte order mark: the mark is a character of its own, and
// the bytes around it stay the bytes they were, also in a file of the other format.
TEST(FormValues, BytesThatAreNotUtf8BesideAByteOrderMarkReadBackAsTheyWere) {
    const std::string bad = "a\xC3"
                            "b\xEF\xBB\xBF"
                            "c";
    for (const bool binary : {false, true}) {
        FormDocument doc(FormObjectKind::Object, "F", "TF", FormFlavour::Lazarus, "\n");
        doc.Root().SetProperty("S", FormValue::String(bad));
        const std::string out = binary ? WriteFormBinary(doc) : WriteFormText(doc);
        FormDocument back = ReadFormText(out, "F.lfm", FormFlavour::Lazarus);
        EXPECT_EQ(back.Root().FindProperty("S")->Value().AsString(FormFlavour::Lazarus), bad)
            << (binary ? "binary" : out);
        // Written anew once more, the value still holds the same bytes.
        back.Root().FindProperty("S")->SetValue(FormValue(back.Root().FindProperty("S")->Value()));
        const std::string again = binary ? WriteFormBinary(back) : WriteFormText(back);
        EXPECT_EQ(ReadFormText(again, "F.lfm", FormFlavour::Lazarus)
                      .Root()
                      .FindProperty("S")
                      ->Value()
                      .AsString(FormFlavour::Lazarus),
                  bad);
    }
}

TEST(FormValues, ReadBytesThatAreNotUtf8ComeBackAsTheyWereWhenWrittenAnew) {
    const std::string bad = "a\xC3"
                            "b\xEF\xBB\xBF"
                            "c";
    for (const FormFlavour f : {FormFlavour::Lazarus, FormFlavour::Delphi}) {
        for (const std::string& text :
             {"object A: T\n  S = '" + bad + "'\nend\n",
              WriteFormBinary(ReadFormText("object A: T\n  S = 'x'\nend\n", "", f))}) {
            std::string source = text;
            if (source.starts_with("TPF0")) {
                // The binary stream's string, swapped for the bytes in question.
                const std::size_t at = source.find("\x01x");
                ASSERT_NE(at, std::string::npos);
                source.replace(at, 2, std::string(1, static_cast<char>(bad.size())) + bad);
            }
            FormDocument doc = ReadFormText(source, "", f);
            const std::string read = doc.Root().FindProperty("S")->Value().AsString(f);
            doc.Root().FindProperty("S")->SetValue(
                FormValue(doc.Root().FindProperty("S")->Value()));
            const std::string out =
                doc.Format() == FormFileFormat::Binary ? WriteFormBinary(doc) : WriteFormText(doc);
            EXPECT_EQ(ReadFormText(out, "", f).Root().FindProperty("S")->Value().AsString(f), read)
                << (f == FormFlavour::Lazarus ? "Lazarus " : "Delphi ") << out;
        }
    }
}

TEST(FormValues, ScalarsAndBinaryReadBackExactly) {
    std::vector<uint8_t> bytes(77);
    // Since 37 is odd, the products modulo 256 do not repeat within the 77 bytes, so a lost or
    // swapped byte shows in the comparison. Byte 7, for example, is 259 - 256 = 3.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 37);
    FormDocument doc(FormObjectKind::Object, "F", "TF");
    FormObject& r = doc.Root();
    // The smallest value has no positive counterpart in 64 bits, so reading the digits first and
    // negating afterwards would overflow.
    r.SetProperty("Min", FormValue::Integer(INT64_MIN));
    r.SetProperty("Max", FormValue::Integer(INT64_MAX));
    r.SetProperty("Half", FormValue::Float(0.5));
    r.SetProperty("Whole", FormValue::Float(2));
    r.SetProperty("Big", FormValue::Float(1e300));
    r.SetProperty("Tiny", FormValue::Float(-1.25e-7, 'd'));
    r.SetProperty("Money", FormValue::Float(12.25, 'c'));
    r.SetProperty("Data", FormValue::Binary(bytes));
    r.SetProperty("None", FormValue::Binary({}));
    r.SetProperty("Ref", FormValue::Identifier("dmData.tblOrders"));
    r.SetProperty("On", FormValue::Boolean(true));
    FormDocument back = ReadFormText(WriteFormText(doc));
    const FormObject& b = back.Root();
    EXPECT_EQ(b.FindProperty("Min")->Value().AsInteger(), INT64_MIN);
    EXPECT_EQ(b.FindProperty("Max")->Value().AsInteger(), INT64_MAX);
    // Exact equality is intended for the floats: the text has to carry enough digits to give the
    // same double again.
    EXPECT_EQ(b.FindProperty("Half")->Value().AsFloat(), 0.5);
    // A float without a fraction must not turn into an integer on the way, so the written text has
    // to show which of the two it is.
    EXPECT_EQ(b.FindProperty("Whole")->Value().Kind(), FormValueKind::Float);
    EXPECT_EQ(b.FindProperty("Whole")->Value().AsFloat(), 2.0);
    EXPECT_EQ(b.FindProperty("Big")->Value().AsFloat(), 1e300);
    EXPECT_EQ(b.FindProperty("Tiny")->Value().AsFloat(), -1.25e-7);
    EXPECT_EQ(b.FindProperty("Tiny")->Value().FloatSuffix(), 'd');
    EXPECT_EQ(b.FindProperty("Money")->Value().FloatSuffix(), 'c');
    EXPECT_EQ(b.FindProperty("Data")->Value().AsBinary(), bytes);
    EXPECT_TRUE(b.FindProperty("None")->Value().AsBinary().empty());
    EXPECT_EQ(b.FindProperty("Ref")->Value().AsIdentifier(), "dmData.tblOrders");
    // A boolean is stored as an identifier, and the comparison ignores case.
    EXPECT_TRUE(b.FindProperty("On")->Value().IsIdentifier("TRUE"));
}

TEST(FormValues, RefusesWhatTheFormatCannotHold) {
    EXPECT_THROW(FormValue::Float(std::numeric_limits<double>::infinity()), EConvertError);
    EXPECT_THROW(FormValue::Float(std::nan("")), EConvertError);
    // Suffixes are checked as well: c and d are accepted elsewhere in these tests, x is not.
    EXPECT_THROW(FormValue::Float(1, 'x'), EConvertError);
    EXPECT_THROW(FormValue::Identifier("two words"), EConvertError);
    EXPECT_THROW(FormValue::Identifier("dm."), EConvertError);
    // One bad element is enough to refuse the whole set; 1 is a number and not an identifier.
    EXPECT_THROW(FormValue::Set({"akLeft", "1"}), EConvertError);
    EXPECT_THROW(FormProperty("Font..Name", FormValue::Integer(1)), EConvertError);
    // These words open or close an object, so a property of that name could not be told from
    // structure when read. Case makes no difference.
    for (const char* keyword : {"End", "object", "INHERITED", "inline"})
        EXPECT_THROW(FormProperty(keyword, FormValue::Integer(1)), EConvertError) << keyword;
    // The ban covers the bare word only: as one part of a dotted name, or as a value, end is
    // accepted.
    EXPECT_EQ(FormProperty("End.Of", FormValue::Identifier("end")).Name(), "End.Of");
    // Values are not converted between kinds, not even a string that holds digits.
    EXPECT_THROW(FormValue::Integer(1).AsString(), EConvertError);
    EXPECT_THROW(FormValue::String("1").AsInteger(), EConvertError);

    // Wraps a number in as many lists as the limit allows; one more list is refused when it is
    // made.
    FormValue deep = FormValue::Integer(0);
    for (int i = 0; i < FormMaxNesting; ++i)
        deep = FormValue::List({deep});
    EXPECT_THROW(FormValue::List({deep}), EConvertError);
    FormDocument doc(FormObjectKind::Object, "F", "TF");
    // The value is within the limit by itself, but the object around it adds a level. Object and
    // value nesting thus count together, and the document refuses with another exception type than
    // the value does.
    EXPECT_THROW(doc.Root().SetProperty("P", deep), EInvalidOperation);

    FormObject* o = &doc.Root();
    // Counting starts at 1 because the root is a level already. With a limit of 256 the loop adds
    // 255 objects, and the next one throws.
    for (int depth = 1; depth < FormMaxNesting; ++depth)
        o = &o->AddChild(FormObjectKind::Object, "", "T");
    EXPECT_THROW(o->AddChild(FormObjectKind::Object, "", "T"), EInvalidOperation);
    EXPECT_EQ(ReadFormText(WriteFormText(doc)).Root().ChildCount(), 1u); // 256 levels read back
}

TEST(FormValues, CopiesOwnTheirText) {
    FormValue a = FormValue::String("first");
    FormValue b = a;
    // Giving a new text to the original must not reach the copy, so the two cannot share
    // changeable storage.
    a = FormValue::String("second");
    EXPECT_EQ(b.AsString(), "first");
    FormProperty p("Caption", FormValue::Identifier("clRed"));
    FormProperty q = p;
    p = FormProperty("Other", FormValue::Integer(1));
    EXPECT_EQ(q.Name(), "Caption");
    EXPECT_EQ(q.Value().AsIdentifier(), "clRed");
}

TEST(FormValues, CopiesOutliveTheDocumentTheyWereReadFrom) {
    // Held in an optional so that the document can be destroyed in mid-test while the copies live
    // on.
    std::optional<FormDocument> doc = ReadFormText(kForm, "Unit1.dfm");
    FormProperty sql = *doc->Root().FindChild("Query1")->FindProperty("SQL.Strings");
    FormValue caption = doc->Root().FindProperty("Caption")->Value();
    doc.reset();
    EXPECT_EQ(sql.Name(), "SQL.Strings");
    // A copy no longer counts as read and has no source text, because both would refer to text
    // that went away with the document.
    EXPECT_FALSE(sql.IsRead());
    EXPECT_EQ(sql.Value().Items()[1].AsString(), "FROM ORDERS");
    EXPECT_EQ(caption.AsString(), "Orders");
    EXPECT_TRUE(caption.SourceText().empty());
}

TEST(FormValues, CopiedCollectionsKeepTheirItems) {
    std::optional<FormDocument> doc =
        ReadFormText("object A: T\n  C = <\n    item [3]\n      X = (1 2)\n    end\n"
                     "    item\n      Y = [a, b]\n    end>\nend\n",
                     "A.dfm");
    FormValue copy = doc->Root().FindProperty("C")->Value();
    // A copy of a read value and a copy of that copy are both checked, as the first must detach
    // from the document and the second starts from detached data.
    FormValue again = copy;
    doc.reset();
    for (const FormValue* v : {&copy, &again}) {
        auto items = v->CollectionItems();
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[0].Index(), 3);
        EXPECT_EQ(items[1].Index(), std::nullopt);
        EXPECT_EQ(items[0].FindProperty("x")->Value().Items()[1].AsInteger(), 2);
        EXPECT_EQ(items[1].Properties()[0].Value().Items()[1].AsIdentifier(), "b");
        // Three levels lie in the value: the collection, an item in it, and the list or set inside
        // the item.
        EXPECT_EQ(v->Nesting(), 3);
    }
    // The source wrote the list (1 2) on one line. In a new document it gets one line per element
    // while the set stays on one line, so nothing of the old layout came along.
    FormDocument fresh(FormObjectKind::Object, "A", "T");
    fresh.Root().SetProperty("C", again);
    EXPECT_EQ(Visible(WriteFormText(fresh)),
              Visible("object A: T\r\n  C = <\r\n    item [3]\r\n      X = (\r\n        1\r\n"
                      "        2)\r\n    end\r\n    item\r\n      Y = [a, b]\r\n    end>\r\n"
                      "end\r\n"));
}

TEST(FormEdits, PropertyMovedInFromAnotherDocumentIsWrittenAnew) {
    FormDocument from = ReadFormText("object A: T\n      Caption   =   'x'\nend\n", "A.dfm");
    FormDocument doc = ReadFormText(kForm, "Unit1.dfm");
    // Index 1 is Caption in the receiving form. The incoming property has deep indentation and
    // wide blanks that belong to the other document's text, so the slot must be written in the
    // plain form instead of copied.
    doc.Root().Properties()[1] = std::move(from.Root().Properties()[0]);
    EXPECT_EQ(Visible(WriteFormText(doc)),
              Visible(Replace(kForm, "  Caption = 'Orders'", "  Caption = 'x'")));
}

// ---- goldens: new objects as the IDE writes them ------------------------------------------------

void AddSampleObjects(FormObject& parent) {
    // Shared by the three golden tests: a changed value or order here changes all three stored
    // files.
    FormObject& label = parent.AddChild(FormObjectKind::Object, "lblCustNo", "TLabel");
    label.SetProperty("Left", FormValue::Integer(8));
    label.SetProperty("Top", FormValue::Integer(12));
    label.SetProperty("Caption", FormValue::String("Cust No"));
    // Names the edit box before that object is added. An identifier is just text at this point and
    // is not resolved.
    label.SetProperty("FocusControl", FormValue::Identifier("dbeCustNo"));

    FormObject& edit = parent.AddChild(FormObjectKind::Object, "dbeCustNo", "TDBEdit");
    edit.SetProperty("Left", FormValue::Integer(8));
    edit.SetProperty("Top", FormValue::Integer(28));
    edit.SetProperty("Width", FormValue::Integer(121));
    edit.SetProperty("Height", FormValue::Integer(21));
    edit.SetProperty("DataField", FormValue::String("CustNo"));
    edit.SetProperty("DataSource", FormValue::Identifier("dmData.dsCustomer"));
    edit.SetProperty("Anchors", FormValue::Set({"akLeft", "akTop", "akRight"}));
    edit.SetProperty("TabOrder", FormValue::Integer(0));

    FormObject& memo = parent.AddChild(FormObjectKind::Object, "mmoNotes", "TDBMemo");
    // Combines an apostrophe, a dash outside ASCII and a length of more than 64 characters in one
    // string.
    memo.SetProperty("Hint", FormValue::String("The customer's notes: what was agreed, when, and "
                                               "by whom \xE2\x80\x94 kept for the sales team."));
    memo.SetProperty("Lines.Strings",
                     FormValue::List({FormValue::String("First line"), FormValue::String(""),
                                      FormValue::String("Tab\there, then a long line that goes "
                                                        "on past the sixty-four character mark"),
                                      FormValue::String("\xC3\x89t\xC3\xA9 \xF0\x9F\x98\x80")}));
    memo.SetProperty("Font.Height", FormValue::Integer(-11));
    memo.SetProperty("Ratio", FormValue::Float(0.75));
    memo.SetProperty("Amount", FormValue::Float(1234.5, 'c'));
    // Empty containers have a written form of their own, so the list, the set and the collection
    // each appear empty once.
    memo.SetProperty("Empty", FormValue::List({}));
    memo.SetProperty("NoAnchors", FormValue::Set({}));
    std::vector<FormProperty> column{
        FormProperty("FieldName", FormValue::String("NAME")),
        FormProperty("Title.Caption", FormValue::String("Name")),
        FormProperty("Width", FormValue::Integer(120)),
    };
    // The first item holds three properties and the second none, and neither has an index.
    memo.SetProperty("Columns",
                     FormValue::Collection({FormCollectionItem(column), FormCollectionItem()}));
    memo.SetProperty("Panels", FormValue::Collection({}));
    std::vector<uint8_t> glyph(70);
    // Seventy bytes running down from 255 to 186, so each value is different and each needs two
    // hex digits.
    for (size_t i = 0; i < glyph.size(); ++i)
        glyph[i] = static_cast<uint8_t>(255 - i);
    memo.SetProperty("Glyph.Data", FormValue::Binary(glyph));
    FormObject& inner = memo.AddChild(FormObjectKind::Inherited, "pnlInner", "TPanel");
    inner.SetIndex(2);
    inner.AddChild(FormObjectKind::Object, "", "TTimer");
}

// Runs an outside reader over the written text, so that the format is not judged by this project's
// own reader alone. Both a zero exit code and an ok in the output are required; with no checker
// configured the function returns quietly.
void CheckWithFreePascal(const std::string& text, const std::string& fileName) {
    if (formtest::CheckerProgram().empty())
        return; // the golden comparison still holds; the corpus test reports the skip
    formtest::ScratchDir dir;
    formtest::WriteFile(dir / fileName, text);
    formtest::CheckResult r = formtest::RunChecker({dir / fileName});
    EXPECT_EQ(r.ExitCode, 0) << r.Output;
    EXPECT_NE(r.Output.find("ok "), std::string::npos) << r.Output;
}

const char* const kDelphiBase = "object frmCustomer: TfrmCustomer\r\n"
                                "  Left = 0\r\n"
                                "  Caption = 'Customer'\r\n"
                                "  object pnlTop: TPanel\r\n"
                                "    Align = alTop\r\n"
                                "  end\r\n"
                                "end\r\n";

TEST(FormGoldens, DelphiObjectsAddedToAReadForm) {
    FormDocument doc = ReadFormText(kDelphiBase, "Customer.dfm");
    AddSampleObjects(doc.Root());
    // Adds to an object that came from the file, after the new siblings were appended to the root,
    // so the golden shows read and new text mixed at two levels.
    doc.Root().FindChild("pnlTop")->AddChild(FormObjectKind::Object, "btnOk", "TButton");
    std::string out = WriteFormText(doc);
    EXPECT_TRUE(formtest::MatchesGolden(out, "delphi_added.dfm"));
    CheckWithFreePascal(out, "Customer.dfm");
}

TEST(FormGoldens, LazarusObjectsAddedToAReadForm) {
    std::string base;
    // Drops the carriage returns, which makes the same form with LF line ends.
    for (const char* c = kDelphiBase; *c; ++c)
        if (*c != '\r')
            base += *c;
    // No flavour is passed, just a name ending in .lfm, and the result is held against the Lazarus
    // golden.
    FormDocument doc = ReadFormText(base, "customer.lfm");
    AddSampleObjects(doc.Root());
    doc.Root().FindChild("pnlTop")->AddChild(FormObjectKind::Object, "btnOk", "TButton");
    std::string out = WriteFormText(doc);
    EXPECT_TRUE(formtest::MatchesGolden(out, "lazarus_added.lfm"));
    CheckWithFreePascal(out, "customer.lfm");
}

TEST(FormGoldens, NewDocument) {
    // Flavour and line break are left at their defaults, so this golden also pins those down.
    FormDocument doc(FormObjectKind::Object, "dmData", "TdmData");
    doc.Root().SetProperty("OldCreateOrder", FormValue::Boolean(false));
    AddSampleObjects(doc.Root());
    std::string out = WriteFormText(doc);
    EXPECT_TRUE(formtest::MatchesGolden(out, "new_document.dfm"));
    CheckWithFreePascal(out, "dmData.dfm");
}

// ---- saving ------------------------------------------------------------------------------------

std::vector<std::string> Entries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // A directory iterator gives no guaranteed order, so the names are sorted to be comparable.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FormSave, ReplacesTheFileAndKeepsItsPermissions) {
    formtest::ScratchDir dir;
    std::filesystem::path file = dir / "Unit1.dfm";
    formtest::WriteFile(file, kForm);
    ::chmod(file.c_str(), 0640);
    FormDocument doc = ReadFormFile(file);
    doc.Root().SetProperty("Left", FormValue::Integer(7));
    SaveFormFile(doc, file);
    EXPECT_EQ(formtest::ReadFile(file), Replace(kForm, "Left = 200", "Left = 7"));
    struct stat st;
    // ASSERT because the fields of st are not set when the call fails.
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask removes the file type bits, leaving the permissions set by chmod above.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // The folder must hold the form alone, with no temporary or backup file next to it.
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"Unit1.dfm"});
    // The document still refers to the text it read, not to the file.
    EXPECT_EQ(WriteFormText(doc), formtest::ReadFile(file));
}

TEST(FormSave, FollowsASymbolicLink) {
    formtest::ScratchDir dir;
    formtest::WriteFile(dir / "real.dfm", kForm);
    // The target is relative and is resolved from the folder of the link.
    std::filesystem::create_symlink("real.dfm", dir / "link.dfm");
    FormDocument doc = ReadFormFile(dir / "link.dfm");
    doc.Root().SetProperty("Left", FormValue::Integer(7));
    SaveFormFile(doc, dir / "link.dfm");
    // Putting a new file in the place of the link would keep the content readable under that name
    // but leave real.dfm outdated, hence the check on both.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.dfm"));
    EXPECT_EQ(formtest::ReadFile(dir / "real.dfm"), Replace(kForm, "Left = 200", "Left = 7"));
}

TEST(FormSave, FailureLeavesNothingBehind) {
    formtest::ScratchDir dir;
    FormDocument doc(FormObjectKind::Object, "F", "TF");
    // The parent folder does not exist; saving must not create it, which the empty listing
    // confirms.
    EXPECT_THROW(SaveFormFile(doc, dir / "missing" / "F.dfm"), EWriteError);
    EXPECT_TRUE(Entries(dir.Path()).empty());
    // A folder where the file should be: refused before anything is written, and kept.
    std::filesystem::create_directory(dir / "F.dfm");
    // A file inside makes the folder non-empty, and finding it again at the end shows that the
    // folder was not replaced.
    formtest::WriteFile(dir / "F.dfm" / "keep", "x");
    // A try block is used because the message is examined too: it has to name the file that could
    // not be written.
    try {
        SaveFormFile(doc, dir / "F.dfm");
        FAIL() << "no error";
    } catch (const EWriteError& e) {
        EXPECT_NE(std::string(e.what()).find("F.dfm"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"F.dfm"});
    EXPECT_EQ(Entries(dir / "F.dfm"), std::vector<std::string>{"keep"});
}

} // namespace
