// The commands of the designer's palette, its context menu and its dialogs.

#include "app/script/commandset.h"
#include "app/script/session.h"
#include "app/script/targets.h"

#include "platform/controls/control.h"
#include "platform/controls/form.h"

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
    // A window by its name alone: a data module's stands for its designer window.
    TControl& target = a[0].find('.') == std::string::npos
                           ? static_cast<TControl&>(RequireForm(a[0]))
                           : RequireControl(a[0]);
    const TPoint at = Point(CoordArg(a[1], "X"), CoordArg(a[2], "Y"));
    std::optional<TPoint> size;
    if (a.size() == 5)
        size = Point(CoordArg(a[3], "WIDTH"), CoordArg(a[4], "HEIGHT"));
    s.PlaceComponent(target, at, size);
}

void SizeWindow(TSession& s, const TArgs& a) {
    static const std::pair<const char*, unsigned> kEdges[] = {
        {"left", TSession::feLeft},
        {"top", TSession::feTop},
        {"right", TSession::feRight},
        {"bottom", TSession::feBottom},
        {"topleft", TSession::feTop | TSession::feLeft},
        {"topright", TSession::feTop | TSession::feRight},
        {"bottomleft", TSession::feBottom | TSession::feLeft},
        {"bottomright", TSession::feBottom | TSession::feRight},
    };
    unsigned edges = 0;
    for (const auto& [name, bits] : kEdges)
        if (a[1] == name)
            edges = bits;
    if (!edges)
        throw ECommandError("the edge is left, top, right, bottom or a corner such as "
                            "bottomright, not '" +
                            a[1] + "'");
    s.ResizeWindow(RequireForm(a[0]), edges, CoordArg(a[2], "DX"), CoordArg(a[3], "DY"));
}

} // namespace app::cmd
