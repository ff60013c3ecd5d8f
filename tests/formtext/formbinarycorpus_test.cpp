// The real form files of the shared corpus made binary by Free Pascal (ObjectTextToBinary) at
// test time: read into the document their text makes, and written back byte for byte.

#include "formtext/formbinary.h"
#include "formtext/formcodepage.h"
#include "formtext/formreader.h"
#include "formtext/formwriter.h"
#include "platform/rtl/sysutils.h"
#include "support/formtestutil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Both documents' values, compared as their users see them; the first difference names its
// place.
class DocumentComparer {
public:
    // Keeps references only, so both documents must outlive the comparer. Temporaries made inside
    // one EXPECT_TRUE expression live long enough.
    DocumentComparer(const FormDocument& text, const FormDocument& binary)
        : FText(text), FBinary(binary) {}

    // The walk's bool result is not needed, since every mismatch goes through Fail and leaves its
    // text in FProblem. That text is never cleared, so a comparer serves for one comparison.
    testing::AssertionResult Compare() {
        Objects(FText.Root(), FBinary.Root(), std::string(FText.Root().Name()));
        if (FProblem.empty())
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << FProblem;
    }

private:
    // Keeps the first problem and returns false, so that a check can be written as "equal ||
    // Fail(...)" and the false ends the walk at every level above.
    bool Fail(const std::string& where, const std::string& what) {
        if (FProblem.empty())
            FProblem = where + ": " + what;
        return false;
    }

    // Goes through header, properties and then children in order, and extends the path by the text
    // document's names, as in Form1.Panel1.Caption. Names and classes must match in case too.
    bool Objects(const FormObject& a, const FormObject& b, const std::string& where) {
        if (a.Kind() != b.Kind() || a.Name() != b.Name() || a.ClassName() != b.ClassName() ||
            a.Index() != b.Index())
            return Fail(where,
                        "header " + std::string(b.Name()) + ": " + std::string(b.ClassName()));
        if (!Properties(a.Properties(), b.Properties(), &a, &b, where))
            return false;
        if (a.ChildCount() != b.ChildCount())
            return Fail(where, "children " + std::to_string(b.ChildCount()));
        for (size_t i = 0; i < a.ChildCount(); ++i)
            if (!Objects(a.Child(i), b.Child(i), where + "." + std::string(a.Child(i).Name())))
                return false;
        return true;
    }

    // Takes spans because both objects and collection items have properties. The owning objects
    // come along only for their code pages, which strings need further down. Order counts: the
    // same properties in another sequence are a difference.
    bool Properties(std::span<const FormProperty> a, std::span<const FormProperty> b,
                    const FormObject* oa, const FormObject* ob, const std::string& where) {
        if (a.size() != b.size())
            return Fail(where, "property count " + std::to_string(b.size()));
        for (size_t i = 0; i < a.size(); ++i) {
            std::string at = where + "." + std::string(a[i].Name());
            if (a[i].Name() != b[i].Name())
                return Fail(at, "name " + std::string(b[i].Name()));
            if (!Values(a[i].Value(), b[i].Value(), oa, ob, at))
                return false;
        }
        return true;
    }

    bool Values(const FormValue& a, const FormValue& b, const FormObject* oa, const FormObject* ob,
                const std::string& at) {
        // Free Pascal writes an integer-valued float as one: both are the same number.
        if (a.Kind() == FormValueKind::Float || b.Kind() == FormValueKind::Float) {
            // The text side may be an integer where the stream has a float, but no other kind may
            // stand in for a number.
            if (a.Kind() != FormValueKind::Float && a.Kind() != FormValueKind::Integer)
                return Fail(at, "kind");
            // The allowed difference is 1e-15 up to a magnitude of 1 and grows with the number
            // beyond that: for 1000 it is 1e-12.
            double x = a.AsFloat(), y = b.AsFloat();
            // Free Pascal parses into 80 bits and rounds to double from there.
            if (std::fabs(x - y) > 1e-15 * std::max(1.0, std::fabs(x)))
                return Fail(at, std::to_string(y) + " for " + std::to_string(x));
            return true;
        }
        // From here on both values have the same kind, so the switch need look only at the first.
        if (a.Kind() != b.Kind())
            return Fail(at, "kind " + std::to_string(static_cast<int>(b.Kind())));
        switch (a.Kind()) {
        case FormValueKind::Integer:
            return a.AsInteger() == b.AsInteger() || Fail(at, std::to_string(b.AsInteger()));
        case FormValueKind::String: {
            // Each side is read with its own document's flavour and its own object's code page, so
            // texts stored in different ways compare equal if they say the same.
            std::string x = a.AsString(FText.Flavour(), FormCodePageOf(*oa, FText.Flavour()));
            std::string y = b.AsString(FBinary.Flavour(), FormCodePageOf(*ob, FBinary.Flavour()));
            return x == y || Fail(at, "'" + y + "' for '" + x + "'");
        }
        case FormValueKind::Identifier:
            // Letter case is ignored, as Pascal does for identifiers: true and True are the same
            // value.
            return SameText(a.AsIdentifier(), b.AsIdentifier()) ||
                   Fail(at, std::string(b.AsIdentifier()));
        case FormValueKind::Set:
        // Sets are compared by position like lists, so [akLeft, akTop] and [akTop, akLeft] differ.
        case FormValueKind::List: {
            auto x = a.Items(), y = b.Items();
            if (x.size() != y.size())
                return Fail(at, "items " + std::to_string(y.size()));
            for (size_t i = 0; i < x.size(); ++i)
                if (!Values(x[i], y[i], oa, ob, at + "[" + std::to_string(i) + "]"))
                    return false;
            return true;
        }
        case FormValueKind::Collection: {
            // Items are matched by position and only their properties are compared; two items that
            // differ in Index() alone count as equal.
            auto x = a.CollectionItems(), y = b.CollectionItems();
            if (x.size() != y.size())
                return Fail(at, "items " + std::to_string(y.size()));
            for (size_t i = 0; i < x.size(); ++i)
                if (!Properties(x[i].Properties(), y[i].Properties(), oa, ob,
                                at + "<" + std::to_string(i) + ">"))
                    return false;
            return true;
        }
        case FormValueKind::Binary:
            return a.AsBinary() == b.AsBinary() || Fail(at, "bytes");
        // Not reached, since floats return before the switch; the case is here so that the switch
        // names this kind too.
        case FormValueKind::Float:
            break;
        }
        return true;
    }

    const FormDocument& FText;
    const FormDocument& FBinary;
    std::string FProblem;
};

class FormBinaryCorpus : public testing::TestWithParam<std::filesystem::path> {
protected:
    // A skip in SetUp keeps the test body from running, so the bodies may rely on Binary having
    // been made.
    void SetUp() override {
        if (formtest::CheckerProgram().empty())
            GTEST_SKIP() << "the Free Pascal checker is not built (scripts/dfmcheck.sh build)";
        // The file name is kept with its extension, because the reader takes the flavour from it.
        Binary = Dir / GetParam().filename().string();
        formtest::MakeBinaryWithFreePascal(GetParam(), Binary);
    }
    // A directory for each test, as googletest makes a new fixture object every time; the binary
    // and the saved copy both go there and not beside the corpus file.
    formtest::ScratchDir Dir;
    std::filesystem::path Binary;
};

TEST_P(FormBinaryCorpus, ReadsAsItsTextAndSavesByteForByte) {
    const std::string bytes = formtest::ReadFile(Binary);
    ASSERT_EQ(bytes.substr(0, 4), "TPF0");
    FormDocument doc = ReadFormFile(Binary);
    EXPECT_EQ(doc.Format(), FormFileFormat::Binary);
    // Compared with the bytes Free Pascal made, so the reader has to keep even those choices of
    // value type that our writer would make differently for a new value.
    EXPECT_TRUE(WriteFormBinary(doc) == bytes);
    std::filesystem::path saved = Dir / ("saved" + GetParam().extension().string());
    SaveFormFile(doc, saved);
    EXPECT_TRUE(formtest::ReadFile(saved) == bytes);

    // The original text file is the reference: first for the document read from the binary, then
    // for the same document turned to text and read again.
    FormDocument text = ReadFormFile(GetParam());
    EXPECT_TRUE(DocumentComparer(text, doc).Compare());
    // What the stream stands for is text our reader and Free Pascal's both read.
    EXPECT_TRUE(
        DocumentComparer(text, ReadFormText(WriteFormText(doc), GetParam().string())).Compare());
}

TEST_P(FormBinaryCorpus, AChangedFileStaysBinaryAndPassesFreePascalsReader) {
    FormDocument doc = ReadFormFile(Binary);
    // The new label gets values of several types: -400 is beyond one byte, 2^40 beyond four, and
    // the caption mixes Cyrillic, a mathematical sign, a digit and an apostrophe, which the text
    // form has to double inside quotes.
    FormObject& label = doc.Root().AddChild(FormObjectKind::Object, "lblZvNote", "TLabel");
    label.SetProperty("Left", FormValue::Integer(16));
    label.SetProperty("Top", FormValue::Integer(-400));
    label.SetProperty("Caption", FormValue::String("\xD0\x9F\xD1\x80\xD0\xB8 \xE2\x89\xA5 0 it's"));
    label.SetProperty("Tag", FormValue::Integer(int64_t{1} << 40));
    label.SetProperty("Ratio", FormValue::Float(0.1));
    label.SetProperty("Anchors", FormValue::Set({"akLeft", "akBottom"}));
    // 70000 is beyond 16 bits, so a four-byte integer goes into the root's own property list,
    // ahead of all the children that were read.
    doc.Root().SetProperty("Tag", FormValue::Integer(70000));
    std::filesystem::path saved = Dir / ("saved" + GetParam().extension().string());
    SaveFormFile(doc, saved);
    const std::string bytes = formtest::ReadFile(saved);
    ASSERT_EQ(bytes.substr(0, 4), "TPF0");

    FormDocument back = ReadFormFile(saved);
    // The edited document also goes through the text form and must agree with what was read from
    // the saved binary. The flavour is passed along because the name made.dfm says nothing of the
    // corpus file's own.
    EXPECT_TRUE(DocumentComparer(ReadFormText(WriteFormText(doc), "made.dfm", doc.Flavour()), back)
                    .Compare());
    const FormObject* read = back.Root().FindChild("lblZvNote");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->FindProperty("Caption")->Value().AsString(back.Flavour()),
              "\xD0\x9F\xD1\x80\xD0\xB8 \xE2\x89\xA5 0 it's");
    EXPECT_EQ(back.Root().FindProperty("Tag")->Value().AsInteger(), 70000);

    formtest::CheckResult r = formtest::RunChecker({saved});
    ASSERT_EQ(r.ExitCode, 0) << r.Output;
    EXPECT_NE(r.Output.find("object lblZvNote: TLabel"), std::string::npos) << r.Output;
    // 1099511627776 is 2^40, the label's Tag: Free Pascal read all eight bytes of it.
    EXPECT_NE(r.Output.find("Tag = 1099511627776"), std::string::npos) << r.Output;
}

// With no corpus files the suite has no tests at all, which googletest would otherwise report as a
// failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FormBinaryCorpus);
INSTANTIATE_TEST_SUITE_P(Files, FormBinaryCorpus, testing::ValuesIn(formtest::CorpusFiles()),
                         formtest::CorpusTestName);

} // namespace
