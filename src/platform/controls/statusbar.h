#pragma once
// TStatusBar: the bar along the bottom of a form, showing one simple text or its panels, and
// THeaderControl: a row of column headings. Their panels and sections are collections, which
// the form file keeps as it has them.

#include "platform/controls/wincontrol.h"

class TStatusBar : public TWinControl {
    ZV_CLASS(TStatusBar, TWinControl)

    explicit TStatusBar(TComponent* AOwner);
    bool SimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool Value) { ChangeShown(FSimplePanel, Value); }
    const std::string& SimpleText() const { return FSimpleText; }
    void SetSimpleText(const std::string& Value) { ChangeShown(FSimpleText, Value); }
    bool SizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool Value) { ChangeShown(FSizeGrip, Value); }

private:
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

private:
    bool FDragReorder = false;
    bool FFullDrag = true;
    bool FHotTrack = false;
};
