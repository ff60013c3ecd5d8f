#include "platform/windows/windowtree.h"

#include "platform/windows/windowstate.h"

#include <algorithm>

namespace zv_windows {

TWindowState& State() {
    static TWindowState state;
    return state;
}

// The pointer holds until that record is erased; adding other windows does not move it, since
// unordered_map keeps its elements in place.
TWindowRecord* Find(HWND Wnd) {
    if (Wnd == 0)
        return nullptr;
    auto& windows = State().Windows;
    auto it = windows.find(Wnd);
    return it == windows.end() ? nullptr : &it->second;
}

} // namespace zv_windows

using namespace zv_windows;

namespace {

// The list a linked window sits in.
TIndexedList<HWND>* SiblingList(const TWindowRecord& R) {
    if (!R.Linked)
        return nullptr;
    if (R.Parent == 0)
        return &State().TopLevel;
    TWindowRecord* parent = Find(R.Parent);
    return parent ? &parent->Children : nullptr;
}

// Where the top of a window's band is in its sibling list. The top-most windows lie above all
// others and are few, so the band's top is sought from the top of the list down: from the
// bottom up, every window opened would cost a walk past all the others.
bool TopMostAt(const TIndexedList<HWND>& list, std::size_t i) {
    const TWindowRecord* r = Find(list[i]);
    return r && r->TopMost;
}

std::size_t TopOfBand(const TIndexedList<HWND>& list, const TWindowRecord& R) {
    std::size_t i = list.size();
    if (R.Parent != 0 || R.TopMost)
        return i;
    while (i > 0 && TopMostAt(list, i - 1))
        --i;
    return i;
}

std::size_t BottomOfBand(const TIndexedList<HWND>& list, const TWindowRecord& R) {
    std::size_t i = 0;
    if (R.Parent != 0 || !R.TopMost)
        return i;
    while (i < list.size() && !TopMostAt(list, i))
        ++i;
    return i;
}

// Works with ClientOrigin, each calling the other one level up, until a window without a parent
// gives its bounds as screen coordinates.
TPoint WindowOrigin(const TWindowRecord& R) {
    TRect b = R.Client->WindowBoundsInParent();
    if (R.Linked && R.Parent != 0) {
        TPoint o = ClientOrigin(R.Parent);
        // Clamped at each level, so deep nesting cannot overflow an int.
        return Point(ClampCoord(int64_t{o.X} + b.Left), ClampCoord(int64_t{o.Y} + b.Top));
    }
    return Point(b.Left, b.Top);
}

bool Enabled(const TWindowRecord& R) {
    return !R.SystemDisabled && R.Client->WindowEnabledFlag();
}

bool OwnFlagsAllowInput(const TWindowRecord& R) {
    return R.Client->WindowVisibleFlag() && Enabled(R);
}

// Expects a known Wnd whose rectangle already contains P.
HWND Descend(HWND Wnd, TPoint P) {
    TWindowRecord* r = Find(Wnd);
    TRect client = r->Client->ClientAreaInWindow();
    TPoint o = WindowOrigin(*r);
    // On the border or caption the window itself is the answer, even if a child's bounds reach
    // there.
    if (!PtInRect(OffsetRect(client, o.X, o.Y), P))
        return Wnd;
    for (auto it = r->Children.rbegin(); it != r->Children.rend(); ++it) {
        TWindowRecord* c = Find(*it);
        // Own flags are enough, as the ancestors were checked on the way down.
        if (!c || !OwnFlagsAllowInput(*c))
            continue;
        TRect cr;
        GetWindowRect(*it, cr);
        if (PtInRect(cr, P))
            return Descend(*it, P);
    }
    return Wnd;
}

} // namespace

HWND CreateWindowHandle(TWindowClient* Client) {
    TWindowState& s = State();
    HWND h = s.NextHandle;
    // Handles run 0x100, 0x104, 0x108 and so on; destroying a window does not return its number.
    s.NextHandle += 4;
    TWindowRecord r;
    r.Client = Client;
    s.Windows.emplace(h, std::move(r));
    return h;
}

void DestroyWindowHandle(HWND Wnd) {
    TWindowRecord* r = Find(Wnd);
    if (!r)
        return;
    ++State().Generation;
    UnlinkWindow(Wnd);
    for (HWND child : r->Children)
        if (TWindowRecord* c = Find(child)) {
            c->Linked = false;
            c->Parent = 0;
        }
    TWindowState& s = State();
    // The window is going: it gets no more messages, not even about losing the capture.
    if (s.Capture == Wnd)
        s.Capture = 0;
    if (s.Focus == Wnd)
        s.Focus = 0;
    if (s.Active == Wnd)
        s.Active = 0;
    s.Windows.erase(Wnd);
}

void ChildWindowsGoing(HWND Wnd) {
    if (TWindowRecord* r = Find(Wnd))
        r->Children.Emptying();
}

void LinkWindow(HWND Wnd, HWND Parent) {
    TWindowRecord* r = Find(Wnd);
    if (!r)
        return;
    ++State().Generation;
    UnlinkWindow(Wnd);
    if (Parent != 0 && !Find(Parent))
        return;
    r->Parent = Parent;
    r->Linked = true;
    TIndexedList<HWND>& list = *SiblingList(*r);
    list.insert(TopOfBand(list, *r), Wnd);
}

void UnlinkWindow(HWND Wnd) {
    TWindowRecord* r = Find(Wnd);
    if (!r || !r->Linked)
        return;
    ++State().Generation;
    if (TIndexedList<HWND>* list = SiblingList(*r))
        list->erase(Wnd);
    r->Linked = false;
    r->Parent = 0;
}

bool IsWindowLinked(HWND Wnd) {
    TWindowRecord* r = Find(Wnd);
    return r && r->Linked;
}

std::uint64_t WindowTreeGeneration() {
    return State().Generation;
}

bool IsWindow(HWND Wnd) {
    return Find(Wnd) != nullptr;
}

HWND GetParent(HWND Wnd) {
    TWindowRecord* r = Find(Wnd);
    return r && r->Linked ? r->Parent : 0;
}

TWindowClient* FindWindowClient(HWND Wnd) {
    TWindowRecord* r = Find(Wnd);
    return r ? r->Client : nullptr;
}

HWND GetTopWindow(HWND Parent) {
    if (Parent == HWND_DESKTOP) {
        auto& top = State().TopLevel;
        return top.empty() ? 0 : top.back();
    }
    TWindowRecord* r = Find(Parent);
    return r && !r->Children.empty() ? r->Children.back() : 0;
}

HWND GetWindow(HWND Wnd, unsigned Cmd) {
    TWindowRecord* r = Find(Wnd);
    if (!r)
        return 0;
    if (Cmd == GW_CHILD)
        return GetTopWindow(Wnd);
    if (Cmd == GW_OWNER)
        return 0;
    const TIndexedList<HWND>* list = SiblingList(*r);
    if (!list || list->empty())
        return 0;
    switch (Cmd) {
    case GW_HWNDFIRST:
        return list->back();
    case GW_HWNDLAST:
        return list->front();
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
        const std::ptrdiff_t at = list->IndexOf(Wnd);
        if (at < 0)
            return 0;
        const auto i = static_cast<std::size_t>(at);
        if (Cmd == GW_HWNDNEXT)
            return i == 0 ? 0 : (*list)[i - 1];
        return i + 1 == list->size() ? 0 : (*list)[i + 1];
    }
    default:
        return 0;
    }
}

std::vector<HWND> ChildWindowsTopFirst(HWND Parent) {
    // The result is a copy, so the caller may change the tree while going through it.
    std::vector<HWND> r;
    if (Parent == HWND_DESKTOP)
        r.assign(State().TopLevel.rbegin(), State().TopLevel.rend());
    else if (TWindowRecord* p = Find(Parent))
        r.assign(p->Children.rbegin(), p->Children.rend());
    return r;
}

HWND FindChildWindowTopFirst(HWND Parent, const std::function<bool(HWND)>& Wanted) {
    const TIndexedList<HWND>* list = nullptr;
    if (Parent == HWND_DESKTOP)
        list = &State().TopLevel;
    else if (TWindowRecord* p = Find(Parent))
        list = &p->Children;
    if (list)
        for (auto it = list->rbegin(); it != list->rend(); ++it)
            if (Wanted(*it))
                return *it;
    return 0;
}

void BringWindowToTop(HWND Wnd) {
    TWindowRecord* r = Find(Wnd);
    TIndexedList<HWND>* list = r ? SiblingList(*r) : nullptr;
    if (!list)
        return;
    ++State().Generation;
    list->erase(Wnd);
    list->insert(TopOfBand(*list, *r), Wnd);
}

void SendWindowToBack(HWND Wnd) {
    TWindowRecord* r = Find(Wnd);
    TIndexedList<HWND>* list = r ? SiblingList(*r) : nullptr;
    if (!list)
        return;
    ++State().Generation;
    list->erase(Wnd);
    list->insert(BottomOfBand(*list, *r), Wnd);
}

void PlaceWindowAbove(HWND Wnd, HWND Sibling) {
    TWindowRecord* r = Find(Wnd);
    TWindowRecord* s = Find(Sibling);
    TIndexedList<HWND>* list = r ? SiblingList(*r) : nullptr;
    if (!list || !s || SiblingList(*s) != list || r->TopMost != s->TopMost || Wnd == Sibling)
        return;
    ++State().Generation;
    list->erase(Wnd);
    list->insert(static_cast<std::size_t>(list->IndexOf(Sibling) + 1), Wnd);
}

void SetWindowTopMost(HWND Wnd, bool TopMost) {
    TWindowRecord* r = Find(Wnd);
    if (!r)
        return;
    ++State().Generation;
    r->TopMost = TopMost;
    BringWindowToTop(Wnd);
}

bool IsWindowTopMost(HWND Wnd) {
    TWindowRecord* r = Find(Wnd);
    return r && r->TopMost;
}

bool IsWindowVisible(HWND Wnd) {
    TWindowRecord* r = Find(Wnd);
    if (!r || !r->Linked || !r->Client->WindowVisibleFlag())
        return false;
    // An unlinked ancestor also makes the window invisible.
    return r->Parent == 0 || IsWindowVisible(r->Parent);
}

bool IsWindowEnabled(HWND Wnd) {
    TWindowRecord* r = Find(Wnd);
    // Ancestors are not asked, unlike in IsWindowVisible.
    return r && Enabled(*r);
}

bool EnableWindow(HWND Wnd, bool Enable) {
    TWindowRecord* r = Find(Wnd);
    if (!r)
        return false;
    ++State().Generation;
    bool was = r->SystemDisabled;
    r->SystemDisabled = !Enable;
    return was;
}

HWND WindowFromPoint(TPoint ScreenPoint) {
    const auto& top = State().TopLevel;
    for (auto it = top.rbegin(); it != top.rend(); ++it) {
        TWindowRecord* r = Find(*it);
        if (!r || !r->Client->WindowVisibleFlag())
            continue;
        TRect wr;
        GetWindowRect(*it, wr);
        if (!PtInRect(wr, ScreenPoint))
            continue;
        // A disabled window still ends the search, so the point does not fall through to a window
        // beneath it.
        if (!Enabled(*r))
            return *it;
        return Descend(*it, ScreenPoint);
    }
    return 0;
}

bool GetWindowRect(HWND Wnd, TRect& R) {
    TWindowRecord* r = Find(Wnd);
    if (!r)
        return false;
    TRect b = r->Client->WindowBoundsInParent();
    TPoint o = WindowOrigin(*r);
    R = Bounds(o.X, o.Y, b.Width(), b.Height());
    return true;
}

bool GetClientRect(HWND Wnd, TRect& R) {
    TWindowRecord* r = Find(Wnd);
    if (!r)
        return false;
    TRect c = r->Client->ClientAreaInWindow();
    R = Rect(0, 0, c.Width(), c.Height());
    return true;
}

TPoint ClientOrigin(HWND Wnd) {
    TWindowRecord* r = Find(Wnd);
    if (!r)
        return {};
    // A window at (100, 100) whose client area starts at (8, 30) has its client origin at (108,
    // 130).
    TPoint o = WindowOrigin(*r);
    TRect c = r->Client->ClientAreaInWindow();
    return Point(ClampCoord(int64_t{o.X} + c.Left), ClampCoord(int64_t{o.Y} + c.Top));
}

bool ClientToScreen(HWND Wnd, TPoint& P) {
    if (!Find(Wnd))
        return false;
    TPoint o = ClientOrigin(Wnd);
    P = Point(ClampCoord(int64_t{P.X} + o.X), ClampCoord(int64_t{P.Y} + o.Y));
    return true;
}

bool ScreenToClient(HWND Wnd, TPoint& P) {
    if (!Find(Wnd))
        return false;
    TPoint o = ClientOrigin(Wnd);
    // With the client origin at (108, 130), screen point (113, 135) becomes (5, 5); points left of
    // or above the origin come out negative.
    P = Point(ClampCoord(int64_t{P.X} - o.X), ClampCoord(int64_t{P.Y} - o.Y));
    return true;
}
