// A whole real project of inherited forms, several levels deep through shared folders, read in
// place from the shared projects: each inherited form shows its ancestors' values and every
// form file is written back byte for byte.

#include "formtext/formreader.h"
#include "host/formfile/formfilestore.h"
#include "host/ide/ide.h"
#include "host/project/project.h"
#include "support/formtestutil.h"

#include "platform/controls/control.h"
#include "platform/controls/form.h"
#include "platform/rtl/sysutils.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

namespace fs = std::filesystem;

// The units of the project's own folder and of the search path its project file gives,
// made a project of, as its form files are.
host::TProject ErpProject(const fs::path& top) {
    const fs::path folder = top / "Retaguarda/Cliente/Cadastros";
    const char* searchPath[] = {
        "Tela",           "../Comum/DataModule", "../Comum",           "../Comum/Tela",
        "../../Comum/VO", "../../Comum",         "../Comum/Controller"};
    std::string text = "program T2TiERP_Cadastros;\nuses\n";
    bool first = true;
    for (const char* sub : searchPath) {
        std::vector<fs::path> units;
        for (const auto& e : fs::directory_iterator(folder / sub))
            if (SameText(e.path().extension().string(), ".pas"))
                units.push_back(e.path());
        std::sort(units.begin(), units.end());
        for (const fs::path& unit : units) {
            fs::path form = unit;
            form.replace_extension(".lfm");
            std::string formName;
            if (fs::exists(form)) {
                FormDocument doc = ReadFormFile(form);
                formName = " {" + std::string(doc.Root().Name()) + "}";
            }
            text += std::string(first ? "  " : ",\n  ") + unit.stem().string() + " in '" +
                    fs::relative(unit, folder).string() + "'" + formName;
            first = false;
        }
    }
    text += ";\nbegin\nend.\n";
    return host::TProject::Parse(text, folder / "T2TiERP_Cadastros.dpr");
}

TEST(InheritanceProject, EveryInheritedFormShowsItsAncestorsAndSavesByteForByte) {
    const fs::path top = testsupport::SharedDir() / "projects/t2ti-erp-lazarus";
    if (!fs::is_directory(top))
        GTEST_SKIP() << "skipped the real project: no folder " << top.string();
    auto store = std::make_shared<host::TFormFileStore>();
    std::optional<host::TIde> ide;
    ide.emplace(host::TIdeOptions{.ShowMainWindow = false, .Packages = {}, .FormStore = store});
    ide->OpenProject(ErpProject(top));
    for (const std::string& error : ide->Errors())
        ADD_FAILURE() << error;
    formtest::ScratchDir scratch;
    int inherited = 0, fromAncestorsAlone = 0;
    // Three levels above it: the Left and Top of the middle one, the caption of the one above.
    {
        host::TModule* cep = ide->FindModule(top / "Retaguarda/Cliente/Cadastros/Tela/UCep.pas");
        ASSERT_NE(cep, nullptr);
        auto* form = dynamic_cast<TForm*>(cep->Root());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->Left(), 0);
        EXPECT_EQ(form->Top(), 206);
        EXPECT_EQ(form->Caption(), "FTela");
        auto* pages = dynamic_cast<TControl*>(cep->Root()->FindComponent("PageControl"));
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
        const fs::path saved = scratch / module->FileName().filename().string();
        // The form file keeps its own spelling, which differs from its unit's in case for some
        // (Tela/uproduto.pas and Tela/UProduto.lfm).
        const fs::path savedForm = scratch / formFile.filename().string();
        ide->SaveModule(module.get(), saved);
        EXPECT_EQ(formtest::ReadFile(savedForm), original);
    }
    EXPECT_GT(inherited, 10);
    EXPECT_GT(fromAncestorsAlone, 0);
}

} // namespace
