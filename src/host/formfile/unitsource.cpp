#include "host/formfile/unitsource.h"

#include "platform/rtl/sysutils.h"

#include <algorithm>
#include <cctype>

namespace unitsource {

namespace {

enum class TTok { End, Ident, Symbol, Other };

// Begin and End are byte offsets, End just past the last character. Text looks into the scanned
// buffer and owns nothing, so the buffer must outlive the token.
struct TToken {
    TTok Kind = TTok::End;
    size_t Begin = 0;
    size_t End = 0;
    std::string_view Text;
};

// The cast matters for bytes above 127, as in UTF-8 text: the cctype functions are undefined for
// the negative values a plain char may hold.
bool IsIdentStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The tokens of Pascal source, comments and compiler directives left out. An unterminated
// comment or string runs to the end of the text, which is where the compiler would complain.
class TScanner {
public:
    explicit TScanner(std::string_view text) : FText(text) {}

    // At the end of the text this gives an End token of no length, and does so again on further
    // calls, so loops can test for End without reading past it.
    TToken Next() {
        SkipBlanksAndComments();
        TToken t;
        t.Begin = FPos;
        if (FPos >= FText.size()) {
            t.End = FPos;
            return t;
        }
        const char c = FText[FPos];
        if (IsIdentStart(c)) {
            t.Kind = TTok::Ident;
            while (FPos < FText.size() && IsIdentChar(FText[FPos]))
                ++FPos;
        } else if (c == '\'' || c == '#') {
            t.Kind = TTok::Other;
            SkipString();
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '$') {
            t.Kind = TTok::Other;
            ++FPos;
            // Dots are taken in as well, so "1.5" and the range "0..3" each come out as one token.
            while (FPos < FText.size() && (IsIdentChar(FText[FPos]) || FText[FPos] == '.'))
                ++FPos;
        } else {
            t.Kind = TTok::Symbol;
            ++FPos;
        }
        t.End = FPos;
        t.Text = FText.substr(t.Begin, t.End - t.Begin);
        return t;
    }

private:
    void SkipBlanksAndComments() {
        while (FPos < FText.size()) {
            const char c = FText[FPos];
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++FPos;
            } else if (c == '{') {
                size_t close = FText.find('}', FPos + 1);
                FPos = close == std::string_view::npos ? FText.size() : close + 1;
            } else if (c == '(' && FPos + 1 < FText.size() && FText[FPos + 1] == '*') {
                // The search starts behind the star, so the ")" in "(*)" does not close the
                // comment.
                size_t close = FText.find("*)", FPos + 2);
                FPos = close == std::string_view::npos ? FText.size() : close + 2;
            } else if (c == '/' && FPos + 1 < FText.size() && FText[FPos + 1] == '/') {
                size_t eol = FText.find_first_of("\r\n", FPos);
                FPos = eol == std::string_view::npos ? FText.size() : eol;
            } else {
                return;
            }
        }
    }

    // 'text', ''quotes'', #13#10 and runs of them.
    void SkipString() {
        while (FPos < FText.size()) {
            if (FText[FPos] == '\'') {
                ++FPos;
                while (FPos < FText.size()) {
                    if (FText[FPos] == '\'') {
                        ++FPos;
                        // A doubled quote stands for one quote inside the string, so 'it''s' runs
                        // on to its last quote. A single one ends this piece, and the outer loop
                        // then looks for a "#13" right behind it.
                        if (FPos < FText.size() && FText[FPos] == '\'') {
                            ++FPos;
                            continue;
                        }
                        break;
                    }
                    // An open quote stops at the line feed, and scanning picks up again on the
                    // next line.
                    if (FText[FPos] == '\n')
                        return;
                    ++FPos;
                }
            } else if (FText[FPos] == '#') {
                ++FPos;
                while (FPos < FText.size() && (IsIdentChar(FText[FPos]) || FText[FPos] == '$'))
                    ++FPos;
            } else {
                return;
            }
        }
    }

    std::string_view FText;
    size_t FPos = 0;
};

// Pascal ignores letter case, so "CLASS" passes for "class". The same word inside quotes is of
// kind Other and does not.
bool Is(const TToken& t, std::string_view keyword) {
    return t.Kind == TTok::Ident && SameText(t.Text, keyword);
}
bool IsSymbol(const TToken& t, char c) {
    return t.Kind == TTok::Symbol && t.Text.size() == 1 && t.Text[0] == c;
}

bool EndsFirstSection(const TToken& t) {
    for (const char* k :
         {"private", "protected", "public", "published", "strict", "automated", "end"})
        if (Is(t, k))
            return true;
    return false;
}

// A declaration that starts with one of these words gives no field; "class" covers "class
// function" and "class var".
bool StartsMember(const TToken& t) {
    for (const char* k : {"procedure", "function", "constructor", "destructor", "class", "property",
                          "operator", "var", "const", "type"})
        if (Is(t, k))
            return true;
    return false;
}

// One name of a field declaration. The offsets hold only as long as the parsed text is unchanged.
struct TFieldSpan {
    TFieldDecl Decl;
    size_t NameBegin, NameEnd; // the name
    size_t DeclBegin, DeclEnd; // the whole declaration this name is in, ";" included
    // Set when the declaration has more names: the separator to take out with this one.
    size_t CutBegin, CutEnd;
    bool Shared;
};

struct TMethodSpan {
    TMethodDecl Decl;
    size_t DeclBegin, DeclEnd; // "procedure" to its ";"
};

struct TParsedClass {
    TClassDecl Decl;
    std::vector<TFieldSpan> Fields;
    std::vector<TMethodSpan> Methods;
    size_t LastDeclEnd = 0; // after the first section's last declaration; 0 for none
    size_t HeaderEnd = 0;   // after the class header (the ancestor list's ")", or "class")
    size_t HeaderStart = 0; // the class name
};

// Runs of blanks and line breaks as one blank, none at either end.
std::string NormalBlanks(std::string_view text) {
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// "TForm1 = class(TForm)": the class's header and the fields of its first section.
std::optional<TParsedClass> Parse(std::string_view text, std::string_view className) {
    TScanner scanner(text);
    TToken prev2, prev, t = scanner.Next();
    for (; t.Kind != TTok::End; prev2 = prev, prev = t, t = scanner.Next()) {
        if (!Is(t, "class") || !IsSymbol(prev, '=') || prev2.Kind != TTok::Ident ||
            !SameText(prev2.Text, className))
            continue;
        TParsedClass parsed;
        parsed.HeaderStart = prev2.Begin;
        parsed.HeaderEnd = t.End;
        TToken n = scanner.Next();
        if (IsSymbol(n, ';') || Is(n, "of") || Is(n, "helper"))
            continue; // a forward declaration, a metaclass or a helper
        if (IsSymbol(n, '(')) {
            // The ancestor, possibly unit-qualified, then interfaces.
            std::string_view last;
            bool first = true;
            for (n = scanner.Next(); n.Kind != TTok::End && !IsSymbol(n, ')'); n = scanner.Next()) {
                if (IsSymbol(n, ','))
                    first = false;
                else if (first && n.Kind == TTok::Ident)
                    last = n.Text;
            }
            parsed.Decl.Ancestor = std::string(last);
            parsed.HeaderEnd = n.End;
            n = scanner.Next();
            if (IsSymbol(n, ';'))
                return parsed; // "class(TForm);": a class with no members
        }
        // Declarations up to the first visibility keyword, each ending in ";".
        while (n.Kind != TTok::End && !EndsFirstSection(n)) {
            const TToken start = n;
            std::vector<TToken> names;
            bool field = !StartsMember(n);
            const bool method = Is(n, "procedure");
            TMethodSpan m;
            size_t paramsBegin = 0;
            bool expectName = true;
            int depth = 0;
            std::string type;
            bool inType = false;
            for (; n.Kind != TTok::End; n = scanner.Next()) {
                if (method && m.Decl.Name.empty() && n.Kind == TTok::Ident &&
                    n.Begin != start.Begin)
                    m.Decl.Name = std::string(n.Text);
                if (IsSymbol(n, '(') || IsSymbol(n, '[')) {
                    if (depth++ == 0 && method && !paramsBegin)
                        paramsBegin = n.End;
                } else if (IsSymbol(n, ')') || IsSymbol(n, ']')) {
                    if (--depth == 0 && method && paramsBegin && m.Decl.Params.empty())
                        m.Decl.Params =
                            NormalBlanks(text.substr(paramsBegin, n.Begin - paramsBegin));
                } else if (depth == 0 && IsSymbol(n, ';')) {
                    break;
                }
                if (!field)
                    continue;
                if (inType) {
                    type += n.Text;
                } else if (expectName && n.Kind == TTok::Ident) {
                    names.push_back(n);
                    expectName = false;
                } else if (!expectName && IsSymbol(n, ',')) {
                    expectName = true;
                } else if (!expectName && IsSymbol(n, ':')) {
                    inType = true;
                } else {
                    field = false;
                }
            }
            if (field && inType && !names.empty() && !type.empty()) {
                for (size_t i = 0; i < names.size(); ++i) {
                    TFieldSpan f;
                    f.Decl = {std::string(names[i].Text), type};
                    f.NameBegin = names[i].Begin;
                    f.NameEnd = names[i].End;
                    f.DeclBegin = start.Begin;
                    f.DeclEnd = n.End;
                    f.Shared = names.size() > 1;
                    // "A, B: T": B goes with the comma before it, A with the one after it.
                    f.CutBegin = i > 0 ? names[i - 1].End : names[i].Begin;
                    f.CutEnd = i > 0 ? names[i].End : names[i + 1 < names.size() ? i + 1 : i].Begin;
                    parsed.Fields.push_back(std::move(f));
                    parsed.Decl.Fields.push_back({std::string(names[i].Text), type});
                }
            }
            if (method && !m.Decl.Name.empty()) {
                m.DeclBegin = start.Begin;
                m.DeclEnd = n.End;
                parsed.Methods.push_back(std::move(m));
            }
            if (n.Kind == TTok::End)
                break;
            parsed.LastDeclEnd = n.End;
            n = scanner.Next();
        }
        return parsed;
    }
    return std::nullopt;
}

// The first line feed decides for the whole text; a text without one gets "\n".
std::string_view LineBreakOf(std::string_view text) {
    size_t nl = text.find('\n');
    if (nl != std::string_view::npos && nl > 0 && text[nl - 1] == '\r')
        return "\r\n";
    return "\n";
}

size_t LineStart(std::string_view text, size_t at) {
    while (at > 0 && text[at - 1] != '\n' && text[at - 1] != '\r')
        --at;
    return at;
}

// Just past the line break that ends the line of `at`.
size_t NextLineStart(std::string_view text, size_t at) {
    size_t eol = text.find_first_of("\r\n", at);
    if (eol == std::string_view::npos)
        return text.size();
    // CR and LF count as one break; stopping between them would let an insertion split the pair.
    if (text[eol] == '\r' && eol + 1 < text.size() && text[eol + 1] == '\n')
        return eol + 2;
    return eol + 1;
}

bool OnlyBlanks(std::string_view s) {
    for (char c : s)
        if (c != ' ' && c != '\t')
            return false;
    return true;
}

// Blanks, then nothing or a line comment, to the end of the line.
bool RestOfLineIsFree(std::string_view text, size_t at) {
    size_t eol = text.find_first_of("\r\n", at);
    std::string_view rest = text.substr(at, eol == std::string_view::npos ? text.npos : eol - at);
    size_t i = 0;
    while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t'))
        ++i;
    // A block comment or more code behind the declaration makes this false, and Remove then leaves
    // the line standing.
    return i == rest.size() || rest.substr(i).starts_with("//");
}

const TFieldSpan* FindField(const TParsedClass& c, std::string_view name) {
    for (const TFieldSpan& f : c.Fields)
        if (SameText(f.Decl.Name, name))
            return &f;
    return nullptr;
}

// Positions are taken from text while the edit is made in out. Each branch edits only once, so
// they still fit when used. Adding a name that exists, or removing or renaming one that does not,
// returns the text unchanged.
std::string Apply(std::string_view text, const TParsedClass& c, const TFieldChange& change) {
    std::string out(text);
    const TFieldSpan* field = FindField(c, change.Name);
    switch (change.Kind) {
    case TFieldChange::Add: {
        if (field)
            return out;
        size_t at;
        std::string indent;
        // Pascal wants the fields of a section ahead of its methods, so a new one goes below the
        // last field or, if there is none, below the class header.
        if (!c.Fields.empty()) {
            const TFieldSpan& last = c.Fields.back();
            size_t lineStart = LineStart(text, last.DeclBegin);
            std::string_view lead = text.substr(lineStart, last.DeclBegin - lineStart);
            indent = OnlyBlanks(lead) ? std::string(lead) : std::string("    ");
            at = NextLineStart(text, last.DeclEnd);
        } else {
            size_t lineStart = LineStart(text, c.HeaderStart);
            std::string_view lead = text.substr(lineStart, c.HeaderStart - lineStart);
            // A header indented by two blanks, "  TForm1 = class(TForm)", gives its first field
            // four.
            indent = (OnlyBlanks(lead) ? std::string(lead) : std::string()) + "  ";
            at = NextLineStart(text, c.HeaderEnd);
        }
        std::string line = indent + change.Name + ": " + change.Value + ";";
        std::string_view lb = LineBreakOf(text);
        // On a last line without a line break, the break has to go in front of the new field, or
        // it would be glued to that line.
        if (at == text.size() && !text.empty() && text.back() != '\n' && text.back() != '\r')
            line = std::string(lb) + line;
        else
            line += lb;
        out.insert(at, line);
        return out;
    }
    case TFieldChange::Remove: {
        if (!field)
            return out;
        if (field->Shared) {
            out.erase(field->CutBegin, field->CutEnd - field->CutBegin);
            return out;
        }
        size_t lineStart = LineStart(text, field->DeclBegin);
        // A declaration alone on its lines goes with its indent, line break and any "//" comment
        // behind it, so no blank line remains. Otherwise only the declaration itself is cut and
        // its neighbours stay.
        if (OnlyBlanks(text.substr(lineStart, field->DeclBegin - lineStart)) &&
            RestOfLineIsFree(text, field->DeclEnd)) {
            size_t next = NextLineStart(text, field->DeclEnd);
            out.erase(lineStart, next - lineStart);
        } else {
            out.erase(field->DeclBegin, field->DeclEnd - field->DeclBegin);
        }
        return out;
    }
    case TFieldChange::Rename:
        // A new name that matches a listed field is refused, as the class would then declare it
        // twice. Only the declaration is renamed, not the uses of the field elsewhere in the unit.
        if (!field || FindField(c, change.Value))
            return out;
        out.replace(field->NameBegin, field->NameEnd - field->NameBegin, change.Value);
        return out;
    }
    return out;
}

} // namespace

// Empty when no full declaration of the class is found. Fields behind a visibility keyword are not
// listed.
std::optional<TClassDecl> FindClass(std::string_view unitText, std::string_view className) {
    std::optional<TParsedClass> parsed = Parse(unitText, className);
    if (!parsed)
        return std::nullopt;
    return std::move(parsed->Decl);
}

std::string ApplyFieldChanges(std::string_view unitText, std::string_view className,
                              std::span<const TFieldChange> changes) {
    std::string text(unitText);
    for (const TFieldChange& change : changes) {
        // Each change sees the result of those before it, so a field can be added and then renamed
        // in one call. Renaming "Edit1" to "EditName" moves all that follows by 3 bytes, which is
        // why the old offsets cannot be reused. If the class is not found, the text is returned as
        // it stands.
        std::optional<TParsedClass> parsed = Parse(text, className);
        if (!parsed)
            break;
        text = Apply(text, *parsed, change);
    }
    return text;
}

} // namespace unitsource

namespace unitsource {

namespace {

struct TBodySpan {
    size_t Begin = 0; // the start of the line of "procedure"
    size_t End = 0;   // past the line break after its "end;"
    bool Empty = false;
};

// The body of className.name in the implementation; none when the unit has none.
std::optional<TBodySpan> FindBody(std::string_view text, std::string_view className,
                                  std::string_view name) {
    TScanner scanner(text);
    TToken t[4];
    for (TToken n = scanner.Next(); n.Kind != TTok::End; n = scanner.Next()) {
        t[0] = t[1];
        t[1] = t[2];
        t[2] = t[3];
        t[3] = n;
        if (!Is(t[0], "procedure") || t[1].Kind != TTok::Ident || !SameText(t[1].Text, className) ||
            !IsSymbol(t[2], '.') || t[3].Kind != TTok::Ident || !SameText(t[3].Text, name))
            continue;
        TBodySpan span;
        span.Begin = LineStart(text, t[0].Begin);
        int depth = 0;
        for (n = scanner.Next(); n.Kind != TTok::End; n = scanner.Next()) {
            if (IsSymbol(n, '('))
                ++depth;
            else if (IsSymbol(n, ')'))
                --depth;
            else if (depth == 0 && IsSymbol(n, ';'))
                break;
        }
        // Directives may follow; a declaration section makes the body more than empty.
        n = scanner.Next();
        while (n.Kind != TTok::End && !Is(n, "begin") && !Is(n, "var") && !Is(n, "const"))
            n = scanner.Next();
        if (!Is(n, "begin"))
            return std::nullopt;
        const TToken begin = n;
        n = scanner.Next();
        if (Is(n, "end")) {
            std::string_view between = text.substr(begin.End, n.Begin - begin.End);
            span.Empty = std::all_of(between.begin(), between.end(), [](char c) {
                return std::isspace(static_cast<unsigned char>(c));
            });
        }
        // The body's end: the "end" that closes its "begin", then ";".
        for (int blocks = 1; n.Kind != TTok::End; n = scanner.Next()) {
            if (Is(n, "begin") || Is(n, "case") || Is(n, "try") || Is(n, "asm"))
                ++blocks;
            else if (Is(n, "end") && --blocks == 0)
                break;
        }
        n = scanner.Next();
        span.End = NextLineStart(text, IsSymbol(n, ';') ? n.End : n.Begin);
        return span;
    }
    return std::nullopt;
}

// Where a new body goes: the start of the line of the unit's initialization, finalization or
// final "end"; none for a unit without an implementation.
std::optional<size_t> BodyInsertPoint(std::string_view text) {
    TScanner scanner(text);
    bool implementation = false;
    std::optional<size_t> at;
    TToken prev;
    for (TToken n = scanner.Next(); n.Kind != TTok::End; prev = n, n = scanner.Next()) {
        if (Is(n, "implementation"))
            implementation = true;
        else if (implementation && (Is(n, "initialization") || Is(n, "finalization")))
            return LineStart(text, n.Begin);
        else if (implementation && IsSymbol(n, '.') && Is(prev, "end"))
            at = LineStart(text, prev.Begin);
    }
    return at;
}

} // namespace

std::vector<TMethodDecl> PublishedMethods(std::string_view unitText, std::string_view className) {
    std::vector<TMethodDecl> methods;
    if (std::optional<TParsedClass> parsed = Parse(unitText, className))
        for (const TMethodSpan& m : parsed->Methods)
            methods.push_back(m.Decl);
    return methods;
}

std::string AddMethod(std::string_view unitText, std::string_view className, std::string_view name,
                      std::string_view params) {
    std::string text(unitText);
    std::optional<TParsedClass> c = Parse(text, className);
    if (!c)
        return text;
    for (const TMethodSpan& m : c->Methods)
        if (SameText(m.Decl.Name, name))
            return text;
    const std::optional<size_t> bodyAt = BodyInsertPoint(text);
    if (!bodyAt)
        return text;
    const std::string lb(LineBreakOf(text));
    std::string head(name);
    if (!params.empty()) {
        head += '(';
        head.append(params);
        head += ')';
    }
    std::string body = "procedure ";
    body.append(className);
    body += '.';
    body += head;
    body += ';';
    for (const char* part : {"", "begin", "", "end;", ""}) {
        body += part;
        body += lb;
    }
    // The body first: it lies after the declaration, so the declaration's place stays.
    text.insert(*bodyAt, body);
    size_t at;
    std::string indent;
    if (c->LastDeclEnd) {
        const size_t lastBegin =
            !c->Methods.empty() &&
                    (c->Fields.empty() || c->Methods.back().DeclEnd > c->Fields.back().DeclEnd)
                ? c->Methods.back().DeclBegin
                : c->Fields.back().DeclBegin;
        const size_t lineStart = LineStart(text, lastBegin);
        std::string_view lead = std::string_view(text).substr(lineStart, lastBegin - lineStart);
        indent = OnlyBlanks(lead) ? std::string(lead) : std::string("    ");
        at = NextLineStart(text, c->LastDeclEnd);
    } else {
        const size_t lineStart = LineStart(text, c->HeaderStart);
        std::string_view lead =
            std::string_view(text).substr(lineStart, c->HeaderStart - lineStart);
        indent = (OnlyBlanks(lead) ? std::string(lead) : std::string()) + "  ";
        at = NextLineStart(text, c->HeaderEnd);
    }
    text.insert(at, indent + "procedure " + head + ";" + lb);
    return text;
}

std::vector<std::string> EmptyMethods(std::string_view unitText, std::string_view className) {
    std::vector<std::string> empty;
    for (const TMethodDecl& m : PublishedMethods(unitText, className))
        if (const auto body = FindBody(unitText, className, m.Name); body && body->Empty)
            empty.push_back(m.Name);
    return empty;
}

std::string RemoveMethods(std::string_view unitText, std::string_view className,
                          std::span<const std::string> names) {
    std::string text(unitText);
    for (const std::string& name : names) {
        if (const auto body = FindBody(text, className, name)) {
            size_t end = body->End;
            // The blank line that kept it apart from what follows goes with it.
            const size_t next = NextLineStart(text, end);
            if (next > end && text.find_first_not_of(" \t\r\n", end) >= next)
                end = next;
            text.erase(body->Begin, end - body->Begin);
        }
        std::optional<TParsedClass> c = Parse(text, className);
        if (!c)
            continue;
        for (const TMethodSpan& m : c->Methods)
            if (SameText(m.Decl.Name, name)) {
                const size_t lineStart = LineStart(text, m.DeclBegin);
                if (OnlyBlanks(std::string_view(text).substr(lineStart, m.DeclBegin - lineStart)) &&
                    RestOfLineIsFree(text, m.DeclEnd))
                    text.erase(lineStart, NextLineStart(text, m.DeclEnd) - lineStart);
                else
                    text.erase(m.DeclBegin, m.DeclEnd - m.DeclBegin);
                break;
            }
    }
    return text;
}

} // namespace unitsource
