#pragma once
// The form designer's context menu, which a right click on a designed form or its controls
// opens: Align to Grid, Bring to Front, Send to Back, Align..., Size..., Scale..., Tab Order...,
// Creation Order..., Cut, Copy, Paste, Delete, Select All. Each acts on the active designer's
// selection as one undo step, and is enabled only while it can apply (updated as it opens).

#include "platform/windows/wintypes.h"

#include <cstdint>

class TControl;
class TMenuItem;
class TPopupMenu;

namespace host {

class TIde;
class TIdeMainWindow;
class TEditMenu;
class TFormDesigner;

class TDesignerMenu {
public:
    TDesignerMenu(TIde& ide, TIdeMainWindow& window, TEditMenu& edit);
    TDesignerMenu(const TDesignerMenu&) = delete;
    TDesignerMenu& operator=(const TDesignerMenu&) = delete;

    // Owned by the main window.
    TPopupMenu* Menu() const { return FMenu; }
    // Opens the menu at a screen point over the control (the root's form for its own area).
    void Popup(TControl* at, TPoint screen);
    // How many times it opened: a front end tells whether a right click opened it.
    std::uint64_t Openings() const { return FOpenings; }
    void Update();

    // The commands with dialogs, also for the Alignment Palette's buttons.
    void Align();
    void Size();
    void Scale();
    void TabOrder();
    void CreationOrder();

private:
    TFormDesigner* Target() const;

    TIde& FIde;
    TIdeMainWindow& FWindow;
    TEditMenu& FEdit;
    TPopupMenu* FMenu = nullptr;
    std::uint64_t FOpenings = 0;
};

} // namespace host
