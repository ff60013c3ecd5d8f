// The painters of the further classes both libraries have (static texts, paint boxes, check
// list boxes, spin edits, edits with a button, control bars, calendars, notebooks, value
// lists), each drawing its control alone.

#include "app/web/svg/painters.h"
#include "app/web/svg/pictures.h"

#include "platform/controls/calendar.h"
#include "platform/controls/checklistbox.h"
#include "platform/controls/controlbar.h"
#include "platform/controls/editbutton.h"
#include "platform/controls/font.h"
#include "platform/controls/hotkey.h"
#include "platform/controls/notebook.h"
#include "platform/controls/paintbox.h"
#include "platform/controls/spinedit.h"
#include "platform/controls/statictext.h"
#include "platform/controls/textmetrics.h"
#include "platform/controls/valuelisteditor.h"
#include "platform/rtl/datetime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace app::web {

namespace {

// A check box's square at x, y: ticked when checked, ticked in grey over grey when grayed.
void CheckSquare(TPaintContext& p, int x, int y, TCheckBoxState state, bool enabled) {
    const bool grayed = state == cbGrayed;
    p.Svg.Rect(x, y, 13, 13, grayed || !enabled ? kFace : "#ffffff");
    p.Svg.Sunken(x, y, 13, 13);
    if (state == cbUnchecked)
        return;
    p.Svg.Raw("<path")
        .Attr("d", MoveTo(x + 3, y + 6) + "l2 3l5 -6")
        .Attr("stroke", grayed || !enabled ? kShadow : "#000")
        .Raw(" fill=\"none\" stroke-width=\"1.6\"/>");
}

// The field of an edit with a button or arrows at its right, the text in what is left.
void EditField(TPaintContext& p, TCustomEdit& edit, const std::string& text, int button, int w,
               int h) {
    const bool enabled = edit.EnabledInChain();
    p.Svg.Rect(0, 0, w, h, enabled ? CssColor(edit.Color()) : kFace);
    if (edit.BorderStyle() == bsSingle)
        p.Svg.Sunken(0, 0, w, h);
    const TFont& font = *edit.Font();
    std::string shown = text;
    if (shown.empty() && Designing(edit))
        shown = edit.Name();
    p.Svg.Viewport(3, 2, std::max(0, w - button - 6), std::max(0, h - 4));
    p.Svg.Text(0, (h - 4 - TextHeightOf(font)) / 2, shown, font, TextColor(edit));
    p.Svg.EndViewport();
}

void StaticTextLook(TPaintContext& p, TStaticText& text, int w, int h) {
    if (!text.Transparent())
        p.Svg.Rect(0, 0, w, h, CssColor(text.Color()));
    if (text.BorderStyle() == sbsSunken)
        p.Svg.Edge(0, 0, w, h, kShadow, kLight);
    else if (text.BorderStyle() == sbsSingle)
        p.Svg.Outline(0, 0, w, h, kDarkShadow);
    const int inset = text.BorderStyle() == sbsNone ? 0 : 1;
    const TFont& font = *text.Font();
    const std::vector<std::string> lines =
        CaptionLines(font, text.Caption(), text.ShowAccelChar(), false, w);
    int y = inset;
    for (const std::string& line : lines) {
        switch (text.Alignment()) {
        case taLeftJustify:
            p.Svg.Text(inset, y, line, font, TextColor(text));
            break;
        case taRightJustify:
            p.Svg.Text(w - inset, y, line, font, TextColor(text), "end");
            break;
        case taCenter:
            p.Svg.Text(w / 2, y, line, font, TextColor(text), "middle");
            break;
        }
        y += TextHeightOf(font);
    }
}

void PaintBoxLook(TPaintContext& p, TPaintBox& box, int w, int h) {
    // What the program paints is not there at design time: only the box's place.
    DesignOutline(p, box, w, h);
}

void CheckListBoxLook(TPaintContext& p, TCheckListBox& list, int w, int h) {
    p.Svg.Rect(0, 0, w, h, list.EnabledInChain() ? CssColor(list.Color()) : kFace);
    const TRect client = list.ClientAreaInWindow();
    if (client.Left > 0)
        p.Svg.Sunken(0, 0, w, h);
    const TFont& font = *list.Font();
    p.Svg.Viewport(client.Left, client.Top, client.Width(), client.Height());
    ListItems(p, list, client.Height(), [&](int i, const TRect& r) {
        CheckSquare(p, r.Left + 2, r.Top + (r.Height() - 13) / 2, list.State(i),
                    list.EnabledInChain());
        const bool selected = i == list.ItemIndex();
        const int textLeft = r.Left + 18;
        if (selected)
            p.Svg.Rect(textLeft, r.Top, std::max(0, r.Width() - 18), r.Height(), kHighlight);
        p.Svg.Text(textLeft + 2, r.Top + (r.Height() - TextHeightOf(font)) / 2, (*list.Items())[i],
                   font, selected ? kLight : TextColor(list));
    });
    p.Svg.EndViewport();
}

// The up and down arrows of a spin edit, one above the other at the right.
void SpinArrows(TPaintContext& p, const TControl& edit, int w, int h) {
    const int bw = std::min(15, std::max(0, w - 4));
    const int x = w - 2 - bw;
    const int half = (h - 4) / 2;
    const char* arrow = edit.EnabledInChain() ? "#000" : kShadow;
    for (int i = 0; i < 2; ++i) {
        const int y = 2 + i * half;
        const int bh = i == 0 ? half : h - 4 - half;
        p.Svg.Rect(x, y, bw, bh, kFace);
        p.Svg.Raised(x, y, bw, bh);
        const int cx = x + bw / 2;
        const int cy = y + bh / 2;
        p.Svg.Raw("<path")
            .Attr("d", i == 0 ? MoveTo(cx - 3, cy + 2) + "h7l-3.5 -4z"
                              : MoveTo(cx - 3, cy - 1) + "h7l-3.5 4z")
            .Attr("fill", arrow)
            .Raw("/>");
    }
}

void SpinEditLook(TPaintContext& p, TSpinEdit& edit, int w, int h) {
    EditField(p, edit, edit.Text(), 15, w, h);
    SpinArrows(p, edit, w, h);
}

void FloatSpinEditLook(TPaintContext& p, TFloatSpinEdit& edit, int w, int h) {
    EditField(p, edit, edit.Text(), 15, w, h);
    SpinArrows(p, edit, w, h);
}

// The edit, and beside it its button: the glyph, the button's caption, or the sign of what
// it chooses (a folder for a folder, three dots otherwise).
void EditButtonLook(TPaintContext& p, TCustomEditButton& edit, int w, int h) {
    const int bw = std::clamp(edit.ButtonWidth(), 0, std::max(0, w));
    const int fw = std::max(0, w - bw);
    const TFont& font = *edit.Font();
    std::string text = GetStrProp(&edit, "Text");
    EditField(p, edit, text, 0, fw, h);
    p.Svg.Raw("<g");
    p.Role("button");
    p.Svg.Raw(">");
    p.Svg.Rect(fw, 0, bw, h, kFace);
    if (!edit.Flat())
        p.Svg.Raised(fw, 0, bw, h);
    const TShownImageRef glyph = ShownPicture(edit.Glyph()->Data(), TSeeThrough::BottomLeft,
                                              std::clamp(edit.NumGlyphs(), 1, 4), 0);
    if (glyph) {
        DrawImage(p.Svg, *glyph, fw + (bw - glyph->Width) / 2, (h - glyph->Height) / 2,
                  glyph->Width, glyph->Height);
    } else if (!edit.ButtonCaption().empty()) {
        p.Svg.Text(fw + bw / 2, (h - TextHeightOf(font)) / 2, StripHotkey(edit.ButtonCaption()),
                   font, TextColor(edit), "middle");
    } else if (dynamic_cast<TDirectoryEdit*>(&edit)) {
        const int x = fw + bw / 2 - 6;
        const int y = h / 2 - 4;
        p.Svg.Raw("<path")
            .Attr("d", MoveTo(x, y) + "h4l1 1h7v8h-12z")
            .Raw(" fill=\"#e8c860\" stroke=\"#806020\"/>");
    } else {
        for (int i = -1; i <= 1; ++i)
            p.Svg.Rect(fw + bw / 2 + 3 * i - 1, h / 2 + 2, 2, 2, TextColor(edit));
    }
    p.Svg.Raw("</g>");
}

// The bar's bevels, and each control's band: a raised frame from its grip to its right end,
// the grip's two ridges at the band's left.
void ControlBarLook(TPaintContext& p, TControlBar& bar, int w, int h) {
    p.Svg.Rect(0, 0, w, h, CssColor(bar.Color()));
    if (bar.BevelOuter() == bvLowered)
        p.Svg.Edge(0, 0, w, h, kShadow, kLight);
    else if (bar.BevelOuter() == bvRaised)
        p.Svg.Edge(0, 0, w, h, kLight, kShadow);
    if (bar.BevelInner() == bvRaised)
        p.Svg.Edge(1, 1, w - 2, h - 2, kLight, kShadow);
    else if (bar.BevelInner() == bvLowered)
        p.Svg.Edge(1, 1, w - 2, h - 2, kShadow, kLight);
    const TRect client = bar.ClientAreaInWindow();
    for (int i = 0; i < bar.ControlCount(); ++i) {
        const TControl* band = bar.Controls(i);
        if (!band->Visible() && !Designing(*band))
            continue;
        const int x = client.Left + band->Left() - TControlBar::kGripWidth;
        const int y = client.Top + band->Top() - 2;
        const int bw = band->Width() + TControlBar::kGripWidth + 2;
        const int bh = band->Height() + 4;
        p.Svg.Raised(x, y, bw, bh);
        for (int ridge = 0; ridge < 2; ++ridge) {
            p.Svg.VLine(x + 3 + 3 * ridge, y + 3, std::max(0, bh - 6), kLight);
            p.Svg.VLine(x + 4 + 3 * ridge, y + 3, std::max(0, bh - 6), kShadow);
        }
    }
}

// A month of days in weeks: the month and year over the names of the days, each week a row,
// the date's day marked. A date of 0 (none of its own) is today's.
void MonthLook(TPaintContext& p, TControl& control, TDateTime date, bool mondayFirst, int w,
               int h) {
    static constexpr std::array<const char*, 12> kMonths = {
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    static constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed",
                                                         "Thu", "Fri", "Sat"};
    p.Svg.Rect(0, 0, w, h, CssColor(control.Color()));
    p.Svg.Sunken(0, 0, w, h);
    if (date == 0)
        date = std::floor(NowUTC());
    int year = 0, month = 0, day = 0;
    DecodeDate(date, year, month, day);
    const TFont& font = *control.Font();
    const int line = TextHeightOf(font);
    const int title = line + 8;
    p.Svg.Rect(2, 2, w - 4, title, kFace);
    p.Svg.Text(w / 2, 6,
               std::string(kMonths[static_cast<size_t>(std::clamp(month, 1, 12) - 1)]) + " " +
                   std::to_string(year),
               font, TextColor(control), "middle");
    const int cw = (w - 4) / 7;
    const int rows = 7; // the day names and at most six weeks
    const int rh = std::max(1, (h - 4 - title) / rows);
    const int first = mondayFirst ? 1 : 0;
    for (int i = 0; i < 7; ++i)
        p.Svg.Text(2 + i * cw + cw / 2, 2 + title + (rh - line) / 2,
                   kDays[static_cast<size_t>((i + first) % 7)], font, kShadow, "middle");
    // Day 1's column: 30 December 1899 was a Saturday.
    const TDateTime start = EncodeDate(year, month, 1);
    const int weekday = (static_cast<int>(std::floor(start)) + 6) % 7; // 0 for Sunday
    const int column = (weekday - first + 7) % 7;
    const int days = static_cast<int>(
        EncodeDate(month == 12 ? year + 1 : year, month == 12 ? 1 : month + 1, 1) - start);
    for (int d = 1; d <= days; ++d) {
        const int cell = column + d - 1;
        const int x = 2 + (cell % 7) * cw;
        const int y = 2 + title + (1 + cell / 7) * rh;
        const bool chosen = d == day;
        if (chosen)
            p.Svg.Rect(x + 1, y, cw - 2, rh, kHighlight);
        p.Svg.Text(x + cw / 2, y + (rh - line) / 2, std::to_string(d), font,
                   chosen ? kLight : TextColor(control), "middle");
    }
}

void CalendarLook(TPaintContext& p, TCalendar& calendar, int w, int h) {
    MonthLook(p, calendar, calendar.DateTime(),
              (calendar.DisplaySettings() & (1u << dsStartMonday)) != 0, w, h);
}

void MonthCalendarLook(TPaintContext& p, TMonthCalendar& calendar, int w, int h) {
    MonthLook(p, calendar, calendar.Date(), false, w, h);
}

void NotebookLook(TPaintContext& p, TNotebook& notebook, int w, int h) {
    p.Svg.Rect(0, 0, w, h, CssColor(notebook.Color()));
    DesignOutline(p, notebook, w, h);
}

void PageLook(TPaintContext& p, TPage& page, int w, int h) {
    p.Svg.Rect(0, 0, w, h, CssColor(page.Color()));
}

// The two titles over the names and the values of the lines.
void ValueListLook(TPaintContext& p, TValueListEditor& editor, int w, int h) {
    p.Svg.Rect(0, 0, w, h, CssColor(editor.Color()));
    if (editor.BorderStyle() == bsSingle)
        p.Svg.Sunken(0, 0, w, h);
    const TRect client = editor.ClientAreaInWindow();
    const TFont& font = *editor.Font();
    const int rh = std::max(1, editor.DefaultRowHeight());
    const int kw = std::min(editor.DefaultColWidth(), client.Width());
    const int line = std::max(0, editor.GridLineWidth());
    p.Svg.Viewport(client.Left, client.Top, client.Width(), client.Height());
    const TStrings& titles = *editor.TitleCaptions();
    for (int c = 0; c < 2; ++c) {
        const int x = c == 0 ? 0 : kw + line;
        const int cw = c == 0 ? kw : client.Width() - x;
        p.Svg.Rect(x, 0, cw, rh, kFace);
        p.Svg.Raised(x, 0, cw, rh);
        if (c < titles.Count())
            p.Svg.Text(x + 2, (rh - TextHeightOf(font)) / 2, titles[c], font, TextColor(editor));
    }
    const TStrings& lines = *editor.Strings();
    for (int r = 0; r < lines.Count() && (r + 1) * (rh + line) < client.Height(); ++r) {
        const int y = (r + 1) * (rh + line);
        const std::string& text = lines[r];
        const size_t eq = text.find('=');
        const std::string name = text.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : text.substr(eq + 1);
        p.Svg.Text(2, y + (rh - TextHeightOf(font)) / 2, name, font, TextColor(editor));
        p.Svg.Text(kw + line + 2, y + (rh - TextHeightOf(font)) / 2, value, font,
                   TextColor(editor));
        p.Svg.HLine(0, y + rh, client.Width(), "#c0c0c0");
    }
    p.Svg.VLine(kw, 0, client.Height(), "#c0c0c0");
    p.Svg.EndViewport();
}

} // namespace

void AddLibraryControlPainters(TPainterRegistry& r) {
    r.Add(TStaticText::ClassInfo(), As<TStaticText, StaticTextLook>);
    r.Add(TPaintBox::ClassInfo(), As<TPaintBox, PaintBoxLook>);
    r.Add(TCheckListBox::ClassInfo(), As<TCheckListBox, CheckListBoxLook>);
    r.Add(TSpinEdit::ClassInfo(), As<TSpinEdit, SpinEditLook>);
    r.Add(TFloatSpinEdit::ClassInfo(), As<TFloatSpinEdit, FloatSpinEditLook>);
    r.Add(TCustomEditButton::ClassInfo(), As<TCustomEditButton, EditButtonLook>);
    r.Add(TControlBar::ClassInfo(), As<TControlBar, ControlBarLook>);
    r.Add(TCalendar::ClassInfo(), As<TCalendar, CalendarLook>);
    r.Add(TMonthCalendar::ClassInfo(), As<TMonthCalendar, MonthCalendarLook>);
    r.Add(TNotebook::ClassInfo(), As<TNotebook, NotebookLook>);
    r.Add(TPage::ClassInfo(), As<TPage, PageLook>);
    r.Add(TValueListEditor::ClassInfo(), As<TValueListEditor, ValueListLook>);
}

} // namespace app::web
