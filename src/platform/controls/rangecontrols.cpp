#include "platform/controls/rangecontrols.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"

#include <algorithm>

namespace {

const TTypeInfo* TrackBarOrientationInfo() {
    static const TTypeInfo* t =
        EnumTypeInfo("TTrackBarOrientation", {"trHorizontal", "trVertical"});
    return t;
}

const TTypeInfo* TickMarkInfo() {
    static const TTypeInfo* t = EnumTypeInfo("TTickMark", {"tmBottomRight", "tmTopLeft", "tmBoth"});
    return t;
}

const TTypeInfo* TickStyleInfo() {
    static const TTypeInfo* t = EnumTypeInfo("TTickStyle", {"tsNone", "tsAuto", "tsManual"});
    return t;
}

const TTypeInfo* ProgressBarOrientationInfo() {
    static const TTypeInfo* t =
        EnumTypeInfo("TProgressBarOrientation", {"pbHorizontal", "pbVertical"});
    return t;
}

const TTypeInfo* UDOrientationInfo() {
    static const TTypeInfo* t = EnumTypeInfo("TUDOrientation", {"udHorizontal", "udVertical"});
    return t;
}

// Max is the published default and must match the upper limit the class gives to InitRange: 10 for
// the track bar, 100 for the other two.
template <class T> void PublishRange(TClassBuilder<T>& b, int Max) {
    PublishAnchors(b);
    PublishEnabled(b);
    PublishHints(b);
    b.Int("Max", &T::Max, &T::SetMax, Max);
    b.Int("Min", &T::Min, &T::SetMin, 0);
    PublishPopupMenu(b);
    b.Int("Position", &T::Position, &T::SetPosition, 0);
    PublishVisible(b);
    PublishMouseEvents(b);
}

} // namespace

ZV_IMPLEMENT_CLASS(TRangeControl)

void TRangeControl::SetMin(int Value) {
    if (!ChangeShown(FMin, Value))
        return;
    // Reading Min before Max (as files do) must not cut a position that the Max to come holds.
    if (!HasState(csLoading))
        SetPosition(FPosition);
}

void TRangeControl::SetMax(int Value) {
    if (!ChangeShown(FMax, Value))
        return;
    if (!HasState(csLoading))
        SetPosition(FPosition);
}

void TRangeControl::SetPosition(int Value) {
    ChangeShown(FPosition,
                HasState(csLoading) ? Value : std::clamp(Value, FMin, std::max(FMin, FMax)));
}

double TRangeControl::Fraction() const {
    // An empty or reversed range gives 0 and avoids a division by zero.
    if (FMax <= FMin)
        return 0;
    // The cast comes before the division, so 50 in 0 to 200 gives 0.25 rather than an integer 0.
    // The clamp is needed because a position set during loading may lie outside the range.
    return std::clamp(static_cast<double>(FPosition - FMin) / (FMax - FMin), 0.0, 1.0);
}

ZV_IMPLEMENT_CLASS(TTrackBar, [](auto& b) {
    using T = TTrackBar;
    PublishAlign(b);
    PublishRange(b, 10);
    b.Int("Frequency", &T::Frequency, &T::SetFrequency, 1);
    b.Enum("Orientation", TrackBarOrientationInfo(), &T::Orientation, &T::SetOrientation,
           trHorizontal);
    PublishTabs(b, true);
    b.Enum("TickMarks", TickMarkInfo(), &T::TickMarks, &T::SetTickMarks, tmBottomRight);
    b.Enum("TickStyle", TickStyleInfo(), &T::TickStyle, &T::SetTickStyle, tsAuto);
    b.template Event<TNotifyEvent>("OnChange", "TNotifyEvent", &T::OnChange);
    PublishKeyEvents(b);
})

TTrackBar::TTrackBar(TComponent* AOwner) : TRangeControl(AOwner) {
    SetControlStyle(csCaptureMouse | csClickEvents | csDoubleClicks);
    constexpr TDefaultSize size = DefaultSizeOf("TTrackBar");
    SetBounds(0, 0, size.Width, size.Height);
    SetColor(clBtnFace);
    SetTabStop(true);
    InitRange(0, 10);
}

ZV_IMPLEMENT_CLASS(TProgressBar, [](auto& b) {
    using T = TProgressBar;
    PublishAlign(b);
    PublishRange(b, 100);
    b.Enum("Orientation", ProgressBarOrientationInfo(), &T::Orientation, &T::SetOrientation,
           pbHorizontal);
    b.Bool("Smooth", &T::Smooth, &T::SetSmooth, false);
    b.Int("Step", &T::Step, &T::SetStep, 10);
})

TProgressBar::TProgressBar(TComponent* AOwner) : TRangeControl(AOwner) {
    SetControlStyle(csCaptureMouse | csClickEvents | csDoubleClicks);
    constexpr TDefaultSize size = DefaultSizeOf("TProgressBar");
    SetBounds(0, 0, size.Width, size.Height);
    SetColor(clBtnFace);
    InitRange(0, 100);
}

ZV_IMPLEMENT_CLASS(TUpDown, [](auto& b) {
    using T = TUpDown;
    PublishAlign(b);
    b.template Object<TWinControl>("Associate", &T::Associate, &T::SetAssociate);
    PublishRange(b, 100);
    b.Int("Increment", &T::Increment, &T::SetIncrement, 1);
    b.Enum("Orientation", UDOrientationInfo(), &T::Orientation, &T::SetOrientation, udVertical);
    PublishTabs(b, false);
    b.Bool("Wrap", &T::Wrap, &T::SetWrap, false);
})

TUpDown::TUpDown(TComponent* AOwner) : TRangeControl(AOwner) {
    SetControlStyle(csCaptureMouse | csClickEvents | csDoubleClicks);
    constexpr TDefaultSize size = DefaultSizeOf("TUpDown");
    SetBounds(0, 0, size.Width, size.Height);
    SetColor(clBtnFace);
    InitRange(0, 100);
}

TUpDown::~TUpDown() {
    // Cancels the free notification, so that an associate which outlives this control does not
    // notify a destroyed object.
    SetAssociate(nullptr);
}

void TUpDown::SetAssociate(TWinControl* Value) {
    if (ChangeReference(FAssociate, Value))
        Invalidate();
}

void TUpDown::Notification(TComponent* AComponent, TOperation Operation) {
    TRangeControl::Notification(AComponent, Operation);
    // The associate is itself being destroyed, so the pointer is just cleared; going through
    // SetAssociate would call back into it.
    if (Operation == opRemove && AComponent == FAssociate)
        FAssociate = nullptr;
}
