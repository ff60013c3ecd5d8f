#include "platform/controls/statictext.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"

namespace zv_types {

const TTypeInfo* StaticBorderStyle() {
    static const TTypeInfo* t =
        EnumTypeInfo("TStaticBorderStyle", {"sbsNone", "sbsSingle", "sbsSunken"});
    return t;
}

} // namespace zv_types

ZV_IMPLEMENT_CLASS(TStaticText, [](auto& b) {
    using T = TStaticText;
    PublishAlign(b);
    b.Enum("Alignment", zv_types::Alignment(), &T::Alignment, &T::SetAlignment, taLeftJustify);
    PublishAnchors(b);
    b.Bool("AutoSize", &T::AutoSize, &T::SetAutoSize, true);
    b.Enum("BorderStyle", zv_types::StaticBorderStyle(), &T::BorderStyle, &T::SetBorderStyle,
           sbsNone);
    PublishCaption(b);
    PublishColor(b, clBtnFace);
    PublishEnabled(b);
    PublishFont(b);
    PublishParentColor(b, true);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Bool("ShowAccelChar", &T::ShowAccelChar, &T::SetShowAccelChar, true);
    PublishTabs(b, false);
    b.Bool("Transparent", &T::Transparent, &T::SetTransparent, false);
    PublishVisible(b);
    PublishClickEvents(b);
    PublishMouseEvents(b);
})

TStaticText::TStaticText(TComponent* AOwner) : TWinControl(AOwner) {
    SetControlStyle(csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks);
    constexpr TDefaultSize size = DefaultSizeOf("TStaticText");
    SetBounds(0, 0, size.Width, size.Height);
    SetParentColor(true);
}
