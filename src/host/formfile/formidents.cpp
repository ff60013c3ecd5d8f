/*
 * Translates between integers and the names form files write for them, through three constant
 * tables of value and name pairs. The property's name picks the table, and both directions then
 * scan that table from the top, so the order of its rows decides which of two names for one value
 * is written. A property without a table behaves like one whose value has no name: lookups come
 * back empty and the caller falls back to the plain number. Nothing here changes after
 * compilation.
 */
#include "host/formfile/formidents.h"

#include "platform/controls/controltypes.h"
#include "platform/rtl/sysutils.h"

#include <span>

namespace formidents {

namespace {

struct TIdent {
    int64_t Value;
    std::string_view Name;
};

// System colours have the top bit set, and the cast makes them negative: System(15) is 0x8000000F,
// held as -2147483633. A value passed in must be sign-extended the same way, as a zero-extended
// 0x8000000F would match no row.
constexpr int64_t System(uint32_t index) {
    return static_cast<int32_t>(0x80000000u | index);
}

// Plain colours are laid out as blue, green, red from the high byte down, so 0xFFFF00 is clAqua
// and not yellow. System index 25 has no row and is therefore written as a number.
constexpr TIdent kColors[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {0x008080, "clOlive"},
    {clNavy, "clNavy"},
    {0x800080, "clPurple"},
    {0x808000, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {0x00FF00, "clLime"},
    {0x00FFFF, "clYellow"},
    {clBlue, "clBlue"},
    {0xFF00FF, "clFuchsia"},
    {0xFFFF00, "clAqua"},
    {clWhite, "clWhite"},
    {0xC0DCC0, "clMoneyGreen"},
    {0xF0CAA6, "clSkyBlue"},
    {0xF0FBFF, "clCream"},
    {0xA4A0A0, "clMedGray"},
    {System(0), "clScrollBar"},
    {System(1), "clBackground"},
    {System(2), "clActiveCaption"},
    {System(3), "clInactiveCaption"},
    {System(4), "clMenu"},
    {System(5), "clWindow"},
    {System(6), "clWindowFrame"},
    {System(7), "clMenuText"},
    {System(8), "clWindowText"},
    {System(9), "clCaptionText"},
    {System(10), "clActiveBorder"},
    {System(11), "clInactiveBorder"},
    {System(12), "clAppWorkSpace"},
    {System(13), "clHighlight"},
    {System(14), "clHighlightText"},
    {System(15), "clBtnFace"},
    {System(16), "clBtnShadow"},
    {System(17), "clGrayText"},
    {System(18), "clBtnText"},
    {System(19), "clInactiveCaptionText"},
    {System(20), "clBtnHighlight"},
    {System(21), "cl3DDkShadow"},
    {System(22), "cl3DLight"},
    {System(23), "clInfoText"},
    {System(24), "clInfoBk"},
    {System(26), "clHotLight"},
    {System(27), "clGradientActiveCaption"},
    {System(28), "clGradientInactiveCaption"},
    {System(29), "clMenuHighlight"},
    {System(30), "clMenuBar"},
    {clNone, "clNone"},
    {0x20000000, "clDefault"},
};

// A further alias for a value belongs below the name that is to be written for it.
constexpr TIdent kCursors[] = {
    {crDefault, "crDefault"},     {crNone, "crNone"},           {crArrow, "crArrow"},
    {crCross, "crCross"},         {crIBeam, "crIBeam"},         {crSizeNESW, "crSizeNESW"},
    {crSizeNS, "crSizeNS"},       {crSizeNWSE, "crSizeNWSE"},   {crSizeWE, "crSizeWE"},
    {crUpArrow, "crUpArrow"},     {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"},       {crHSplit, "crHSplit"},       {crVSplit, "crVSplit"},
    {crMultiDrag, "crMultiDrag"}, {crSQLWait, "crSQLWait"},     {crNo, "crNo"},
    {crAppStart, "crAppStart"},   {crHelp, "crHelp"},           {crHandPoint, "crHandPoint"},
    {crSizeAll, "crSizeAll"},     {crSize, "crSize"},
};

constexpr TIdent kCharsets[] = {
    {0, "ANSI_CHARSET"},      {1, "DEFAULT_CHARSET"},    {2, "SYMBOL_CHARSET"},
    {77, "MAC_CHARSET"},      {128, "SHIFTJIS_CHARSET"}, {129, "HANGEUL_CHARSET"},
    {130, "JOHAB_CHARSET"},   {134, "GB2312_CHARSET"},   {136, "CHINESEBIG5_CHARSET"},
    {161, "GREEK_CHARSET"},   {162, "TURKISH_CHARSET"},  {163, "VIETNAMESE_CHARSET"},
    {177, "HEBREW_CHARSET"},  {178, "ARABIC_CHARSET"},   {186, "BALTIC_CHARSET"},
    {204, "RUSSIAN_CHARSET"}, {222, "THAI_CHARSET"},     {238, "EASTEUROPE_CHARSET"},
    {255, "OEM_CHARSET"},
};

// The size test comes first because the subtraction would wrap round for a suffix longer than the
// text.
bool EndsWithText(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && SameText(s.substr(s.size() - suffix.size()), suffix);
}

// Colours and cursors match by suffix, so a property named BorderColor takes colour names too,
// while Charset must be the whole name. Pass the last part of a dotted name: Font.Charset as a
// whole finds no table.
std::span<const TIdent> TableFor(std::string_view propName) {
    if (EndsWithText(propName, "Color"))
        return kColors;
    if (EndsWithText(propName, "Cursor"))
        return kCursors;
    if (SameText(propName, "Charset"))
        return kCharsets;
    return {};
}

} // namespace

// No match gives nullopt and not 0, since 0 is a real value here (ANSI_CHARSET).
std::optional<int64_t> IdentToInt(std::string_view propName, std::string_view ident) {
    for (const TIdent& i : TableFor(propName))
        if (SameText(i.Name, ident))
            return i.Value;
    return std::nullopt;
}

std::string_view IntToIdent(std::string_view propName, int64_t value) {
    // The first name of a value is the one written (crSizeAll, not its alias crSize).
    for (const TIdent& i : TableFor(propName))
        if (i.Value == value)
            return i.Name;
    return {};
}

// Aliases are listed as well, so crSizeAll and crSize both appear for cursors.
std::vector<std::string_view> IdentNames(std::string_view propName) {
    std::vector<std::string_view> names;
    for (const TIdent& i : TableFor(propName))
        names.push_back(i.Name);
    return names;
}

} // namespace formidents
