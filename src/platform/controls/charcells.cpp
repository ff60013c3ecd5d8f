#include "platform/controls/charcells.h"

#include <algorithm>
#include <array>

namespace {

struct TRange {
    char32_t First;
    char32_t Last;
};

// The wide and full-width blocks, in order.
constexpr std::array<TRange, 16> kWide = {{
    {0x1100, 0x115F},   // Hangul Jamo leading consonants
    {0x2E80, 0x303E},   // CJK radicals, Kangxi, ideographic description, CJK symbols
    {0x3041, 0x33FF},   // kana, Bopomofo, Hangul compatibility Jamo, CJK compatibility
    {0x3400, 0x4DBF},   // CJK extension A
    {0x4E00, 0x9FFF},   // CJK unified ideographs
    {0xA000, 0xA4CF},   // Yi
    {0xA960, 0xA97F},   // Hangul Jamo extended A
    {0xAC00, 0xD7A3},   // Hangul syllables
    {0xF900, 0xFAFF},   // CJK compatibility ideographs
    {0xFE10, 0xFE19},   // vertical forms
    {0xFE30, 0xFE6F},   // CJK compatibility forms, small form variants
    {0xFF00, 0xFF60},   // full-width forms
    {0xFFE0, 0xFFE6},   // full-width signs
    {0x1F300, 0x1F64F}, // pictographs and emoticons
    {0x1F900, 0x1F9FF}, // supplemental pictographs
    {0x20000, 0x3FFFD}, // CJK extensions B onwards
}};

constexpr std::array<TRange, 6> kZero = {{
    {0x0300, 0x036F}, // combining diacritical marks
    {0x200B, 0x200F}, // zero-width space, joiners, direction marks
    {0x202A, 0x202E}, // direction embeddings
    {0x20D0, 0x20FF}, // combining marks for symbols
    {0xFE00, 0xFE0F}, // variation selectors
    {0xFEFF, 0xFEFF}, // zero-width no-break space
}};

template <std::size_t N> bool In(const std::array<TRange, N>& ranges, char32_t Cp) {
    const auto it = std::lower_bound(ranges.begin(), ranges.end(), Cp,
                                     [](const TRange& r, char32_t c) { return r.Last < c; });
    return it != ranges.end() && it->First <= Cp;
}

} // namespace

int CharacterCells(char32_t Cp) {
    if (Cp < 0x300)
        return 1;
    if (In(kZero, Cp))
        return 0;
    return In(kWide, Cp) ? 2 : 1;
}
