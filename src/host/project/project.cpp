#include "host/project/project.h"

#include "host/project/formresource.h"
#include "host/project/lazarusproject.h"

#include "formtext/formbinary.h"

#include "platform/rtl/filetext.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <sstream>

namespace host {

namespace fs = std::filesystem;

namespace {

std::string ReadTextFile(const fs::path& fileName) {
    std::optional<std::string> text = ReadFileText(fileName);
    // A file that gives no text raises an error here, so it is not mistaken for an empty project.
    if (!text)
        throw EInOutError("Cannot open file \"" + fileName.string() + "\"");
    return std::move(*text);
}

bool IsIdentStart(char c) {
    // The cast matters: isalpha is undefined for the negative values that a plain char can hold.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsIdentChar(char c) {
    // The dot counts as part of a name, so a dotted unit name such as System.SysUtils arrives as
    // one token.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

// The tokens of Pascal source that a project file's header and uses clause are made of. Brace
// comments are tokens too, since the uses clause keeps each unit's form in one.
class TPascalScanner {
public:
    enum TKind { tkEnd, tkIdent, tkString, tkComment, tkSymbol };
    struct TToken {
        TKind Kind = tkEnd;
        std::string Text;
        int Line = 1;
    };

    TPascalScanner(std::string_view text, std::string fileName)
        : FText(text), FFileName(std::move(fileName)) {}

    // At the end of the text this gives tkEnd, and does so again on each further call, as the
    // position stays put. The token's line is noted before its text is consumed, so an
    // unterminated comment or string is reported where it opens.
    TToken Next() {
        SkipBlanks();
        TToken t;
        t.Line = FLine;
        if (FPos >= FText.size())
            return t;
        const char c = FText[FPos];
        if (c == '{') {
            const size_t close = FText.find('}', FPos + 1);
            if (close == std::string_view::npos)
                Fail(t.Line, "unterminated comment");
            t.Kind = tkComment;
            t.Text = std::string(FText.substr(FPos + 1, close - FPos - 1));
            Advance(close + 1);
        } else if (c == '(' && Peek(1) == '*') {
            // The search starts behind both opening characters, so the star in "(*)" does not also
            // close the comment.
            const size_t close = FText.find("*)", FPos + 2);
            if (close == std::string_view::npos)
                Fail(t.Line, "unterminated comment");
            Advance(close + 2);
            return Next();
        } else if (c == '/' && Peek(1) == '/') {
            const size_t eol = FText.find('\n', FPos);
            Advance(eol == std::string_view::npos ? FText.size() : eol);
            return Next();
        } else if (c == '\'') {
            t.Kind = tkString;
            size_t i = FPos + 1;
            for (;;) {
                if (i >= FText.size() || FText[i] == '\n')
                    Fail(t.Line, "unterminated string");
                if (FText[i] == '\'') {
                    // A doubled quote stands for one quote: 'a''b' gives a'b. A single quote ends
                    // the string, and a line end before it is an error.
                    if (i + 1 < FText.size() && FText[i + 1] == '\'') {
                        t.Text += '\'';
                        i += 2;
                        continue;
                    }
                    break;
                }
                t.Text += FText[i++];
            }
            Advance(i + 1);
        } else if (IsIdentStart(c)) {
            t.Kind = tkIdent;
            size_t i = FPos;
            while (i < FText.size() && IsIdentChar(FText[i]))
                ++i;
            t.Text = std::string(FText.substr(FPos, i - FPos));
            Advance(i);
        } else {
            t.Kind = tkSymbol;
            t.Text = std::string(1, c);
            Advance(FPos + 1);
        }
        return t;
    }

    [[noreturn]] void Fail(int line, const std::string& problem) const {
        throw EProjectError(FFileName + "(" + IntToStr(line) + "): " + problem);
    }

private:
    // Past the end this gives a null character, so the tests for two-character openings need no
    // bounds check.
    char Peek(size_t ahead) const {
        return FPos + ahead < FText.size() ? FText[FPos + ahead] : '\0';
    }
    // The one place that moves FPos, so that the line count keeps up with it. The target must not
    // lie before FPos, as the line breaks between the two are counted.
    void Advance(size_t to) {
        FLine +=
            static_cast<int>(std::count(FText.begin() + static_cast<std::ptrdiff_t>(FPos),
                                        FText.begin() + static_cast<std::ptrdiff_t>(to), '\n'));
        FPos = to;
    }
    void SkipBlanks() {
        size_t i = FPos;
        while (i < FText.size() && std::isspace(static_cast<unsigned char>(FText[i])))
            ++i;
        Advance(i);
    }

    std::string_view FText;
    std::string FFileName;
    size_t FPos = 0;
    int FLine = 1;
};

// "Form1" or "DataModule2: TDataModule".
void ReadFormComment(const std::string& comment, TProjectUnit& unit) {
    const size_t colon = comment.find(':');
    // Without a colon the position is npos, which makes substr take the whole comment as the name.
    unit.FormName = Trim(comment.substr(0, colon));
    unit.FormKind = colon == std::string::npos ? std::string() : Trim(comment.substr(colon + 1));
}

// The path as the project file writes it, with the original's backslashes.
fs::path UnitPath(const std::string& written) {
    std::string path = written;
    // Outside Windows a backslash is an ordinary character in a file name, so sub\Unit1.pas would
    // be one name instead of a folder and a file.
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// The name of the root object that a form file's first line declares:
// "object Form1: TForm1", "inherited Form2: TForm2", or a binary file's first object.
std::string FormNameInFormFile(const fs::path& formFile) {
    std::optional<std::string> text;
    try {
        text = ReadFileText(formFile);
    } catch (const EInOutError&) {
        // Not a regular file: the form stays unnamed here, and opening the unit reports it.
        return {};
    }
    // Binary data is tested for first, as the word-by-word reading below only suits the text
    // format. A root name that is no valid identifier counts as no name, which leaves the unit
    // without a form.
    if (text && IsBinaryFormData(*text)) {
        std::string name = BinaryFormRootName(*text);
        return IsValidIdent(name) ? name : std::string();
    }
    std::istringstream in(text.value_or(std::string()));
    std::string word, name;
    if (!(in >> word >> name))
        return {};
    if (!SameText(word, "object") && !SameText(word, "inherited") && !SameText(word, "inline"))
        return {};
    // Words are split at blanks, so the name comes with its colon attached: both "Form1:" and
    // "Form1:TForm1" are cut to Form1.
    if (const size_t colon = name.find(':'); colon != std::string::npos)
        name.resize(colon);
    return IsValidIdent(name) ? name : std::string();
}

bool DeclaresDataModule(const fs::path& unitFile) {
    // Upper case and the removal of all white space let one search match any layout: "TData =
    // class( TDataModule )" becomes "TDATA=CLASS(TDATAMODULE)". A missing text counts as empty and
    // declares nothing.
    std::string source = UpperCase(ReadFileText(unitFile).value_or(std::string()));
    source.erase(std::remove_if(source.begin(), source.end(),
                                [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
                 source.end());
    return source.find("=CLASS(TDATAMODULE)") != std::string::npos;
}

} // namespace

bool TProjectUnit::IsDataModule() const {
    return SameText(FormKind, "TDataModule");
}

fs::path ResolveFileName(const fs::path& name, const fs::path& folder) {
    // The path is tidied as text only, so the file need not exist and links are not followed:
    // ../lib/U.pas in /work/app gives /work/lib/U.pas. FindUnit compares names in this form.
    fs::path full = name.is_absolute() ? name : folder / name;
    if (!full.is_absolute())
        full = fs::absolute(full);
    return full.lexically_normal();
}

TProject TProject::LoadFromFile(const fs::path& fileName, const TFileFilter& mayRead) {
    const std::string ext = LowerCase(fileName.extension().string());
    if (ext == ".lpi")
        return LoadLazarusProject(fileName, mayRead);
    if (ext == ".lpr")
        return LoadLazarusProgram(fileName, mayRead);
    return Parse(ReadTextFile(fileName), fileName, mayRead);
}

TProject TProject::Parse(std::string_view text, const fs::path& fileName,
                         const TFileFilter& mayRead) {
    TProject project;
    project.FFileName = ResolveFileName(fileName, fs::current_path());
    project.FFolder = project.FFileName.parent_path();
    project.FName = project.FFileName.stem().string();

    using T = TPascalScanner;
    // The file's own text, then each include file ({$I units.inc}) while it is read: a uses
    // clause may go on inside one.
    struct TSource {
        std::unique_ptr<std::string> Text; // none for the file's own
        fs::path Folder;
        std::unique_ptr<T> Scanner;
    };
    std::vector<TSource> sources;
    sources.push_back(
        {nullptr, project.FFolder, std::make_unique<T>(text, fileName.filename().string())});
    constexpr size_t kMaxIncludes = 16;
    auto raw = [&]() -> T::TToken {
        for (;;) {
            T::TToken t = sources.back().Scanner->Next();
            if (t.Kind == T::tkEnd && sources.size() > 1) {
                sources.pop_back();
                continue;
            }
            if (t.Kind != T::tkComment || t.Text.size() < 2 || t.Text[0] != '$')
                return t;
            const std::string directive =
                UpperCase(t.Text.substr(1, t.Text.find_first_of(" \t\r\n", 1) - 1));
            if (directive != "I" && directive != "INCLUDE")
                return t;
            std::string written = Trim(t.Text.substr(directive.size() + 1));
            if (written.size() >= 2 && written.front() == '\'' && written.back() == '\'')
                written = written.substr(1, written.size() - 2);
            // {$I %DATE%} and its kind insert the compiler's values, not a file.
            if (written.empty() || written.front() == '%')
                return t;
            const fs::path included = ResolveFileName(UnitPath(written), sources.back().Folder);
            if (sources.size() > kMaxIncludes)
                sources.back().Scanner->Fail(t.Line, "include files nest too deeply");
            std::optional<std::string> body;
            if (!mayRead || mayRead(included))
                body = ReadFileText(included);
            if (!body)
                sources.back().Scanner->Fail(t.Line,
                                             "cannot read the include file '" + written + "'");
            auto owned = std::make_unique<std::string>(std::move(*body));
            auto scanner = std::make_unique<T>(*owned, included.filename().string());
            sources.push_back({std::move(owned), included.parent_path(), std::move(scanner)});
        }
    };
    T& scanner = *sources.front().Scanner;
    auto next = [&] {
        T::TToken t;
        do
            t = raw();
        while (t.Kind == T::tkComment);
        return t;
    };

    T::TToken t = next();
    if (t.Kind != T::tkIdent || !(SameText(t.Text, "program") || SameText(t.Text, "library") ||
                                  SameText(t.Text, "package")))
        scanner.Fail(t.Line, "'program' expected");
    t = next();
    if (t.Kind != T::tkIdent)
        scanner.Fail(t.Line, "project name expected");
    project.FName = t.Text;
    t = next();
    if (t.Kind != T::tkSymbol || t.Text != ";")
        scanner.Fail(t.Line, "';' expected");

    t = next();
    if (t.Kind != T::tkIdent || !SameText(t.Text, "uses"))
        return project; // a project without units of its own

    for (;;) {
        t = next();
        if (t.Kind != T::tkIdent)
            scanner.Fail(t.Line, "unit name expected");
        TProjectUnit unit;
        unit.UnitName = t.Text;
        std::optional<fs::path> path;
        // The form's comment, if any, comes after the path and before the separator.
        t = raw();
        if (t.Kind == T::tkIdent && SameText(t.Text, "in")) {
            t = raw();
            if (t.Kind != T::tkString)
                scanner.Fail(t.Line, "file name expected after 'in'");
            path = UnitPath(t.Text);
            t = raw();
        }
        while (t.Kind == T::tkComment) {
            if (!t.Text.starts_with('$'))
                ReadFormComment(t.Text, unit);
            t = raw();
        }
        // A unit without a path is one of the library's, not the project's.
        if (path) {
            unit.FileName = ResolveFileName(*path, project.FFolder);
            project.FUnits.push_back(std::move(unit));
        } else {
            project.FUnitsWithoutPath.push_back(std::move(unit.UnitName));
        }
        if (t.Kind == T::tkSymbol && t.Text == ";")
            break;
        if (t.Kind != T::tkSymbol || t.Text != ",")
            scanner.Fail(t.Line, "',' or ';' expected");
    }
    project.IndexUnits();
    return project;
}

TProject TProject::FromFolder(const fs::path& folder, const TFileFilter& mayRead) {
    TProject project;
    project.FFolder = ResolveFileName(folder, fs::current_path());
    project.FFileName = project.FFolder;
    project.FName = project.FFolder.filename().string();
    std::vector<fs::path> sources;
    // Subfolders are not entered. The iterator gives files in no particular order, hence the sort
    // below, which keeps the unit list the same from one run to the next.
    for (const auto& entry : fs::directory_iterator(project.FFolder))
        if (entry.is_regular_file() && SameText(entry.path().extension().string(), ".pas"))
            sources.push_back(entry.path());
    std::sort(sources.begin(), sources.end());
    for (const fs::path& source : sources) {
        TProjectUnit unit;
        unit.UnitName = source.stem().string();
        unit.FileName = source.lexically_normal();
        DescribeUnit(unit, mayRead);
        project.FUnits.push_back(std::move(unit));
    }
    project.IndexUnits();
    return project;
}

void TProject::DescribeUnit(TProjectUnit& unit, const TFileFilter& mayRead, TProjectKind kind) {
    auto readable = [&mayRead](const fs::path& file) { return !mayRead || mayRead(file); };
    const fs::path& source = unit.FileName;
    // A link may lead a folder's file anywhere.
    if (readable(source))
        if (const std::optional<fs::path> formFile = UnitFormFile(source, kind);
            formFile && readable(*formFile))
            unit.FormName = FormNameInFormFile(*formFile);
    if (unit.HasForm() && DeclaresDataModule(source))
        unit.FormKind = "TDataModule";
}

// Has to run after any change to the list or to a file name in it: the index holds positions, and
// its keys are copies of the names.
void TProject::IndexUnits() {
    FUnitIndex.clear();
    // The first of units listed twice is the one found, as a walk through the list finds it.
    for (std::size_t i = 0; i < FUnits.size(); ++i)
        FUnitIndex.emplace(FUnits[i].FileName.string(), i);
}

// The name is compared exactly as text, so it has to be resolved first. The pointer leads into
// FUnits and holds only until that list changes.
const TProjectUnit* TProject::FindUnit(const fs::path& fileName) const {
    auto it = FUnitIndex.find(fileName.string());
    return it == FUnitIndex.end() ? nullptr : &FUnits[it->second];
}

bool TProject::RenameUnit(const fs::path& oldName, const fs::path& newName) {
    auto it = FUnitIndex.find(oldName.string());
    if (it == FUnitIndex.end())
        return false;
    TProjectUnit& unit = FUnits[it->second];
    // The new name is stored as given, so it must already be absolute and normalised, or FindUnit
    // will miss the unit.
    unit.FileName = newName;
    unit.UnitName = newName.stem().string();
    // The whole index is rebuilt because one changed entry is not enough: if the old name was
    // listed twice, the second unit now becomes the one found under it.
    IndexUnits(); // rare: a rename is a user's save under a new name
    return true;
}

} // namespace host
