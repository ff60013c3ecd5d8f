// Every project file of the shared real projects and corpus, opened as a user opens it in a copy
// of its checkout: every unit opens, every form the project declares with it, refused only for
// an `inherited` entry that no ancestor has; and saving every module without a change leaves
// the checkout as it was, byte for byte, with no file more.

#include "host/formfile/formfilestore.h"
#include "host/ide/ide.h"
#include "host/project/project.h"
#include "support/formtestutil.h"
#include "support/paths.h"

#include "platform/classes/component.h"

#include <gtest/gtest.h>

#include <map>

namespace {

namespace fs = std::filesystem;

bool IsProjectFile(const fs::path& file) {
    std::string ext = file.extension().string();
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".dpr" || ext == ".lpi" || ext == ".lpr";
}

// Each file of the tree by its relative name, with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            files[fs::relative(e.path(), root).generic_string()] = formtest::ReadFile(e.path());
    return files;
}

// The checkouts: each folder of the shared projects, and the corpus as one.
std::vector<fs::path> Checkouts() {
    std::vector<fs::path> roots;
    const fs::path projects = testsupport::SharedDir() / "projects";
    if (fs::is_directory(projects))
        for (const auto& e : fs::directory_iterator(projects))
            if (e.is_directory())
                roots.push_back(e.path());
    if (fs::is_directory(testsupport::SharedDir() / "corpus"))
        roots.push_back(testsupport::SharedDir() / "corpus");
    return roots;
}

TEST(SharedProjects, EveryProjectOpensWholeAndANoChangeSaveChangesNothing) {
    const std::vector<fs::path> checkouts = Checkouts();
    if (checkouts.empty())
        GTEST_SKIP() << "skipped the real projects: no folder "
                     << (testsupport::SharedDir() / "projects").string();
    int projects = 0, forms = 0;
    for (const fs::path& original : checkouts) {
        formtest::ScratchDir scratch;
        const fs::path root = scratch / original.filename().string();
        fs::copy(original, root, fs::copy_options::recursive);
        // The shared files are read-only; their copies are the user's own.
        for (const auto& e : fs::recursive_directory_iterator(root))
            fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add);
        std::vector<fs::path> projectFiles;
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (e.is_regular_file() && IsProjectFile(e.path()))
                projectFiles.push_back(e.path());
        std::sort(projectFiles.begin(), projectFiles.end());
        const std::map<std::string, std::string> before = Snapshot(root);
        for (const fs::path& projectFile : projectFiles) {
            SCOPED_TRACE(fs::relative(projectFile, root).string());
            ++projects;
            auto store = std::make_shared<host::TFormFileStore>();
            std::vector<std::string> errors;
            {
                host::TIde ide(
                    host::TIdeOptions{.ShowMainWindow = false, .Packages = {}, .FormStore = store});
                ide.OnError = [&errors](const std::exception& e) { errors.push_back(e.what()); };
                // Confined to the checkout, as `zivuzed serve` confines it to its workspace.
                ide.SetFileFilter([&root](const fs::path& file) {
                    return file.lexically_normal().string().starts_with(root.string());
                });
                ide.OpenProject(projectFile);
                for (const std::string& error : errors)
                    EXPECT_NE(error.find("Ancestor for '"), std::string::npos) << error;
                for (const host::TProjectUnit& unit : ide.Project()->Units()) {
                    const host::TModule* module = ide.FindModule(unit.FileName);
                    EXPECT_NE(module, nullptr) << unit.FileName;
                    if (module && unit.HasForm()) {
                        EXPECT_NE(module->Root(), nullptr) << unit.FileName;
                        forms += module->Root() != nullptr;
                    }
                }
                std::vector<host::TModule*> modules;
                for (const auto& module : ide.Modules())
                    modules.push_back(module.get());
                for (host::TModule* module : modules)
                    ide.SaveModule(module);
            }
            const std::map<std::string, std::string> after = Snapshot(root);
            for (const auto& [file, text] : after) {
                auto was = before.find(file);
                if (was == before.end())
                    ADD_FAILURE() << "a save created " << file;
                else
                    EXPECT_TRUE(was->second == text) << "a save changed " << file;
            }
            EXPECT_EQ(after.size(), before.size());
        }
    }
    EXPECT_GT(projects, 0);
    EXPECT_GT(forms, 0);
}

} // namespace
