#pragma once
// Text measurement from built-in advance-width tables, so that layout is the same on every
// machine. One table exists, for "MS Sans Serif" at height -11 (a "0" is 6 pixels wide, a line
// 13 pixels high); every face is measured with it, scaled by the font's character height, with
// one extra pixel per character for bold.

#include "platform/windows/wintypes.h"

#include <string>
#include <string_view>
#include <vector>

class TFont;

// Width in pixels of a single line of text: each character's advance, control characters
// counting nothing, characters outside ASCII counting as the average width times their cells
// (charcells.h: East Asian wide characters twice, combining marks nothing).
int TextWidthOf(const TFont& Font, std::string_view Text);
// Height of one line of text in the font.
int TextHeightOf(const TFont& Font);
// Width of a tab's caption. The Lazarus library draws its tabs in its own font, about a third
// wider than the table measures; its tabs are made for that width, and the picture draws the
// caption to it, so that a long caption shows whole.
int TabCaptionWidthOf(const TFont& Font, std::string_view Text, bool Lcl);

// The extent of a caption as a label draws it: lines broken at CR, LF or CR LF; with
// ShowAccelChar an "&" marks the next character and "&&" shows one "&"; with WordWrap lines
// are also broken at blanks to fit MaxWidth. An empty text measures as one blank, as the
// system's text-drawing call does.
TSize MeasureCaption(const TFont& Font, std::string_view Text, bool ShowAccelChar, bool WordWrap,
                     int MaxWidth);
// The lines of a caption as a label draws them, by the same rules; an empty text is one empty
// line.
std::vector<std::string> CaptionLines(const TFont& Font, std::string_view Text, bool ShowAccelChar,
                                      bool WordWrap, int MaxWidth);
