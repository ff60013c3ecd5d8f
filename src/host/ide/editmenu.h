#pragma once
// The Edit menu of the IDE's main window, acting on the active designer: Undo, Redo, Cut,
// Copy, Paste, Delete, Select All, Align to Grid, Bring to Front, Send to Back. Each item is
// enabled only while it can apply; the IDE updates them before and after each user action.

#include <vector>

class TMenuItem;

namespace host {

class TIde;
class TIdeMainWindow;
class TFormDesigner;

class TEditMenu {
public:
    TEditMenu(TIde& ide, TIdeMainWindow& window);
    TEditMenu(const TEditMenu&) = delete;
    TEditMenu& operator=(const TEditMenu&) = delete;

    void Update();

    // The commands, also for the keys of a designed form.
    void Undo();
    void Redo();
    void Cut();
    void Copy();
    void Paste();
    void Delete();
    void SelectAll();
    void AlignToGrid();
    void BringToFront();
    void SendToBack();

private:
    TFormDesigner* Target() const;
    bool HasSelection() const;

    TIde& FIde;
    TIdeMainWindow& FWindow;
    std::vector<TMenuItem*> FItems;
};

} // namespace host
