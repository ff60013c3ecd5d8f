#pragma once
// What the user does with the mouse and the keys over a designed form: select, move, size,
// draw a rubber band, delete, nudge. The designer's handles are its geometry, in screen
// coordinates, for whoever paints the form.

#include "host/designer/icondrag.h"

#include "platform/controls/controltypes.h"
#include "platform/controls/designerhook.h"
#include "platform/windows/wintypes.h"

#include <memory>
#include <string>
#include <vector>

class TControl;
class TWinControl;

namespace host {

class TFormDesigner;
class TPropertyChange;

class TDesignerInput : public TDesignerHook {
public:
    explicit TDesignerInput(TFormDesigner& designer);
    ~TDesignerInput();

    bool IsDesignMsg(TControl* Sender, TMessage& Message) override;
    // The designer's naming rule, for every way a component of the form is named. A component
    // being read (a form file's, an undo's, a paste's, each named before it is) is passed over.
    void ValidateRename(TComponent* AComponent, const std::string& CurName,
                        const std::string& NewName) override;

    // The grid that moves and sizes snap to (8 x 8, on, as the original's).
    int GridX = 8;
    int GridY = 8;
    bool SnapToGrid = true;

    // The eight handles of each selected control (none for the root), clockwise from the
    // top-left corner, in screen coordinates; grey for a multiple selection.
    struct THandles {
        TControl* Control;
        TRect Squares[8];
    };
    std::vector<THandles> Handles() const;
    bool HandlesGrey() const;
    // The rubber band being drawn, or the rectangle of a component being made from the palette,
    // in screen coordinates; empty when none.
    TRect RubberBand() const;
    static constexpr int kHandleSize = 6;

    // The control the designer would select at a screen point: the deepest control of the form
    // there that the designer shows (hidden ones too, but no inactive page), the root's form
    // when none.
    TControl* ControlAt(TPoint screen) const;

private:
    enum class TDrag { None, Pending, Moving, Sizing, Band, Icon, Create };
    void MouseDown(TPoint screen, TShiftState shift);
    void MouseMove(TPoint screen);
    void MouseUp(TPoint screen, TShiftState shift);
    void KeyDown(int key, TShiftState shift);
    bool ClickTab(TControl* hit, TPoint screen);
    // Makes a component of the palette's class where the press was: at its default size, or
    // as large as the rectangle dragged to the release.
    void CreateChosen(TPoint release);
    void BeginChanges();
    void EndChanges();
    void Nudge(int dx, int dy, int dw, int dh);
    void SelectNeighbour(int dx, int dy);
    int Snap(int value, int grid) const;

    TFormDesigner& FDesigner;
    TDrag FDrag = TDrag::None;
    TPoint FPress{};
    TPoint FNow{};
    TControl* FPressed = nullptr;
    int FHandle = -1;
    TWinControl* FBandContainer = nullptr;
    std::string FCreating; // the palette's class while a press makes one
    std::vector<TControl*> FMoved;
    std::vector<TRect> FStart;
    std::vector<std::unique_ptr<TPropertyChange>> FChanges;
    // The icons of the form's components that are no controls, which lie above its controls.
    TIconDrag FIcons;
};

// A control's bounds in screen coordinates.
TRect ScreenBounds(const TControl* control);

} // namespace host
