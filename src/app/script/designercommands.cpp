// The commands of the designer's palette, its context menu and its dialogs.

#include "app/script/commandset.h"
#include "app/script/session.h"
#include "app/script/targets.h"

#include "platform/controls/control.h"

namespace app::cmd {

void Palette(TSession& s, const TArgs& a) {
    bool keep = false;
    if (a.size() > 1) {
        if (a[1] != "keep")
            throw ECommandError("palette takes a class and perhaps keep, not '" + a[1] + "'");
        keep = true;
    }
    s.ChoosePaletteClass(a[0] == "pointer" ? std::string() : a[0], keep);
}

void Place(TSession& s, const TArgs& a) {
    if (a.size() == 4)
        throw ECommandError("place takes a width and a height, or neither");
    TControl& target = RequireControl(a[0]);
    const TPoint at = Point(CoordArg(a[1], "X"), CoordArg(a[2], "Y"));
    std::optional<TPoint> size;
    if (a.size() == 5)
        size = Point(CoordArg(a[3], "WIDTH"), CoordArg(a[4], "HEIGHT"));
    s.PlaceComponent(target, at, size);
}

} // namespace app::cmd
