#pragma once
// The item views of the common controls: TTreeView (nodes in a tree) and TListView (items as
// icons, a list or a report with columns). Their items and columns are kept by the form file as
// it has them.

#include "platform/controls/wincontrol.h"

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

protected:
    TRect NonClientInsets() const override;
    bool FocusOnClick() const override { return true; }

private:
    TBorderStyle FBorderStyle = bsSingle;
    bool FGridLines = false;
    bool FHideSelection = true;
    bool FMultiSelect = false;
    bool FReadOnly = false;
    bool FRowSelect = false;
    bool FShowColumnHeaders = true;
    TViewStyle FViewStyle = vsIcon;
};
