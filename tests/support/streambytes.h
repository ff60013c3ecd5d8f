#pragma once
// The binary data of form files made by tests: bytes as a stream writes them, little-endian, and
// the hex digits a form file holds them in.

#include <string>

namespace testsupport {

struct TStreamBytes {
    std::string b;
    TStreamBytes& I32(int v);
    TStreamBytes& I16(int v);
    TStreamBytes& U8(int v);
    TStreamBytes& Raw(const std::string& s);
    // Each character as two bytes.
    TStreamBytes& Utf16(const std::string& ascii);
    // Its length as I32, then its bytes.
    TStreamBytes& Text(const std::string& s);
    // As a form file holds binary data: hex digits in lines of 64.
    std::string Hex() const;
};

// A Lazarus image list of two 16 x 16 images, a red square and a blue disc, as a form file
// writes its Bitmap.
std::string TwoImageListHex();

} // namespace testsupport
