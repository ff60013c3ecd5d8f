#include "platform/controls/formframe.h"
#include "platform/controls/hotkey.h"

#include "platform/controls/font.h"
#include "platform/controls/form.h"
#include "platform/controls/menu.h"
#include "platform/controls/textmetrics.h"
#include "platform/windows/messages.h"

TRect CaptionBarRect(const TCustomForm& Form) {
    const TFormFrame frame = FormFrameMetrics(Form.BorderStyle());
    if (frame.Caption == 0)
        return {};
    return Bounds(frame.Border, frame.Border, Form.Width() - 2 * frame.Border, frame.Caption - 1);
}

TRect CloseBoxRect(const TCustomForm& Form) {
    const TFormFrame frame = FormFrameMetrics(Form.BorderStyle());
    if (frame.Caption == 0 || !(Form.BorderIcons() & (1u << biSystemMenu)))
        return {};
    // With bsSizeable (4 / 19) on a form 300 wide, h is 14 and w is 16, so the box spans x 278 to
    // 294 and y 6 to 20, two pixels inside the bar on the top, right and bottom.
    const int h = frame.Caption - 5;
    const int w = h + 2;
    return Bounds(Form.Width() - frame.Border - w - 2, frame.Border + 2, w, h);
}

TRect MenuBarRect(const TCustomForm& Form) {
    const TMainMenu* menu = Form.Menu();
    if (!menu || !menu->HasVisibleItems())
        return {};
    const TFormFrame frame = FormFrameMetrics(Form.BorderStyle());
    return Bounds(frame.Border, frame.Border + frame.Caption, Form.Width() - 2 * frame.Border,
                  Form.LclLayout() ? LclMenuBarHeight : MenuBarHeight);
}

std::vector<TMenuBarItem> MenuBarItems(const TCustomForm& Form) {
    std::vector<TMenuBarItem> items;
    const TRect bar = MenuBarRect(Form);
    if (bar.Height() == 0)
        return items;
    // The bar's commands are in the system's menu font, whatever the form's.
    const TFont font;
    int x = bar.Left;
    // A bar with height implies a menu, so Menu() needs no null check here.
    TMenuItem* root = Form.Menu()->Items();
    for (int i = 0; i < root->Count(); ++i) {
        TMenuItem* item = (*root)[i];
        if (!item->Visible())
            continue;
        // The hotkey marker is stripped before measuring; texts 30 and 40 wide starting at x = 4
        // give 4 to 46 and 46 to 98, without gaps.
        const int width = TextWidthOf(font, StripHotkey(item->Caption())) + 12;
        items.push_back({item, Bounds(x, bar.Top, width, bar.Height())});
        x += width;
    }
    return items;
}

TMenuItem* MenuBarItemAt(const TCustomForm& Form, TPoint WindowPoint) {
    for (const TMenuBarItem& item : MenuBarItems(Form))
        if (PtInRect(item.Bounds, WindowPoint))
            return item.Item;
    return nullptr;
}

std::int32_t FormHitTest(const TCustomForm& Form, TPoint WindowPoint) {
    if (!PtInRect(Bounds(0, 0, Form.Width(), Form.Height()), WindowPoint))
        return HTNOWHERE;
    if (PtInRect(Form.ClientAreaInWindow(), WindowPoint))
        return HTCLIENT;
    // The close box lies on the caption bar: it comes first.
    if (PtInRect(CloseBoxRect(Form), WindowPoint))
        return HTCLOSE;
    if (PtInRect(CaptionBarRect(Form), WindowPoint))
        return HTCAPTION;
    if (PtInRect(MenuBarRect(Form), WindowPoint))
        return HTMENU;
    // What no earlier test claimed, including the row between caption bar and menu or client area.
    return HTBORDER;
}
