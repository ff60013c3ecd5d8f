#include "host/project/formresource.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/filetext.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace host {

namespace fs = std::filesystem;

namespace {

bool IsIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The symbols each compiler defines that units test to tell the two apart.
bool Defined(std::string_view symbol, TProjectKind kind) {
    static constexpr const char* kFreePascal[] = {"FPC", "LCL", "FPC_OBJFPC", "UNIX", "LINUX"};
    static constexpr const char* kDelphi[] = {"MSWINDOWS", "WINDOWS", "WIN32", "DCC"};
    if (kind == TProjectKind::Lazarus)
        return std::any_of(std::begin(kFreePascal), std::end(kFreePascal),
                           [&](const char* s) { return SameText(symbol, s); });
    return std::any_of(std::begin(kDelphi), std::end(kDelphi),
                       [&](const char* s) { return SameText(symbol, s); });
}

// A {$IF} expression of DEFINED(X), NOT, AND, OR and parentheses; anything else (a compiler
// version compared) counts as false.
class TCondition {
public:
    TCondition(std::string_view text, TProjectKind kind) : FText(text), FKind(kind) {}
    bool Evaluate() { return Or(); }

private:
    std::string Word() {
        Skip();
        std::string word;
        while (FPos < FText.size() && IsIdentChar(FText[FPos]))
            word += FText[FPos++];
        return word;
    }
    std::string PeekWord() {
        const size_t at = FPos;
        std::string word = Word();
        FPos = at;
        return word;
    }
    void Skip() {
        while (FPos < FText.size() && std::isspace(static_cast<unsigned char>(FText[FPos])))
            ++FPos;
    }
    bool Take(char c) {
        Skip();
        if (FPos < FText.size() && FText[FPos] == c) {
            ++FPos;
            return true;
        }
        return false;
    }
    bool Or() {
        bool value = And();
        while (SameText(PeekWord(), "OR")) {
            Word();
            value = And() || value;
        }
        return value;
    }
    bool And() {
        bool value = Not();
        while (SameText(PeekWord(), "AND")) {
            Word();
            value = Not() && value;
        }
        return value;
    }
    bool Not() {
        if (SameText(PeekWord(), "NOT")) {
            Word();
            return !Not();
        }
        return Atom();
    }
    bool Atom() {
        if (Take('(')) {
            const bool value = Or();
            Take(')');
            return value;
        }
        const std::string word = Word();
        if (SameText(word, "DEFINED") && Take('(')) {
            const std::string symbol = Word();
            Take(')');
            return Defined(symbol, FKind);
        }
        // What is not understood is skipped to the next operator.
        while (FPos < FText.size() && !SameText(PeekWord(), "AND") && !SameText(PeekWord(), "OR") &&
               FText[FPos] != ')')
            if (Word().empty())
                ++FPos;
        return false;
    }

    std::string_view FText;
    TProjectKind FKind;
    size_t FPos = 0;
};

struct TBranch {
    bool Outer;  // whether the code around the conditional is compiled
    bool Active; // whether this branch is
    bool Taken;  // whether a branch of this conditional was
};

// The file a resource directive's argument names: 'quoted' or bare, the first word.
std::string ResourceName(std::string_view written) {
    const std::string trimmed = Trim(written);
    const std::string_view argument = trimmed;
    if (!argument.empty() && argument.front() == '\'') {
        const size_t close = argument.find('\'', 1);
        return std::string(argument.substr(1, close == std::string_view::npos ? close : close - 1));
    }
    size_t end = 0;
    while (end < argument.size() && !std::isspace(static_cast<unsigned char>(argument[end])))
        ++end;
    return std::string(argument.substr(0, end));
}

} // namespace

TProjectKind ProjectKindOf(const fs::path& projectFile) {
    const std::string ext = LowerCase(projectFile.extension().string());
    if (ext == ".dpr")
        return TProjectKind::Delphi;
    if (ext == ".lpi" || ext == ".lpr")
        return TProjectKind::Lazarus;
    return TProjectKind::Unknown;
}

bool IsFormFileExtension(std::string_view extension) {
    return SameText(extension, ".dfm") || SameText(extension, ".lfm") ||
           SameText(extension, ".fmx");
}

bool IsFireMonkeyFormFile(const fs::path& file) {
    return SameText(file.extension().string(), ".fmx");
}

std::vector<std::string> NamedFormFiles(std::string_view text, std::string_view unitName,
                                        TProjectKind kind) {
    std::vector<std::string> names;
    std::vector<TBranch> branches;
    auto active = [&] { return branches.empty() || branches.back().Active; };
    auto test = [&](bool value) { return kind == TProjectKind::Unknown || value; };
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\'') {
            const size_t close = text.find_first_of("'\n", i + 1);
            i = close == std::string_view::npos ? text.size() : close + 1;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            const size_t eol = text.find('\n', i);
            i = eol == std::string_view::npos ? text.size() : eol;
        } else if (c == '(' && i + 1 < text.size() && text[i + 1] == '*') {
            const size_t close = text.find("*)", i + 2);
            i = close == std::string_view::npos ? text.size() : close + 2;
        } else if (c == '{') {
            const size_t close = text.find('}', i + 1);
            const std::string_view body =
                text.substr(i + 1, close == std::string_view::npos ? close : close - i - 1);
            i = close == std::string_view::npos ? text.size() : close + 1;
            if (body.empty() || body.front() != '$')
                continue;
            size_t end = 1;
            while (end < body.size() && IsIdentChar(body[end]))
                ++end;
            const std::string directive = UpperCase(body.substr(1, end - 1));
            const std::string_view argument = body.substr(end);
            if (directive == "IFDEF" || directive == "IFNDEF" || directive == "IF" ||
                directive == "IFOPT") {
                bool value = false;
                if (directive == "IF")
                    value = TCondition(argument, kind).Evaluate();
                else if (directive != "IFOPT")
                    value = Defined(Trim(argument), kind) == (directive == "IFDEF");
                const bool outer = active();
                branches.push_back({outer, outer && test(value), test(value)});
            } else if ((directive == "ELSE" || directive == "ELSEIF") && !branches.empty()) {
                TBranch& b = branches.back();
                const bool value = directive == "ELSE" || TCondition(argument, kind).Evaluate();
                const bool take = kind == TProjectKind::Unknown || (!b.Taken && value);
                b.Active = b.Outer && take;
                b.Taken = b.Taken || take;
            } else if ((directive == "ENDIF" || directive == "IFEND") && !branches.empty()) {
                branches.pop_back();
            } else if ((directive == "R" || directive == "RESOURCE") && end < body.size() &&
                       std::isspace(static_cast<unsigned char>(body[end])) && active()) {
                std::string name = ResourceName(argument);
                if (!IsFormFileExtension(fs::path(name).extension().string()))
                    continue;
                if (name.starts_with('*'))
                    name = std::string(unitName) + name.substr(1);
                if (std::find(names.begin(), names.end(), name) == names.end())
                    names.push_back(std::move(name));
            }
        } else {
            ++i;
        }
    }
    return names;
}

std::optional<fs::path> UnitFormFile(const fs::path& unitFile, TProjectKind kind, bool* named) {
    if (named)
        *named = false;
    std::error_code ec;
    std::vector<std::string> names;
    if (!IsFormFileExtension(unitFile.extension().string())) {
        // A unit that cannot be read names nothing; whoever opens it says why.
        std::string text;
        try {
            text = ReadFileText(unitFile).value_or(std::string());
        } catch (const Exception&) {
        }
        names = NamedFormFiles(text, unitFile.stem().string(), kind);
    }
    if (named)
        *named = !names.empty();
    if (names.empty())
        for (const char* ext : {".dfm", ".lfm"})
            names.push_back(unitFile.stem().string() + ext);
    const fs::path folder = unitFile.parent_path();
    for (const std::string& name : names) {
        const fs::path exact = folder / fs::path(name);
        if (fs::exists(exact, ec) && !fs::is_directory(exact, ec))
            return exact;
    }
    // Projects from Windows come with Unit1.DFM as often as with Unit1.dfm.
    for (const std::string& name : names) {
        std::optional<fs::path> found;
        for (fs::directory_iterator it(folder, ec), e; !ec && it != e; it.increment(ec))
            if (SameText(it->path().filename().string(), fs::path(name).filename().string()) &&
                !it->is_directory(ec) && (!found || it->path() < *found))
                found = it->path();
        if (found)
            return found;
    }
    return std::nullopt;
}

} // namespace host
