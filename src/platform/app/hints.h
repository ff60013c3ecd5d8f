#pragma once
// Which hint the system shows for the control under the pointer, as the library finds it:
// the nearest of the control and its parents whose ShowHint is on, none on a form being
// designed; its hint, or the nearest parent's that has one; the short part of that text, the
// part before a '|'. When it shows (the pause, the hiding) is the front end's: it has the
// clock.

#include <string>
#include <string_view>

class TControl;

// The short hint: the text before the first '|', the whole text when there is none.
std::string GetShortHint(std::string_view Hint);
// The text shown for the control under the pointer; empty when no hint shows there.
std::string HintToShow(const TControl* Control);
