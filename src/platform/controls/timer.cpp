#include "platform/controls/timer.h"

#include "platform/classes/published.h"

ZV_IMPLEMENT_CLASS(TTimer, [](auto& b) {
    using T = TTimer;
    b.Bool("Enabled", &T::Enabled, &T::SetEnabled, true);
    b.Int("Interval", &T::Interval, &T::SetInterval, 1000);
    b.template Event<TNotifyEvent>("OnTimer", "TNotifyEvent", &T::OnTimer);
})
