#pragma once
// The item views of the common controls: TTreeView (nodes in a tree) and TListView (items as
// icons, a list or a report with columns). Their items are kept by the form file as it has
// them; the list view's columns are read from it.

#include "platform/classes/alignment.h"
#include "platform/classes/collection.h"
#include "platform/controls/wincontrol.h"

#include <memory>
#include <string>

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

protected:
    TRect NonClientInsets() const override;
    bool FocusOnClick() const override { return true; }

private:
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

protected:
    TRect NonClientInsets() const override;
    bool FocusOnClick() const override { return true; }

private:
    std::unique_ptr<TCollection> FColumns;
    TBorderStyle FBorderStyle = bsSingle;
    bool FGridLines = false;
    bool FHideSelection = true;
    bool FMultiSelect = false;
    bool FReadOnly = false;
    bool FRowSelect = false;
    bool FShowColumnHeaders = true;
    TViewStyle FViewStyle = vsIcon;
};
