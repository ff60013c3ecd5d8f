/*
 * Publishes the colour box's properties and gives a new box its style and size. The item list, the
 * selection and the events come from TCustomComboBox; the colours and the style set are held by
 * TColorBox itself.
 */
#include "platform/controls/colorbox.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"

namespace {

// Wraps the enum's type info in a set's, since the property holds a combination of these names.
// The names must keep the order of TColorBoxStyles, whose values serve as bit positions.
const TTypeInfo* ColorBoxStyleInfo() {
    static const TTypeInfo* t = SetTypeInfo(
        "TColorBoxStyle",
        EnumTypeInfo("TColorBoxStyles",
                     {"cbStandardColors", "cbExtendedColors", "cbSystemColors", "cbIncludeNone",
                      "cbIncludeDefault", "cbCustomColor", "cbPrettyNames", "cbCustomColors"}));
    return t;
}

} // namespace

ZV_IMPLEMENT_CLASS(TColorBox, [](auto& b) {
    using T = TColorBox;
    PublishAlign(b);
    PublishAnchors(b);
    PublishColor(b, clWindow);
    b.Int("DefaultColorColor", &T::DefaultColorColor, &T::SetDefaultColorColor, clBlack);
    b.Int("DropDownCount", &T::DropDownCount, &T::SetDropDownCount, 8);
    PublishEnabled(b);
    PublishFont(b);
    b.Int("ItemHeight", &T::ItemHeight, &T::SetItemHeight, 16);
    b.Int("NoneColorColor", &T::NoneColorColor, &T::SetNoneColorColor, clBlack);
    PublishParentColor(b, false);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Int("Selected", &T::Selected, &T::SetSelected, clBlack);
    // The library's property is Style, a set; the combo box's own Style is not published.
    b.Set("Style", ColorBoxStyleInfo(), &T::ColorStyle, &T::SetColorStyle, T::kDefaultStyle);
    PublishTabs(b, true);
    PublishVisible(b);
    b.template Event<TNotifyEvent>("OnChange", "TNotifyEvent", &T::OnChange);
    PublishClickEvents(b);
    PublishKeyEvents(b);
})

TColorBox::TColorBox(TComponent* AOwner) : TCustomComboBox(AOwner) {
    // This is the combo box's own style, separate from the colour set published under the name
    // Style.
    SetStyle(csOwnerDrawFixed);
    constexpr TDefaultSize size = DefaultSizeOf("TColorBox");
    // Replaces the TComboBox size that the base constructor has just set.
    SetBounds(0, 0, size.Width, size.Height);
}
