#pragma once
// The window manager: window handles, the tree of parent and child windows, the z-order of
// each window's children and of the top-level windows, geometry and hit-testing.
//
// The manager keeps the structure (who is whose child, in which order); the object behind a
// window (a windowed control) answers for its geometry and state through TWindowClient, so
// the two can never disagree.
//
// Z-order: a window's children are kept bottom to top; a new child goes to the top. Among the
// top-level windows, the stay-on-top ones are always above the others, and a window brought to
// the top goes to the top of its own band.

#include "platform/windows/messages.h"
#include "platform/windows/wintypes.h"

#include <cstdint>
#include <functional>
#include <vector>

// What the manager asks of the object behind a window.
class TWindowClient {
public:
    virtual ~TWindowClient() = default;
    // The window's rectangle in its parent's client coordinates; screen coordinates for a
    // top-level window.
    virtual TRect WindowBoundsInParent() const = 0;
    // The client area in the window's own coordinates (0,0 is the window's top-left corner).
    virtual TRect ClientAreaInWindow() const = 0;
    // The window's own flags; the manager looks at the ancestors itself.
    virtual bool WindowVisibleFlag() const = 0;
    virtual bool WindowEnabledFlag() const = 0;
    // The window's entry point for messages.
    virtual void DeliverMessage(TMessage& Message) = 0;
};

// GetWindow relations.
constexpr unsigned GW_HWNDFIRST = 0;
constexpr unsigned GW_HWNDLAST = 1;
constexpr unsigned GW_HWNDNEXT = 2;
constexpr unsigned GW_HWNDPREV = 3;
constexpr unsigned GW_OWNER = 4;
constexpr unsigned GW_CHILD = 5;

// A new window, not yet linked anywhere: no z-order walk finds it until LinkWindow.
HWND CreateWindowHandle(TWindowClient* Client);
// Unlinks the window and its children's links to it, releases capture and focus that it holds
// and forgets the handle; later calls with it find no window. Children must be destroyed first.
void DestroyWindowHandle(HWND Wnd);
// The window's children are about to be destroyed, the topmost first (its control going):
// their list stops keeping an index that such removals do not need.
void ChildWindowsGoing(HWND Wnd);
// Makes the window a child of Parent (HWND_DESKTOP: a top-level window), at the top of its band.
void LinkWindow(HWND Wnd, HWND Parent);
// Takes the window out of its parent's list; it keeps its handle.
void UnlinkWindow(HWND Wnd);
bool IsWindowLinked(HWND Wnd);

bool IsWindow(HWND Wnd);
// Moves on whenever a window is linked, unlinked or destroyed, the z-order or a stay-on-top
// band changes, the system enables or disables a window, or the focus or the active window
// moves: while it stays, a front end's list of windows and their order is current.
std::uint64_t WindowTreeGeneration();
// The parent window; 0 for a top-level or unlinked window.
HWND GetParent(HWND Wnd);
// The object behind the window; none for an unknown handle.
TWindowClient* FindWindowClient(HWND Wnd);

// The topmost child of Parent (HWND_DESKTOP: the topmost top-level window); 0 when none.
// Hidden windows take part, as they do in the system.
HWND GetTopWindow(HWND Parent);
HWND GetWindow(HWND Wnd, unsigned Cmd);
// Parent's children from the topmost down.
std::vector<HWND> ChildWindowsTopFirst(HWND Parent);
// The first of Parent's children, from the topmost down, for which Wanted holds; 0 when none
// does. Walks the list in place, so Wanted must not change the window tree.
HWND FindChildWindowTopFirst(HWND Parent, const std::function<bool(HWND)>& Wanted);

// Moves the window to the top (or bottom) of its band among its siblings.
void BringWindowToTop(HWND Wnd);
void SendWindowToBack(HWND Wnd);
// Places Wnd directly above Sibling, which must have the same parent and band.
void PlaceWindowAbove(HWND Wnd, HWND Sibling);
// Stay-on-top: moves a top-level window into (or out of) the upper band, at its top.
void SetWindowTopMost(HWND Wnd, bool TopMost);
bool IsWindowTopMost(HWND Wnd);

// Visible: its own flag and every ancestor's. Enabled: its own flag and the system's switch.
bool IsWindowVisible(HWND Wnd);
bool IsWindowEnabled(HWND Wnd);
// The system's own switch, which a modal loop uses to disable the other top-level windows;
// a control's Enabled is its own flag, and a window takes input only when both allow it.
// Returns whether the window was disabled by the switch before.
bool EnableWindow(HWND Wnd, bool Enable);

// The deepest visible, enabled window under a screen point. The topmost visible top-level
// window containing the point is found first and returned even when it is disabled (input to
// it is then refused by whoever routes it); below it, hidden and disabled children are passed
// over, and children are only found inside their parent's client area. 0 over the desktop.
HWND WindowFromPoint(TPoint ScreenPoint);

// Screen rectangle of the whole window.
bool GetWindowRect(HWND Wnd, TRect& R);
// The client area as (0, 0, width, height).
bool GetClientRect(HWND Wnd, TRect& R);
// Screen position of the client area's top-left corner.
TPoint ClientOrigin(HWND Wnd);
bool ClientToScreen(HWND Wnd, TPoint& P);
bool ScreenToClient(HWND Wnd, TPoint& P);
