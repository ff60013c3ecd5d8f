#pragma once
// Frames: a scrolling container designed in a form file of its own and put on forms whole
// (`inline Frame1: TFrame1`). The components a frame's file holds belong to the frame, so
// that their names are unique in the frame alone.

#include "platform/controls/form.h"

class TCustomFrame : public TScrollingWinControl {
    ZV_CLASS(TCustomFrame, TScrollingWinControl)

    explicit TCustomFrame(TComponent* AOwner);
};

class TFrame : public TCustomFrame {
    ZV_CLASS(TFrame, TCustomFrame)
    using TCustomFrame::TCustomFrame;
};
