#pragma once
// Where the objects and properties of a document read from a binary form file stand in that
// file, so that what is not changed is written back as the bytes it was read from. Internal to
// formtext/.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct FormBinaryLayout {
    // A run of the file's bytes, found by where its element starts in the document's text.
    struct Span {
        uint32_t Text;  // offset in the document's text: an object's keyword, a property's name
        uint32_t Begin; // [Begin, End) in Bytes
        uint32_t End;
    };

    std::string Bytes;
    // Everything before the root object: the signature, and a resource header when the file
    // has one (then the stream's size sits at SizeField and is rewritten when it changes).
    uint32_t Prefix = 0;
    int64_t SizeField = -1;
    uint32_t RootEnd = 0; // after the root object; what follows is kept as it was
    // Both in the order of the text, which is the order of the file.
    std::vector<Span> Objects;    // a header: filer flags, position, class and name
    std::vector<Span> Properties; // a name and its value

    static const Span* Find(const std::vector<Span>& spans, uint32_t text) {
        auto it = std::lower_bound(spans.begin(), spans.end(), text,
                                   [](const Span& s, uint32_t t) { return s.Text < t; });
        return it != spans.end() && it->Text == text ? &*it : nullptr;
    }
};

namespace formbinary {

// The value types of the stream, as both libraries number them. 21 is Delphi's vaDouble and
// Free Pascal's vaUString; 22 is Free Pascal's vaQWord.
enum : uint8_t {
    vaNull = 0,
    vaList,
    vaInt8,
    vaInt16,
    vaInt32,
    vaExtended,
    vaString,
    vaIdent,
    vaFalse,
    vaTrue,
    vaBinary,
    vaSet,
    vaLString,
    vaNil,
    vaCollection,
    vaSingle,
    vaCurrency,
    vaDate,
    vaWString,
    vaInt64,
    vaUTF8String,
    vaDoubleOrUString,
    vaQWord,
};

// The filer flags of an object's header, in the low bits of a byte whose high bits are all set.
enum : uint8_t { ffInherited = 1, ffChildPos = 2, ffInline = 4, ffMarker = 0xF0 };

inline constexpr std::string_view kSignature = "TPF0";

} // namespace formbinary
