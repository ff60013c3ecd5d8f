/*
 * Lists the splitter's published properties with their defaults and gives a new splitter its
 * starting state. The colour, alignment and parent-colour values set in the constructor repeat the
 * defaults in the table, so the two must change together.
 */
#include "platform/controls/splitter.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"

namespace {

const TTypeInfo* ResizeStyleInfo() {
    static const TTypeInfo* t =
        EnumTypeInfo("TResizeStyle", {"rsNone", "rsLine", "rsUpdate", "rsPattern"});
    return t;
}

} // namespace

ZV_IMPLEMENT_CLASS(TSplitter, [](auto& b) {
    using T = TSplitter;
    b.Enum("Align", zv_types::Align(), &T::Align, &T::SetAlign, alLeft);
    b.Bool("AutoSnap", &T::AutoSnap, &T::SetAutoSnap, true);
    b.Bool("Beveled", &T::Beveled, &T::SetBeveled, false);
    PublishColor(b, clBtnFace);
    b.Int("MinSize", &T::MinSize, &T::SetMinSize, 30);
    PublishParentColor(b, true);
    b.Enum("ResizeStyle", ResizeStyleInfo(), &T::ResizeStyle, &T::SetResizeStyle, rsPattern);
    PublishVisible(b);
})

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
    // Takes one bit out of the inherited style and keeps the others.
    SetControlStyle(ControlStyle() & ~csSetCaption);
    constexpr TDefaultSize size = DefaultSizeOf("TSplitter");
    SetBounds(0, 0, size.Width, size.Height);
    SetColor(clBtnFace);
    // Comes after the colour, so that ParentColor ends as true.
    SetParentColor(true);
    SetAlign(alLeft);
}
