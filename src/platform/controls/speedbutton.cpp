#include "platform/controls/speedbutton.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"

namespace zv_types {

// The names follow the order of TButtonLayout. The descriptor is built once, on the first call.
const TTypeInfo* ButtonLayout() {
    static const TTypeInfo* t = EnumTypeInfo(
        "TButtonLayout", {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"});
    return t;
}

const TTypeInfo* BitBtnKind() {
    static const TTypeInfo* t = EnumTypeInfo(
        "TBitBtnKind", {"bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose",
                        "bkAbort", "bkRetry", "bkIgnore", "bkAll", "bkNoToAll", "bkYesToAll"});
    return t;
}

} // namespace zv_types

namespace {

template <class T> void PublishGlyph(TClassBuilder<T>& b) {
    b.template Object<TPicture>("Glyph", &T::Glyph, &T::SetGlyph);
    b.Enum("Layout", zv_types::ButtonLayout(), &T::Layout, &T::SetLayout, blGlyphLeft);
    b.template Object<TCustomImageList>("Images", &T::Images, &T::SetImages);
    b.Int("ImageIndex", &T::ImageIndex, &T::SetImageIndex, -1);
    b.Int("ImageWidth", &T::ImageWidth, &T::SetImageWidth, 0);
    b.Int("Margin", &T::Margin, &T::SetMargin, -1);
    b.Int("NumGlyphs", &T::NumGlyphs, &T::SetNumGlyphs, 1);
    b.Int("Spacing", &T::Spacing, &T::SetSpacing, 4);
}

} // namespace

ZV_IMPLEMENT_CLASS(TBitBtn, [](auto& b) {
    using T = TBitBtn;
    PublishGlyph(b);
    b.Enum("Kind", zv_types::BitBtnKind(), &T::Kind, &T::SetKind, bkCustom);
})

TBitBtn::TBitBtn(TComponent* AOwner) : inherited(AOwner) {
    constexpr TDefaultSize size = DefaultSizeOf("TBitBtn");
    SetBounds(0, 0, size.Width, size.Height);
}

ZV_IMPLEMENT_CLASS(TSpeedButton, [](auto& b) {
    using T = TSpeedButton;
    PublishAction(b);
    PublishAlign(b);
    b.Bool("AllowAllUp", &T::AllowAllUp, &T::SetAllowAllUp, false);
    PublishAnchors(b);
    PublishCaption(b);
    b.Bool("Down", &T::Down, &T::SetDown, false);
    PublishEnabled(b);
    b.Bool("Flat", &T::Flat, &T::SetFlat, false);
    PublishFont(b);
    PublishGlyph(b);
    b.Int("GroupIndex", &T::GroupIndex, &T::SetGroupIndex, 0);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Bool("Transparent", &T::Transparent, &T::SetTransparent, true);
    PublishVisible(b);
    PublishClickEvents(b);
    PublishMouseEvents(b);
})

TSpeedButton::TSpeedButton(TComponent* AOwner) : inherited(AOwner) {
    SetControlStyle(csCaptureMouse | csClickEvents | csDoubleClicks);
    constexpr TDefaultSize size = DefaultSizeOf("TSpeedButton");
    SetBounds(0, 0, size.Width, size.Height);
}
