/*
 * Checks how text is measured in pixels, first by the free functions on a bare font and then
 * through canvases and labels. The parameterized cases pin widths for given strings, font heights
 * and styles; the later tests rely on the same numbers, such as 6 for a "0" in the default font
 * and 7 at size 10. Labels add their own rules on top: they resize when the caption or font
 * changes, and take the form's font until theirs is changed. The tests with a form use the UI
 * fixture, while the others need no window.
 */
#include "platform/app/uifixture.h"
#include "platform/controls/canvas.h"
#include "platform/controls/form.h"
#include "platform/controls/label.h"
#include "platform/controls/textmetrics.h"
#include "platform/rtl/exceptions.h"

#include <memory>

namespace {

// One row of the width tables. A negative Height gives the character height and a positive one the
// height of the whole cell, so -11 and 13 stand for the same font size here and both expect 6 for
// "0".
struct WidthCase {
    const char* Text;
    int Height; // font height
    bool Bold;
    int Expected; // pixels
};

// Both tables below feed this one suite; a new case is just another row.
class TextWidths : public ::testing::TestWithParam<WidthCase> {};

TEST_P(TextWidths, FollowTheBuiltInTableScaledByTheFontHeight) {
    const WidthCase c = GetParam();
    TFont font;
    font.SetHeight(c.Height);
    if (c.Bold)
        font.SetStyle(FontStyleBit(fsBold));
    EXPECT_EQ(TextWidthOf(font, c.Text), c.Expected);
}

// Widths add up per character: ten digits of 6 make 60. Bold adds one pixel to each, so "00" gives
// 2 * (6 + 1) = 14. The two bytes C3 A9 are a single UTF-8 character and count once, giving 6. At
// height -22, twice the default, "0" doubles to 12.
INSTANTIATE_TEST_SUITE_P(
    Table, TextWidths,
    ::testing::Values(WidthCase{"0", -11, false, 6}, WidthCase{"0123456789", -11, false, 60},
                      WidthCase{"Label1", -11, false, 32}, WidthCase{"iiii", -11, false, 8},
                      WidthCase{"W", -11, false, 11}, WidthCase{"", -11, false, 0},
                      WidthCase{"a\r\nb", -11, false, 12}, WidthCase{"\xC3\xA9", -11, false, 6},
                      WidthCase{"0", -13, false, 7}, WidthCase{"0", -22, false, 12},
                      WidthCase{"0", 13, false, 6}, WidthCase{"00", -11, true, 14}));

// Characters as the fall-back faces draw them: East Asian wide ones twice the average Latin
// width, combining marks on the letter before them.
INSTANTIATE_TEST_SUITE_P(
    WideAndZeroWidth, TextWidths,
    ::testing::Values(WidthCase{"\u540D\u79F0", -11, false, 24},         // ideographs
                      WidthCase{"\u30C6\uD55C", -11, false, 24},         // katakana, Hangul
                      WidthCase{"\uFF21\uFF22", -11, false, 24},         // full-width Latin
                      WidthCase{"Name\u540D", -11, false, 40},           // mixed with Latin
                      WidthCase{"e\u0301\u200B", -11, false, 6},         // combining, zero width
                      WidthCase{"\U00020000", -11, false, 12},           // beyond the BMP
                      WidthCase{"\u540D", -22, false, 24},               // scaled
                      WidthCase{"\u540D", -11, true, 13},                // bold
                      WidthCase{"\u00E9\u0416\u05D0", -11, false, 18})); // narrow non-Latin

TEST(TextHeights, AreThirteenPixelsForTheDefaultFontAndScaleWithSize) {
    TFont font;
    EXPECT_EQ(font.Name(), "MS Sans Serif");
    EXPECT_EQ(font.Height(), -11);
    EXPECT_EQ(font.Size(), 8);
    EXPECT_EQ(TextHeightOf(font), 13);
    // Setting a size stores a negative height, in agreement with size * 96 / 72 rounded: 10 gives
    // 13.33 and so -13, and 12 gives -16.
    font.SetSize(10);
    EXPECT_EQ(font.Height(), -13);
    EXPECT_EQ(TextHeightOf(font), 15);
    font.SetSize(12);
    EXPECT_EQ(font.Height(), -16);
    EXPECT_EQ(TextHeightOf(font), 19);
}

class Measuring : public UiTest {};

TEST_F(Measuring, APlainCanvasMeasuresOnlyWithAHandleItMayBorrow) {
    TForm form(nullptr);
    TCanvas canvas;
    // Without a handle there is no device to measure on, so the call throws instead of returning
    // 0.
    EXPECT_THROW(canvas.TextWidth("0"), EInvalidOperation);
    const HDC dc = form.Canvas()->Handle();
    ASSERT_NE(dc, 0u);
    canvas.SetHandle(dc);
    TFont big;
    big.SetSize(10);
    canvas.SetFont(&big);
    // The canvas measures with its own font, not with that of the form whose handle it borrows: 7
    // and 15 are the values for size 10.
    EXPECT_EQ(canvas.TextWidth("0"), 7);
    EXPECT_EQ(canvas.TextHeight("0"), 15);
    // Setting 0 only lets go of the borrowed handle. The form's canvas keeps it and still measures
    // with its own default font, hence 6 below.
    canvas.SetHandle(0);
    EXPECT_EQ(form.Canvas()->Handle(), dc) << "the window keeps its device context";
    EXPECT_EQ(form.Canvas()->TextWidth("0"), 6);
}

TEST_F(Measuring, ALabelSizesItselfToItsCaption) {
    TForm form(nullptr);
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    EXPECT_EQ(label->Width(), 65) << "the class's size until a caption is set";
    EXPECT_EQ(label->Height(), 17);
    // Naming the label also gives it a caption, and that makes it shrink from 65 by 17 to the size
    // of its text.
    label->SetName("Label1");
    EXPECT_EQ(label->Caption(), "Label1");
    EXPECT_EQ(label->Width(), 32);
    EXPECT_EQ(label->Height(), 13);
    // Each line takes 13 pixels, so two make 26; the width is that of the longer line.
    label->SetCaption("Your\r\nE-mail address:");
    EXPECT_EQ(label->Height(), 26);
    EXPECT_EQ(label->Width(), TextWidthOf(*label->Font(), "E-mail address:"));
    // A single & marks the shortcut letter and takes no room, and && is drawn as one &, so the
    // width is that of "Name & co".
    label->SetCaption("&Name && co");
    EXPECT_EQ(label->Width(), TextWidthOf(*label->Font(), "Name & co"));
    label->SetCaption("");
    EXPECT_EQ(label->Width(), 3) << "an empty caption measures as a blank";
    // Changing the font object in place is enough to resize the label; no new caption is needed.
    label->Font()->SetSize(10);
    EXPECT_EQ(label->Height(), 15);
    const int width = label->Width();
    // With automatic sizing off, the ten digits leave the width as it was, although they need far
    // more room.
    label->SetAutoSize(false);
    label->SetCaption("0000000000");
    EXPECT_EQ(label->Width(), width);
}

TEST_F(Measuring, ARightJustifiedLabelKeepsItsRightEdge) {
    TForm form(nullptr);
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    label->SetAlignment(taRightJustify);
    label->SetCaption("00");
    // "00" is 12 wide, so Left becomes 88. When the caption grows to 24, Left has to move to 76
    // for the right edge to stay at 100.
    label->SetLeft(100 - label->Width());
    label->SetCaption("0000");
    EXPECT_EQ(label->Left() + label->Width(), 100);
    EXPECT_EQ(label->Width(), 24);
}

TEST_F(Measuring, ChildrenFollowTheFormsFontUntilGivenTheirOwn) {
    TForm form(nullptr);
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    label->SetCaption("0");
    // The form's font is changed after the label was placed, so the change has to travel down to
    // it and resize it.
    form.Font()->SetSize(10);
    EXPECT_TRUE(label->ParentFont());
    EXPECT_EQ(label->Font()->Height(), -13);
    EXPECT_EQ(label->Width(), 7);
    // Touching the label's font cuts the link to the form. It keeps the size 10 it had taken over,
    // so a bold "0" is 7 + 1 = 8 wide, and the form's return to size 8 no longer reaches it.
    label->Font()->SetStyle(FontStyleBit(fsBold));
    EXPECT_FALSE(label->ParentFont());
    form.Font()->SetSize(8);
    EXPECT_EQ(label->Font()->Height(), -13);
    EXPECT_EQ(label->Width(), 8);
}

} // namespace
