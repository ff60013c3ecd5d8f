// The real form files of the shared corpus made binary by Free Pascal, opened in the stand-in
// IDE as modules of live components and saved: the components are those of the text file (read
// in place), and the binary file comes back byte for byte.

#include "host/formfile/formfilestore.h"
#include "host/ide/ide.h"
#include "support/formtestutil.h"

#include "platform/classes/component.h"
#include "platform/classes/typinfo.h"
#include "platform/rtl/sysutils.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class FormStoreBinaryCorpus : public testing::TestWithParam<fs::path> {
protected:
    void SetUp() override {
        if (formtest::CheckerProgram().empty())
            GTEST_SKIP() << "the Free Pascal checker is not built (scripts/dfmcheck.sh build)";
        fs::create_directory(Dir / "binary");
        fs::create_directory(Dir / "saved");
        formtest::MakeBinaryWithFreePascal(GetParam(), Dir / "binary" / GetParam().filename());
        Ide.emplace(host::TIdeOptions{.ShowMainWindow = false, .Packages = {}, .FormStore = Store});
    }
    void TearDown() override {
        Ide.reset();
        EXPECT_EQ(host::HandedOutReferences(), 0);
    }
    fs::path Unit(const char* folder) const {
        return (Dir / folder / GetParam().filename()).replace_extension(".pas");
    }

    formtest::ScratchDir Dir;
    std::shared_ptr<host::TFormFileStore> Store = std::make_shared<host::TFormFileStore>();
    std::optional<host::TIde> Ide;
};

// Name, class and the string and integer properties every component shows.
std::vector<std::string> Describe(TComponent* root) {
    std::vector<std::string> out{root->Name() + ": " + root->ClassName()};
    for (int i = 0; i < root->ComponentCount(); ++i) {
        TComponent* c = root->Components(i);
        std::string line = c->Name() + ": " + c->ClassName();
        for (const char* prop : {"Caption", "Text", "Left", "Top", "Width", "Height", "FieldName"})
            if (const TPropInfo* info = GetPropInfo(c, prop)) {
                if (info->Kind() == tkString)
                    line += std::string(" ") + prop + "=" + GetStrProp(c, info);
                else if (info->Kind() == tkInteger)
                    line += std::string(" ") + prop + "=" + std::to_string(GetOrdProp(c, info));
            }
        out.push_back(line);
    }
    return out;
}

TEST_P(FormStoreBinaryCorpus, OpensAsItsTextAndSavesByteForByte) {
    // The text file in place, as the form of a unit beside it, which the corpus does not have.
    const fs::path textUnit = fs::path(GetParam()).replace_extension(".pas");
    host::TModule* text = Ide->OpenFile(textUnit);
    ASSERT_NE(text, nullptr);
    const std::vector<std::string> fromText = Describe(text->Root());
    ASSERT_TRUE(Ide->CloseFile(textUnit));
    host::TModule* binary = Ide->OpenFile(Unit("binary"));
    ASSERT_NE(binary, nullptr);
    EXPECT_EQ(Describe(binary->Root()), fromText);
    Ide->SaveModule(binary, Unit("saved"));
    const fs::path file = GetParam().filename();
    EXPECT_TRUE(formtest::ReadFile(Dir / "saved" / file) ==
                formtest::ReadFile(Dir / "binary" / file));
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FormStoreBinaryCorpus);
INSTANTIATE_TEST_SUITE_P(Files, FormStoreBinaryCorpus, testing::ValuesIn(formtest::CorpusFiles()),
                         formtest::CorpusTestName);

} // namespace
