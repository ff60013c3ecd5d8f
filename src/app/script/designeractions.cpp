// The session's actions on the form designer beyond clicks and keys: the component palette and
// the creations it makes.

#include "app/script/session.h"
#include "app/script/targets.h"

#include "host/ide/ide.h"
#include "host/palette/palettebar.h"

#include "platform/app/userinput.h"
#include "platform/controls/control.h"
#include "platform/controls/pagecontrol.h"
#include "platform/controls/speedbutton.h"

namespace app {

void TSession::ChoosePaletteClass(const std::string& className, bool keep) {
    host::TPaletteBar& bar = Ide().PaletteBar();
    if (!bar.Pages()->Showing())
        throw ECommandError("the component palette is not shown");
    if (className.empty()) {
        UserInput::ClickControl(bar.PointerButton());
        return;
    }
    TSpeedButton* button = bar.ButtonOf(className);
    if (!button)
        throw ECommandError("the component palette has no class '" + className + "'");
    // Its page's tab first, where another page is shown.
    if (const int page = bar.PageIndexOf(className); page != bar.Pages()->ActivePageIndex())
        UserInput::ChooseItem(bar.Pages(), page);
    UserInput::ClickControl(button, keep ? TShiftState{ssShift} : 0);
}

void TSession::PlaceComponent(TControl& target, TPoint at, std::optional<TPoint> size) {
    if (!target.Showing())
        throw ECommandError(Describe(target) + " is not shown");
    if (Ide().PaletteChoice().empty())
        throw ECommandError("no class is chosen on the component palette");
    const TPoint from = target.ClientToScreen(at);
    UserInput::MouseDown(from);
    if (size) {
        const TPoint to = Point(from.X + size->X, from.Y + size->Y);
        UserInput::MouseMove(Point((from.X + to.X) / 2, (from.Y + to.Y) / 2));
        UserInput::MouseMove(to);
        UserInput::MouseUp(to);
    } else {
        UserInput::MouseUp(from);
    }
}

} // namespace app
