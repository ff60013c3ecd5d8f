/*
 * Converts text between UTF-8 and little-endian UTF-16 by way of single code points. Each
 * direction reads one code point, appends it in the other encoding and moves on by the units it
 * consumed. Neither direction fails on bad input: a substitute character goes out and reading
 * resumes right after the offending unit or byte.
 */
#include "platform/registry/utf16.h"

#include <cstdint>

namespace {

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendUnit(std::string& out, uint32_t unit) {
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
}

void AppendUtf16(std::string& out, char32_t c) {
    if (c < 0x10000) {
        AppendUnit(out, c);
    } else {
        // What is left fits in 20 bits, ten for each surrogate.
        c -= 0x10000;
        AppendUnit(out, 0xD800 + (c >> 10));
        AppendUnit(out, 0xDC00 + (c & 0x3FF));
    }
}

// One UTF-8 sequence at s[i]; 0 when the bytes there are not a well-formed sequence.
size_t DecodeUtf8(std::string_view s, size_t i, char32_t& c) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    size_t len;
    char32_t min;
    if (b < 0x80) {
        c = b;
        return 1;
    } else if ((b & 0xE0) == 0xC0) {
        // min is the smallest code point that needs this length. It refuses overlong forms: C0 80
        // would decode to 0, which belongs in one byte.
        len = 2, c = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        len = 3, c = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        len = 4, c = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > s.size())
        return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return len;
}

} // namespace

std::string Utf16LEToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() / 2);
    auto unit = [&](size_t i) {
        return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    };
    // Rounding down to an even count keeps unit() from reading past the end.
    size_t n = bytes.size() & ~size_t{1};
    for (size_t i = 0; i < n; i += 2) {
        uint32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 2 < n) {
            uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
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
    // Enough for any input: one to three bytes become one unit, four bytes become two.
    out.reserve(text.size() * 2);
    for (size_t i = 0; i < text.size();) {
        char32_t c;
        size_t len = DecodeUtf8(text, i, c);
        if (len == 0) {
            // A lone E9 becomes U+00E9. Only that byte is consumed, so a valid sequence straight
            // after it still decodes.
            c = static_cast<unsigned char>(text[i]);
            len = 1;
        }
        AppendUtf16(out, c);
        i += len;
    }
    return out;
}
