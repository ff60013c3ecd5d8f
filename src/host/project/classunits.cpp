/*
 * Finds the unit that declares a class by searching source texts held in memory. The first Find
 * for a new name loads the units, if that is not done yet, and goes through them in order until
 * one declares the class. Answers are remembered by upper-case name, so asking again searches
 * nothing.
 */
#include "host/project/classunits.h"

#include "host/formfile/unitsource.h"

#include "platform/rtl/filetext.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>
#include <unordered_set>

namespace host {

namespace fs = std::filesystem;

TClassUnits::TClassUnits(std::vector<fs::path> unitFiles, std::vector<fs::path> searchFolders,
                         TFileFilter mayRead)
    : FUnitFiles(std::move(unitFiles)), FSearchFolders(std::move(searchFolders)),
      FMayRead(std::move(mayRead)) {}

// Appends to FUnits, so that list must exist before the call. Without a filter, every file may be
// read.
void TClassUnits::AddUnit(const fs::path& file) {
    if (FMayRead && !FMayRead(file))
        return;
    std::optional<std::string> text;
    try {
        text = ReadFileText(file);
    } catch (const EInOutError&) {
        return; // not a regular file: it declares nothing
    }
    if (!text)
        return;
    TUnitText unit{file, std::move(*text), {}};
    unit.Upper = UpperCase(unit.Text);
    FUnits->push_back(std::move(unit));
}

const std::vector<TClassUnits::TUnitText>& TClassUnits::Units() {
    if (FUnits)
        return *FUnits;
    FUnits.emplace();
    std::unordered_set<std::string> seen;
    for (const fs::path& file : FUnitFiles)
        if (seen.insert(file.lexically_normal().string()).second)
            AddUnit(file);
    for (const fs::path& folder : FSearchFolders) {
        std::vector<fs::path> sources;
        std::error_code ec;
        // With the error code, a folder that cannot be opened gives an empty range and is passed
        // over.
        for (const auto& e : fs::directory_iterator(folder, ec))
            if (SameText(e.path().extension().string(), ".pas") && e.is_regular_file(ec))
                sources.push_back(e.path().lexically_normal());
        // Directory order is unspecified; sorting settles which unit wins when two declare the
        // class.
        std::sort(sources.begin(), sources.end());
        for (const fs::path& file : sources)
            if (seen.insert(file.string()).second)
                AddUnit(file);
    }
    return *FUnits;
}

std::optional<TClassUnit> TClassUnits::Find(std::string_view className) {
    const std::string upper = UpperCase(std::string(className));
    if (auto it = FFound.find(upper); it != FFound.end())
        return it->second;
    std::optional<TClassUnit> found;
    for (const TUnitText& unit : Units()) {
        // Most units never mention the class: only those that do are parsed.
        if (unit.Upper.find(upper) == std::string::npos)
            continue;
        // The text match is only a filter: "TFORM1" is also found within "TFORM10", so the parser
        // decides.
        if (auto decl = unitsource::FindClass(unit.Text, className)) {
            found = TClassUnit{unit.File, decl->Ancestor};
            break;
        }
    }
    // Misses are stored too.
    FFound.emplace(upper, found);
    return found;
}

} // namespace host
