/*
 * Writes a FormDocument as text or to a file while keeping what was read and not changed.
 * WriteObject goes down the object tree, copies unchanged headers and properties from the source
 * together with the blanks before them, and lays out the rest afresh in the style of the
 * document's flavour. Output gathers in FOut, which is returned as a string or, given a file
 * descriptor, flushed to it in large blocks. The save functions hand a callback to the file
 * helpers, and that callback picks text or binary by the document's format.
 */
#include "formtext/formwriter.h"

#include "formtext/formbinary.h"
#include "formtext/formsyntax.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filetext.h"
#include "platform/rtl/unicode.h"

#include <cerrno>
#include <charconv>
#include <cstring>

using namespace formsyntax;

namespace {

constexpr size_t kDelphiLineLength = 64; // characters of a string per line
constexpr size_t kBytesPerLine = 32;     // 64 hex digits
// Put() compares after appending, so the buffer can exceed this by the piece added last.
constexpr size_t kFlushSize = 1 << 20;

std::string SystemError(int err) {
    return std::strerror(err);
}

// Space counts as printable, DEL (0x7F) does not. The quote lies in the range too, so both string
// writers treat it separately.
bool IsPrintableAscii(uint32_t c) {
    return c >= 0x20 && c < 0x7F;
}

} // namespace

class FormWriterImpl {
public:
    // A negative fd means output to memory, where the source size is the estimate for the result.
    // With a file, the buffer needs to hold only one block and a margin.
    FormWriterImpl(const FormDocument& doc, int fd) : FDoc(doc), FFile(fd) {
        FSrc = doc.Source();
        FOut.reserve(fd >= 0 ? kFlushSize + 4096 : FSrc.size() + 4096);
    }

    // Returns the whole text when writing to memory. With a file descriptor the string comes back
    // empty, because the last Flush() has cleared it.
    std::string Run() {
        const FormObject& root = FDoc.Root();
        if (root.IsRead()) {
            // The BOM, if any, and the blanks before the root.
            Put(std::string_view(FSrc.data(), static_cast<size_t>(root.FBegin - FSrc.data())));
            WriteObject(root, IndentOfRead(root, {}), 1);
            // The 3 is the length of `end`. The parser accepts nothing but blanks behind the root,
            // so the tail is just those.
            const char* tail = root.EndKeyword() + 3;
            Put(std::string_view(tail, static_cast<size_t>(FSrc.data() + FSrc.size() - tail)));
        } else {
            WriteObject(root, {}, 1);
            Put(FDoc.LineBreak());
        }
        Flush();
        return std::move(FOut);
    }

private:
    // ---- output ----

    void Put(std::string_view s) {
        FOut.append(s);
        if (FFile >= 0 && FOut.size() >= kFlushSize)
            Flush();
    }
    // Does not test the buffer size; the next string put does, and Run() flushes what is left.
    void Put(char c) { FOut += c; }

    // In memory mode FOut must stay untouched, since it is the result.
    void Flush() {
        if (FFile < 0)
            return;
        if (!WriteAll(FFile, FOut))
            throw EWriteError("Cannot write form file: " + SystemError(errno));
        FOut.clear();
    }

    void PutInt(int64_t v) {
        // The longest value, -9223372036854775808, takes 20 characters. to_chars writes no NUL, so
        // the length comes from res.ptr.
        char buf[24];
        auto res = std::to_chars(buf, buf + sizeof buf, v);
        Put(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
    }

    // A line break and the indentation of `levels` levels below `indent`.
    void NewLine(std::string_view indent, int levels) {
        Put(FDoc.LineBreak());
        Put(indent);
        FOut.append(static_cast<size_t>(levels) * 2, ' ');
    }

    // ---- layout of what was read ----

    bool InSource(const char* p) const {
        // Compared as integers because p may point into another document's text, and < on
        // unrelated pointers has no specified result.
        auto at = reinterpret_cast<uintptr_t>(p);
        auto begin = reinterpret_cast<uintptr_t>(FSrc.data());
        return at >= begin && at < begin + FSrc.size();
    }

    std::string_view Lead(const char* at) const {
        // The pointer must lie in FSrc, as the walk goes back from it to the first non-blank or
        // the start of the text.
        const char* start = LeadStart(FSrc.data(), at);
        return {start, static_cast<size_t>(at - start)};
    }

    // The indentation of a read object's header line; when the header does not start its
    // line, the one its nesting implies.
    std::string IndentOfRead(const FormObject& obj, std::string_view fallback) const {
        // A lead of "\r\n" and four blanks gives the four blanks. In "end object B: TB" the second
        // header has no line break before it and takes the fallback.
        std::string_view lead = Lead(obj.FBegin);
        size_t nl = lead.find_last_of("\r\n");
        if (nl == std::string_view::npos)
            return std::string(fallback);
        return std::string(lead.substr(nl + 1));
    }

    // ---- objects ----

    void WriteObject(const FormObject& obj, const std::string& indent, int depth) {
        // The root is depth 1, as in the reader, so a form built in code is refused if its objects
        // nest deeper than the reader accepts.
        if (depth > FormMaxNesting)
            TooDeep();
        if (obj.IsHeaderUnchanged())
            Put(obj.HeaderText());
        else
            WriteHeader(obj);

        std::string inner = indent + "  ";
        for (const FormProperty& p : obj.FProperties) {
            // A property moved in from another document is new here.
            bool here = InSource(p.NameData());
            // The blanks in front are copied along with the property, so blank lines and unusual
            // indentation survive.
            if (p.IsUnchanged() && here) {
                Put(Lead(p.NameData()));
                Put(p.SourceText());
                continue;
            }
            // A changed property keeps its position and gets only its own text rewritten; a new
            // one starts a line at the usual indentation.
            if (p.IsRead() && here)
                Put(Lead(p.NameData()));
            else
                NewLine(inner, 0);
            WriteProperty(p, inner, depth);
        }
        for (const auto& child : obj.FChildren) {
            if (child->IsRead()) {
                Put(Lead(child->FBegin));
                WriteObject(*child, IndentOfRead(*child, inner), depth + 1);
            } else {
                NewLine(inner, 0);
                WriteObject(*child, inner, depth + 1);
            }
        }
        if (obj.IsRead()) {
            Put(Lead(obj.EndKeyword()));
            Put(std::string_view(obj.EndKeyword(), 3));
        } else {
            NewLine(indent, 0);
            Put("end");
        }
    }

    // Without a name only the class is written, as in "object TButton", which the reader takes as
    // a class because no colon follows.
    void WriteHeader(const FormObject& obj) {
        switch (obj.Kind()) {
        case FormObjectKind::Object:
            Put("object ");
            break;
        case FormObjectKind::Inherited:
            Put("inherited ");
            break;
        case FormObjectKind::Inline:
            Put("inline ");
            break;
        }
        if (!obj.Name().empty()) {
            Put(obj.Name());
            Put(": ");
        }
        Put(obj.ClassName());
        WriteIndexModifier(obj.Index());
    }

    // Delphi's form is "TButton [2]", Lazarus's "TButton[2]"; the same holds after `item`.
    void WriteIndexModifier(std::optional<int32_t> index) {
        if (!index)
            return;
        Put(Lazarus() ? "[" : " [");
        PutInt(*index);
        Put(']');
    }

    [[noreturn]] static void TooDeep() {
        throw EWriteError("form objects and values nested deeper than " +
                          std::to_string(FormMaxNesting) + " levels");
    }

    // ---- properties and values ----

    bool Lazarus() const { return FDoc.Flavour() == FormFlavour::Lazarus; }

    void WriteProperty(const FormProperty& p, const std::string& indent, int depth) {
        // Checked up front because WriteValue and WriteCollection do not test the limit
        // themselves. An object at depth 2 with a list inside a list, nesting 2, counts as 4.
        if (depth + p.Value().Nesting() > FormMaxNesting)
            TooDeep();
        Put(p.Name());
        Put(" = ");
        WriteValue(p.Value(), indent, 0);
    }

    // A value whose line is `levels` levels below `indent`.
    void WriteValue(const FormValue& v, const std::string& indent, int levels) {
        switch (v.Kind()) {
        case FormValueKind::Integer:
        case FormValueKind::Float:
        case FormValueKind::Identifier:
            Put(v.Text()); // one token, whether read or made
            break;
        case FormValueKind::String:
            // With kContent set, Text() is the string itself; otherwise it is the literal with its
            // quotes and codes and has to be decoded first.
            if (v.FFlags & FormValue::kContent)
                WriteString(v.Text(), indent, levels);
            else
                WriteString(v.AsString(FDoc.Flavour()), indent, levels);
            break;
        case FormValueKind::Set: {
            Put('[');
            bool first = true;
            for (const FormValue& e : v.Items()) {
                if (!first)
                    Put(", ");
                first = false;
                Put(e.Text());
            }
            Put(']');
            break;
        }
        case FormValueKind::List: {
            auto items = v.Items();
            Put('(');
            for (const FormValue& item : items) {
                NewLine(indent, levels + 1);
                WriteValue(item, indent, levels + 1);
            }
            // Lazarus puts the ')' on its own line, Delphi right behind the last item. An empty
            // list is "()" in both.
            if (Lazarus() && !items.empty())
                NewLine(indent, levels);
            Put(')');
            break;
        }
        case FormValueKind::Collection:
            WriteCollection(v, indent, levels);
            break;
        case FormValueKind::Binary:
            if (v.FFlags & FormValue::kContent) {
                std::string_view bytes = v.Text();
                WriteBinary({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, indent,
                            levels);
            } else {
                std::vector<uint8_t> bytes = v.AsBinary();
                WriteBinary(bytes, indent, levels);
            }
            break;
        }
    }

    void WriteCollection(const FormValue& v, const std::string& indent, int levels) {
        auto items = v.CollectionItems();
        Put('<');
        if (items.empty()) {
            Put('>');
            return;
        }
        if (Lazarus()) { // Lazarus pads the opening line with its own indentation
            Put(indent);
            FOut.append(static_cast<size_t>(levels) * 2, ' ');
        }
        // The items are all laid out anew, even if only one of them changed. For a collection at
        // level 0, `item` and `end` stand at level 1 and the properties at level 2.
        for (const FormCollectionItem& item : items) {
            NewLine(indent, levels + 1);
            Put("item");
            WriteIndexModifier(item.Index());
            for (const FormProperty& p : item.Properties()) {
                NewLine(indent, levels + 2);
                Put(p.Name());
                Put(" = ");
                WriteValue(p.Value(), indent, levels + 2);
            }
            NewLine(indent, levels + 1);
            Put("end");
        }
        Put('>');
    }

    void WriteBinary(std::span<const uint8_t> bytes, const std::string& indent, int levels) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        Put('{');
        // 70 bytes make lines of 32, 32 and 6 bytes; no bytes at all leave "{}".
        for (size_t i = 0; i < bytes.size(); i += kBytesPerLine) {
            NewLine(indent, levels + 1);
            size_t n = std::min(kBytesPerLine, bytes.size() - i);
            char line[kBytesPerLine * 2];
            for (size_t k = 0; k < n; ++k) {
                // The high half comes first, so 0x4F becomes "4F". The local kHex hides the
                // character class flag of that name in formsyntax.
                line[2 * k] = kHex[bytes[i + k] >> 4];
                line[2 * k + 1] = kHex[bytes[i + k] & 15];
            }
            Put(std::string_view(line, 2 * n));
        }
        if (Lazarus() && !bytes.empty())
            NewLine(indent, levels);
        Put('}');
    }

    void WriteString(std::string_view text, const std::string& indent, int levels) {
        // Must be caught here: WriteDelphiString reads s[i] before it tests the length, and
        // WriteLazarusString would put nothing after the "=".
        if (text.empty()) {
            Put("''");
            return;
        }
        // Lazarus text stays UTF-8 inside the quotes. For Delphi each UTF-16 unit outside ASCII
        // becomes a code: é is #233 and U+1F600 is #55357#56832.
        if (Lazarus())
            WriteLazarusString(text);
        else
            WriteDelphiString(Utf8ToUtf16(text), indent, levels);
    }

    void PutCharCode(uint32_t code) {
        Put('#');
        PutInt(code);
    }

    // Delphi's layout, character for character: a quoted run stops at a character that needs a
    // code and at the end of a 64-character line, and a long string starts on a line of its
    // own, one level deeper.
    void WriteDelphiString(const std::u16string& s, const std::string& indent, int levels) {
        const size_t len = s.size();
        // The length is in UTF-16 units. A string of 64 stays on the property's line; one of 65
        // gets a line of 64, a " +" and a line of 1.
        const bool wrapped = len > kDelphiLineLength;
        size_t i = 0;
        while (true) {
            if (wrapped)
                NewLine(indent, levels + 1);
            const size_t lineStart = i;
            bool lineFull = false;
            do {
                // A quote goes out as a code, not doubled: it's becomes 'it'#39's'.
                if (IsPrintableAscii(s[i]) && s[i] != '\'') {
                    Put('\'');
                    do {
                        Put(static_cast<char>(s[i]));
                        ++i;
                    } while (i < len && IsPrintableAscii(s[i]) && s[i] != '\'' &&
                             i - lineStart < kDelphiLineLength);
                    Put('\'');
                } else {
                    PutCharCode(s[i]);
                    ++i;
                }
                // Counts units taken from s since the line began, so quotes and the digits of
                // codes do not shorten a line.
                lineFull = i - lineStart >= kDelphiLineLength;
            } while (!lineFull && i < len);
            // Tested before the " +" is put, so a string of exactly 128 ends after its second line
            // without a dangling plus.
            if (i >= len)
                break;
            Put(" +");
        }
    }

    void WriteLazarusString(std::string_view s) {
        bool quoted = false;
        // Quotes open and close only when the kind of character changes, so a, line feed, b
        // becomes 'a'#10'b'.
        auto open = [&] {
            if (!quoted)
                Put('\'');
            quoted = true;
        };
        auto close = [&] {
            if (quoted)
                Put('\'');
            quoted = false;
        };
        for (size_t i = 0; i < s.size();) {
            uint8_t c = static_cast<uint8_t>(s[i]);
            char32_t cp;
            int len = c >= 0x80 ? DecodeUtf8(s, i, cp) : 1;
            // A multi-byte sequence is quoted whole. A byte from 0x80 up that does not decode to
            // one is written as #n and passed singly, so the loop advances whatever DecodeUtf8
            // returned.
            if (IsPrintableAscii(c) || len > 1) {
                open();
                if (c == '\'')
                    Put('\'');
                Put(s.substr(i, static_cast<size_t>(len)));
                i += static_cast<size_t>(len);
            } else {
                close();
                PutCharCode(c);
                ++i;
            }
        }
        close();
    }

    const FormDocument& FDoc;
    // Views the document's text, so the document must outlive the writer.
    std::string_view FSrc;
    int FFile;
    std::string FOut;
};

// Gives text whatever doc.Format() says; the format matters only when saving to a file.
std::string WriteFormText(const FormDocument& doc) {
    return FormWriterImpl(doc, -1).Run();
}

namespace {

// A binary document is written in binary, whole: its files are small beside text.
void WriteFormFile(const FormDocument& doc, int fd) {
    if (doc.Format() == FormFileFormat::Text) {
        // The result is dropped because it is empty once everything has gone to the descriptor.
        FormWriterImpl(doc, fd).Run();
        return;
    }
    if (!WriteAll(fd, WriteFormBinary(doc)))
        throw EWriteError("Cannot write form file: " + SystemError(errno));
}

} // namespace

void SaveFormFile(const FormDocument& doc, const std::filesystem::path& path) {
    WriteFileAtomically(path, [&](int fd) { WriteFormFile(doc, fd); });
}

void SaveFormFile(const FormDocument& doc, const std::filesystem::path& path, TFileSaveSet& files) {
    // The callback holds doc by reference, so if it runs after Add() returns, doc must still exist
    // and is written as it stands at that moment.
    files.Add(path, [&](int fd) { WriteFormFile(doc, fd); });
}
