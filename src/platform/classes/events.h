#pragma once
// Event types shared by components and controls.

#include <functional>

class TObject;

using TNotifyEvent = std::function<void(TObject* Sender)>;
