#pragma once
// Where a unit named without a file lies, as the compiler looks for it: among the project's own
// units by name, then in the project's folder, then in each folder of its search path in order,
// as a .pas, .pp or .p file whose name matches without regard to case (the other IDE's projects
// come from systems where case does not tell files apart). A folder is listed once, when first
// looked in, however many names are looked up. Folders the filter refuses are not looked in.

#include "host/project/fileaccess.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

class TProject;

class TUnitSearch {
public:
    TUnitSearch(const std::filesystem::path& folder,
                const std::vector<std::filesystem::path>& searchPath,
                const TFileFilter& mayRead = {});
    // The project's units, its folder and its search path.
    explicit TUnitSearch(const TProject& project, const TFileFilter& mayRead = {});

    // The unit's file, absolute and normalised; none when it is nowhere.
    std::optional<std::filesystem::path> Find(std::string_view unitName);

private:
    struct TFolder {
        std::filesystem::path Path;
        bool Listed = false;
        // By upper-case unit name: the file and the rank of its extension.
        std::map<std::string, std::pair<std::filesystem::path, int>> Units;
    };
    static void List(TFolder& folder);

    std::map<std::string, std::filesystem::path> FProjectUnits; // by upper-case unit name
    std::vector<TFolder> FFolders;
};

} // namespace host
