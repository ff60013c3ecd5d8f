// A whole real project of inherited forms, several levels deep through the shared folders of its
// search path, opened from its project information in place in the shared projects: it offers
// its forms and data modules, each inherited form shows its ancestors' values and every form
// file is written back byte for byte.

#include "formtext/formreader.h"
#include "host/formfile/formfilestore.h"
#include "host/ide/ide.h"
#include "host/project/project.h"
#include "support/formtestutil.h"

#include "platform/controls/control.h"
#include "platform/controls/form.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(InheritanceProject, EveryInheritedFormShowsItsAncestorsAndSavesByteForByte) {
    const fs::path top =
        (testsupport::SharedDir() / "projects/t2ti-erp-lazarus").lexically_normal();
    if (!fs::is_directory(top))
        GTEST_SKIP() << "skipped the real project: no folder " << top.string();
    auto store = std::make_shared<host::TFormFileStore>();
    std::optional<host::TIde> ide;
    ide.emplace(host::TIdeOptions{.ShowMainWindow = false, .Packages = {}, .FormStore = store});
    ide->OpenProject(top / "Retaguarda/Cliente/Cadastros/T2TiERP_Cadastros.lpi");
    for (const std::string& error : ide->Errors())
        ADD_FAILURE() << error;
    EXPECT_EQ(ide->ProjectProblems(), std::vector<std::string>());
    int forms = 0, dataModules = 0;
    for (const host::TProjectUnit& unit : ide->Project()->Units()) {
        if (!unit.HasForm())
            continue;
        SCOPED_TRACE(unit.FileName.string());
        host::TModule* module = ide->FindModule(unit.FileName);
        ASSERT_NE(module, nullptr);
        ASSERT_NE(module->Root(), nullptr);
        EXPECT_EQ(module->Root()->Name(), unit.FormName);
        ++(unit.IsDataModule() ? dataModules : forms);
    }
    EXPECT_EQ(forms, 23);
    EXPECT_EQ(dataModules, 1);
    formtest::ScratchDir scratch;
    int inherited = 0, fromAncestorsAlone = 0;
    // Two levels above it: the height of the one above, the KeyPreview of the one above that.
    {
        host::TModule* banco =
            ide->FindModule(top / "Retaguarda/Cliente/Cadastros/Tela/UBanco.pas");
        ASSERT_NE(banco, nullptr);
        auto* form = dynamic_cast<TForm*>(banco->Root());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->Left(), 82);
        EXPECT_EQ(form->ClientHeight(), 486);
        EXPECT_TRUE(form->KeyPreview());
        EXPECT_EQ(form->Caption(), "Bancos");
        auto* pages = dynamic_cast<TControl*>(banco->Root()->FindComponent("PageControl"));
        ASSERT_NE(pages, nullptr);
        EXPECT_TRUE(pages->HasState(csAncestor));
        EXPECT_EQ(pages->Parent(), form);
    }
    for (const auto& module : ide->Modules()) {
        TComponent* root = module->Root();
        if (!root)
            continue;
        const std::optional<fs::path> found = host::TFormFileStore::FormFileOf(module->FileName());
        ASSERT_TRUE(found);
        const fs::path formFile = *found;
        SCOPED_TRACE(formFile.string());
        const std::string original = formtest::ReadFile(formFile);
        std::vector<FormDocument> chain;
        chain.push_back(ReadFormFile(formFile));
        if (chain.back().Root().Kind() == FormObjectKind::Inherited) {
            ++inherited;
            for (int i = 0; i < root->ComponentCount(); ++i) {
                TComponent* c = root->Components(i);
                if (c->HasState(csAncestor) && !chain.back().Root().FindChild(c->Name()))
                    ++fromAncestorsAlone;
            }
        }
        // Under the same names in a scratch copy of the tree: the project's own files stay.
        const fs::path saved = scratch.Path() / fs::relative(module->FileName(), top);
        fs::create_directories(saved.parent_path());
        // The form file keeps its own spelling, which differs from its unit's in case for some
        // (Tela/uproduto.pas and Tela/UProduto.lfm).
        const fs::path savedForm = saved.parent_path() / formFile.filename();
        ide->SaveModule(module.get(), saved);
        EXPECT_EQ(formtest::ReadFile(savedForm), original);
    }
    EXPECT_GT(inherited, 10);
    EXPECT_GT(fromAncestorsAlone, 0);
}

} // namespace
