/*
 * Checks the order in which TUnitSearch looks for a unit: first the units a project lists, then
 * the project's folder, then the search path folders in turn, leaving out files its filter
 * refuses. Each test lays out a small tree in a scratch directory, with same-named units in
 * competing places, and compares the path found with the one expected.
 */
#include "host/project/lazarusproject.h"
#include "host/project/unitsearch.h"

#include "support/paths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, since opening a stream does not.
void Touch(const fs::path& name) {
    fs::create_directories(name.parent_path());
    std::ofstream(name) << "unit " << name.stem().string() << ";\nend.\n";
}

TEST(UnitSearch, FolderFirstThenTheSearchPathInOrderWithoutRegardToCase) {
    testsupport::TempDir dir;
    Touch(dir / "app/Main.pas");
    Touch(dir / "app/Both.pp");
    Touch(dir / "lib1/both.pas"); // the project's folder comes first, whatever the extension
    Touch(dir / "lib1/Tools.pp");
    Touch(dir / "lib1/tools.p"); // .pp before .p in one folder
    Touch(dir / "lib2/TOOLS.pas");
    Touch(dir / "lib2/Extra.PAS");
    Touch(dir / "lib2/Notes.txt");
    Touch(dir / "secret/Hidden.pas");
    const fs::path app = dir / "app";
    // The filter refuses paths under secret, so Hidden is not found although its folder is on the
    // search path.
    host::TUnitSearch search(app, {dir / "lib1", dir / "lib2", dir / "secret"},
                             [&](const fs::path& file) {
                                 return !file.string().starts_with((dir / "secret").string());
                             });
    struct Case {
        const char* Unit;
        const char* Found; // relative to the scratch folder; empty: none
    };
    // The path found has the spelling on disk, not the one asked for: "BOTH" gives Both.pp. For
    // "tools", lib1/Tools.pp wins over both tools.p beside it and TOOLS.pas in the later folder.
    const Case cases[] = {
        {"main", "app/Main.pas"},
        {"BOTH", "app/Both.pp"},
        {"tools", "lib1/Tools.pp"},
        {"Extra", "lib2/Extra.PAS"},
        {"Notes", ""},
        {"Hidden", ""},
        {"Missing", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Unit);
        const std::optional<fs::path> found = search.Find(c.Unit);
        // Tests the first character, so an empty string stands for no result.
        const std::optional<fs::path> wanted =
            *c.Found ? std::optional<fs::path>(dir.Path() / c.Found) : std::nullopt;
        EXPECT_EQ(found, wanted);
    }
}

TEST(UnitSearch, AProjectsOwnUnitsComeBeforeItsFolders) {
    testsupport::TempDir dir;
    Touch(dir / "app/Shared.pas");
    Touch(dir / "elsewhere/Shared.pas");
    Touch(dir / "lib/Base.pas");
    std::ofstream(dir / "app/p.lpi")
        << "<CONFIG><ProjectOptions><Units><Unit><Filename Value=\"../elsewhere/Shared.pas\"/>"
           "<IsPartOfProject Value=\"True\"/></Unit></Units></ProjectOptions>"
           "<CompilerOptions><SearchPaths><OtherUnitFiles Value=\"../lib\"/></SearchPaths>"
           "</CompilerOptions></CONFIG>";
    // The listed unit wins even over a file of the same name right in the project's folder. Base
    // is not listed and is reached through ../lib, taken from the folder of p.lpi.
    host::TUnitSearch search(host::LoadLazarusProject(dir / "app/p.lpi"));
    EXPECT_EQ(search.Find("shared"), dir / "elsewhere/Shared.pas");
    EXPECT_EQ(search.Find("Base"), dir / "lib/Base.pas");
}

} // namespace
