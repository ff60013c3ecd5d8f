// Binary form files made by hand, byte by byte: each value type read into the document, the
// bytes written back, changes written as Free Pascal's writer writes them, and broken streams.

#include "formtext/formbinary.h"
#include "formtext/formreader.h"
#include "formtext/formwriter.h"
#include "platform/rtl/exceptions.h"
#include "support/formtestutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// A stream written a value at a time.
class Stream {
public:
    // The cast keeps the low eight bits, so flag bytes such as 0xF1 go in unchanged. Each writer
    // returns the stream itself, which lets a whole file be one chained expression.
    Stream& Byte(int b) {
        FBytes += static_cast<char>(b);
        return *this;
    }
    // Lowest byte first: 300 in two bytes is 2C 01. Bits above the requested width are dropped, so
    // a negative number cast to uint64_t comes out as two's complement of that width: -5 in one
    // byte is FB.
    Stream& Le(uint64_t v, int bytes) {
        for (int k = 0; k < bytes; ++k)
            Byte(static_cast<int>((v >> (8 * k)) & 0xFF));
        return *this;
    }
    // A plain literal ends at its first zero byte when it becomes a string_view. Data with a zero
    // inside has to come as a std::string built with its length, as the resource name and the
    // Binary case below do.
    Stream& Raw(std::string_view s) {
        FBytes += s;
        return *this;
    }
    // The length takes one byte, so the text may have at most 255 bytes. Longer texts need a value
    // type with a four-byte length.
    Stream& Short(std::string_view s) { return Byte(static_cast<int>(s.size())).Raw(s); }
    // A property: its name and its value's bytes.
    Stream& Prop(std::string_view name, const Stream& value) {
        return Short(name).Raw(value.FBytes);
    }
    // The class comes before the name, the reverse of the text form's "object Name: Class". A
    // child that is inherited, inline or indexed has a flag byte in front of this header.
    Stream& Object(std::string_view cls, std::string_view name) { return Short(cls).Short(name); }
    // The same zero byte closes a property list, a child list, a list value, a collection item and
    // a collection. An object therefore needs two: one after its properties and one after its
    // children, even when it has none.
    Stream& End() { return Byte(0); }
    const std::string& Bytes() const { return FBytes; }

private:
    std::string FBytes;
};

// The type byte that starts a value. The caller appends whatever payload the type has; types such
// as 8, 9 and 13 have none. The stream is returned by value, so the temporary it was built in may
// go away.
Stream V(int type) {
    return Stream().Byte(type);
}
// Holds -128 to 127 in one signed byte. It also serves for item and child indices, which the
// stream stores as ordinary integer values.
Stream Int8(int v) {
    return V(2).Le(static_cast<uint64_t>(v), 1);
}
Stream Str(std::string_view s) {
    return V(6).Short(s);
}
// The type is a parameter because 17 and 21 both carry the eight bytes of a double here. memcpy
// takes the bits as they are, where a cast would convert the number to an integer.
Stream Double(int type, double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    return V(type).Le(bits, 8);
}
// The length counts 16-bit units, not bytes or characters: the Title below has three Cyrillic
// letters, a space and a surrogate pair, so its length is 6.
Stream Wide(std::u16string_view s) {
    Stream st = V(18).Le(s.size(), 4);
    for (char16_t c : s)
        st.Le(c, 2);
    return st;
}

// One object of every value type, with an inherited and an inline child.
Stream EveryValue() {
    Stream s;
    // Only the root has the TPF0 signature before its header; children begin directly with a flag
    // byte or their class name.
    s.Raw("TPF0").Object("TfrmAll", "frmAll");
    s.Prop("Left", Int8(-5));
    s.Prop("Top", V(3).Le(300, 2));
    s.Prop("Tag", V(4).Le(100000, 4));
    s.Prop("Big", V(19).Le(uint64_t{1} << 40, 8));
    s.Prop("Huge", V(22).Le(~uint64_t{0}, 8));
    // 1.5 as 80 bits: mantissa $C000000000000000, exponent 16383.
    s.Prop("Ratio", V(5).Le(0xC000000000000000ull, 8).Le(16383, 2));
    // A currency is a 64-bit integer counting ten-thousandths: 123456 stands for 12.3456.
    s.Prop("Price", V(16).Le(123456, 8));
    s.Prop("Scale", V(15).Le(0x3E800000, 4)); // 0.25f
    s.Prop("When", Double(17, 45000.5));
    s.Prop("Exact", Double(21, -2.5));
    s.Prop("Caption", Str("It's"));
    // 300 characters do not fit a one-byte length, so type 12 with its four-byte length takes over
    // from type 6.
    s.Prop("Hint", V(12).Le(300, 4).Raw(std::string(300, 'a')));
    s.Prop("Title", Wide(u"\u041F\u0440\u0438 \U0001F600"));
    // This length counts UTF-8 bytes: five characters, of which the é takes two bytes, make 6.
    s.Prop("Note", V(20).Le(6, 4).Raw("h\xC3\xA9llo"));
    s.Prop("Color", V(7).Short("clWindow"));
    s.Prop("Visible", V(8));
    s.Prop("Enabled", V(9));
    s.Prop("PopupMenu", V(13));
    s.Prop("Value", V(0));
    s.Prop("Data", V(10).Le(3, 4).Raw("\x01\xAB\xFF"));
    // A set is a row of short strings ended by an empty one, whose zero length is the closing
    // byte.
    s.Prop("Anchors", V(11).Short("akLeft").Short("akTop").Short(""));
    s.Prop("Lines.Strings", V(1).Raw(Str("one").Bytes()).Raw(Int8(2).Bytes()).End());
    // An item may start with its index as an integer value, here 2; then byte 1 opens its
    // properties and 0 closes them. The second item leaves the index out. The last End closes the
    // collection itself.
    s.Prop("Columns", V(14)
                          .Raw(Int8(2).Bytes())
                          .Byte(1)
                          .Prop("FieldName", Str("Id"))
                          .End()
                          .Byte(1)
                          .Prop("Width", Int8(64))
                          .End()
                          .End());
    // Closes the root's properties. What follows up to the last End are its children, so a
    // property written after this line would be read as a child.
    s.End();
    s.Byte(0xF1).Object("TPanel", "Panel1").Prop("Left", Int8(8)).End().End();
    // The low bits of the flag byte are 4 for inline and 2 for an index that follows as a value,
    // here 3. In 0xF1 above, bit 1 alone means inherited, so no index follows.
    s.Byte(0xF6).Raw(Int8(3).Bytes()).Object("TFrame1", "Frame1").End().End();
    s.End();
    return s;
}

// A missing property throws with its name, so the test fails with a message instead of following a
// null pointer.
const FormValue& ValueOf(const FormObject& obj, std::string_view name) {
    const FormProperty* p = obj.FindProperty(name);
    if (!p)
        throw std::runtime_error("no property " + std::string(name));
    return p->Value();
}

TEST(FormBinary, ReadsEveryValueTypeIntoTheDocument) {
    // The .dfm name matters: it makes type 21 a Delphi double, which the Exact property relies on.
    FormDocument doc = ReadFormText(EveryValue().Bytes(), "All.dfm");
    ASSERT_EQ(doc.Format(), FormFileFormat::Binary);
    const FormObject& root = doc.Root();
    EXPECT_EQ(root.Name(), "frmAll");
    EXPECT_EQ(root.ClassName(), "TfrmAll");
    EXPECT_EQ(ValueOf(root, "Left").AsInteger(), -5);
    EXPECT_EQ(ValueOf(root, "Top").AsInteger(), 300);
    EXPECT_EQ(ValueOf(root, "Tag").AsInteger(), 100000);
    EXPECT_EQ(ValueOf(root, "Big").AsInteger(), int64_t{1} << 40);
    EXPECT_EQ(ValueOf(root, "Huge").AsInteger(), -1); // the bits of the unsigned value
    EXPECT_EQ(ValueOf(root, "Ratio").AsFloat(), 1.5);
    EXPECT_EQ(ValueOf(root, "Price").AsFloat(), 12.3456);
    // The suffix keeps the stored float type once the number itself is a double: c for currency, s
    // for single, d for the date. Without it the text form could not tell 12.3456c from an
    // extended.
    EXPECT_EQ(ValueOf(root, "Price").FloatSuffix(), 'c');
    EXPECT_EQ(ValueOf(root, "Scale").AsFloat(), 0.25);
    EXPECT_EQ(ValueOf(root, "Scale").FloatSuffix(), 's');
    EXPECT_EQ(ValueOf(root, "When").AsFloat(), 45000.5);
    EXPECT_EQ(ValueOf(root, "When").FloatSuffix(), 'd');
    EXPECT_EQ(ValueOf(root, "Exact").AsFloat(), -2.5);
    EXPECT_EQ(ValueOf(root, "Caption").AsString(), "It's");
    EXPECT_EQ(ValueOf(root, "Hint").AsString(), std::string(300, 'a'));
    // The surrogate pair D83D DE00 becomes one four-byte UTF-8 sequence, not two three-byte ones.
    EXPECT_EQ(ValueOf(root, "Title").AsString(), "\xD0\x9F\xD1\x80\xD0\xB8 \xF0\x9F\x98\x80");
    EXPECT_EQ(ValueOf(root, "Note").AsString(), "h\xC3\xA9llo");
    EXPECT_EQ(ValueOf(root, "Color").AsIdentifier(), "clWindow");
    EXPECT_TRUE(ValueOf(root, "Visible").IsIdentifier("False"));
    EXPECT_TRUE(ValueOf(root, "Enabled").IsIdentifier("True"));
    EXPECT_TRUE(ValueOf(root, "PopupMenu").IsIdentifier("nil"));
    EXPECT_TRUE(ValueOf(root, "Value").IsIdentifier("Null"));
    EXPECT_EQ(ValueOf(root, "Data").AsBinary(), (std::vector<uint8_t>{0x01, 0xAB, 0xFF}));
    auto anchors = ValueOf(root, "Anchors").Items();
    // Two, not three: the empty string that ends the set is no element.
    ASSERT_EQ(anchors.size(), 2u);
    EXPECT_EQ(anchors[1].AsIdentifier(), "akTop");
    auto lines = ValueOf(root, "Lines.Strings").Items();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].AsString(), "one");
    EXPECT_EQ(lines[1].AsInteger(), 2);
    auto columns = ValueOf(root, "Columns").CollectionItems();
    ASSERT_EQ(columns.size(), 2u);
    // The index is the one stored in the stream and has nothing to do with the position, which is
    // 0 here. An item stored without one gives nullopt rather than a made-up number.
    EXPECT_EQ(columns[0].Index(), 2);
    EXPECT_EQ(columns[0].FindProperty("FieldName")->Value().AsString(), "Id");
    EXPECT_EQ(columns[1].Index(), std::nullopt);
    EXPECT_EQ(columns[1].FindProperty("Width")->Value().AsInteger(), 64);

    ASSERT_EQ(root.ChildCount(), 2u);
    EXPECT_EQ(root.Child(0).Kind(), FormObjectKind::Inherited);
    EXPECT_EQ(root.Child(0).Index(), std::nullopt);
    EXPECT_EQ(ValueOf(root.Child(0), "Left").AsInteger(), 8);
    EXPECT_EQ(root.Child(1).Kind(), FormObjectKind::Inline);
    EXPECT_EQ(root.Child(1).Index(), 3);
    EXPECT_EQ(root.Child(1).ClassName(), "TFrame1");

    // Written back unchanged, byte for byte; as text, the text the stream stands for.
    EXPECT_TRUE(WriteFormBinary(doc) == EveryValue().Bytes());
    std::string text = WriteFormText(doc);
    // The source of a document read from a binary file is the text made from it, so writing the
    // unchanged document as text has to give that same text.
    EXPECT_EQ(text, doc.Source());
    for (const char* line :
         {"object frmAll: TfrmAll\r\n", "  Price = 12.3456c\r\n", "  Anchors = [akLeft, akTop]\r\n",
          "    item [2]\r\n", "  inline Frame1: TFrame1 [3]\r\n", "  inherited Panel1: TPanel\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << formtest::Visible(text);
}

// The expected bytes are the original with three pieces exchanged or inserted, so any other byte
// that the writer touched would show. Should a piece not be found, replace throws on the npos
// position and the test fails.
TEST(FormBinary, AChangeRewritesOnlyWhatChanged) {
    const std::string original = EveryValue().Bytes();
    FormDocument doc = ReadFormText(original, "All.dfm");
    // 1000 is too big for the one-byte type that -5 had, so the value changes from type 2 to type
    // 3 and grows by a byte.
    doc.Root().FindProperty("Left")->SetValue(FormValue::Integer(1000));
    doc.Root().Child(0).SetName("pnlMain");
    FormObject& added = doc.Root().AddChild(FormObjectKind::Object, "lblNew", "TLabel");
    // A new non-ASCII text in a Delphi document is written as UTF-16, type 18, hence Wide in the
    // expected bytes.
    added.SetProperty("Caption", FormValue::String("\xD0\x9F"));
    const std::string out = WriteFormBinary(doc);

    std::string expected = original;
    // The search includes the value as well as the name, because Panel1 has a Left of its own,
    // with 8.
    const std::string left = Stream().Prop("Left", Int8(-5)).Bytes();
    expected.replace(expected.find(left), left.size(),
                     Stream().Prop("Left", V(3).Le(1000, 2)).Bytes());
    // The 0xF1 flag byte stands in both the old and the new piece: renaming an inherited child
    // must leave it inherited.
    const std::string panel = Stream().Byte(0xF1).Object("TPanel", "Panel1").Bytes();
    expected.replace(expected.find(panel), panel.size(),
                     Stream().Byte(0xF1).Object("TPanel", "pnlMain").Bytes());
    // The new object goes last among the root's children, before the root's closing 0.
    expected.insert(
        expected.size() - 1,
        Stream().Object("TLabel", "lblNew").Prop("Caption", Wide(u"\u041F")).End().End().Bytes());
    EXPECT_TRUE(out == expected);
}

// A value made in memory, with no bytes from a file to copy, and the bytes the writer must choose
// for it. The flavour counts because the same text is stored differently for Delphi and for
// Lazarus.
struct NewValueCase {
    const char* Name;
    FormFlavour Flavour;
    FormValue Value;
    std::string Bytes; // of the value as written
};

class FormBinaryNewValue : public testing::TestWithParam<NewValueCase> {};

TEST_P(FormBinaryNewValue, IsWrittenAsFreePascalWritesIt) {
    const NewValueCase& c = GetParam();
    // The form holds nothing but P, so the whole output can be compared, with the signature, the
    // header and both closing zeros around the value.
    FormDocument doc(FormObjectKind::Object, "Form1", "TForm1", c.Flavour);
    doc.Root().SetProperty("P", c.Value);
    std::string out = WriteFormBinary(doc);
    EXPECT_EQ(out, Stream()
                       .Raw("TPF0")
                       .Object("TForm1", "Form1")
                       .Prop("P", Stream().Raw(c.Bytes))
                       .End()
                       .End()
                       .Bytes());
    // Read back, the value is the one written.
    FormDocument back = ReadFormText(out, c.Flavour == FormFlavour::Lazarus ? "x.lfm" : "x.dfm");
    const FormValue& v = back.Root().FindProperty("P")->Value();
    // Only texts, floats and integers are compared again after reading. For the other kinds the
    // byte comparison above and a read without an exception are the check.
    if (c.Value.Kind() == FormValueKind::String) {
        EXPECT_EQ(v.AsString(c.Flavour), c.Value.AsString(c.Flavour));
    } else if (c.Value.Kind() == FormValueKind::Float) {
        EXPECT_EQ(v.AsFloat(), c.Value.AsFloat());
    } else if (c.Value.Kind() == FormValueKind::Integer) {
        EXPECT_EQ(v.AsInteger(), c.Value.AsInteger());
    }
}

// The integers sit at the edges of the types: -128 still fits one byte, 128 needs two, -32769 four
// and 2^31 eight. Floats go out as 80-bit extended whatever their suffix: -0.75 is -1.5 * 2^-1, so
// the mantissa is $C000000000000000 and the exponent 16383 - 1 with the sign bit $8000; 2.5 is
// 1.25 * 2^1, giving $A000000000000000 and 16384. Null is written as an identifier of type 7,
// although type 0 is also read as Null.
INSTANTIATE_TEST_SUITE_P(
    Table, FormBinaryNewValue,
    testing::Values(
        NewValueCase{"Int8", FormFlavour::Delphi, FormValue::Integer(-128), Int8(-128).Bytes()},
        NewValueCase{"Int16", FormFlavour::Delphi, FormValue::Integer(128),
                     V(3).Le(128, 2).Bytes()},
        NewValueCase{"Int32", FormFlavour::Delphi, FormValue::Integer(-32769),
                     V(4).Le(static_cast<uint64_t>(-32769), 4).Bytes()},
        NewValueCase{"Int64", FormFlavour::Delphi, FormValue::Integer(int64_t{1} << 31),
                     V(19).Le(uint64_t{1} << 31, 8).Bytes()},
        NewValueCase{"Extended", FormFlavour::Delphi, FormValue::Float(-0.75),
                     V(5).Le(0xC000000000000000ull, 8).Le(0x8000 | 16382, 2).Bytes()},
        NewValueCase{"Currency", FormFlavour::Delphi, FormValue::Float(2.5, 'c'),
                     V(5).Le(0xA000000000000000ull, 8).Le(16384, 2).Bytes()},
        NewValueCase{"Single", FormFlavour::Delphi, FormValue::Float(0.25, 's'),
                     V(5).Le(0x8000000000000000ull, 8).Le(16381, 2).Bytes()},
        NewValueCase{"AsciiString", FormFlavour::Delphi, FormValue::String("It's"),
                     Str("It's").Bytes()},
        NewValueCase{"LongString", FormFlavour::Delphi, FormValue::String(std::string(256, 'x')),
                     V(12).Le(256, 4).Raw(std::string(256, 'x')).Bytes()},
        NewValueCase{"UnicodeDelphi", FormFlavour::Delphi,
                     FormValue::String("\xC3\xA9\xF0\x9F\x98\x80"),
                     Wide(u"\u00E9\U0001F600").Bytes()},
        NewValueCase{"UnicodeLazarus", FormFlavour::Lazarus, FormValue::String("\xC3\xA9"),
                     Str("\xC3\xA9").Bytes()},
        NewValueCase{"Booleans", FormFlavour::Delphi, FormValue::Boolean(true), V(9).Bytes()},
        NewValueCase{"Nil", FormFlavour::Delphi, FormValue::Identifier("nil"), V(13).Bytes()},
        NewValueCase{"Null", FormFlavour::Delphi, FormValue::Identifier("Null"),
                     V(7).Short("Null").Bytes()},
        NewValueCase{"Ident", FormFlavour::Delphi, FormValue::Identifier("dmData.dsOrders"),
                     V(7).Short("dmData.dsOrders").Bytes()},
        NewValueCase{"Set", FormFlavour::Delphi, FormValue::Set({"akLeft"}),
                     V(11).Short("akLeft").Short("").Bytes()},
        NewValueCase{"ListWithNull", FormFlavour::Delphi,
                     FormValue::List({FormValue::Identifier("Null"), FormValue::String("")}),
                     V(1).Raw(V(7).Short("Null").Bytes()).Raw(Str("").Bytes()).End().Bytes()},
        NewValueCase{"Collection", FormFlavour::Delphi,
                     FormValue::Collection(
                         {FormCollectionItem({FormProperty("W", FormValue::Integer(1))}, 4)}),
                     V(14).Raw(Int8(4).Bytes()).Byte(1).Prop("W", Int8(1)).End().End().Bytes()},
        NewValueCase{"Binary", FormFlavour::Delphi, FormValue::Binary(std::vector<uint8_t>{0, 255}),
                     V(10).Le(2, 4).Raw(std::string("\0\xFF", 2)).Bytes()}),
    [](const testing::TestParamInfo<NewValueCase>& info) { return info.param.Name; });

// The libraries number their last value types apart: 21 is Delphi's double and Free Pascal's
// UnicodeString, read by the flavour of the file's name.
TEST(FormBinary, TypeTwentyOneIsReadByTheFilesLibrary) {
    // As a UnicodeString, type 21 has a four-byte count of UTF-16 units, 2 here, and then the
    // units for П and the exclamation mark.
    Stream uString = V(21).Le(2, 4).Le(0x041F, 2).Le(0x0021, 2);
    std::string lazarus =
        Stream().Raw("TPF0").Object("TForm1", "Form1").Prop("Caption", uString).End().End().Bytes();
    FormDocument doc = ReadFormText(lazarus, "unit1.lfm");
    EXPECT_EQ(doc.Root().FindProperty("Caption")->Value().AsString(doc.Flavour()), "\xD0\x9F!");
    EXPECT_TRUE(WriteFormBinary(doc) == lazarus);

    // The same type byte, now followed by the eight bytes of a double. Nothing in the stream tells
    // the two apart, so the wrong file name would have these bytes read as a length and text.
    std::string delphi = Stream()
                             .Raw("TPF0")
                             .Object("TForm1", "Form1")
                             .Prop("Ratio", Double(21, 0.5))
                             .End()
                             .End()
                             .Bytes();
    EXPECT_EQ(ReadFormText(delphi, "Unit1.dfm").Root().FindProperty("Ratio")->Value().AsFloat(),
              0.5);
}

// The extended's 64-bit mantissa and 15-bit exponent hold any finite double exactly, so the
// comparison needs no tolerance. 5e-324, the smallest subnormal double, tries the far end of the
// exponent range.
TEST(FormBinary, FloatsKeepEveryBitThroughTheExtendedFormat) {
    for (double v : {0.1, -2.5e300, 5e-324, 1.0 / 3, 123456789.125, -0.0}) {
        FormDocument doc(FormObjectKind::Object, "Form1", "TForm1");
        doc.Root().SetProperty("P", FormValue::Float(v));
        FormDocument back = ReadFormText(WriteFormBinary(doc), "x.dfm");
        double read = back.Root().FindProperty("P")->Value().AsFloat();
        EXPECT_EQ(read, v);
        // -0.0 == 0.0 is true, so a lost sign would pass the comparison above unnoticed.
        EXPECT_EQ(std::signbit(read), std::signbit(v));
    }
}

TEST(FormBinary, AResourceFileKeepsItsHeaderAndItsSizeFollowsTheStream) {
    // Puts a resource header before a stream: a type, a name ended by a zero byte, flags and the
    // stream's size in four bytes. The size comes from the argument, so the expected file is right
    // for a changed stream too.
    auto wrap = [](const std::string& stream) {
        return Stream()
            .Byte(0xFF)
            .Byte(0x0A)
            .Byte(0)
            .Raw(std::string("TFRMALL\0", 8))
            .Le(0x1030, 2)
            .Le(stream.size(), 4)
            .Raw(stream)
            .Bytes();
    };
    const std::string file = wrap(EveryValue().Bytes());
    EXPECT_TRUE(IsBinaryFormData(file));
    // The name comes from the root object inside the stream, not from the TFRMALL in the header.
    EXPECT_EQ(BinaryFormRootName(file), "frmAll");
    FormDocument doc = ReadFormText(file, "All.dfm");
    EXPECT_TRUE(WriteFormBinary(doc) == file);
    // Free Pascal's text conversion knows of the floats only the extended, no unsigned 64 bits,
    // no vaNull and no index of a collection item.
    for (const char* unknown : {"Exact", "Huge", "Price", "Scale", "When", "Value", "Columns"})
        doc.Root().RemoveProperty(unknown);
    // The new caption is 12 bytes longer than "It's", so a header copied without change would now
    // give the wrong size.
    doc.Root().FindProperty("Caption")->SetValue(FormValue::String("A longer caption"));
    // The same edits on the bare stream give the expected content; wrapping it then gives the
    // expected header. Removal and caption change run in the opposite order here, which must not
    // matter to the result.
    FormDocument plain = ReadFormText(EveryValue().Bytes(), "All.dfm");
    plain.Root().FindProperty("Caption")->SetValue(FormValue::String("A longer caption"));
    for (const char* unknown : {"Exact", "Huge", "Price", "Scale", "When", "Value", "Columns"})
        plain.Root().RemoveProperty(unknown);
    EXPECT_TRUE(WriteFormBinary(doc) == wrap(WriteFormBinary(plain)));

    // The skip ends the test here, after the checks that need no outside program have already run.
    if (formtest::CheckerProgram().empty())
        GTEST_SKIP() << "the Free Pascal checker is not built (scripts/dfmcheck.sh build)";
    formtest::ScratchDir dir;
    SaveFormFile(doc, dir / "All.dfm");
    formtest::CheckResult r = formtest::RunChecker({dir / "All.dfm"});
    EXPECT_EQ(r.ExitCode, 0) << r.Output;
    EXPECT_NE(r.Output.find("Caption = 'A longer caption'"), std::string::npos) << r.Output;
}

TEST(FormBinary, FreePascalReadsWhatWeWriteOfEveryValueType) {
    if (formtest::CheckerProgram().empty())
        GTEST_SKIP() << "the Free Pascal checker is not built (scripts/dfmcheck.sh build)";
    // Free Pascal's text conversion knows of the floats only the extended (and numbers 21 as its
    // UnicodeString), no unsigned 64 bits, no vaNull and no index of a collection item: the
    // values read so are left out here; a currency made here is written as Free Pascal reads it.
    FormDocument doc = ReadFormText(EveryValue().Bytes(), "All.dfm");
    for (const char* unknown : {"Exact", "Huge", "Price", "Scale", "When", "Value", "Columns"})
        doc.Root().RemoveProperty(unknown);
    // Unlike the currency read from the stream, which kept type 16, one set here goes out as an
    // extended, a type that Free Pascal's conversion knows.
    doc.Root().SetProperty("Price", FormValue::Float(12.5, 'c'));
    // The item is made without an index, so the stream has only byte 1 before its properties.
    doc.Root().SetProperty("Columns", FormValue::Collection({FormCollectionItem(
                                          {FormProperty("Width", FormValue::Integer(64))})}));
    formtest::ScratchDir dir;
    SaveFormFile(doc, dir / "All.dfm");
    formtest::CheckResult r = formtest::RunChecker({dir / "All.dfm"});
    ASSERT_EQ(r.ExitCode, 0) << r.Output;
    // These lines are in the checker's own notation: floats with an exponent, no space before [3],
    // and non-ASCII characters as decimal UTF-16 units. #55357#56832 is D83D DE00, the surrogate
    // pair of U+1F600, and #233 is é.
    for (const char* line :
         {"Price =  1.25000000000000000000E+0001", "Anchors = [akLeft, akTop]", "item",
          "Width = 64", "inline Frame1: TFrame1[3]", "inherited Panel1: TPanel", "PopupMenu = nil",
          "Title = #1055#1088#1080' '#55357#56832", "Note = 'h'#233'llo'"})
        EXPECT_NE(r.Output.find(line), std::string::npos) << line << "\n" << r.Output;
}

// Problem is only a part of the expected message, while Offset is the exact byte, counted from the
// start of the file, where the reader must place the fault.
struct BadStreamCase {
    const char* Name;
    std::string Bytes;
    const char* Problem;
    size_t Offset;
};

class FormBinaryBadStream : public testing::TestWithParam<BadStreamCase> {};

TEST_P(FormBinaryBadStream, IsRefusedWithItsPlace) {
    const BadStreamCase& c = GetParam();
    try {
        ReadFormText(c.Bytes, "Bad.dfm");
        // Reached only if the reader accepted the stream. An exception of another type is not
        // caught here and fails the test as well.
        ADD_FAILURE() << "read";
    } catch (const EFormReadError& e) {
        EXPECT_EQ(e.Offset, static_cast<int64_t>(c.Offset)) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.Problem), std::string::npos) << e.what();
        // rfind with position 0 can match only at the very start, so this asks that the message
        // begin with the file name and the byte.
        EXPECT_EQ(std::string(e.what()).rfind("Bad.dfm(byte ", 0), 0u) << e.what();
    }
}

// Opens lists inside lists and closes none. The signature, header and property name take 4 + 7 + 6
// + 2 = 19 bytes, so the list bytes begin at offset 19. With 300 levels the limit is met before
// the stream ends; with few, the error would be the early end instead.
std::string Deep(int levels) {
    Stream s;
    s.Raw("TPF0").Object("TForm1", "Form1").Short("P");
    for (int i = 0; i < levels; ++i)
        s.Byte(1);
    return s.Bytes();
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormBinaryBadStream,
    testing::Values(
        BadStreamCase{"Empty", "TPF0", "the stream ends inside an object's header", 4},
        BadStreamCase{"CutInProperties",
                      Stream().Raw("TPF0").Object("TForm1", "Form1").Short("Left").Bytes(),
                      "the stream ends inside an object's properties", 22},
        BadStreamCase{"UnknownType",
                      Stream().Raw("TPF0").Object("TForm1", "Form1").Prop("Left", V(99)).Bytes(),
                      "invalid value type 99", 22},
        BadStreamCase{"LengthBeyondEnd",
                      Stream()
                          .Raw("TPF0")
                          .Object("TForm1", "Form1")
                          .Prop("Hint", V(12).Le(1000, 4).Raw("ab"))
                          .End()
                          .End()
                          .Bytes(),
                      "a length of 1000 beyond the end of the stream", 23},
        BadStreamCase{
            "BadPropertyName",
            Stream().Raw("TPF0").Object("TForm1", "Form1").Prop("1st", Int8(1)).End().End().Bytes(),
            "invalid property name '1st'", 17},
        // A name that would clear the terminal of whoever reads the message is quoted escaped.
        BadStreamCase{"ControlBytesInName",
                      Stream()
                          .Raw("TPF0")
                          .Object("TForm1", "Form1")
                          .Prop("\x1b[2J\x9b", Int8(1))
                          .End()
                          .End()
                          .Bytes(),
                      "invalid property name '#27[2J#155'", 17},
        BadStreamCase{"KeywordAsName",
                      Stream().Raw("TPF0").Object("TForm1", "end").End().End().Bytes(),
                      "invalid component name 'end'", 11},
        BadStreamCase{"NoClass", Stream().Raw("TPF0").Object("", "Form1").End().End().Bytes(),
                      "invalid class name ''", 4},
        BadStreamCase{"NullInList",
                      Stream()
                          .Raw("TPF0")
                          .Object("TForm1", "Form1")
                          .Prop("L", V(1).Raw(V(8).Bytes()))
                          .Bytes(),
                      "the stream ends inside a list", 21},
        BadStreamCase{"TooDeep", Deep(300), "nested deeper than 256 levels", 19 + 255}),
    [](const testing::TestParamInfo<BadStreamCase>& info) { return info.param.Name; });

} // namespace
