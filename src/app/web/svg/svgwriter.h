#pragma once
// The markup of the pictures: an SVG writer that appends to a string (numbers and attributes
// without a detour through streams), the classic desktop's colours and the shapes its controls
// are drawn with (raised, sunken and etched edges, one line of text measured with the layout's
// own tables).

#include "platform/controls/controltypes.h"

#include <string>
#include <string_view>

class TFont;

namespace app::web {

inline constexpr const char* kFontFamily = "'MS Sans Serif',Tahoma,Arial,sans-serif";
inline constexpr const char* kFace = "#d4d0c8";
inline constexpr const char* kShadow = "#808080";
inline constexpr const char* kDarkShadow = "#404040";
inline constexpr const char* kLight = "#ffffff";
inline constexpr const char* kHighlight = "#0a246a";

// "#rrggbb" for a colour of the library, system colours as the classic desktop shows them;
// "none" for clNone.
std::string CssColor(TColor color);

// "M x y": the start of a path.
std::string MoveTo(int x, int y);
// "translate(x,y)".
std::string Translate(int x, int y);

class TSvg {
public:
    explicit TSvg(std::string& out) : FOut(out) {}

    TSvg& Raw(std::string_view text) {
        FOut += text;
        return *this;
    }
    TSvg& Num(int value);
    TSvg& Attr(std::string_view name, int value);
    // The value escaped for XML.
    TSvg& Attr(std::string_view name, std::string_view value);
    // Text escaped for XML; control characters, which XML does not allow, left out.
    TSvg& Escaped(std::string_view text);

    void Rect(int x, int y, int w, int h, std::string_view fill, std::string_view stroke = {});
    // A one-pixel line along pixel centres, as the system's line drawing covers them.
    void HLine(int x, int y, int w, std::string_view color) { Rect(x, y, w, 1, color); }
    void VLine(int x, int y, int h, std::string_view color) { Rect(x, y, 1, h, color); }

    // A frame of one-pixel lines: top and left in one colour, bottom and right in another.
    void Edge(int x, int y, int w, int h, std::string_view topLeft, std::string_view bottomRight);
    void Raised(int x, int y, int w, int h);
    void Sunken(int x, int y, int w, int h);
    void Etched(int x, int y, int w, int h);
    // A rectangle's outline along the pixels inside it.
    void Outline(int x, int y, int w, int h, std::string_view color) {
        Edge(x, y, w, h, color, color);
    }

    // One line of text, its top at y; anchor "start", "middle" or "end" at x. It fills length
    // pixels, or the width it measures when length is 0.
    void Text(int x, int y, std::string_view text, const TFont& font, std::string_view color,
              std::string_view anchor = "start", int length = 0);

    // A clipping viewport with its own coordinates; close with EndViewport.
    void Viewport(int x, int y, int w, int h);
    void EndViewport() { Raw("</svg>"); }

private:
    std::string& FOut;
};

} // namespace app::web
