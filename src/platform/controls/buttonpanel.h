#pragma once
// The LCL's TButtonPanel: a panel along the bottom of a dialog holding its standard buttons
// (OK, Cancel, Close, Help), each a part of the panel (OKButton, ...) whose properties the form
// file writes under the panel's. ShowButtons says which are there; they stand in a row at the
// right, Help alone at the left.

#include "platform/controls/panel.h"
#include "platform/controls/speedbutton.h"

#include <array>

enum TPanelButton { pbOK, pbCancel, pbClose, pbHelp };
using TPanelButtons = unsigned; // bit i stands for TPanelButton i
enum TButtonOrder { boDefault, boCloseCancelOK, boCloseOKCancel };

namespace zv_types {
const TTypeInfo* PanelButtons();
const TTypeInfo* PanelButton();
const TTypeInfo* ButtonOrder();
} // namespace zv_types

// A button of a button panel: a bit button of its kind, showing the kind's caption while
// DefaultCaption holds.
class TPanelBitBtn : public TBitBtn {
    ZV_CLASS(TPanelBitBtn, TBitBtn)

    explicit TPanelBitBtn(TComponent* AOwner);
    bool DefaultCaption() const { return FDefaultCaption; }
    void SetDefaultCaption(bool Value) { ChangeShown(FDefaultCaption, Value); }

private:
    bool FDefaultCaption = false;
};

class TButtonPanel : public TCustomPanel {
    ZV_CLASS(TButtonPanel, TCustomPanel)

    explicit TButtonPanel(TComponent* AOwner);
    // None once it has gone before the panel.
    TPanelBitBtn* OKButton() const { return FButtons[pbOK]; }
    TPanelBitBtn* CancelButton() const { return FButtons[pbCancel]; }
    TPanelBitBtn* CloseButton() const { return FButtons[pbClose]; }
    TPanelBitBtn* HelpButton() const { return FButtons[pbHelp]; }
    TButtonOrder ButtonOrder() const { return FButtonOrder; }
    void SetButtonOrder(TButtonOrder Value);
    TPanelButton DefaultButton() const { return FDefaultButton; }
    void SetDefaultButton(TPanelButton Value) { ChangeShown(FDefaultButton, Value); }
    TPanelButtons ShowButtons() const { return FShowButtons; }
    void SetShowButtons(TPanelButtons Value);
    TPanelButtons ShowGlyphs() const { return FShowGlyphs; }
    void SetShowGlyphs(TPanelButtons Value) { ChangeShown(FShowGlyphs, Value); }
    bool ShowBevel() const { return FShowBevel; }
    void SetShowBevel(bool Value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);
    void SetParent(TWinControl* AParent) override;

protected:
    void BoundsChanged(const TRect& Old) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // Puts the buttons of ShowButtons in their row, and takes the others off the panel.
    void PlaceButtons();
    // The Lazarus library's places, the panel's height with them, for buttons in Order from
    // the right.
    void PlaceLclButtons(const TPanelButton* Order);
    // Whether the button is on the panel: it is there while ShowButtons holds it.
    bool ShowsButton(TPanelButton Which);

    std::array<TPanelBitBtn*, 4> FButtons{};
    TPanelButtons FShowButtons = 0xF;
    TPanelButtons FShowGlyphs = 0xF;
    TButtonOrder FButtonOrder = boDefault;
    TPanelButton FDefaultButton = pbOK;
    int FSpacing = 6;
    bool FShowBevel = true;
};
