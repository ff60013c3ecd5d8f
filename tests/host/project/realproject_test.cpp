// A whole real project of the other IDE, read in place from the shared projects folder: opened
// from its project information and from its program file, every form and data module built
// into live components, and every file written back unchanged into a scratch folder.

#include "host/formfile/formfilestore.h"
#include "host/ide/ide.h"
#include "host/project/project.h"
#include "support/formtestutil.h"
#include "support/paths.h"

#include "platform/classes/component.h"
#include "platform/controls/datamodule.h"
#include "platform/controls/form.h"

#include <gtest/gtest.h>

#include <set>

namespace {

namespace fs = std::filesystem;

fs::path ProjectsDir() {
    return testsupport::SharedDir() / "projects";
}
// Normalised because paths compare element by element as text: a leftover ".." would make two
// names of one file unequal.
fs::path ErpRoot() {
    return (ProjectsDir() / "t2ti-erp-lazarus").lexically_normal();
}
fs::path ErpFolder() {
    return ErpRoot() / "Retaguarda" / "Cliente" / "Cadastros";
}

// A macro and not a function, since GTEST_SKIP returns from the function it stands in and so has
// to expand in the test body itself. SetUp and TearDown run for a skipped test as well.
#define ZV_SKIP_WITHOUT_PROJECTS()                                                                 \
    do {                                                                                           \
        if (!fs::is_directory(ErpFolder()))                                                        \
            GTEST_SKIP() << "skipped the real projects: no folder " << ErpFolder().string();       \
    } while (false)

// Each test gets a fresh IDE without a main window or packages. Errors that the IDE passes to
// OnError gather in Reported instead of ending the test, so a test has to look there.
class RealLazarusProject : public testing::Test {
protected:
    void SetUp() override {
        Ide.emplace(host::TIdeOptions{.ShowMainWindow = false, .Packages = {}, .FormStore = Store});
        Ide->OnError = [this](const std::exception& e) { Reported.push_back(e.what()); };
    }
    void TearDown() override {
        // Ide is declared before Reported and would otherwise be destroyed after it, while OnError
        // still writes there. Resetting it here also comes before the count, so that references
        // the IDE gives back while closing are not taken for leaks.
        Ide.reset();
        EXPECT_EQ(host::HandedOutReferences(), 0);
    }
    // A sorted set, as std::includes needs sorted ranges and the two project files may list their
    // units in different orders.
    std::set<fs::path> UnitFiles() const {
        std::set<fs::path> files;
        for (const host::TProjectUnit& unit : Ide->Project()->Units())
            files.insert(unit.FileName);
        return files;
    }

    std::shared_ptr<host::TFormFileStore> Store = std::make_shared<host::TFormFileStore>();
    std::optional<host::TIde> Ide;
    std::vector<std::string> Reported;
    formtest::ScratchDir Dir;
};

TEST_F(RealLazarusProject, OpensFromItsProjectInformationWithEveryFormAndDataModule) {
    ZV_SKIP_WITHOUT_PROJECTS();
    Ide->OpenProject(ErpFolder() / "T2TiERP_Cadastros.lpi");
    const host::TProject& project = *Ide->Project();
    // 59 units, the program among them.
    EXPECT_EQ(project.Units().size(), 58u);
    EXPECT_EQ(Reported, std::vector<std::string>());
    EXPECT_EQ(Ide->ProjectProblems(), std::vector<std::string>());
    const fs::path cliente = ErpRoot() / "Retaguarda" / "Cliente";
    EXPECT_EQ(project.SearchPath(),
              (std::vector<fs::path>{
                  ErpFolder() / "Tela", cliente / "Comum" / "DataModule", cliente / "Comum",
                  cliente / "Comum" / "Tela", ErpRoot() / "Retaguarda" / "Comum" / "VO",
                  ErpRoot() / "Retaguarda" / "Comum", cliente / "Comum" / "Controller"}));

    std::set<std::string> forms, dataModules;
    for (const host::TProjectUnit& unit : project.Units()) {
        SCOPED_TRACE(unit.FileName.string());
        // A unit without a form has a module too, but its Root() is null. Both checks are fatal
        // because the lines below dereference the module and its root.
        host::TModule* module = Ide->FindModule(unit.FileName);
        ASSERT_NE(module, nullptr);
        ASSERT_EQ(module->Root() != nullptr, unit.HasForm());
        if (!unit.HasForm())
            continue;
        EXPECT_EQ(module->Root()->Name(), unit.FormName);
        if (unit.IsDataModule()) {
            // The cast looks at the live object, so it fails if the root was built as a different
            // class from the one the project's form kind calls for.
            EXPECT_NE(dynamic_cast<TDataModule*>(module->Root()), nullptr);
            dataModules.insert(unit.FormName);
        } else {
            EXPECT_NE(dynamic_cast<TCustomForm*>(module->Root()), nullptr);
            forms.insert(unit.FormName);
        }
    }
    EXPECT_EQ(dataModules, std::set<std::string>{"FDataModule"});
    // With the one data module this makes 24 roots, the number of form files the write-back test
    // expects.
    EXPECT_EQ(forms.size(), 23u);
    EXPECT_TRUE(forms.count("FMenu") && forms.count("FTelaCadastro") && forms.count("FLogin"));
}

TEST_F(RealLazarusProject, ProgramFileOpensTheSameUnitsThroughTheSearchPath) {
    ZV_SKIP_WITHOUT_PROJECTS();
    Ide->OpenProject(ErpFolder() / "T2TiERP_Cadastros.lpi");
    const std::set<fs::path> fromLpi = UnitFiles();
    // Opened in the same IDE, with no explicit close of the first project, so this also covers
    // replacing one project with another.
    Ide->OpenProject(ErpFolder() / "T2TiERP_Cadastros.lpr");
    const std::set<fs::path> fromLpr = UnitFiles();
    // The program uses every unit of the project but the few that only the project lists.
    EXPECT_TRUE(std::includes(fromLpi.begin(), fromLpi.end(), fromLpr.begin(), fromLpr.end()));
    // Inclusion alone would hold for an empty set too; the lower bound makes the check above mean
    // something.
    EXPECT_GE(fromLpr.size(), 50u);
    EXPECT_EQ(Ide->ProjectProblems(), std::vector<std::string>());
    EXPECT_EQ(Ide->Project()->Notes().back(),
              "T2TiERP_Cadastros.lpr: units not found in the project's folder or search path, "
              "taken for the library's: cthreads, Interfaces, Forms, rxnew, printer4lazarus, "
              "zcore");
    // One module for each unit file of the second project: none of the first project's extra
    // modules may remain.
    EXPECT_EQ(Ide->Modules().size(), fromLpr.size());
}

TEST_F(RealLazarusProject, EveryFileIsWrittenBackByteForByte) {
    ZV_SKIP_WITHOUT_PROJECTS();
    Ide->OpenProject(ErpFolder() / "T2TiERP_Cadastros.lpi");
    ASSERT_EQ(Ide->ProjectProblems(), std::vector<std::string>());
    // Saved under the same names in a scratch copy of the folder tree, as the project's own
    // files must not change.
    std::vector<host::TModule*> modules;
    // The pointers are copied out first, so the loop that saves does not walk the IDE's own list.
    // The IDE goes on owning the modules.
    for (const auto& module : Ide->Modules())
        modules.push_back(module.get());
    int forms = 0;
    for (host::TModule* module : modules) {
        // A copy taken before SaveModule is given another name, so the comparisons below still
        // mean the source file whatever FileName() returns by then.
        const fs::path original = module->FileName();
        SCOPED_TRACE(original.string());
        // Relative to ErpRoot() and not ErpFolder(), because shared units lie outside the latter:
        // their relative paths would begin with ".." and lead out of the place meant for them. A
        // unit in Retaguarda/Comum/VO keeps that same path under the scratch folder.
        const fs::path copy = Dir.Path() / fs::relative(original, ErpRoot());
        fs::create_directories(copy.parent_path());
        Ide->SaveModule(module, copy);
        EXPECT_EQ(formtest::ReadFile(copy), formtest::ReadFile(original));
        // A unit without a form file gives an empty result here and has only its source compared.
        if (const auto formFile = host::TFormFileStore::FormFileOf(original)) {
            ++forms;
            // Under the form file's own name, which differs from its unit's in case for some
            // (Tela/uproduto.pas and Tela/UProduto.lfm), and under no other.
            const fs::path savedForm = copy.parent_path() / formFile->filename();
            ASSERT_TRUE(fs::exists(savedForm));
            EXPECT_EQ(formtest::ReadFile(savedForm), formtest::ReadFile(*formFile));
            // The name that the unit's own spelling would give: uproduto.lfm for uproduto.pas,
            // while the form was saved as UProduto.lfm. Where the spellings agree, twin is
            // savedForm, which must exist, hence the condition. Telling the two apart needs a file
            // system that distinguishes case.
            fs::path twin = copy;
            twin.replace_extension(formFile->extension());
            if (twin != savedForm) {
                EXPECT_FALSE(fs::exists(twin)) << twin;
            }
        }
    }
    // Without this count the loop would also pass if no form file were found at all: 23 forms and
    // one data module.
    EXPECT_EQ(forms, 24);
}

} // namespace
