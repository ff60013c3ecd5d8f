#include "support/streambytes.h"

#include <cstdio>

namespace testsupport {

TStreamBytes& TStreamBytes::I32(int v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<char>(static_cast<unsigned>(v) >> (8 * i) & 0xFF));
    return *this;
}

TStreamBytes& TStreamBytes::I16(int v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>(v >> 8 & 0xFF));
    return *this;
}

TStreamBytes& TStreamBytes::U8(int v) {
    b.push_back(static_cast<char>(v));
    return *this;
}

TStreamBytes& TStreamBytes::Raw(const std::string& s) {
    b += s;
    return *this;
}

TStreamBytes& TStreamBytes::Utf16(const std::string& ascii) {
    for (char c : ascii)
        I16(c);
    return *this;
}

TStreamBytes& TStreamBytes::Text(const std::string& s) {
    I32(static_cast<int>(s.size()));
    b += s;
    return *this;
}

std::string TStreamBytes::Hex() const {
    std::string hex;
    char digits[3];
    for (size_t i = 0; i < b.size(); ++i) {
        if (i % 32 == 0)
            hex += "\n      ";
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(b[i]));
        hex += digits;
    }
    return hex;
}

std::string TwoImageListHex() {
    TStreamBytes s;
    s.b = "Li";
    s.I32(2).I32(16).I32(16);
    for (int k = 0; k < 2; ++k)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool inside = k == 0 ? x >= 2 && x < 14 && y >= 2 && y < 14
                                           : (x - 7.5) * (x - 7.5) + (y - 7.5) * (y - 7.5) < 36;
                s.U8(k == 0 ? 30 : 200).U8(30).U8(k == 0 ? 200 : 30).U8(inside ? 255 : 0);
            }
    return s.Hex();
}

} // namespace testsupport
