#include "host/project/lazarusproject.h"

#include "host/project/unitsearch.h"
#include "host/project/xmlreader.h"

#include "platform/rtl/filetext.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace host {

namespace fs = std::filesystem;

namespace {

std::string ReadProjectText(const fs::path& fileName) {
    std::optional<std::string> text = ReadFileText(fileName);
    if (!text)
        throw EInOutError("Cannot open file \"" + fileName.string() + "\"");
    return std::move(*text);
}

// The Value attribute of the child, as the other IDE writes its settings; empty when absent.
std::string ValueOf(const TXmlElement* parent, std::string_view path) {
    const TXmlElement* element = parent ? parent->Find(path) : nullptr;
    const std::string* value = element ? element->Attribute("Value") : nullptr;
    return value ? *value : std::string();
}

// Written with the other IDE's delimiter of the day: backslashes are folders here too.
fs::path WrittenPath(std::string written) {
    std::replace(written.begin(), written.end(), '\\', '/');
    return written;
}

bool IsUnitElement(const std::string& name) {
    if (!name.starts_with("Unit"))
        return false;
    const std::string_view number = std::string_view(name).substr(4);
    return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "DataModule" and "Frame" are the designer's base classes; a form is the default.
std::string FormKindOf(const std::string& resourceBaseClass) {
    if (SameText(resourceBaseClass, "DataModule"))
        return "TDataModule";
    if (SameText(resourceBaseClass, "Frame"))
        return "TFrame";
    return {};
}

// The project lists its other files too (SQL scripts, include files, resources, pictures):
// only Pascal sources are units.
bool IsUnitFile(const fs::path& file) {
    const std::string ext = LowerCase(file.extension().string());
    return ext == ".pas" || ext == ".pp" || ext == ".p";
}

// The file, or the one beside it whose name differs only in case: the other IDE's projects come
// from systems where case does not tell files apart. None when neither exists.
std::optional<fs::path> FileIgnoringCase(const fs::path& file) {
    std::error_code ec;
    if (fs::is_regular_file(file, ec))
        return file;
    const std::string name = file.filename().string();
    for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec))
        if (SameText(it->path().filename().string(), name) && it->is_regular_file(ec))
            return it->path().lexically_normal();
    return std::nullopt;
}

// The units of the compiler's run-time library, of the other IDE's component library and of its
// usual packages, and the original's units by their scope ("System.SysUtils", "Vcl.Forms"): a
// program that uses nothing else has no units of its own, and nothing is missing.
bool IsLibraryUnit(const std::string& name) {
    static constexpr const char* kScopes[] = {"System.", "Vcl.", "FMX.",      "Data.",
                                              "Winapi.", "Xml.", "Datasnap.", "Web."};
    for (const char* scope : kScopes)
        if (name.size() > std::string_view(scope).size() &&
            SameText(std::string_view(name).substr(0, std::string_view(scope).size()), scope))
            return true;
    // Between blanks, upper case.
    static constexpr std::string_view kUnits =
        " BASEUNIX BUFDATASET BUTTONS CLASSES CMEM COMCTRLS CONSOLETESTRUNNER CONTROLS CRT"
        " CTHREADS CUSTAPP DATEUTILS DB DBCTRLS DBGRIDS DIALOGS DOS EXTCTRLS FILEUTIL FORMS"
        " FPCUNIT FPCUNITTESTRUNNER FPHTTPCLIENT FPJSON GRAPHICS GUITESTRUNNER INIFILES"
        " INTERFACES JSONPARSER LAZCONTROLS LAZFILEUTILS LAZUTF8 LCL LCLINTF LCLTYPE MATH"
        " MENUS MESSAGES PRINTER4LAZARUS PRINTERS PROCESS REGISTRY RUNTIMETYPEINFOCONTROLS"
        " SQLDB STDCTRLS STRUTILS SYSUTILS TESTREGISTRY TYPES TYPINFO UNIX VARIANTS WINDOWS"
        " ZCOMPONENT ZCORE ";
    std::string key(1, ' ');
    key.append(UpperCase(name)).push_back(' ');
    return kUnits.find(key) != std::string_view::npos;
}

bool Readable(const TFileFilter& mayRead, const fs::path& file) {
    return !mayRead || mayRead(file);
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}

} // namespace

// Builds TProject objects from the other IDE's files; a friend of TProject.
class TLazarusProjectReader {
public:
    // missing, when given, gains the upper-case names of the units whose files are not there.
    static TProject Lpi(const fs::path& lpiFile, const TFileFilter& mayRead,
                        std::set<std::string>* missing = nullptr) {
        TProject project;
        Start(project, lpiFile);
        const std::unique_ptr<TXmlElement> root = ReadLpi(lpiFile);
        const TXmlElement* options = root->Child("ProjectOptions");
        ReadSearchPath(project, *root, lpiFile.filename().string());
        const int mainUnit = StrToIntDef(ValueOf(options, "General/MainUnit"), -1);
        const TXmlElement* units = options ? options->Child("Units") : nullptr;
        if (!units)
            return project;
        int index = 0;
        for (const auto& element : units->Children()) {
            if (!IsUnitElement(element->Name()))
                continue;
            // Unit0..UnitN are numbered; the newer form counts in the order written.
            const int number =
                element->Name() == "Unit" ? index : StrToIntDef(element->Name().substr(4), index);
            ++index;
            if (!SameText(ValueOf(element.get(), "IsPartOfProject"), "True"))
                continue; // a file the other IDE had open, kept in the project's session
            const std::string written = ValueOf(element.get(), "Filename");
            if (written.empty())
                continue;
            TProjectUnit unit;
            unit.FileName = ResolveFileName(WrittenPath(written), project.FFolder);
            if (number == mainUnit || !IsUnitFile(unit.FileName))
                continue;
            unit.UnitName = ValueOf(element.get(), "UnitName");
            if (unit.UnitName.empty())
                unit.UnitName = unit.FileName.stem().string();
            // A unit the IDE may not read stays listed, untouched, for opening it to refuse it.
            if (!Readable(mayRead, unit.FileName)) {
                unit.FormName = ValueOf(element.get(), "ComponentName");
                if (unit.HasForm())
                    unit.FormKind = FormKindOf(ValueOf(element.get(), "ResourceBaseClass"));
                project.FUnits.push_back(std::move(unit));
                continue;
            }
            std::optional<fs::path> file = FileIgnoringCase(unit.FileName);
            if (!file) {
                project.FProblems.push_back(lpiFile.filename().string() + ": unit '" +
                                            unit.UnitName + "' not found: " + written);
                if (missing)
                    missing->insert(UpperCase(unit.UnitName));
                continue;
            }
            unit.FileName = std::move(*file);
            TProject::DescribeUnit(unit, mayRead, TProjectKind::Lazarus);
            // What the project file says wins over what the files beside the unit suggest.
            if (std::string name = ValueOf(element.get(), "ComponentName"); !name.empty())
                unit.FormName = std::move(name);
            if (const std::string base = ValueOf(element.get(), "ResourceBaseClass");
                !base.empty() && unit.HasForm())
                unit.FormKind = FormKindOf(base);
            project.FUnits.push_back(std::move(unit));
        }
        project.IndexUnits();
        return project;
    }

    static TProject Lpr(const fs::path& lprFile, const TFileFilter& mayRead) {
        TProject project = TProject::Parse(ReadProjectText(lprFile), lprFile, mayRead);
        // The program's own name stays the project's; the folders come from its .lpi, and so
        // do the units it lists by file, wherever they are.
        std::map<std::string, TProjectUnit> listed; // by upper-case unit name
        std::set<std::string> missing;
        if (const std::optional<fs::path> lpi = SiblingLpi(project.FFileName);
            lpi && Readable(mayRead, *lpi)) {
            TProject info = Lpi(*lpi, mayRead, &missing);
            project.FSearchPath = std::move(info.FSearchPath);
            project.FNotes = std::move(info.FNotes);
            project.FProblems = std::move(info.FProblems);
            for (TProjectUnit& unit : info.FUnits)
                listed.try_emplace(UpperCase(unit.UnitName), std::move(unit));
        }
        TUnitSearch search(project.FFolder, project.FSearchPath, mayRead);

        const std::string file = lprFile.filename().string();
        // A unit named with its file is the project's own: when the file is not there, that
        // is a problem as for the .lpi's units.
        std::erase_if(project.FUnits, [&](TProjectUnit& unit) {
            if (!Readable(mayRead, unit.FileName))
                return false;
            std::optional<fs::path> found = FileIgnoringCase(unit.FileName);
            if (found) {
                unit.FileName = std::move(*found);
                return false;
            }
            project.FProblems.push_back(file + ": unit '" + unit.UnitName + "' not found: " +
                                        fs::relative(unit.FileName, project.FFolder).string());
            return true;
        });
        std::set<std::string> taken;
        for (const TProjectUnit& unit : project.FUnits)
            taken.insert(unit.FileName.string());
        std::vector<std::string> library;
        for (const std::string& name : project.FUnitsWithoutPath) {
            const std::optional<fs::path> found = search.Find(name);
            const auto inLpi = listed.find(UpperCase(name));
            TProjectUnit unit;
            if (inLpi != listed.end() && (!found || *found == inLpi->second.FileName)) {
                unit = inLpi->second;
            } else if (found) {
                unit.UnitName = name;
                unit.FileName = *found;
                TProject::DescribeUnit(unit, mayRead, TProjectKind::Lazarus);
            } else {
                // Missing units the .lpi lists are among its problems already.
                if (!missing.count(UpperCase(name)))
                    library.push_back(name);
                continue;
            }
            if (taken.insert(unit.FileName.string()).second)
                project.FUnits.push_back(std::move(unit));
        }
        if (project.FUnits.empty() && !library.empty() &&
            std::all_of(library.begin(), library.end(), IsLibraryUnit)) {
            // A program of the library's units alone (a console tool, a test runner) has no
            // forms to design, and nothing wrong.
            project.FNotes.push_back(
                file +
                ": it uses only the library's units, so it has no forms: " + JoinNames(library));
        } else if (project.FUnits.empty() && !library.empty()) {
            project.FProblems.push_back(file +
                                        ": none of the units it uses was found in the "
                                        "project's folder or search path: " +
                                        JoinNames(library));
        } else if (!library.empty()) {
            project.FNotes.push_back(file +
                                     ": units not found in the project's folder or search path, "
                                     "taken for the library's: " +
                                     JoinNames(library));
        }
        project.IndexUnits();
        return project;
    }

private:
    static void Start(TProject& project, const fs::path& fileName) {
        project.FFileName = ResolveFileName(fileName, fs::current_path());
        project.FFolder = project.FFileName.parent_path();
        project.FName = project.FFileName.stem().string();
    }

    static std::unique_ptr<TXmlElement> ReadLpi(const fs::path& lpiFile) {
        const std::string name = lpiFile.filename().string();
        std::unique_ptr<TXmlElement> root;
        try {
            root = ParseXml(ReadProjectText(lpiFile), name);
        } catch (const EXmlError& e) {
            throw EProjectError(e.what());
        }
        if (root->Name() != "CONFIG" || !root->Child("ProjectOptions"))
            throw EProjectError(name + "(" + IntToStr(root->Line()) +
                                ",1): not a project information file: <CONFIG> with "
                                "<ProjectOptions> expected");
        return root;
    }

    static void ReadSearchPath(TProject& project, const TXmlElement& root,
                               const std::string& file) {
        const std::string written = ValueOf(&root, "CompilerOptions/SearchPaths/OtherUnitFiles");
        std::size_t start = 0;
        while (start <= written.size()) {
            std::size_t end = written.find(';', start);
            if (end == std::string::npos)
                end = written.size();
            const std::string entry = Trim(std::string_view(written).substr(start, end - start));
            start = end + 1;
            if (entry.empty())
                continue;
            if (entry.find("$(") != std::string::npos) {
                project.FNotes.push_back(file + ": the search path entry '" + entry +
                                         "' names the other IDE's macros; it is left out");
                continue;
            }
            const fs::path folder = ResolveFileName(WrittenPath(entry), project.FFolder);
            if (!fs::is_directory(folder)) {
                project.FNotes.push_back(file + ": the search path folder '" + entry +
                                         "' does not exist");
                continue;
            }
            if (std::find(project.FSearchPath.begin(), project.FSearchPath.end(), folder) ==
                project.FSearchPath.end())
                project.FSearchPath.push_back(folder);
        }
    }

    // The .lpi of the program's name beside it, the extension without regard to case.
    static std::optional<fs::path> SiblingLpi(const fs::path& lprFile) {
        fs::path lpi = lprFile;
        lpi.replace_extension(".lpi");
        return FileIgnoringCase(lpi);
    }
};

TProject LoadLazarusProject(const fs::path& lpiFile, const TFileFilter& mayRead) {
    return TLazarusProjectReader::Lpi(lpiFile, mayRead);
}

TProject LoadLazarusProgram(const fs::path& lprFile, const TFileFilter& mayRead) {
    return TLazarusProjectReader::Lpr(lprFile, mayRead);
}

} // namespace host
