// Real form files from public projects, read in place from the shared corpus.

#include "formtext/formreader.h"
#include "formtext/formwriter.h"
#include "support/formtestutil.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The search is depth first and starts with the object itself, so a parent is found before its
// children and an earlier branch before a later one. The class name must match in case. The result
// points into the document's own tree, or is null when no object has the class.
const FormObject* FindByClass(const FormObject& obj, std::string_view className) {
    if (obj.ClassName() == className)
        return &obj;
    for (const FormObject& c : obj.Children())
        if (const FormObject* found = FindByClass(c, className))
            return found;
    return nullptr;
}

// The three fields a user drops onto the form: a label, a bound edit and a bound check box.
void AddFields(FormObject& root, const std::string& dataSource) {
    // Each reference from AddChild is used up before the next AddChild on the root, so nothing
    // here relies on an older reference outliving a change to the list of children.
    FormObject& label = root.AddChild(FormObjectKind::Object, "lblZvCustNo", "TLabel");
    label.SetProperty("Left", FormValue::Integer(16));
    label.SetProperty("Top", FormValue::Integer(400));
    label.SetProperty("Caption", FormValue::String("Cust No"));
    // The edit is named here before it is added; the link is only an identifier in the text, so
    // the order of the two does not matter.
    label.SetProperty("FocusControl", FormValue::Identifier("dbeZvCustNo"));

    FormObject& edit = root.AddChild(FormObjectKind::Object, "dbeZvCustNo", "TDBEdit");
    edit.SetProperty("Left", FormValue::Integer(16));
    edit.SetProperty("Top", FormValue::Integer(416));
    edit.SetProperty("Width", FormValue::Integer(121));
    edit.SetProperty("Height", FormValue::Integer(21));
    edit.SetProperty("DataField", FormValue::String("CustNo"));
    edit.SetProperty("DataSource", FormValue::Identifier(dataSource));

    FormObject& check = root.AddChild(FormObjectKind::Object, "dbcZvTaxable", "TDBCheckBox");
    check.SetProperty("Left", FormValue::Integer(16));
    check.SetProperty("Top", FormValue::Integer(444));
    check.SetProperty("Width", FormValue::Integer(97));
    check.SetProperty("Height", FormValue::Integer(17));
    // This caption holds both a quote and a character above 255 (U+2265), so writing it needs more
    // than putting quotes around the text.
    check.SetProperty("Caption", FormValue::String("Taxable (it's a rate \xE2\x89\xA5 0)"));
    check.SetProperty("DataField", FormValue::String("Taxable"));
    check.SetProperty("DataSource", FormValue::Identifier(dataSource));
}

class FormCorpus : public testing::TestWithParam<std::filesystem::path> {};

TEST_P(FormCorpus, SavesByteForByteWhenUnchanged) {
    std::string original = formtest::ReadFile(GetParam());
    FormDocument doc = ReadFormFile(GetParam());
    std::string out = WriteFormText(doc);
    // The sizes are compared first, and the texts through EXPECT_TRUE, so a failure does not print
    // two whole form files.
    ASSERT_EQ(out.size(), original.size());
    EXPECT_TRUE(out == original);
}

TEST_P(FormCorpus, AddedFieldsPassFreePascalsReader) {
    const std::filesystem::path& file = GetParam();
    std::string original = formtest::ReadFile(file);
    FormDocument doc = ReadFormFile(file);
    const FormObject* ds = FindByClass(doc.Root(), "TDataSource");
    // The name is copied into a string before AddFields changes the tree. A form without a data
    // source gets a dotted name instead, as for a component on another module.
    std::string dataSource = ds ? std::string(ds->Name()) : "dmData.dsCustomer";
    AddFields(doc.Root(), dataSource);
    std::string out = WriteFormText(doc);

    // Only the new objects differ: the original is a prefix and a suffix around them.
    size_t prefix = 0;
    while (prefix < original.size() && out[prefix] == original[prefix])
        ++prefix;
    size_t suffix = 0;
    // The limit keeps the suffix from counting characters the prefix already has. If "end\n" is
    // added to "end\nend\n", the prefix takes all 8 characters and the suffix must stay 0; without
    // the limit it would match 8 more and the sum would be 16.
    while (suffix < original.size() - prefix &&
           out[out.size() - 1 - suffix] == original[original.size() - 1 - suffix])
        ++suffix;
    EXPECT_EQ(prefix + suffix, original.size());
    // This piece has the length of the added text, but it can start a few characters late when the
    // addition begins like the text that followed it. The header looked for next belongs to the
    // middle object, away from both ends.
    std::string inserted = out.substr(prefix, out.size() - original.size());
    EXPECT_NE(inserted.find("object dbeZvCustNo: TDBEdit"), std::string::npos) << inserted;
    // A file with bare line feeds must gain no carriage return; in the others two in a row would
    // mean a line break was converted twice.
    EXPECT_EQ(inserted.find(doc.LineBreak() == "\n" ? "\r" : "\r\r"), std::string::npos);

    // Our reader agrees on what was written.
    FormDocument back = ReadFormText(out, file.filename().string());
    const FormObject* edit = back.Root().FindChild("dbeZvCustNo");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->FindProperty("DataSource")->Value().AsIdentifier(), dataSource);
    // The flavour goes in because it decides how character codes in the string are read.
    EXPECT_EQ(back.Root()
                  .FindChild("dbcZvTaxable")
                  ->FindProperty("Caption")
                  ->Value()
                  .AsString(back.Flavour()),
              "Taxable (it's a rate \xE2\x89\xA5 0)");
    EXPECT_EQ(back.Root().ChildCount(), doc.Root().ChildCount());

    // The skip leaves the test at once, so it stands after the checks that need no outside
    // program; those run on a machine without the checker too.
    if (formtest::CheckerProgram().empty())
        GTEST_SKIP() << "the Free Pascal checker is not built (scripts/dfmcheck.sh build)";
    formtest::ScratchDir dir;
    std::filesystem::path saved = dir / file.filename().string();
    SaveFormFile(doc, saved);
    // The checker reads the file from disk, so its verdict counts for the text checked above only
    // if saving changed no byte.
    EXPECT_TRUE(formtest::ReadFile(saved) == out);
    formtest::CheckResult r = formtest::RunChecker({saved});
    ASSERT_EQ(r.ExitCode, 0) << r.Output;
    ASSERT_EQ(r.Output.rfind("ok ", 0), 0u) << r.Output;
    for (const char* header : {"object lblZvCustNo: TLabel", "object dbeZvCustNo: TDBEdit",
                               "object dbcZvTaxable: TDBCheckBox"})
        EXPECT_NE(r.Output.find(header), std::string::npos) << header << "\n" << r.Output;
    EXPECT_NE(r.Output.find("DataSource = " + dataSource), std::string::npos);
}

// Without the corpus the suite has no cases; the test after it says so in one line.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FormCorpus);
INSTANTIATE_TEST_SUITE_P(Files, FormCorpus, testing::ValuesIn(formtest::CorpusFiles()),
                         formtest::CorpusTestName);

TEST(FormCorpusFiles, AreThere) {
    // A corpus that is not found would pass the tests above by running none of them: say so.
    ZV_SKIP_WITHOUT_CORPUS();
    EXPECT_FALSE(formtest::CorpusFiles().empty()) << testsupport::CorpusDir().string();
}

} // namespace
