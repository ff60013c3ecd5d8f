#pragma once
// TSpinEdit and TFloatSpinEdit: edits of a number with up and down arrows beside it. The edit
// shows Value; the arrows step it by Increment within MinValue and MaxValue.

#include "platform/controls/edit.h"

class TSpinEdit : public TCustomEdit {
    ZV_CLASS(TSpinEdit, TCustomEdit)

    explicit TSpinEdit(TComponent* AOwner);
    using TControl::Text;
    int Increment() const { return FIncrement; }
    void SetIncrement(int Value) { ChangeShown(FIncrement, Value); }
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int Value) { ChangeShown(FMaxValue, Value); }
    int MinValue() const { return FMinValue; }
    void SetMinValue(int Value) { ChangeShown(FMinValue, Value); }
    int Value() const { return FValue; }
    void SetValue(int Value);

private:
    int FIncrement = 1;
    int FMaxValue = 100;
    int FMinValue = 0;
    int FValue = 0;
};

class TFloatSpinEdit : public TCustomEdit {
    ZV_CLASS(TFloatSpinEdit, TCustomEdit)

    explicit TFloatSpinEdit(TComponent* AOwner);
    using TControl::Text;
    int DecimalPlaces() const { return FDecimalPlaces; }
    void SetDecimalPlaces(int Value);
    double Increment() const { return FIncrement; }
    void SetIncrement(double Value) { ChangeShown(FIncrement, Value); }
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double Value) { ChangeShown(FMaxValue, Value); }
    double MinValue() const { return FMinValue; }
    void SetMinValue(double Value) { ChangeShown(FMinValue, Value); }
    double Value() const { return FValue; }
    void SetValue(double Value);

private:
    void ShowValue();

    double FIncrement = 1;
    double FMaxValue = 100;
    double FMinValue = 0;
    double FValue = 0;
    int FDecimalPlaces = 2;
};
