#pragma once
// The item views of the common controls: TTreeView (nodes in a tree) and TListView (items as
// icons, a list or a report with columns). Their items are kept by the form file as it has
// them; the list view's columns and the tree's nodes are read from it.

#include "platform/classes/alignment.h"
#include "platform/classes/collection.h"
#include "platform/controls/wincontrol.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TCustomImageList;

// A node of a tree view, at its depth below the top level.
struct TTreeNodeInfo {
    std::string Text;
    int Level = 0;
    int ImageIndex = -1;
    int SelectedIndex = -1;
    bool Expanded = false;
    bool HasChildren = false;
};

// A tree view's nodes in the order the tree shows them expanded, each after its parent. Read
// from the file's binary Data (the Lazarus library's stream, or Delphi's of short strings) or
// NodeData (Delphi's of UTF-16 texts); a stream that does not parse leaves no nodes.
class TTreeNodes : public TPersistent {
    ZV_CLASS(TTreeNodes, TPersistent)

    TTreeNodes() = default;
    const std::vector<TTreeNodeInfo>& Nodes() const { return FNodes; }
    void Assign(TPersistent* Source) override;
    bool ReadDefinedData(std::string_view Name, std::string Bytes) override;
    std::function<void()> OnChange;

private:
    std::vector<TTreeNodeInfo> FNodes;
};

// A column of a list view's report.
class TListColumn : public TCollectionItem {
    ZV_CLASS(TListColumn, TCollectionItem)

    TListColumn() = default;
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value) { ChangeItem(FAlignment, Value); }
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) { ChangeItem(FAutoSize, Value); }
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value) { ChangeItem(FCaption, Value); }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value) { ChangeItem(FImageIndex, Value); }
    int Width() const { return FWidth; }
    void SetWidth(int Value) { ChangeItem(FWidth, Value); }

private:
    std::string FCaption;
    int FWidth = 50;
    int FImageIndex = -1;
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = false;
};

// An item of a list view: its caption, then the texts of its report's further columns.
struct TListItemInfo {
    std::string Caption;
    int ImageIndex = -1;
    std::vector<std::string> SubItems;
};

// A list view's items, read from the file's binary LazData (the Lazarus library's) or Data
// (Delphi's of short strings); a stream that does not parse leaves no items.
class TListItems : public TPersistent {
    ZV_CLASS(TListItems, TPersistent)

    TListItems() = default;
    const std::vector<TListItemInfo>& Items() const { return FItems; }
    void Assign(TPersistent* Source) override;
    bool ReadDefinedData(std::string_view Name, std::string Bytes) override;
    std::function<void()> OnChange;

private:
    std::vector<TListItemInfo> FItems;
};

// The numbering matches the name list in ViewStyleInfo(), so both have to be changed together.
enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

class TTreeView : public TWinControl {
    ZV_CLASS(TTreeView, TWinControl)

    explicit TTreeView(TComponent* AOwner);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value) { ChangeShown(FBorderStyle, Value); }
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value) { ChangeShown(FHideSelection, Value); }
    int Indent() const { return FIndent; }
    void SetIndent(int Value) { ChangeShown(FIndent, Value); }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { ChangeShown(FReadOnly, Value); }
    bool ShowButtons() const { return FShowButtons; }
    void SetShowButtons(bool Value) { ChangeShown(FShowButtons, Value); }
    bool ShowLines() const { return FShowLines; }
    void SetShowLines(bool Value) { ChangeShown(FShowLines, Value); }
    bool ShowRoot() const { return FShowRoot; }
    void SetShowRoot(bool Value) { ChangeShown(FShowRoot, Value); }
    // The images its nodes show by their ImageIndex; none when it has none.
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    TTreeNodes* Items() const { return FItems.get(); }
    void SetItems(TTreeNodes* Value) { FItems->Assign(Value); }

protected:
    TRect NonClientInsets() const override;
    bool FocusOnClick() const override { return true; }
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    std::unique_ptr<TTreeNodes> FItems;
    TCustomImageList* FImages = nullptr;
    // Starts with a border, so a new tree has insets of 2 until the style is changed.
    TBorderStyle FBorderStyle = bsSingle;
    bool FHideSelection = true;
    int FIndent = 19;
    bool FReadOnly = false;
    bool FShowButtons = true;
    bool FShowLines = true;
    bool FShowRoot = true;
};

class TListView : public TWinControl {
    ZV_CLASS(TListView, TWinControl)

    explicit TListView(TComponent* AOwner);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value) { ChangeShown(FBorderStyle, Value); }
    bool GridLines() const { return FGridLines; }
    void SetGridLines(bool Value) { ChangeShown(FGridLines, Value); }
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value) { ChangeShown(FHideSelection, Value); }
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value) { ChangeShown(FMultiSelect, Value); }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { ChangeShown(FReadOnly, Value); }
    bool RowSelect() const { return FRowSelect; }
    void SetRowSelect(bool Value) { ChangeShown(FRowSelect, Value); }
    bool ShowColumnHeaders() const { return FShowColumnHeaders; }
    void SetShowColumnHeaders(bool Value) { ChangeShown(FShowColumnHeaders, Value); }
    TViewStyle ViewStyle() const { return FViewStyle; }
    void SetViewStyle(TViewStyle Value) { ChangeShown(FViewStyle, Value); }
    // Of TListColumn items.
    TCollection* Columns() const { return FColumns.get(); }
    TListItems* Items() const { return FItems.get(); }
    void SetItems(TListItems* Value) { FItems->Assign(Value); }
    // The images of the icon view, and of the other views; none when it has none.
    TCustomImageList* LargeImages() const { return FLargeImages; }
    void SetLargeImages(TCustomImageList* Value) { SetImageList(FLargeImages, Value); }
    TCustomImageList* SmallImages() const { return FSmallImages; }
    void SetSmallImages(TCustomImageList* Value) { SetImageList(FSmallImages, Value); }

protected:
    TRect NonClientInsets() const override;
    bool FocusOnClick() const override { return true; }
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void SetImageList(TCustomImageList*& List, TCustomImageList* Value);
    std::unique_ptr<TCollection> FColumns;
    std::unique_ptr<TListItems> FItems;
    TCustomImageList* FLargeImages = nullptr;
    TCustomImageList* FSmallImages = nullptr;
    TBorderStyle FBorderStyle = bsSingle;
    bool FGridLines = false;
    bool FHideSelection = true;
    bool FMultiSelect = false;
    bool FReadOnly = false;
    bool FRowSelect = false;
    bool FShowColumnHeaders = true;
    TViewStyle FViewStyle = vsIcon;
};
