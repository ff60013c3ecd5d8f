// The session's actions on the form designer beyond clicks and keys: the component palette and
// the creations it makes.

#include "app/script/session.h"
#include "app/script/targets.h"

#include "host/designer/designchange.h"
#include "host/designer/designer.h"
#include "host/ide/designermenu.h"
#include "host/ide/ide.h"
#include "host/palette/palettebar.h"

#include "platform/app/application.h"
#include "platform/app/controltarget.h"
#include "platform/app/userinput.h"
#include "platform/controls/control.h"
#include "platform/controls/form.h"
#include "platform/controls/menu.h"
#include "platform/controls/pagecontrol.h"
#include "platform/controls/speedbutton.h"

#include <algorithm>
#include <memory>
#include <vector>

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

void TSession::RunDesignerMenuItem(TControl& at, TMenuItem& item) {
    host::TIde& ide = Ide();
    host::TFormDesigner* designer = ide.DesignerHolding(&at);
    if (!designer || !designer->Input())
        throw ECommandError(Describe(at) + " is not on a designed form");
    TControlTarget target(&at);
    TMenuItemTarget chosen(&item);
    UserInput::Perform("designer menu " + item.Name() + " on " + Describe(at), [&ide, target,
                                                                                chosen] {
        TControl* c = target.Resolve();
        host::TFormDesigner* d = c ? ide.DesignerHolding(c) : nullptr;
        if (!d)
            throw EInputError("Popup: the control is gone");
        // As a right click on it: it comes into the selection, then the menu
        // opens there.
        const auto selection = d->Selection();
        if (std::find(selection.begin(), selection.end(), c) == selection.end())
            d->Select(c);
        const TPoint centre = c->ClientToScreen(Point(c->ClientWidth() / 2, c->ClientHeight() / 2));
        ide.DesignerContextMenu(d, c, centre);
        TMenuItem* item = chosen.Resolve();
        if (!item || !item->AvailableInChain())
            throw EInputError("Popup: the item " + chosen.Describe() + " is disabled");
        item->Click();
    });
}

void TSession::ResizeWindow(TCustomForm& form, unsigned edges, int dx, int dy) {
    if (!form.Visible())
        throw ECommandError("the window '" + form.Name() + "' is not shown");
    if (form.BorderStyle() != bsSizeable && form.BorderStyle() != bsSizeToolWin)
        throw ECommandError("the window '" + form.Name() + "' has a fixed size");
    if (!edges || edges > (feLeft | feTop | feRight | feBottom))
        throw ECommandError("a frame is dragged by an edge or a corner");
    TRect r = form.BoundsRect();
    // An edge stops where the window would become too small.
    if (edges & feLeft)
        r.Left = std::min(r.Left + dx, r.Right - kMinWindowWidth);
    if (edges & feRight)
        r.Right = std::max(r.Right + dx, r.Left + kMinWindowWidth);
    if (edges & feTop)
        r.Top = std::min(r.Top + dy, r.Bottom - kMinWindowHeight);
    if (edges & feBottom)
        r.Bottom = std::max(r.Bottom + dy, r.Top + kMinWindowHeight);
    host::TIde* ide = RunningIde();
    TControlTarget target(&form);
    UserInput::Perform("size " + form.Name() + " by its frame", [ide, target, r] {
        auto* f = dynamic_cast<TCustomForm*>(target.Resolve());
        if (!f)
            throw EInputError("Size: the window is gone");
        host::TFormDesigner* designer = ide ? ide->DesignerHolding(f) : nullptr;
        if (!designer || &designer->Root() != f) {
            f->SetBoundsRect(r);
            return;
        }
        std::vector<std::unique_ptr<host::TPropertyChange>> changes;
        changes.push_back(std::make_unique<host::TPropertyChange>(*designer, f));
        f->SetBoundsRect(r);
        host::RecordPropertyChanges(*designer, changes);
    });
}

} // namespace app
