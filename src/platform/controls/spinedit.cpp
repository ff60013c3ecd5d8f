#include "platform/controls/spinedit.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// What both publish beside their numbers: an edit's usual properties, without its text, which
// the value gives.
template <class T> void PublishSpinCommon(TClassBuilder<T>& b) {
    PublishAlign(b);
    PublishAnchors(b);
    b.Bool("AutoSelect", &T::AutoSelect, &T::SetAutoSelect, true);
    b.Bool("AutoSize", &T::AutoSize, &T::SetAutoSize, true);
    PublishColor(b, clWindow);
    PublishEnabled(b);
    PublishFont(b);
    PublishParentColor(b, false);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Bool("ReadOnly", &T::ReadOnly, &T::SetReadOnly, false);
    PublishTabs(b, true);
    PublishVisible(b);
    b.template Event<TNotifyEvent>("OnChange", "TNotifyEvent", &T::OnChange);
    PublishClickEvents(b);
    PublishKeyEvents(b);
    PublishMouseEvents(b);
}

} // namespace

ZV_IMPLEMENT_CLASS(TSpinEdit, [](auto& b) {
    using T = TSpinEdit;
    PublishSpinCommon(b);
    b.Int("Increment", &T::Increment, &T::SetIncrement, 1);
    b.Int("MaxValue", &T::MaxValue, &T::SetMaxValue, 100);
    b.Int("MinValue", &T::MinValue, &T::SetMinValue, 0);
    b.Int("Value", &T::Value, &T::SetValue, 0);
})

TSpinEdit::TSpinEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
    constexpr TDefaultSize size = DefaultSizeOf("TSpinEdit");
    SetBounds(0, 0, size.Width, size.Height);
    SetText("0");
}

void TSpinEdit::SetValue(int Value) {
    ChangeShown(FValue, Value);
    SetText(std::to_string(FValue));
}

ZV_IMPLEMENT_CLASS(TFloatSpinEdit, [](auto& b) {
    using T = TFloatSpinEdit;
    PublishSpinCommon(b);
    b.Int("DecimalPlaces", &T::DecimalPlaces, &T::SetDecimalPlaces, 2);
    b.Float("Increment", &T::Increment, &T::SetIncrement);
    b.Float("MaxValue", &T::MaxValue, &T::SetMaxValue);
    b.Float("MinValue", &T::MinValue, &T::SetMinValue);
    b.Float("Value", &T::Value, &T::SetValue);
})

TFloatSpinEdit::TFloatSpinEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
    constexpr TDefaultSize size = DefaultSizeOf("TFloatSpinEdit");
    SetBounds(0, 0, size.Width, size.Height);
    ShowValue();
}

void TFloatSpinEdit::SetDecimalPlaces(int Value) {
    if (ChangeShown(FDecimalPlaces, std::clamp(Value, 0, 20)))
        ShowValue();
}

void TFloatSpinEdit::SetValue(double Value) {
    ChangeShown(FValue, Value);
    ShowValue();
}

void TFloatSpinEdit::ShowValue() {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", FDecimalPlaces, FValue);
    SetText(text);
}
