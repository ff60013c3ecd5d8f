#include "host/formfile/usesclause.h"

#include "platform/rtl/sysutils.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace usesclause {

namespace {

// A half-open range of the text: Start is the token's first character, End the one after its last.
struct TToken {
    std::size_t Start = 0;
    std::size_t End = 0;
    bool Ident = false; // else one character of punctuation
};

bool IdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The next identifier or punctuation character from at, past blanks, comments and strings;
// none at the end of the text.
std::optional<TToken> Next(std::string_view text, std::size_t& at) {
    // at is both where the search starts and, on return, where the next call resumes, so repeated
    // calls with the same variable walk the text once.
    while (at < text.size()) {
        const char c = text[at];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++at;
        } else if (c == '{') {
            // A comment or string that is not closed runs to the end of the text; the loop then
            // ends and the caller gets none.
            const std::size_t end = text.find('}', at);
            at = end == std::string_view::npos ? text.size() : end + 1;
        } else if (c == '(' && at + 1 < text.size() && text[at + 1] == '*') {
            // The search starts behind the opening "(*", so that in "(*)" the star is not taken
            // for part of the closing mark.
            const std::size_t end = text.find("*)", at + 2);
            at = end == std::string_view::npos ? text.size() : end + 2;
        } else if (c == '/' && at + 1 < text.size() && text[at + 1] == '/') {
            const std::size_t end = text.find('\n', at);
            at = end == std::string_view::npos ? text.size() : end + 1;
        } else if (c == '\'') {
            // A doubled quote needs no case of its own: 'it''s' reads as two strings back to back,
            // and both are skipped.
            const std::size_t end = text.find('\'', at + 1);
            at = end == std::string_view::npos ? text.size() : end + 1;
        } else if (IdentChar(c)) {
            TToken t{at, at, true};
            // Dots are taken into the word, so "Vcl.DBCtrls" comes back as one token and LastPart
            // can cut it later.
            while (t.End < text.size() && (IdentChar(text[t.End]) || text[t.End] == '.'))
                ++t.End;
            at = t.End;
            return t;
        } else {
            ++at;
            return TToken{at - 1, at, false};
        }
    }
    return std::nullopt;
}

std::string_view Word(std::string_view text, const TToken& t) {
    return text.substr(t.Start, t.End - t.Start);
}

// "Vcl.DBCtrls" gives "DBCtrls"; a name without a dot comes back whole.
std::string LastPart(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(dot + 1));
}

struct TClause {
    std::size_t InterfaceEnd = 0; // after the word "interface"
    bool Found = false;           // the clause itself
    std::size_t UsesStart = 0;
    std::size_t Semicolon = 0;
    std::size_t LastNameEnd = 0;
    std::vector<std::string> Names;
    // Where each name begins, and where it ends with its "in 'file'".
    std::vector<std::pair<std::size_t, std::size_t>> Spans;
};

// The interface section's uses clause; none without an interface section.
std::optional<TClause> FindClause(std::string_view text) {
    std::size_t at = 0;
    std::optional<TToken> t;
    while ((t = Next(text, at)))
        if (t->Ident && SameText(Word(text, *t), "interface"))
            break;
    if (!t)
        return std::nullopt;
    TClause clause;
    clause.InterfaceEnd = t->End;
    std::optional<TToken> uses = Next(text, at);
    if (!uses || !uses->Ident || !SameText(Word(text, *uses), "uses"))
        return clause;
    clause.UsesStart = uses->Start;
    clause.LastNameEnd = uses->End;
    // Names, each perhaps followed by "in 'file'", up to the semicolon.
    bool afterIn = false;
    while ((t = Next(text, at))) {
        if (!t->Ident) {
            if (text[t->Start] == ';') {
                clause.Found = true;
                clause.Semicolon = t->Start;
                return clause;
            }
            afterIn = false;
            continue;
        }
        if (SameText(Word(text, *t), "in")) {
            afterIn = true;
            clause.LastNameEnd = at; // past the file name's string, which Next skipped
            if (!clause.Spans.empty())
                clause.Spans.back().second = at;
            continue;
        }
        if (!afterIn) {
            clause.Names.push_back(LastPart(Word(text, *t)));
            clause.Spans.emplace_back(t->Start, t->End);
            clause.LastNameEnd = t->End;
        }
    }
    // A clause without its semicolon is not the designer's to extend.
    return std::nullopt;
}

// A single CR LF in the text is enough for the added lines to end in CR LF too.
std::string LineBreakOf(std::string_view text) {
    return text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
}

// The search begins one character before at, so a line break at at itself still belongs to the
// line it ends. Position 0 is handled apart because 0 - 1 would wrap round. In "ab\ncd", 4 gives
// 3.
std::size_t LineStart(std::string_view text, std::size_t at) {
    const std::size_t nl = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
    return nl == std::string_view::npos ? 0 : nl + 1;
}

} // namespace

std::vector<std::string> UsedUnits(std::string_view unitText) {
    const std::optional<TClause> clause = FindClause(unitText);
    return clause && clause->Found ? clause->Names : std::vector<std::string>{};
}

std::string AddUsedUnits(std::string_view unitText, std::span<const std::string> units) {
    const std::optional<TClause> clause = FindClause(unitText);
    // No clause at all means there is no interface section, or a uses clause that lacks its
    // semicolon; both leave the text alone.
    if (!clause)
        return std::string(unitText);
    std::vector<std::string> used = clause->Found ? clause->Names : std::vector<std::string>{};
    std::vector<std::string> missing;
    for (const std::string& unit : units) {
        // Checked against the names in the clause and against those already collected, so a unit
        // that is asked for twice is added once.
        const auto known = [&unit](const std::string& u) { return SameText(u, unit); };
        if (unit.empty() || std::any_of(used.begin(), used.end(), known) ||
            std::any_of(missing.begin(), missing.end(), known))
            continue;
        missing.push_back(unit);
    }
    if (missing.empty())
        return std::string(unitText);
    const std::string lb = LineBreakOf(unitText);
    std::string out(unitText);
    if (!clause->Found) {
        // With DB and DBCtrls missing, the text after "interface" becomes an empty line, "uses",
        // then "  DB, DBCtrls;". This new clause is written on one line, whatever its length.
        std::string added = lb + lb + "uses" + lb + "  ";
        for (std::size_t i = 0; i < missing.size(); ++i)
            added += (i ? ", " : "") + missing[i];
        out.insert(clause->InterfaceEnd, added + ";");
        return out;
    }
    // The clause's width: its longest line, at least the original's right margin.
    std::size_t width = 80;
    // Measures from the line holding "uses" to the one holding the semicolon. That last line
    // counts in full, with whatever follows the semicolon; at then lies past the semicolon and the
    // loop ends.
    for (std::size_t at = LineStart(unitText, clause->UsesStart); at < clause->Semicolon;) {
        std::size_t end = unitText.find('\n', at);
        if (end == std::string_view::npos || end > clause->Semicolon)
            end = unitText.find('\n', clause->Semicolon);
        if (end == std::string_view::npos)
            end = unitText.size();
        // The CR of a CR LF break is not part of the line's width.
        std::size_t length = end - at;
        if (length && unitText[at + length - 1] == '\r')
            --length;
        width = std::max(width, length);
        at = end + 1;
    }
    // Continuation lines take the indent of the last name's line, or two spaces when that line
    // is the "uses" line itself.
    const std::size_t lastLine = LineStart(unitText, clause->LastNameEnd);
    std::string indent = "  ";
    if (lastLine > LineStart(unitText, clause->UsesStart)) {
        std::size_t i = lastLine;
        while (i < unitText.size() && (unitText[i] == ' ' || unitText[i] == '\t'))
            ++i;
        indent = std::string(unitText.substr(lastLine, i - lastLine));
    }
    std::string added;
    // The column where the first added name would start, not counting the old semicolon behind it.
    // A tab counts as one character here and in the indent.
    std::size_t column = clause->LastNameEnd - lastLine;
    // A clause that lists no names yet gets its first one without a comma before it.
    bool first = clause->Names.empty();
    for (const std::string& unit : missing) {
        const std::string comma = first ? "" : ",";
        first = false;
        // ", Name" and the clause's closing ";" (or the next comma) must fit.
        if (column + 2 + unit.size() + 1 > width) {
            // The comma stays at the end of the old line, and counting starts again from the
            // indent.
            added += comma + lb + indent + unit;
            column = indent.size() + unit.size();
        } else {
            added += comma + " " + unit;
            column += 2 + unit.size();
        }
    }
    out.insert(clause->LastNameEnd, added);
    return out;
}

std::string RemoveUsedUnits(std::string_view unitText, std::span<const std::string> units) {
    std::string out(unitText);
    for (const std::string& unit : units) {
        const std::optional<TClause> clause = FindClause(out);
        if (!clause || !clause->Found)
            break;
        const auto& names = clause->Names;
        const auto it = std::find_if(names.begin(), names.end(),
                                     [&unit](const std::string& u) { return SameText(u, unit); });
        if (it == names.end())
            continue;
        const auto i = static_cast<std::size_t>(it - names.begin());
        const auto& spans = clause->Spans;
        if (names.size() == 1) {
            // The clause the designer began: it goes whole, with what came before it.
            const std::string_view between = std::string_view(out).substr(
                clause->InterfaceEnd, clause->UsesStart - clause->InterfaceEnd);
            if (std::all_of(between.begin(), between.end(),
                            [](char c) { return std::isspace(static_cast<unsigned char>(c)); }))
                out.erase(clause->InterfaceEnd, clause->Semicolon + 1 - clause->InterfaceEnd);
            break;
        }
        // The separator before it goes with it, as it came with it; the first takes the one after.
        if (i > 0)
            out.erase(spans[i - 1].second, spans[i].second - spans[i - 1].second);
        else
            out.erase(spans[0].first, spans[1].first - spans[0].first);
    }
    return out;
}

} // namespace usesclause
