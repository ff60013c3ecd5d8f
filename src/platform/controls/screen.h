#pragma once
// TScreen: the global Screen: the screen's size, the screen cursor, the forms and data modules
// that exist and which form is active.

#include "platform/classes/component.h"
#include "platform/windows/cursors.h"
#include "platform/windows/wintypes.h"

#include <vector>

class TCustomForm;
class TDataModule;
class TWinControl;

class TScreen : public TComponent {
    ZV_CLASS(TScreen, TComponent)

    explicit TScreen(TComponent* AOwner);
    ~TScreen() override;

    // The cursor shown everywhere while it is not crDefault.
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value) { FCursor = Value; }

    // 1024 x 768 unless set otherwise: the desktop's size, as when the display changes.
    // Maximized forms follow it. Raises EInvalidOperation for a size that is not positive.
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetSize(int AWidth, int AHeight);
    // What windows may fill: the whole screen, as the stand-in desktop has no task bar.
    TRect WorkAreaRect() const { return Rect(0, 0, FWidth, FHeight); }
    int WorkAreaWidth() const { return FWidth; }
    int WorkAreaHeight() const { return FHeight; }
    int PixelsPerInch() const { return 96; }

    // The forms, the most recently activated first.
    int FormCount() const { return static_cast<int>(FForms.size()); }
    TCustomForm* Forms(int Index) const;
    int DataModuleCount() const { return static_cast<int>(FDataModules.size()); }
    TDataModule* DataModules(int Index) const;
    // A form or data module by name, regardless of case; none when absent.
    TCustomForm* FindForm(const std::string& Name) const;

    TCustomForm* ActiveForm() const { return FActiveForm; }
    TWinControl* ActiveControl() const;

    TNotifyEvent OnActiveFormChange;

private:
    friend class TCustomForm;
    friend class TDataModule;
    void AddForm(TCustomForm* Form);
    void RemoveForm(TCustomForm* Form);
    void AddDataModule(TDataModule* Module);
    void RemoveDataModule(TDataModule* Module);
    void SetActiveForm(TCustomForm* Form);

    TCursor FCursor = 0;
    int FWidth = 1024;
    int FHeight = 768;
    std::vector<TCustomForm*> FForms;
    std::vector<TDataModule*> FDataModules;
    TCustomForm* FActiveForm = nullptr;
};

// Exists from before main to after it; created on first use if something needs it earlier.
extern TScreen* Screen;
TScreen* ScreenInstance();
