#pragma once
// The room a control keeps around itself and the limits of its size, each a small object of
// the control's as its font is: the Lazarus library's BorderSpacing, Delphi's Margins, and both
// libraries' Constraints. A change tells the control, which lays itself out again.

#include "platform/classes/persistent.h"

class TControl;

// Setters of the three objects: the field takes the value, and only a real change reaches the
// control.
class TControlPart : public TPersistent {
    ZV_CLASS(TControlPart, TPersistent)

protected:
    void SetPart(int& Field, int Value) {
        if (ChangeField(Field, Value))
            Changed();
    }
    virtual void Changed();
    // The control that holds the object; none for one on its own.
    TControl* PartControl() const { return FControl; }

private:
    friend class TControl;
    friend class TWinControl;
    // Set once by the control that holds the object in itself.
    TControl* FControl = nullptr;
};

class TControlBorderSpacing : public TControlPart {
    ZV_CLASS(TControlBorderSpacing, TControlPart)

    TControlBorderSpacing() = default;

    int Left() const { return FLeft; }
    void SetLeft(int Value) { SetPart(FLeft, Value); }
    int Top() const { return FTop; }
    void SetTop(int Value) { SetPart(FTop, Value); }
    int Right() const { return FRight; }
    void SetRight(int Value) { SetPart(FRight, Value); }
    int Bottom() const { return FBottom; }
    void SetBottom(int Value) { SetPart(FBottom, Value); }
    // Added to every side.
    int Around() const { return FAround; }
    void SetAround(int Value) { SetPart(FAround, Value); }
    // Room inside the control, between its frame and its content: the Lazarus library adds it
    // twice to the size a control takes by itself.
    int InnerBorder() const { return FInnerBorder; }
    void SetInnerBorder(int Value);

    void Assign(TPersistent* Source) override;

private:
    int FLeft = 0, FTop = 0, FRight = 0, FBottom = 0, FAround = 0, FInnerBorder = 0;
};

class TMargins : public TControlPart {
    ZV_CLASS(TMargins, TControlPart)

    TMargins() = default;
    static constexpr int DefaultMargin = 3;

    int Left() const { return FLeft; }
    void SetLeft(int Value) { SetPart(FLeft, Value); }
    int Top() const { return FTop; }
    void SetTop(int Value) { SetPart(FTop, Value); }
    int Right() const { return FRight; }
    void SetRight(int Value) { SetPart(FRight, Value); }
    int Bottom() const { return FBottom; }
    void SetBottom(int Value) { SetPart(FBottom, Value); }

    void Assign(TPersistent* Source) override;

private:
    int FLeft = DefaultMargin, FTop = DefaultMargin, FRight = DefaultMargin,
        FBottom = DefaultMargin;
};

// 0: no limit. A negative limit is none either.
class TSizeConstraints : public TControlPart {
    ZV_CLASS(TSizeConstraints, TControlPart)

    TSizeConstraints() = default;

    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int Value) { SetPart(FMinWidth, Value < 0 ? 0 : Value); }
    int MinHeight() const { return FMinHeight; }
    void SetMinHeight(int Value) { SetPart(FMinHeight, Value < 0 ? 0 : Value); }
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int Value) { SetPart(FMaxWidth, Value < 0 ? 0 : Value); }
    int MaxHeight() const { return FMaxHeight; }
    void SetMaxHeight(int Value) { SetPart(FMaxHeight, Value < 0 ? 0 : Value); }

    void Assign(TPersistent* Source) override;

private:
    int FMinWidth = 0, FMinHeight = 0, FMaxWidth = 0, FMaxHeight = 0;
};
