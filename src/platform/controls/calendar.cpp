#include "platform/controls/calendar.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"

namespace zv_types {

const TTypeInfo* DisplaySettings() {
    static const TTypeInfo* element =
        EnumTypeInfo("TDisplaySetting", {"dsShowHeadings", "dsShowDayNames", "dsNoMonthChange",
                                         "dsShowWeekNumbers", "dsStartMonday"});
    static const TTypeInfo* t = SetTypeInfo("TDisplaySettings", element);
    return t;
}

} // namespace zv_types

ZV_IMPLEMENT_CLASS(TCalendar, [](auto& b) {
    using T = TCalendar;
    PublishAlign(b);
    PublishAnchors(b);
    b.Float("DateTime", &T::DateTime, &T::SetDateTime);
    b.Set("DisplaySettings", zv_types::DisplaySettings(), &T::DisplaySettings,
          &T::SetDisplaySettings, 1u << dsShowHeadings | 1u << dsShowDayNames);
    PublishEnabled(b);
    PublishHints(b);
    PublishPopupMenu(b);
    PublishTabs(b, true);
    PublishVisible(b);
    b.template Event<TNotifyEvent>("OnChange", "TNotifyEvent", &T::OnChange);
    PublishMouseEvents(b);
})

TCalendar::TCalendar(TComponent* AOwner) : TWinControl(AOwner) {
    constexpr TDefaultSize size = DefaultSizeOf("TCalendar");
    SetBounds(0, 0, size.Width, size.Height);
    SetTabStop(true);
    SetColor(clWindow);
}

ZV_IMPLEMENT_CLASS(TMonthCalendar, [](auto& b) {
    using T = TMonthCalendar;
    PublishAlign(b);
    PublishAnchors(b);
    b.Bool("AutoSize", &T::AutoSize, &T::SetAutoSize, false);
    PublishColor(b, clWindow);
    b.Float("Date", &T::Date, &T::SetDate);
    PublishEnabled(b);
    PublishFont(b);
    PublishParentColor(b, false);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Bool("ShowToday", &T::ShowToday, &T::SetShowToday, true);
    PublishTabs(b, true);
    PublishVisible(b);
    b.Bool("WeekNumbers", &T::WeekNumbers, &T::SetWeekNumbers, false);
    PublishClickEvents(b);
    PublishMouseEvents(b);
})

TMonthCalendar::TMonthCalendar(TComponent* AOwner) : TWinControl(AOwner) {
    constexpr TDefaultSize size = DefaultSizeOf("TMonthCalendar");
    SetBounds(0, 0, size.Width, size.Height);
    SetTabStop(true);
    SetColor(clWindow);
}
