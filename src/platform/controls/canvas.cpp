/*
 * Measures text for canvases and manages the device context that a control's canvas takes from a
 * window. Every measuring call goes through RequireHandle first, which calls the virtual
 * CreateHandle if no handle is set. The measurements themselves come from the font alone.
 */
#include "platform/controls/canvas.h"

#include "platform/classes/published.h"
#include "platform/controls/textmetrics.h"
#include "platform/controls/wincontrol.h"
#include "platform/rtl/exceptions.h"
#include "platform/windows/devicecontext.h"

ZV_IMPLEMENT_CLASS(TCanvas)
ZV_IMPLEMENT_CLASS(TControlCanvas)

TCanvas::TCanvas() : FFont(std::make_unique<TFont>()) {}

TCanvas::~TCanvas() = default;

HDC TCanvas::Handle() {
    if (FHandle == 0)
        CreateHandle();
    return FHandle;
}

void TCanvas::SetHandle(HDC Value) {
    FHandle = Value;
}

void TCanvas::RequireHandle() {
    if (FHandle == 0)
        CreateHandle();
    // CreateHandle may leave the handle at 0, as it does for a control without a parent window;
    // Handle returns that 0, while measuring throws.
    if (FHandle == 0)
        throw EInvalidOperation("Canvas does not allow drawing");
}

int TCanvas::TextWidth(const std::string& Text) {
    RequireHandle();
    return TextWidthOf(*FFont, Text);
}

int TCanvas::TextHeight(const std::string& Text) {
    (void)Text;
    RequireHandle();
    return TextHeightOf(*FFont);
}

TSize TCanvas::TextExtent(const std::string& Text) {
    RequireHandle();
    return TSize{TextWidthOf(*FFont, Text), TextHeightOf(*FFont)};
}

TControlCanvas::~TControlCanvas() {
    FreeHandle();
}

void TControlCanvas::SetControl(TControl* Value) {
    if (FControl == Value)
        return;
    // The old context must go back before the control changes; the next use then makes one for the
    // new control.
    FreeHandle();
    FControl = Value;
}

void TControlCanvas::FreeHandle() {
    if (FHandle != 0) {
        ReleaseDC(FWindow, FHandle);
        FHandle = 0;
        FWindow = 0;
    }
}

void TControlCanvas::CreateHandle() {
    if (!FControl)
        return;
    const TWinControl* window = dynamic_cast<const TWinControl*>(FControl);
    if (!window)
        window = FControl->Parent();
    if (!window)
        return;
    // Remembered because ReleaseDC needs the window the context came from, even if the control has
    // since moved to another parent.
    FWindow = window->Handle();
    FHandle = GetDC(FWindow);
}
