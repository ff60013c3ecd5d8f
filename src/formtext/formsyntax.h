#pragma once
// Character classes and small codecs of the form text syntax, shared by the reader, the writer
// and the model. Internal to formfile/.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace formsyntax {

enum : uint8_t { kSpace = 1, kIdentStart = 2, kDigit = 4, kHex = 8 };

inline constexpr std::array<uint8_t, 256> kCharClass = [] {
    std::array<uint8_t, 256> t{};
    for (char c : std::string_view(" \t\n\r\v\f"))
        t[static_cast<uint8_t>(c)] = kSpace;
    for (int c = 'a'; c <= 'z'; ++c)
        t[c] = kIdentStart;
    for (int c = 'A'; c <= 'Z'; ++c)
        t[c] = kIdentStart;
    t['_'] = kIdentStart;
    // Delphi writes identifiers in other scripts as UTF-8; they are read, never made here.
    for (int c = 0x80; c <= 0xFF; ++c)
        t[c] = kIdentStart;
    for (int c = '0'; c <= '9'; ++c)
        t[c] = kDigit | kHex;
    for (int c = 'a'; c <= 'f'; ++c)
        t[c] |= kHex;
    for (int c = 'A'; c <= 'F'; ++c)
        t[c] |= kHex;
    return t;
}();

inline bool Is(char c, uint8_t cls) {
    return (kCharClass[static_cast<uint8_t>(c)] & cls) != 0;
}
inline bool IsSpace(char c) {
    return Is(c, kSpace);
}
inline bool IsDigit(char c) {
    return Is(c, kDigit);
}
inline bool IsHexDigit(char c) {
    return Is(c, kHex);
}
inline bool IsIdentStart(char c) {
    return Is(c, kIdentStart);
}
inline bool IsIdentChar(char c) {
    return Is(c, kIdentStart | kDigit);
}
inline int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    return (c | 0x20) - 'a' + 10;
}

// Case-insensitive (ASCII) match of a token with a lower-case keyword.
inline bool KeywordIs(std::string_view token, std::string_view lowerKeyword) {
    if (token.size() != lowerKeyword.size())
        return false;
    for (size_t i = 0; i < token.size(); ++i) {
        char c = token[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c | 0x20);
        if (c != lowerKeyword[i])
            return false;
    }
    return true;
}

// Each dot-separated part a valid (ASCII) identifier: Font.Name, dmData.tblOrders.
bool IsValidDottedIdent(std::string_view s);

// A float literal of the shortest digits std::to_chars gives ("1.5", "2e-07"): it always has a
// fraction, so that it reads back as a float, and an upper-case exponent; suffix 0, 's', 'c'
// or 'd'.
std::string FloatLiteral(std::string_view digits, char suffix);

// Strips the maximal run of blanks that ends at `at` (stopping at `floor`): the layout between
// an element and the token before it.
inline const char* LeadStart(const char* floor, const char* at) {
    while (at > floor && IsSpace(at[-1]))
        --at;
    return at;
}

} // namespace formsyntax
