#pragma once
// TFont: a control's or canvas's font. The defaults are the user-interface font of the time:
// "MS Sans Serif", height -11 (8 points at 96 pixels per inch).

#include "platform/classes/events.h"
#include "platform/classes/persistent.h"
#include "platform/controls/controltypes.h"

#include <cstdint>
#include <string>

class TControl;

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
    TFontPitch Pitch() const { return static_cast<TFontPitch>(FPitch); }
    void SetPitch(TFontPitch Value);
    int PixelsPerInch() const { return ScreenPixelsPerInch; }

    // A font of a control laid out by the Lazarus library, whose form files hold only the parts
    // set on the font itself: what a parent's font gave it is left to the library's defaults
    // (name 'default', size 0, colour clDefault) at run time, where a Delphi file writes every
    // part of a font.
    bool LclDefaults() const;
    // Whether a height was set on the font or given by a parent's font that had one; a Lazarus
    // control's font without one is the library's default font, whatever Height says.
    bool HeightAssigned() const { return (FAssigned & kHeight) != 0; }

    void Assign(TPersistent* Source) override;
    bool SameAs(const TFont& Other) const;

    // After every change; the control the font belongs to has heard of it first.
    TEventSlot<TNotifyEvent> OnChange;

protected:
    virtual void Changed();

private:
    // A control keeps its font in itself and is told of changes directly: a form has a font
    // per control, and a callable per font would cost more than the rest of the font.
    friend class TControl;
    TControl* FControl = nullptr;
    // Shared by every font of that name: a form has a font per control, and few names.
    const std::string* FName = DefaultName();
    static const std::string* DefaultName();
    int FHeight = -11;
    TColor FColor = clWindowText;
    int FCharset = DEFAULT_CHARSET;
    std::uint8_t FStyle = 0; // TFontStyles: four bits
    std::uint8_t FPitch = fpDefault;
    // Which parts were set on this font rather than taken from a parent's, one bit each.
    std::uint8_t FAssigned = 0;
    enum : std::uint8_t { kName = 1, kHeight = 2, kStyle = 4, kColor = 8, kCharset = 16 };
    template <std::uint8_t Part> static bool Stored(TObject* Font);
};
