#pragma once
// What the mouse does to the icons of a designer's components that are no controls: a press on
// an icon selects it (Shift adds or removes it), a drag moves the selected icons on the grid,
// writing their Left and Top, one undoable step. Used over a designed form and in a data
// module's window alike.

#include "host/designer/componenticons.h"

#include "platform/controls/controltypes.h"
#include "platform/windows/wintypes.h"

#include <memory>
#include <vector>

class TWinControl;

namespace host {

class TFormDesigner;
class TPropertyChange;

class TIconDrag {
public:
    explicit TIconDrag(TFormDesigner& designer);
    ~TIconDrag();

    // True when the press was on an icon, which the drag then follows.
    bool MouseDown(TPoint screen, TShiftState shift);
    void MouseMove(TPoint screen);
    void MouseUp(TPoint screen, TShiftState shift);
    // Moves the selected icons by so many pixels, one step.
    void Nudge(int dx, int dy);
    // The selected components that are drawn as icons.
    std::vector<TComponent*> SelectedIcons() const;

    int GridX = 8;
    int GridY = 8;
    bool SnapToGrid = true;

private:
    void Begin();
    void End();
    int Snap(int value, int grid) const;

    TFormDesigner& FDesigner;
    bool FPending = false;
    bool FMoving = false;
    TPoint FPress{};
    TComponent* FPressed = nullptr;
    std::vector<TComponent*> FMoved;
    std::vector<TPoint> FStart;
    std::vector<std::unique_ptr<TPropertyChange>> FChanges;
};

} // namespace host
