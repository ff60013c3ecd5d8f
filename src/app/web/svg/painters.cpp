#include "app/web/svg/painters.h"

#include "platform/controls/listbox.h"
#include "platform/controls/wincontrol.h"

namespace app::web {

bool TPaintContext::ShowsFocus(const TControl& control) const {
    auto* windowed = dynamic_cast<const TWinControl*>(&control);
    return Options.Focus && windowed && windowed->Focused();
}

bool Designing(const TComponent& component) {
    return component.HasState(csDesigning);
}

std::string TextColor(const TControl& control) {
    return CssColor(control.EnabledInChain() ? control.Font()->Color() : clGray);
}

void DashedOutline(TPaintContext& p, int w, int h) {
    p.Svg.Raw("<rect").Attr("x", 0).Attr("y", 0).Attr("width", w - 1).Attr("height", h - 1);
    p.Svg.Raw(" fill=\"none\" stroke=\"#808080\" stroke-dasharray=\"3 2\"/>");
}

void DesignOutline(TPaintContext& p, const TControl& control, int w, int h) {
    if (Designing(control))
        DashedOutline(p, w, h);
}

void ListItems(TPaintContext& p, TCustomListBox& list, int clientHeight,
               const std::function<void(int Index, const TRect& Rect)>& Item) {
    for (int i = list.TopIndex(); i < list.Items()->Count(); ++i) {
        const TRect r = list.ItemRect(i);
        if (r.Top > clientHeight || r.Height() <= 0)
            break;
        p.Svg.Raw("<g");
        if (p.Options.Identities)
            p.Svg.Attr("data-item", i);
        p.Svg.Raw(">");
        Item(i, r);
        p.Svg.Raw("</g>");
    }
}

void DropDownButton(TPaintContext& p, int button, int w, int h, const char* arrow) {
    p.Svg.Raw("<g");
    p.Role("dropdown");
    p.Svg.Raw(">");
    p.Svg.Rect(w - 2 - button, 2, button, h - 4, kFace);
    p.Svg.Raised(w - 2 - button, 2, button, h - 4);
    const int ax = w - 2 - button / 2;
    p.Svg.Raw("<path").Attr("d", MoveTo(ax - 3, h / 2 - 1) + "h7l-3.5 4z");
    if (arrow)
        p.Svg.Attr("fill", arrow);
    p.Svg.Raw("/></g>");
}

void TabLook(TPaintContext& p, int index, const TRect& tab, const std::function<void()>& Caption) {
    p.Svg.Raw("<g");
    if (p.Options.Identities) {
        p.Svg.Attr("data-tab", index);
        p.Role("tab");
    }
    p.Svg.Raw(">");
    p.Svg.Rect(tab.Left, tab.Top, tab.Width(), tab.Height(), kFace);
    p.Svg.HLine(tab.Left, tab.Top, tab.Width() - 1, kLight);
    p.Svg.VLine(tab.Left, tab.Top, tab.Height(), kLight);
    p.Svg.VLine(tab.Left + tab.Width() - 1, tab.Top, tab.Height(), kDarkShadow);
    Caption();
    p.Svg.Raw("</g>");
}

void ButtonFace(TPaintContext& p, bool isDefault, int w, int h) {
    p.Svg.Rect(0, 0, w, h, kFace);
    if (isDefault) {
        p.Svg.Rect(0, 0, w, h, "none", "#000");
        p.Svg.Raised(1, 1, w - 2, h - 2);
    } else {
        p.Svg.Raised(0, 0, w, h);
    }
}

TPainter TPainterRegistry::Find(TClass Class) const {
    for (TClass c = Class; c; c = c->ClassParent())
        if (auto it = FPainters.find(c); it != FPainters.end())
            return it->second;
    return nullptr;
}

} // namespace app::web
