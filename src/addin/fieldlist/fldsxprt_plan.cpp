// The plan of a drop: the designed form and the control under the pointer found as the drop
// finds them, and the add planned there, without selecting, creating or naming anything.

#include "addin/fieldlist/dropplanner.h"
#include "addin/fieldlist/fldsxprt.h"

#include "addin/fieldlist/classas.h"

#include "addin/ide/exnotif.h"

#include "platform/controls/wincontrol.h"

TAddPlan TfrFieldList::PlanDrop(TPoint P) {
    // InSelRect leaves what it found in DropNotifier, which a drag under way still uses.
    TFormNotifier* const kept = DropNotifier;
    TPoint s = P;
    const bool hit = InSelRect(s);
    TFormNotifier* target = DropNotifier;
    DropNotifier = kept;
    if (!hit || !target)
        return {};
    // The release shows the form (its root becomes the selection), then selects the deepest
    // windowed control under the pointer.
    TIComponentInterface* root = target->GetComponentInterface();
    if (!root)
        return {};
    IntfPtr<TIComponentInterface> selected = FindDropControl(target->GetFormInterface(), root, s);
    if (!selected)
        selected = IntfPtr<TIComponentInterface>::Share(root);
    return PlanAdd(target, std::move(selected), s);
}

bool TfrFieldList::DraggingFields() const {
    return DragMoved && !DraggingSource && static_cast<bool>(OnMouseUp);
}

void TfrFieldList::RegisterPlanner() {
    FPlanner = std::make_unique<TFieldListPlanner>(*this);
    DropPlanner = FPlanner.get();
}

void TfrFieldList::UnregisterPlanner() {
    if (DropPlanner == FPlanner.get())
        DropPlanner = nullptr;
    FPlanner.reset();
}

bool TFieldListPlanner::Dragging() {
    return FWindow.DraggingFields();
}

std::vector<TPlannedComponent> TFieldListPlanner::PlanDrop(TPoint ScreenPoint) {
    return PlannedComponents(FWindow.PlanDrop(ScreenPoint));
}

bool TFieldListPlanner::DropFields(TDataSet& DataSet, const std::vector<std::string>& FieldNames,
                                   TPoint ScreenPoint) {
    return FWindow.DropDataSetFields(DataSet, FieldNames, ScreenPoint);
}

namespace {

// Where a step's parent's client area begins on the screen; for a component that is no
// control, its root's.
TPoint ParentOrigin(const TAddStep& Step) {
    if (Step.Parent)
        return Step.Parent->ClientOrigin();
    auto* root = ClassAs<TControl>(Step.Root);
    return root ? root->ClientOrigin() : TPoint{};
}

} // namespace

std::vector<TPlannedComponent> PlannedComponents(const TAddPlan& Plan) {
    std::vector<TPlannedComponent> out;
    out.reserve(Plan.Steps.size());
    for (const TAddStep& step : Plan.Steps) {
        TPlannedComponent c;
        c.Name = step.Name;
        c.ClassName = step.ClassName;
        c.IsControl = step.Parent != nullptr;
        if (step.Parent)
            c.Parent = step.Parent->Name();
        else if (step.Root)
            c.Parent = step.Root->Name();
        c.Bounds = step.Bounds;
        c.ParentOrigin = ParentOrigin(step);
        out.push_back(std::move(c));
    }
    return out;
}
