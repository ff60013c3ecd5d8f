#pragma once
// Month calendars: the LCL's TCalendar and Delphi's TMonthCalendar, a month's days in weeks
// with the chosen date marked. A calendar without a date of its own shows today's, as the IDE
// shows it while designing.

#include "platform/controls/wincontrol.h"
#include "platform/rtl/datetime.h"

enum TDisplaySetting {
    dsShowHeadings,
    dsShowDayNames,
    dsNoMonthChange,
    dsShowWeekNumbers,
    dsStartMonday
};
using TDisplaySettings = unsigned;

namespace zv_types {
const TTypeInfo* DisplaySettings();
} // namespace zv_types

class TCalendar : public TWinControl {
    ZV_CLASS(TCalendar, TWinControl)

    explicit TCalendar(TComponent* AOwner);
    TDateTime DateTime() const { return FDateTime; }
    void SetDateTime(TDateTime Value) { ChangeShown(FDateTime, Value); }
    TDisplaySettings DisplaySettings() const { return FDisplaySettings; }
    void SetDisplaySettings(TDisplaySettings Value) { ChangeShown(FDisplaySettings, Value); }

    TNotifyEvent OnChange;

private:
    TDateTime FDateTime = 0;
    TDisplaySettings FDisplaySettings = 1u << dsShowHeadings | 1u << dsShowDayNames;
};

class TMonthCalendar : public TWinControl {
    ZV_CLASS(TMonthCalendar, TWinControl)

    explicit TMonthCalendar(TComponent* AOwner);
    using TControl::AutoSize;
    using TControl::SetAutoSize;
    TDateTime Date() const { return FDate; }
    void SetDate(TDateTime Value) { ChangeShown(FDate, Value); }
    bool ShowToday() const { return FShowToday; }
    void SetShowToday(bool Value) { ChangeShown(FShowToday, Value); }
    bool WeekNumbers() const { return FWeekNumbers; }
    void SetWeekNumbers(bool Value) { ChangeShown(FWeekNumbers, Value); }

private:
    TDateTime FDate = 0;
    bool FShowToday = true;
    bool FWeekNumbers = false;
};
