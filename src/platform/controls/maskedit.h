#pragma once
// Edits with rules: TMaskEdit (typing follows an edit mask), TDateTimePicker (a date or a
// time with a drop-down calendar) and the LCL's TDateEdit (an edit with a calendar button).
// The mask is kept and shown; it does not filter what code sets.

#include "platform/controls/edit.h"

#include <string>

enum TDateTimeKind { dtkDate, dtkTime };
enum TDTDateFormat { dfShort, dfLong };

class TMaskEdit : public TCustomEdit {
    ZV_CLASS(TMaskEdit, TCustomEdit)
    using TControl::SetText;
    using TControl::Text;
    using TCustomEdit::TCustomEdit;
    const std::string& EditMask() const { return FEditMask; }
    void SetEditMask(const std::string& Value) { ChangeShown(FEditMask, Value); }

private:
    std::string FEditMask;
};

class TDateEdit : public TCustomEdit {
    ZV_CLASS(TDateEdit, TCustomEdit)
    using TControl::SetText;
    using TControl::Text;
    explicit TDateEdit(TComponent* AOwner);
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int Value) { ChangeShown(FButtonWidth, Value); }

private:
    int FButtonWidth = 23;
};

class TDateTimePicker : public TWinControl {
    ZV_CLASS(TDateTimePicker, TWinControl)

    explicit TDateTimePicker(TComponent* AOwner);
    // Days since 30 December 1899, the fraction the time of day.
    double Date() const { return FDate; }
    void SetDate(double Value) { ChangeShown(FDate, Value); }
    double Time() const { return FTime; }
    void SetTime(double Value) { ChangeShown(FTime, Value); }
    TDateTimeKind Kind() const { return FKind; }
    void SetKind(TDateTimeKind Value) { ChangeShown(FKind, Value); }
    TDTDateFormat DateFormat() const { return FDateFormat; }
    void SetDateFormat(TDTDateFormat Value) { ChangeShown(FDateFormat, Value); }
    bool ShowCheckbox() const { return FShowCheckbox; }
    void SetShowCheckbox(bool Value) { ChangeShown(FShowCheckbox, Value); }
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value) { ChangeShown(FChecked, Value); }
    // What the picker shows: the date as year-month-day, or the time as hours and minutes.
    std::string ShownText() const;

    TEventSlot<TNotifyEvent> OnChange;

protected:
    TRect NonClientInsets() const override { return Rect(2, 2, 2, 2); }
    bool FocusOnClick() const override { return true; }

private:
    double FDate = 0;
    double FTime = 0;
    TDateTimeKind FKind = dtkDate;
    TDTDateFormat FDateFormat = dfShort;
    bool FShowCheckbox = false;
    bool FChecked = true;
};
