#pragma once
// The field list window as the IDE's front ends see it while fields are dragged: the plan of a
// drop at a screen point, as the window's add would carry it out.

#include "addin/fieldlist/addplan.h"

#include "toolsapi/dropplans.h"

#include <vector>

class TfrFieldList;

class TFieldListPlanner final : public TIDropPlanner {
public:
    explicit TFieldListPlanner(TfrFieldList& Window) : FWindow(Window) {}
    ~TFieldListPlanner() = default;

    bool Dragging() override;
    std::vector<TPlannedComponent> PlanDrop(TPoint ScreenPoint) override;
    bool DropFields(TDataSet& DataSet, const std::vector<std::string>& FieldNames,
                    TPoint ScreenPoint) override;

private:
    TfrFieldList& FWindow;
};

// The steps of a plan as the components they create.
std::vector<TPlannedComponent> PlannedComponents(const TAddPlan& Plan);
