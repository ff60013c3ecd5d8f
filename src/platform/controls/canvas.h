#pragma once
// TCanvas: a drawing surface over a device context. Nothing is drawn; what a canvas does here
// is measure text with its font. A plain canvas has a handle only when one is given to it (it
// may borrow another canvas's), and refuses to measure without one; a control's canvas makes
// its own from the control's window.

#include "platform/classes/persistent.h"
#include "platform/controls/font.h"
#include "platform/windows/wintypes.h"

#include <memory>
#include <string>

class TControl;

class TCanvas : public TPersistent {
    ZV_CLASS(TCanvas, TPersistent)

    TCanvas();
    ~TCanvas() override;

    // The device context; a control's canvas makes one on first use.
    HDC Handle();
    // Gives the canvas a device context it does not own (0 takes it away again).
    void SetHandle(HDC Value);
    bool HandleAllocated() const { return FHandle != 0; }

    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    TColor BrushColor() const { return FBrushColor; }
    void SetBrushColor(TColor Value) { FBrushColor = Value; }

    // Raise EInvalidOperation "Canvas does not allow drawing" when there is no device context.
    int TextWidth(const std::string& Text);
    int TextHeight(const std::string& Text);
    TSize TextExtent(const std::string& Text);

protected:
    // Called when a handle is needed and none is set; a plain canvas makes none.
    virtual void CreateHandle() {}
    void RequireHandle();
    HDC FHandle = 0;

private:
    std::unique_ptr<TFont> FFont;
    TColor FBrushColor = clWhite;
};

// The canvas of a control: its device context belongs to the control's window (a graphic
// control's parent window) and is released when the canvas goes or the control changes.
class TControlCanvas : public TCanvas {
    ZV_CLASS(TControlCanvas, TCanvas)

    TControlCanvas() = default;
    ~TControlCanvas() override;
    TControl* Control() const { return FControl; }
    void SetControl(TControl* Value);
    void FreeHandle();

protected:
    void CreateHandle() override;

private:
    TControl* FControl = nullptr;
    HWND FWindow = 0;
};
