#include "platform/controls/control.h"

#include "platform/classes/changegeneration.h"
#include "platform/classes/published.h"
#include "platform/controls/actionlist.h"
#include "platform/controls/form.h"
#include "platform/controls/liveobjects.h"
#include "platform/controls/menu.h"
#include "platform/controls/wincontrol.h"
#include "platform/rtl/exceptions.h"
#include "platform/windows/capture.h"

#include <algorithm>
#include <cstdint>

ZV_IMPLEMENT_CLASS(TControl, [](auto& b) {
    b.Int("Left", &TControl::Left, &TControl::SetLeft).NoDefault();
    b.Int("Top", &TControl::Top, &TControl::SetTop).NoDefault();
    b.Int("Width", &TControl::Width, &TControl::SetWidth).NoDefault();
    b.Int("Height", &TControl::Height, &TControl::SetHeight).NoDefault();
    b.Int("Cursor", &TControl::Cursor, &TControl::SetCursor, crDefault);
    b.Str("Hint", &TControl::Hint, &TControl::SetHint);
    // Both libraries' room around a control is published on every control: a file of either
    // holds only what it set, and only the layout of the control's own library reads it.
    b.Bool("AlignWithMargins", &TControl::AlignWithMargins, &TControl::SetAlignWithMargins);
    b.template Object<TControlBorderSpacing>("BorderSpacing", &TControl::BorderSpacing,
                                             &TControl::SetBorderSpacing);
    b.template Object<TSizeConstraints>("Constraints", &TControl::Constraints,
                                        &TControl::SetConstraints);
    b.template Object<TMargins>("Margins", &TControl::Margins, &TControl::SetMargins);
    for (auto [name, kind] :
         {std::pair{"AnchorSideLeft", akLeft}, std::pair{"AnchorSideTop", akTop},
          std::pair{"AnchorSideRight", akRight}, std::pair{"AnchorSideBottom", akBottom}})
        b.template Object<TAnchorSide>(
             name, [kind](TControl& c) { return c.StreamedAnchorSide(kind); },
             [kind](TControl& c, TAnchorSide* v) {
                 // None is what a Delphi control's getter gives: it stays untied.
                 if (v)
                     c.AnchorSide(kind)->Assign(v);
             })
            .Stored([kind](TObject* o) { return static_cast<TControl*>(o)->AnchorSideSet(kind); });
})

struct TControl::TAnchorSides {
    TAnchorSide Sides[4];
};

namespace {

// A graphic control holding the capture through its parent's window.
TControl* GCaptureControl = nullptr;

} // namespace

// GCaptureControl counts only while its parent's window still holds the system capture. If the
// capture has moved to another window, the remembered control is ignored and the window's own
// control is returned.
TControl* GetCaptureControl() {
    TWinControl* holder = FindControl(GetCapture());
    if (!holder)
        return nullptr;
    if (GCaptureControl && GCaptureControl->Parent() == holder)
        return GCaptureControl;
    return holder;
}

void SetCaptureControl(TControl* Control) {
    // The old capture is dropped first, so a null Control, or a windowless one without a parent,
    // leaves nobody capturing.
    ReleaseCapture();
    GCaptureControl = nullptr;
    if (!Control)
        return;
    auto* window = dynamic_cast<TWinControl*>(Control);
    if (!window) {
        if (!Control->Parent())
            return;
        GCaptureControl = Control;
        window = Control->Parent();
    }
    SetCapture(window->Handle());
}

TCustomForm* GetParentForm(const TControl* Control) {
    if (!Control)
        return nullptr;
    while (Control->Parent())
        Control = Control->Parent();
    return ClassCast<TCustomForm>(const_cast<TControl*>(Control));
}

TShiftState KeysToShiftState(std::int32_t Keys) {
    TShiftState s = 0;
    if (Keys & MK_SHIFT)
        s |= ssShift;
    if (Keys & MK_CONTROL)
        s |= ssCtrl;
    if (Keys & MK_LBUTTON)
        s |= ssLeft;
    if (Keys & MK_RBUTTON)
        s |= ssRight;
    if (Keys & MK_MBUTTON)
        s |= ssMiddle;
    return s;
}

std::int32_t ShiftStateToKeys(TShiftState Shift) {
    std::int32_t k = 0;
    if (Shift & ssShift)
        k |= MK_SHIFT;
    if (Shift & ssCtrl)
        k |= MK_CONTROL;
    if (Shift & ssLeft)
        k |= MK_LBUTTON;
    if (Shift & ssRight)
        k |= MK_RBUTTON;
    if (Shift & ssMiddle)
        k |= MK_MBUTTON;
    return k;
}

// Copies the callable itself, so replacing the procedure in one slot does not affect the other. A
// slot without a callable copies just the control pointer, and the copy keeps calling that
// control's WndProc.
TWindowProcSlot::TWindowProcSlot(const TWindowProcSlot& Other)
    : FControl(Other.FControl),
      FMethod(Other.FMethod ? std::make_unique<TWndMethod>(*Other.FMethod) : nullptr) {}

TWindowProcSlot& TWindowProcSlot::operator=(const TWindowProcSlot& Other) {
    if (this != &Other) {
        // Take moves the callable out of its argument, so it is given a copy and Other stays
        // intact.
        TWindowProcSlot copy(Other);
        Take(copy);
    }
    return *this;
}

// Takes over what Other runs, leaving Other's callable moved from. If this slot already has a
// callable, a plain Other is turned into a lambda calling WndProc instead of freeing FMethod,
// which may be running at this moment. Example: keep the plain slot, set a procedure, set the kept
// value back; the last step ends in the middle branch.
void TWindowProcSlot::Take(TWindowProcSlot& Other) {
    if (Other.FMethod) {
        Set(std::move(*Other.FMethod));
    } else if (FMethod) {
        // The lambda captures the control and not Other, which may be a temporary that is gone
        // before the next message.
        TControl* control = Other.FControl;
        Set([control](TMessage& Message) { control->WndProc(Message); });
    } else {
        FControl = Other.FControl;
    }
}

void TWindowProcSlot::Set(TWndMethod&& Method) {
    if (FMethod)
        *FMethod = std::move(Method);
    else
        FMethod = std::make_unique<TWndMethod>(std::move(Method));
}

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
    FFont.FControl = this;
    FMargins.FControl = this;
    FBorderSpacing.FControl = this;
    FConstraints.FControl = this;
}

TControl::~TControl() {
    // Ties to this control go with it; the library's designer lets the tied sides keep their
    // places.
    FAnchorSides.reset();
    if (FLiveId)
        UnregisterLiveObject(FLiveId);
    if (GCaptureControl == this) {
        GCaptureControl = nullptr;
        ReleaseCapture();
    }
    if (FParent)
        FParent->RemoveControl(this);
}

// Registers on the first call and returns the same number afterwards, which is why a const method
// changes the mutable FLiveId.
std::uint64_t TControl::LiveId() const {
    if (!FLiveId)
        FLiveId = RegisterLiveObject(const_cast<TControl*>(this));
    return FLiveId;
}

void TControl::Invalidate() {
    NoteDamage(this);
}

// FParent is not assigned here; that is left to RemoveControl and InsertControl. The check for
// itself comes before the control leaves its old parent, so a refused call changes nothing.
void TControl::SetParent(TWinControl* AParent) {
    if (FParent == AParent)
        return;
    if (AParent == this)
        throw EInvalidOperation("A control cannot have itself as its parent");
    if (FParent)
        FParent->RemoveControl(this);
    if (AParent)
        AParent->InsertControl(this);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // Values from outside (a form file, a user's number) are brought into the coordinate
    // range, where the sum of a position and a size stays an int.
    ALeft = ClampCoord(int64_t{ALeft});
    ATop = ClampCoord(int64_t{ATop});
    AWidth = std::max(0, ClampCoord(int64_t{AWidth}));
    AHeight = std::max(0, ClampCoord(int64_t{AHeight}));
    auto limit = [](int size, int least, int most) {
        if (most > 0)
            size = std::min(size, most);
        return std::max(size, least);
    };
    AWidth = limit(AWidth, FConstraints.MinWidth(), FConstraints.MaxWidth());
    AHeight = limit(AHeight, FConstraints.MinHeight(), FConstraints.MaxHeight());
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight)
        return;
    Invalidate();
    TRect old = BoundsRect();
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    BoundsChanged(old);
}

void TControl::SetAlignWithMargins(bool Value) {
    if (ChangeShown(FAlignWithMargins, Value))
        PartChanged(&FMargins);
}

void TControl::PartChanged(TControlPart* Part) {
    if (Part == &FConstraints) {
        SetBounds(FLeft, FTop, FWidth, FHeight);
        return;
    }
    Invalidate();
    if (dynamic_cast<TControlChildSizing*>(Part)) {
        if (auto* self = dynamic_cast<TWinControl*>(this); self && LclLayout())
            self->Realign();
        return;
    }
    const bool tie = dynamic_cast<TAnchorSide*>(Part) != nullptr;
    if (FParent && (FAlign != alNone || (tie && FParent->LclLayout())) &&
        !(FParent->FControlState & csAligning))
        FParent->Realign();
}

void TControl::SetAnchors(TAnchors Value) {
    if (FAnchors == Value)
        return;
    FAnchors = Value;
    // A side tied to a control ties only while it is anchored.
    if (FAnchorSides && FParent && FParent->LclLayout() && !(FParent->FControlState & csAligning))
        FParent->Realign();
}

bool TControl::AnchorSideSet(TAnchorKind Kind) const {
    if (!FAnchorSides)
        return false;
    const TAnchorSide& side = FAnchorSides->Sides[Kind];
    return side.Control() || side.Side() != asrTop;
}

TAnchorSide* TControl::AnchorSide(TAnchorKind Kind) const {
    if (!FAnchorSides) {
        FAnchorSides = std::make_unique<TAnchorSides>();
        for (TAnchorKind k : {akLeft, akTop, akRight, akBottom}) {
            TAnchorSide& side = FAnchorSides->Sides[k];
            side.FControl = const_cast<TControl*>(this);
            side.FOwner = const_cast<TControl*>(this);
            side.FKind = k;
        }
    }
    return &FAnchorSides->Sides[Kind];
}

TAnchorSide* TControl::StreamedAnchorSide(TAnchorKind Kind) const {
    // A Delphi control is never tied: it makes its sides only for a file that names them, so
    // that a walk of its properties costs it nothing.
    if (FAnchorSides || FLclLayout || BeingRead())
        return AnchorSide(Kind);
    return nullptr;
}

bool TControl::AnchoredToControls() const {
    if (!FAnchorSides)
        return false;
    for (TAnchorKind k : {akLeft, akTop, akRight, akBottom})
        if ((FAnchors & AnchorBit(k)) && FAnchorSides->Sides[k].Control())
            return true;
    return false;
}

TRect TControl::AlignInsets() const {
    if (FLclLayout) {
        const int a = FBorderSpacing.Around();
        return {FBorderSpacing.Left() + a, FBorderSpacing.Top() + a, FBorderSpacing.Right() + a,
                FBorderSpacing.Bottom() + a};
    }
    if (!FAlignWithMargins)
        return {};
    return {FMargins.Left(), FMargins.Top(), FMargins.Right(), FMargins.Bottom()};
}

void TControl::BoundsChanged(const TRect& Old) {
    if (Old.Width() != FWidth || Old.Height() != FHeight)
        Resize();
    // Siblings tied to this control follow it.
    if (FParent && (FAlign != alNone || (FAnchoredBy > 0 && FParent->LclLayout())) &&
        !(FParent->FControlState & csAligning))
        FParent->Realign();
}

void TControl::Resize() {
    if (OnResize)
        OnResize(this);
}

TRect TControl::ClientRect() const {
    return Rect(0, 0, FWidth, FHeight);
}

// Keeps the difference between outer and client width and adds it to the wanted value: with a
// width of 104 and a client width of 100, asking for 200 sets the width to 204.
void TControl::SetClientWidth(int Value) {
    SetWidth(ClampCoord(int64_t{FWidth} - ClientWidth() + Value));
}

void TControl::SetClientHeight(int Value) {
    SetHeight(ClampCoord(int64_t{FHeight} - ClientHeight() + Value));
}

// The offsets of nested controls add up beyond any one of them: the sums are in 64 bits.
TPoint TControl::ClientOrigin() const {
    if (!FParent)
        return Point(FLeft, FTop);
    // Goes up recursively to the control without a parent, whose position is already on the
    // screen. A form at (100, 50) with a child at (10, 20) gives (110, 70).
    TPoint o = FParent->ClientOrigin();
    return Point(ClampCoord(int64_t{o.X} + FLeft), ClampCoord(int64_t{o.Y} + FTop));
}

TPoint TControl::ClientToScreen(TPoint P) const {
    TPoint o = ClientOrigin();
    return Point(ClampCoord(int64_t{P.X} + o.X), ClampCoord(int64_t{P.Y} + o.Y));
}

TPoint TControl::ScreenToClient(TPoint P) const {
    TPoint o = ClientOrigin();
    return Point(ClampCoord(int64_t{P.X} - o.X), ClampCoord(int64_t{P.Y} - o.Y));
}

void TControl::SetVisible(bool Value) {
    if (FVisible == Value)
        return;
    FVisible = Value;
    Invalidate();
    // What the parent shows of its children changed.
    NoteDamage(FParent);
    VisibleChanged();
    if (FParent && FAlign != alNone)
        FParent->Realign();
}

// A control without a parent gives false here, so the chain can end in true only through an
// override.
bool TControl::Showing() const {
    return FVisible && FParent && FParent->Showing();
}

void TControl::SetEnabled(bool Value) {
    if (FEnabled == Value)
        return;
    FEnabled = Value;
    Invalidate();
    EnabledChanged();
}

bool TControl::EnabledInChain() const {
    for (const TControl* c = this; c; c = c->FParent)
        if (!c->FEnabled)
            return false;
    return true;
}

// A font change made directly on the control ends its link to the parent's font; one made by
// ParentFontChanged runs with FUpdatingFromParent set and keeps the link. Either way the children
// are told, and those with ParentFont set follow.
void TControl::FontOnChange() {
    if (!FUpdatingFromParent)
        FParentFont = false;
    Invalidate();
    FontChanged();
    PropagateToChildren(&TControl::ParentFontChanged);
}

// Calls Change on each direct child; deeper levels are reached when the child's own change
// propagates. A control without a window has no children, so nothing is called.
void TControl::PropagateToChildren(void (TControl::*Change)()) {
    auto* self = dynamic_cast<TWinControl*>(this);
    if (!self)
        return;
    for (int i = 0; i < self->ControlCount(); ++i)
        (self->Controls(i)->*Change)();
}

void TControl::SetParentFont(bool Value) {
    if (FParentFont == Value)
        return;
    FParentFont = Value;
    Invalidate();
    if (Value)
        ParentFontChanged();
}

void TControl::ParentFontChanged() {
    if (!FParentFont || !FParent)
        return;
    FUpdatingFromParent = true;
    try {
        FFont.Assign(FParent->Font());
    } catch (...) {
        FUpdatingFromParent = false;
        throw;
    }
    FUpdatingFromParent = false;
    // What the parent gave, the program's library gives again when it reads the form.
    FFont.FAssigned = 0;
}

// The static empty string lets a reference be returned when no hint was ever stored.
const std::string& TControl::Hint() const {
    static const std::string none;
    return FHint ? *FHint : none;
}

void TControl::SetHint(const std::string& Value) {
    if (Hint() == Value)
        return;
    Invalidate();
    if (FHint)
        *FHint = Value;
    else if (!Value.empty())
        FHint = std::make_unique<std::string>(Value);
}

void TControl::SetColor(TColor Value) {
    // Cleared even if the colour is the same: setting a colour explicitly detaches the control
    // from its parent's colour.
    FParentColor = false;
    if (FColor == Value)
        return;
    FColor = Value;
    Invalidate();
    PropagateToChildren(&TControl::ParentColorChanged);
}

void TControl::SetParentColor(bool Value) {
    if (FParentColor == Value)
        return;
    FParentColor = Value;
    Invalidate();
    if (Value)
        ParentColorChanged();
}

void TControl::ParentColorChanged() {
    if (!FParentColor || !FParent || FColor == FParent->Color())
        return;
    FColor = FParent->Color();
    Invalidate();
    PropagateToChildren(&TControl::ParentColorChanged);
}

void TControl::SetShowHint(bool Value) {
    FParentShowHint = false;
    if (FShowHint == Value)
        return;
    FShowHint = Value;
    Invalidate();
    PropagateToChildren(&TControl::ParentShowHintChanged);
}

void TControl::SetParentShowHint(bool Value) {
    if (FParentShowHint == Value)
        return;
    FParentShowHint = Value;
    Invalidate();
    if (Value)
        ParentShowHintChanged();
}

void TControl::ParentShowHintChanged() {
    if (!FParentShowHint || !FParent || FShowHint == FParent->ShowHint())
        return;
    FShowHint = FParent->ShowHint();
    Invalidate();
    PropagateToChildren(&TControl::ParentShowHintChanged);
}

void TControl::SetAlign(TAlign Value) {
    if (FAlign == Value)
        return;
    FAlign = Value;
    Invalidate();
    // Needed for alNone too, since the space the control gave up goes back to the others.
    if (FParent)
        FParent->Realign();
}

TCustomAction* TControl::Action() const {
    return FActionLink ? FActionLink->Action() : nullptr;
}

void TControl::SetAction(TCustomAction* Value) {
    if (Action() == Value)
        return;
    if (!FActionLink)
        FActionLink =
            std::make_unique<TActionLink>([this](const TCustomAction& action, bool checkDefaults) {
                ActionChange(action, checkDefaults);
            });
    FActionLink->SetAction(Value);
    ShownChanged();
}

void TControl::ActionChange(const TCustomAction& Action, bool CheckDefaults) {
    if (!CheckDefaults || Caption().empty() || Caption() == Name())
        SetCaption(Action.Caption());
    if (!CheckDefaults || Enabled())
        SetEnabled(Action.Enabled());
    if (!CheckDefaults || Hint().empty())
        SetHint(Action.Hint());
    if (!CheckDefaults || Visible())
        SetVisible(Action.Visible());
}

void TControl::SetPopupMenu(TPopupMenu* Value) {
    if (FPopupMenu == Value)
        return;
    FPopupMenu = Value;
    Invalidate();
    // Asks the menu to announce its destruction; Notification then clears FPopupMenu, which would
    // otherwise dangle.
    if (Value)
        Value->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPopupMenu) {
        FPopupMenu = nullptr;
        Invalidate();
    }
    if (Operation == opRemove && FAnchorSides)
        for (TAnchorSide& side : FAnchorSides->Sides)
            if (side.Control() == AComponent)
                side.TargetGone();
}

// The parent orders its own controls; a window without a parent is raised by the system among the
// top-level windows.
void TControl::BringToFront() {
    Invalidate();
    if (FParent)
        FParent->SetZOrder(this, true);
    else if (auto* w = dynamic_cast<TWinControl*>(this))
        BringWindowToTop(w->Handle());
}

void TControl::SendToBack() {
    Invalidate();
    if (FParent)
        FParent->SetZOrder(this, false);
    else if (auto* w = dynamic_cast<TWinControl*>(this))
        SendWindowToBack(w->Handle());
}

// The message passes through any replaced WindowProc, and the result is 0 unless a handler sets
// one.
std::int32_t TControl::Perform(std::uint32_t Msg, std::int32_t WParam, std::int32_t LParam) {
    TMessage m{Msg, WParam, LParam, 0};
    WindowProc(m);
    return m.Result;
}

void TControl::SetText(const std::string& Value) {
    if (FText == Value)
        return;
    FText = Value;
    Invalidate();
    TextChanged();
}

void TControl::ReplaceText(std::size_t Start, std::size_t Length, std::string_view With) {
    if (std::string_view(FText).substr(Start, Length) == With)
        return;
    // Copied because the next line overwrites these bytes. A Start beyond the end of the text has
    // already raised std::out_of_range above, before any change.
    std::string removed = FText.substr(Start, Length);
    FText.replace(Start, Length, With);
    Invalidate();
    // The inserted part is viewed in FText and not through With, which may itself have pointed
    // into the text just replaced.
    TextReplaced(Start, removed, std::string_view(FText).substr(Start, With.size()));
}

void TControl::SetAutoSize(bool Value) {
    if (FAutoSize == Value)
        return;
    FAutoSize = Value;
    Invalidate();
    if (Value)
        AdjustSize();
}

// The caption follows the name only while the two are equal: renaming Button1 to OkButton changes
// the caption "Button1" but leaves "Save" alone. During loading nothing is changed, so the text
// read from the file stays.
void TControl::NameChanged(const std::string& OldName, const std::string& NewName) {
    if (!(FControlStyle & csSetCaption) || HasState(csLoading))
        return;
    if (Owner() && Owner()->HasState(csLoading))
        return;
    if (GetText() == OldName)
        SetText(NewName);
}

void TControl::WndProc(TMessage& Message) {
    if (IsMouseMessage(Message.Msg)) {
        DispatchMouse(Message);
        return;
    }
    if (Message.Msg == WM_CONTEXTMENU) {
        // If no menu took the request, it falls through to DefaultHandler, which hands it to the
        // parent, and so on up the tree.
        if (ContextPopup(PointFromLParam(Message.LParam))) {
            Message.Result = 1;
            return;
        }
    }
    DefaultHandler(Message);
}

void TControl::DefaultHandler(TMessage& Message) {
    // As the system's default window procedure: an unanswered context menu request goes on to
    // the parent.
    if (Message.Msg == WM_CONTEXTMENU && FParent)
        Message.Result = FParent->Perform(WM_CONTEXTMENU, Message.WParam, Message.LParam);
}

void TControl::DispatchMouse(TMessage& Message) {
    const TPoint p = PointFromLParam(Message.LParam);
    const TShiftState shift = KeysToShiftState(Message.WParam);
    const bool events = !(FControlStyle & csNoStdEvents);
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const bool dbl = Message.Msg == WM_LBUTTONDBLCLK;
        // The default action comes first for every mouse message, so event handlers see the
        // control after it, for example with a new selection.
        DefaultHandler(Message);
        if (FControlStyle & csCaptureMouse)
            SetMouseCapture(true);
        // Only a single press arms a click. In a double click the messages are down, up, double,
        // up: the first release gives Click, the double press DblClick, and the last release no
        // further Click.
        if (!dbl && (FControlStyle & csClickEvents))
            FControlState |= csClicked;
        FControlState |= csLButtonDown;
        if (dbl && (FControlStyle & csDoubleClicks))
            DblClick();
        if (events)
            MouseDown(mbLeft, shift | (dbl ? TShiftState{ssDouble} : 0), p.X, p.Y);
        break;
    }
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        DefaultHandler(Message);
        if (events)
            MouseDown(mbRight,
                      shift | (Message.Msg == WM_RBUTTONDBLCLK ? TShiftState{ssDouble} : 0), p.X,
                      p.Y);
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        DefaultHandler(Message);
        if (events)
            MouseDown(mbMiddle,
                      shift | (Message.Msg == WM_MBUTTONDBLCLK ? TShiftState{ssDouble} : 0), p.X,
                      p.Y);
        break;
    case WM_MOUSEMOVE:
        DefaultHandler(Message);
        if (events)
            MouseMove(shift, p.X, p.Y);
        break;
    case WM_LBUTTONUP: {
        DefaultHandler(Message);
        if (FControlStyle & csCaptureMouse)
            SetMouseCapture(false);
        FControlState &= ~csLButtonDown;
        // Read and cleared before Click runs, so messages handled inside the click handler do not
        // find the click still pending.
        const bool clicked = (FControlState & csClicked) != 0;
        FControlState &= ~csClicked;
        const TRect client = ClientRect();
        // A click needs the release inside the client area: on a control 80 wide, releasing at x =
        // 90 gives only MouseUp. When both occur, Click comes before MouseUp.
        if (clicked && PtInRect(Rect(0, 0, client.Width(), client.Height()), p))
            Click();
        if (events)
            MouseUp(mbLeft, shift, p.X, p.Y);
        break;
    }
    case WM_RBUTTONUP:
        DefaultHandler(Message);
        if (events)
            MouseUp(mbRight, shift, p.X, p.Y);
        // The system asks for the context menu when the right button comes up.
        {
            // The mouse position is relative to the client area, while the context menu message
            // carries screen coordinates.
            TPoint s = ClientToScreen(p);
            Perform(WM_CONTEXTMENU, 0, MakeLParam(s.X, s.Y));
        }
        break;
    case WM_MBUTTONUP:
        DefaultHandler(Message);
        if (events)
            MouseUp(mbMiddle, shift, p.X, p.Y);
        break;
    default:
        DefaultHandler(Message);
    }
}

// False means that there is no menu or that it does not open by itself, and lets a parent's menu
// answer instead.
bool TControl::ContextPopup(TPoint ScreenPoint) {
    if (!FPopupMenu || !FPopupMenu->AutoPopup())
        return false;
    FPopupMenu->SetPopupComponent(this);
    FPopupMenu->Popup(ScreenPoint.X, ScreenPoint.Y);
    return true;
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::Click() {
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick)
        OnDblClick(this);
}

// False for a window whose windowless child captures through it, so SetMouseCapture(false) on that
// window does not take the child's capture away.
bool TControl::MouseCapture() const {
    return GetCaptureControl() == this;
}

void TControl::SetMouseCapture(bool Value) {
    if (MouseCapture() == Value)
        return;
    SetCaptureControl(Value ? this : nullptr);
}

bool TControl::LclDefaultFontRoom() const {
    if (FLclEarlyWindow)
        return true;
    for (const TControl* c = this; c; c = c->Parent()) {
        if (c->Font()->HeightAssigned())
            return false;
        if (!c->ParentFont())
            return true;
    }
    return true;
}

// Follows owners, not parents, because a form or frame being read owns the controls created from
// its file.
bool TControl::BeingRead() const {
    for (const TComponent* c = this; c; c = c->Owner())
        if (c->HasState(csLoading))
            return true;
    return false;
}

void TControl::AnchorToParentResize(int DX, int DY) {
    if (!BeingRead())
        FollowParentResize(DX, DY);
}

void TControl::FollowParentResize(int DX, int DY) {
    if (FAlign != alNone || (DX == 0 && DY == 0))
        return;
    int l = FLeft, t = FTop, w = FWidth, h = FHeight;
    if (FAnchors & AnchorBit(akRight)) {
        if (FAnchors & AnchorBit(akLeft))
            w += DX;
        else
            l += DX;
    } else if (!(FAnchors & AnchorBit(akLeft))) {
        l += DX / 2;
    }
    if (FAnchors & AnchorBit(akBottom)) {
        if (FAnchors & AnchorBit(akTop))
            h += DY;
        else
            t += DY;
    } else if (!(FAnchors & AnchorBit(akTop))) {
        t += DY / 2;
    }
    SetBounds(l, t, w, h);
}
