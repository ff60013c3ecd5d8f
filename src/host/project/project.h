#pragma once
// A project: a project file in the original IDE's format (.dpr) or a folder of units.

#include "host/project/fileaccess.h"

#include "platform/rtl/exceptions.h"

#include <filesystem>
#include <string>
#include <string_view>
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
    static TProject LoadFromFile(const std::filesystem::path& fileName);
    // The project file text itself, as if it were the file fileName.
    static TProject Parse(std::string_view text, const std::filesystem::path& fileName);
    // Every .pas file of the folder, by name. A unit has a form when a form file (.dfm, else
    // .lfm) of the same name lies beside it; its first line names the form, and the unit's
    // "class(TDataModule)" makes it a data module. Files the filter refuses are not read: such a
    // unit is listed without a form, for whoever opens it to be refused.
    static TProject FromFolder(const std::filesystem::path& folder,
                               const TFileFilter& mayRead = {});

    const std::string& Name() const { return FName; }
    // The project file; the folder itself for a folder of units.
    const std::filesystem::path& FileName() const { return FFileName; }
    const std::filesystem::path& Folder() const { return FFolder; }
    const std::vector<TProjectUnit>& Units() const { return FUnits; }
    std::vector<TProjectUnit>& Units() { return FUnits; }
    // The unit with that (absolute, normalised) file name; none if the project has no such unit.
    TProjectUnit* FindUnit(const std::filesystem::path& fileName);

private:
    std::string FName;
    std::filesystem::path FFileName;
    std::filesystem::path FFolder;
    std::vector<TProjectUnit> FUnits;
};

// An absolute, normalised file name; a relative name counts from folder.
std::filesystem::path ResolveFileName(const std::filesystem::path& name,
                                      const std::filesystem::path& folder);

} // namespace host
