#include "host/ide/mainwindow.h"

#include "platform/classes/published.h"
#include "platform/controls/menu.h"
#include "platform/controls/shortcut.h"

#include <initializer_list>

namespace host {

ZV_IMPLEMENT_CLASS(TIdeMainWindow)

namespace {

// One row of a menu table. A null Name asks AddMenu to make one up, which the separator rows rely
// on.
struct TItem {
    // An & marks the next letter as the item's mnemonic, so &Close answers to C and C&lose All to
    // L; a lone "-" is a separator line.
    const char* Caption;
    const char* Name;
};

// Appends one top-level item and fills it in table order, so a row's place in the table is its
// index in the menu. The window is the owner passed to every item, which puts all their names into
// one space: a name must be unique across the whole bar and not just within its menu.
void AddMenu(TIdeMainWindow* window, TMainMenu* menu, const char* caption, const char* name,
             std::initializer_list<TItem> items) {
    auto* top = new TMenuItem(window);
    top->SetName(name);
    top->SetCaption(caption);
    menu->Items()->Add(top);
    int separators = 0;
    for (const TItem& item : items) {
        auto* sub = new TMenuItem(window);
        // Separators need distinct names as well, so they are numbered within their menu: the two
        // in FileMenu become FileMenuLine1 and FileMenuLine2. The menu's own name in front keeps
        // them apart from those of other menus.
        if (item.Name)
            sub->SetName(item.Name);
        else
            sub->SetName(std::string(name) + "Line" + std::to_string(++separators));
        sub->SetCaption(item.Caption);
        top->Add(sub);
    }
}

} // namespace

TIdeMainWindow::TIdeMainWindow(TComponent* AOwner) : TForm(AOwner) {
    SetName("AppBuilder");
    SetCaption("Zivuzed - stand-in IDE");
    SetBounds(0, 0, 1024, 105);
    FMainMenu = new TMainMenu(this);
    FMainMenu->SetName("MainMenu1");
    // Item 3, View, has the original's length: add-ins insert commands by position there.
    AddMenu(this, FMainMenu, "&File", "FileMenu",
            {{"&New...", "FileNewItem"},
             {"New &Application", "FileNewApplicationItem"},
             {"New &Form", "FileNewFormItem"},
             {"New &Data Module", "FileNewDataModuleItem"},
             {"&Open...", "FileOpenItem"},
             {"Reopen", "FileReopenItem"},
             {"-", nullptr},
             {"&Save", "FileSaveItem"},
             {"Save &As...", "FileSaveAsItem"},
             {"Save Project As...", "FileSaveProjectAsItem"},
             {"Sa&ve All", "FileSaveAllItem"},
             {"&Close", "FileCloseItem"},
             {"C&lose All", "FileCloseAllItem"},
             {"-", nullptr},
             {"E&xit", "FileExitItem"}});
    AddMenu(this, FMainMenu, "&Edit", "EditMenu",
            {{"&Undo", "EditUndoItem"},
             {"&Redo", "EditRedoItem"},
             {"-", nullptr},
             {"Cu&t", "EditCutItem"},
             {"&Copy", "EditCopyItem"},
             {"&Paste", "EditPasteItem"},
             {"&Delete", "EditDeleteItem"},
             {"Select &All", "EditSelectAllItem"},
             {"-", nullptr},
             {"Align to &Grid", "EditAlignToGridItem"},
             {"Bring to &Front", "EditBringToFrontItem"},
             {"Send to &Back", "EditSendToBackItem"}});
    AddMenu(this, FMainMenu, "&Search", "SearchMenu",
            {{"&Find...", "SearchFindItem"},
             {"R&eplace...", "SearchReplaceItem"},
             {"&Search Again", "SearchAgainItem"},
             {"&Go to Line Number...", "SearchGoToLineItem"}});
    AddMenu(this, FMainMenu, "&View", "ViewMenu",
            {{"Project &Manager", "ViewProjectManagerItem"},
             {"&Object Inspector", "ViewObjectInspectorItem"},
             {"&Alignment Palette", "ViewAlignmentPaletteItem"},
             {"&Browser", "ViewBrowserItem"},
             {"Code &Explorer", "ViewCodeExplorerItem"},
             {"&Component List", "ViewComponentListItem"},
             {"Window &List...", "ViewWindowListItem"},
             {"-", nullptr},
             {"&Debug Windows", "ViewDebugWindowsItem"},
             {"-", nullptr},
             {"&Toggle Form/Unit", "ViewToggleFormUnitItem"},
             {"&Units...", "ViewUnitsItem"},
             {"&Forms...", "ViewFormsItem"},
             {"&New Edit Window", "ViewNewEditWindowItem"},
             {"-", nullptr},
             {"Tool&bars", "ViewToolbarsItem"}});
    AddMenu(this, FMainMenu, "&Project", "ProjectMenu",
            {{"&Add to Project...", "ProjectAddItem"},
             {"&Remove from Project...", "ProjectRemoveItem"},
             {"-", nullptr},
             {"&Compile", "ProjectCompileItem"},
             {"&Build", "ProjectBuildItem"},
             {"-", nullptr},
             {"&Options...", "ProjectOptionsItem"}});
    AddMenu(this, FMainMenu, "&Run", "RunMenu",
            {{"&Run", "RunRunItem"},
             {"Para&meters...", "RunParametersItem"},
             {"-", nullptr},
             {"Program &Reset", "RunResetItem"}});
    AddMenu(this, FMainMenu, "&Component", "ComponentMenu",
            {{"&New Component...", "ComponentNewItem"},
             {"Install &Component...", "ComponentInstallItem"},
             {"Install &Packages...", "ComponentInstallPackagesItem"},
             {"Configure &Palette...", "ComponentConfigurePaletteItem"}});
    AddMenu(this, FMainMenu, "&Database", "DatabaseMenu",
            {{"&Explore", "DatabaseExploreItem"},
             {"&SQL Monitor", "DatabaseSQLMonitorItem"},
             {"&Form Wizard...", "DatabaseFormWizardItem"}});
    AddMenu(this, FMainMenu, "&Tools", "ToolsMenu",
            {{"&Environment Options...", "ToolsEnvironmentOptionsItem"},
             {"&Editor Options...", "ToolsEditorOptionsItem"},
             {"&Debugger Options...", "ToolsDebuggerOptionsItem"},
             {"-", nullptr},
             {"&Configure Tools...", "ToolsConfigureItem"}});
    AddMenu(this, FMainMenu, "&Help", "HelpMenu",
            {{"&Contents", "HelpContentsItem"}, {"-", nullptr}, {"&About...", "HelpAboutItem"}});
    SetMenu(FMainMenu);
    // The shortcuts also while one of its controls (the palette's tabs) has the focus.
    SetKeyPreview(true);
}

void TIdeMainWindow::KeyDown(int& Key, TShiftState Shift) {
    TForm::KeyDown(Key, Shift);
    if (Key && OnShortCut && OnShortCut(ShortCut(Key, Shift)))
        Key = 0;
}

} // namespace host
