// The painters of the common controls (tool and status bars, grids, views, range controls,
// picture buttons) and of the placeholders that stand for classes the stand-in lacks.

#include "app/web/svg/painters.h"
#include "app/web/svg/pictures.h"

#include "host/formfile/placeholder.h"

#include "platform/controls/colorbox.h"
#include "platform/controls/dbctrlgrid.h"
#include "platform/controls/font.h"
#include "platform/controls/grids.h"
#include "platform/controls/hotkey.h"
#include "platform/controls/imagelist.h"
#include "platform/controls/maskedit.h"
#include "platform/controls/rangecontrols.h"
#include "platform/controls/scrollbox.h"
#include "platform/controls/shape.h"
#include "platform/controls/speedbutton.h"
#include "platform/controls/splitter.h"
#include "platform/controls/statusbar.h"
#include "platform/controls/textmetrics.h"
#include "platform/controls/toolbar.h"
#include "platform/controls/treeview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace app::web {

namespace {

// A framed white area, as edits, views and grids have.
void WindowArea(TPaintContext& p, const TControl& control, int w, int h, bool sunken) {
    p.Svg.Rect(0, 0, w, h, control.EnabledInChain() ? CssColor(control.Color()) : kFace);
    if (sunken)
        p.Svg.Sunken(0, 0, w, h);
}

// The glyph as the button shows it: the first of its NumGlyphs images, the second (the
// disabled one) when the button is disabled and has it; its bottom-left colour see-through.
TShownImageRef ButtonGlyph(const TControl& button, const TPicture& glyph, int numGlyphs) {
    const int parts = std::clamp(numGlyphs, 1, 4);
    const int part = !button.EnabledInChain() && parts > 1 ? 1 : 0;
    return ShownPicture(glyph.Data(), TSeeThrough::BottomLeft, parts, part);
}

// The place of a glyph that is kept but does not decode: a small framed square.
void GlyphPlace(TPaintContext& p, const TPicture& glyph, int x, int y) {
    if (glyph.Empty())
        return;
    p.Svg.Rect(x, y, 16, 16, "none", kShadow);
}

// A button's glyph and caption laid out as the library lays them: together centred unless a
// margin is given, the glyph on the side its Layout says, Spacing pixels from the caption.
// An image of the button's list takes the glyph's place, as the Lazarus library draws it, at
// its ImageWidth when one is given.
// The glyph both libraries give a bit button of a kind when its file stores none, drawn as a
// 16 x 16 sign: a check for agreeing, a cross for refusing, a mark for help and retry.
void KindGlyph(TPaintContext& p, TBitBtnKind kind, int x, int y) {
    auto stroke = [&](const std::string& d, const char* color) {
        p.Svg.Raw("<path").Attr("d", d).Attr("fill", "none").Attr("stroke", color);
        p.Svg.Raw(" stroke-width=\"2.5\" stroke-linecap=\"round\"/>");
    };
    switch (kind) {
    case bkOK:
    case bkYes:
    case bkAll:
    case bkYesToAll:
        stroke(MoveTo(x + 2, y + 8) + "l4 4l8-9", "#2a8f2a");
        break;
    case bkCancel:
    case bkNo:
    case bkAbort:
    case bkNoToAll:
    case bkClose:
        stroke(MoveTo(x + 3, y + 3) + "l10 10" + MoveTo(x + 13, y + 3) + "l-10 10", "#c8281e");
        break;
    case bkRetry:
        stroke(MoveTo(x + 13, y + 8) + "a5 5 0 1 1-2-4" + "m1-3v4h-4", "#2a5fb0");
        break;
    case bkIgnore:
        stroke(MoveTo(x + 2, y + 8) + "h11m-4-4l4 4l-4 4", "#2a5fb0");
        break;
    case bkHelp:
        p.Svg.Raw("<circle")
            .Attr("cx", x + 8)
            .Attr("cy", y + 8)
            .Attr("r", 7)
            .Attr("fill", "#2a5fb0");
        p.Svg.Raw("/>");
        p.Svg.Raw("<text").Attr("x", x + 8).Attr("y", y + 12).Attr("fill", "#fff");
        p.Svg.Raw(" font-family=\"sans-serif\" font-size=\"11\" font-weight=\"bold\"");
        p.Svg.Raw(" text-anchor=\"middle\">?</text>");
        break;
    case bkCustom:
        break;
    }
}

void GlyphAndCaption(TPaintContext& p, const TControl& button, const TPicture& glyph, int numGlyphs,
                     const TGlyphLayout& look, const std::string& caption, int w, int h, int shift,
                     TBitBtnKind kind = bkCustom) {
    const TButtonLayout layout = look.Layout;
    const int margin = look.Margin, spacing = look.Spacing;
    const bool fromList = look.Images && look.ImageIndex >= 0;
    const TShownImageRef image = fromList
                                     ? ShownListImage(look.Images->ImageData(), look.ImageIndex)
                                     : ButtonGlyph(button, glyph, numGlyphs);
    const std::string text = StripHotkey(caption);
    const TFont& font = *button.Font();
    const bool stock = glyph.Empty() && !image && kind != bkCustom;
    if (glyph.Empty() && !image && !stock) {
        p.Svg.Text(w / 2 + shift, (h - TextHeightOf(font)) / 2 + shift, text, font,
                   TextColor(button), "middle");
        return;
    }
    const int scaled = fromList && image && look.ImageWidth > 0 ? look.ImageWidth : 0;
    const int gw = scaled ? scaled : image ? image->Width : glyph.Empty() && !stock ? 0 : 16;
    const int gh = scaled                    ? scaled * image->Height / std::max(1, image->Width)
                   : image                   ? image->Height
                   : glyph.Empty() && !stock ? 0
                                             : 16;
    const int tw = text.empty() ? 0 : TextWidthOf(font, text);
    const int th = TextHeightOf(font);
    const int gap = gw > 0 && !text.empty() ? spacing : 0;
    const bool across = layout == blGlyphLeft || layout == blGlyphRight;
    const int total = across ? gw + gap + tw : gh + gap + th;
    const int room = across ? w : h;
    int start = margin >= 0 ? margin : (room - total) / 2;
    if (layout == blGlyphRight || layout == blGlyphBottom)
        start = margin >= 0 ? room - margin - total : start;
    int gx, gy, tx, ty;
    if (across) {
        gy = (h - gh) / 2;
        ty = (h - th) / 2;
        gx = layout == blGlyphLeft ? start : start + tw + gap;
        tx = layout == blGlyphLeft ? start + gw + gap : start;
    } else {
        gx = (w - gw) / 2;
        tx = (w - tw) / 2;
        gy = layout == blGlyphTop ? start : start + th + gap;
        ty = layout == blGlyphTop ? start + gh + gap : start;
    }
    if (image)
        DrawImage(p.Svg, *image, gx + shift, gy + shift, gw, gh);
    else if (stock)
        KindGlyph(p, kind, gx + shift, gy + shift);
    else
        GlyphPlace(p, glyph, gx + shift, gy + shift);
    if (!text.empty())
        p.Svg.Text(tx + shift, ty + shift, text, font, TextColor(button));
}

// The caption a kind of bit button shows when its own is empty, as the library gives it.
std::string KindCaption(TBitBtnKind kind) {
    static constexpr const char* kCaptions[] = {
        "",      "OK",     "Cancel",  "&Help", "&Yes",      "&No",       "&Close",
        "Abort", "&Retry", "&Ignore", "&All",  "No to all", "Yes to all"};
    const auto i = static_cast<size_t>(kind);
    return i < std::size(kCaptions) ? kCaptions[i] : "";
}

void BitBtnLook(TPaintContext& p, TBitBtn& button, int w, int h) {
    ButtonFace(p, button.Default(), w, h);
    std::string caption = button.Caption();
    if (caption.empty() && button.Kind() != bkCustom)
        caption = KindCaption(button.Kind());
    GlyphAndCaption(p, button, *button.Glyph(), button.NumGlyphs(), button.GlyphLook(), caption, w,
                    h, 0, button.Kind());
}

void SpeedButtonLook(TPaintContext& p, TSpeedButton& button, int w, int h) {
    if (!button.Transparent() || !button.Flat())
        p.Svg.Rect(0, 0, w, h, kFace);
    if (button.Down())
        p.Svg.Sunken(0, 0, w, h);
    else if (!button.Flat())
        p.Svg.Raised(0, 0, w, h);
    else
        DesignOutline(p, button, w, h);
    const int shift = button.Down() ? 1 : 0;
    GlyphAndCaption(p, button, *button.Glyph(), button.NumGlyphs(), button.GlyphLook(),
                    button.Caption(), w, h, shift);
}

void ToolBarLook(TPaintContext& p, TToolBar& bar, int w, int h) {
    p.Svg.Rect(0, 0, w, h, CssColor(bar.Color()));
    if (bar.EdgeBorders() & (1u << ebTop)) {
        p.Svg.HLine(0, 0, w, kShadow);
        p.Svg.HLine(0, 1, w, kLight);
    }
    if (bar.EdgeBorders() & (1u << ebBottom)) {
        p.Svg.HLine(0, h - 2, w, kShadow);
        p.Svg.HLine(0, h - 1, w, kLight);
    }
}

void ToolButtonLook(TPaintContext& p, TToolButton& button, int w, int h) {
    if (button.Style() == tbsSeparator || button.Style() == tbsDivider) {
        p.Svg.VLine(w / 2 - 1, 2, h - 4, kShadow);
        p.Svg.VLine(w / 2, 2, h - 4, kLight);
        return;
    }
    if (button.Down())
        p.Svg.Sunken(0, 0, w, h);
    else
        DesignOutline(p, button, w, h);
    const TFont& font = *button.Font();
    std::string caption = StripHotkey(button.Caption());
    int right = w;
    if (button.Style() == tbsDropDown) {
        right = w - 12;
        p.Svg.Raw("<path").Attr("d", MoveTo(w - 9, h / 2 - 1) + "h5l-2.5 3z").Raw("/>");
    }
    auto* bar = dynamic_cast<TToolBar*>(button.Parent());
    if (button.ImageIndex() >= 0) {
        // The image of the bar's list, greyed out with the button; its place when the bar has
        // no such image.
        const TShownImageRef image =
            bar && bar->Images() ? ShownListImage(bar->Images()->ImageData(), button.ImageIndex())
                                 : nullptr;
        if (image) {
            if (!button.EnabledInChain())
                p.Svg.Raw("<g opacity=\"0.4\">");
            DrawImage(p.Svg, *image, (right - image->Width) / 2, 3, image->Width, image->Height);
            if (!button.EnabledInChain())
                p.Svg.Raw("</g>");
        } else {
            p.Svg.Rect((right - 16) / 2, 3, 16, 16, "none", kShadow);
        }
    }
    if (!bar || bar->ShowCaptions() || button.ImageIndex() < 0)
        p.Svg.Text(right / 2, h - TextHeightOf(font) - 2, caption, font, TextColor(button),
                   "middle");
}

// The bands in rows, a band that breaks starting the next one; each band etched, with its
// grip and its text, as wide as it says or to the row's end.
void CoolBarLook(TPaintContext& p, TCoolBar& bar, int w, int h) {
    p.Svg.Rect(0, 0, w, h, CssColor(bar.Color()));
    p.Svg.Etched(0, 0, w, h);
    const TFont& font = *bar.Font();
    const int count = bar.Bands()->Count();
    int x = 0, y = 0, row = 0;
    for (int i = 0; i < count; ++i) {
        const TCoolBand* band = bar.Bands()->ItemAs<TCoolBand>(i);
        if (!band->Visible())
            continue;
        if (i > 0 && band->Break()) {
            x = 0;
            y += row + 2;
            row = 0;
        }
        const bool last = i + 1 == count || bar.Bands()->ItemAs<TCoolBand>(i + 1)->Break();
        const int bw = last || band->Width() <= 0 ? w - x : band->Width();
        const int bh = std::max(band->MinHeight(), 2);
        p.Svg.Etched(x, y, bw, bh);
        p.Svg.VLine(x + 3, y + 2, std::max(0, bh - 4), kLight);
        p.Svg.VLine(x + 4, y + 2, std::max(0, bh - 4), kShadow);
        if (bar.ShowText() && !band->Text().empty())
            p.Svg.Text(x + 9, y + (bh - TextHeightOf(font)) / 2, StripHotkey(band->Text()), font,
                       TextColor(bar));
        row = std::max(row, bh);
        x += bw;
    }
}

// The panels side by side, each Width wide and the last to the end, sunk or raised by its
// bevel, with its text as its alignment puts it.
void StatusPanelsLook(TPaintContext& p, TStatusBar& bar, int w, int h) {
    const TFont& font = *bar.Font();
    const int right = bar.SizeGrip() ? w - 14 : w;
    const int count = bar.Panels()->Count();
    int x = 0;
    for (int i = 0; i < count && x < right; ++i) {
        const TStatusPanel* panel = bar.Panels()->ItemAs<TStatusPanel>(i);
        const int pw = i == count - 1 ? right - x : std::min(panel->Width(), right - x);
        if (panel->Bevel() == pbLowered)
            p.Svg.Edge(x, 2, pw - 2, h - 2, kShadow, kLight);
        else if (panel->Bevel() == pbRaised)
            p.Svg.Edge(x, 2, pw - 2, h - 2, kLight, kShadow);
        p.Svg.Viewport(x + 1, 3, std::max(0, pw - 4), std::max(0, h - 4));
        const int y = (h - 4 - TextHeightOf(font)) / 2;
        switch (panel->Alignment()) {
        case taLeftJustify:
            p.Svg.Text(2, y, panel->Text(), font, TextColor(bar));
            break;
        case taRightJustify:
            p.Svg.Text(pw - 6, y, panel->Text(), font, TextColor(bar), "end");
            break;
        case taCenter:
            p.Svg.Text((pw - 4) / 2, y, panel->Text(), font, TextColor(bar), "middle");
            break;
        }
        p.Svg.EndViewport();
        x += pw;
    }
}

// The three diagonal strokes in the bottom right corner by which a form is sized.
void SizeGripLook(TPaintContext& p, int w, int h) {
    for (int i = 0; i < 3; ++i)
        p.Svg.Raw("<path")
            .Attr("d", MoveTo(w - 2, h - 10 + 4 * i) + "l" + std::to_string(-8 + 4 * i) + " " +
                           std::to_string(8 - 4 * i))
            .Raw(" stroke=\"#808080\"/>");
}

void StatusBarLook(TPaintContext& p, TStatusBar& bar, int w, int h) {
    p.Svg.Rect(0, 0, w, h, CssColor(bar.Color()));
    if (!bar.SimplePanel() && bar.Panels()->Count() > 0) {
        StatusPanelsLook(p, bar, w, h);
        if (bar.SizeGrip())
            SizeGripLook(p, w, h);
        return;
    }
    p.Svg.Edge(0, 2, bar.SizeGrip() ? w - 14 : w, h - 2, kShadow, kLight);
    const TFont& font = *bar.Font();
    if (bar.SimplePanel() || !bar.SimpleText().empty())
        p.Svg.Text(4, 2 + (h - 2 - TextHeightOf(font)) / 2, bar.SimpleText(), font, TextColor(bar));
    if (bar.SizeGrip())
        SizeGripLook(p, w, h);
}

// A heading of Width pixels with its text, raised as a button is.
void HeadingLook(TPaintContext& p, const TControl& control, int x, int y, int w, int h,
                 const std::string& text, TAlignment alignment) {
    const TFont& font = *control.Font();
    p.Svg.Rect(x, y, w, h, kFace);
    p.Svg.Raised(x, y, w, h);
    p.Svg.Viewport(x + 2, y + 1, std::max(0, w - 4), std::max(0, h - 2));
    const int ty = (h - 2 - TextHeightOf(font)) / 2;
    if (alignment == taCenter)
        p.Svg.Text((w - 4) / 2, ty, text, font, TextColor(control), "middle");
    else if (alignment == taRightJustify)
        p.Svg.Text(w - 6, ty, text, font, TextColor(control), "end");
    else
        p.Svg.Text(2, ty, text, font, TextColor(control));
    p.Svg.EndViewport();
}

void HeaderLook(TPaintContext& p, THeaderControl& header, int w, int h) {
    p.Svg.Rect(0, 0, w, h, kFace);
    p.Svg.Raised(0, 0, w, h);
    int x = 0;
    for (int i = 0; i < header.Sections()->Count() && x < w; ++i) {
        const THeaderSection* section = header.Sections()->ItemAs<THeaderSection>(i);
        HeadingLook(p, header, x, 0, section->Width(), h, section->Text(), section->Alignment());
        x += section->Width();
    }
}

void GridLook(TPaintContext& p, TCustomGrid& grid, int w, int h) {
    WindowArea(p, grid, w, h, grid.BorderStyle() == bsSingle);
    const TRect client = grid.ClientAreaInWindow();
    p.Svg.Viewport(client.Left, client.Top, client.Width(), client.Height());
    const int cw = std::max(1, grid.DefaultColWidth());
    const int rh = std::max(1, grid.DefaultRowHeight());
    const int line = std::max(0, grid.GridLineWidth());
    const int step = cw + line;
    const int rowStep = rh + line;
    for (int c = 0; c < grid.ColCount() && c * step < client.Width(); ++c)
        for (int r = 0; r < grid.RowCount() && r * rowStep < client.Height(); ++r) {
            if (c >= grid.FixedCols() && r >= grid.FixedRows())
                continue;
            p.Svg.Rect(c * step, r * rowStep, cw, rh, kFace);
            p.Svg.Raised(c * step, r * rowStep, cw, rh);
        }
    if (line > 0) {
        const int right = std::min(client.Width(), grid.ColCount() * step);
        const int bottom = std::min(client.Height(), grid.RowCount() * rowStep);
        for (int c = 1; c <= grid.ColCount() && c * step - line < client.Width(); ++c)
            p.Svg.VLine(c * step - line, 0, bottom, "#c0c0c0");
        for (int r = 1; r <= grid.RowCount() && r * rowStep - line < client.Height(); ++r)
            p.Svg.HLine(0, r * rowStep - line, right, "#c0c0c0");
    }
    if (const auto* strings = dynamic_cast<const TStringGrid*>(&grid)) {
        const TFont& font = *grid.Font();
        const int ty = (rh - TextHeightOf(font)) / 2;
        for (int c = 0; c < grid.ColCount() && c * step < client.Width(); ++c)
            for (int r = 0; r < grid.RowCount() && r * rowStep < client.Height(); ++r) {
                const std::string text = strings->Cells(c, r);
                if (text.empty())
                    continue;
                p.Svg.Viewport(c * step + 2, r * rowStep, std::max(0, cw - 4), rh);
                p.Svg.Text(0, ty, text, font, TextColor(grid));
                p.Svg.EndViewport();
            }
    }
    p.Svg.EndViewport();
}

void ShapeLook(TPaintContext& p, TShape& shape, int w, int h) {
    const TPen& pen = *shape.Pen();
    const TBrush& brush = *shape.Brush();
    const std::string fill = brush.Style() == bsClear ? "none" : CssColor(brush.Color());
    const std::string stroke = pen.Style() == psClear ? "none" : CssColor(pen.Color());
    int sw = w, sh = h;
    if (shape.Shape() == stSquare || shape.Shape() == stRoundSquare || shape.Shape() == stCircle)
        sw = sh = std::min(w, h);
    const int x = (w - sw) / 2;
    const int y = (h - sh) / 2;
    const double half = std::max(1, pen.Width()) / 2.0;
    auto attrs = [&] {
        p.Svg.Attr("fill", fill).Attr("stroke", stroke).Attr("stroke-width", pen.Width());
        if (pen.Style() == psDash)
            p.Svg.Raw(" stroke-dasharray=\"6 2\"");
        else if (pen.Style() == psDot)
            p.Svg.Raw(" stroke-dasharray=\"1 1\"");
        p.Svg.Raw("/>");
    };
    char box[96];
    if (shape.Shape() == stEllipse || shape.Shape() == stCircle) {
        std::snprintf(box, sizeof box, "<ellipse cx=\"%g\" cy=\"%g\" rx=\"%g\" ry=\"%g\"",
                      x + sw / 2.0, y + sh / 2.0, std::max(0.0, sw / 2.0 - half),
                      std::max(0.0, sh / 2.0 - half));
        p.Svg.Raw(box);
    } else {
        const bool round = shape.Shape() == stRoundRect || shape.Shape() == stRoundSquare;
        std::snprintf(box, sizeof box, "<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\"",
                      x + half, y + half, std::max(0.0, sw - 2 * half),
                      std::max(0.0, sh - 2 * half));
        p.Svg.Raw(box);
        if (round)
            p.Svg.Attr("rx", std::min(sw, sh) / 4);
    }
    attrs();
}

void ScrollBoxLook(TPaintContext& p, TScrollBox& box, int w, int h) {
    p.Svg.Rect(0, 0, w, h, CssColor(box.Color()));
    if (box.BorderStyle() == bsSingle)
        p.Svg.Sunken(0, 0, w, h);
    else
        DesignOutline(p, box, w, h);
}

void TabControlLook(TPaintContext& p, TTabControl& tabs, int w, int h) {
    const TFont& font = *tabs.Font();
    const int row = tabs.TabRowHeight();
    p.Svg.Rect(0, 0, w, h, kFace);
    const int side = tabs.SideTabsWidth();
    switch (tabs.TabPosition()) {
    case tpBottom:
        p.Svg.Raised(0, 0, w, h - row + 2);
        break;
    case tpLeft:
        p.Svg.Raised(side, 0, w - side, h);
        break;
    case tpRight:
        p.Svg.Raised(0, 0, w - side, h);
        break;
    default:
        p.Svg.Raised(0, row - 2, w, h - row + 2);
    }
    for (int i = 0; i < tabs.Tabs()->Count(); ++i) {
        const std::string caption = StripHotkey(tabs.Tabs()->Strings(i));
        const TRect tab = tabs.TabRect(i);
        TabLook(p, i, tab, [&] {
            p.Svg.Text(tab.Left + 6, tab.Top + 3, caption, font, TextColor(tabs), "start",
                       TabCaptionWidthOf(font, caption, tabs.LclLayout()));
        });
    }
}

void TreeViewLook(TPaintContext& p, TTreeView& tree, int w, int h) {
    WindowArea(p, tree, w, h, tree.BorderStyle() == bsSingle);
    const std::vector<TTreeNodeInfo>& nodes = tree.Items()->Nodes();
    if (nodes.empty()) {
        if (Designing(tree))
            p.Svg.Text(4, 3, tree.Name(), *tree.Font(), TextColor(tree));
        return;
    }
    const TRect client = tree.ClientAreaInWindow();
    const TFont& font = *tree.Font();
    const TCustomImageList* images = tree.Images();
    // The Lazarus library's nodes are 20 pixels high unless the images need more.
    const int imageHeight = images ? images->Height() : 0;
    const int row = tree.LclLayout() ? std::max(20, imageHeight + 2)
                                     : std::max(TextHeightOf(font), imageHeight) + 2;
    const int indent = tree.Indent();
    int y = client.Top;
    // A node shows while every node above it in its chain is expanded: hiddenBelow is the
    // level from which nodes are folded away, or none.
    int hiddenBelow = -1;
    // The rows shown, and the dotted lines under them: the middle of the row of the last node
    // shown at each level is where the line down to its next sibling starts.
    struct TRow {
        const TTreeNodeInfo* Node;
        int X, Y;
    };
    std::vector<TRow> rows;
    std::vector<int> lastMiddle;
    std::string lines;
    for (const TTreeNodeInfo& node : nodes) {
        if (y >= client.Bottom)
            break;
        if (hiddenBelow >= 0 && node.Level > hiddenBelow)
            continue;
        hiddenBelow = node.Expanded ? -1 : node.Level;
        const int depth = node.Level + (tree.ShowRoot() ? 1 : 0);
        const int x = client.Left + 2 + depth * indent;
        const auto level = static_cast<size_t>(node.Level);
        lastMiddle.resize(level + 1, -1);
        const int middle = y + row / 2;
        if (tree.ShowLines() && depth > 0) {
            const int from = lastMiddle[level] >= 0 ? lastMiddle[level]
                             : level > 0            ? lastMiddle[level - 1] + row / 2
                                                    : middle;
            lines += MoveTo(x - indent / 2, from) + "V" + std::to_string(middle) + "H" +
                     std::to_string(x - 2);
        }
        lastMiddle[level] = middle;
        rows.push_back({&node, x, y});
        y += row;
    }
    if (!lines.empty()) {
        p.Svg.Raw("<path").Attr("d", lines).Attr("fill", "none").Attr("stroke", kShadow);
        p.Svg.Raw(" stroke-dasharray=\"1 1\"/>");
    }
    for (const TRow& shown : rows) {
        const TTreeNodeInfo& node = *shown.Node;
        int x = shown.X;
        const int depth = node.Level + (tree.ShowRoot() ? 1 : 0);
        if (node.HasChildren && tree.ShowButtons() && depth > 0) {
            const int bx = x - indent / 2 - 4, by = shown.Y + row / 2 - 4;
            p.Svg.Rect(bx, by, 9, 9, "#fff", kShadow);
            p.Svg.HLine(bx + 2, by + 4, 5, "#000");
            if (!node.Expanded)
                p.Svg.VLine(bx + 4, by + 2, 5, "#000");
        }
        if (images && node.ImageIndex >= 0) {
            if (const TShownImageRef image = ShownListImage(images->ImageData(), node.ImageIndex))
                DrawImage(p.Svg, *image, x, shown.Y + (row - image->Height) / 2, image->Width,
                          image->Height);
            x += images->Width() + 2;
        }
        p.Svg.Text(x + 2, shown.Y + (row - TextHeightOf(font)) / 2, node.Text, font,
                   TextColor(tree));
    }
}

void ListViewLook(TPaintContext& p, TListView& list, int w, int h) {
    WindowArea(p, list, w, h, list.BorderStyle() == bsSingle);
    const TRect client = list.ClientAreaInWindow();
    int top = client.Top;
    if (list.ViewStyle() == vsReport && list.ShowColumnHeaders()) {
        const int header = TextHeightOf(*list.Font()) + 6;
        p.Svg.Rect(client.Left, top, client.Width(), header, kFace);
        p.Svg.Raised(client.Left, top, client.Width(), header);
        int x = client.Left;
        for (int i = 0; i < list.Columns()->Count() && x < client.Right; ++i) {
            const TListColumn* column = list.Columns()->ItemAs<TListColumn>(i);
            const int cw = std::min(column->Width(), client.Right - x);
            HeadingLook(p, list, x, top, cw, header, column->Caption(), column->Alignment());
            x += column->Width();
        }
        top += header;
    }
    const std::vector<TListItemInfo>& items = list.Items()->Items();
    if (items.empty()) {
        if (Designing(list))
            p.Svg.Text(client.Left + 2, top + 1, list.Name(), *list.Font(), TextColor(list));
        return;
    }
    const TFont& font = *list.Font();
    const int th = TextHeightOf(font);
    if (list.ViewStyle() == vsIcon) {
        // Icons in rows, each caption centred below its image.
        const TCustomImageList* images = list.LargeImages();
        const int cell = std::max(75, images ? images->Width() + 8 : 0);
        const int ih = images ? images->Height() : 32;
        int x = client.Left, y = top + 2;
        for (const TListItemInfo& item : items) {
            if (x + cell > client.Right && x > client.Left) {
                x = client.Left;
                y += ih + th + 10;
            }
            if (y >= client.Bottom)
                break;
            const TShownImageRef image = images && item.ImageIndex >= 0
                                             ? ShownListImage(images->ImageData(), item.ImageIndex)
                                             : nullptr;
            if (image)
                DrawImage(p.Svg, *image, x + (cell - image->Width) / 2, y, image->Width,
                          image->Height);
            p.Svg.Text(x + cell / 2, y + ih + 3, item.Caption, font, TextColor(list), "middle");
            x += cell;
        }
        return;
    }
    // The other views: a row per item, its small image before its caption; the report's
    // sub-items in the columns after the first.
    const TCustomImageList* images = list.SmallImages();
    const int row = std::max(th, images ? images->Height() : 0) + 3;
    int y = top + 1;
    for (const TListItemInfo& item : items) {
        if (y >= client.Bottom)
            break;
        int x = client.Left + 2;
        if (images && item.ImageIndex >= 0) {
            if (const TShownImageRef image = ShownListImage(images->ImageData(), item.ImageIndex))
                DrawImage(p.Svg, *image, x, y + (row - image->Height) / 2, image->Width,
                          image->Height);
            x += images->Width() + 2;
        }
        const int ty = y + (row - th) / 2;
        if (list.ViewStyle() != vsReport || list.Columns()->Count() == 0) {
            p.Svg.Text(x + 2, ty, item.Caption, font, TextColor(list));
        } else {
            int left = client.Left;
            for (int c = 0; c < list.Columns()->Count() && left < client.Right; ++c) {
                const TListColumn* column = list.Columns()->ItemAs<TListColumn>(c);
                const std::string* text = c == 0 ? &item.Caption
                                          : static_cast<size_t>(c - 1) < item.SubItems.size()
                                              ? &item.SubItems[static_cast<size_t>(c - 1)]
                                              : nullptr;
                const int start = c == 0 ? x : left;
                const int cw = std::min(left + column->Width(), client.Right) - start;
                if (text && cw > 4) {
                    p.Svg.Viewport(start + 2, y, cw - 4, row);
                    if (column->Alignment() == taRightJustify)
                        p.Svg.Text(cw - 4, ty - y, *text, font, TextColor(list), "end");
                    else if (column->Alignment() == taCenter)
                        p.Svg.Text((cw - 4) / 2, ty - y, *text, font, TextColor(list), "middle");
                    else
                        p.Svg.Text(0, ty - y, *text, font, TextColor(list));
                    p.Svg.EndViewport();
                }
                left += column->Width();
            }
        }
        if (list.GridLines() && list.ViewStyle() == vsReport)
            p.Svg.HLine(client.Left, y + row - 1, client.Width(), kFace);
        y += row;
    }
}

void DateTimePickerLook(TPaintContext& p, TDateTimePicker& picker, int w, int h) {
    WindowArea(p, picker, w, h, true);
    const int button = std::min(16, std::max(0, w - 4));
    const TFont& font = *picker.Font();
    int left = 4;
    if (picker.ShowCheckbox()) {
        p.Svg.Rect(4, (h - 13) / 2, 13, 13, "#ffffff");
        p.Svg.Sunken(4, (h - 13) / 2, 13, 13);
        left += 17;
    }
    p.Svg.Text(left, (h - TextHeightOf(font)) / 2, picker.ShownText(), font, TextColor(picker));
    p.Svg.Rect(w - 2 - button, 2, button, h - 4, kFace);
    p.Svg.Raised(w - 2 - button, 2, button, h - 4);
    const int ax = w - 2 - button / 2;
    p.Svg.Raw("<path").Attr("d", MoveTo(ax - 3, h / 2 - 1) + "h7l-3.5 4z").Raw("/>");
}

void DateEditLook(TPaintContext& p, TDateEdit& edit, int w, int h) {
    WindowArea(p, edit, w, h, edit.BorderStyle() == bsSingle);
    const TFont& font = *edit.Font();
    const int button = std::min(edit.ButtonWidth(), std::max(0, w - 4));
    std::string text = edit.Text();
    if (text.empty() && Designing(edit))
        text = edit.Name();
    p.Svg.Viewport(3, 2, std::max(0, w - button - 6), std::max(0, h - 4));
    p.Svg.Text(0, (h - 4 - TextHeightOf(font)) / 2, text, font, TextColor(edit));
    p.Svg.EndViewport();
    p.Svg.Rect(w - 2 - button, 2, button, h - 4, kFace);
    p.Svg.Raised(w - 2 - button, 2, button, h - 4);
    // A calendar's page.
    const int cx = w - 2 - button / 2;
    p.Svg.Rect(cx - 5, h / 2 - 4, 10, 9, "#ffffff", kDarkShadow);
    p.Svg.HLine(cx - 5, h / 2 - 4, 10, kDarkShadow);
}

void TrackBarLook(TPaintContext& p, TTrackBar& bar, int w, int h) {
    p.Svg.Rect(0, 0, w, h, CssColor(bar.Color()));
    const bool vertical = bar.Orientation() == trVertical;
    const int length = (vertical ? h : w) - 24;
    const int along = 12 + static_cast<int>(std::lround(bar.Fraction() * std::max(0, length)));
    if (vertical) {
        p.Svg.Sunken(w / 2 - 2, 8, 4, std::max(0, h - 16));
        p.Svg.Rect(w / 2 - 10, along - 5, 20, 10, kFace);
        p.Svg.Raised(w / 2 - 10, along - 5, 20, 10);
    } else {
        p.Svg.Sunken(8, h / 2 - 8, std::max(0, w - 16), 4);
        p.Svg.Rect(along - 5, h / 2 - 16, 10, 20, kFace);
        p.Svg.Raised(along - 5, h / 2 - 16, 10, 20);
        if (bar.TickStyle() != tsNone) {
            const int range = bar.Max() - bar.Min();
            const int every = std::max(1, bar.Frequency());
            for (int v = 0; range > 0 && v <= range; v += every)
                p.Svg.VLine(12 + v * std::max(0, length) / range, h / 2 + 8, 3, "#000000");
        }
    }
}

void ProgressBarLook(TPaintContext& p, TProgressBar& bar, int w, int h) {
    p.Svg.Rect(0, 0, w, h, kFace);
    p.Svg.Sunken(0, 0, w, h);
    const bool vertical = bar.Orientation() == pbVertical;
    const int room = (vertical ? h : w) - 4;
    const int filled = static_cast<int>(std::lround(bar.Fraction() * std::max(0, room)));
    if (filled <= 0)
        return;
    if (vertical)
        p.Svg.Rect(2, h - 2 - filled, w - 4, filled, kHighlight);
    else
        p.Svg.Rect(2, 2, filled, h - 4, kHighlight);
}

void UpDownLook(TPaintContext& p, TUpDown& updown, int w, int h) {
    const bool vertical = updown.Orientation() == udVertical;
    const int half = (vertical ? h : w) / 2;
    for (int i = 0; i < 2; ++i) {
        const int x = vertical ? 0 : i * half;
        const int y = vertical ? i * half : 0;
        const int bw = vertical ? w : (i == 0 ? half : w - half);
        const int bh = vertical ? (i == 0 ? half : h - half) : h;
        p.Svg.Rect(x, y, bw, bh, kFace);
        p.Svg.Raised(x, y, bw, bh);
        const int cx = x + bw / 2;
        const int cy = y + bh / 2;
        std::string d = vertical ? (i == 0 ? MoveTo(cx - 3, cy + 1) + "h6l-3 -3z"
                                           : MoveTo(cx - 3, cy - 1) + "h6l-3 3z")
                                 : (i == 0 ? MoveTo(cx + 1, cy - 3) + "v6l-3 -3z"
                                           : MoveTo(cx - 1, cy - 3) + "v6l3 -3z");
        p.Svg.Raw("<path").Attr("d", d).Raw("/>");
    }
}

void ColorBoxLook(TPaintContext& p, TColorBox& box, int w, int h) {
    WindowArea(p, box, w, h, true);
    const int button = std::min(16, std::max(0, w - 4));
    DropDownButton(p, button, w, h);
    p.Svg.Rect(4, 4, 20, std::max(0, h - 8), CssColor(box.Selected()), "#000000");
}

void SplitterLook(TPaintContext& p, TSplitter& splitter, int w, int h) {
    p.Svg.Rect(0, 0, w, h, CssColor(splitter.Color()));
    if (splitter.Beveled())
        p.Svg.Raised(0, 0, w, h);
    else
        DesignOutline(p, splitter, w, h);
}

void CtrlGridLook(TPaintContext& p, TDBCtrlGrid& grid, int w, int h) {
    p.Svg.Rect(0, 0, w, h, CssColor(grid.Color()));
    p.Svg.Outline(0, 0, w, h, kShadow);
    // The panels after the first repeat it; the first holds the controls themselves.
    const TRect client = grid.ClientAreaInWindow();
    const int pw = grid.PanelWidth();
    const int ph = grid.PanelHeight();
    for (int c = 0; c < grid.ColCount(); ++c)
        for (int r = 0; r < grid.RowCount(); ++r)
            if (c + r > 0)
                p.Svg.Rect(client.Left + c * pw, client.Top + r * ph, pw, ph, "#c0c0c0", kShadow);
}

void PlaceholderLook(TPaintContext& p, TControl& control, int w, int h) {
    p.Svg.Rect(0, 0, w, h, kFace);
    DashedOutline(p, w, h);
    const TFont font;
    p.Svg.Text(3, 2, control.Name() + ": " + control.ClassName(), font, kShadow);
}

} // namespace

void AddCommonControlPainters(TPainterRegistry& r) {
    r.Add(TBitBtn::ClassInfo(), As<TBitBtn, BitBtnLook>);
    r.Add(TSpeedButton::ClassInfo(), As<TSpeedButton, SpeedButtonLook>);
    r.Add(TToolBar::ClassInfo(), As<TToolBar, ToolBarLook>);
    r.Add(TToolButton::ClassInfo(), As<TToolButton, ToolButtonLook>);
    r.Add(TCoolBar::ClassInfo(), As<TCoolBar, CoolBarLook>);
    r.Add(TStatusBar::ClassInfo(), As<TStatusBar, StatusBarLook>);
    r.Add(THeaderControl::ClassInfo(), As<THeaderControl, HeaderLook>);
    r.Add(TCustomGrid::ClassInfo(), As<TCustomGrid, GridLook>);
    r.Add(TShape::ClassInfo(), As<TShape, ShapeLook>);
    r.Add(TScrollBox::ClassInfo(), As<TScrollBox, ScrollBoxLook>);
    r.Add(TTabControl::ClassInfo(), As<TTabControl, TabControlLook>);
    r.Add(TTreeView::ClassInfo(), As<TTreeView, TreeViewLook>);
    r.Add(TListView::ClassInfo(), As<TListView, ListViewLook>);
    r.Add(TDateTimePicker::ClassInfo(), As<TDateTimePicker, DateTimePickerLook>);
    r.Add(TDateEdit::ClassInfo(), As<TDateEdit, DateEditLook>);
    r.Add(TTrackBar::ClassInfo(), As<TTrackBar, TrackBarLook>);
    r.Add(TProgressBar::ClassInfo(), As<TProgressBar, ProgressBarLook>);
    r.Add(TUpDown::ClassInfo(), As<TUpDown, UpDownLook>);
    r.Add(TColorBox::ClassInfo(), As<TColorBox, ColorBoxLook>);
    r.Add(TSplitter::ClassInfo(), As<TSplitter, SplitterLook>);
    r.Add(TDBCtrlGrid::ClassInfo(), As<TDBCtrlGrid, CtrlGridLook>);
    r.Add(TPlaceholderControl::ClassInfo(), PlaceholderLook);
}

} // namespace app::web
