#include "platform/controls/form.h"

#include "platform/app/application.h"
#include "platform/classes/published.h"
#include "platform/controls/designerhook.h"
#include "platform/controls/formframe.h"
#include "platform/controls/liveobjects.h"
#include "platform/controls/menu.h"
#include "platform/controls/publishing.h"
#include "platform/controls/screen.h"
#include "platform/controls/textmetrics.h"
#include "platform/rtl/exceptions.h"
#include "platform/windows/capture.h"
#include "platform/windows/focus.h"
#include "platform/windows/messagequeue.h"
#include "platform/windows/sendmessage.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

const TTypeInfo* FormBorderStyleType() {
    static const TTypeInfo* t =
        EnumTypeInfo("TFormBorderStyle", {"bsNone", "bsSingle", "bsSizeable", "bsDialog",
                                          "bsToolWindow", "bsSizeToolWin"});
    return t;
}

const TTypeInfo* BorderIconsType() {
    static const TTypeInfo* t = SetTypeInfo(
        "TBorderIcons",
        EnumTypeInfo("TBorderIcon", {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"}));
    return t;
}

const TTypeInfo* FormStyleType() {
    static const TTypeInfo* t =
        EnumTypeInfo("TFormStyle", {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"});
    return t;
}

const TTypeInfo* PositionType() {
    static const TTypeInfo* t =
        EnumTypeInfo("TPosition", {"poDesigned", "poDefault", "poDefaultPosOnly",
                                   "poDefaultSizeOnly", "poScreenCenter", "poDesktopCenter",
                                   "poMainFormCenter", "poOwnerFormCenter"});
    return t;
}

const TTypeInfo* WindowStateType() {
    static const TTypeInfo* t =
        EnumTypeInfo("TWindowState", {"wsNormal", "wsMinimized", "wsMaximized"});
    return t;
}

constexpr TBorderIcons kDefaultBorderIcons =
    (1u << biSystemMenu) | (1u << biMinimize) | (1u << biMaximize);

// Where the system puts windows that ask for a default position: a cascade.
TPoint NextDefaultPosition() {
    // The steps run 8, 30, 52 and so on to 162, and the ninth window starts again at 8.
    static int n = 0;
    int step = 8 + 22 * (n++ % 8);
    return Point(step, step);
}

// An exception from the handler ends here and goes to the application, so the caller's remaining
// steps still run.
void Guarded(TObject* Sender, const TNotifyEvent& Event) {
    if (!Event)
        return;
    try {
        Event(Sender);
    } catch (...) {
        ApplicationInstance()->HandleException(Sender);
    }
}

} // namespace

ZV_IMPLEMENT_CLASS(TScrollingWinControl)
ZV_IMPLEMENT_CLASS(TCustomForm)
ZV_IMPLEMENT_CLASS(TForm, [](auto& b) {
    using T = TForm;
    b.template Object<TWinControl>("ActiveControl", &T::ActiveControl, &T::SetActiveControl);
    b.Int("Width", &T::FileWidth, &T::SetFileWidth).NoDefault();
    b.Int("Height", &T::FileHeight, &T::SetFileHeight).NoDefault();
    PublishAlign(b);
    PublishAnchors(b);
    b.Bool("AutoScroll", &T::AutoScroll, &T::SetAutoScroll, true);
    b.Set("BorderIcons", BorderIconsType(), &T::BorderIcons, &T::SetBorderIcons,
          kDefaultBorderIcons);
    b.Enum("BorderStyle", FormBorderStyleType(), &T::BorderStyle, &T::SetBorderStyle, bsSizeable);
    PublishCaption(b);
    b.Int("ClientHeight", &T::ClientHeight, &T::SetFileClientHeight).NoDefault();
    b.Int("ClientWidth", &T::ClientWidth, &T::SetFileClientWidth).NoDefault();
    PublishColor(b, clBtnFace);
    PublishEnabled(b);
    PublishFont(b);
    b.Enum("FormStyle", FormStyleType(), &T::FormStyle, &T::SetFormStyle, fsNormal);
    b.Bool("KeyPreview", &T::KeyPreview, &T::SetKeyPreview, false);
    b.template Object<TMainMenu>("Menu", &T::Menu, &T::SetMenu);
    b.Bool("OldCreateOrder", &T::OldCreateOrder, &T::SetOldCreateOrder, false).NoDefault();
    PublishParentFont(b);
    b.Int("PixelsPerInch", &T::PixelsPerInch, &T::SetPixelsPerInch, 96).NoDefault();
    PublishPopupMenu(b);
    b.Enum("Position", PositionType(), &T::Position, &T::SetPosition, poDesigned);
    b.Bool("Scaled", &T::Scaled, &T::SetScaled, true);
    PublishHints(b);
    b.Int("TextHeight", &T::TextHeight, &T::SetTextHeight).NoDefault();
    PublishVisible(b, false);
    b.Enum("WindowState", WindowStateType(), &T::WindowState, &T::SetWindowState, wsNormal);
    b.template Event<TNotifyEvent>("OnActivate", "TNotifyEvent", &T::OnActivate);
    PublishClickEvents(b);
    b.template Event<TCloseEvent>("OnClose", "TCloseEvent", &T::OnClose);
    b.template Event<TCloseQueryEvent>("OnCloseQuery", "TCloseQueryEvent", &T::OnCloseQuery);
    b.template Event<TNotifyEvent>("OnCreate", "TNotifyEvent", &T::OnCreate);
    b.template Event<TNotifyEvent>("OnDeactivate", "TNotifyEvent", &T::OnDeactivate);
    b.template Event<TNotifyEvent>("OnDestroy", "TNotifyEvent", &T::OnDestroy);
    b.template Event<TNotifyEvent>("OnHide", "TNotifyEvent", &T::OnHide);
    b.template Event<TKeyEvent>("OnKeyDown", "TKeyEvent", &T::OnKeyDown);
    b.template Event<TKeyPressEvent>("OnKeyPress", "TKeyPressEvent", &T::OnKeyPress);
    b.template Event<TKeyEvent>("OnKeyUp", "TKeyEvent", &T::OnKeyUp);
    PublishMouseEvents(b);
    b.template Event<TNotifyEvent>("OnPaint", "TNotifyEvent", &T::OnPaint);
    b.template Event<TNotifyEvent>("OnResize", "TNotifyEvent", &T::OnResize);
    b.template Event<TNotifyEvent>("OnShow", "TNotifyEvent", &T::OnShow);
})

TFormFrame FormFrameMetrics(TFormBorderStyle Style) {
    // Gives the border width of each side and the caption height. A bsSizeable form has 4 and 19,
    // so its client area starts 23 pixels down, plus any menu bar.
    switch (Style) {
    case bsNone:
        return {0, 0};
    case bsSingle:
        return {3, 19};
    case bsSizeable:
        return {4, 19};
    case bsDialog:
        return {3, 19};
    case bsToolWindow:
        return {3, 15};
    case bsSizeToolWin:
        return {4, 15};
    }
    return {0, 0};
}

TCustomForm::TCustomForm(TComponent* AOwner)
    : TScrollingWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>()) {
    FFormState |= fsCreating;
    SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption |
                    csDoubleClicks);
    FCanvas->SetControl(this);
    // The base version is called on purpose: the form's own SetVisible would also go through the
    // showing and hiding steps.
    TControl::SetVisible(false);
    SetColor(clBtnFace);
    SetBounds(0, 0, 320, 240);
    RelinkWindow();
    ScreenInstance()->AddForm(this);
    FFormState &= ~fsCreating;
}

void TCustomForm::ValidateRename(TComponent* AComponent, const std::string& CurName,
                                 const std::string& NewName) {
    TScrollingWinControl::ValidateRename(AComponent, CurName, NewName);
    if (FDesigner)
        FDesigner->ValidateRename(AComponent, CurName, NewName);
}

TCustomForm::~TCustomForm() {
    // Comes first so that OnHide and OnDestroy still find the form registered and its canvas
    // connected. If it was already called before the delete, FDestroyed makes this a no-op.
    BeforeDestruction();
    Destroying();
    // Screen and Application are tested because a form may be destroyed when either no longer
    // exists.
    if (Screen)
        Screen->RemoveForm(this);
    if (Application)
        Application->FormDestroyed(this);
    FCanvas->SetControl(nullptr);
}

void TCustomForm::AfterConstruction() {
    if (FCreated)
        return;
    FCreated = true;
    Guarded(this, OnCreate);
}

void TCustomForm::BeforeDestruction() {
    if (FDestroyed)
        return;
    // Marked before the handlers run, so one that leads back here does not start a second round.
    FDestroyed = true;
    if (Visible())
        Hide();
    Guarded(this, OnDestroy);
}

void TCustomForm::SetVisible(bool Value) {
    Invalidate();
    if (HasState(csLoading)) {
        // While the form file is being read the wish is just remembered; Loaded carries it out
        // when all components are in place.
        FShowWhenLoaded = Value;
        return;
    }
    if (Visible() == Value)
        return;
    // The new state is stored before ShowingChanged, which relies on Visible() when it activates
    // the form.
    TControl::SetVisible(Value);
    ShowingChanged(Value);
}

void TCustomForm::Loaded() {
    // While still loading, so that anchored controls keep the places their file gives them.
    RealignLoaded();
    // This has to precede Show: with csLoading still set, SetVisible would merely remember the
    // request again.
    TScrollingWinControl::Loaded();
    if (FShowWhenLoaded) {
        FShowWhenLoaded = false;
        Show();
    }
}

void TCustomForm::Show() {
    SetVisible(true);
    // Done even when the form was visible already, so Show also raises a covered form.
    BringToFront();
}

void TCustomForm::Hide() {
    SetVisible(false);
}

void TCustomForm::ShowingChanged(bool NowVisible) {
    if (NowVisible) {
        // A designed form stays where the designer has it.
        if (!HasState(csDesigning)) {
            ApplyPosition();
            FillWorkArea();
            KeepOnScreen();
        }
        FFormState |= fsShowing;
        try {
            DoShow();
        } catch (...) {
            ApplicationInstance()->HandleException(this);
        }
        FFormState &= ~fsShowing;
        if (!Visible())
            return;
        BringWindowToTop(Handle());
        if (IsWindowEnabled(Handle()))
            Activate();
        return;
    }
    try {
        DoHide();
    } catch (...) {
        ApplicationInstance()->HandleException(this);
    }
    if (Active())
        ActivateNextForm();
}

void TCustomForm::DoShow() {
    if (OnShow)
        OnShow(this);
}

void TCustomForm::DoHide() {
    if (OnHide)
        OnHide(this);
}

void TCustomForm::ApplyPosition() {
    TScreen* screen = ScreenInstance();
    // Centres without resizing: a 320 x 240 form on a 1024 x 768 area goes to 352, 264.
    auto centreOn = [this](TRect area) {
        SetBounds(area.Left + (area.Width() - Width()) / 2,
                  area.Top + (area.Height() - Height()) / 2, Width(), Height());
    };
    const TRect screenArea = Rect(0, 0, screen->Width(), screen->Height());
    // Falls back to the whole screen when the form to centre on is absent, hidden or this form
    // itself.
    auto formArea = [&](TCustomForm* f) {
        return f && f != this && f->Visible() ? f->BoundsRect() : screenArea;
    };
    switch (FPosition) {
    case poScreenCenter:
    case poDesktopCenter:
        centreOn(screenArea);
        break;
    case poMainFormCenter:
        centreOn(formArea(Application ? Application->MainForm() : nullptr));
        break;
    case poOwnerFormCenter:
        centreOn(formArea(dynamic_cast<TCustomForm*>(Owner())));
        break;
    case poDefault:
    case poDefaultPosOnly:
        // The cascade applies to the first showing only, so a form the user has moved comes back
        // where it was. Centred forms are centred anew each time.
        if (!FPositioned) {
            TPoint p = NextDefaultPosition();
            SetBounds(p.X, p.Y, Width(), Height());
        }
        break;
    default:
        break;
    }
    FPositioned = true;
}

void TCustomForm::SetWindowState(TWindowState Value) {
    if (FWindowState == Value)
        return;
    Invalidate();
    const bool wasMaximized = FWindowState == wsMaximized;
    FWindowState = Value;
    if (wasMaximized && FRestoreBounds) {
        const TRect r = *std::exchange(FRestoreBounds, std::nullopt);
        SetBounds(r.Left, r.Top, r.Width(), r.Height());
    }
    FillWorkArea();
}

void TCustomForm::FillWorkArea() {
    // A designed form keeps the bounds its file gives it, whatever its WindowState says.
    if (FWindowState != wsMaximized || !Visible() || Parent() || HasState(csDesigning) ||
        HasState(csLoading))
        return;
    // Saved only when nothing is saved yet; a second call while maximized would otherwise record
    // the work area as the bounds to return to.
    if (!FRestoreBounds)
        FRestoreBounds = BoundsRect();
    const TRect area = ScreenInstance()->WorkAreaRect();
    SetBounds(area.Left, area.Top, area.Width(), area.Height());
}

void TCustomForm::KeepOnScreen() {
    // A designed form keeps the bounds its file gives it, even where no screen shows them.
    if (FWindowState == wsMaximized || !Visible() || Parent() || HasState(csDesigning) ||
        HasState(csLoading))
        return;
    const TScreen* screen = ScreenInstance();
    const bool sizeable = FBorderStyle == bsSizeable || FBorderStyle == bsSizeToolWin;
    // Each side keeps its place while the window can shrink to this; below it the window moves.
    static constexpr int kSmallest = 120;
    const auto fit = [sizeable](int start, int extent, int room) {
        if (start + extent <= room)
            return std::pair(start, extent);
        if (sizeable && room - start >= kSmallest)
            return std::pair(start, room - start);
        const int size = sizeable ? std::min(extent, std::max(kSmallest, room)) : extent;
        return std::pair(std::max(0, room - size), size);
    };
    const auto [left, width] = fit(Left(), Width(), screen->Width());
    const auto [top, height] = fit(Top(), Height(), screen->Height());
    if (left != Left() || top != Top() || width != Width() || height != Height())
        SetBounds(left, top, width, height);
}

bool TCustomForm::Active() const {
    return Screen && Screen->ActiveForm() == this;
}

void TCustomForm::Activate() {
    if (!Visible())
        return;
    TScreen* screen = ScreenInstance();
    TCustomForm* old = screen->ActiveForm();
    BringWindowToTop(Handle());
    // An already active form runs no events again; it takes the focus back only if the focus is
    // nowhere or in another form.
    if (old == this) {
        TWinControl* focus = FindControl(GetFocus());
        if (!focus || GetParentForm(focus) != this)
            SetWindowFocus();
        return;
    }
    // The old form hears OnDeactivate while the screen still names it as active.
    if (old)
        old->Deactivate();
    screen->SetActiveForm(this);
    SetActiveWindow(Handle());
    FFormState |= fsActivated;
    Guarded(this, OnActivate);
    // OnActivate may have activated another form, and setting the focus here would take it away
    // again.
    if (!Active())
        return;
    // A remembered control that can no longer take the focus is replaced by one found through the
    // tab order, or by none, in which case the form itself gets the focus.
    if (!FActiveControl || !FActiveControl->CanFocus())
        FActiveControl = FindNextControl(nullptr, true, true, false);
    SetWindowFocus();
}

void TCustomForm::Deactivate() {
    Guarded(this, OnDeactivate);
}

void TCustomForm::SetWindowFocus() {
    Invalidate();
    // With a designer attached the form's own window takes the focus, whichever control is active.
    if (FDesigner)
        ::SetFocus(Handle());
    else if (FActiveControl && FActiveControl->CanFocus())
        ::SetFocus(FActiveControl->Handle());
    else
        ::SetFocus(Handle());
}

void TCustomForm::ActivateNextForm() {
    TCustomForm* next = nullptr;
    // Walks the top-level windows from the front and stops at the first other form that is visible
    // and enabled; returning true ends the search.
    FindChildWindowTopFirst(HWND_DESKTOP, [&](HWND h) {
        auto* f = dynamic_cast<TCustomForm*>(FindControl(h));
        if (!f || f == this || !f->Visible() || !IsWindowEnabled(h))
            return false;
        next = f;
        return true;
    });
    if (next) {
        next->Activate();
        return;
    }
    // No form can take over, so the active form, the active window and the focus are all cleared.
    Deactivate();
    ScreenInstance()->SetActiveForm(nullptr);
    SetActiveWindow(0);
    ::SetFocus(0);
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
    Invalidate();
    if (FActiveControl == Control)
        return;
    // Refuses the form itself, a control of another form and one that cannot take the focus. The
    // last test waits while loading, since the controls are not yet showing then; null is accepted
    // and clears the active control.
    if (Control && (Control == this || GetParentForm(Control) != this ||
                    (!HasState(csLoading) && !Control->CanFocus())))
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    FActiveControl = Control;
    // Asks to be told when the control is destroyed, so that Notification can clear the pointer.
    if (Control)
        Control->FreeNotification(this);
    if (!HasState(csLoading) && Active())
        SetWindowFocus();
}

void TCustomForm::FocusControl(TWinControl* Control) {
    // Read before the change: on an active form SetActiveControl has moved the focus already, and
    // only an inactive form still needs Activate.
    bool wasActive = Active();
    SetActiveControl(Control);
    if (wasActive)
        return;
    if (!Visible() || !Enabled())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    Activate();
}

namespace {

// Clears the re-entrancy mark of a focus change on every way out.
struct TFocusingMark {
    TControl* Control;
    // A reference to the control's own state word, so the destructor clears the bit in the control
    // and not in a copy.
    unsigned& State;
    ~TFocusingMark() { State &= ~csFocusing; }
};

} // namespace

bool TCustomForm::SetFocusedControl(TWinControl* Control) {
    FActiveControl = Control != this ? Control : nullptr;
    // A change to this control is already under way further up the call stack, so the messages are
    // not sent twice.
    if (Control->ControlState() & csFocusing)
        return true;
    Control->FControlState |= csFocusing;
    TFocusingMark mark{Control, Control->FControlState};
    // Each change takes a new number. If a handler of CM_EXIT or CM_ENTER moves the focus again,
    // the count no longer matches and this older change gives up with false.
    const int count = ++FFocusCount;
    if (!FFocusedControl)
        FFocusedControl = this;
    // Leaves controls from the inside out until one contains the target. Going from an edit in
    // panel A to a button in panel B sends CM_EXIT to the edit and then to A, and stops at the
    // form.
    while (FFocusedControl != Control && !FFocusedControl->ContainsControl(Control)) {
        TWinControl* leaving = FFocusedControl;
        // Moved up before the message goes out, so a focus change started by the handler begins
        // from the right place.
        FFocusedControl = leaving->Parent() ? leaving->Parent() : this;
        leaving->Perform(CM_EXIT, 0, 0);
        if (FFocusCount != count)
            return false;
    }
    // Enters from the outside in: each round climbs from the target to the child of the control
    // reached so far. In the same example B gets CM_ENTER first and then the button.
    while (FFocusedControl != Control) {
        TWinControl* next = Control;
        while (next->Parent() && next->Parent() != FFocusedControl)
            next = next->Parent();
        FFocusedControl = next;
        next->Perform(CM_ENTER, 0, 0);
        if (FFocusCount != count)
            return false;
    }
    return true;
}

void TCustomForm::DefocusControl(TWinControl* Control, bool Removing) {
    // When the control is being removed, the focus position moves up to its parent, so no later
    // change sends CM_EXIT into the removed part.
    if (Removing && FFocusedControl && Control->ContainsControl(FFocusedControl))
        FFocusedControl = Control->Parent();
    if (FActiveControl && Control->ContainsControl(FActiveControl)) {
        FActiveControl = nullptr;
        // The window focus falls back to the form, except while the form is being destroyed.
        if (Active() && !HasState(csDestroying))
            ::SetFocus(Handle());
    }
}

TWinControl* TCustomForm::FindDialogKeyButton(int Key) const {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    TWinControl* focused = FindControl(GetFocus());
    // Goes in tab order, so the first of several buttons answering the key wins. The focused
    // control is passed along for each button to consider.
    for (TWinControl* c : list)
        if (c->AnswersDialogKey(Key, focused))
            return c;
    return nullptr;
}

void TCustomForm::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
    case WM_CLOSE:
        Close();
        return;
    case WM_NCLBUTTONDOWN:
        // Remembers whether the press began on the close box; the release uses the mark up, so
        // sliding onto the box with the button held does not close the form.
        FCloseBoxPressed = Message.WParam == HTCLOSE;
        return;
    case WM_NCLBUTTONUP:
        // The close box closes the form when the press began on it too, as the system's does.
        if (std::exchange(FCloseBoxPressed, false) && Message.WParam == HTCLOSE)
            Perform(WM_CLOSE, 0, 0);
        return;
    case CM_DIALOGKEY: {
        const int key = Message.WParam;
        const auto shift = static_cast<TShiftState>(Message.LParam);
        TWinControl* focused = FindControl(GetFocus());
        // Focus in another form counts as no focus here, and Tab then starts without a current
        // control.
        if (focused && GetParentForm(focused) != this)
            focused = nullptr;
        switch (key) {
        case VK_TAB:
            // Ctrl+Tab is left unanswered: Result stays as it was, while 1 reports a key that was
            // used.
            if (shift & ssCtrl)
                return;
            SelectNext(focused, !(shift & ssShift), true);
            Message.Result = 1;
            return;
        case VK_RETURN:
        case VK_ESCAPE:
            if (shift & (ssCtrl | ssAlt))
                return;
            // If no button answers, Result is not set and the key counts as unused.
            if (TWinControl* button = FindDialogKeyButton(key)) {
                button->Click();
                Message.Result = 1;
            }
            return;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            if (focused && focused != this && focused->Parent()) {
                // Arrows move within the focused control's parent, forward for right and down and
                // backward for left and up.
                focused->Parent()->SelectNext(focused, key == VK_RIGHT || key == VK_DOWN, false);
                Message.Result = 1;
            }
            return;
        default:
            return;
        }
    }
    default:
        TScrollingWinControl::DefaultHandler(Message);
    }
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
    TScrollingWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    if (AComponent == FMenu)
        FMenu = nullptr;
    // These pointers do not own the controls, so each is cleared when its target goes; the same
    // control may be in both.
    if (AComponent == FActiveControl)
        FActiveControl = nullptr;
    if (AComponent == FFocusedControl)
        FFocusedControl = nullptr;
}

TRect TCustomForm::NonClientInsets() const {
    TFormFrame f = FormFrameMetrics(FBorderStyle);
    // For a bsDialog form the top inset is 3 + 19 = 22 plus the menu bar, and the other sides are
    // 3.
    int top = f.Border + f.Caption + MenuBarRect(*this).Height();
    return Rect(f.Border, top, f.Border, f.Border);
}

int TCustomForm::FileWidth() const {
    return LclLayout() ? ClientWidth() : Width();
}

void TCustomForm::SetFileWidth(int Value) {
    if (LclLayout())
        SetClientWidth(Value);
    else
        SetWidth(Value);
}

int TCustomForm::FileHeight() const {
    return LclLayout() ? ClientHeight() + MenuBarRect(*this).Height() : Height();
}

void TCustomForm::SetFileHeight(int Value) {
    if (LclLayout())
        SetClientHeight(Value - MenuBarRect(*this).Height());
    else
        SetHeight(Value);
}

void TCustomForm::SetFileClientWidth(int Value) {
    if (!(LclLayout() && HasState(csLoading)))
        SetClientWidth(Value);
}

void TCustomForm::SetFileClientHeight(int Value) {
    if (!(LclLayout() && HasState(csLoading)))
        SetClientHeight(Value);
}

int TCustomForm::TextHeight() const {
    return TextHeightOf(*Font());
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
    if (FFormStyle == Value)
        return;
    Invalidate();
    FFormStyle = Value;
    SetWindowTopMost(Handle(), Value == fsStayOnTop);
}

void TCustomForm::SetMenu(TMainMenu* Value) {
    if (FMenu == Value)
        return;
    Invalidate();
    const TRect client = ClientRect();
    FMenu = Value;
    if (Value)
        Value->FreeNotification(this);
    // A form file's ClientHeight is the height below the menu bar, read before the menu is
    // known: the bar adds to the form's height instead of taking from its client area. A
    // Lazarus file's Height holds the bar already.
    if (HasState(csLoading) && !LclLayout() && ClientRect().Height() != client.Height())
        SetClientHeight(client.Height());
}

bool TCustomForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::DoClose(TCloseAction& Action) {
    if (OnClose)
        OnClose(this, Action);
}

void TCustomForm::Close() {
    // A modal form just records a result here; asking OnCloseQuery and OnClose is left to
    // CloseModal.
    if (FFormState & fsModal) {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    // Hiding is the default, and OnClose may choose another action or refuse with caNone.
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone)
        return;
    // Closing the main form ends the program whatever action was chosen, caNone aside.
    if (Application && Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    switch (action) {
    case caHide:
        Hide();
        break;
    case caMinimize:
        FWindowState = wsMinimized;
        break;
    case caFree:
        // Close may be running inside one of the form's own handlers, so the deletion is posted
        // instead of done here.
        Release();
        break;
    default:
        break;
    }
}

void TCustomForm::CloseModal() {
    try {
        // Starts as a refusal, so a false CloseQuery ends with mrNone, which withdraws the result
        // that asked to close. An exception in a handler has the same effect.
        TCloseAction action = caNone;
        if (CloseQuery()) {
            action = caHide;
            DoClose(action);
        }
        if (action == caNone)
            FModalResult = mrNone;
        else if (action == caFree)
            Release();
    } catch (...) {
        FModalResult = mrNone;
        ApplicationInstance()->HandleException(this);
    }
}

void TCustomForm::Release() {
    // The posted call carries the id and not the pointer: if the form is deleted before the call
    // runs, the lookup finds nothing and no second delete happens.
    const std::uint64_t id = LiveId();
    MessageQueue().PostCall("release " + Name(), [id] {
        if (auto* form = dynamic_cast<TCustomForm*>(FindLiveObject(id)))
            delete form;
    });
}

int TCustomForm::ShowModal() {
    if (Visible() || !Enabled() || (FFormState & fsModal) || FFormStyle == fsMDIChild)
        throw EInvalidOperation("Cannot make a visible window modal");
    // A control holding the mouse is told to drop it first, since the windows behind the dialog
    // are about to be disabled.
    if (HWND holder = GetCapture()) {
        SendMessage(holder, WM_CANCELMODE, 0, 0);
        ReleaseCapture();
    }
    // Both forms are remembered by id, because either may be freed while the dialog runs.
    const std::uint64_t self = LiveId();
    TCustomForm* before = Screen ? Screen->ActiveForm() : nullptr;
    const std::uint64_t beforeId = before ? before->LiveId() : 0;
    // The other shown top-level windows take no input while the dialog runs.
    std::vector<HWND> disabled;
    for (HWND h : ChildWindowsTopFirst(HWND_DESKTOP))
        if (h != Handle() && IsWindowVisible(h) && IsWindowEnabled(h)) {
            // Only windows that were enabled are listed. Those an outer dialog has disabled stay
            // so when this one ends.
            EnableWindow(h, false);
            disabled.push_back(h);
        }
    TApplication* application = ApplicationInstance();
    // Enables the windows before activating the earlier form, so that the form can take the focus
    // again. It is skipped if it has been freed or hidden meanwhile.
    auto restore = [&] {
        application->RestoreTopMosts();
        for (HWND h : disabled)
            EnableWindow(h, true);
        if (auto* f = dynamic_cast<TCustomForm*>(FindLiveObject(beforeId)))
            if (f->Visible())
                f->Activate();
    };
    // The dialog opens above the stay-on-top windows while it is up.
    application->NormalizeTopMosts();
    // Both are set before Show, so a Close called from OnShow already counts as modal and its
    // result is not wiped afterwards.
    FFormState |= fsModal;
    FModalResult = mrNone;
    try {
        Show();
        application->RunModalLoop(this);
    } catch (...) {
        // The form's members may be touched only if it still exists; the other windows are
        // restored in either case before the exception goes on.
        if (FindLiveObject(self)) {
            FFormState &= ~fsModal;
            Hide();
        }
        restore();
        throw;
    }
    // A handler may have freed the form while it ran.
    if (!FindLiveObject(self)) {
        restore();
        return mrCancel;
    }
    FFormState &= ~fsModal;
    // Hidden while the other windows are still disabled, so ActivateNextForm passes over them and
    // restore brings back the form that was active before.
    Hide();
    restore();
    return FModalResult;
}
