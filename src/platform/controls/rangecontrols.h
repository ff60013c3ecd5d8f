#pragma once
// Controls of a value in a range: TTrackBar (a slider), TProgressBar (a filling bar) and TUpDown
// (a pair of arrows that steps a value, often beside an edit).

#include "platform/controls/wincontrol.h"

enum TTrackBarOrientation { trHorizontal, trVertical };
enum TTickMark { tmBottomRight, tmTopLeft, tmBoth };
enum TTickStyle { tsNone, tsAuto, tsManual };
enum TProgressBarOrientation { pbHorizontal, pbVertical };
enum TUDOrientation { udHorizontal, udVertical };

// Min, Max and Position as the three controls keep them: the position stays within the range.
class TRangeControl : public TWinControl {
    ZV_CLASS(TRangeControl, TWinControl)
    using TWinControl::TWinControl;

    int Min() const { return FMin; }
    void SetMin(int Value);
    int Max() const { return FMax; }
    void SetMax(int Value);
    int Position() const { return FPosition; }
    void SetPosition(int Value);
    // Where Position lies in the range, from 0 to 1.
    double Fraction() const;

    TEventSlot<TNotifyEvent> OnChange;

protected:
    // Writes both bounds directly, without going through SetMin or SetMax, and neither moves
    // FPosition nor raises OnChange. The position starts at 0, so a constructor that passes 0 and
    // 100 leaves it inside the range; a range without 0 needs the position set as well.
    void InitRange(int AMin, int AMax) {
        FMin = AMin;
        FMax = AMax;
    }

private:
    // A subclass that does not call InitRange starts with these values: 0 to 10, at 0.
    int FMin = 0;
    int FMax = 10;
    int FPosition = 0;
};

class TTrackBar : public TRangeControl {
    ZV_CLASS(TTrackBar, TRangeControl)

    explicit TTrackBar(TComponent* AOwner);
    int Frequency() const { return FFrequency; }
    void SetFrequency(int Value) { ChangeShown(FFrequency, Value); }
    TTrackBarOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TTrackBarOrientation Value) { ChangeShown(FOrientation, Value); }
    TTickMark TickMarks() const { return FTickMarks; }
    void SetTickMarks(TTickMark Value) { ChangeShown(FTickMarks, Value); }
    TTickStyle TickStyle() const { return FTickStyle; }
    void SetTickStyle(TTickStyle Value) { ChangeShown(FTickStyle, Value); }

protected:
    // Only the slider overrides this; the progress bar and the up-down keep the answer of their
    // base class.
    bool FocusOnClick() const override { return true; }

private:
    int FFrequency = 1;
    TTrackBarOrientation FOrientation = trHorizontal;
    TTickMark FTickMarks = tmBottomRight;
    TTickStyle FTickStyle = tsAuto;
};

class TProgressBar : public TRangeControl {
    ZV_CLASS(TProgressBar, TRangeControl)

    explicit TProgressBar(TComponent* AOwner);
    TProgressBarOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TProgressBarOrientation Value) { ChangeShown(FOrientation, Value); }
    bool Smooth() const { return FSmooth; }
    void SetSmooth(bool Value) { ChangeShown(FSmooth, Value); }
    int Step() const { return FStep; }
    void SetStep(int Value) { ChangeShown(FStep, Value); }

private:
    TProgressBarOrientation FOrientation = pbHorizontal;
    bool FSmooth = false;
    int FStep = 10;
};

class TUpDown : public TRangeControl {
    ZV_CLASS(TUpDown, TRangeControl)

    explicit TUpDown(TComponent* AOwner);
    ~TUpDown() override;
    // Can be none; cleared when that control is destroyed.
    TWinControl* Associate() const { return FAssociate; }
    void SetAssociate(TWinControl* Value);
    int Increment() const { return FIncrement; }
    void SetIncrement(int Value) { ChangeShown(FIncrement, Value); }
    TUDOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TUDOrientation Value) { ChangeShown(FOrientation, Value); }
    bool Wrap() const { return FWrap; }
    void SetWrap(bool Value) { ChangeShown(FWrap, Value); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // A plain pointer that keeps nothing alive. It stays valid only as long as Notification resets
    // it when the other control goes away, so a change to that override must keep this step.
    TWinControl* FAssociate = nullptr;
    int FIncrement = 1;
    TUDOrientation FOrientation = udVertical;
    bool FWrap = false;
};
