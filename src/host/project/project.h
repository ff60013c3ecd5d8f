#pragma once
// A project: a project file in the original IDE's format (.dpr), the other IDE's project
// (.lpi, or its program file .lpr: lazarusproject.h) or a folder of units.

#include "host/project/fileaccess.h"
#include "host/project/formresource.h"

#include "platform/rtl/exceptions.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace host {

ZV_DECLARE_EXCEPTION(EProjectError, EReadError);

// One unit of a project, or a file opened on its own.
struct TProjectUnit {
    std::string UnitName;
    // Absolute and normalised.
    std::filesystem::path FileName;
    // The form's name; empty for a unit without form.
    std::string FormName;
    // The designer's base class when the project names one ("TDataModule"); empty for a form.
    std::string FormKind;

    bool HasForm() const { return !FormName.empty(); }
    bool IsDataModule() const;
};

class TProject {
public:
    // Reads a project file; raises EInOutError when it cannot be read and EProjectError (with the
    // line) when its uses clause does not parse. Unit paths count from the project file's folder.
    // A .lpi or .lpr file is read as lazarusproject.h says, the files mayRead refuses unread.
    static TProject LoadFromFile(const std::filesystem::path& fileName,
                                 const TFileFilter& mayRead = {});
    // The project file text itself, as if it were the file fileName. Include files ({$I
    // units.inc}, from the including file's folder) are read where they stand; one that cannot
    // be read, or that mayRead refuses, is an EProjectError.
    static TProject Parse(std::string_view text, const std::filesystem::path& fileName,
                          const TFileFilter& mayRead = {});
    // Every .pas file of the folder, by name. A unit has a form when a form file (.dfm, else
    // .lfm) of the same name lies beside it; its first line names the form, and the unit's
    // "class(TDataModule)" makes it a data module. Files the filter refuses are not read: such a
    // unit is listed without a form, for whoever opens it to be refused.
    static TProject FromFolder(const std::filesystem::path& folder,
                               const TFileFilter& mayRead = {});
    // Fills in the unit's form name and kind from the files beside its (absolute) file name, as
    // a folder's units are: the first line of the form file that the unit names for the kind's
    // compiler (formresource.h), the unit's "class(TDataModule)".
    static void DescribeUnit(TProjectUnit& unit, const TFileFilter& mayRead = {},
                             TProjectKind kind = TProjectKind::Unknown);

    const std::string& Name() const { return FName; }
    // The project file; the folder itself for a folder of units.
    const std::filesystem::path& FileName() const { return FFileName; }
    const std::filesystem::path& Folder() const { return FFolder; }
    const std::vector<TProjectUnit>& Units() const { return FUnits; }
    // The (first) unit with that absolute, normalised file name; none if the project has no
    // such unit. Found by an index, as opening a project looks up each of its units.
    const TProjectUnit* FindUnit(const std::filesystem::path& fileName) const;
    // The unit saved under a new file name takes that name and the unit name it gives. False
    // when the project has no unit of the old name.
    bool RenameUnit(const std::filesystem::path& oldName, const std::filesystem::path& newName);

    // The folders besides the project's own where its units are looked for, in order: absolute
    // and normalised. Empty but for a project that names a search path (.lpi). TUnitSearch
    // (unitsearch.h) finds a unit by name there.
    const std::vector<std::filesystem::path>& SearchPath() const { return FSearchPath; }
    // The units of the uses clause named without a file ('Forms', 'Unit1'), in order; a .dpr
    // leaves them to the library, a .lpr looks for them in its folders.
    const std::vector<std::string>& UnitsWithoutPath() const { return FUnitsWithoutPath; }
    // What reading found wrong that still lets the project open: a unit it names but that is
    // not there, by name. The IDE reports each one as an error.
    const std::vector<std::string>& Problems() const { return FProblems; }
    // What the user should hear but is not wrong: units taken for the library's, a search path
    // entry whose macros are left unresolved.
    const std::vector<std::string>& Notes() const { return FNotes; }

private:
    friend class TLazarusProjectReader;
    void IndexUnits();

    std::string FName;
    std::filesystem::path FFileName;
    std::filesystem::path FFolder;
    std::vector<TProjectUnit> FUnits;
    std::vector<std::filesystem::path> FSearchPath;
    std::vector<std::string> FUnitsWithoutPath;
    std::vector<std::string> FProblems;
    std::vector<std::string> FNotes;
    std::unordered_map<std::string, std::size_t> FUnitIndex; // by file name
};

// An absolute, normalised file name; a relative name counts from folder.
std::filesystem::path ResolveFileName(const std::filesystem::path& name,
                                      const std::filesystem::path& folder);

} // namespace host
