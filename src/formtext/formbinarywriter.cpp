// Writing binary form files (see formbinary.h).

#include "formtext/formbinary.h"

#include "formtext/formbinarylayout.h"
#include "formtext/formsyntax.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/unicode.h"

#include <cmath>
#include <cstring>
#include <limits>

using namespace formbinary;

namespace {

// Appends the low bytes of v, lowest first: 300 in two bytes becomes 2C 01. Signed callers cast to
// uint64_t, and as the dropped bytes are mere sign extension, -2 in one byte comes out as FE.
void PutLe(std::string& out, uint64_t v, int bytes) {
    for (int k = 0; k < bytes; ++k)
        out += static_cast<char>((v >> (8 * k)) & 0xFF);
}

// The 80-bit extended float of a double: every double is one exactly.
void PutExtended(std::string& out, double v) {
    uint64_t mantissa = 0;
    unsigned top = std::signbit(v) ? 0x8000 : 0;
    if (!std::isfinite(v)) {
        // A number too large for a double reads as infinity; the extended type has both.
        mantissa = std::isnan(v) ? 0xC000000000000000u : 0x8000000000000000u;
        top |= 0x7FFF;
    } else if (v != 0) {
        int e = 0;
        double m = std::frexp(std::fabs(v), &e); // |v| = m * 2^e, 0.5 <= m < 1
        mantissa = static_cast<uint64_t>(std::ldexp(m, 64));
        top |= static_cast<unsigned>(e - 1 + 16383) & 0x7FFF;
    }
    PutLe(out, mantissa, 8);
    PutLe(out, top, 2);
}

bool IsAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<uint8_t>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

// Walks the document's tree, copies the bytes of what was read and left unchanged, and encodes the
// rest anew. The output gathers in FOut, which Run moves out, so an instance serves for one run.
class FormBinaryWriterImpl {
public:
    explicit FormBinaryWriterImpl(const FormDocument& doc)
        : FDoc(doc), FLayout(doc.FBinary.get()), FSrc(doc.Source()) {}

    // Puts around the root object what stood around it in the file read: the prefix before it and
    // the bytes from RootEnd on. A root that does not come from this document's source gets a bare
    // signature and no tail.
    std::string Run() {
        const FormObject& root = FDoc.Root();
        std::string_view bytes = FLayout ? std::string_view(FLayout->Bytes) : std::string_view();
        const bool copied = FLayout && root.IsRead() && InSource(root.FBegin);
        if (copied) {
            FOut.reserve(bytes.size() + 4096);
            FOut.append(bytes.substr(0, FLayout->Prefix));
        } else {
            FOut += kSignature;
        }
        WriteObject(root, 1);
        if (copied) {
            FOut.append(bytes.substr(FLayout->RootEnd));
            if (FLayout->SizeField >= 0) {
                // The resource header counts the stream, which grew or shrank by this much.
                const auto field = static_cast<size_t>(FLayout->SizeField);
                // Reads the old size from its highest byte down and adds the growth: if 1100 bytes
                // became 1112, a stored 1000 turns into 1012. One offset serves both bytes and
                // FOut, which needs the field to lie in the prefix copied unchanged above.
                uint32_t size = 0;
                for (int k = 3; k >= 0; --k)
                    size =
                        (size << 8) | static_cast<uint8_t>(bytes[field + static_cast<size_t>(k)]);
                const int64_t delta =
                    static_cast<int64_t>(FOut.size()) - static_cast<int64_t>(bytes.size());
                const auto grown = static_cast<uint32_t>(static_cast<int64_t>(size) + delta);
                for (int k = 0; k < 4; ++k)
                    FOut[field + static_cast<size_t>(k)] =
                        static_cast<char>((grown >> (8 * k)) & 0xFF);
            }
        }
        return std::move(FOut);
    }

private:
    // Compares addresses as integers, because ordering pointers into different arrays with < has
    // no specified result, and a name set by code lies in an array of its own. Null and the end
    // address count as outside.
    bool InSource(const char* p) const {
        auto at = reinterpret_cast<uintptr_t>(p);
        auto begin = reinterpret_cast<uintptr_t>(FSrc.data());
        return p && at >= begin && at < begin + FSrc.size();
    }

    // The bytes an element was read from, when it was read from this document's stream.
    const FormBinaryLayout::Span* SpanOf(const std::vector<FormBinaryLayout::Span>& spans,
                                         const char* text) const {
        // For text outside FSrc the subtraction below would have no meaning. The offset into the
        // form's text is the key that leads to the byte range in the binary file.
        if (!FLayout || !InSource(text))
            return nullptr;
        return FormBinaryLayout::Find(spans, static_cast<uint32_t>(text - FSrc.data()));
    }

    void Copy(const FormBinaryLayout::Span& span) {
        FOut.append(FLayout->Bytes, span.Begin, span.End - span.Begin);
    }

    [[noreturn]] static void TooDeep() {
        throw EWriteError("form objects and values nested deeper than " +
                          std::to_string(FormMaxNesting) + " levels");
    }

    // ---- objects ----

    void WriteObject(const FormObject& obj, int depth) {
        if (depth > FormMaxNesting)
            TooDeep();
        // Header and properties are judged separately, so renaming a component rewrites its header
        // while its unchanged properties are still copied. FNoSpans merely gives the argument
        // something to refer to without a layout; SpanOf returns before it looks there.
        const FormBinaryLayout::Span* header =
            obj.IsHeaderUnchanged() ? SpanOf(FLayout ? FLayout->Objects : FNoSpans, obj.FBegin)
                                    : nullptr;
        if (header)
            Copy(*header);
        else
            WriteHeader(obj);
        for (const FormProperty& p : obj.FProperties) {
            const FormBinaryLayout::Span* span =
                p.IsUnchanged() ? SpanOf(FLayout ? FLayout->Properties : FNoSpans, p.NameData())
                                : nullptr;
            if (span) {
                Copy(*span);
            } else {
                // A value is nested below its object: one of nesting 2 in an object at depth 3
                // reaches 5. The check belongs here because WriteValue recurses without one of its
                // own.
                if (depth + p.Value().Nesting() > FormMaxNesting)
                    TooDeep();
                WriteProperty(p);
            }
        }
        // A property begins with the length of its name, so a zero byte in that place ends the
        // list. The zero after the children ends theirs in the same way.
        FOut += '\0';
        for (const auto& child : obj.FChildren)
            WriteObject(*child, depth + 1);
        FOut += '\0';
    }

    // A plain object without an index begins at once with the length of its class name. Otherwise
    // the marker with its flags comes first, then the index if there is one, so the flags must be
    // complete before the first byte goes out.
    void WriteHeader(const FormObject& obj) {
        uint8_t flags = 0;
        if (obj.Kind() == FormObjectKind::Inherited)
            flags |= ffInherited;
        if (obj.Kind() == FormObjectKind::Inline)
            flags |= ffInline;
        if (obj.Index())
            flags |= ffChildPos;
        if (flags) {
            FOut += static_cast<char>(ffMarker | flags);
            if (obj.Index())
                PutInteger(*obj.Index());
        }
        PutShortString(obj.ClassName(), "class name");
        PutShortString(obj.Name(), "component name");
    }

    // Writes one length byte and then the text, so 255 is the limit; a longer text throws rather
    // than being cut. An empty text is a single zero byte, as for a component without a name.
    void PutShortString(std::string_view s, const char* what) {
        if (s.size() > 255)
            throw EWriteError(std::string("a binary form file cannot hold the ") + what + " '" +
                              std::string(s.substr(0, 32)) + "...' of more than 255 bytes");
        FOut += static_cast<char>(s.size());
        FOut += s;
    }

    // ---- values ----

    void WriteProperty(const FormProperty& p) {
        PutShortString(p.Name(), "property name");
        WriteValue(p.Value());
    }

    // Takes the smallest type that holds the value: 100 becomes a vaInt8, while 200 is past 127
    // and becomes a vaInt16 with the bytes C8 00. Child positions and item indexes are written
    // this way too, type byte included.
    void PutInteger(int64_t v) {
        if (v >= -128 && v <= 127) {
            FOut += static_cast<char>(vaInt8);
            PutLe(FOut, static_cast<uint64_t>(v), 1);
        } else if (v >= -32768 && v <= 32767) {
            FOut += static_cast<char>(vaInt16);
            PutLe(FOut, static_cast<uint64_t>(v), 2);
        } else if (v >= std::numeric_limits<int32_t>::min() &&
                   v <= std::numeric_limits<int32_t>::max()) {
            FOut += static_cast<char>(vaInt32);
            PutLe(FOut, static_cast<uint64_t>(v), 4);
        } else {
            FOut += static_cast<char>(vaInt64);
            PutLe(FOut, static_cast<uint64_t>(v), 8);
        }
    }

    // Always an extended, whatever the float's suffix: both libraries' readers take one for a
    // single, a currency or a date, and Free Pascal's text conversion knows only this type.
    void WriteFloat(const FormValue& v) {
        FOut += static_cast<char>(vaExtended);
        PutExtended(FOut, v.AsFloat());
    }

    // The length takes one byte up to 255 and four bytes from 256 on. The bytes themselves go out
    // unconverted.
    void PutBytesString(std::string_view bytes) {
        if (bytes.size() <= 255) {
            FOut += static_cast<char>(vaString);
            FOut += static_cast<char>(bytes.size());
        } else {
            FOut += static_cast<char>(vaLString);
            PutLe(FOut, bytes.size(), 4);
        }
        FOut += bytes;
    }

    void PutWideString(std::string_view utf8) {
        std::string units = Utf8ToUtf16LE(utf8);
        FOut += static_cast<char>(vaWString);
        PutLe(FOut, units.size() / 2, 4);
        FOut += units;
    }

    // Text made here is UTF-8: ASCII as an 8-bit string, anything else as UTF-16 (Lazarus keeps
    // its UTF-8 in 8-bit strings). A string of the text read keeps the width its literal has:
    // #n up to 255 and quoted bytes that are not UTF-8 are 8-bit characters, as Free Pascal
    // converts form text.
    void WriteString(const FormValue& v) {
        const bool lazarus = FDoc.Flavour() == FormFlavour::Lazarus;
        // Without kContent the text is still a literal with quotes and #n codes, from which its
        // width can be told; text made in code has no such width.
        if (!(v.FFlags & FormValue::kContent) && !lazarus) {
            if (std::optional<std::string> bytes = EightBitBytes(v.Text()))
                return PutBytesString(*bytes);
        }
        std::string text = v.AsString(FDoc.Flavour());
        if (lazarus || IsAscii(text))
            PutBytesString(text);
        else
            PutWideString(text);
    }

    // The bytes of a Delphi literal of 8-bit characters; none when it holds Unicode (a code
    // above 255, or quoted UTF-8).
    static std::optional<std::string> EightBitBytes(std::string_view lit) {
        std::string out;
        size_t i = 0, n = lit.size();
        while (i < n) {
            char c = lit[i];
            if (c == '\'') {
                ++i;
                size_t runStart = std::string::npos;
                while (i < n) {
                    if (lit[i] == '\'') {
                        if (i + 1 < n && lit[i + 1] == '\'') {
                            out += '\'';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (static_cast<uint8_t>(lit[i]) >= 0x80 && runStart == std::string::npos)
                        runStart = out.size();
                    out += lit[i++];
                }
                if (runStart != std::string::npos) {
                    // Quoted bytes that form valid UTF-8 count as Unicode: C3 A9 gives nullopt,
                    // and the string ends up as UTF-16, while a lone E9 is no UTF-8 and stays an
                    // 8-bit character. On a bad byte len is 0 and utf8 ends the loop.
                    std::string_view quoted = std::string_view(out).substr(runStart);
                    bool utf8 = true;
                    for (size_t k = 0; k < quoted.size() && utf8;) {
                        char32_t cp;
                        int len =
                            static_cast<uint8_t>(quoted[k]) < 0x80 ? 1 : DecodeUtf8(quoted, k, cp);
                        utf8 = len > 0;
                        k += static_cast<size_t>(len);
                    }
                    if (utf8)
                        return std::nullopt;
                }
            } else if (c == '#') {
                ++i;
                uint32_t code = 0;
                // The cap keeps a long run of digits from overflowing, and a code that reaches it
                // is above 255 anyway.
                while (i < n && formsyntax::IsDigit(lit[i]))
                    code = std::min<uint32_t>(code * 10 + static_cast<uint32_t>(lit[i++] - '0'),
                                              0x10000);
                if (code > 255)
                    return std::nullopt;
                out += static_cast<char>(code);
            } else {
                ++i;
            }
        }
        return out;
    }

    // A type byte comes first in each case, followed by content whose form that type fixes. Lists
    // and collections recurse, within the nesting that WriteObject has checked.
    void WriteValue(const FormValue& v) {
        switch (v.Kind()) {
        case FormValueKind::Integer:
            return PutInteger(v.AsInteger());
        case FormValueKind::Float:
            return WriteFloat(v);
        case FormValueKind::String:
            return WriteString(v);
        case FormValueKind::Identifier: {
            std::string_view name = v.AsIdentifier();
            if (SameText(name, "True")) {
                FOut += static_cast<char>(vaTrue);
            } else if (SameText(name, "False")) {
                FOut += static_cast<char>(vaFalse);
            } else if (SameText(name, "nil")) {
                FOut += static_cast<char>(vaNil);
            } else {
                // Null too, as Free Pascal converts the text: its text conversion knows no
                // vaNull, which in a list would end the list.
                FOut += static_cast<char>(vaIdent);
                PutShortString(name, "identifier");
            }
            return;
        }
        case FormValueKind::Set:
            FOut += static_cast<char>(vaSet);
            for (const FormValue& e : v.Items())
                PutShortString(e.AsIdentifier(), "set element");
            FOut += '\0';
            return;
        case FormValueKind::List:
            FOut += static_cast<char>(vaList);
            for (const FormValue& item : v.Items())
                WriteValue(item);
            FOut += '\0';
            return;
        case FormValueKind::Collection:
            FOut += static_cast<char>(vaCollection);
            // An item is its optional index, then vaList and its properties up to a zero byte. A
            // further zero after the last item ends the collection, so an empty one is just
            // vaCollection and a zero.
            for (const FormCollectionItem& item : v.CollectionItems()) {
                if (item.Index())
                    PutInteger(*item.Index());
                FOut += static_cast<char>(vaList);
                for (const FormProperty& p : item.Properties())
                    WriteProperty(p);
                FOut += '\0';
            }
            FOut += '\0';
            return;
        case FormValueKind::Binary: {
            std::vector<uint8_t> bytes = v.AsBinary();
            FOut += static_cast<char>(vaBinary);
            PutLe(FOut, bytes.size(), 4);
            FOut.append(bytes.begin(), bytes.end());
            return;
        }
        }
    }

    const FormDocument& FDoc;
    // Null for a document without a binary file behind it; nothing is copied then.
    const FormBinaryLayout* FLayout;
    std::string_view FSrc;
    std::string FOut;
    const std::vector<FormBinaryLayout::Span> FNoSpans;
};

std::string WriteFormBinary(const FormDocument& doc) {
    return FormBinaryWriterImpl(doc).Run();
}
