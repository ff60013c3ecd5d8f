#pragma once
// TFont: a control's or canvas's font. The defaults are the user-interface font of the time:
// "MS Sans Serif", height -11 (8 points at 96 pixels per inch).

#include "platform/classes/events.h"
#include "platform/classes/persistent.h"
#include "platform/controls/controltypes.h"

#include <string>

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
// A set of TFontStyle, bit i standing for element i.
using TFontStyles = unsigned;
constexpr TFontStyles FontStyleBit(TFontStyle s) {
    return 1u << s;
}
enum TFontPitch { fpDefault, fpVariable, fpFixed };

constexpr int DEFAULT_CHARSET = 1;
constexpr int ScreenPixelsPerInch = 96;

class TFont : public TPersistent {
    ZV_CLASS(TFont, TPersistent)

    TFont() = default;

    const std::string& Name() const { return *FName; }
    void SetName(const std::string& Value);
    // Negative: the character height in pixels; positive: the cell height, leading included.
    int Height() const { return FHeight; }
    void SetHeight(int Value);
    // Points; derived from Height and PixelsPerInch, as the library does.
    int Size() const;
    void SetSize(int Value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    int Charset() const { return FCharset; }
    void SetCharset(int Value);
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch Value);
    int PixelsPerInch() const { return FPixelsPerInch; }

    void Assign(TPersistent* Source) override;
    bool SameAs(const TFont& Other) const;

    // After every change.
    TNotifyEvent OnChange;

protected:
    virtual void Changed();

private:
    // Shared by every font of that name: a form has a font per control, and few names.
    const std::string* FName = DefaultName();
    static const std::string* DefaultName();
    int FHeight = -11;
    TFontStyles FStyle = 0;
    TColor FColor = clWindowText;
    int FCharset = DEFAULT_CHARSET;
    TFontPitch FPitch = fpDefault;
    int FPixelsPerInch = ScreenPixelsPerInch;
};
