#pragma once
// TColorBox: a drop-down list of colours, each shown as a swatch with its name.

#include "platform/controls/combobox.h"

// These are bit positions, not masks: cbCustomColor is 5, so its flag in a TColorBoxStyle is 1u <<
// 5, or 32.
enum TColorBoxStyles {
    cbStandardColors,
    cbExtendedColors,
    cbSystemColors,
    cbIncludeNone,
    cbIncludeDefault,
    cbCustomColor,
    cbPrettyNames,
    cbCustomColors
};
using TColorBoxStyle = unsigned;

class TColorBox : public TCustomComboBox {
    ZV_CLASS(TColorBox, TCustomComboBox)

    explicit TColorBox(TComponent* AOwner);
    TColor Selected() const { return FSelected; }
    void SetSelected(TColor Value) { ChangeShown(FSelected, Value); }
    TColorBoxStyle ColorStyle() const { return FColorStyle; }
    void SetColorStyle(TColorBoxStyle Value) { ChangeShown(FColorStyle, Value); }
    TColor DefaultColorColor() const { return FDefaultColorColor; }
    void SetDefaultColorColor(TColor Value) { ChangeShown(FDefaultColorColor, Value); }
    TColor NoneColorColor() const { return FNoneColorColor; }
    void SetNoneColorColor(TColor Value) { ChangeShown(FNoneColorColor, Value); }

    // Bits 0, 1 and 2, which make 7. It is both the initial value and the published default, so
    // the two cannot drift apart.
    static constexpr TColorBoxStyle kDefaultStyle =
        1u << cbStandardColors | 1u << cbExtendedColors | 1u << cbSystemColors;

private:
    TColor FSelected = clBlack;
    TColorBoxStyle FColorStyle = kDefaultStyle;
    TColor FDefaultColorColor = clBlack;
    TColor FNoneColorColor = clBlack;
};
