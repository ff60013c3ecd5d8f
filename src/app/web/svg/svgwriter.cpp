#include "app/web/svg/svgwriter.h"

#include "platform/controls/font.h"
#include "platform/controls/textmetrics.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

namespace app::web {

namespace {

std::string Hex(int r, int g, int b) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out = "#";
    for (const int v : {r, g, b}) {
        out += kDigits[(v >> 4) & 15];
        out += kDigits[v & 15];
    }
    return out;
}

} // namespace

std::string CssColor(TColor color) {
    if (color == clNone)
        return "none";
    if (static_cast<std::uint32_t>(color) & 0x80000000u) {
        switch (static_cast<std::uint32_t>(color) & 0xFF) {
        case 0x01:
            return "#3a6ea5"; // desktop
        case 0x02:
        case 0x0D:
            return kHighlight; // active caption, highlight
        case 0x03:
        case 0x10:
        case 0x11:
            return kShadow; // inactive caption, button shadow, grey text
        case 0x05:
        case 0x09:
        case 0x0E:
        case 0x14:
            return kLight; // window, caption text, highlight text, button highlight
        case 0x0C:
            return kShadow; // application work space
        case 0x15:
            return kDarkShadow;
        case 0x18:
            return "#ffffe1"; // info background
        case 0x06:
        case 0x07:
        case 0x08:
        case 0x12:
        case 0x13:
        case 0x17:
            return "#000000"; // frame and texts
        default:
            return kFace; // button face, menu, scroll bar, 3D light
        }
    }
    return Hex(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// Built by appending: GCC 12 sees overlapping copies that cannot happen in a chain that begins
// with a literal.
std::string MoveTo(int x, int y) {
    std::string d = "M";
    d += std::to_string(x);
    d += ' ';
    d += std::to_string(y);
    return d;
}

std::string Translate(int x, int y) {
    std::string t = "translate(";
    t += std::to_string(x);
    t += ',';
    t += std::to_string(y);
    t += ')';
    return t;
}

TSvg& TSvg::Num(int value) {
    std::array<char, 16> buf{};
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    (void)ec;
    FOut.append(buf.data(), end);
    return *this;
}

TSvg& TSvg::Attr(std::string_view name, int value) {
    FOut += ' ';
    FOut += name;
    FOut += "=\"";
    Num(value);
    FOut += '"';
    return *this;
}

TSvg& TSvg::Attr(std::string_view name, std::string_view value) {
    FOut += ' ';
    FOut += name;
    FOut += "=\"";
    Escaped(value);
    FOut += '"';
    return *this;
}

TSvg& TSvg::Escaped(std::string_view text) {
    for (const char c : text) {
        switch (c) {
        case '&':
            FOut += "&amp;";
            break;
        case '<':
            FOut += "&lt;";
            break;
        case '>':
            FOut += "&gt;";
            break;
        case '"':
            FOut += "&quot;";
            break;
        case '\'':
            FOut += "&#39;";
            break;
        default:
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
                FOut += c;
        }
    }
    return *this;
}

void TSvg::Rect(int x, int y, int w, int h, std::string_view fill, std::string_view stroke) {
    if (w <= 0 || h <= 0)
        return;
    Raw("<rect").Attr("x", x).Attr("y", y).Attr("width", w).Attr("height", h);
    Attr("fill", fill);
    if (!stroke.empty())
        Attr("stroke", stroke);
    Raw("/>");
}

void TSvg::Edge(int x, int y, int w, int h, std::string_view topLeft,
                std::string_view bottomRight) {
    HLine(x, y, w - 1, topLeft);
    VLine(x, y, h - 1, topLeft);
    HLine(x, y + h - 1, w, bottomRight);
    VLine(x + w - 1, y, h, bottomRight);
}

void TSvg::Raised(int x, int y, int w, int h) {
    Edge(x, y, w, h, kLight, kDarkShadow);
    Edge(x + 1, y + 1, w - 2, h - 2, kFace, kShadow);
}

void TSvg::Sunken(int x, int y, int w, int h) {
    Edge(x, y, w, h, kShadow, kLight);
    Edge(x + 1, y + 1, w - 2, h - 2, kDarkShadow, kFace);
}

void TSvg::Etched(int x, int y, int w, int h) {
    Outline(x + 1, y + 1, w - 1, h - 1, kLight);
    Outline(x, y, w - 1, h - 1, kShadow);
}

void TSvg::Text(int x, int y, std::string_view text, const TFont& font, std::string_view color,
                std::string_view anchor, int length) {
    if (text.empty())
        return;
    const int line = TextHeightOf(font);
    Raw("<text").Attr("x", x).Attr("y", y + line - line * 2 / 13);
    if (-font.Height() != 11 && font.Height() < 0)
        Attr("font-size", -font.Height());
    else if (font.Height() > 0)
        Attr("font-size", font.Height() * 11 / 13);
    if (font.Style() & FontStyleBit(fsBold))
        Raw(" font-weight=\"bold\"");
    if (font.Style() & FontStyleBit(fsItalic))
        Raw(" font-style=\"italic\"");
    if (font.Style() & FontStyleBit(fsUnderline))
        Raw(" text-decoration=\"underline\"");
    if (color != "#000000")
        Attr("fill", color);
    if (anchor != "start")
        Attr("text-anchor", anchor);
    // The width the layout measured: whatever face the viewer substitutes, the text fills the
    // place the control's size was made for.
    if (const int width = length > 0 ? length : TextWidthOf(font, text); width > 0)
        Attr("textLength", width).Raw(" lengthAdjust=\"spacingAndGlyphs\"");
    Raw(" xml:space=\"preserve\">");
    Escaped(text);
    Raw("</text>");
}

void TSvg::Viewport(int x, int y, int w, int h) {
    Raw("<svg").Attr("x", x).Attr("y", y).Attr("width", std::max(0, w));
    Attr("height", std::max(0, h)).Raw(" overflow=\"hidden\">");
}

} // namespace app::web
