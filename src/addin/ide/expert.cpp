#include "addin/ide/expert.h"

#include "addin/fieldlist/fldsxprt.h"
#include "addin/ide/exnotif.h"
#include "addin/internet/wwwreg.h"
#include "platform/rtl/exceptions.h"
#include "toolsapi/toolservices.h"

TMyAddInExpert* MainExpert = nullptr;

namespace {

constexpr TIMenuFlags kCommandFlags = mfEnabled | mfVisible;
constexpr int kParentMenuIndex = 3;
constexpr int kFieldListIndex = 13;

// Everything the expert does to the field list window goes through these four.
TfrFieldList* CreateFieldListWindow() {
    return new TfrFieldList(nullptr); // hidden; it stores itself in frFieldList
}

void ShowFieldListWindow(TfrFieldList* Window) {
    Window->Show();
}

void HideFieldListWindow(TfrFieldList* Window) {
    Window->Hide();
}

void DestroyFieldListWindow() {
    delete frFieldList; // hides a shown window first, then clears frFieldList
}

} // namespace

TMyAddInExpert::TMyAddInExpert() {
    NewsStep();
    if (!ToolServices)
        throw Exception("Not assigned ToolServices");
    CreateFieldListWindow();
    try {
        AddFieldListCommand();
        StartModuleTracking();
    } catch (...) {
        // What was built so far goes as in the destruction. A failed start of module tracking
        // has taken back its own notifier; one that exists is not this construction's and stays.
        DestroyFieldListWindow();
        DestroyMenuItems();
        ParentItem.Reset();
        throw;
    }
    MainExpert = this;
}

TMyAddInExpert::~TMyAddInExpert() {
    DestroyFieldListWindow();
    DestroyMenuItems();
    StopModuleTracking();
    ParentItem.Reset();
    if (MainExpert == this)
        MainExpert = nullptr;
}

void TMyAddInExpert::AddFieldListCommand() {
    try {
        // The main menu and the menu bar are only passed through: their references go at once.
        const IntfPtr<TIMainMenuIntf> mainMenu = ToolServices->GetMainMenu();
        const IntfPtr<TIMenuItemIntf> menuBar = mainMenu ? mainMenu->GetMenuItems() : nullptr;
        ParentItem = menuBar ? menuBar->GetItem(kParentMenuIndex) : nullptr;
        if (ParentItem)
            FieldListItem = CreateMenuItem(
                ParentItem.Get(), "FieldsExpert", "&Field list", 0,
                [this](TIMenuItemIntf* Sender) { OnFLClick(Sender); }, kFieldListIndex);
    } catch (...) {
        if (FieldListItem)
            FieldListItem->DestroyMenuItem();
        FieldListItem.Reset();
        // The IDE's own menu: given back, never destroyed.
        ParentItem.Reset();
        throw;
    }
}

bool TMyAddInExpert::StartModuleTracking() {
    // The creator's reference: the IDE adds none of its own.
    IntfPtr<TToolsNotifier> notifier(new TToolsNotifier);
    if (!ToolServices->AddNotifier(notifier.Get()))
        return false;        // freed here, which clears TlNotif
    (void)notifier.Detach(); // kept through TlNotif until StopModuleTracking
    return true;
}

void TMyAddInExpert::StopModuleTracking() {
    if (!TlNotif)
        return;
    if (ToolServices)
        ToolServices->RemoveNotifier(TlNotif);
    TlNotif->Free(); // every tracked module notifier goes with it
    TlNotif = nullptr;
}

void TMyAddInExpert::DestroyMenuItems() {
    for (IntfPtr<TIMenuItemIntf>* item : {&FieldListItem, &PEItem}) {
        if (*item)
            (*item)->DestroyMenuItem();
        item->Reset();
    }
}

IntfPtr<TIMenuItemIntf> TMyAddInExpert::CreateMenuItem(TIMenuItemIntf* Parent,
                                                       const std::string& Name,
                                                       const std::string& Caption,
                                                       uint16_t ShortCut, TIMenuClickEvent OnClick,
                                                       int Index) {
    if (!Parent)
        return nullptr;
    return Parent->InsertItem(Index, Caption, Name, "", ShortCut, 0, 0, kCommandFlags,
                              std::move(OnClick));
}

void TMyAddInExpert::OnFLClick(TIMenuItemIntf*) {
    if (FieldListItem)
        FLCheck((FieldListItem->GetFlags() & mfChecked) == 0);
}

void TMyAddInExpert::FLCheck(bool Show) {
    if (Show) {
        if (!frFieldList)
            return;
        FLCheckMn(true);
        ShowFieldListWindow(frFieldList);
    } else {
        FLCheckMn(false);
        if (frFieldList)
            HideFieldListWindow(frFieldList);
    }
}

void TMyAddInExpert::FLCheckMn(bool Mark) {
    if (FieldListItem)
        FieldListItem->SetFlags(mfChecked, Mark ? mfChecked : 0);
}

void TMyAddInExpert::OnPEClick(TIMenuItemIntf*) {
    if (!PEItem)
        return;
    if (PEItem->GetFlags() & mfChecked) {
        PEItem->SetFlags(mfChecked, 0);
        StopModuleTracking();
    } else {
        if (!TlNotif && ToolServices && !StartModuleTracking())
            return; // refused: the switch stays off
        PEItem->SetFlags(mfChecked, mfChecked);
    }
}
