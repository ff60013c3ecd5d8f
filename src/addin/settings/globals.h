#pragma once
// Process-wide values that several of the add-in's units share.

#include <cstdint>

// The kind of value that control generation hands to a published property by name.
enum TprType : uint8_t { prOrd, prStr, prFloat, prVariant, prMethod, prInt64 };

// True: the news service is not contacted. False at load; the news step at start-up sets it from
// the stored switch, and the window's menu toggles it (its check mark shows the opposite).
extern bool NoWWW;
