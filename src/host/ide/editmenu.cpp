#include "host/ide/editmenu.h"

#include "host/designer/arrange.h"
#include "host/designer/componenttext.h"
#include "host/designer/designchange.h"
#include "host/designer/designer.h"
#include "host/designer/designinput.h"
#include "host/designer/undohistory.h"
#include "host/ide/ide.h"
#include "host/ide/mainwindow.h"

#include "platform/app/clipboard.h"
#include "platform/controls/menuitem.h"
#include "platform/controls/shortcut.h"
#include "platform/controls/wincontrol.h"
#include "platform/rtl/exceptions.h"

#include <functional>
#include <iterator>
#include <memory>
#include <string_view>

namespace host {

namespace {

// Null both when the window has no component of that name and when it is something other than a
// menu item; callers pass over the item in either case.
TMenuItem* Item(TIdeMainWindow& window, const char* name) {
    return dynamic_cast<TMenuItem*>(window.FindComponent(name));
}

using arrange::SelectedControls;

// Unlike SelectedControls this keeps non-visual components. Leaving out the root means that the
// form itself is not copied, cut or deleted.
std::vector<TComponent*> SelectedComponents(TFormDesigner& designer) {
    std::vector<TComponent*> selected;
    for (TComponent* c : designer.Selection())
        if (c != &designer.Root())
            selected.push_back(c);
    return selected;
}

// The items Update enables.
constexpr const char* kUpdated[] = {
    "EditUndoItem",         "EditRedoItem",      "EditCutItem",       "EditCopyItem",
    "EditPasteItem",        "EditDeleteItem",    "EditSelectAllItem", "EditAlignToGridItem",
    "EditBringToFrontItem", "EditSendToBackItem"};

} // namespace

TEditMenu::TEditMenu(TIde& ide, TIdeMainWindow& window) : FIde(ide), FWindow(window) {
    // One row per menu item; a Shortcut of 0 stands for an item without a key.
    struct TWire {
        const char* Name;
        int Shortcut;
        void (TEditMenu::*Command)();
    };
    const TWire wires[] = {
        {"EditUndoItem", scCtrl | 'Z', &TEditMenu::Undo},
        {"EditRedoItem", scCtrl | scShift | 'Z', &TEditMenu::Redo},
        {"EditCutItem", scCtrl | 'X', &TEditMenu::Cut},
        {"EditCopyItem", scCtrl | 'C', &TEditMenu::Copy},
        {"EditPasteItem", scCtrl | 'V', &TEditMenu::Paste},
        {"EditDeleteItem", scCtrl | VK_DELETE, &TEditMenu::Delete},
        {"EditSelectAllItem", scCtrl | 'A', &TEditMenu::SelectAll},
        {"EditAlignToGridItem", 0, &TEditMenu::AlignToGrid},
        {"EditBringToFrontItem", 0, &TEditMenu::BringToFront},
        {"EditSendToBackItem", 0, &TEditMenu::SendToBack},
    };
    for (const TWire& w : wires)
        if (TMenuItem* item = Item(FWindow, w.Name)) {
            item->SetShortCut(w.Shortcut);
            // The method pointer is copied into the handler because the table is gone once the
            // constructor returns. The handler also holds this, so the items must not be clicked
            // after the TEditMenu is destroyed.
            auto command = w.Command;
            item->OnClick = [this, command](TObject*) { (this->*command)(); };
        }
    // Other menus' shortcuts that work over a designed form too.
    if (TMenuItem* save = Item(FWindow, "FileSaveItem"))
        save->SetShortCut(scCtrl | 'S');
    if (TMenuItem* inspector = Item(FWindow, "ViewObjectInspectorItem"))
        inspector->SetShortCut(VK_F11);
    // Gives the items their right state before the first user action.
    Update();
}

// Asked for anew on each call, since the active designer can change or go between two commands;
// null when there is none.
TFormDesigner* TEditMenu::Target() const {
    return FIde.ActiveDesigner();
}

bool TEditMenu::HasSelection() const {
    TFormDesigner* d = Target();
    return d && !SelectedComponents(*d).empty();
}

void TEditMenu::Update() {
    TFormDesigner* d = Target();
    // Asked without lists or names: the update runs around every user action.
    bool selection = false;
    bool controls = false;
    if (d)
        for (TComponent* c : d->SelectionMade())
            if (c != &d->Root()) {
                selection = true;
                controls = controls || ClassCast<TControl>(c);
            }
    if (FItems.empty())
        for (const char* name : kUpdated)
            FItems.push_back(Item(FWindow, name));
    const bool on[] = {FIde.UndoHistory().CanUndo(),
                       FIde.UndoHistory().CanRedo(),
                       selection,
                       selection,
                       d && Clipboard()->HasText(),
                       selection,
                       d && d->Root().ComponentCount() > 0,
                       controls,
                       controls,
                       controls};
    static_assert(std::size(on) == std::size(kUpdated));
    for (std::size_t i = 0; i < std::size(kUpdated); ++i)
        if (FItems[i])
            FItems[i]->SetEnabled(on[i]);
}

// Undo and Redo go to the one history of the IDE and not to the active designer, so they work
// without one.
void TEditMenu::Undo() {
    FIde.UndoHistory().Undo();
}

void TEditMenu::Redo() {
    FIde.UndoHistory().Redo();
}

void TEditMenu::Copy() {
    TFormDesigner* d = Target();
    if (!d)
        return;
    // With nothing but the root selected the clipboard keeps what it had.
    const auto selected = SelectedComponents(*d);
    if (!selected.empty())
        Clipboard()->SetAsText(componenttext::Write(selected, d->Root()));
}

void TEditMenu::Cut() {
    // Copy has to come first: it writes out the components that Delete then removes. Both work
    // from the same selection, which Copy leaves as it is.
    Copy();
    Delete();
}

void TEditMenu::Delete() {
    if (TFormDesigner* d = Target())
        d->DeleteComponents(SelectedComponents(*d));
}

void TEditMenu::Paste() {
    TFormDesigner* d = Target();
    if (!d || !Clipboard()->HasText())
        return;
    d->CheckChangeable();
    // Into the selected container, else the container of the selected control.
    componenttext::TBuildPlace place;
    place.Root = &d->Root();
    TComponent* selected = d->Selection().front();
    auto* container = dynamic_cast<TWinControl*>(selected);
    if (!container || !(container->ControlStyle() & csAcceptsControls))
        if (auto* control = dynamic_cast<TControl*>(selected))
            container = control->Parent();
    place.Parent = container;
    place.RenameClashes = true;
    place.NameTaken = [d](const std::string& name) { return d->NameTaken(name); };
    place.FindModuleRoot = [this](std::string_view name) { return FIde.FindModuleRoot(name); };
    const std::vector<TComponent*> made = componenttext::Build(Clipboard()->AsText(), place);
    TUndoStep step(FIde.UndoHistory());
    auto created = std::make_unique<TPresenceChange>(*d, TPresenceChange::Created);
    d->ClearSelection();
    for (TComponent* c : made) {
        created->Add(c);
        d->AddToSelection(c);
    }
    FIde.UndoHistory().Record(std::move(created));
    d->Modified();
}

void TEditMenu::SelectAll() {
    TFormDesigner* d = Target();
    if (!d)
        return;
    d->ClearSelection();
    TComponent& root = d->Root();
    for (int i = 0; i < root.ComponentCount(); ++i) {
        TComponent* c = root.Components(i);
        // A button inside a panel has the panel as its Parent and is left out; the panel itself is
        // selected.
        auto* control = dynamic_cast<TControl*>(c);
        // What lies on the form itself: its controls and the non-visual components.
        if (!control || control->Parent() == &root)
            d->AddToSelection(c);
    }
}

void TEditMenu::AlignToGrid() {
    TFormDesigner* d = Target();
    if (!d)
        return;
    TUndoStep step(FIde.UndoHistory());
    const TDesignerInput* input = d->Input();
    // Without designer input settings the grid is taken as 8 by 8.
    const int gx = input ? input->GridX : 8, gy = input ? input->GridY : 8;
    for (TControl* c : SelectedControls(*d)) {
        // Made before the control moves, so that it can hold the old state; Capture afterwards
        // tells whether there is something to record. A control already on the grid thus need not
        // add to the history. The two z-order commands follow the same pattern.
        auto change = std::make_unique<TPropertyChange>(*d, c);
        // Rounds to the nearest grid line, halves upwards: with g = 8, 11 gives 15 / 8 * 8 = 8 and
        // 12 gives 16 / 8 * 8 = 16. g is a divisor and must not be 0.
        auto snap = [](int v, int g) { return (v + g / 2) / g * g; };
        // Only the position snaps; width and height are passed back unchanged.
        c->SetBounds(snap(c->Left(), gx), snap(c->Top(), gy), c->Width(), c->Height());
        if (change->Capture())
            FIde.UndoHistory().Record(std::move(change));
    }
    d->Modified();
}

void TEditMenu::BringToFront() {
    TFormDesigner* d = Target();
    if (!d)
        return;
    TUndoStep step(FIde.UndoHistory());
    // Raised in selection order, so the control selected last ends up in front of the others.
    for (TControl* c : SelectedControls(*d)) {
        auto change = std::make_unique<TZOrderChange>(*d, c);
        c->BringToFront();
        if (change->Capture())
            FIde.UndoHistory().Record(std::move(change));
    }
    d->Modified();
}

void TEditMenu::SendToBack() {
    TFormDesigner* d = Target();
    if (!d)
        return;
    TUndoStep step(FIde.UndoHistory());
    // With A and B selected, B goes to the back first and A then goes behind it. The list is taken
    // once, before the order changes.
    const auto controls = SelectedControls(*d);
    // Last first, so that the selection keeps its order at the back.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        auto change = std::make_unique<TZOrderChange>(*d, *it);
        (*it)->SendToBack();
        if (change->Capture())
            FIde.UndoHistory().Record(std::move(change));
    }
    d->Modified();
}

} // namespace host
