#pragma once
// Where a class of the project is declared: the unit whose interface says `TForm2 =
// class(TForm1)`. An inherited form's ancestor, and a frame's class, are found this way: among
// the project's own units first, in their order, then among the units of the search folders,
// each folder's by name. Units are read once each and kept until the finder goes.

#include "host/project/fileaccess.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace host {

struct TClassUnit {
    std::filesystem::path UnitFile;
    // The first class of the declaration's ancestor list; empty for a class declared without.
    std::string Ancestor;
};

class TClassUnits {
public:
    // Files the filter refuses are passed over, as if they were not there.
    TClassUnits(std::vector<std::filesystem::path> unitFiles,
                std::vector<std::filesystem::path> searchFolders, TFileFilter mayRead = {});

    // The unit declaring className (compared without regard to case); none when no unit does.
    std::optional<TClassUnit> Find(std::string_view className);

private:
    struct TUnitText {
        std::filesystem::path File;
        std::string Text;
        std::string Upper; // for a quick look before the declaration is parsed
    };
    const std::vector<TUnitText>& Units();
    void AddUnit(const std::filesystem::path& file);

    std::vector<std::filesystem::path> FUnitFiles;
    std::vector<std::filesystem::path> FSearchFolders;
    TFileFilter FMayRead;
    std::optional<std::vector<TUnitText>> FUnits;
    std::unordered_map<std::string, std::optional<TClassUnit>> FFound; // by upper-case name
};

} // namespace host
