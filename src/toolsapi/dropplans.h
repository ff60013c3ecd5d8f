#pragma once
// Drop plans: what an add-in that takes drops on designed forms would create for a drop at a
// screen point, computed without creating anything, so that a front end can show it before
// the user lets go.

#include "platform/windows/wintypes.h"

#include <functional>
#include <string>
#include <vector>

class TDataSet;

// One component a drop would create, in creation order.
struct TPlannedComponent {
    std::string Name;
    std::string ClassName;
    // The parent control's name; for a component that is no control, its module's name.
    std::string Parent;
    // In the parent's client coordinates; a component that is no control has its designer
    // position and no size.
    TRect Bounds;
    // Where the parent's client area begins on the screen.
    TPoint ParentOrigin;
    bool IsControl = false;
};

class TIDropPlanner {
public:
    // Fields are being dragged: a drop may follow.
    virtual bool Dragging() = 0;
    // What a drop at the screen point would create now; empty when it would create nothing.
    // Changes nothing.
    virtual std::vector<TPlannedComponent> PlanDrop(TPoint ScreenPoint) = 0;
    // Fields of a dataset dragged from another window (the IDE's Fields Editor) and let go at
    // the screen point: the add-in adds them as a drop of its own would, from the dataset's
    // module and a data source on the dataset. False when no designed form it takes drops on
    // lies there, or the dataset is in no module it follows. The add's errors pass to the
    // caller.
    virtual bool DropFields(TDataSet& DataSet, const std::vector<std::string>& FieldNames,
                            TPoint ScreenPoint) = 0;

protected:
    ~TIDropPlanner() = default;
};

// The planner of the add-in that takes drops. Set by that add-in while its drop target exists
// (it clears it before it goes); none otherwise.
extern TIDropPlanner* DropPlanner;
