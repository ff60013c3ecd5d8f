#pragma once
// The one UTF-8 codec, and conversions to and from the UTF-16 that Windows stores and exports.

#include <string>
#include <string_view>

void AppendUtf8(std::string& out, char32_t cp);

// Decodes one UTF-8 sequence at s[i]; returns its length (1 to 4) and the code point, or 0
// when the bytes there are not a well-formed sequence (overlong forms and surrogates included).
int DecodeUtf8(std::string_view s, size_t i, char32_t& cp);

// UTF-8 to UTF-16 code units; a byte that is not part of a well-formed sequence stands for
// itself, as a Latin-1 character.
std::u16string Utf8ToUtf16(std::string_view text);

// UTF-16LE bytes to UTF-8: malformed input becomes U+FFFD; an odd trailing byte is dropped.
std::string Utf16LEToUtf8(std::string_view bytes);
// UTF-8 to UTF-16LE bytes; malformed bytes are taken as Latin-1 characters, as an 8-bit export
// would mean them.
std::string Utf8ToUtf16LE(std::string_view text);
