#pragma once
// Tool bars: TToolBar holds TToolButtons (and any other control) in a row along the top of its
// parent; TCoolBar holds bands of controls. The buttons stay where the form file puts them:
// the original lays them out as the file has them already. A Lazarus file leaves their sizes
// out: the Lazarus library gives them the bar's button size, a drop-down button its arrow
// besides, a separator and a divider their own widths.

#include "platform/classes/collection.h"
#include "platform/controls/graphiccontrol.h"
#include "platform/controls/imagelist.h"
#include "platform/controls/menu.h"

#include <memory>
#include <string>

// The order is matched by the name list in ToolButtonStyle(); a new style has to be added to both
// at the same place.
enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

namespace zv_types {
const TTypeInfo* ToolButtonStyle();
const TTypeInfo* EdgeBorders();
} // namespace zv_types

// The values are bit numbers in TEdgeBorders, not masks: ebLeft and ebBottom together are (1u <<
// 0) | (1u << 3) = 9.
enum TEdgeBorder { ebLeft, ebTop, ebRight, ebBottom };
using TEdgeBorders = unsigned;

class TToolBar : public TCustomControl {
    ZV_CLASS(TToolBar, TCustomControl)

    explicit TToolBar(TComponent* AOwner);
    using TControl::Caption;
    using TControl::SetCaption;
    int ButtonHeight() const { return FButtonHeight; }
    void SetButtonHeight(int Value) { ChangeShown(FButtonHeight, Value); }
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int Value) { ChangeShown(FButtonWidth, Value); }
    TEdgeBorders EdgeBorders() const { return FEdgeBorders; }
    void SetEdgeBorders(TEdgeBorders Value) { ChangeShown(FEdgeBorders, Value); }
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value) { ChangeShown(FFlat, Value); }
    // The images its buttons show by their ImageIndex; none when it has none.
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    bool ShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool Value) { ChangeShown(FShowCaptions, Value); }
    bool Wrapable() const { return FWrapable; }
    void SetWrapable(bool Value) { ChangeShown(FWrapable, Value); }

protected:
    // Clears FDropdownMenu when that menu is removed, so that DropdownMenu() does not return a
    // dangling pointer.
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TCustomImageList* FImages = nullptr;
    int FButtonHeight = 22;
    int FButtonWidth = 23;
    // The top edge alone, mask 2.
    TEdgeBorders FEdgeBorders = 1u << ebTop;
    bool FFlat = false;
    bool FShowCaptions = false;
    bool FWrapable = true;
};

class TToolButton : public TGraphicControl {
    ZV_CLASS(TToolButton, TGraphicControl)

    explicit TToolButton(TComponent* AOwner);
    using TControl::Caption;
    using TControl::SetCaption;
    bool Down() const { return FDown; }
    void SetDown(bool Value) { ChangeShown(FDown, Value); }
    TPopupMenu* DropdownMenu() const { return FDropdownMenu; }
    void SetDropdownMenu(TPopupMenu* Value);
    bool Grouped() const { return FGrouped; }
    void SetGrouped(bool Value) { ChangeShown(FGrouped, Value); }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value) { ChangeShown(FImageIndex, Value); }
    TToolButtonStyle Style() const { return FStyle; }
    void SetStyle(TToolButtonStyle Value) { ChangeShown(FStyle, Value); }
    bool Wrap() const { return FWrap; }
    void SetWrap(bool Value) { ChangeShown(FWrap, Value); }

    // The Lazarus library's widths of a separator, a divider and a drop-down button's arrow.
    static constexpr int LclSeparatorWidth = 8, LclDividerWidth = 5, LclDropDownWidth = 12;

protected:
    void ActionChange(const TCustomAction& Action, bool CheckDefaults) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;

private:
    // Not owned: the button never deletes it. Null means no menu.
    TPopupMenu* FDropdownMenu = nullptr;
    bool FDown = false;
    bool FGrouped = false;
    // The starting value -1 lies outside the range of indexes counted from 0, so it can stand for
    // no image.
    int FImageIndex = -1;
    TToolButtonStyle FStyle = tbsButton;
    bool FWrap = false;
};

// A band of a cool bar: its text and width, on a new row when Break says so.
class TCoolBand : public TCollectionItem {
    ZV_CLASS(TCoolBand, TCollectionItem)

    TCoolBand() = default;
    bool Break() const { return FBreak; }
    void SetBreak(bool Value) { ChangeItem(FBreak, Value); }
    bool FixedSize() const { return FFixedSize; }
    void SetFixedSize(bool Value) { ChangeItem(FFixedSize, Value); }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value) { ChangeItem(FImageIndex, Value); }
    int MinHeight() const { return FMinHeight; }
    void SetMinHeight(int Value) { ChangeItem(FMinHeight, Value); }
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int Value) { ChangeItem(FMinWidth, Value); }
    const std::string& Text() const { return FText; }
    void SetText(const std::string& Value) { ChangeItem(FText, Value); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { ChangeItem(FVisible, Value); }
    int Width() const { return FWidth; }
    void SetWidth(int Value) { ChangeItem(FWidth, Value); }

private:
    std::string FText;
    int FWidth = 0;
    int FMinHeight = 25;
    int FMinWidth = 0;
    int FImageIndex = -1;
    bool FBreak = true;
    bool FFixedSize = false;
    bool FVisible = true;
};

class TCoolBar : public TCustomControl {
    ZV_CLASS(TCoolBar, TCustomControl)

    explicit TCoolBar(TComponent* AOwner);
    using TControl::AutoSize;
    using TControl::SetAutoSize;
    bool FixedSize() const { return FFixedSize; }
    void SetFixedSize(bool Value) { ChangeShown(FFixedSize, Value); }
    bool ShowText() const { return FShowText; }
    void SetShowText(bool Value) { ChangeShown(FShowText, Value); }
    bool Vertical() const { return FVertical; }
    void SetVertical(bool Value) { ChangeShown(FVertical, Value); }
    // Of TCoolBand items.
    TCollection* Bands() const { return FBands.get(); }

private:
    std::unique_ptr<TCollection> FBands;
    // These three values must equal the defaults in the property table.
    bool FFixedSize = false;
    bool FShowText = true;
    bool FVertical = false;
};
