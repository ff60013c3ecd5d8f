#include "host/ide/designermenu.h"

#include "host/designer/arrange.h"
#include "host/designer/designer.h"
#include "host/ide/editmenu.h"
#include "host/ide/ide.h"
#include "host/ide/idedialogs.h"
#include "host/ide/mainwindow.h"

#include "platform/app/clipboard.h"
#include "platform/app/messagebox.h"
#include "platform/controls/menu.h"
#include "platform/controls/menuitem.h"
#include "platform/controls/shortcut.h"
#include "platform/controls/wincontrol.h"

#include <functional>
#include <string>

namespace host {

namespace {

TMenuItem* ItemOf(const TPopupMenu* menu, const char* name) {
    for (int i = 0; i < menu->Items()->Count(); ++i)
        if ((*menu->Items())[i]->Name() == name)
            return (*menu->Items())[i];
    return nullptr;
}

} // namespace

TDesignerMenu::TDesignerMenu(TIde& ide, TIdeMainWindow& window, TEditMenu& edit)
    : FIde(ide), FWindow(window), FEdit(edit) {
    FMenu = new TPopupMenu(&window);
    FMenu->SetName("DesignerMenu");
    struct TEntry {
        const char* Caption;
        const char* Name;
        int ShortCut;
        std::function<void()> Run;
    };
    const TEntry entries[] = {
        {"Align to &Grid", "dmAlignToGrid", 0, [this] { FEdit.AlignToGrid(); }},
        {"Bring to &Front", "dmBringToFront", 0, [this] { FEdit.BringToFront(); }},
        {"Send to &Back", "dmSendToBack", 0, [this] { FEdit.SendToBack(); }},
        {"-", "dmLine1", 0, nullptr},
        {"A&lign...", "dmAlign", 0, [this] { Align(); }},
        {"&Size...", "dmSize", 0, [this] { Size(); }},
        {"Scal&e...", "dmScale", 0, [this] { Scale(); }},
        {"&Tab Order...", "dmTabOrder", 0, [this] { TabOrder(); }},
        {"Creation &Order...", "dmCreationOrder", 0, [this] { CreationOrder(); }},
        {"-", "dmLine2", 0, nullptr},
        {"Cu&t", "dmCut", scCtrl | 'X', [this] { FEdit.Cut(); }},
        {"&Copy", "dmCopy", scCtrl | 'C', [this] { FEdit.Copy(); }},
        {"&Paste", "dmPaste", scCtrl | 'V', [this] { FEdit.Paste(); }},
        {"&Delete", "dmDelete", scCtrl | VK_DELETE, [this] { FEdit.Delete(); }},
        {"Select &All", "dmSelectAll", scCtrl | 'A', [this] { FEdit.SelectAll(); }},
    };
    for (const TEntry& e : entries) {
        auto* item = new TMenuItem(&window);
        item->SetName(e.Name);
        item->SetCaption(e.Caption);
        item->SetShortCut(e.ShortCut);
        if (e.Run)
            item->OnClick = [run = e.Run](TObject*) { run(); };
        FMenu->Items()->Add(item);
    }
    FMenu->OnPopup = [this](TObject*) { Update(); };
}

TFormDesigner* TDesignerMenu::Target() const {
    return FIde.ActiveDesigner();
}

void TDesignerMenu::Popup(TControl* at, TPoint screen) {
    ++FOpenings;
    FMenu->SetPopupComponent(at);
    FMenu->Popup(screen.X, screen.Y);
}

void TDesignerMenu::Update() {
    TFormDesigner* d = Target();
    const std::size_t controls = d ? arrange::SelectedControls(*d).size() : 0;
    bool components = false;
    if (d)
        for (TComponent* c : d->Selection())
            components = components || c != &d->Root();
    const bool form = d && dynamic_cast<TWinControl*>(&d->Root());
    TWinControl* container = d && form ? arrange::TabOrderContainer(*d) : nullptr;
    auto enable = [this](const char* name, bool on) {
        if (TMenuItem* item = ItemOf(FMenu, name))
            item->SetEnabled(on);
    };
    enable("dmAlignToGrid", controls > 0);
    enable("dmBringToFront", controls > 0);
    enable("dmSendToBack", controls > 0);
    enable("dmAlign", controls > 0);
    enable("dmSize", controls > 0);
    enable("dmScale", form);
    enable("dmTabOrder", container && !arrange::TabOrderOf(*d, *container).empty());
    enable("dmCreationOrder", d && !arrange::CreationOrderOf(*d).empty());
    enable("dmCut", components);
    enable("dmCopy", components);
    enable("dmPaste", d && Clipboard()->HasText());
    enable("dmDelete", components);
    enable("dmSelectAll", d && d->Root().ComponentCount() > 0);
}

void TDesignerMenu::Align() {
    TFormDesigner* d = Target();
    if (!d || arrange::SelectedControls(*d).empty()) {
        ShowMessage("Select the controls to align first.");
        return;
    }
    const std::optional<TAlignChoice> choice = RunAlignDialog(&FWindow);
    // The dialog's closing may have closed the module meanwhile.
    if (choice && (d = Target()))
        arrange::Align(*d, static_cast<arrange::TAlign>(choice->Horizontal),
                       static_cast<arrange::TAlign>(choice->Vertical));
}

void TDesignerMenu::Size() {
    TFormDesigner* d = Target();
    const auto controls = d ? arrange::SelectedControls(*d) : std::vector<TControl*>{};
    if (controls.empty()) {
        ShowMessage("Select the controls to size first.");
        return;
    }
    const std::optional<TSizeChoice> choice =
        RunSizeDialog(&FWindow, controls.front()->Width(), controls.front()->Height());
    if (choice && (d = Target()))
        arrange::Size(*d, static_cast<arrange::TSize>(choice->Width), choice->WidthValue,
                      static_cast<arrange::TSize>(choice->Height), choice->HeightValue);
}

void TDesignerMenu::Scale() {
    if (!Target() || !dynamic_cast<TWinControl*>(&Target()->Root())) {
        ShowMessage("There is no designed form to scale.");
        return;
    }
    const std::optional<int> percent = RunScaleDialog(&FWindow);
    if (percent && Target())
        arrange::Scale(*Target(), *percent);
}

void TDesignerMenu::TabOrder() {
    TFormDesigner* d = Target();
    TWinControl* container = d ? arrange::TabOrderContainer(*d) : nullptr;
    const std::vector<TWinControl*> order =
        container ? arrange::TabOrderOf(*d, *container) : std::vector<TWinControl*>{};
    if (order.empty()) {
        ShowMessage("There are no controls here that take the focus in a tab order.");
        return;
    }
    std::vector<std::string> entries;
    for (TWinControl* c : order)
        entries.push_back(c->Name() + ": " + c->ClassName());
    const std::string caption = "Edit Tab Order of " + container->Name();
    const std::optional<std::vector<int>> chosen =
        RunOrderDialog(&FWindow, "dlgTabOrder", caption, entries);
    if (!chosen || Target() != d)
        return;
    std::vector<TWinControl*> wanted;
    for (int i : *chosen)
        wanted.push_back(order[static_cast<std::size_t>(i)]);
    arrange::SetTabOrder(*d, wanted);
}

void TDesignerMenu::CreationOrder() {
    TFormDesigner* d = Target();
    const std::vector<TComponent*> order =
        d ? arrange::CreationOrderOf(*d) : std::vector<TComponent*>{};
    if (order.empty()) {
        ShowMessage("There are no components here but controls, whose order is their own.");
        return;
    }
    std::vector<std::string> entries;
    for (TComponent* c : order)
        entries.push_back(c->Name() + ": " + c->ClassName());
    const std::optional<std::vector<int>> chosen =
        RunOrderDialog(&FWindow, "dlgCreationOrder", "Creation Order", entries);
    if (!chosen || Target() != d)
        return;
    std::vector<TComponent*> wanted;
    for (int i : *chosen)
        wanted.push_back(order[static_cast<std::size_t>(i)]);
    arrange::SetCreationOrder(*d, wanted);
}

} // namespace host
