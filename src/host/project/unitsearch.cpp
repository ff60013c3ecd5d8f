/*
 * Finds the file of a unit known only by name. The project's own units are asked first, then a
 * list of folders in order, and the first hit wins. A folder's files are read into a map when a
 * search first reaches it, so a search changes the object, and files added to that folder later go
 * unnoticed.
 */
#include "host/project/unitsearch.h"

#include "host/project/project.h"

#include "platform/rtl/sysutils.h"

namespace host {

namespace fs = std::filesystem;

namespace {

// The order in which the compiler tries the extensions; -1 for a file that is no unit.
int Rank(const fs::path& file) {
    const std::string ext = LowerCase(file.extension().string());
    if (ext == ".pas")
        return 0;
    if (ext == ".pp")
        return 1;
    if (ext == ".p")
        return 2;
    return -1;
}

} // namespace

TUnitSearch::TUnitSearch(const fs::path& folder, const std::vector<fs::path>& searchPath,
                         const TFileFilter& mayRead) {
    // A refused folder gets no entry at all, so the search needs no filter of its own.
    auto add = [&](const fs::path& path) {
        if (!mayRead || mayRead(path))
            FFolders.push_back({path, false, {}});
    };
    add(folder);
    for (const fs::path& path : searchPath)
        add(path);
}

TUnitSearch::TUnitSearch(const TProject& project, const TFileFilter& mayRead)
    : TUnitSearch(project.Folder(), project.SearchPath(), mayRead) {
    for (const TProjectUnit& unit : project.Units())
        FProjectUnits.try_emplace(UpperCase(unit.UnitName), unit.FileName);
}

void TUnitSearch::List(TFolder& folder) {
    // Set before reading, so a folder that cannot be opened counts as empty and is not tried
    // again.
    folder.Listed = true;
    std::error_code ec;
    for (fs::directory_iterator it(folder.Path, ec), end; !ec && it != end; it.increment(ec)) {
        // An entry whose type cannot be read is skipped without ending the loop, as a successful
        // increment clears the error.
        if (!it->is_regular_file(ec))
            continue;
        const fs::path& file = it->path();
        const int rank = Rank(file);
        if (rank < 0)
            continue;
        // Unit1.pas replaces Unit1.pp, as rank 0 is below 1; with equal ranks the path that sorts
        // first stays.
        auto [at, added] = folder.Units.try_emplace(UpperCase(file.stem().string()), file, rank);
        // Of two spellings of one name the order of the listing must not decide.
        if (!added &&
            (rank < at->second.second || (rank == at->second.second && file < at->second.first)))
            at->second = {file, rank};
    }
}

std::optional<fs::path> TUnitSearch::Find(std::string_view unitName) {
    const std::string key = UpperCase(unitName);
    if (auto it = FProjectUnits.find(key); it != FProjectUnits.end())
        return it->second;
    for (TFolder& folder : FFolders) {
        if (!folder.Listed)
            List(folder);
        if (auto it = folder.Units.find(key); it != folder.Units.end())
            return it->second.first.lexically_normal();
    }
    return std::nullopt;
}

} // namespace host
