#include "platform/controls/font.h"

#include "platform/classes/published.h"
#include "platform/controls/control.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <set>

namespace {

// The system's MulDiv: the product divided, rounded half away from zero.
int MulDiv(int Number, int Numerator, int Denominator) {
    // The product is taken in 64 bits so it cannot overflow, and the denominator must be positive.
    // For -11 * 72 / 96 the product is -792, (1584 + 96) / 192 gives 8, and the sign makes it -8.
    std::int64_t p = static_cast<std::int64_t>(Number) * Numerator;
    std::int64_t q = (std::llabs(p) * 2 + Denominator) / (2 * Denominator);
    return static_cast<int>(p < 0 ? -q : q);
}

const TTypeInfo* FontStyleSet() {
    static const TTypeInfo* t = SetTypeInfo(
        "TFontStyles",
        EnumTypeInfo("TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}));
    return t;
}

const TTypeInfo* FontPitchType() {
    static const TTypeInfo* t = EnumTypeInfo("TFontPitch", {"fpDefault", "fpVariable", "fpFixed"});
    return t;
}

// The one copy of a font name; names are never given back, and a program uses a handful.
const std::string* InternName(const std::string& Name) {
    static std::mutex lock;
    static std::set<std::string, std::less<>> names;
    std::lock_guard<std::mutex> hold(lock);
    // A set does not move its elements when it grows, so the returned address stays valid. The
    // lock covers fonts named from several threads at once.
    return &*names.insert(Name).first;
}

} // namespace

const std::string* TFont::DefaultName() {
    // Made on first use, so a font built during static initialization already finds its name.
    static const std::string* name = InternName("MS Sans Serif");
    return name;
}

template <std::uint8_t Part> bool TFont::Stored(TObject* Font) {
    const auto* f = static_cast<const TFont*>(Font);
    return !f->LclDefaults() || (f->FAssigned & Part);
}

ZV_IMPLEMENT_CLASS(TFont, [](auto& b) {
    b.Int("Charset", &TFont::Charset, &TFont::SetCharset, DEFAULT_CHARSET)
        .NoDefault()
        .Stored(&TFont::Stored<kCharset>);
    b.Int("Color", &TFont::Color, &TFont::SetColor, clWindowText)
        .NoDefault()
        .Stored(&TFont::Stored<kColor>);
    b.Int("Height", &TFont::Height, &TFont::SetHeight).NoDefault().Stored(&TFont::Stored<kHeight>);
    b.Str("Name", &TFont::Name, &TFont::SetName).Stored(&TFont::Stored<kName>);
    b.Enum("Pitch", FontPitchType(), &TFont::Pitch, &TFont::SetPitch, fpDefault);
    // Size is Height seen in points; form files store Height only.
    b.Int("Size", &TFont::Size, &TFont::SetSize).Stored([](TObject*) { return false; });
    b.Set("Style", FontStyleSet(), &TFont::Style, &TFont::SetStyle, 0)
        .NoDefault()
        .Stored(&TFont::Stored<kStyle>);
})

bool TFont::LclDefaults() const {
    return FControl && FControl->LclLayout();
}

void TFont::SetName(const std::string& Value) {
    FAssigned |= kName;
    if (*FName == Value)
        return;
    FName = InternName(Value);
    Changed();
}

void TFont::SetHeight(int Value) {
    FAssigned |= kHeight;
    if (FHeight == Value)
        return;
    FHeight = Value;
    Changed();
}

int TFont::Size() const {
    // The default height of -11 gives 8 points; a positive cell height gives a negative size.
    return -MulDiv(FHeight, 72, PixelsPerInch());
}

void TFont::SetSize(int Value) {
    // At 96 pixels per inch 10 points become a height of -13, and Size reads that back as 10.
    SetHeight(-MulDiv(Value, PixelsPerInch(), 72));
}

void TFont::SetStyle(TFontStyles Value) {
    FAssigned |= kStyle;
    Value &= 0xF;
    if (FStyle == Value)
        return;
    FStyle = static_cast<std::uint8_t>(Value);
    Changed();
}

void TFont::SetColor(TColor Value) {
    FAssigned |= kColor;
    if (FColor == Value)
        return;
    FColor = Value;
    Changed();
}

void TFont::SetCharset(int Value) {
    FAssigned |= kCharset;
    if (FCharset == Value)
        return;
    FCharset = Value;
    Changed();
}

void TFont::SetPitch(TFontPitch Value) {
    if (FPitch == Value)
        return;
    FPitch = static_cast<std::uint8_t>(Value);
    Changed();
}

void TFont::Assign(TPersistent* Source) {
    if (auto* f = dynamic_cast<TFont*>(Source)) {
        if (SameAs(*f))
            return;
        FName = f->FName;
        FHeight = f->FHeight;
        FStyle = f->FStyle;
        FColor = f->FColor;
        FCharset = f->FCharset;
        FPitch = f->FPitch;
        FAssigned = kName | kHeight | kStyle | kColor | kCharset;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

bool TFont::SameAs(const TFont& Other) const {
    return *FName == *Other.FName && FHeight == Other.FHeight && FStyle == Other.FStyle &&
           FColor == Other.FColor && FCharset == Other.FCharset && FPitch == Other.FPitch;
}

void TFont::Changed() {
    // A control's font is drawn by its window; a font of no control (a canvas's, a painter's
    // own) is drawn by none.
    if (FControl)
        FControl->FontOnChange();
    if (OnChange)
        OnChange(this);
}
