// `plan`: what a drop of the field list's selected fields would create, printed without
// creating anything.

#include "app/script/commandset.h"
#include "app/script/json.h"
#include "app/script/session.h"
#include "app/script/targets.h"

#include "toolsapi/dropplans.h"

#include "platform/controls/control.h"
#include "platform/controls/listbox.h"

#include <ostream>

namespace app::cmd {

void Plan(TSession& s, const TArgs& a) {
    auto* fields = dynamic_cast<TCustomListBox*>(&RequireControl("frFieldList.lsFieldList"));
    // The list may exist while hidden, so being found is not enough.
    if (!fields || !fields->Showing())
        throw ECommandError("the field list is not shown");
    TControl& target = RequireControl(a[0]);
    const TPoint at = Point(CoordArg(a[1], "X"), CoordArg(a[2], "Y"));
    // The planner is a hook that stays null until something sets it.
    if (!DropPlanner)
        throw ECommandError("no installed package plans drops");
    // The command's point counts from the target's client area, but the planner wants screen
    // coordinates.
    for (const TPlannedComponent& c : DropPlanner->PlanDrop(target.ClientToScreen(at))) {
        // A fresh writer per component makes each line a value of its own. Bounds are left, top,
        // width and height: corners (8,16) and (108,40) print as [8,16,100,24].
        TJsonWriter w;
        w.BeginObject()
            .Field("name", c.Name)
            .Field("class", c.ClassName)
            .Field("parent", c.Parent)
            .Field("bounds", std::vector<int>{c.Bounds.Left, c.Bounds.Top, c.Bounds.Width(),
                                              c.Bounds.Height()})
            .EndObject();
        s.Out() << w.Text() << '\n';
    }
}

} // namespace app::cmd
