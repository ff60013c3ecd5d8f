/*
 * Converts between UTF-8 and UTF-16 one code point at a time. Both conversions from UTF-8 run
 * through ForEachCodePoint and ForEachUtf16Unit and differ only in how they store a unit; the way
 * back pairs surrogates itself and writes through AppendUtf8. Malformed UTF-8 bytes are kept as
 * characters of the same value, whereas lone surrogates are replaced.
 */
#include "platform/rtl/unicode.h"

#include <cstdint>

// Stores the value as given, without checking for surrogates or the upper limit, so callers must
// pass a valid code point. For example, 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The index must lie inside the text, as the first byte is read unchecked. On a result of 0, cp
// may hold a partial value and must not be used.
int DecodeUtf8(std::string_view s, size_t i, char32_t& cp) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t b0 = byte(i);
    int len;
    char32_t min;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + static_cast<size_t>(len) > s.size())
        return 0;
    for (int k = 1; k < len; ++k) {
        const uint8_t b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // min is the smallest code point that needs this length: C0 80 decodes to 0, below 0x80, and
    // is refused as overlong.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

namespace {

// Each code point of the text, malformed bytes standing for themselves.
template <class Sink> void ForEachCodePoint(std::string_view text, Sink sink) {
    for (size_t i = 0; i < text.size();) {
        char32_t cp;
        int len = DecodeUtf8(text, i, cp);
        if (len == 0) {
            // Overwrites what the failed decode left in cp; advancing by one byte lets decoding
            // resume at the next one.
            cp = static_cast<uint8_t>(text[i]);
            len = 1;
        }
        sink(cp);
        i += static_cast<size_t>(len);
    }
}

// Above 0xFFFF the remaining 20 bits are split into two halves: 0x1F600 leaves 0xF600, giving D83D
// and DE00.
template <class Unit> void ForEachUtf16Unit(char32_t cp, Unit unit) {
    if (cp < 0x10000) {
        unit(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        unit(static_cast<char16_t>(0xD800 + (cp >> 10)));
        unit(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    ForEachCodePoint(text,
                     [&](char32_t cp) { ForEachUtf16Unit(cp, [&](char16_t u) { out += u; }); });
    return out;
}

std::string Utf16LEToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() / 2);
    auto unit = [&](size_t i) {
        return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    };
    // Clearing the lowest bit makes the length even, so unit never reads past the end.
    const size_t n = bytes.size() & ~size_t{1};
    for (size_t i = 0; i < n; i += 2) {
        const uint32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 2 < n) {
            const uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                // Skips the low surrogate; the loop's own step then passes the high one.
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? 0xFFFD : u);
    }
    return out;
}

std::string Utf8ToUtf16LE(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    ForEachCodePoint(text, [&](char32_t cp) {
        ForEachUtf16Unit(cp, [&](char16_t u) {
            out += static_cast<char>(u & 0xFF);
            out += static_cast<char>(u >> 8);
        });
    });
    return out;
}
