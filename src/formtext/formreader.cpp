/*
 * Turns form text into a FormDocument whose names and values point into the text the document
 * owns. ReadFormFile loads the bytes and hands them to ReadFormText, which sends binary data to
 * the binary reader and settles flavour and line break for text before FormParser starts. The
 * parser holds one current token: Next() scans the following one, while the grammar methods
 * examine it, step past it and call each other down the nesting. Strings and binary data are
 * checked for syntax here but stay undecoded. The first syntax error ends the reading with
 * EFormReadError.
 */
#include "formtext/formreader.h"

#include "formtext/formbinary.h"
#include "formtext/formsyntax.h"
#include "platform/rtl/filetext.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/unicode.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>

using namespace formsyntax;

// The base class is initialised before the members, so the message is put together before the
// strings are moved into the fields. With a problem it reads "Unit1.dfm(3,8): invalid number:
// digit expected but 'x' found"; with an empty one, "invalid number: " is left out.
EFormReadError::EFormReadError(std::string fileName, FormTextPosition at,
                               const std::string& problem, std::string expected, std::string found)
    : EReadError(fileName + "(" + std::to_string(at.Line) + "," + std::to_string(at.Column) +
                 "): " + (problem.empty() ? "" : problem + ": ") + expected + " expected but " +
                 found + " found"),
      FileName(std::move(fileName)), Line(at.Line), Column(at.Column),
      Expected(std::move(expected)), Found(std::move(found)) {}

// Expected and Found stay empty, as the problem is told in one phrase. A handler can tell the two
// kinds apart by Offset, which is -1 for text.
EFormReadError::EFormReadError(std::string fileName, uint64_t offset, const std::string& problem)
    : EReadError(fileName + "(byte " + std::to_string(offset) + "): " + problem),
      FileName(std::move(fileName)), Line(0), Column(0), Offset(static_cast<int64_t>(offset)) {}

// The length is tested first because substr would throw on a start that wrapped round; names that
// short, the empty one included, count as Delphi. Case is ignored, so UNIT1.LFM is Lazarus.
FormFlavour FormFlavourOf(std::string_view fileName) {
    return fileName.size() >= 4 && SameText(fileName.substr(fileName.size() - 4), ".lfm")
               ? FormFlavour::Lazarus
               : FormFlavour::Delphi;
}

namespace {

// Keywords have no kind of their own: `object`, `item` and `end` arrive as Ident, and the grammar
// compares their text where they matter. Char is a single character that starts no other token,
// whether punctuation or stray.
enum class Tok : uint8_t { Eof, Ident, Integer, Float, String, Char };

template <class T> CompactVector<T> TakeExact(std::vector<T>& scratch) {
    return CompactVector<T>::TakeFrom(scratch);
}

} // namespace

// A recursive-descent parser over the text, with its lexer inlined: tokens are views of the
// text and values keep those views, so reading copies no text. Nesting is bounded by
// FormMaxNesting, which keeps the recursion shallow for any input.
class FormParser {
public:
    // Both arguments are kept by address and must outlive the parser. The outer scratch vectors
    // get their size once, enough for each depth Enter() lets through, so a reference to one slot
    // stays valid while deeper levels are parsed.
    FormParser(const std::string& text, const std::string& fileName)
        : FBegin(text.data()), FEnd(text.data() + text.size()), FCursor(FBegin),
          FFileName(fileName), FPropScratch(FormMaxNesting + 2), FValueScratch(FormMaxNesting + 2),
          FChildScratch(FormMaxNesting + 2), FItemScratch(FormMaxNesting + 2) {}

    static FormDocument ReadDocument(std::string text, std::string fileName, FormFlavour flavour,
                                     std::string lineBreak) {
        FormDocument doc;
        doc.FFlavour = flavour;
        doc.FLineBreak = std::move(lineBreak);
        // The text goes to the heap before parsing because values point at its characters. Moving
        // the document then moves only the pointer, whereas a short string held directly would
        // take its characters to a new address.
        doc.FSource = std::make_unique<std::string>(std::move(text));
        doc.FFileName = std::move(fileName);
        doc.FRoot = FormParser(*doc.FSource, doc.FFileName).ParseFile();
        return doc;
    }

private:
    std::unique_ptr<FormObject> ParseFile() {
        // The BOM must be skipped by hand: its bytes are above 0x7F and count as identifier
        // characters, so it would otherwise fuse with `object` into one unknown name.
        if (FEnd - FCursor >= 3 && std::memcmp(FCursor, "\xEF\xBB\xBF", 3) == 0)
            FCursor += 3;
        Next();
        if (!IsObjectKeyword())
            FailHere("'object', 'inherited' or 'inline'");
        std::unique_ptr<FormObject> root = ParseObject(nullptr);
        // ParseObject has already stepped past the root's `end`, so the current token shows
        // whether anything but blanks follows.
        if (FTok != Tok::Eof)
            FailHere("end of file");
        return root;
    }

    // ---- lexer ----

    std::string_view TokText() const {
        return {FTokBegin, static_cast<size_t>(FTokEnd - FTokBegin)};
    }
    bool IsChar(char c) const { return FTok == Tok::Char && *FTokBegin == c; }

    // The text is NUL-terminated (it is a std::string), so scanning stops at its end without a
    // bounds check; a NUL before the end is a stray character.
    void Next() {
        // Span() and the header size need the end of the last consumed token, because they are
        // worked out when the parser already stands on the token after it.
        FPrevEnd = FTokEnd;
        const char* p = FCursor;
        while (IsSpace(*p))
            ++p;
        FTokBegin = p;
        char c = *p;
        if (IsIdentStart(c)) {
            ScanIdent(p);
        } else if (IsDigit(c) || (c == '-' && IsDigit(p[1]))) {
            ScanNumber(p);
        } else if (c == '$') {
            ScanHex(p);
        } else if (c == '\'' || c == '#') {
            ScanString(p);
        } else if (p == FEnd) {
            // The token is empty and the cursor stays at FEnd, so further calls keep giving Eof.
            FTok = Tok::Eof;
            FTokEnd = p;
        } else {
            FTok = Tok::Char;
            FTokEnd = p + 1;
        }
        FCursor = FTokEnd;
    }

    // A dotted name (Font.Name, dmData.tblOrders) is one token, as in Free Pascal's lexer.
    void ScanIdent(const char* p) {
        // A dot is taken only when an identifier can start after it: "Font." gives Font and then a
        // Char token for the dot.
        while (true) {
            ++p;
            while (IsIdentChar(*p))
                ++p;
            if (*p != '.' || !IsIdentStart(p[1]))
                break;
            ++p;
        }
        FTok = Tok::Ident;
        FTokEnd = p;
    }

    // The form alone decides the kind: "12" is an integer, while "12.", "12e3" and "12s" are
    // floats. Only integers are checked for range.
    void ScanNumber(const char* p) {
        const char* start = p;
        if (*p == '-')
            ++p;
        while (IsDigit(*p))
            ++p;
        bool isFloat = false;
        if (*p == '.') {
            isFloat = true;
            ++p;
            while (IsDigit(*p))
                ++p;
        }
        if (*p == 'e' || *p == 'E') {
            const char* q = p + 1;
            if (*q == '+' || *q == '-')
                ++q;
            if (!IsDigit(*q))
                FailAt(q, "invalid number", "digit", DescribeChar(q));
            while (IsDigit(*q))
                ++q;
            p = q;
            isFloat = true;
        }
        switch (*p) {
        case 's':
        case 'S':
        case 'c':
        case 'C':
        case 'd':
        case 'D':
            // The letter is a suffix only if the word ends with it: "1.5s" takes it, while "12cm"
            // leaves p on the c for the check below to reject.
            if (!IsIdentChar(p[1])) {
                ++p;
                isFloat = true;
            }
            break;
        default:
            break;
        }
        // Without this, "12abc" or "1.2.3" would split into two tokens and be reported as some
        // later, less clear error.
        if (IsIdentChar(*p) || *p == '.' || *p == '$')
            FailAt(p, "invalid number", "digit", DescribeChar(p));
        if (!isFloat) {
            int64_t v;
            // from_chars takes the minus sign itself, so -9223372036854775808 passes and
            // 9223372036854775808 does not. The number is then dropped, as the value keeps its
            // text.
            auto res = std::from_chars(start, p, v);
            if (res.ec != std::errc())
                FailAt(start, "invalid number", "64-bit integer", Quoted({start, p}));
        }
        FTok = isFloat ? Tok::Float : Tok::Integer;
        FTokEnd = p;
    }

    void ScanHex(const char* p) {
        const char* start = p++;
        if (!IsHexDigit(*p))
            FailAt(p, "invalid number", "hexadecimal digit", DescribeChar(p));
        // Leading zeros do not count towards the 64 bits, but the last digit is kept even if it is
        // zero: "$00FF" leaves FF and "$0" leaves 0.
        while (*p == '0' && IsHexDigit(p[1]))
            ++p;
        const char* significant = p;
        while (IsHexDigit(*p))
            ++p;
        if (IsIdentChar(*p) || *p == '.')
            FailAt(p, "invalid number", "hexadecimal digit", DescribeChar(p));
        // Sixteen digits of four bits fill 64 bits, so $FFFFFFFFFFFFFFFF is accepted and a
        // seventeenth significant digit is not.
        if (p - significant > 16)
            FailAt(start, "invalid number", "64-bit integer", Quoted({start, p}));
        FTok = Tok::Integer;
        FTokEnd = p;
    }

    // One fragment: quoted runs and #n codes with nothing between them.
    void ScanString(const char* p) {
        while (true) {
            if (*p == '\'') {
                ++p;
                while (true) {
                    // A NUL inside quotes counts as content unless it stands at FEnd, where it is
                    // the terminator of the std::string.
                    char c = *p;
                    if (c == '\'') {
                        // In 'it''s' the first inner quote is stepped over here and the second by
                        // the common ++p below, so the run goes on; a single quote ends it.
                        if (p[1] != '\'')
                            break;
                        ++p;
                    } else if (c == '\n' || c == '\r' || (c == '\0' && p == FEnd)) {
                        FailAt(p, "unterminated string", "'", DescribeChar(p));
                    }
                    ++p;
                }
                ++p;
            } else if (*p == '#') {
                const char* code = ++p;
                if (!IsDigit(*p))
                    FailAt(p, "invalid character code", "digit", DescribeChar(p));
                uint32_t v = 0;
                while (IsDigit(*p)) {
                    v = v * 10 + static_cast<uint32_t>(*p - '0');
                    // Testing after each digit keeps v from overflowing: it is at most 65535
                    // before the next digit, so it never gets past 655359 however many digits
                    // follow.
                    if (v > 0xFFFF)
                        FailAt(code, "invalid character code", "code up to 65535",
                               Quoted({code, p + 1}));
                    ++p;
                }
            } else {
                break;
            }
        }
        FTok = Tok::String;
        FTokEnd = p;
    }

    // ---- errors ----

    std::string DescribeChar(const char* p) const {
        if (p >= FEnd)
            return "end of file";
        char c = *p;
        if (c == '\n' || c == '\r')
            return "end of line";
        if (c == '\'')
            return "\"'\"";
        std::string_view rest(p, static_cast<size_t>(FEnd - p));
        // Printable ASCII is shown as it is. For other bytes len starts at 0 and a whole UTF-8
        // sequence is tried; what remains, such as a tab or a broken sequence, is shown by its
        // byte value, as in #9.
        size_t len = static_cast<uint8_t>(c) > ' ' && static_cast<uint8_t>(c) < 127 ? 1 : 0;
        char32_t cp;
        if (int n = len ? 0 : DecodeUtf8(rest, 0, cp); n > 1)
            len = static_cast<size_t>(n);
        if (len)
            return Quoted(rest.substr(0, len));
        std::string code(1, '#');
        code += std::to_string(static_cast<uint8_t>(c));
        return code;
    }

    static std::string Quoted(std::string_view s) {
        std::string q;
        q.reserve(s.size() + 2);
        q += '\'';
        q += s;
        q += '\'';
        return q;
    }

    // A string is named without its content, which keeps a long literal out of the message.
    std::string DescribeToken() const {
        switch (FTok) {
        case Tok::Eof:
            return "end of file";
        case Tok::Ident:
            return Quoted(TokText());
        case Tok::Integer:
        case Tok::Float:
            return "number " + std::string(TokText());
        case Tok::String:
            return "string";
        case Tok::Char:
            return DescribeChar(FTokBegin);
        }
        return "token";
    }

    // The lexer keeps no line count; line and column are derived from the offset at the moment of
    // failure, so successful reading spends no time on them.
    [[noreturn]] void FailAt(const char* at, const std::string& problem, std::string expected,
                             std::string found) const {
        throw EFormReadError(FFileName,
                             FormPositionIn(std::string_view(FBegin, FEnd - FBegin),
                                            static_cast<size_t>(at - FBegin)),
                             problem, std::move(expected), std::move(found));
    }

    // Blames the current token, so it must be called before Next() moves past the offending one.
    [[noreturn]] void FailHere(std::string expected, const std::string& problem = {}) const {
        FailAt(FTokBegin, problem, std::move(expected), DescribeToken());
    }

    // Must run before FDepth is used as a scratch index, which limits the indexes to 1 to
    // FormMaxNesting. Each call is paired with a --FDepth when the construct ends; an exception
    // leaves the count raised, but it also ends the parser.
    void Enter() {
        if (++FDepth > FormMaxNesting)
            FailHere("at most " + std::to_string(FormMaxNesting) + " levels", "nesting too deep");
    }

    // ---- grammar ----

    bool IsObjectKeyword() const {
        if (FTok != Tok::Ident)
            return false;
        std::string_view t = TokText();
        return KeywordIs(t, "object") || KeywordIs(t, "inherited") || KeywordIs(t, "inline");
    }

    bool IsEndKeyword() const { return FTok == Tok::Ident && KeywordIs(TokText(), "end"); }

    // Returns the name without moving on, so the caller calls Next(). The scanner joins dotted
    // names, which is why the dot has to be looked for here.
    std::string_view ExpectName(const char* what) {
        if (FTok != Tok::Ident || TokText().find('.') != std::string_view::npos)
            FailHere(what);
        return TokText();
    }

    // Consumes nothing when no '[' is there, so callers may try it after each header.
    std::optional<int32_t> ParseIndexModifier() {
        if (!IsChar('['))
            return std::nullopt;
        Next();
        // The scanner counts $1F as an integer too, but from_chars reads decimal here, so
        // hexadecimal is refused by its first character. A negative index passes.
        if (FTok != Tok::Integer || *FTokBegin == '$')
            FailHere("index");
        int32_t index = 0;
        auto res = std::from_chars(FTokBegin, FTokEnd, index);
        // The scanner has checked only for 64 bits: 2147483648 gets this far and is refused here.
        if (res.ec != std::errc())
            FailHere("32-bit index");
        Next();
        if (!IsChar(']'))
            FailHere("']'");
        Next();
        return index;
    }

    // At the header keyword; leaves the token after the object's `end`.
    std::unique_ptr<FormObject> ParseObject(FormObject* parent) {
        Enter();
        std::string_view keyword = TokText();
        // The callers have checked IsObjectKeyword(), so a keyword that is neither of the first
        // two must be `inline`.
        FormObjectKind kind = KeywordIs(keyword, "object")      ? FormObjectKind::Object
                              : KeywordIs(keyword, "inherited") ? FormObjectKind::Inherited
                                                                : FormObjectKind::Inline;
        std::unique_ptr<FormObject> obj(new FormObject(parent, kind));
        obj->FBegin = FTokBegin;
        Next();
        // Only the next token tells what this name is: in "object Button1: TButton" the colon
        // makes it the object's name, in "object TButton" it is the class and the name stays
        // unset.
        std::string_view first = ExpectName("object name or class name");
        Next();
        if (IsChar(':')) {
            Next();
            obj->FName = first.data();
            obj->FNameSize = static_cast<uint32_t>(first.size());
            first = ExpectName("class name");
            Next();
        }
        obj->FClassName = first.data();
        obj->FClassNameSize = static_cast<uint32_t>(first.size());
        if (std::optional<int32_t> index = ParseIndexModifier()) {
            obj->FIndex = *index;
            obj->FFlags |= FormObject::kHasIndex;
        }
        // The current token is already the one after the header, so FPrevEnd marks its end:
        // "object Button1: TButton" gives 23, without the blanks that follow.
        obj->FHeaderSize = static_cast<uint32_t>(FPrevEnd - obj->FBegin);

        // This object collects at its own depth. Children and nested values call Enter() first and
        // so fill higher slots.
        std::vector<FormProperty>& props = FPropScratch[FDepth];
        std::vector<std::unique_ptr<FormObject>>& kids = FChildScratch[FDepth];
        // `end` and the object keywords are Ident tokens as well, so they have to be ruled out
        // before a token is taken as a property name.
        while (!IsEndKeyword()) {
            if (IsObjectKeyword()) {
                kids.push_back(ParseObject(obj.get()));
            } else if (FTok == Tok::Eof) {
                FailHere("'end'");
            } else if (FTok != Tok::Ident) {
                FailHere(kids.empty() ? "property name, 'object' or 'end'" : "'object' or 'end'");
            } else if (!kids.empty()) {
                // Properties come before the children; Free Pascal's reader insists too.
                FailHere("'object' or 'end'");
            } else {
                props.push_back(ParseProperty());
            }
        }
        // Must be taken while the current token is still `end`, before the Next() below.
        obj->FEndOffset = static_cast<uint32_t>(FTokBegin - obj->FBegin);
        obj->FProperties = TakeExact(props);
        obj->FChildren = TakeExact(kids);
        Next();
        --FDepth;
        return obj;
    }

    // At the property name; leaves the token after the value.
    FormProperty ParseProperty() {
        // The view has to be taken before Next() replaces the token. Dotted names are allowed
        // here, unlike in ExpectName().
        std::string_view name = TokText();
        Next();
        if (!IsChar('='))
            FailHere("'='");
        Next();
        return FormProperty(FormProperty::ReadTag{}, name, ParseValue());
    }

    FormValue Scalar(FormValueKind kind) {
        FormValue v(kind, TokText(), FormValue::kRead);
        Next();
        return v;
    }

    // Runs from start to the end of the last consumed token, so the caller must have stepped past
    // the closing token first. For "(1 2)" before a line break it ends right behind the ')'.
    FormValue Span(FormValueKind kind, const char* start) {
        return FormValue(kind, std::string_view(start, static_cast<size_t>(FPrevEnd - start)),
                         FormValue::kRead);
    }

    // At the value's first token; leaves the token after the value.
    FormValue ParseValue() {
        switch (FTok) {
        case Tok::Integer:
            return Scalar(FormValueKind::Integer);
        case Tok::Float:
            return Scalar(FormValueKind::Float);
        case Tok::Ident:
            return Scalar(FormValueKind::Identifier);
        case Tok::String: {
            const char* start = FTokBegin;
            Next();
            // Fragments joined by '+' make one value, along with any line breaks between them. In
            // a list, 'a' 'b' are therefore two items and 'a' + 'b' is one.
            while (IsChar('+')) {
                Next();
                if (FTok != Tok::String)
                    FailHere("string");
                Next();
            }
            return Span(FormValueKind::String, start);
        }
        case Tok::Char:
            switch (*FTokBegin) {
            case '[':
                return ParseSet();
            case '(':
                return ParseList();
            case '<':
                return ParseCollection();
            case '{':
                return ParseBinary();
            default:
                break;
            }
            break;
        case Tok::Eof:
            break;
        }
        FailHere("value");
    }

    FormValue ParseSet() {
        const char* start = FTokBegin;
        Next();
        // All sets use this one vector in turn, so elements of an earlier set must not remain.
        FSetScratch.clear();
        if (!IsChar(']')) {
            while (true) {
                // A name is required after each comma, so "[a,]" fails here; "[]" skips the loop
                // and gets no items.
                ExpectName("set element");
                FSetScratch.push_back(Scalar(FormValueKind::Identifier));
                if (IsChar(']'))
                    break;
                if (!IsChar(','))
                    FailHere("',' or ']'");
                Next();
            }
        }
        Next();
        FormValue v = Span(FormValueKind::Set, start);
        if (!FSetScratch.empty())
            v.SetItems(FSetScratch);
        return v;
    }

    FormValue ParseList() {
        Enter();
        const char* start = FTokBegin;
        Next();
        // Lists that follow each other at one depth use the same slot, so it has to be empty again
        // when SetItems is done.
        std::vector<FormValue>& items = FValueScratch[FDepth];
        int nested = 0;
        while (!IsChar(')')) {
            if (FTok == Tok::Eof)
                FailHere("')'");
            items.push_back(ParseValue());
            nested = std::max(nested, items.back().Nesting());
        }
        Next();
        FormValue v = Span(FormValueKind::List, start);
        // Counts this list and its deepest item: with scalars at 0, "(1 2)" gives 1 and "((1))"
        // gives 2. The writer adds this to the object's depth to check the nesting limit.
        v.FDepth = static_cast<uint16_t>(nested + 1);
        if (!items.empty())
            v.SetItems(items);
        --FDepth;
        return v;
    }

    FormValue ParseCollection() {
        Enter();
        const char* start = FTokBegin;
        Next();
        std::vector<FormCollectionItem>& items = FItemScratch[FDepth];
        int nested = 0;
        while (!IsChar('>')) {
            if (FTok != Tok::Ident || !KeywordIs(TokText(), "item"))
                FailHere("'item' or '>'");
            // An item is a level of its own: a collection in the root object is at depth 2 and its
            // items at 3. This also keeps their properties apart from those the enclosing object
            // is still collecting in FPropScratch.
            Enter();
            Next();
            std::optional<int32_t> index = ParseIndexModifier();
            std::vector<FormProperty>& props = FPropScratch[FDepth];
            while (!IsEndKeyword()) {
                if (FTok != Tok::Ident)
                    FailHere(FTok == Tok::Eof ? "'end'" : "property name or 'end'");
                props.push_back(ParseProperty());
                nested = std::max(nested, props.back().Value().Nesting());
            }
            Next();
            items.push_back(FormCollectionItem(TakeExact(props), index));
            --FDepth;
        }
        Next();
        FormValue v = Span(FormValueKind::Collection, start);
        // Two levels match the two Enter() calls, one for the collection and one for its item: an
        // item holding a flat list gives 1 + 2 = 3. An empty "<>" counts as 2 as well.
        v.FDepth = static_cast<uint16_t>(nested + 2);
        if (!items.empty())
            v.SetEntries(items);
        --FDepth;
        return v;
    }

    // At '{': the bytes are scanned here rather than as tokens.
    FormValue ParseBinary() {
        const char* start = FTokBegin;
        // The lexer would misread hex digits: "0A1B" would start as a number and fail at the A.
        const char* p = FTokBegin + 1;
        while (true) {
            while (IsSpace(*p))
                ++p;
            if (IsHexDigit(*p)) {
                // The two digits of a byte must stand together: "{0A 1B}" is two bytes, while "{0
                // A}" fails at the blank.
                if (!IsHexDigit(p[1]))
                    FailAt(p + 1, "invalid binary data", "hexadecimal digit", DescribeChar(p + 1));
                p += 2;
            } else if (*p == '}') {
                break;
            } else if (p == FEnd) {
                FailAt(p, "unterminated binary data", "'}'", "end of file");
            } else {
                FailAt(p, "invalid binary data", "hexadecimal digit or '}'", DescribeChar(p));
            }
        }
        // Stretches the current token to just behind the '}', so that Next() stores that place in
        // FPrevEnd; otherwise Span() would cover only the '{'.
        FTokEnd = p + 1;
        FCursor = FTokEnd;
        Next();
        return Span(FormValueKind::Binary, start);
    }

    const char* FBegin;
    const char* FEnd;
    const char* FCursor;
    const std::string& FFileName;
    Tok FTok = Tok::Eof;
    const char* FTokBegin = nullptr;
    const char* FTokEnd = nullptr;
    const char* FPrevEnd = nullptr;
    // 0 outside the root and 1 inside it; also the index into the scratch vectors below.
    int FDepth = 0;
    // Per nesting level, so that a list inside a list does not disturb its parent's items; each
    // element is moved out into a vector of exactly its size, which keeps the model compact.
    std::vector<std::vector<FormProperty>> FPropScratch;
    std::vector<std::vector<FormValue>> FValueScratch;
    std::vector<std::vector<std::unique_ptr<FormObject>>> FChildScratch;
    std::vector<std::vector<FormCollectionItem>> FItemScratch;
    std::vector<FormValue> FSetScratch; // sets hold only names, so one level is enough
};

namespace {

// The first break decides for the whole text, so "a\r\nb\n" counts as CR/LF, and a CR without LF
// is kept as a style of its own. Flavour matters only when there is no break at all.
std::string DetectLineBreak(std::string_view text, FormFlavour flavour) {
    size_t i = text.find_first_of("\r\n");
    if (i == std::string_view::npos)
        return flavour == FormFlavour::Lazarus ? "\n" : "\r\n";
    if (text[i] == '\n')
        return "\n";
    return i + 1 < text.size() && text[i + 1] == '\n' ? "\r\n" : "\r";
}

} // namespace

FormDocument ReadFormText(std::string text, std::string fileName,
                          std::optional<FormFlavour> flavour) {
    // Objects store header sizes and `end` offsets as uint32_t, which a longer text could
    // overflow.
    if (text.size() >= std::numeric_limits<uint32_t>::max())
        throw EReadError(fileName + ": form file too large");
    if (IsBinaryFormData(text))
        return ReadFormBinary(std::move(text), std::move(fileName), flavour);
    FormFlavour f = flavour.value_or(FormFlavourOf(fileName));
    // Needs its own statement: arguments of one call are evaluated in no fixed order, and the text
    // is moved away in the next line.
    std::string lineBreak = DetectLineBreak(text, f);
    return FormParser::ReadDocument(std::move(text), std::move(fileName), f, std::move(lineBreak));
}

// The path serves both as the name in messages and, unless a flavour is given, as the source of
// the flavour through its extension.
FormDocument ReadFormFile(const std::filesystem::path& path, std::optional<FormFlavour> flavour) {
    std::string name = path.string();
    std::optional<std::string> text = ReadFileText(path);
    if (!text)
        throw EInOutError("Cannot open file \"" + name + "\". " + std::strerror(errno));
    return ReadFormText(std::move(*text), std::move(name), flavour);
}
