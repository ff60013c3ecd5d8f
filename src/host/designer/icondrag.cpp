#include "host/designer/icondrag.h"

#include "host/designer/designchange.h"
#include "host/designer/designer.h"
#include "host/designer/undohistory.h"
#include "host/formfile/placeholder.h"

#include "platform/classes/component.h"
#include "platform/controls/wincontrol.h"

#include <algorithm>
#include <cstdlib>

namespace host {

namespace {

// How far the mouse moves with the button held before a press becomes a drag.
constexpr int kDragThreshold = 3;

} // namespace

TIconDrag::TIconDrag(TFormDesigner& designer) : FDesigner(designer) {}

TIconDrag::~TIconDrag() = default;

int TIconDrag::Snap(int value, int grid) const {
    if (!SnapToGrid || grid <= 1)
        return value;
    const int down = (value >= 0 ? value : value - grid + 1) / grid * grid;
    return value - down >= (grid + 1) / 2 ? down + grid : down;
}

std::vector<TComponent*> TIconDrag::SelectedIcons() const {
    std::vector<TComponent*> selected;
    // Laying out the icons walks every component: a selection of controls (a nudge of an
    // edit on a big form) has none of them to look for.
    const std::vector<TComponent*> selection = FDesigner.Selection();
    if (std::none_of(selection.begin(), selection.end(), [](const TComponent* c) {
            return componenticons::ShownAsIcon(*c, TFilePlace{});
        }))
        return selected;
    const auto icons = FDesigner.Icons();
    for (TComponent* c : selection)
        if (std::any_of(icons.begin(), icons.end(),
                        [c](const componenticons::TComponentIcon& i) { return i.Component == c; }))
            selected.push_back(c);
    return selected;
}

bool TIconDrag::MouseDown(TPoint screen, TShiftState shift) {
    FPending = FMoving = false;
    FPressed = nullptr;
    TWinControl* surface = FDesigner.IconSurface();
    if (!surface)
        return false;
    const auto icons = FDesigner.Icons();
    const componenticons::TComponentIcon* hit =
        componenticons::IconAt(icons, surface->ScreenToClient(screen));
    if (!hit)
        return false;
    TComponent* component = hit->Component;
    const auto selection = FDesigner.Selection();
    const bool selected =
        std::find(selection.begin(), selection.end(), component) != selection.end();
    if (shift & ssShift) {
        if (selected)
            FDesigner.RemoveFromSelection(component);
        else
            FDesigner.AddToSelection(component);
        return true;
    }
    if (!selected)
        FDesigner.Select(component);
    FPress = screen;
    FPressed = component;
    FPending = true;
    return true;
}

void TIconDrag::Begin() {
    FMoved.clear();
    FStart.clear();
    FChanges.clear();
    const std::vector<TComponent*> selected = SelectedIcons();
    if (selected.empty())
        return;
    const auto icons = FDesigner.Icons();
    for (TComponent* c : selected) {
        // A placeholder's place is its file's, which keeps its object as read.
        if (IsPlaceholder(c))
            continue;
        // From where it is drawn: one without a position of its own starts from its slot.
        for (const auto& icon : icons)
            if (icon.Component == c)
                FStart.push_back(TPoint{icon.Icon.Left, icon.Icon.Top});
        FMoved.push_back(c);
        FChanges.push_back(std::make_unique<TPropertyChange>(FDesigner, c));
    }
}

void TIconDrag::End() {
    FMoved.clear();
    FStart.clear();
    RecordPropertyChanges(FDesigner, FChanges);
}

void TIconDrag::MouseMove(TPoint screen) {
    if (FPending) {
        if (std::abs(screen.X - FPress.X) < kDragThreshold &&
            std::abs(screen.Y - FPress.Y) < kDragThreshold)
            return;
        FPending = false;
        // Refused before anything moves, and the gesture is over.
        FDesigner.CheckChangeable();
        FMoving = true;
        Begin();
    }
    if (!FMoving || FMoved.empty())
        return;
    // The icon pressed lands on the grid; the others keep their places around it.
    std::size_t lead = 0;
    for (std::size_t i = 0; i < FMoved.size(); ++i)
        if (FMoved[i] == FPressed)
            lead = i;
    const int dx = screen.X - FPress.X, dy = screen.Y - FPress.Y;
    const int mx = Snap(FStart[lead].X + dx, GridX) - FStart[lead].X;
    const int my = Snap(FStart[lead].Y + dy, GridY) - FStart[lead].Y;
    for (std::size_t i = 0; i < FMoved.size(); ++i) {
        // Never off the surface's top or left, where it could not be picked up again.
        FMoved[i]->SetDesignLeft(std::max(0, FStart[i].X + mx));
        FMoved[i]->SetDesignTop(std::max(0, FStart[i].Y + my));
    }
}

void TIconDrag::MouseUp(TPoint screen, TShiftState shift) {
    MouseMove(screen);
    if (FMoving)
        End();
    else if (FPending && FPressed && !(shift & ssShift) && FDesigner.IsAlive(FPressed))
        // A click on one icon of a multiple selection selects that one alone.
        FDesigner.Select(FPressed);
    FPending = FMoving = false;
    FPressed = nullptr;
}

void TIconDrag::Nudge(int dx, int dy) {
    FPending = false;
    FMoving = true;
    FDesigner.CheckChangeable();
    Begin();
    if (FMoved.empty()) {
        FMoving = false;
        return;
    }
    for (std::size_t i = 0; i < FMoved.size(); ++i) {
        FMoved[i]->SetDesignLeft(std::max(0, FStart[i].X + dx));
        FMoved[i]->SetDesignTop(std::max(0, FStart[i].Y + dy));
    }
    End();
    FMoving = false;
}

} // namespace host
