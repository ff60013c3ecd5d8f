/*
 * Registers TBevel's published properties and sets up a new bevel. The type info for each enum is
 * built once, on first use, and kept in a static; its names stand in the same order as the
 * enumerators in the header.
 */
#include "platform/controls/bevel.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"

namespace {

const TTypeInfo* ShapeType() {
    static const TTypeInfo* t =
        EnumTypeInfo("TBevelShape", {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine",
                                     "bsRightLine", "bsSpacer"});
    return t;
}

const TTypeInfo* StyleType() {
    static const TTypeInfo* t = EnumTypeInfo("TBevelStyle", {"bsLowered", "bsRaised"});
    return t;
}

} // namespace

ZV_IMPLEMENT_CLASS(TBevel, [](auto& b) {
    using T = TBevel;
    PublishAlign(b);
    PublishAnchors(b);
    PublishHints(b);
    b.Enum("Shape", ShapeType(), &T::Shape, &T::SetShape, bsBox);
    b.Enum("Style", StyleType(), &T::Style, &T::SetStyle, bsLowered);
    PublishVisible(b);
})

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
    // Clears a single bit, so the other styles inherited from TGraphicControl stay in force.
    SetControlStyle(ControlStyle() & ~csSetCaption);
    constexpr TDefaultSize size = DefaultSizeOf("TBevel");
    SetBounds(0, 0, size.Width, size.Height);
}
