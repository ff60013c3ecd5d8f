#include "platform/controls/wincontrol.h"

#include "platform/controls/designerhook.h"

#include "platform/app/application.h"
#include "platform/classes/published.h"
#include "platform/controls/anchorlayout.h"
#include "platform/controls/form.h"
#include "platform/controls/shiftstate.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "platform/windows/capture.h"
#include "platform/windows/focus.h"
#include "platform/windows/keystate.h"

#include <algorithm>
#include <iterator>
#include <vector>

ZV_IMPLEMENT_CLASS(TWinControl, [](auto& b) {
    // Published on every windowed control; only the Lazarus library's layout reads it.
    b.template Object<TControlChildSizing>(
        "ChildSizing",
        [](TWinControl& c) {
            // Made for a control of the Lazarus library's layout, or one whose file names it.
            return c.ChildSizingIfMade() || c.LclLayout() || c.BeingRead() ? c.ChildSizing()
                                                                           : nullptr;
        },
        [](TWinControl& c, TControlChildSizing* v) {
            if (v)
                c.SetChildSizing(v);
        });
})

TControlChildSizing* TWinControl::ChildSizing() const {
    if (!FChildSizing) {
        FChildSizing = std::make_unique<TControlChildSizing>();
        FChildSizing->FControl = const_cast<TWinControl*>(this);
    }
    return FChildSizing.get();
}

namespace {

// Keys that HandleKeyMessage offers to the form as CM_DIALOGKEY once KeyDown has let them through,
// unless WantsKey claims them for the control.
bool IsDialogKey(int Key) {
    switch (Key) {
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        return true;
    default:
        return false;
    }
}

} // namespace

TWinControl* FindControl(HWND Wnd) {
    // The cast gives null both when no client is found and when the client is some other kind of
    // TWindowClient.
    return dynamic_cast<TWinControl*>(FindWindowClient(Wnd));
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {
    // The window is made before there is a parent; RelinkWindow puts it into the tree once
    // InsertControl has set one.
    FHandle = CreateWindowHandle(this);
}

TWinControl::~TWinControl() {
    // Leave the parent while this is still known as a windowed control.
    if (Parent())
        Parent()->RemoveControl(this);
    // Children leaving the owner need not be announced to each other while it goes.
    Destroying();
    // They go from the top down, which needs no index of where each is.
    if (FChildren) {
        FChildren->Controls.Emptying();
        FChildren->WinControls.Emptying();
        FChildren->TabList.Emptying();
        ChildWindowsGoing(FHandle);
    }
    const TChildLists& lists = ChildLists();
    while (!lists.WinControls.empty() || !lists.Controls.empty()) {
        TControl* last = !lists.WinControls.empty()
                             ? static_cast<TControl*>(lists.WinControls.back())
                             : lists.Controls.back();
        delete last;
    }
    DestroyWindowHandle(FHandle);
    FHandle = 0;
}

void TWinControl::SetParent(TWinControl* AParent) {
    // Walks up from the new parent before anything changes. If A holds B, making B the parent of A
    // visits B, then A, and throws. A null parent skips the loop.
    for (TWinControl* p = AParent; p; p = p->Parent())
        if (p == this)
            throw EInvalidOperation("A control cannot be its own parent or ancestor");
    TControl::SetParent(AParent);
}

void TWinControl::InsertControl(TControl* Control) {
    Invalidate();
    Control->FParent = this;
    if (LclLayout())
        Control->SetLclLayout(true);
    if (LclEarlyWindow() && Control->BeingRead())
        Control->SetLclEarlyWindow(true);
    if (auto* w = dynamic_cast<TWinControl*>(Control)) {
        Children().WinControls.push_back(w);
        Children().TabList.push_back(w);
        w->RelinkWindow();
    } else {
        Children().Controls.push_back(Control);
    }
    Control->ParentFontChanged();
    Control->ParentColorChanged();
    Control->ParentShowHintChanged();
    if (Control->Align() != alNone)
        Realign();
}

void TWinControl::RemoveControl(TControl* Control) {
    Invalidate();
    if (auto* w = dynamic_cast<TWinControl*>(Control)) {
        w->LoseFocusIfContained(true);
        Children().WinControls.erase(w);
        Children().TabList.erase(w);
        Control->FParent = nullptr;
        w->RelinkWindow();
    } else {
        Children().Controls.erase(Control);
        Control->FParent = nullptr;
    }
    if (Control->Align() != alNone && !HasState(csDestroying))
        Realign();
}

void TWinControl::RelinkWindow() {
    if (!FHandle)
        return;
    if (Parent())
        LinkWindow(FHandle, Parent()->FHandle);
    else if (IsTopLevel()) {
        // A top-level window that is already linked stays as it is, so a repeated call changes
        // nothing.
        if (!IsWindowLinked(FHandle))
            LinkWindow(FHandle, HWND_DESKTOP);
    } else
        UnlinkWindow(FHandle);
}

void TWinControl::LoseFocusIfContained(bool Removing) {
    TCustomForm* form = GetParentForm(this);
    // A form is not asked to take the focus from itself. Removing is true when the control leaves
    // its parent and false when it is only hidden or disabled.
    if (form && form != this)
        form->DefocusControl(this, Removing);
}

TWinControl::TChildLists& TWinControl::Children() {
    if (!FChildren)
        FChildren = std::make_unique<TChildLists>();
    return *FChildren;
}

// Reading must not create the lists, so a control without children answers with one shared empty
// set. A reference to that set does not see children added later; fetch it again after an
// insertion.
const TWinControl::TChildLists& TWinControl::ChildLists() const {
    static const TChildLists none;
    return FChildren ? *FChildren : none;
}

int TWinControl::ControlCount() const {
    return static_cast<int>(ChildLists().Controls.size() + ChildLists().WinControls.size());
}

TControl* TWinControl::Controls(int Index) const {
    if (Index < 0 || Index >= ControlCount())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    // Indexes run through the graphic children first. With 2 graphic and 3 windowed children,
    // index 1 is the second graphic one, and index 3 is the second windowed one, as 3 - 2 = 1.
    const auto i = static_cast<std::size_t>(Index);
    if (i < ChildLists().Controls.size())
        return ChildLists().Controls[i];
    return ChildLists().WinControls[i - ChildLists().Controls.size()];
}

TWinControl* TWinControl::WinControls(int Index) const {
    if (Index < 0 || Index >= WinControlCount())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return ChildLists().WinControls[static_cast<std::size_t>(Index)];
}

// Climbs from Control towards the root. A control counts as containing itself, and null is
// contained nowhere.
bool TWinControl::ContainsControl(const TControl* Control) const {
    while (Control && Control != this)
        Control = Control->Parent();
    return Control != nullptr;
}

TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls) const {
    // Both lists run bottom to top, so the searches go from the back and the first hit is the
    // topmost. A child that is hidden, or disabled when that matters, lets the point fall through
    // to one beneath it.
    auto fits = [&](const TControl* c) {
        return c->Visible() && (AllowDisabled || c->Enabled()) && PtInRect(c->BoundsRect(), Pos);
    };
    // Windows always lie above what is drawn on their parent.
    if (AllowWinControls)
        for (auto it = ChildLists().WinControls.rbegin(); it != ChildLists().WinControls.rend();
             ++it)
            if (fits(*it))
                return *it;
    for (auto it = ChildLists().Controls.rbegin(); it != ChildLists().Controls.rend(); ++it)
        if (fits(*it))
            return *it;
    return nullptr;
}

void TWinControl::SetZOrder(TControl* Control, bool TopMost) {
    Invalidate();
    auto move = [TopMost](auto& list, auto* item) {
        if (list.Contains(item))
            list.Move(item, TopMost ? list.size() : 0);
    };
    if (auto* w = dynamic_cast<TWinControl*>(Control)) {
        move(Children().WinControls, w);
        if (TopMost)
            BringWindowToTop(w->FHandle);
        else
            SendWindowToBack(w->FHandle);
    } else {
        move(Children().Controls, Control);
    }
}

void TWinControl::SetChildZIndex(TControl* Control, int Index) {
    auto place = [Index](auto& list, auto* item) -> std::ptrdiff_t {
        if (!list.erase(item))
            return -1;
        const std::ptrdiff_t at =
            std::clamp<std::ptrdiff_t>(Index, 0, static_cast<std::ptrdiff_t>(list.size()));
        list.insert(static_cast<std::size_t>(at), item);
        return at;
    };
    std::ptrdiff_t at = -1;
    if (auto* w = dynamic_cast<TWinControl*>(Control)) {
        TIndexedList<TWinControl*>& list = Children().WinControls;
        at = place(list, w);
        if (at >= 0 && w->FHandle) {
            if (at == 0)
                SendWindowToBack(w->FHandle);
            else if (const HWND below = list[static_cast<std::size_t>(at - 1)]->FHandle)
                PlaceWindowAbove(w->FHandle, below);
        }
    } else {
        at = place(Children().Controls, Control);
    }
    if (at < 0)
        return;
    Control->Invalidate();
    Invalidate();
}

int TWinControl::ChildZIndex(const TControl* Control) const {
    if (!Control || Control->Parent() != this)
        return -1;
    if (auto* w = dynamic_cast<const TWinControl*>(Control))
        return static_cast<int>(ChildLists().WinControls.IndexOf(const_cast<TWinControl*>(w)));
    return static_cast<int>(ChildLists().Controls.IndexOf(const_cast<TControl*>(Control)));
}

TRect TWinControl::ClientAreaInWindow() const {
    TRect n = NonClientInsets();
    // Insets larger than the control give an empty area, not a negative one. With insets of 2 on
    // both sides, a width of 100 gives 2 to 98, and a width of 3 gives 2 to 2.
    return Rect(n.Left, n.Top, std::max(n.Left, Width() - n.Right),
                std::max(n.Top, Height() - n.Bottom));
}

TRect TWinControl::ClientRect() const {
    TRect c = ClientAreaInWindow();
    return Rect(0, 0, c.Width(), c.Height());
}

// Adds up the offsets from the outermost parent inwards: a parent's client area at 100, a Left of
// 10 and an inset of 2 give 112. The sums are made in 64 bits so that they cannot overflow before
// ClampCoord gets them.
TPoint TWinControl::ClientOrigin() const {
    TRect c = ClientAreaInWindow();
    TPoint o = Parent() ? Parent()->ClientOrigin() : Point(0, 0);
    return Point(ClampCoord(int64_t{o.X} + Left() + c.Left),
                 ClampCoord(int64_t{o.Y} + Top() + c.Top));
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TWinControl::BoundsChanged(const TRect& Old) {
    int dx = Width() - Old.Width();
    int dy = Height() - Old.Height();
    // A mere move needs nothing here, as children are placed relative to the client area.
    if (dx != 0 || dy != 0) {
        // Anchored children follow the parent's client area, which changes by as much as the
        // parent does.
        std::vector<TControl*> children;
        // The walk below uses a copy, so it does not depend on the order of the child lists while
        // children are being moved.
        for (int i = 0; i < ControlCount(); ++i)
            children.push_back(Controls(i));
        for (TControl* c : children)
            c->AnchorToParentResize(dx, dy);
        Realign();
    }
    TControl::BoundsChanged(Old);
}

bool TWinControl::Showing() const {
    // Without a parent the answer is false, so the chain can end in true only at an ancestor that
    // overrides this method.
    return Visible() && Parent() && Parent()->Showing();
}

void TWinControl::VisibleChanged() {
    // CanFocus refuses a control with a hidden or disabled ancestor below the form, so focus held
    // anywhere inside must go as well.
    if (!Visible())
        LoseFocusIfContained(false);
}

void TWinControl::EnabledChanged() {
    if (!Enabled())
        LoseFocusIfContained(false);
}

void TWinControl::Realign() {
    if (BeingRead()) {
        // One flag stands for however many requests come during reading; RealignLoaded answers
        // them with a single layout.
        FAlignPending = true;
        return;
    }
    AlignNow();
}

void TWinControl::RealignLoaded() {
    if (FAlignPending) {
        FAlignPending = false;
        AlignNow();
    }
    if (FLoadedClientWidth >= 0 || FLoadedClientHeight >= 0) {
        const TRect client = ClientRect();
        const int dx = FLoadedClientWidth < 0 ? 0 : client.Width() - FLoadedClientWidth;
        const int dy = FLoadedClientHeight < 0 ? 0 : client.Height() - FLoadedClientHeight;
        FLoadedClientWidth = FLoadedClientHeight = -1;
        std::vector<TControl*> children;
        for (int i = 0; i < ControlCount(); ++i)
            children.push_back(Controls(i));
        for (TControl* c : children)
            c->FollowParentResize(dx, dy);
    }
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* child = dynamic_cast<TWinControl*>(Controls(i)))
            child->RealignLoaded();
}

void TWinControl::AlignNow() {
    if ((FControlState & csAligning) || FSizeUnknown)
        return;
    FControlState |= csAligning;
    try {
        TRect r = ClientRect();
        AdjustClientRect(r);
        const TRect client = r;
        AlignControls(r);
        if (LclLayout()) {
            LayOutChildTable(*this);
            LayOutAnchoredControls(*this, client);
        }
    } catch (...) {
        FControlState &= ~csAligning;
        throw;
    }
    FControlState &= ~csAligning;
}

namespace {

// A hidden control takes no room, except in the form designer, which shows it all the same.
bool TakesRoom(const TControl* c) {
    return c->Visible() || (c->HasState(csDesigning) && !(c->ControlStyle() & csNoDesignVisible));
}

// The Lazarus library keeps its ChildSizing's room between the sides and aligned children.
TRect ChildSizingRoom(const TWinControl& Parent) {
    const TControlChildSizing* made = Parent.ChildSizingIfMade();
    if (!made)
        return {};
    const TControlChildSizing& s = *made;
    return {s.LeftRightSpacing(), s.TopBottomSpacing(), s.LeftRightSpacing(), s.TopBottomSpacing()};
}

} // namespace

void TWinControl::AlignControls(TRect& Rect) {
    // As the library: top-aligned controls first (in the order of their tops), then bottom,
    // left, right, and what is left to the client-aligned ones.
    std::vector<TControl*> all;
    for (int i = 0; i < ControlCount(); ++i)
        all.push_back(Controls(i));
    // The room the last control aligned to each side keeps on its far side.
    const bool lcl = LclLayout();
    TRect claimed = lcl ? ChildSizingRoom(*this) : TRect{};
    auto room = [lcl](int own, int neighbour) {
        return lcl ? std::max(own, neighbour) : own + neighbour;
    };
    auto pass = [&](TAlign align) {
        std::vector<TControl*> list;
        for (TControl* c : all)
            if (c->Align() == align && TakesRoom(c))
                list.push_back(c);
        std::stable_sort(list.begin(), list.end(), [align](TControl* a, TControl* b) {
            switch (align) {
            case alTop:
                return a->Top() < b->Top();
            case alBottom:
                return a->Top() + a->Height() > b->Top() + b->Height();
            case alLeft:
                return a->Left() < b->Left();
            case alRight:
                return a->Left() + a->Width() > b->Left() + b->Width();
            default:
                return false;
            }
        });
        for (TControl* c : list) {
            // Delphi's margins are room inside each control's share, so neighbours' add up; the
            // Lazarus library keeps the larger of two neighbours' spacings between them. Where
            // the controls of one side reach those of the other, the Lazarus library puts the
            // next ones against the other side's last rather than beyond it.
            const TRect own = c->AlignInsets();
            const TRect m{room(own.Left, claimed.Left), room(own.Top, claimed.Top),
                          room(own.Right, claimed.Right), room(own.Bottom, claimed.Bottom)};
            const int w = Rect.Width() - m.Left - m.Right, h = Rect.Height() - m.Top - m.Bottom;
            switch (align) {
            case alTop:
                c->SetBounds(Rect.Left + m.Left, Rect.Top + m.Top, w, c->Height());
                Rect.Top += m.Top + c->Height();
                if (lcl)
                    Rect.Top = std::min(Rect.Top, Rect.Bottom);
                claimed.Top = own.Bottom;
                break;
            case alBottom:
                c->SetBounds(Rect.Left + m.Left, Rect.Bottom - m.Bottom - c->Height(), w,
                             c->Height());
                Rect.Bottom -= m.Bottom + c->Height();
                if (lcl)
                    Rect.Bottom = std::max(Rect.Bottom, Rect.Top);
                claimed.Bottom = own.Top;
                break;
            case alLeft:
                c->SetBounds(Rect.Left + m.Left, Rect.Top + m.Top, c->Width(), h);
                Rect.Left += m.Left + c->Width();
                if (lcl)
                    Rect.Left = std::min(Rect.Left, Rect.Right);
                claimed.Left = own.Right;
                break;
            case alRight:
                c->SetBounds(Rect.Right - m.Right - c->Width(), Rect.Top + m.Top, c->Width(), h);
                Rect.Right -= m.Right + c->Width();
                if (lcl)
                    Rect.Right = std::max(Rect.Right, Rect.Left);
                claimed.Right = own.Left;
                break;
            case alClient:
                c->SetBounds(Rect.Left + m.Left, Rect.Top + m.Top, std::max(0, w), std::max(0, h));
                break;
            default:
                break;
            }
        }
    };
    pass(alTop);
    pass(alBottom);
    pass(alLeft);
    pass(alRight);
    pass(alClient);
}

bool TWinControl::Focused() const {
    // Without the check for 0, a control with no window would seem focused whenever no window has
    // the focus.
    return FHandle != 0 && GetFocus() == FHandle;
}

bool TWinControl::CanFocus() const {
    TCustomForm* form = GetParentForm(this);
    if (!form)
        return false;
    // The walk stops short of the form, so a control on a hidden or disabled form can still
    // qualify.
    for (const TControl* c = this; c && c != form; c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    return true;
}

void TWinControl::SetFocus() {
    TCustomForm* form = GetParentForm(this);
    if (!form)
        throw EInvalidOperation("Control '" + Name() + "' has no parent window");
    form->FocusControl(this);
}

int TWinControl::TabOrder() const {
    if (!Parent())
        return -1;
    return static_cast<int>(Parent()->ChildLists().TabList.IndexOf(const_cast<TWinControl*>(this)));
}

void TWinControl::SetTabOrder(int Value) {
    if (!Parent())
        return;
    auto& list = Parent()->Children().TabList;
    list.erase(this);
    if (Value < 0 || Value > static_cast<int>(list.size()))
        Value = static_cast<int>(list.size());
    list.insert(static_cast<std::size_t>(Value), this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const {
    // Appends without clearing List. A panel P holding A and B, followed by an edit E, gives P, A,
    // B, E.
    for (TWinControl* c : ChildLists().TabList) {
        List.push_back(c);
        c->GetTabOrderList(List);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward,
                                          bool CheckTabStop, bool CheckParent) const {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty())
        return nullptr;
    const int count = static_cast<int>(list.size());
    auto at = std::find(list.begin(), list.end(), CurControl);
    // An unknown CurControl starts one step before the wanted end: going forward from the last
    // entry wraps to the first, and going back from 0 wraps to the last.
    int start =
        at == list.end() ? (GoForward ? count - 1 : 0) : static_cast<int>(at - list.begin());
    int i = start;
    do {
        // Adding count - 1 instead of subtracting 1 keeps the remainder from going negative: with
        // 4 controls, going back from 0 gives 3 % 4 = 3. The start itself is tested last, so the
        // search may return CurControl.
        i = GoForward ? (i + 1) % count : (i + count - 1) % count;
        TWinControl* c = list[static_cast<std::size_t>(i)];
        if (c->CanFocus() && (!CheckTabStop || c->TabStop()) &&
            (!CheckParent || c->Parent() == this))
            return c;
    } while (i != start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
    // With CheckTabStop the search covers all descendants; without it, only direct children
    // qualify.
    TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop);
    if (next)
        next->SetFocus();
}

bool TWinControl::WantsKey(int Key) const {
    (void)Key;
    return false;
}

bool IsDesignInput(std::uint32_t Msg) {
    // The range test covers mouse messages on the frame and relies on their numbers being
    // consecutive.
    return IsMouseMessage(Msg) || (Msg >= WM_NCMOUSEMOVE && Msg <= WM_NCRBUTTONUP) ||
           Msg == WM_KEYDOWN || Msg == WM_KEYUP || Msg == WM_CHAR || Msg == WM_SYSKEYDOWN ||
           Msg == WM_SYSKEYUP;
}

void TWinControl::MainWndProc(TMessage& Message) {
    try {
        // Only input is offered to the designer; painting and other messages go on to the control.
        // The call is inside the try, so a designer's exception is also handed to HandleException.
        if (HasState(csDesigning) && IsDesignInput(Message.Msg))
            if (TCustomForm* form = GetParentForm(this))
                if (TDesignerHook* designer = form->Designer())
                    if (designer->IsDesignMsg(this, Message))
                        return;
        WindowProc(Message);
    } catch (...) {
        ApplicationInstance()->HandleException(this);
    }
}

bool TWinControl::RouteMouseToGraphicChild(TMessage& Message) {
    TControl* target = nullptr;
    TPoint p = PointFromLParam(Message.LParam);
    // While this window has the capture, the graphic child holding it gets the mouse even outside
    // its bounds. If this control holds it itself, no child is looked for.
    if (GetCapture() == FHandle) {
        TControl* holder = GetCaptureControl();
        if (holder && holder != this && holder->Parent() == this)
            target = holder;
    } else {
        target = ControlAtPos(p, false);
    }
    if (!target)
        return false;
    TMessage forwarded = Message;
    // The child expects its own coordinates: a point at (50, 30) over a child at (40, 10) becomes
    // (10, 20). The change is made in a copy, so Message keeps its point.
    forwarded.LParam = MakeLParam(p.X - target->Left(), p.Y - target->Top());
    target->WindowProc(forwarded);
    Message.Result = forwarded.Result;
    return true;
}

void TWinControl::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SETFOCUS:
        if (TCustomForm* form = GetParentForm(this))
            form->SetFocusedControl(this);
        return;
    case WM_KILLFOCUS:
        return;
    case CM_ENTER:
        DoEnter();
        return;
    case CM_EXIT:
        DoExit();
        return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
    case WM_KEYUP:
    case WM_SYSKEYUP:
        HandleKeyMessage(Message);
        return;
    default:
        break;
    }
    if (IsMouseMessage(Message.Msg) && RouteMouseToGraphicChild(Message))
        return;
    TControl::WndProc(Message);
}

void TWinControl::DefaultHandler(TMessage& Message) {
    // CanFocus is asked first so that a click on a control that cannot take the focus does not end
    // in an exception from SetFocus.
    if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && FocusOnClick() &&
        !Focused() && CanFocus()) {
        SetFocus();
    }
    TControl::DefaultHandler(Message);
}

void TWinControl::HandleKeyMessage(TMessage& Message) {
    TCustomForm* form = GetParentForm(this);
    // Null when the form itself has the key, or its handlers would run twice for one message.
    TWinControl* preview = form && form != this && form->KeyPreview() ? form : nullptr;
    switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        int key = Message.WParam;
        TShiftState shift = KeyboardShiftState();
        if (preview) {
            preview->KeyDown(key, shift);
            // Key is passed by reference, and setting it to 0 uses it up: no later stage sees it.
            // The stages are the form's preview, KeyDown, the dialog key and last KeyPressedDown.
            if (key == 0) {
                Message.Result = 1;
                return;
            }
        }
        KeyDown(key, shift);
        if (key == 0) {
            Message.Result = 1;
            return;
        }
        if (IsDialogKey(key) && !WantsKey(key) && form &&
            form->Perform(CM_DIALOGKEY, key, static_cast<std::int32_t>(shift)) != 0) {
            Message.Result = 1;
            return;
        }
        KeyPressedDown(key, shift);
        return;
    }
    case WM_CHAR: {
        // Only the low byte of WParam is kept: 0x141 would arrive as 0x41, 'A'.
        char key = static_cast<char>(Message.WParam);
        if (preview) {
            preview->KeyPress(key);
            if (key == '\0')
                return;
        }
        KeyPress(key);
        if (key != '\0')
            CharTyped(key);
        return;
    }
    // Only WM_KEYUP and WM_SYSKEYUP get here, as WndProc passes on just five key messages.
    default: {
        int key = Message.WParam;
        TShiftState shift = KeyboardShiftState();
        if (preview) {
            preview->KeyUp(key, shift);
            if (key == 0)
                return;
        }
        KeyUp(key, shift);
    }
    }
}

void TWinControl::DoEnter() {
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit)
        OnExit(this);
}

// An override has to call this for OnKeyDown to fire. What is left in Key decides whether
// HandleKeyMessage goes on.
void TWinControl::KeyDown(int& Key, TShiftState Shift) {
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key) {
    if (OnKeyPress)
        OnKeyPress(this, Key);
}

void TWinControl::KeyUp(int& Key, TShiftState Shift) {
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}
