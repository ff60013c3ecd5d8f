#pragma once
// Conversions between UTF-8 text and the UTF-16LE bytes that Windows stores and exports.

#include <string>
#include <string_view>

// Malformed input becomes U+FFFD; an odd trailing byte is dropped.
std::string Utf16LEToUtf8(std::string_view bytes);
// Malformed UTF-8 bytes are taken as Latin-1 characters, as an 8-bit export would mean them.
std::string Utf8ToUtf16LE(std::string_view text);
