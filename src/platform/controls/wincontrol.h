#pragma once
// TWinControl: a control with a window of its own. Its handle exists from construction to
// destruction; the window is linked into the window tree while the control has a parent (a
// form: always, as a top-level window). Child controls are kept in z-order, bottom to top:
// graphic controls first, then windowed ones, as Controls[] lists them.
//
// Messages from the system arrive at MainWndProc, which runs WindowProc and hands any exception
// to Application.HandleException, as the library's windows do.

#include "platform/controls/childsizing.h"
#include "platform/controls/control.h"
#include "platform/rtl/indexedlist.h"
#include "platform/windows/windowtree.h"

#include <cstdint>
#include <memory>
#include <vector>

class TWinControl : public TControl, public TWindowClient {
    ZV_CLASS(TWinControl, TControl)

    explicit TWinControl(TComponent* AOwner);
    // Destroys the child controls first (the parent frees its children, as in the library).
    ~TWinControl() override;

    HWND Handle() const { return FHandle; }
    bool HandleAllocated() const { return FHandle != 0; }

    void SetParent(TWinControl* AParent) override;

    int ControlCount() const;
    // Graphic controls first, then windowed controls, each group bottom to top.
    TControl* Controls(int Index) const;
    int WinControlCount() const { return static_cast<int>(ChildLists().WinControls.size()); }
    TWinControl* WinControls(int Index) const;
    bool ContainsControl(const TControl* Control) const;
    // The topmost visible child (enabled unless AllowDisabled) at a client point; windowed
    // children only with AllowWinControls.
    TControl* ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls = false) const;

    TRect ClientRect() const override;
    TPoint ClientOrigin() const override;
    // The Lazarus library's room and table for the children; made the first time it is asked
    // for.
    TControlChildSizing* ChildSizing() const;
    void SetChildSizing(TControlChildSizing* Value) { ChildSizing()->Assign(Value); }
    // None until it was made.
    const TControlChildSizing* ChildSizingIfMade() const { return FChildSizing.get(); }
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    bool Showing() const override;

    // Focus.
    bool Focused() const;
    virtual bool CanFocus() const;
    // Raises EInvalidOperation "Cannot focus a disabled or invisible window" when it cannot.
    virtual void SetFocus();
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value) { FTabStop = Value; }
    // Position among the parent's windowed children in tab order; -1 without a parent.
    int TabOrder() const;
    void SetTabOrder(int Value);
    // Puts Control, a child of this one, at Index among the children of its kind (the windows,
    // or the controls drawn on this one), 0 the bottom, in one move: bringing each that belongs
    // above it to the front would cost the square of their number.
    void SetChildZIndex(TControl* Control, int Index);
    // Where Control is among the children of its kind, as SetChildZIndex counts; -1 for a
    // control that is not a child of this one.
    int ChildZIndex(const TControl* Control) const;
    // This control's windowed descendants in tab order, depth first.
    void GetTabOrderList(std::vector<TWinControl*>& List) const;
    TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                 bool CheckParent) const;
    void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
    // Whether a control wants a key for itself rather than as a dialog key (Tab, Enter, Esc,
    // arrows).
    virtual bool WantsKey(int Key) const;
    // Whether this control takes a dialog key (Enter, Escape) that reached the form while
    // Focused has the focus: a default or cancel button does.
    virtual bool AnswersDialogKey(int Key, const TWinControl* Focused) const {
        (void)Key;
        (void)Focused;
        return false;
    }

    // Lays out the aligned children. While the control or the form that owns it is being read,
    // only notes that it must: the file holds the places that alignment gives, and the sizes a
    // control has before all its properties are read (a splitter's default alignment, a parent
    // not yet sized) would otherwise decide them. The form does it at the end of reading.
    void Realign();
    // The layout that reading put off, here and in every windowed control inside, parents
    // first. Anchored children do not move for it: their file places are those of the laid-out
    // parent.
    void RealignLoaded();
    // The client size a Lazarus file states (its ClientWidth and ClientHeight): the places of
    // the anchored children are those of a client area of that size, and the Lazarus library
    // moves them by as much as the laid-out client area differs from it once reading is done.
    void SetLoadedClientWidth(int Value) { FLoadedClientWidth = Value; }
    void SetLoadedClientHeight(int Value) { FLoadedClientHeight = Value; }
    int LoadedClientWidth() const { return FLoadedClientWidth; }
    int LoadedClientHeight() const { return FLoadedClientHeight; }
    // The control's size is its ancestor's, from a file that was not read: the places its
    // aligned children have in their file are the only ones known, and they keep them.
    void SetSizeUnknown(bool Value) { FSizeUnknown = Value; }

    void WndProc(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;
    // The entry point of the system's messages: runs WindowProc; exceptions go to
    // Application.HandleException.
    void MainWndProc(TMessage& Message);

    // TWindowClient
    TRect WindowBoundsInParent() const override { return BoundsRect(); }
    TRect ClientAreaInWindow() const override;
    bool WindowVisibleFlag() const override { return Visible(); }
    bool WindowEnabledFlag() const override { return Enabled(); }
    void DeliverMessage(TMessage& Message) override { MainWndProc(Message); }

    TEventSlot<TNotifyEvent> OnEnter;
    TEventSlot<TNotifyEvent> OnExit;
    TEventSlot<TKeyEvent> OnKeyDown;
    TEventSlot<TKeyPressEvent> OnKeyPress;
    TEventSlot<TKeyEvent> OnKeyUp;

protected:
    // Widths of the frame around the client area (left, top, right, bottom): a sunken edge of
    // 2 pixels for edits and lists, a form's border and caption.
    virtual TRect NonClientInsets() const { return TRect{}; }
    // The area that aligned children share; containers take off their frames and captions.
    virtual void AdjustClientRect(TRect& Rect) const { (void)Rect; }
    virtual void AlignControls(TRect& Rect);
    // Whether a button press should take the focus (the system classes of edits, lists and
    // buttons do; panels and forms do not).
    virtual bool FocusOnClick() const { return false; }

    virtual void DoEnter();
    virtual void DoExit();
    virtual void KeyDown(int& Key, TShiftState Shift);
    virtual void KeyPress(char& Key);
    virtual void KeyUp(int& Key, TShiftState Shift);
    // What the window class does with a character that got through KeyPress.
    virtual void CharTyped(char Key) { (void)Key; }
    // What the window class does with a key that got through KeyDown.
    virtual void KeyPressedDown(int Key, TShiftState Shift) {
        (void)Key;
        (void)Shift;
    }

    void VisibleChanged() override;
    void EnabledChanged() override;
    void BoundsChanged(const TRect& Old) override;

    // The form keeps its window linked at the desktop even without a parent.
    virtual bool IsTopLevel() const { return false; }
    void RelinkWindow();

private:
    friend class TControl;
    void InsertControl(TControl* Control);
    void RemoveControl(TControl* Control);
    void SetZOrder(TControl* Control, bool TopMost);
    bool RouteMouseToGraphicChild(TMessage& Message);
    void HandleKeyMessage(TMessage& Message);
    void LoseFocusIfContained(bool Removing);

    void AlignNow();

    HWND FHandle = 0;
    bool FAlignPending = false;
    bool FSizeUnknown = false;
    int FLoadedClientWidth = -1; // none stated
    int FLoadedClientHeight = -1;
    struct TChildLists {
        TIndexedList<TControl*> Controls;       // graphic children, bottom to top
        TIndexedList<TWinControl*> WinControls; // windowed children, bottom to top
        TIndexedList<TWinControl*> TabList;     // windowed children in tab order
    };
    // Made with the first child: most windowed controls of a form have none.
    TChildLists& Children();
    const TChildLists& ChildLists() const;
    std::unique_ptr<TChildLists> FChildren;
    mutable std::unique_ptr<TControlChildSizing> FChildSizing;
    bool FTabStop = false;
};

// The control whose window this is; none for another or no window.
TWinControl* FindControl(HWND Wnd);
