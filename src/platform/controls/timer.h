#pragma once
// TTimer: a non-visual component that runs OnTimer every Interval milliseconds while Enabled;
// at design time it only keeps its settings.

#include "platform/classes/component.h"
#include "platform/classes/events.h"

class TTimer : public TComponent {
    ZV_CLASS(TTimer, TComponent)

    explicit TTimer(TComponent* AOwner) : TComponent(AOwner) {}
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { ChangeShown(FEnabled, Value); }
    int Interval() const { return FInterval; }
    void SetInterval(int Value) { ChangeShown(FInterval, Value); }

    TNotifyEvent OnTimer;

private:
    int FInterval = 1000;
    bool FEnabled = true;
};
