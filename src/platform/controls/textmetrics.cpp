#include "platform/controls/textmetrics.h"

#include "platform/controls/charcells.h"
#include "platform/controls/font.h"
#include "platform/controls/hotkey.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

// Advance widths of "MS Sans Serif" at height -11 for the characters 32 to 126.
constexpr std::array<unsigned char, 95> kAdvance = {
    3, 3, 4, 6, 6, 9, 7,  2, 4, 4,  4, 6, 3, 4, 3, 3, // space ! " # $ % & ' ( ) * + , - . /
    6, 6, 6, 6, 6, 6, 6,  6, 6, 6,                    // 0 - 9
    3, 3, 6, 6, 6, 6, 11,                             // : ; < = > ? @
    7, 7, 7, 8, 7, 6, 8,  8, 3, 5,  7, 6, 9,          // A - M
    8, 8, 7, 8, 7, 7, 7,  8, 7, 11, 7, 7, 7,          // N - Z
    3, 3, 3, 6, 6, 3,                                 // [ \ ] ^ _ `
    6, 6, 5, 6, 6, 3, 6,  6, 2, 2,  5, 2, 8,          // a - m
    6, 6, 6, 6, 3, 5, 3,  6, 5, 8,  5, 5, 5,          // n - z
    4, 2, 4, 7,                                       // { | } ~
};
constexpr int kBaseEm = 11;         // character height of the table's font
constexpr int kBaseLineHeight = 13; // its line height, internal leading included
constexpr int kAverageAdvance = 6;  // for characters the table does not hold

int EmOf(const TFont& Font) {
    int h = Font.Height();
    if (h < 0)
        return -h;
    // A positive height is the cell height; take off the leading in the table's proportion.
    return (h * kBaseEm * 2 + kBaseLineHeight) / (2 * kBaseLineHeight);
}

int Scaled(int Value, int Em) {
    if (Em == kBaseEm)
        return Value;
    return (Value * Em * 2 + kBaseEm) / (2 * kBaseEm);
}

// The next character of UTF-8 text: its code point, or its byte when the text is not UTF-8.
unsigned NextCodePoint(std::string_view Text, std::size_t& Pos) {
    unsigned char c = static_cast<unsigned char>(Text[Pos++]);
    if (c < 0x80)
        return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    unsigned cp = c & (0x3Fu >> extra);
    for (int i = 0; i < extra && Pos < Text.size(); ++i) {
        unsigned char n = static_cast<unsigned char>(Text[Pos]);
        if ((n & 0xC0) != 0x80)
            break;
        cp = (cp << 6) | (n & 0x3F);
        ++Pos;
    }
    return cp;
}

std::vector<std::string> SplitLines(std::string_view Text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (true) {
        std::size_t e = Text.find_first_of("\r\n", pos);
        if (e == std::string_view::npos) {
            lines.emplace_back(Text.substr(pos));
            return lines;
        }
        lines.emplace_back(Text.substr(pos, e - pos));
        pos = e + 1;
        if (Text[e] == '\r' && pos < Text.size() && Text[pos] == '\n')
            ++pos;
    }
}

// Breaks a line at blanks so that each piece fits MaxWidth; a word longer than that stays whole.
void WrapLine(const TFont& Font, const std::string& Line, int MaxWidth,
              std::vector<std::string>& Out) {
    std::string current;
    std::size_t pos = 0;
    while (pos <= Line.size()) {
        std::size_t blank = Line.find(' ', pos);
        std::string word =
            Line.substr(pos, blank == std::string::npos ? std::string::npos : blank - pos);
        std::string candidate = current.empty() ? word : current + " " + word;
        if (!current.empty() && TextWidthOf(Font, candidate) > MaxWidth) {
            Out.push_back(current);
            current = word;
        } else {
            current = candidate;
        }
        if (blank == std::string::npos)
            break;
        pos = blank + 1;
    }
    Out.push_back(current);
}

} // namespace

int TabCaptionWidthOf(const TFont& Font, std::string_view Text, bool Lcl) {
    const int width = TextWidthOf(Font, Text);
    return Lcl ? width * 27 / 20 : width;
}

int TextWidthOf(const TFont& Font, std::string_view Text) {
    const int em = EmOf(Font);
    const bool bold = (Font.Style() & FontStyleBit(fsBold)) != 0;
    int width = 0;
    for (std::size_t pos = 0; pos < Text.size();) {
        unsigned cp = NextCodePoint(Text, pos);
        if (cp < 32)
            continue;
        if (cp < 127) {
            width += Scaled(kAdvance[cp - 32], em) + (bold ? 1 : 0);
            continue;
        }
        // A wide character's glyph comes from a fall-back face, two average cells wide.
        const int cells = CharacterCells(cp);
        if (cells > 0)
            width += Scaled(kAverageAdvance * cells, em) + (bold ? 1 : 0);
    }
    return width;
}

int TextHeightOf(const TFont& Font) {
    return Scaled(kBaseLineHeight, EmOf(Font));
}

std::vector<std::string> CaptionLines(const TFont& Font, std::string_view Text, bool ShowAccelChar,
                                      bool WordWrap, int MaxWidth) {
    std::vector<std::string> lines;
    for (std::string& line : SplitLines(Text)) {
        std::string shown = ShowAccelChar ? StripHotkey(line) : line;
        if (WordWrap)
            WrapLine(Font, shown, MaxWidth, lines);
        else
            lines.push_back(std::move(shown));
    }
    return lines;
}

TSize MeasureCaption(const TFont& Font, std::string_view Text, bool ShowAccelChar, bool WordWrap,
                     int MaxWidth) {
    const std::vector<std::string> lines = CaptionLines(
        Font, Text.empty() ? std::string_view(" ") : Text, ShowAccelChar, WordWrap, MaxWidth);
    int width = 0;
    for (const std::string& line : lines)
        width = std::max(width, TextWidthOf(Font, line));
    return TSize{width, TextHeightOf(Font) * static_cast<int>(lines.size())};
}
