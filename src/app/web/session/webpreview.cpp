#include "app/web/session/webpreview.h"

#include "platform/app/userinput.h"
#include "toolsapi/dropplans.h"

namespace app::web {

nlohmann::json DropPreviewState() {
    nlohmann::json out = nlohmann::json::array();
    if (!DropPlanner || !DropPlanner->Dragging())
        return out;
    for (const TPlannedComponent& c : DropPlanner->PlanDrop(UserInput::CursorPos())) {
        if (!c.IsControl)
            continue;
        const TRect& b = c.Bounds;
        out.push_back(
            {{"name", c.Name},
             {"class", c.ClassName},
             {"parent", c.Parent},
             {"bounds", {b.Left, b.Top, b.Width(), b.Height()}},
             {"rect",
              {c.ParentOrigin.X + b.Left, c.ParentOrigin.Y + b.Top, b.Width(), b.Height()}}});
    }
    return out;
}

} // namespace app::web
