#include "app/web/svg/painters.h"

#include "platform/controls/wincontrol.h"

namespace app::web {

bool TPaintContext::ShowsFocus(const TControl& control) const {
    auto* windowed = dynamic_cast<const TWinControl*>(&control);
    return Options.Focus && windowed && windowed->Focused();
}

TPainter TPainterRegistry::Find(TClass Class) const {
    for (TClass c = Class; c; c = c->ClassParent())
        if (auto it = FPainters.find(c); it != FPainters.end())
            return it->second;
    return nullptr;
}

} // namespace app::web
