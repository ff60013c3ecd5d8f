#include "platform/controls/maskedit.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"
#include "platform/rtl/datetime.h"

#include <cmath>
#include <cstdio>

namespace {

const TTypeInfo* DateTimeKindInfo() {
    // The names stand in the order of the enum's values; a value added to TDateTimeKind needs its
    // name at the same position.
    static const TTypeInfo* t = EnumTypeInfo("TDateTimeKind", {"dtkDate", "dtkTime"});
    return t;
}

const TTypeInfo* DateFormatInfo() {
    static const TTypeInfo* t = EnumTypeInfo("TDTDateFormat", {"dfShort", "dfLong"});
    return t;
}

} // namespace

ZV_IMPLEMENT_CLASS(TMaskEdit, [](auto& b) {
    using T = TMaskEdit;
    PublishAlign(b);
    PublishEditCommon(b);
    b.Str("EditMask", &T::EditMask, &T::SetEditMask);
})

ZV_IMPLEMENT_CLASS(TDateEdit, [](auto& b) {
    using T = TDateEdit;
    PublishAlign(b);
    PublishEditCommon(b);
    b.Int("ButtonWidth", &T::ButtonWidth, &T::SetButtonWidth, 23);
})

TDateEdit::TDateEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
    constexpr TDefaultSize size = DefaultSizeOf("TDateEdit");
    SetBounds(0, 0, size.Width, size.Height);
}

ZV_IMPLEMENT_CLASS(TDateTimePicker, [](auto& b) {
    using T = TDateTimePicker;
    PublishAlign(b);
    PublishAnchors(b);
    b.Bool("Checked", &T::Checked, &T::SetChecked, true);
    PublishColor(b, clWindow);
    b.Float("Date", &T::Date, &T::SetDate);
    b.Enum("DateFormat", DateFormatInfo(), &T::DateFormat, &T::SetDateFormat, dfShort);
    PublishEnabled(b);
    PublishFont(b);
    b.Enum("Kind", DateTimeKindInfo(), &T::Kind, &T::SetKind, dtkDate);
    PublishParentColor(b, false);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Bool("ShowCheckbox", &T::ShowCheckbox, &T::SetShowCheckbox, false);
    PublishTabs(b, true);
    b.Float("Time", &T::Time, &T::SetTime);
    PublishVisible(b);
    b.template Event<TNotifyEvent>("OnChange", "TNotifyEvent", &T::OnChange);
    PublishClickEvents(b);
    PublishKeyEvents(b);
})

TDateTimePicker::TDateTimePicker(TComponent* AOwner) : TWinControl(AOwner) {
    SetControlStyle(csCaptureMouse | csClickEvents | csDoubleClicks | csFixedHeight);
    constexpr TDefaultSize size = DefaultSizeOf("TDateTimePicker");
    SetBounds(0, 0, size.Width, size.Height);
    // Agrees with the clWindow default given to PublishColor in the registration above.
    SetColor(clWindow);
    SetTabStop(true);
}

std::string TDateTimePicker::ShownText() const {
    char text[32];
    if (FKind == dtkTime) {
        // Taking off the floor leaves a fraction from 0 up to 1 even for a negative time: -0.25
        // gives 0.75, shown as 18:00.
        double fraction = FTime - std::floor(FTime);
        // Rounds to the nearest minute. The remainder catches a fraction that rounds up to a full
        // day: 0.9999 gives 1439.856, rounded to 1440, which wraps to 00:00 instead of showing
        // 24:00.
        const int minutes = static_cast<int>(std::lround(fraction * 24 * 60)) % (24 * 60);
        std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
        return text;
    }
    int year = 0, month = 0, day = 0;
    DecodeDate(FDate, year, month, day);
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}
