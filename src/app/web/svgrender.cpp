#include "app/web/svgrender.h"

#include "platform/classes/strings.h"
#include "platform/classes/typinfo.h"
#include "platform/controls/bevel.h"
#include "platform/controls/button.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/combobox.h"
#include "platform/controls/datamodule.h"
#include "platform/controls/dbgrid.h"
#include "platform/controls/dbimage.h"
#include "platform/controls/dblookup.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/graphiccontrol.h"
#include "platform/controls/groupbox.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/controls/listbox.h"
#include "platform/controls/memo.h"
#include "platform/controls/menu.h"
#include "platform/controls/pagecontrol.h"
#include "platform/controls/panel.h"
#include "platform/controls/radiobutton.h"
#include "platform/controls/radiogroup.h"
#include "platform/controls/textmetrics.h"
#include "platform/db/field.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace app::web {

namespace {

constexpr const char* kFontFamily = "'MS Sans Serif',Tahoma,Arial,sans-serif";
constexpr const char* kFace = "#d4d0c8";
constexpr const char* kShadow = "#808080";
constexpr const char* kDarkShadow = "#404040";
constexpr const char* kLight = "#ffffff";
constexpr const char* kHighlight = "#0a246a";

// Icons of non-visual components on a designed root.
constexpr int kIconSize = 28;
constexpr int kIconStep = 36;

void Escaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            // Control characters are not allowed in XML text.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
                out += c;
        }
    }
}

// Builds the markup; numbers and attributes without a detour through streams.
class TSvg {
public:
    explicit TSvg(std::string& out) : FOut(out) {}

    TSvg& Raw(std::string_view text) {
        FOut += text;
        return *this;
    }
    TSvg& Num(int value) {
        std::array<char, 16> buf{};
        const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
        (void)ec;
        FOut.append(buf.data(), end);
        return *this;
    }
    TSvg& Attr(std::string_view name, int value) {
        FOut += ' ';
        FOut += name;
        FOut += "=\"";
        Num(value);
        FOut += '"';
        return *this;
    }
    TSvg& Attr(std::string_view name, std::string_view value) {
        FOut += ' ';
        FOut += name;
        FOut += "=\"";
        Escaped(FOut, value);
        FOut += '"';
        return *this;
    }

    void Rect(int x, int y, int w, int h, std::string_view fill, std::string_view stroke = {}) {
        if (w <= 0 || h <= 0)
            return;
        Raw("<rect").Attr("x", x).Attr("y", y).Attr("width", w).Attr("height", h);
        Attr("fill", fill);
        if (!stroke.empty())
            Attr("stroke", stroke);
        Raw("/>");
    }
    // A one-pixel line along pixel centres, as the system's line drawing covers them.
    void HLine(int x, int y, int w, std::string_view color) { Rect(x, y, w, 1, color); }
    void VLine(int x, int y, int h, std::string_view color) { Rect(x, y, 1, h, color); }

    // A frame of one-pixel lines: top and left in one colour, bottom and right in another.
    void Edge(int x, int y, int w, int h, std::string_view topLeft, std::string_view bottomRight) {
        HLine(x, y, w - 1, topLeft);
        VLine(x, y, h - 1, topLeft);
        HLine(x, y + h - 1, w, bottomRight);
        VLine(x + w - 1, y, h, bottomRight);
    }
    void Raised(int x, int y, int w, int h) {
        Edge(x, y, w, h, kLight, kDarkShadow);
        Edge(x + 1, y + 1, w - 2, h - 2, kFace, kShadow);
    }
    void Sunken(int x, int y, int w, int h) {
        Edge(x, y, w, h, kShadow, kLight);
        Edge(x + 1, y + 1, w - 2, h - 2, kDarkShadow, kFace);
    }
    void Etched(int x, int y, int w, int h) {
        Outline(x + 1, y + 1, w - 1, h - 1, kLight);
        Outline(x, y, w - 1, h - 1, kShadow);
    }
    // A rectangle's outline along the pixels inside it.
    void Outline(int x, int y, int w, int h, std::string_view color) {
        Edge(x, y, w, h, color, color);
    }

    // One line of text, its top at y; anchor "start", "middle" or "end" at x.
    void Text(int x, int y, std::string_view text, const TFont& font, std::string_view color,
              std::string_view anchor = "start") {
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
        // The width the layout measured: whatever face the viewer substitutes, the text fills
        // the place the control's size was made for.
        if (const int width = TextWidthOf(font, text); width > 0)
            Attr("textLength", width).Raw(" lengthAdjust=\"spacingAndGlyphs\"");
        Raw(" xml:space=\"preserve\">");
        Escaped(FOut, text);
        Raw("</text>");
    }

    // A clipping viewport with its own coordinates; close with EndViewport.
    void Viewport(int x, int y, int w, int h) {
        Raw("<svg").Attr("x", x).Attr("y", y).Attr("width", std::max(0, w));
        Attr("height", std::max(0, h)).Raw(" overflow=\"hidden\">");
    }
    void EndViewport() { Raw("</svg>"); }

private:
    std::string& FOut;
};

// "M x y": the start of a path. Built by appending: GCC 12 sees overlapping copies that cannot
// happen in a chain that begins with a literal.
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

std::string Hex(int r, int g, int b) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out = "#";
    for (const int v : {r, g, b}) {
        out += kDigits[(v >> 4) & 15];
        out += kDigits[v & 15];
    }
    return out;
}

// The published text of a control: Caption for labels, buttons and forms, Text for edits.
std::string TextOf(const TControl& control) {
    for (const char* name : {"Caption", "Text"})
        if (const TPropInfo* prop = GetPropInfo(&control, name); prop && prop->Kind() == tkString)
            return GetStrProp(const_cast<TControl*>(&control), prop);
    return {};
}

bool Designing(const TComponent& component) {
    return component.HasState(csDesigning);
}

// What a data-aware edit shows in the designer: its name, as the original designer does while
// no data is there to show.
std::string ShownText(const TControl& control) {
    std::string text = TextOf(control);
    if (text.empty() && Designing(control) && GetPropInfo(&control, "DataField"))
        text = control.Name();
    return text;
}

std::string BareCaption(std::string_view caption) {
    std::string out;
    out.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&')
                out += caption[++i];
            continue;
        }
        out += caption[i];
    }
    return out;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            continue;
        }
        line += text[i];
    }
    lines.push_back(std::move(line));
    return lines;
}

// Lines broken at blanks to fit width, as a word-wrapping label breaks them.
std::vector<std::string> Wrapped(const TFont& font, const std::string& text, int width) {
    std::vector<std::string> out;
    for (const std::string& line : SplitLines(text)) {
        std::string current;
        std::size_t from = 0;
        while (from <= line.size()) {
            std::size_t blank = line.find(' ', from);
            if (blank == std::string::npos)
                blank = line.size();
            std::string word = line.substr(from, blank - from);
            std::string candidate = current.empty() ? word : current + " " + word;
            if (!current.empty() && TextWidthOf(font, candidate) > width) {
                out.push_back(std::move(current));
                current = std::move(word);
            } else {
                current = std::move(candidate);
            }
            from = blank + 1;
        }
        out.push_back(std::move(current));
    }
    return out;
}

class TRenderer {
public:
    TRenderer(std::string& out, const TRenderOptions& options) : FSvg(out), FOptions(options) {}

    void Window(TCustomForm& form);
    void DataModuleSheet(TComponent& root);

private:
    // Adds attributes, so it has to be called while the element's opening tag is unfinished,
    // before the Raw(">") that ends it. A component that is not a control gets its name and class
    // but no data-id. Role has the same need.
    void Identity(const TComponent& component) {
        if (!FOptions.Identities)
            return;
        if (auto* control = dynamic_cast<const TControl*>(&component))
            FSvg.Attr("data-id", std::to_string(control->LiveId()));
        FSvg.Attr("data-name", component.Name()).Attr("data-class", component.ClassName());
    }
    void Role(std::string_view role) {
        if (FOptions.Identities)
            FSvg.Attr("data-role", role);
    }

    void Frame(TCustomForm& form, int width, int height);
    void MenuBar(TCustomForm& form);
    void Control(TControl& control);
    void Children(TWinControl& parent);
    void Look(TControl& control, int w, int h);
    void Icons(TComponent& root, int clientWidth);
    void Handles(const TControl& control);

    void LabelLook(TCustomLabel& label, int w, int h);
    void ButtonLook(TButton& button, int w, int h);
    void CheckLook(TControl& control, const std::string& caption, bool checked, bool round,
                   TAlignment alignment, int w, int h);
    void RadioGroupLook(TCustomRadioGroup& group, int w, int h);
    void GroupLook(TControl& control, int w, int h);
    void PanelLook(TCustomPanel& panel, int w, int h);
    void NavigatorLook(int w, int h);
    void ComboLook(TControl& control, const std::string& text, int w, int h);
    void ListLook(TControl& control, int w, int h);
    void EditLook(TControl& control, const std::vector<std::string>& lines, int w, int h);
    void GridLook(TControl& control, int w, int h);
    void PageControlLook(TPageControl& pages, int w, int h);
    void BevelLook(TBevel& bevel, int w, int h);
    void PictureLook(TControl& control, int w, int h, bool sunken);
    void UnknownLook(TControl& control, int w, int h);

    TSvg FSvg;
    const TRenderOptions& FOptions;
    // A control is added after its children, so a selected child comes before its selected parent
    // and the parent's handles are drawn over it.
    std::vector<const TControl*> FHandles;
};

void TRenderer::Window(TCustomForm& form) {
    const int width = form.Width();
    const int height = form.Height();
    FSvg.Raw("<svg xmlns=\"http://www.w3.org/2000/svg\"").Attr("width", width);
    FSvg.Attr("height", height)
        .Attr("viewBox", "0 0 " + std::to_string(width) + " " + std::to_string(height));
    FSvg.Attr("font-family", kFontFamily).Raw(" font-size=\"11\"");
    Identity(form);
    FSvg.Raw(">");
    Frame(form, width, height);
    const TRect client = form.ClientAreaInWindow();
    FSvg.Raw("<g");
    Role("client");
    FSvg.Raw(">");
    FSvg.Viewport(client.Left, client.Top, client.Width(), client.Height());
    FSvg.Rect(0, 0, client.Width(), client.Height(), CssColor(form.Color()));
    Children(form);
    if (Designing(form))
        Icons(form, client.Width());
    for (const TControl* control : FHandles)
        Handles(*control);
    FSvg.EndViewport();
    FSvg.Raw("</g></svg>");
}

void TRenderer::Frame(TCustomForm& form, int width, int height) {
    const TFormFrame frame = FormFrameMetrics(form.BorderStyle());
    FSvg.Rect(0, 0, width, height, kFace);
    if (frame.Border > 0)
        FSvg.Raised(0, 0, width, height);
    if (frame.Caption > 0) {
        const int x = frame.Border;
        const int y = frame.Border;
        const int w = width - 2 * frame.Border;
        const int h = frame.Caption - 1;
        FSvg.Raw("<g");
        Role("caption");
        FSvg.Raw(">");
        FSvg.Rect(x, y, w, h, FOptions.Active ? kHighlight : kShadow);
        TFont captionFont;
        captionFont.SetStyle(FontStyleBit(fsBold));
        if (frame.Caption < 19)
            captionFont.SetHeight(-10);
        FSvg.Text(x + 3, y + (h - TextHeightOf(captionFont)) / 2, form.Caption(), captionFont,
                  FOptions.Active ? kLight : kFace);
        FSvg.Raw("</g>");
        if (const TRect box = CloseBoxRect(form); box.Width() > 0) {
            FSvg.Raw("<g");
            Role("close");
            FSvg.Raw(">");
            FSvg.Rect(box.Left, box.Top, box.Width(), box.Height(), kFace);
            FSvg.Raised(box.Left, box.Top, box.Width(), box.Height());
            const int cx = box.Left + box.Width() / 2;
            const int cy = box.Top + box.Height() / 2;
            FSvg.Raw("<path").Attr("d", MoveTo(cx - 3, cy - 3) + "l7 7m0 -7l-7 7");
            FSvg.Raw(" stroke=\"#000\" stroke-width=\"1.5\"/></g>");
        }
    }
    MenuBar(form);
}

void TRenderer::MenuBar(TCustomForm& form) {
    const std::vector<TMenuBarItem> items = MenuBarLayout(form);
    if (items.empty())
        return;
    const TFont font;
    for (const TMenuBarItem& bar : items) {
        FSvg.Raw("<g");
        if (FOptions.Identities) {
            FSvg.Attr("data-menu", std::to_string(bar.Item->LiveId()));
            Role("menubar");
        }
        FSvg.Raw(">");
        FSvg.Rect(bar.Bounds.Left, bar.Bounds.Top, bar.Bounds.Width(), bar.Bounds.Height(), kFace);
        FSvg.Text(bar.Bounds.Left + 6, bar.Bounds.Top + 3, BareCaption(bar.Item->Caption()), font,
                  bar.Item->Enabled() ? "#000000" : kShadow);
        FSvg.Raw("</g>");
    }
}

// Goes by index, so where siblings overlap the one with the higher index is on top.
void TRenderer::Children(TWinControl& parent) {
    for (int i = 0; i < parent.ControlCount(); ++i)
        Control(*parent.Controls(i));
}

void TRenderer::Control(TControl& control) {
    // The designer shows hidden controls of the form it designs; elsewhere they are not seen.
    if (!control.Visible() && !Designing(control))
        return;
    if (auto* sheet = dynamic_cast<TTabSheet*>(&control))
        if (auto* pages = dynamic_cast<TPageControl*>(sheet->Parent());
            pages && pages->ActivePage() != sheet)
            return;
    const int w = control.Width();
    const int h = control.Height();
    FSvg.Raw("<g");
    Identity(control);
    FSvg.Attr("transform", Translate(control.Left(), control.Top()));
    FSvg.Raw(">");
    // The control's own rectangle, for the page to find it by: what a control draws may reach
    // past its bounds before the clipping.
    if (FOptions.Identities)
        FSvg.Raw("<rect")
            .Attr("width", w)
            .Attr("height", h)
            .Raw(" fill=\"none\" data-role=\"bounds\"/>");
    FSvg.Viewport(0, 0, w, h);
    Look(control, w, h);
    if (auto* windowed = dynamic_cast<TWinControl*>(&control);
        windowed && windowed->ControlCount()) {
        const TRect client = windowed->ClientAreaInWindow();
        FSvg.Viewport(client.Left, client.Top, client.Width(), client.Height());
        Children(*windowed);
        FSvg.EndViewport();
    }
    FSvg.EndViewport();
    FSvg.Raw("</g>");
    if (FOptions.Selected.contains(&control))
        FHandles.push_back(&control);
}

void TRenderer::Look(TControl& control, int w, int h) {
    if (auto* label = dynamic_cast<TCustomLabel*>(&control))
        return LabelLook(*label, w, h);
    if (auto* bevel = dynamic_cast<TBevel*>(&control))
        return BevelLook(*bevel, w, h);
    if (dynamic_cast<TImage*>(&control))
        return PictureLook(control, w, h, false);
    if (auto* button = dynamic_cast<TButton*>(&control))
        return ButtonLook(*button, w, h);
    if (auto* check = dynamic_cast<TCustomCheckBox*>(&control))
        return CheckLook(control, BareCaption(TextOf(control)), check->Checked(), false,
                         check->Alignment(), w, h);
    if (auto* radio = dynamic_cast<TRadioButton*>(&control))
        return CheckLook(control, BareCaption(TextOf(control)), radio->Checked(), true,
                         radio->Alignment(), w, h);
    if (auto* group = dynamic_cast<TCustomRadioGroup*>(&control))
        return RadioGroupLook(*group, w, h);
    if (dynamic_cast<TCustomGroupBox*>(&control))
        return GroupLook(control, w, h);
    if (dynamic_cast<TDBNavigator*>(&control))
        return NavigatorLook(w, h);
    if (auto* panel = dynamic_cast<TCustomPanel*>(&control))
        return PanelLook(*panel, w, h);
    if (auto* combo = dynamic_cast<TCustomComboBox*>(&control))
        return ComboLook(control, TextOf(*combo), w, h);
    if (dynamic_cast<TDBLookupComboBox*>(&control) || dynamic_cast<TDBLookupCombo*>(&control))
        return ComboLook(control, ShownText(control), w, h);
    if (dynamic_cast<TCustomListBox*>(&control) || dynamic_cast<TDBLookupListBox*>(&control) ||
        dynamic_cast<TDBLookupList*>(&control))
        return ListLook(control, w, h);
    if (auto* memo = dynamic_cast<TCustomMemo*>(&control)) {
        std::vector<std::string> lines;
        for (int i = 0; i < memo->Lines()->Count(); ++i)
            lines.push_back((*memo->Lines())[i]);
        if (lines.empty() && Designing(control))
            lines.push_back(control.Name());
        return EditLook(control, lines, w, h);
    }
    if (dynamic_cast<TCustomEdit*>(&control))
        return EditLook(control, {ShownText(control)}, w, h);
    if (dynamic_cast<TDBGrid*>(&control))
        return GridLook(control, w, h);
    if (auto* pages = dynamic_cast<TPageControl*>(&control))
        return PageControlLook(*pages, w, h);
    if (dynamic_cast<TTabSheet*>(&control))
        return FSvg.Rect(0, 0, w, h, CssColor(control.Color()));
    if (dynamic_cast<TDBImage*>(&control))
        return PictureLook(control, w, h, true);
    UnknownLook(control, w, h);
}

void TRenderer::LabelLook(TCustomLabel& label, int w, int h) {
    if (!label.Transparent())
        FSvg.Rect(0, 0, w, h, CssColor(label.Color()));
    std::string text = ShownText(label);
    if (label.ShowAccelChar())
        text = BareCaption(text);
    const TFont& font = *label.Font();
    const std::vector<std::string> lines =
        label.WordWrap() ? Wrapped(font, text, w) : SplitLines(text);
    const int line = TextHeightOf(font);
    const std::string color = CssColor(label.EnabledInChain() ? font.Color() : clGray);
    int y = 0;
    for (const std::string& text : lines) {
        switch (label.Alignment()) {
        case taLeftJustify:
            FSvg.Text(0, y, text, font, color);
            break;
        case taRightJustify:
            FSvg.Text(w, y, text, font, color, "end");
            break;
        case taCenter:
            FSvg.Text(w / 2, y, text, font, color, "middle");
            break;
        }
        y += line;
    }
    if (Designing(label) && text.empty())
        FSvg.Rect(0, 0, w, h, "none", kShadow);
}

void TRenderer::ButtonLook(TButton& button, int w, int h) {
    FSvg.Rect(0, 0, w, h, kFace);
    if (button.Default()) {
        FSvg.Rect(0, 0, w, h, "none", "#000");
        FSvg.Raised(1, 1, w - 2, h - 2);
    } else {
        FSvg.Raised(0, 0, w, h);
    }
    const TFont& font = *button.Font();
    FSvg.Text(w / 2, (h - TextHeightOf(font)) / 2, BareCaption(button.Caption()), font,
              CssColor(button.EnabledInChain() ? font.Color() : clGray), "middle");
}

void TRenderer::CheckLook(TControl& control, const std::string& caption, bool checked, bool round,
                          TAlignment alignment, int w, int h) {
    const TFont& font = *control.Font();
    const int box = 13;
    const int top = (h - box) / 2;
    const int boxLeft = alignment == taLeftJustify ? w - box : 0;
    if (round) {
        FSvg.Raw("<circle").Attr("cx", boxLeft + 6).Attr("cy", top + 6);
        FSvg.Raw(" r=\"5.5\" fill=\"#fff\" stroke=\"#808080\"/>");
        if (checked)
            FSvg.Raw("<circle").Attr("cx", boxLeft + 6).Attr("cy", top + 6).Raw(" r=\"2\"/>");
    } else {
        FSvg.Rect(boxLeft, top, box, box, "#ffffff");
        FSvg.Sunken(boxLeft, top, box, box);
        if (checked)
            FSvg.Raw("<path")
                .Attr("d", MoveTo(boxLeft + 3, top + 6) + "l2 3l5 -6")
                .Raw(" fill=\"none\" stroke=\"#000\" stroke-width=\"1.6\"/>");
    }
    const std::string color = CssColor(control.EnabledInChain() ? font.Color() : clGray);
    const int textTop = (h - TextHeightOf(font)) / 2;
    if (alignment == taLeftJustify)
        FSvg.Text(0, textTop, caption, font, color);
    else
        FSvg.Text(box + 4, textTop, caption, font, color);
}

void TRenderer::GroupLook(TControl& control, int w, int h) {
    FSvg.Rect(0, 0, w, h, CssColor(control.Color()));
    const TFont& font = *control.Font();
    const int line = TextHeightOf(font);
    FSvg.Etched(0, line / 2, w, h - line / 2);
    const std::string caption = BareCaption(TextOf(control));
    if (!caption.empty()) {
        FSvg.Rect(6, 0, TextWidthOf(font, caption) + 4, line, CssColor(control.Color()));
        FSvg.Text(8, 0, caption, font, CssColor(font.Color()));
    }
}

void TRenderer::RadioGroupLook(TCustomRadioGroup& group, int w, int h) {
    GroupLook(group, w, h);
    const int count = group.Items()->Count();
    if (count == 0)
        return;
    // The same grid as the group's hit-testing: columns below the caption line.
    const TFont& font = *group.Font();
    const int top = TextHeightOf(font);
    const int columns = std::max(1, group.Columns());
    const int rows = (count + columns - 1) / columns;
    const int colWidth = std::max(1, (w - 10) / columns);
    const int rowHeight = std::max(1, (h - top - 4) / rows);
    for (int i = 0; i < count; ++i) {
        const int x = 5 + (i / rows) * colWidth;
        const int y = top + (i % rows) * rowHeight;
        FSvg.Raw("<g").Attr("transform", Translate(x, y));
        FSvg.Raw(">");
        CheckLook(group, BareCaption((*group.Items())[i]), i == group.ItemIndex(), true,
                  taRightJustify, colWidth, rowHeight);
        FSvg.Raw("</g>");
    }
}

void TRenderer::PanelLook(TCustomPanel& panel, int w, int h) {
    FSvg.Rect(0, 0, w, h, CssColor(panel.Color()));
    int inset = 0;
    auto bevel = [&](TBevelCut cut) {
        if (cut == bvNone)
            return;
        for (int i = 0; i < panel.BevelWidth(); ++i, ++inset) {
            if (cut == bvRaised)
                FSvg.Edge(inset, inset, w - 2 * inset, h - 2 * inset, kLight, kShadow);
            else if (cut == bvLowered)
                FSvg.Edge(inset, inset, w - 2 * inset, h - 2 * inset, kShadow, kLight);
        }
    };
    bevel(panel.BevelOuter());
    bevel(panel.BevelInner());
    const TFont& font = *panel.Font();
    const std::string caption = BareCaption(TextOf(panel));
    const int y = (h - TextHeightOf(font)) / 2;
    const std::string color = CssColor(font.Color());
    switch (panel.Alignment()) {
    case taLeftJustify:
        FSvg.Text(inset + 2, y, caption, font, color);
        break;
    case taRightJustify:
        FSvg.Text(w - inset - 2, y, caption, font, color, "end");
        break;
    case taCenter:
        FSvg.Text(w / 2, y, caption, font, color, "middle");
        break;
    }
}

void TRenderer::NavigatorLook(int w, int h) {
    static constexpr std::array<const char*, 10> kGlyphs = {"|◀", "◀", "▶", "▶|", "+",
                                                            "−",  "▲", "✓", "✗",  "↻"};
    const int count = static_cast<int>(kGlyphs.size());
    const TFont font;
    for (int i = 0; i < count; ++i) {
        const int x = i * w / count;
        const int bw = (i + 1) * w / count - x;
        FSvg.Rect(x, 0, bw, h, kFace);
        FSvg.Raised(x, 0, bw, h);
        FSvg.Text(x + bw / 2, (h - 13) / 2, kGlyphs[static_cast<std::size_t>(i)], font, kDarkShadow,
                  "middle");
    }
}

void TRenderer::ComboLook(TControl& control, const std::string& text, int w, int h) {
    const bool enabled = control.EnabledInChain();
    FSvg.Rect(0, 0, w, h, enabled ? CssColor(control.Color()) : kFace);
    FSvg.Sunken(0, 0, w, h);
    const int button = std::min(16, std::max(0, w - 4));
    FSvg.Raw("<g");
    Role("dropdown");
    FSvg.Raw(">");
    FSvg.Rect(w - 2 - button, 2, button, h - 4, kFace);
    FSvg.Raised(w - 2 - button, 2, button, h - 4);
    const int ax = w - 2 - button / 2;
    const int ay = h / 2;
    FSvg.Raw("<path").Attr("d", MoveTo(ax - 3, ay - 1) + "h7l-3.5 4z");
    FSvg.Attr("fill", enabled ? "#000" : kShadow).Raw("/></g>");
    const TFont& font = *control.Font();
    FSvg.Viewport(3, 2, w - button - 6, h - 4);
    auto* windowed = dynamic_cast<TWinControl*>(&control);
    if (FOptions.Focus && windowed && windowed->Focused() && !text.empty()) {
        FSvg.Rect(0, 1, TextWidthOf(font, text) + 2, h - 6, kHighlight);
        FSvg.Text(1, (h - 4 - TextHeightOf(font)) / 2, text, font, kLight);
    } else {
        FSvg.Text(1, (h - 4 - TextHeightOf(font)) / 2, text, font,
                  CssColor(enabled ? font.Color() : clGray));
    }
    FSvg.EndViewport();
}

void TRenderer::ListLook(TControl& control, int w, int h) {
    FSvg.Rect(0, 0, w, h, CssColor(control.Color()));
    FSvg.Sunken(0, 0, w, h);
    auto* list = dynamic_cast<TCustomListBox*>(&control);
    const TFont& font = *control.Font();
    FSvg.Viewport(2, 2, w - 4, h - 4);
    if (!list) {
        if (Designing(control))
            FSvg.Text(2, 1, control.Name(), font, CssColor(font.Color()));
        FSvg.EndViewport();
        return;
    }
    const int itemHeight = std::max(1, list->ItemHeight());
    const int count = list->Items()->Count();
    const int rows = (h - 4) / itemHeight + 1;
    const bool focused = FOptions.Focus && list->Focused();
    for (int i = list->TopIndex(), row = 0; i < count && row < rows; ++i, ++row) {
        const int y = row * itemHeight;
        const bool selected = list->MultiSelect() ? list->Selected(i) : i == list->ItemIndex();
        FSvg.Raw("<g");
        if (FOptions.Identities)
            FSvg.Attr("data-item", i);
        FSvg.Raw(">");
        if (selected)
            FSvg.Rect(0, y, w - 4, itemHeight, kHighlight);
        FSvg.Text(2, y + (itemHeight - TextHeightOf(font)) / 2, (*list->Items())[i], font,
                  selected ? kLight : CssColor(font.Color()));
        if (focused && i == list->ItemIndex())
            FSvg.Raw("<rect")
                .Attr("x", 0)
                .Attr("y", y)
                .Attr("width", w - 5)
                .Attr("height", itemHeight - 1)
                .Raw(" fill=\"none\" stroke=\"#808080\" stroke-dasharray=\"1 1\"/>");
        FSvg.Raw("</g>");
    }
    FSvg.EndViewport();
}

void TRenderer::EditLook(TControl& control, const std::vector<std::string>& lines, int w, int h) {
    const bool enabled = control.EnabledInChain();
    FSvg.Rect(0, 0, w, h, enabled ? CssColor(control.Color()) : kFace);
    FSvg.Sunken(0, 0, w, h);
    const TFont& font = *control.Font();
    const int line = TextHeightOf(font);
    FSvg.Viewport(3, 2, w - 5, h - 4);
    auto* windowed = dynamic_cast<TWinControl*>(&control);
    const bool focused = FOptions.Focus && windowed && windowed->Focused();
    const bool single = lines.size() == 1;
    int y = single ? std::max(0, (h - 4 - line) / 2) : 0;
    for (const std::string& text : lines) {
        FSvg.Text(0, y, text, font, CssColor(enabled ? font.Color() : clGray));
        y += line;
    }
    if (focused) {
        // The caret after the text of the last line.
        const int x = lines.empty() ? 0 : TextWidthOf(font, lines.back());
        FSvg.Rect(x, y - line, 1, line, "#000000");
    }
    FSvg.EndViewport();
}

void TRenderer::GridLook(TControl& control, int w, int h) {
    FSvg.Rect(0, 0, w, h, CssColor(control.Color()));
    FSvg.Sunken(0, 0, w, h);
    const int row = 18;
    FSvg.Viewport(2, 2, w - 4, h - 4);
    FSvg.Rect(0, 0, w, row, kFace);
    FSvg.Rect(0, 0, 11, h, kFace);
    for (int y = row; y < h; y += row)
        FSvg.HLine(0, y, w, "#c0c0c0");
    for (int x = 11; x < w; x += 64)
        FSvg.VLine(x, 0, h, "#c0c0c0");
    FSvg.EndViewport();
}

void TRenderer::PageControlLook(TPageControl& pages, int w, int h) {
    const TFont& font = *pages.Font();
    const int tabHeight = TextHeightOf(font) + 7;
    FSvg.Rect(0, 0, w, h, kFace);
    FSvg.Raised(0, tabHeight - 2, w, h - tabHeight + 2);
    int x = 2;
    for (int i = 0; i < pages.PageCount(); ++i) {
        TTabSheet* sheet = pages.Pages(i);
        if (!sheet->TabVisible())
            continue;
        const std::string caption = BareCaption(sheet->Caption());
        const int tw = TextWidthOf(font, caption) + 12;
        const bool active = sheet == pages.ActivePage();
        const int y = active ? 0 : 2;
        FSvg.Raw("<g");
        if (FOptions.Identities) {
            FSvg.Attr("data-tab", i);
            Role("tab");
        }
        FSvg.Raw(">");
        FSvg.Rect(x, y, tw, tabHeight - y, kFace);
        FSvg.HLine(x, y, tw - 1, kLight);
        FSvg.VLine(x, y, tabHeight - y, kLight);
        FSvg.VLine(x + tw - 1, y, tabHeight - y, kDarkShadow);
        FSvg.Text(x + 6, y + 3, caption, font, CssColor(font.Color()));
        FSvg.Raw("</g>");
        x += tw;
    }
}

void TRenderer::BevelLook(TBevel& bevel, int w, int h) {
    const bool lowered = bevel.Style() == bsLowered;
    const char* first = lowered ? kShadow : kLight;
    const char* second = lowered ? kLight : kShadow;
    switch (bevel.Shape()) {
    case bsBox:
        FSvg.Edge(0, 0, w, h, first, second);
        break;
    case bsFrame:
        FSvg.Rect(0, 0, w - 1, h - 1, "none", first);
        FSvg.Rect(1, 1, w - 1, h - 1, "none", second);
        break;
    case bsTopLine:
        FSvg.HLine(0, 0, w, first);
        FSvg.HLine(0, 1, w, second);
        break;
    case bsBottomLine:
        FSvg.HLine(0, h - 2, w, first);
        FSvg.HLine(0, h - 1, w, second);
        break;
    case bsLeftLine:
        FSvg.VLine(0, 0, h, first);
        FSvg.VLine(1, 0, h, second);
        break;
    case bsRightLine:
        FSvg.VLine(w - 2, 0, h, first);
        FSvg.VLine(w - 1, 0, h, second);
        break;
    case bsSpacer:
        if (Designing(bevel))
            FSvg.Rect(0, 0, w - 1, h - 1, "none", kShadow);
        break;
    }
}

void TRenderer::PictureLook(TControl& control, int w, int h, bool sunken) {
    if (sunken) {
        FSvg.Rect(0, 0, w, h, CssColor(control.Color()));
        FSvg.Sunken(0, 0, w, h);
    } else if (Designing(control)) {
        FSvg.Raw("<rect").Attr("x", 0).Attr("y", 0).Attr("width", w - 1).Attr("height", h - 1);
        FSvg.Raw(" fill=\"none\" stroke=\"#808080\" stroke-dasharray=\"3 2\"/>");
    }
    // A small landscape: the usual sign of a picture that is not loaded.
    const int cx = w / 2;
    const int cy = h / 2;
    FSvg.Raw("<path").Attr("d", MoveTo(cx - 9, cy + 6) + "l6 -8l4 5l3 -3l5 6z");
    FSvg.Raw(" fill=\"#808080\"/>");
}

void TRenderer::UnknownLook(TControl& control, int w, int h) {
    FSvg.Rect(0, 0, w, h, CssColor(control.Color()));
    FSvg.Raw("<rect").Attr("x", 0).Attr("y", 0).Attr("width", w - 1).Attr("height", h - 1);
    FSvg.Raw(" fill=\"none\" stroke=\"#808080\" stroke-dasharray=\"3 2\"/>");
    FSvg.Text(3, 2, control.ClassName(), *control.Font(), kShadow);
}

void TRenderer::Handles(const TControl& control) {
    // The grab handles of the designer's selection, in the root's client coordinates.
    TPoint origin{control.Left(), control.Top()};
    // Adds each parent's position and client offset, stopping at the form, whose client corner is
    // already the origin. A button at Left 10 in a panel at Left 50 whose client area starts at 2
    // gets X 62.
    for (const TWinControl* p = control.Parent(); p && !dynamic_cast<const TCustomForm*>(p);
         p = p->Parent()) {
        const TRect client = p->ClientAreaInWindow();
        origin.X += p->Left() + client.Left;
        origin.Y += p->Top() + client.Top;
    }
    const int w = control.Width();
    const int h = control.Height();
    FSvg.Raw("<g");
    Role("handles");
    FSvg.Raw(">");
    for (const int fx : {0, 1, 2})
        for (const int fy : {0, 1, 2}) {
            // The middle of the control gets no handle, which leaves eight around its edge.
            if (fx == 1 && fy == 1)
                continue;
            // The factors 0, 1 and 2 stand for the near edge, the middle and the far edge. With w
            // 101 the centres are 0, 50 and 100 from the origin, and the squares of 5 start 2
            // before them, at -2, 48 and 98.
            FSvg.Rect(origin.X + fx * (w - 1) / 2 - 2, origin.Y + fy * (h - 1) / 2 - 2, 5, 5,
                      "#000000");
        }
    FSvg.Raw("</g>");
}

// The two letters an icon shows for its class: "TDataSource" reads "DS", "TTable" "Ta".
std::string IconLetters(const std::string& className) {
    // The T is dropped only when something follows it, so a class named just "T" still shows a
    // letter.
    std::string name =
        className.size() > 1 && className[0] == 'T' ? className.substr(1) : className;
    std::string capitals;
    for (const char c : name)
        if (c >= 'A' && c <= 'Z')
            capitals += c;
    if (capitals.size() >= 2)
        return capitals.substr(0, 2);
    // Reached with fewer than two capitals. A shorter name is taken as it is, and an empty one
    // gives an empty string, for which Text writes nothing.
    return name.substr(0, std::min<std::size_t>(2, name.size()));
}

bool ShownAsIcon(const TComponent& component) {
    return !dynamic_cast<const TControl*>(&component) &&
           !dynamic_cast<const TMenuItem*>(&component) && !dynamic_cast<const TField*>(&component);
}

void TRenderer::Icons(TComponent& root, int clientWidth) {
    int slot = 0;
    const int perRow = std::max(1, (clientWidth - 8) / kIconStep);
    TFont font;
    for (int i = 0; i < root.ComponentCount(); ++i) {
        TComponent& component = *root.Components(i);
        if (!ShownAsIcon(component))
            continue;
        std::optional<TPoint> at =
            FOptions.IconPlace ? FOptions.IconPlace(component) : std::nullopt;
        if (!at) {
            at = TPoint{8 + (slot % perRow) * kIconStep, 8 + (slot / perRow) * (kIconStep + 14)};
            ++slot;
        }
        FSvg.Raw("<g");
        Identity(component);
        FSvg.Attr("transform", Translate(at->X, at->Y));
        FSvg.Raw(">");
        FSvg.Rect(0, 0, kIconSize, kIconSize, kFace);
        FSvg.Raised(0, 0, kIconSize, kIconSize);
        TFont letters;
        letters.SetStyle(FontStyleBit(fsBold));
        FSvg.Text(kIconSize / 2, 7, IconLetters(component.ClassName()), letters, kHighlight,
                  "middle");
        FSvg.Text(kIconSize / 2, kIconSize + 1, component.Name(), font, "#000000", "middle");
        FSvg.Raw("</g>");
    }
}

void TRenderer::DataModuleSheet(TComponent& root) {
    int width = 215;
    int height = 150;
    if (auto* module = dynamic_cast<TDataModule*>(&root)) {
        width = std::max(120, module->DesignSize().X);
        height = std::max(80, module->DesignSize().Y);
    }
    // The sheet grows to show every icon placed outside it.
    int shown = 0;
    for (int i = 0; i < root.ComponentCount(); ++i)
        if (ShownAsIcon(*root.Components(i)))
            ++shown;
    const int perRow = std::max(1, (width - 8) / kIconStep);
    height = std::max(height, 8 + ((shown + perRow - 1) / perRow) * (kIconStep + 14) + 30);
    const TFormFrame frame = FormFrameMetrics(bsSizeable);
    const int outerWidth = width + 2 * frame.Border;
    const int outerHeight = height + 2 * frame.Border + frame.Caption;
    FSvg.Raw("<svg xmlns=\"http://www.w3.org/2000/svg\"").Attr("width", outerWidth);
    FSvg.Attr("height", outerHeight);
    FSvg.Attr("viewBox", "0 0 " + std::to_string(outerWidth) + " " + std::to_string(outerHeight));
    FSvg.Attr("font-family", kFontFamily).Raw(" font-size=\"11\"");
    Identity(root);
    FSvg.Raw(">");
    FSvg.Rect(0, 0, outerWidth, outerHeight, kFace);
    FSvg.Raised(0, 0, outerWidth, outerHeight);
    FSvg.Rect(frame.Border, frame.Border, width, frame.Caption - 1, kShadow);
    TFont captionFont;
    captionFont.SetStyle(FontStyleBit(fsBold));
    FSvg.Text(frame.Border + 3, frame.Border + 3, root.Name(), captionFont, kFace);
    FSvg.Viewport(frame.Border, frame.Border + frame.Caption, width, height);
    FSvg.Rect(0, 0, width, height, "#ffffff");
    Icons(root, width);
    FSvg.EndViewport();
    FSvg.Raw("</svg>");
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

std::vector<TMenuBarItem> MenuBarLayout(const TCustomForm& form) {
    std::vector<TMenuBarItem> items;
    TMainMenu* menu = form.Menu();
    if (!menu || !menu->HasVisibleItems())
        return items;
    const TFormFrame frame = FormFrameMetrics(form.BorderStyle());
    const TFont font;
    int x = frame.Border;
    const int y = frame.Border + frame.Caption;
    TMenuItem* root = menu->Items();
    for (int i = 0; i < root->Count(); ++i) {
        TMenuItem* item = (*root)[i];
        if (!item->Visible())
            continue;
        const int width = TextWidthOf(font, BareCaption(item->Caption())) + 12;
        items.push_back({item, Bounds(x, y, width, MenuBarHeight)});
        x += width;
    }
    return items;
}

TRect CloseBoxRect(const TCustomForm& form) {
    const TFormFrame frame = FormFrameMetrics(form.BorderStyle());
    if (frame.Caption == 0 || !(form.BorderIcons() & (1u << biSystemMenu)))
        return {};
    const int h = frame.Caption - 5;
    const int w = h + 2;
    return Bounds(form.Width() - frame.Border - w - 2, frame.Border + 2, w, h);
}

std::string RenderWindowSvg(TCustomForm& form, const TRenderOptions& options) {
    std::string out;
    out.reserve(4096);
    TRenderer(out, options).Window(form);
    return out;
}

std::string RenderRootSvg(TComponent& root, const TRenderOptions& options) {
    // An XML declaration must be the very first thing in a document, so it is in the string before
    // the renderer appends to it.
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    if (auto* form = dynamic_cast<TCustomForm*>(&root))
        TRenderer(out, options).Window(*form);
    else
        TRenderer(out, options).DataModuleSheet(root);
    out += '\n';
    return out;
}

} // namespace app::web
