#include "app/web/svg/painters.h"
#include "app/web/svg/pictures.h"

#include "platform/classes/typinfo.h"
#include "platform/controls/bevel.h"
#include "platform/controls/button.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/combobox.h"
#include "platform/controls/dbgrid.h"
#include "platform/controls/dbimage.h"
#include "platform/controls/dblookup.h"
#include "platform/controls/edit.h"
#include "platform/controls/font.h"
#include "platform/controls/groupbox.h"
#include "platform/controls/hotkey.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/controls/listbox.h"
#include "platform/controls/memo.h"
#include "platform/controls/menuitem.h"
#include "platform/controls/pagecontrol.h"
#include "platform/controls/panel.h"
#include "platform/controls/radiobutton.h"
#include "platform/controls/radiogroup.h"
#include "platform/controls/textmetrics.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace app::web {

namespace {

// The published text of a control: Caption for labels, buttons and panels, Text for edits.
std::string TextOf(const TControl& control) {
    for (const char* name : {"Caption", "Text"})
        if (const TPropInfo* prop = GetPropInfo(&control, name); prop && prop->Kind() == tkString)
            return GetStrProp(const_cast<TControl*>(&control), prop);
    return {};
}

// What a data-aware edit shows in the designer: its name, as the original designer does while
// no data is there to show.
std::string ShownText(const TControl& control) {
    std::string text = TextOf(control);
    if (text.empty() && Designing(control) && GetPropInfo(&control, "DataField"))
        text = control.Name();
    return text;
}

// Where a windowed control's children and contents go, in its window coordinates; the whole
// control for a graphic one.
TRect ClientArea(const TControl& control, int w, int h) {
    if (auto* windowed = dynamic_cast<const TWinControl*>(&control))
        return windowed->ClientAreaInWindow();
    return Bounds(0, 0, w, h);
}

// The sunken client edge of a control with a single border, drawn where the control's frame
// takes its 2 pixels; none for a control without one.
void ClientEdge(TPaintContext& p, const TControl& control, int w, int h) {
    if (ClientArea(control, w, h).Left > 0)
        p.Svg.Sunken(0, 0, w, h);
}

void LabelLook(TPaintContext& p, TCustomLabel& label, int w, int h) {
    if (!label.Transparent())
        p.Svg.Rect(0, 0, w, h, CssColor(label.Color()));
    const std::string text = ShownText(label);
    const TFont& font = *label.Font();
    // The lines by the rules the label's own size was measured with.
    const std::vector<std::string> lines =
        CaptionLines(font, text, label.ShowAccelChar(), label.WordWrap(), w);
    const int line = TextHeightOf(font);
    const std::string color = CssColor(label.EnabledInChain() ? font.Color() : clGray);
    int y = 0;
    for (const std::string& shown : lines) {
        switch (label.Alignment()) {
        case taLeftJustify:
            p.Svg.Text(0, y, shown, font, color);
            break;
        case taRightJustify:
            p.Svg.Text(w, y, shown, font, color, "end");
            break;
        case taCenter:
            p.Svg.Text(w / 2, y, shown, font, color, "middle");
            break;
        }
        y += line;
    }
    if (Designing(label) && text.empty())
        p.Svg.Rect(0, 0, w, h, "none", kShadow);
}

void ButtonLook(TPaintContext& p, TButton& button, int w, int h) {
    ButtonFace(p, button.Default(), w, h);
    const TFont& font = *button.Font();
    p.Svg.Text(w / 2, (h - TextHeightOf(font)) / 2, StripHotkey(button.Caption()), font,
               CssColor(button.EnabledInChain() ? font.Color() : clGray), "middle");
}

void CheckLook(TPaintContext& p, TControl& control, const std::string& caption, bool checked,
               bool round, TAlignment alignment, int w, int h, bool grayed = false) {
    const TFont& font = *control.Font();
    const int box = 13;
    const int top = (h - box) / 2;
    const int boxLeft = alignment == taLeftJustify ? w - box : 0;
    if (round) {
        p.Svg.Raw("<circle").Attr("cx", boxLeft + 6).Attr("cy", top + 6);
        p.Svg.Raw(" r=\"5.5\" fill=\"#fff\" stroke=\"#808080\"/>");
        if (checked)
            p.Svg.Raw("<circle").Attr("cx", boxLeft + 6).Attr("cy", top + 6).Raw(" r=\"2\"/>");
    } else {
        // A grayed box, neither checked nor unchecked, shows a grey tick on the face colour.
        p.Svg.Rect(boxLeft, top, box, box, grayed ? kFace : "#ffffff");
        p.Svg.Sunken(boxLeft, top, box, box);
        if (checked || grayed)
            p.Svg.Raw("<path")
                .Attr("d", MoveTo(boxLeft + 3, top + 6) + "l2 3l5 -6")
                .Raw(grayed ? " fill=\"none\" stroke=\"#808080\" stroke-width=\"1.6\"/>"
                            : " fill=\"none\" stroke=\"#000\" stroke-width=\"1.6\"/>");
    }
    const std::string color = CssColor(control.EnabledInChain() ? font.Color() : clGray);
    const int textTop = (h - TextHeightOf(font)) / 2;
    if (alignment == taLeftJustify)
        p.Svg.Text(0, textTop, caption, font, color);
    else
        p.Svg.Text(box + 4, textTop, caption, font, color);
}

void GroupLook(TPaintContext& p, TControl& control, int w, int h) {
    p.Svg.Rect(0, 0, w, h, CssColor(control.Color()));
    const TFont& font = *control.Font();
    const int line = TextHeightOf(font);
    p.Svg.Etched(0, line / 2, w, h - line / 2);
    const std::string caption = StripHotkey(TextOf(control));
    if (!caption.empty()) {
        p.Svg.Rect(6, 0, TextWidthOf(font, caption) + 4, line, CssColor(control.Color()));
        p.Svg.Text(8, 0, caption, font, CssColor(font.Color()));
    }
}

void RadioGroupLook(TPaintContext& p, TCustomRadioGroup& group, int w, int h) {
    GroupLook(p, group, w, h);
    for (int i = 0; i < group.Items()->Count(); ++i) {
        // Where the group takes a press for the item.
        const TRect r = group.ItemRect(i);
        p.Svg.Raw("<g").Attr("transform", Translate(r.Left, r.Top));
        p.Svg.Raw(">");
        CheckLook(p, group, StripHotkey((*group.Items())[i]), i == group.ItemIndex(), true,
                  taRightJustify, r.Width(), r.Height());
        p.Svg.Raw("</g>");
    }
}

void PanelLook(TPaintContext& p, TCustomPanel& panel, int w, int h) {
    p.Svg.Rect(0, 0, w, h, CssColor(panel.Color()));
    ClientEdge(p, panel, w, h);
    // The bevels lie inside the border, around the client area.
    int inset = panel.ClientAreaInWindow().Left;
    auto bevel = [&](TBevelCut cut) {
        if (cut == bvNone)
            return;
        for (int i = 0; i < panel.BevelWidth(); ++i, ++inset) {
            if (cut == bvRaised)
                p.Svg.Edge(inset, inset, w - 2 * inset, h - 2 * inset, kLight, kShadow);
            else if (cut == bvLowered)
                p.Svg.Edge(inset, inset, w - 2 * inset, h - 2 * inset, kShadow, kLight);
        }
    };
    bevel(panel.BevelOuter());
    bevel(panel.BevelInner());
    const TFont& font = *panel.Font();
    const std::string caption = StripHotkey(TextOf(panel));
    const int y = (h - TextHeightOf(font)) / 2;
    const std::string color = CssColor(font.Color());
    switch (panel.Alignment()) {
    case taLeftJustify:
        p.Svg.Text(inset + 2, y, caption, font, color);
        break;
    case taRightJustify:
        p.Svg.Text(w - inset - 2, y, caption, font, color, "end");
        break;
    case taCenter:
        p.Svg.Text(w / 2, y, caption, font, color, "middle");
        break;
    }
}

// The buttons of VisibleButtons alone, sharing the width.
void NavigatorLook(TPaintContext& p, TButtonSet visible, int w, int h) {
    static constexpr std::array<const char*, 10> kGlyphs = {"|◀", "◀", "▶", "▶|", "+",
                                                            "−",  "▲", "✓", "✗",  "↻"};
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < kGlyphs.size(); ++i)
        if (visible & (1u << i))
            shown.push_back(i);
    const int count = static_cast<int>(shown.size());
    const TFont font;
    for (int i = 0; i < count; ++i) {
        const int x = i * w / count;
        const int bw = (i + 1) * w / count - x;
        p.Svg.Rect(x, 0, bw, h, kFace);
        p.Svg.Raised(x, 0, bw, h);
        p.Svg.Text(x + bw / 2, (h - 13) / 2, kGlyphs[shown[static_cast<std::size_t>(i)]], font,
                   kDarkShadow, "middle");
    }
}

void ComboLook(TPaintContext& p, TControl& control, const std::string& text, int w, int h) {
    const bool enabled = control.EnabledInChain();
    p.Svg.Rect(0, 0, w, h, enabled ? CssColor(control.Color()) : kFace);
    p.Svg.Sunken(0, 0, w, h);
    const int button = std::min(16, std::max(0, w - 4));
    DropDownButton(p, button, w, h, enabled ? "#000" : kShadow);
    const TFont& font = *control.Font();
    p.Svg.Viewport(3, 2, w - button - 6, h - 4);
    if (p.ShowsFocus(control) && !text.empty()) {
        p.Svg.Rect(0, 1, TextWidthOf(font, text) + 2, h - 6, kHighlight);
        p.Svg.Text(1, (h - 4 - TextHeightOf(font)) / 2, text, font, kLight);
    } else {
        p.Svg.Text(1, (h - 4 - TextHeightOf(font)) / 2, text, font,
                   CssColor(enabled ? font.Color() : clGray));
    }
    p.Svg.EndViewport();
}

void ListLook(TPaintContext& p, TControl& control, int w, int h) {
    p.Svg.Rect(0, 0, w, h, CssColor(control.Color()));
    ClientEdge(p, control, w, h);
    const TRect client = ClientArea(control, w, h);
    const TFont& font = *control.Font();
    p.Svg.Viewport(client.Left, client.Top, client.Width(), client.Height());
    auto* list = dynamic_cast<TCustomListBox*>(&control);
    if (!list) {
        if (Designing(control))
            p.Svg.Text(2, 1, control.Name(), font, CssColor(font.Color()));
        p.Svg.EndViewport();
        return;
    }
    const bool focused = p.ShowsFocus(*list);
    ListItems(p, *list, client.Height(), [&](int i, const TRect& r) {
        const bool selected = list->MultiSelect() ? list->Selected(i) : i == list->ItemIndex();
        if (selected)
            p.Svg.Rect(r.Left, r.Top, r.Width(), r.Height(), kHighlight);
        p.Svg.Text(r.Left + 2, r.Top + (r.Height() - TextHeightOf(font)) / 2, (*list->Items())[i],
                   font, selected ? kLight : CssColor(font.Color()));
        if (list->ItemMarked(i)) {
            // A check at the item's end, in the item's text colour.
            std::string path = "M";
            path += std::to_string(r.Right - 12);
            path += ' ';
            path += std::to_string(r.Top + r.Height() / 2);
            path += "l3 3l5 -6";
            const std::string colour = selected ? kLight : CssColor(font.Color());
            p.Svg.Raw("<path")
                .Attr("d", path)
                .Raw(" fill=\"none\" stroke=\"")
                .Raw(colour)
                .Raw("\" stroke-width=\"1.5\"/>");
        }
        if (focused && i == list->ItemIndex())
            p.Svg.Raw("<rect")
                .Attr("x", r.Left)
                .Attr("y", r.Top)
                .Attr("width", r.Width() - 1)
                .Attr("height", r.Height() - 1)
                .Raw(" fill=\"none\" stroke=\"#808080\" stroke-dasharray=\"1 1\"/>");
    });
    p.Svg.EndViewport();
}

void EditLook(TPaintContext& p, TControl& control, const std::vector<std::string>& lines, int w,
              int h) {
    const bool enabled = control.EnabledInChain();
    p.Svg.Rect(0, 0, w, h, enabled ? CssColor(control.Color()) : kFace);
    ClientEdge(p, control, w, h);
    const TRect client = ClientArea(control, w, h);
    const TFont& font = *control.Font();
    const int line = TextHeightOf(font);
    // The text starts a pixel in from the client area's left.
    p.Svg.Viewport(client.Left + 1, client.Top, client.Width() - 1, client.Height());
    const bool single = lines.size() == 1;
    int y = single ? std::max(0, (client.Height() - line) / 2) : 0;
    for (const std::string& text : lines) {
        p.Svg.Text(0, y, text, font, CssColor(enabled ? font.Color() : clGray));
        y += line;
    }
    if (p.ShowsFocus(control)) {
        // The caret after the text of the last line.
        const int x = lines.empty() ? 0 : TextWidthOf(font, lines.back());
        p.Svg.Rect(x, y - line, 1, line, "#000000");
    }
    p.Svg.EndViewport();
}

// The grid's titles: the indicator's corner, then each visible column Width wide with its
// title, lines between the columns down the grid.
void ColumnsLook(TPaintContext& p, TDBGrid& grid, int w, int h, int row) {
    const TFont& font = *grid.Font();
    p.Svg.Rect(0, 0, 11, h, kFace);
    p.Svg.Raised(0, 0, 11, row);
    int x = 11;
    for (int i = 0; i < grid.Columns()->Count() && x < w; ++i) {
        const TColumn* column = grid.Columns()->ItemAs<TColumn>(i);
        if (!column->Visible())
            continue;
        const int cw = std::max(0, column->Width());
        p.Svg.Rect(x, 0, cw, row, kFace);
        p.Svg.Raised(x, 0, cw, row);
        p.Svg.Viewport(x + 2, 0, std::max(0, cw - 4), row);
        p.Svg.Text(0, (row - TextHeightOf(font)) / 2, column->ShownTitle(), font,
                   CssColor(font.Color()));
        p.Svg.EndViewport();
        x += cw + 1;
        p.Svg.VLine(x - 1, row, h, "#c0c0c0");
    }
    for (int y = row; y < h; y += row)
        p.Svg.HLine(0, y, std::min(w, x), "#c0c0c0");
}

void GridLook(TPaintContext& p, TControl& control, int w, int h) {
    p.Svg.Rect(0, 0, w, h, CssColor(control.Color()));
    ClientEdge(p, control, w, h);
    const TRect client = ClientArea(control, w, h);
    const int row = 18;
    p.Svg.Viewport(client.Left, client.Top, client.Width(), client.Height());
    if (auto* grid = dynamic_cast<TDBGrid*>(&control); grid && grid->Columns()->Count() > 0) {
        ColumnsLook(p, *grid, w, h, row);
        p.Svg.EndViewport();
        return;
    }
    p.Svg.Rect(0, 0, w, row, kFace);
    p.Svg.Rect(0, 0, 11, h, kFace);
    for (int y = row; y < h; y += row)
        p.Svg.HLine(0, y, w, "#c0c0c0");
    for (int x = 11; x < w; x += 64)
        p.Svg.VLine(x, 0, h, "#c0c0c0");
    p.Svg.EndViewport();
}

void PageControlLook(TPaintContext& p, TPageControl& pages, int w, int h) {
    const TFont& font = *pages.Font();
    // The frame runs round the sheets, just below the tabs (the Lazarus library's are taller);
    // without tabs it is the whole control's.
    const int tabHeight = pages.LclLayout() ? pages.DisplayRect().Top - 2 : TextHeightOf(font) + 7;
    const int frameTop = pages.ShowTabs() ? tabHeight - 2 : 0;
    p.Svg.Rect(0, 0, w, h, kFace);
    // Tabs along another side leave the frame that side's room instead.
    const TRect sheets = pages.DisplayRect();
    switch (pages.ShowTabs() ? pages.TabPosition() : tpTop) {
    case tpBottom:
        p.Svg.Raised(0, 0, w, h - frameTop);
        break;
    case tpLeft:
        p.Svg.Raised(sheets.Left - sheets.Top, 0, w - sheets.Left + sheets.Top, h);
        break;
    case tpRight:
        p.Svg.Raised(0, 0, sheets.Right + sheets.Top, h);
        break;
    default:
        p.Svg.Raised(0, frameTop, w, h - frameTop);
    }
    for (int i = 0; i < pages.PageCount(); ++i) {
        // Where the page control takes a press for the page.
        const TRect tab = pages.TabRect(i);
        if (tab.Width() <= 0)
            continue;
        TabLook(p, i, tab, [&] {
            const int x = tab.Left;
            const int y = tab.Top;
            int textLeft = x + 6;
            if (const TTabSheet* sheet = pages.Pages(i);
                pages.Images() && sheet->ImageIndex() >= 0) {
                // The image before the caption, in the room the tab keeps for it.
                if (const TShownImageRef image =
                        ShownListImage(pages.Images()->ImageData(), sheet->ImageIndex()))
                    DrawImage(p.Svg, *image, x + 6, y + (tab.Height() - image->Height) / 2,
                              image->Width, image->Height);
                textLeft += pages.Images()->Width() + 3;
            }
            const std::string caption = StripHotkey(pages.Pages(i)->Caption());
            p.Svg.Text(textLeft, y + 3, caption, font, CssColor(font.Color()), "start",
                       TabCaptionWidthOf(font, caption, pages.LclLayout()));
        });
    }
}

void BevelLook(TPaintContext& p, TBevel& bevel, int w, int h) {
    const bool lowered = bevel.Style() == bsLowered;
    const char* first = lowered ? kShadow : kLight;
    const char* second = lowered ? kLight : kShadow;
    switch (bevel.Shape()) {
    case bsBox:
        p.Svg.Edge(0, 0, w, h, first, second);
        break;
    case bsFrame:
        p.Svg.Rect(0, 0, w - 1, h - 1, "none", first);
        p.Svg.Rect(1, 1, w - 1, h - 1, "none", second);
        break;
    case bsTopLine:
        p.Svg.HLine(0, 0, w, first);
        p.Svg.HLine(0, 1, w, second);
        break;
    case bsBottomLine:
        p.Svg.HLine(0, h - 2, w, first);
        p.Svg.HLine(0, h - 1, w, second);
        break;
    case bsLeftLine:
        p.Svg.VLine(0, 0, h, first);
        p.Svg.VLine(1, 0, h, second);
        break;
    case bsRightLine:
        p.Svg.VLine(w - 2, 0, h, first);
        p.Svg.VLine(w - 1, 0, h, second);
        break;
    case bsSpacer:
        if (Designing(bevel))
            p.Svg.Rect(0, 0, w - 1, h - 1, "none", kShadow);
        break;
    }
}

void PictureLook(TPaintContext& p, TControl& control, int w, int h, bool framed) {
    if (framed) {
        p.Svg.Rect(0, 0, w, h, CssColor(control.Color()));
        ClientEdge(p, control, w, h);
    } else {
        DesignOutline(p, control, w, h);
    }
    // A small landscape: the usual sign of a picture that is not loaded.
    const int cx = w / 2;
    const int cy = h / 2;
    p.Svg.Raw("<path").Attr("d", MoveTo(cx - 9, cy + 6) + "l6 -8l4 5l3 -3l5 6z");
    p.Svg.Raw(" fill=\"#808080\"/>");
}

void UnknownLook(TPaintContext& p, TControl& control, int w, int h) {
    p.Svg.Rect(0, 0, w, h, CssColor(control.Color()));
    DashedOutline(p, w, h);
    p.Svg.Text(3, 2, control.ClassName(), *control.Font(), kShadow);
}

void CheckBoxLook(TPaintContext& p, TCustomCheckBox& check, int w, int h) {
    CheckLook(p, check, StripHotkey(TextOf(check)), check.Checked(), false, check.Alignment(), w, h,
              check.State() == cbGrayed);
}

void RadioButtonLook(TPaintContext& p, TRadioButton& radio, int w, int h) {
    CheckLook(p, radio, StripHotkey(TextOf(radio)), radio.Checked(), true, radio.Alignment(), w, h);
}

void ComboBoxLook(TPaintContext& p, TCustomComboBox& combo, int w, int h) {
    ComboLook(p, combo, TextOf(combo), w, h);
}

void LookupComboLook(TPaintContext& p, TControl& control, int w, int h) {
    ComboLook(p, control, ShownText(control), w, h);
}

void MemoLook(TPaintContext& p, TCustomMemo& memo, int w, int h) {
    std::vector<std::string> lines;
    for (int i = 0; i < memo.Lines()->Count(); ++i)
        lines.push_back((*memo.Lines())[i]);
    if (lines.empty() && Designing(memo))
        lines.push_back(memo.Name());
    EditLook(p, memo, lines, w, h);
}

void SingleLineEditLook(TPaintContext& p, TControl& edit, int w, int h) {
    EditLook(p, edit, {ShownText(edit)}, w, h);
}

// The picture where the image puts it: stretched to the whole control (keeping its shape when
// Proportional), else at its own size, centred or at the top left, clipped to the control.
void ImageLook(TPaintContext& p, TImage& image, int w, int h) {
    const TShownImageRef shown = ShownPicture(
        image.Picture()->Data(), image.Transparent() ? TSeeThrough::BottomLeft : TSeeThrough::None);
    if (!shown) {
        PictureLook(p, image, w, h, false);
        return;
    }
    int dw = shown->Width;
    int dh = shown->Height;
    if (image.Stretch() || (image.Proportional() && (dw > w || dh > h))) {
        dw = w;
        dh = h;
        if (image.Proportional() && shown->Width > 0 && shown->Height > 0) {
            if (int64_t{w} * shown->Height < int64_t{h} * shown->Width)
                dh = static_cast<int>(int64_t{w} * shown->Height / shown->Width);
            else
                dw = static_cast<int>(int64_t{h} * shown->Width / shown->Height);
        }
    }
    const bool center = image.Center();
    DrawImage(p.Svg, *shown, center ? (w - dw) / 2 : 0, center ? (h - dh) / 2 : 0, dw, dh);
    DesignOutline(p, image, w, h);
}

void DBImageLook(TPaintContext& p, TControl& image, int w, int h) {
    PictureLook(p, image, w, h, true);
}

void TabSheetLook(TPaintContext& p, TControl& sheet, int w, int h) {
    p.Svg.Rect(0, 0, w, h, CssColor(sheet.Color()));
}

void NavigatorButtonsLook(TPaintContext& p, TDBNavigator& navigator, int w, int h) {
    NavigatorLook(p, navigator.VisibleButtons(), w, h);
}

TPainterRegistry MakeControlPainters() {
    TPainterRegistry r;
    r.Add(TControl::ClassInfo(), UnknownLook);
    r.Add(TCustomLabel::ClassInfo(), As<TCustomLabel, LabelLook>);
    r.Add(TBevel::ClassInfo(), As<TBevel, BevelLook>);
    r.Add(TImage::ClassInfo(), As<TImage, ImageLook>);
    r.Add(TButton::ClassInfo(), As<TButton, ButtonLook>);
    r.Add(TCustomCheckBox::ClassInfo(), As<TCustomCheckBox, CheckBoxLook>);
    r.Add(TRadioButton::ClassInfo(), As<TRadioButton, RadioButtonLook>);
    r.Add(TCustomGroupBox::ClassInfo(), GroupLook);
    r.Add(TCustomRadioGroup::ClassInfo(), As<TCustomRadioGroup, RadioGroupLook>);
    r.Add(TCustomPanel::ClassInfo(), As<TCustomPanel, PanelLook>);
    r.Add(TDBNavigator::ClassInfo(), As<TDBNavigator, NavigatorButtonsLook>);
    r.Add(TCustomComboBox::ClassInfo(), As<TCustomComboBox, ComboBoxLook>);
    r.Add(TDBLookupComboBox::ClassInfo(), LookupComboLook);
    r.Add(TDBLookupCombo::ClassInfo(), LookupComboLook);
    r.Add(TCustomListBox::ClassInfo(), ListLook);
    r.Add(TDBLookupListBox::ClassInfo(), ListLook);
    r.Add(TDBLookupList::ClassInfo(), ListLook);
    r.Add(TCustomEdit::ClassInfo(), SingleLineEditLook);
    r.Add(TCustomMemo::ClassInfo(), As<TCustomMemo, MemoLook>);
    r.Add(TDBGrid::ClassInfo(), GridLook);
    r.Add(TPageControl::ClassInfo(), As<TPageControl, PageControlLook>);
    r.Add(TTabSheet::ClassInfo(), TabSheetLook);
    r.Add(TDBImage::ClassInfo(), DBImageLook);
    AddCommonControlPainters(r);
    AddLibraryControlPainters(r);
    return r;
}

} // namespace

const TPainterRegistry& ControlPainters() {
    static const TPainterRegistry painters = MakeControlPainters();
    return painters;
}

} // namespace app::web
