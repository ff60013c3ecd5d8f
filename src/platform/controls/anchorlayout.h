#pragma once
// The Lazarus library's anchoring of controls to their siblings and parent (TAnchorSide): each
// tied side of a control that no Align places goes where the side it is tied to is, with the
// larger of the two controls' BorderSpacing between them.

#include "platform/windows/wintypes.h"

class TWinControl;

// Places Parent's tied children, Client being its client area as alignment measures it. A
// chain of ties settles over as many rounds as it has links; a circle ties nothing.
void LayOutAnchoredControls(TWinControl& Parent, const TRect& Client);
