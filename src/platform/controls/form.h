#pragma once
// Forms: top-level windows. A form's Left and Top are screen positions; its client area starts
// after the frame that its border style gives it (see FormFrameMetrics) and below its menu bar.
//
// Life cycle: construct the form, build its controls, then call AfterConstruction() (or create
// it with CreateForm<T>(), which does both), which runs OnCreate once; an exception there goes
// to Application.HandleException and the form still exists. OnDestroy runs once, from
// BeforeDestruction(): a form class whose OnDestroy handler uses its own members calls
// BeforeDestruction() first in its destructor, else the base destructor calls it.
//
// Show, Hide and Close (which hides, unless OnClose says otherwise) fire OnShow and OnHide;
// ShowModal runs a nested message loop (see TApplication) until ModalResult is set and
// returns it. Showing activates the form: it comes to the front of its z-order band and the
// focus goes to its ActiveControl (the first control in tab order when none is set).

#include "platform/controls/canvas.h"
#include "platform/controls/controltypes.h"
#include "platform/controls/wincontrol.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class TMainMenu;

enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter,
};
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = unsigned;
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// The frame of a form, in pixels: the border on each side and the caption bar below the top
// border. Windows-like values at 96 pixels per inch:
//   bsNone 0 / 0, bsSingle 3 / 19, bsSizeable 4 / 19, bsDialog 3 / 19, bsToolWindow 3 / 15,
//   bsSizeToolWin 4 / 15. A menu bar with a visible item adds MenuBarHeight below the caption.
struct TFormFrame {
    int Border = 0;
    int Caption = 0;
};
TFormFrame FormFrameMetrics(TFormBorderStyle Style);
constexpr int MenuBarHeight = 19;
// The Lazarus library's (gtk2) bar is taller.
constexpr int LclMenuBarHeight = 27;

class TScrollingWinControl : public TWinControl {
    ZV_CLASS(TScrollingWinControl, TWinControl)
    using TWinControl::TWinControl;
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool Value) { ChangeShown(FAutoScroll, Value); }

private:
    bool FAutoScroll = true;
};

// Form state flags.
enum TFormStateFlag : unsigned {
    fsCreating = 1u << 0,
    fsVisible = 1u << 1,
    fsShowing = 1u << 2,
    fsModal = 1u << 3,
    fsActivated = 1u << 4,
};
using TFormState = unsigned;

class TDesignerHook;

class TCustomForm : public TScrollingWinControl {
    ZV_CLASS(TCustomForm, TScrollingWinControl)

    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    // Runs OnCreate, once.
    void AfterConstruction();
    // Runs OnDestroy, once; hides the form first.
    void BeforeDestruction();

    using TControl::Caption;
    using TControl::SetCaption;

    void SetVisible(bool Value) override;
    bool Showing() const override { return Visible(); }
    void Show();
    void Hide();
    // Modal: sets ModalResult to mrCancel. Otherwise asks OnCloseQuery, runs OnClose with caHide
    // and does what it says: hide, free (later, as Release), minimize or nothing. Closing the
    // main form terminates the application.
    void Close();
    bool CloseQuery();
    // Frees the form once the messages already queued are handled.
    void Release();
    // Raises EInvalidOperation "Cannot make a visible window modal" for a visible, disabled or
    // already modal form.
    virtual int ShowModal();
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    TFormState FormState() const { return FFormState; }

    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value) { ChangeShown(FBorderStyle, Value); }
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons Value) { ChangeShown(FBorderIcons, Value); }
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle Value);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition Value) { ChangeShown(FPosition, Value); }
    TWindowState WindowState() const { return FWindowState; }
    // Maximized, a shown form (not one being designed) fills the screen's work area and
    // follows it when the screen's size changes; made normal again, it gets back its bounds
    // from before.
    void SetWindowState(TWindowState Value);
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool Value) { ChangeShown(FKeyPreview, Value); }
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int Value) { ChangeShown(FPixelsPerInch, Value); }
    // The height of "0" in the form's font, as form files record it.
    int TextHeight() const;
    // Follows from the font: what a file says is not kept.
    void SetTextHeight(int Value) { (void)Value; }
    bool OldCreateOrder() const { return FOldCreateOrder; }
    void SetOldCreateOrder(bool Value) { ChangeShown(FOldCreateOrder, Value); }
    bool Scaled() const { return FScaled; }
    void SetScaled(bool Value) { ChangeShown(FScaled, Value); }

    // Width and Height as the form's file and the Object Inspector have them: a Delphi form's
    // are its window's; a Lazarus form's are its client area's, with the menu bar in the height,
    // as the Lazarus component library counts them.
    int FileWidth() const;
    void SetFileWidth(int Value);
    int FileHeight() const;
    void SetFileHeight(int Value);
    // ClientWidth and ClientHeight as the file sets them: a Lazarus file's are only a record of
    // the client size its Width and Height already give, and read as such they change nothing.
    void SetFileClientWidth(int Value);
    void SetFileClientHeight(int Value);

    TMainMenu* Menu() const { return FMenu; }
    void SetMenu(TMainMenu* Value);
    TCanvas* Canvas() const { return FCanvas.get(); }

    // The active form is the one that has the keyboard.
    bool Active() const;
    void Activate();
    // The control that has (or, when the form is not active, will get) the focus.
    TWinControl* ActiveControl() const { return FActiveControl; }
    // The designer of a form in design state; none for a running form. While it is set, the
    // input over the form goes to it (designerhook.h) and activating the form focuses the form
    // itself, never one of its controls.
    TDesignerHook* Designer() const { return FDesigner; }
    void SetDesigner(TDesignerHook* Value) { ChangeShown(FDesigner, Value); }
    void SetActiveControl(TWinControl* Control);
    // Moves the focus to Control when the form is active, else makes it the ActiveControl.
    void FocusControl(TWinControl* Control);
    // Called when a control of this form receives the focus: runs OnExit up from the old
    // control and OnEnter down to the new one. False when a handler moved the focus elsewhere.
    bool SetFocusedControl(TWinControl* Control);
    TWinControl* FocusedControl() const { return FFocusedControl; }
    // The button that Enter (Default) or Escape (Cancel) clicks; none when there is none.
    TWinControl* FindDialogKeyButton(int Key) const;

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnPaint;

protected:
    TRect NonClientInsets() const override;
    bool IsTopLevel() const override { return true; }
    void DefaultHandler(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;
    // The owner's check, then the designer's, as the library's forms ask theirs.
    void ValidateRename(TComponent* AComponent, const std::string& CurName,
                        const std::string& NewName) override;
    virtual void DoShow();
    virtual void DoHide();
    // A shown tool or main window that a smaller screen cuts off comes back onto it: a
    // sizeable one gives up size (keeping its place beside the others), any other moves.
    virtual void KeepOnScreen();
    virtual void DoClose(TCloseAction& Action);

private:
    friend class TApplication;
    friend class TWinControl;
    void ShowingChanged(bool NowVisible);
    void ApplyPosition();
    friend class TScreen;
    // A shown, maximized form that is not being designed takes the work area.
    void FillWorkArea();
    void Deactivate();
    void ActivateNextForm();
    void SetWindowFocus();
    // A control that holds or contains the focus is going away (Removing) or can no longer
    // have it.
    void DefocusControl(TWinControl* Control, bool Removing);
    void CloseModal();

    TModalResult FModalResult = mrNone;
    TFormState FFormState = 0;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons = (1u << biSystemMenu) | (1u << biMinimize) | (1u << biMaximize);
    TFormStyle FFormStyle = fsNormal;
    TPosition FPosition = poDesigned;
    TWindowState FWindowState = wsNormal;
    // The bounds a maximized form goes back to; set while it fills the work area.
    std::optional<TRect> FRestoreBounds;
    bool FKeyPreview = false;
    int FPixelsPerInch = 96;
    bool FOldCreateOrder = false;
    bool FScaled = true;
    TMainMenu* FMenu = nullptr;
    std::unique_ptr<TControlCanvas> FCanvas;
    TWinControl* FActiveControl = nullptr;
    TDesignerHook* FDesigner = nullptr;
    TWinControl* FFocusedControl = nullptr;
    int FFocusCount = 0;
    bool FCreated = false;
    bool FDestroyed = false;
    bool FPositioned = false;
    bool FShowWhenLoaded = false;
    bool FCloseBoxPressed = false;
};

class TForm : public TCustomForm {
    ZV_CLASS(TForm, TCustomForm)
    using TCustomForm::TCustomForm;
};

// Makes a form and runs its OnCreate: the usual way to create a form class.
template <class T, class... Args> T* CreateForm(Args&&... args) {
    T* form = new T(std::forward<Args>(args)...);
    form->AfterConstruction();
    return form;
}
