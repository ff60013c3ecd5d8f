#pragma once
// The grid and the navigator of a dataset: both bound to a data source only, with no field.

#include "platform/classes/alignment.h"
#include "platform/classes/collection.h"
#include "platform/controls/dataaware.h"
#include "platform/controls/graphiccontrol.h"
#include "platform/controls/panel.h"

#include <memory>
#include <string>

// The heading of a grid's column.
class TColumnTitle : public TPersistent {
    ZV_CLASS(TColumnTitle, TPersistent)

    TColumnTitle() = default;
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value) { Note(ChangeField(FAlignment, Value)); }
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value) { Note(ChangeField(FCaption, Value)); }

    // Told of each change, by the column the title belongs to.
    std::function<void()> OnChange;

private:
    void Note(bool changed) {
        if (changed && OnChange)
            OnChange();
    }
    std::string FCaption;
    TAlignment FAlignment = taLeftJustify;
};

// A column of a grid: the field it shows, its width and its title (the field's name when the
// title has no caption).
class TColumn : public TCollectionItem {
    ZV_CLASS(TColumn, TCollectionItem)

    TColumn();
    ~TColumn() override;
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value) { ChangeItem(FAlignment, Value); }
    const std::string& FieldName() const { return FFieldName; }
    void SetFieldName(const std::string& Value) { ChangeItem(FFieldName, Value); }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { ChangeItem(FReadOnly, Value); }
    TColumnTitle* Title() const { return FTitle.get(); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { ChangeItem(FVisible, Value); }
    int Width() const { return FWidth; }
    void SetWidth(int Value) { ChangeItem(FWidth, Value); }
    // What the column's heading shows.
    std::string ShownTitle() const {
        return FTitle->Caption().empty() ? FFieldName : FTitle->Caption();
    }

private:
    std::unique_ptr<TColumnTitle> FTitle;
    std::string FFieldName;
    int FWidth = 64;
    TAlignment FAlignment = taLeftJustify;
    bool FReadOnly = false;
    bool FVisible = true;
};

class TDBGrid : public TDataSourceLink<TCustomControl> {
    ZV_CLASS(TDBGrid, TDataSourceLink<TCustomControl>)
    explicit TDBGrid(TComponent* AOwner);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value) { ChangeShown(FBorderStyle, Value); }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { ChangeShown(FReadOnly, Value); }
    // Of TColumn items; none makes the grid show a column for each field.
    TCollection* Columns() const { return FColumns.get(); }

protected:
    TRect NonClientInsets() const override;
    bool FocusOnClick() const override { return true; }

private:
    std::unique_ptr<TCollection> FColumns;
    TBorderStyle FBorderStyle = bsSingle;
    bool FReadOnly = false;
};

// The order is part of the set's format: it fixes each button's bit and must match the name list
// in the type information. A new button also needs a wider mask than 0x3FF.
enum TNavigateBtn {
    nbFirst,
    nbPrior,
    nbNext,
    nbLast,
    nbInsert,
    nbDelete,
    nbEdit,
    nbPost,
    nbCancel,
    nbRefresh
};
using TButtonSet = unsigned; // bit i stands for TNavigateBtn i

class TDBNavigator : public TDataSourceLink<TCustomPanel> {
    ZV_CLASS(TDBNavigator, TDataSourceLink<TCustomPanel>)
    explicit TDBNavigator(TComponent* AOwner);
    TButtonSet VisibleButtons() const { return FVisibleButtons; }
    void SetVisibleButtons(TButtonSet Value) { ChangeShown(FVisibleButtons, Value & 0x3FF); }
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value) { ChangeShown(FFlat, Value); }
    bool ConfirmDelete() const { return FConfirmDelete; }
    void SetConfirmDelete(bool Value) { ChangeShown(FConfirmDelete, Value); }

private:
    TButtonSet FVisibleButtons = 0x3FF;
    bool FFlat = false;
    bool FConfirmDelete = true;
};
