#pragma once
// TControl: the base of every control, with or without a window of its own. Bounds are in the
// parent's client coordinates (a form's in screen coordinates); the parent decides where a
// control appears, the owner when it is destroyed.
//
// Messages reach a control through WindowProc, a replaceable callable whose default is WndProc.
// WndProc turns mouse messages into the library's behaviour and events (OnMouseDown, OnClick,
// OnMouseMove, OnMouseUp, OnDblClick, popup menus); DefaultHandler is what the system's own
// window class would do with a message (a list box selecting, an edit taking the focus).

#include "platform/classes/component.h"
#include "platform/controls/anchorside.h"
#include "platform/controls/controlspacing.h"
#include "platform/controls/controltypes.h"
#include "platform/controls/font.h"
#include "platform/windows/messages.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

class TControl;
class TWinControl;
class TCustomForm;
class TPopupMenu;
class TCustomAction;
class TActionLink;

using TWndMethod = std::function<void(TMessage& Message)>;

// What a control's WindowProc holds. Until another procedure is set, as on nearly every control
// of a form, it calls the control's WndProc directly and costs a pointer, not a TWndMethod.
// It is assigned, called and copied as a TWndMethod: a copy runs what the slot ran when copied,
// so code that keeps the old value and then replaces the procedure still passes messages on to
// the control's WndProc.
class TWindowProcSlot {
public:
    explicit TWindowProcSlot(TControl* Control) : FControl(Control) {}
    TWindowProcSlot(const TWindowProcSlot& Other);
    TWindowProcSlot& operator=(const TWindowProcSlot& Other);

    template <class G>
    requires(!std::same_as<std::remove_cvref_t<G>, TWindowProcSlot> &&
             std::constructible_from<TWndMethod, G>) TWindowProcSlot&
    operator=(G&& Method) {
        TWndMethod made(std::forward<G>(Method));
        // A slot that went through a TWndMethod is taken back as itself, so that setting back
        // a kept procedure does not wrap it once more each time.
        if (TWindowProcSlot* slot = made.template target<TWindowProcSlot>())
            Take(*slot);
        else
            Set(std::move(made));
        return *this;
    }

    // Raises std::bad_function_call when an empty procedure was set, as TWndMethod does.
    void operator()(TMessage& Message) const;
    explicit operator bool() const { return !FMethod || *FMethod; }

private:
    void Take(TWindowProcSlot& Other);
    void Set(TWndMethod&& Method);

    TControl* FControl;
    // Once made it is kept and only assigned to, so that a procedure that replaces itself
    // while it runs is not freed under itself, as with a TWndMethod of its own.
    std::unique_ptr<TWndMethod> FMethod;
};

// Transient state of a control.
enum TControlStateFlag : unsigned {
    csLButtonDown = 1u << 0,
    csClicked = 1u << 1,
    csFocusing = 1u << 2,
    csAligning = 1u << 3,
};
using TControlState = unsigned;

class TControl : public TComponent {
    ZV_CLASS(TControl, TComponent)

    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }

    // The client area, (0, 0, ClientWidth, ClientHeight).
    virtual TRect ClientRect() const;
    int ClientWidth() const { return ClientRect().Width(); }
    int ClientHeight() const { return ClientRect().Height(); }
    void SetClientWidth(int Value);
    void SetClientHeight(int Value);
    // Screen position of the client area's top-left corner.
    virtual TPoint ClientOrigin() const;
    TPoint ClientToScreen(TPoint P) const;
    TPoint ScreenToClient(TPoint P) const;

    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and so is every parent up to a shown form.
    virtual bool Showing() const;
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);
    // Enabled, and so is every parent.
    bool EnabledInChain() const;

    TFont* Font() const { return &FFont; }
    void SetFont(TFont* Value) { FFont.Assign(Value); }
    // While set, the font follows the parent's; setting the font clears it.
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    const std::string& Hint() const;
    void SetHint(const std::string& Value);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool Value);
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors Value);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value) { FCursor = Value; }
    // The popup menu shown on a right click; cleared when the menu goes.
    // The action whose caption, hint, enabled and visible state the control takes; none when
    // it names none (or the action has gone).
    TCustomAction* Action() const;
    void SetAction(TCustomAction* Value);
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* Value);
    TControlStyle ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }
    TControlState ControlState() const { return FControlState; }
    // Laid out by the rules of the Lazarus component library rather than Delphi's: the control
    // was read from a Lazarus form file, or placed into a control that was. A child takes it
    // from the parent it is put into.
    bool LclLayout() const { return FLclLayout; }
    void SetLclLayout(bool Value) { FLclLayout = Value; }
    // The Lazarus library made its window before its own properties were read: so it does for
    // a tab sheet that an inheriting form's file adds to a page control of an ancestor's file,
    // and for all the sheet holds. Such gtk2 widgets keep the style they were made with: their
    // captions and tabs take the default font's room whatever font they have, and a panel's
    // client area lies inside a 2 pixel frame. A child read into such a parent takes it; one
    // made there later has its window made after its properties are set.
    bool LclEarlyWindow() const { return FLclEarlyWindow; }
    void SetLclEarlyWindow(bool Value) { FLclEarlyWindow = Value; }
    // Whether the Lazarus library gives its captions and tabs the room of its default font: the
    // control's font has no height of its own nor from the parent it takes it from, or the
    // window was made before the font was read.
    bool LclDefaultFontRoom() const;
    // Delphi's room kept free around an aligned control: its Margins, used only while
    // AlignWithMargins is set.
    bool AlignWithMargins() const { return FAlignWithMargins; }
    void SetAlignWithMargins(bool Value);
    TMargins* Margins() const { return &FMargins; }
    void SetMargins(TMargins* Value) { FMargins.Assign(Value); }
    // The Lazarus library's BorderSpacing: room on each side, and Around added to every side.
    TControlBorderSpacing* BorderSpacing() const { return &FBorderSpacing; }
    void SetBorderSpacing(TControlBorderSpacing* Value) { FBorderSpacing.Assign(Value); }
    // What alignment leaves free on each side of the control.
    TRect AlignInsets() const;
    // The Lazarus library's ties of the control's sides to a sibling's or its parent's; made
    // the first time one is asked for.
    TAnchorSide* AnchorSide(TAnchorKind Kind) const;
    // As the published properties give it: none for a control of Delphi's layout that has
    // none yet, unless it is being read.
    TAnchorSide* StreamedAnchorSide(TAnchorKind Kind) const;
    // Whether the side is tied to a control or to another side than the top: what a form file
    // writes of it. Asks without making the sides.
    bool AnchorSideSet(TAnchorKind Kind) const;
    // Whether a side in Anchors is tied to another control.
    bool AnchoredToControls() const;
    // Whether a side of another control is tied to this one.
    bool AnchorTarget() const { return FAnchoredBy > 0; }
    // The smallest and largest size the control takes, whatever sets it.
    TSizeConstraints* Constraints() const { return &FConstraints; }
    void SetConstraints(TSizeConstraints* Value) { FConstraints.Assign(Value); }

    // Z-order among the parent's controls of the same kind (windowed or not).
    void BringToFront();
    void SendToBack();

    // Calls WindowProc directly; exceptions pass to the caller.
    std::int32_t Perform(std::uint32_t Msg, std::int32_t WParam, std::int32_t LParam);
    // Every message goes through here; replace it to watch or take over messages, and keep the
    // old value to pass messages on.
    TWindowProcSlot WindowProc{this};
    virtual void WndProc(TMessage& Message);
    virtual void DefaultHandler(TMessage& Message);

    virtual void Click();
    virtual void DblClick();
    // Whether this control holds the mouse capture; a control without a window captures
    // through its parent's.
    bool MouseCapture() const;
    void SetMouseCapture(bool Value);

    // What the control draws changed: it is damaged (changegeneration.h). Nothing is drawn
    // here; a front end that keeps pictures draws it again.
    void Invalidate();
    // A control is drawn by its window alone.
    void ShownChanged() override { Invalidate(); }
    void Repaint() { Invalidate(); }
    void Refresh() { Invalidate(); }
    void Update() {}

    // Identifies the control for queued input while it exists; never reused.
    std::uint64_t LiveId() const;

    // Slots rather than the callables themselves: a form has thousands of controls and few
    // handlers.
    TEventSlot<TNotifyEvent> OnClick;
    TEventSlot<TNotifyEvent> OnDblClick;
    TEventSlot<TMouseEvent> OnMouseDown;
    TEventSlot<TMouseMoveEvent> OnMouseMove;
    TEventSlot<TMouseEvent> OnMouseUp;
    TEventSlot<TNotifyEvent> OnResize;

protected:
    // Caption and Text are two names of one text; classes make public the one they have.
    virtual std::string GetText() const { return FText; }
    virtual void SetText(const std::string& Value);
    std::string Caption() const { return GetText(); }
    void SetCaption(const std::string& Value) { SetText(Value); }
    std::string Text() const { return GetText(); }
    // After the text changed.
    virtual void TextChanged() {}
    // The text as held, for controls that edit it in place; valid until the text changes.
    const std::string& HeldText() const { return FText; }
    // Replaces Length bytes at Start (both within the text) with With, in place, then calls
    // TextReplaced; nothing when that changes nothing. Typing is a run of such changes, each as
    // cheap as what it adds.
    void ReplaceText(std::size_t Start, std::size_t Length, std::string_view With);
    // After ReplaceText: Removed gave way to Inserted, which views the text at Start (until the
    // text changes again). By default what any change of the text does.
    virtual void TextReplaced(std::size_t Start, std::string_view Removed,
                              std::string_view Inserted) {
        (void)Start;
        (void)Removed;
        (void)Inserted;
        TextChanged();
    }
    // After the font changed (or the parent's, while ParentFont is set).
    virtual void FontChanged() {}
    virtual void VisibleChanged() {}
    virtual void EnabledChanged() {}
    // After the size changed; fires OnResize.
    virtual void Resize();
    virtual void BoundsChanged(const TRect& Old);
    bool AutoSize() const { return FAutoSize; }
    virtual void SetAutoSize(bool Value);
    // Sets the flag without sizing now, as constructors do.
    void InitAutoSize(bool Value) { FAutoSize = Value; }
    // Recomputes an automatic size.
    virtual void AdjustSize() {}
    // BorderSpacing.InnerBorder was Old: a control that sizes itself grows by twice the change.
    virtual void InnerBorderChanged(int Old) { (void)Old; }

    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    // The right-button release asks for the context menu; true when a popup menu took it.
    virtual bool ContextPopup(TPoint ScreenPoint);

    void NameChanged(const std::string& OldName, const std::string& NewName) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Takes what the control shows from its action; with CheckDefaults (while loading) only
    // into what is still at its default, as the library's action links do.
    virtual void ActionChange(const TCustomAction& Action, bool CheckDefaults);

    // The parent's font, colour or hint setting changed.
    void ParentFontChanged();
    void ParentColorChanged();
    void ParentShowHintChanged();
    // The parent's client area changed size by (DX, DY): anchors move or stretch the control.
    // Not while it is being read, as the file holds its place for the parent's final size.
    void AnchorToParentResize(int DX, int DY);
    // The same, also while it is being read.
    void FollowParentResize(int DX, int DY);
    // Whether the control, or the form or frame that owns it, is still being read from its
    // file.
    bool BeingRead() const;

    void SetControlState(TControlState Value) { FControlState = Value; }

    friend class TWinControl;
    friend class TCustomForm;
    friend class TFont;
    friend class TControlPart;
    friend class TControlBorderSpacing;
    friend class TAnchorSide;

private:
    struct TAnchorSides;
    void FontOnChange();
    // One of the control's spacing or size-limit objects changed.
    void PartChanged(TControlPart* Part);
    void DispatchMouse(TMessage& Message);
    void PropagateToChildren(void (TControl::*Change)());

    TWinControl* FParent = nullptr;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    std::string FText;
    bool FVisible = true;
    bool FEnabled = true;
    mutable TFont FFont;
    bool FParentFont = true;
    bool FUpdatingFromParent = false;
    TColor FColor = clWindow;
    bool FParentColor = false;
    std::unique_ptr<std::string> FHint; // none until a hint is set, as on most controls
    bool FShowHint = false;
    bool FParentShowHint = true;
    TAlign FAlign = alNone;
    TAnchors FAnchors = DefaultAnchors;
    TCursor FCursor = crDefault;
    TPopupMenu* FPopupMenu = nullptr;
    std::unique_ptr<TActionLink> FActionLink; // none until an action is named
    TControlStyle FControlStyle = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
    TControlState FControlState = 0;
    bool FAutoSize = false;
    bool FLclLayout = false;
    bool FLclEarlyWindow = false;
    bool FAlignWithMargins = false;
    mutable TMargins FMargins;
    mutable TControlBorderSpacing FBorderSpacing;
    mutable TSizeConstraints FConstraints;
    mutable std::unique_ptr<TAnchorSides> FAnchorSides;
    // How many anchor sides of other controls are tied to this one.
    int FAnchoredBy = 0;
    // Given the first time it is asked for: most controls of a form never are.
    mutable std::uint64_t FLiveId = 0;
};

inline void TWindowProcSlot::operator()(TMessage& Message) const {
    if (FMethod)
        (*FMethod)(Message);
    else
        FControl->WndProc(Message);
}

// The control that holds the mouse capture: a windowed control holding the system's capture,
// or a graphic control capturing through its parent's window; none when nobody does.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control);

// The form a control sits on, or none.
TCustomForm* GetParentForm(const TControl* Control);
// The shift state a mouse message's key flags stand for.
TShiftState KeysToShiftState(std::int32_t Keys);
std::int32_t ShiftStateToKeys(TShiftState Shift);
