#include "host/project/xmlreader.h"

#include "platform/rtl/sysutils.h"

#include <cctype>
#include <cstdint>
#include <unordered_set>

namespace host {

namespace {

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Letters, digits and the punctuation XML allows in names; bytes of multi-byte UTF-8
// characters are taken as name characters, as the names they spell are.
bool IsNameChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == ':' || c == '-' || c == '.' || u >= 0x80;
}

// The first byte tells the length and each further byte carries six bits: 0xE9 becomes C3 A9, and
// 0x20AC becomes E2 82 AC. The code has to be a valid character already; Reference checks that
// before calling.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

class TXmlParser {
public:
    // Only a view of the text and a reference to the file name are kept, so both must outlive the
    // parser.
    TXmlParser(std::string_view text, const std::string& fileName)
        : FText(text), FFileName(fileName) {}

    std::unique_ptr<TXmlElement> Document() {
        // A byte order mark is not text.
        if (FText.starts_with("\xEF\xBB\xBF"))
            FPos = 3;
        // Comments and the like may stand before and after the root, but nothing except them and
        // white space.
        SkipMisc();
        if (AtEnd() || Peek() != '<')
            Fail("the root element is missing");
        auto root = Element();
        SkipMisc();
        if (!AtEnd())
            Fail("text after the root element");
        return root;
    }

private:
    bool AtEnd() const { return FPos >= FText.size(); }
    char Peek(std::size_t ahead = 0) const {
        return FPos + ahead < FText.size() ? FText[FPos + ahead] : '\0';
    }
    // substr throws for a start beyond the end of the text; Advance stops at the end, so FPos
    // stays within what it accepts.
    bool LooksAt(std::string_view s) const { return FText.substr(FPos).starts_with(s); }
    // Moves one character at a time because every line break has to update the line number and
    // line start that error messages use.
    void Advance(std::size_t count = 1) {
        for (std::size_t i = 0; i < count && FPos < FText.size(); ++i, ++FPos) {
            if (FText[FPos] == '\n') {
                ++FLine;
                FLineStart = FPos + 1;
            }
        }
    }
    void SkipSpaces() {
        while (!AtEnd() && IsXmlSpace(Peek()))
            Advance();
    }
    // Moves past the terminator, or fails with what was left open.
    void SkipPast(std::string_view terminator, const char* what) {
        const std::size_t at = FText.find(terminator, FPos);
        if (at == std::string_view::npos)
            Fail(std::string("unterminated ") + what);
        // The count covers both the skipped text and the terminator itself.
        Advance(at + terminator.size() - FPos);
    }

    // A place in the text to report a problem at, once what follows it has been read.
    struct TMark {
        std::size_t Pos;
        int Line;
        std::size_t LineStart;
    };
    TMark Mark() const { return {FPos, FLine, FLineStart}; }

    [[noreturn]] void Fail(const std::string& problem) const { FailAt(Mark(), problem); }
    [[noreturn]] void FailAt(const TMark& at, const std::string& problem) const {
        // Columns count bytes from 1: a position of 12 on a line that starts at 10 is column 3.
        const auto column = static_cast<int>(at.Pos - at.LineStart) + 1;
        throw EXmlError(FFileName + "(" + IntToStr(at.Line) + "," + IntToStr(column) +
                        "): " + problem);
    }

    // Declarations, comments, processing instructions and the document type between elements.
    void SkipMisc() {
        for (;;) {
            SkipSpaces();
            if (LooksAt("<?"))
                SkipPast("?>", "processing instruction");
            else if (LooksAt("<!--"))
                SkipPast("-->", "comment");
            else if (LooksAt("<!DOCTYPE"))
                SkipDocType();
            else
                return;
        }
    }
    void SkipDocType() {
        // An internal subset in brackets may hold '>' of its own, and its quoted literals and
        // comments may hold any bracket.
        int depth = 0;
        while (!AtEnd()) {
            if (LooksAt("<!--")) {
                SkipPast("-->", "comment");
                continue;
            }
            const TMark at = Mark();
            const char c = Peek();
            Advance();
            if (c == '"' || c == '\'') {
                const std::size_t close = FText.find(c, FPos);
                if (close == std::string_view::npos)
                    FailAt(at, "unterminated literal in the document type");
                Advance(close + 1 - FPos);
            } else if (c == '[') {
                ++depth;
            } else if (c == ']') {
                --depth;
            } else if (c == '>' && depth <= 0) {
                return;
            }
        }
        Fail("unterminated document type");
    }

    std::string Name() {
        const std::size_t start = FPos;
        while (!AtEnd() && IsNameChar(Peek()))
            Advance();
        // An empty name is refused, so a caller that gets a name back has also moved forward.
        if (FPos == start)
            Fail("a name is expected");
        return std::string(FText.substr(start, FPos - start));
    }

    // At '&': appends the character the reference stands for.
    void Reference(std::string& out) {
        // The limit on the distance lets a stray '&' be reported as such, instead of pairing it
        // with a semicolon far behind. The longest form needed, "&#x10FFFF;", has its semicolon 9
        // bytes on.
        const std::size_t semicolon = FText.find(';', FPos);
        if (semicolon == std::string_view::npos || semicolon - FPos > 12)
            Fail("'&' that starts no reference");
        const std::string_view ref = FText.substr(FPos + 1, semicolon - FPos - 1);
        if (ref.starts_with('#')) {
            // For "&#x41;" the digits are 41, which gives 4 * 16 + 1 = 65, the letter A.
            const bool hex = ref.size() > 1 && (ref[1] == 'x' || ref[1] == 'X');
            const std::string_view digits = ref.substr(hex ? 2 : 1);
            std::uint32_t code = 0;
            for (char d : digits) {
                int v = -1;
                if (d >= '0' && d <= '9')
                    v = d - '0';
                else if (hex && d >= 'a' && d <= 'f')
                    v = d - 'a' + 10;
                else if (hex && d >= 'A' && d <= 'F')
                    v = d - 'A' + 10;
                if (v < 0)
                    Fail("bad character reference '&" + std::string(ref) + ";'");
                code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
                // Tested after every digit, so the next multiplication cannot overflow: the
                // largest value reached is 0x10FFFF * 16 + 15, well within 32 bits.
                if (code > 0x10FFFF)
                    Fail("character reference out of range");
            }
            // Zero and the surrogate range D800 to DFFF are no characters of their own. "&#;" and
            // "&#x;" end up here with no digits.
            if (digits.empty() || code == 0 || (code >= 0xD800 && code <= 0xDFFF))
                Fail("bad character reference '&" + std::string(ref) + ";'");
            AppendUtf8(out, code);
        } else if (ref == "amp") {
            out += '&';
        } else if (ref == "lt") {
            out += '<';
        } else if (ref == "gt") {
            out += '>';
        } else if (ref == "quot") {
            out += '"';
        } else if (ref == "apos") {
            out += '\'';
        } else {
            Fail("unknown entity '&" + std::string(ref) + ";'");
        }
        // The position moves only once the reference is accepted, so the failures above point at
        // the '&'.
        Advance(semicolon + 1 - FPos);
    }

    std::string AttributeValue() {
        const char quote = Peek();
        if (quote != '"' && quote != '\'')
            Fail("a quoted attribute value is expected");
        Advance();
        std::string value;
        for (;;) {
            if (AtEnd())
                Fail("unterminated attribute value");
            const char c = Peek();
            // Only the kind of quote that opened the value closes it, so "it's" keeps its
            // apostrophe. A quote written as &quot; does not close it either, as Reference appends
            // it without it passing this test.
            if (c == quote)
                break;
            if (c == '<')
                Fail("'<' in an attribute value");
            if (c == '&') {
                Reference(value);
                continue;
            }
            value += c;
            Advance();
        }
        Advance();
        return value;
    }

    std::unique_ptr<TXmlElement> Element() {
        // Elements are read recursively: a file nested without end must not exhaust the stack.
        if (++FDepth > kMaxDepth)
            Fail("elements nested too deeply");
        auto element = std::make_unique<TXmlElement>();
        element->FLine = FLine;
        Advance(); // '<'
        element->FName = Name();
        std::unordered_set<std::string> seen;
        for (;;) {
            const bool spaced = !AtEnd() && IsXmlSpace(Peek());
            SkipSpaces();
            if (AtEnd())
                Fail("unterminated start tag <" + element->FName + ">");
            if (LooksAt("/>")) {
                Advance(2);
                --FDepth;
                return element;
            }
            if (Peek() == '>') {
                Advance();
                break;
            }
            if (!spaced)
                Fail("a space is expected between attributes");
            const TMark at = Mark();
            std::string name = Name();
            SkipSpaces();
            if (Peek() != '=')
                Fail("'=' is expected after the attribute " + name);
            Advance();
            SkipSpaces();
            // A set of the names so far: a scan of the attributes for each would grow with the
            // square of their number.
            if (!seen.insert(name).second)
                FailAt(at, "the attribute " + name + " is given twice");
            element->FAttributes.emplace_back(std::move(name), AttributeValue());
        }
        Content(*element);
        --FDepth;
        return element;
    }

    // All text directly inside the element is joined into one string, white space included: a<b/>c
    // gives "ac" and one child, and where the child stood is not recorded.
    void Content(TXmlElement& element) {
        for (;;) {
            if (AtEnd())
                Fail("the element <" + element.FName + "> is not closed");
            const char c = Peek();
            if (c == '&') {
                Reference(element.FText);
            } else if (c != '<') {
                element.FText += c;
                Advance();
            } else if (LooksAt("</")) {
                // The end tag's start is kept so that a mismatch is reported at the tag and not
                // behind its name.
                const TMark at = Mark();
                Advance(2);
                const std::string name = Name();
                if (name != element.FName)
                    FailAt(at, "</" + name + "> closes <" + element.FName + ">");
                SkipSpaces();
                if (Peek() != '>')
                    Fail("'>' is expected");
                Advance();
                return;
            } else if (LooksAt("<!--")) {
                SkipPast("-->", "comment");
            } else if (LooksAt("<![CDATA[")) {
                // Character data is copied as it stands, so '<' and '&' in it have no meaning. The
                // 9 is the length of the opening "<![CDATA[".
                Advance(9);
                const std::size_t end = FText.find("]]>", FPos);
                if (end == std::string_view::npos)
                    Fail("unterminated character data");
                element.FText += FText.substr(FPos, end - FPos);
                Advance(end + 3 - FPos);
            } else if (LooksAt("<?")) {
                SkipPast("?>", "processing instruction");
            } else {
                // Every other '<' must begin a child, which is why the special forms are tested
                // first.
                element.FChildren.push_back(Element());
            }
        }
    }

    std::string_view FText;
    const std::string& FFileName;
    std::size_t FPos = 0;
    int FLine = 1;
    std::size_t FLineStart = 0;
    int FDepth = 0;
    static constexpr int kMaxDepth = 256;
};

const std::string* TXmlElement::Attribute(std::string_view name) const {
    // The pointer tells a missing attribute, which gives null, from one with an empty value. It
    // leads into this element and lasts no longer than it.
    for (const auto& [key, value] : FAttributes)
        if (key == name)
            return &value;
    return nullptr;
}

const TXmlElement* TXmlElement::Child(std::string_view name) const {
    // Only direct children are searched, and the first of that name is returned.
    for (const auto& child : FChildren)
        if (child->FName == name)
            return child.get();
    return nullptr;
}

// Takes one step per name: "a/b" goes to the first child a, then to its first child b. There is no
// going back, so if only a second a holds a b, the result is null. An empty path gives the element
// itself.
const TXmlElement* TXmlElement::Find(std::string_view path) const {
    const TXmlElement* at = this;
    while (at && !path.empty()) {
        const std::size_t slash = path.find('/');
        at = at->Child(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
}

std::unique_ptr<TXmlElement> ParseXml(std::string_view text, const std::string& fileName) {
    // The parser lives just for this call, so what it borrows from the arguments stays valid
    // throughout.
    return TXmlParser(text, fileName).Document();
}

} // namespace host
