#pragma once
// The parts of a form's frame, in window coordinates: the caption bar, its close box, the
// commands of the menu bar; and which part lies under a point. Whatever draws a form and
// whatever routes a press on it both ask here, so a press lands on the part drawn under it.

#include "platform/windows/wintypes.h"

#include <cstdint>
#include <vector>

class TCustomForm;
class TMenuItem;

// The coloured bar along the top, below the border; empty for a form without a caption. The
// row under it belongs to the frame.
TRect CaptionBarRect(const TCustomForm& Form);

// The close box at the caption bar's right end; empty without a caption or a system menu.
TRect CloseBoxRect(const TCustomForm& Form);

// The band of the menu bar below the caption; empty while the form's menu has no visible item.
TRect MenuBarRect(const TCustomForm& Form);

// A command of the menu bar and where it lies.
struct TMenuBarItem {
    TMenuItem* Item;
    TRect Bounds;
};
// The menu bar's visible commands, left to right, each as wide as its caption and a margin;
// empty without a menu bar. A bar too narrow for its commands lets the last ones run past the
// window's edge: the bar is never broken into rows.
std::vector<TMenuBarItem> MenuBarItems(const TCustomForm& Form);

// The command of the menu bar at a point; none elsewhere.
TMenuItem* MenuBarItemAt(const TCustomForm& Form, TPoint WindowPoint);

// The system's hit-test code of a point: HTCLIENT, HTCLOSE, HTCAPTION, HTMENU, HTBORDER, or
// HTNOWHERE outside the window.
std::int32_t FormHitTest(const TCustomForm& Form, TPoint WindowPoint);
