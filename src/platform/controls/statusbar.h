#pragma once
// TStatusBar: the bar along the bottom of a form, showing one simple text or its panels, and
// THeaderControl: a row of column headings. Their panels and sections are collections: read
// from the form file, which keeps their text as it has it.

#include "platform/classes/alignment.h"
#include "platform/classes/collection.h"
#include "platform/controls/wincontrol.h"

#include <memory>
#include <string>

enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };
enum TStatusPanelStyle { psText, psOwnerDraw };

namespace zv_types {
const TTypeInfo* StatusPanelBevel();
const TTypeInfo* StatusPanelStyle();
} // namespace zv_types

// What a status panel and a heading have alike: a text, aligned in a strip Width pixels wide. A
// part of both classes, with no class of its own in the run-time type information.
class TTextStripItem : public TCollectionItem {
public:
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value) { ChangeItem(FAlignment, Value); }
    const std::string& Text() const { return FText; }
    void SetText(const std::string& Value) { ChangeItem(FText, Value); }
    int Width() const { return FWidth; }
    void SetWidth(int Value) { ChangeItem(FWidth, Value); }

private:
    std::string FText;
    int FWidth = 50;
    TAlignment FAlignment = taLeftJustify;
};

// One part of a status bar: its text, Width pixels wide (the last one takes the rest).
class TStatusPanel : public TTextStripItem {
    ZV_CLASS(TStatusPanel, TTextStripItem)

    TStatusPanel() = default;
    TStatusPanelBevel Bevel() const { return FBevel; }
    void SetBevel(TStatusPanelBevel Value) { ChangeItem(FBevel, Value); }
    TStatusPanelStyle Style() const { return FStyle; }
    void SetStyle(TStatusPanelStyle Value) { ChangeItem(FStyle, Value); }

private:
    TStatusPanelBevel FBevel = pbLowered;
    TStatusPanelStyle FStyle = psText;
};

// One heading of a header control.
class THeaderSection : public TTextStripItem {
    ZV_CLASS(THeaderSection, TTextStripItem)

    THeaderSection() = default;
    bool AllowClick() const { return FAllowClick; }
    void SetAllowClick(bool Value) { ChangeItem(FAllowClick, Value); }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value) { ChangeItem(FImageIndex, Value); }
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int Value) { ChangeItem(FMaxWidth, Value); }
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int Value) { ChangeItem(FMinWidth, Value); }

private:
    int FMinWidth = 0;
    int FMaxWidth = 10000;
    int FImageIndex = -1;
    bool FAllowClick = true;
};

class TStatusBar : public TWinControl {
    ZV_CLASS(TStatusBar, TWinControl)

    explicit TStatusBar(TComponent* AOwner);
    bool SimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool Value) { ChangeShown(FSimplePanel, Value); }
    const std::string& SimpleText() const { return FSimpleText; }
    void SetSimpleText(const std::string& Value) { ChangeShown(FSimpleText, Value); }
    bool SizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool Value) { ChangeShown(FSizeGrip, Value); }
    // Of TStatusPanel items.
    TCollection* Panels() const { return FPanels.get(); }
    // The Lazarus library's bar, sized to its content, is as tall as its system font makes it,
    // whatever height it is given; without AutoSize it takes the height it was given last.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void SetAutoSize(bool Value) override;

private:
    static constexpr int LclAutoHeight = 21;
    std::unique_ptr<TCollection> FPanels;
    int FGivenHeight = 0;
    std::string FSimpleText;
    bool FSimplePanel = false;
    bool FSizeGrip = true;
};

class THeaderControl : public TWinControl {
    ZV_CLASS(THeaderControl, TWinControl)

    explicit THeaderControl(TComponent* AOwner);
    bool DragReorder() const { return FDragReorder; }
    void SetDragReorder(bool Value) { ChangeShown(FDragReorder, Value); }
    bool FullDrag() const { return FFullDrag; }
    void SetFullDrag(bool Value) { ChangeShown(FFullDrag, Value); }
    bool HotTrack() const { return FHotTrack; }
    void SetHotTrack(bool Value) { ChangeShown(FHotTrack, Value); }
    // Of THeaderSection items.
    TCollection* Sections() const { return FSections.get(); }

private:
    std::unique_ptr<TCollection> FSections;
    bool FDragReorder = false;
    bool FFullDrag = true;
    bool FHotTrack = false;
};
