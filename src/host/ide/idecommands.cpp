#include "host/ide/idecommands.h"

#include "host/designer/designer.h"
#include "host/ide/ide.h"
#include "host/ide/idedialogs.h"
#include "host/ide/mainwindow.h"
#include "host/project/newmodule.h"

#include "platform/app/messagebox.h"
#include "platform/classes/component.h"
#include "platform/controls/form.h"
#include "platform/controls/menu.h"
#include "platform/controls/screen.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

#include <functional>
#include <initializer_list>

namespace host {

namespace fs = std::filesystem;

namespace {

// Items of parts the stand-in does not have.
constexpr const char* kDisabled[] = {
    "FileNewItem",
    "FileNewApplicationItem",
    "FileReopenItem",
    "FileSaveProjectAsItem",
    "SearchFindItem",
    "SearchReplaceItem",
    "SearchAgainItem",
    "SearchGoToLineItem",
    "ViewProjectManagerItem",
    "ViewAlignmentPaletteItem",
    "ViewBrowserItem",
    "ViewCodeExplorerItem",
    "ViewComponentListItem",
    "ViewWindowListItem",
    "ViewDebugWindowsItem",
    "ViewToggleFormUnitItem",
    "ViewNewEditWindowItem",
    "ViewToolbarsItem",
    "ProjectAddItem",
    "ProjectRemoveItem",
    "ProjectCompileItem",
    "ProjectBuildItem",
    "ProjectOptionsItem",
    "RunRunItem",
    "RunParametersItem",
    "RunResetItem",
    "ComponentNewItem",
    "ComponentInstallItem",
    "ComponentInstallPackagesItem",
    "ComponentConfigurePaletteItem",
    "DatabaseExploreItem",
    "DatabaseSQLMonitorItem",
    "DatabaseFormWizardItem",
    "ToolsEnvironmentOptionsItem",
    "ToolsEditorOptionsItem",
    "ToolsDebuggerOptionsItem",
    "ToolsConfigureItem",
    "HelpContentsItem",
};

TMenuItem* ItemNamed(TIdeMainWindow& window, const char* name) {
    auto* item = dynamic_cast<TMenuItem*>(window.FindComponent(name));
    if (!item)
        throw EInvalidOperation(std::string("The IDE's menu has no item ") + name);
    return item;
}

} // namespace

TIdeCommands::TIdeCommands(TIde& ide, TIdeMainWindow& window) : FIde(ide), FWindow(window) {
    for (const char* name : kDisabled)
        ItemNamed(window, name)->SetEnabled(false);
    auto bind = [&window](const char* name, std::function<void()> run) {
        ItemNamed(window, name)->OnClick = [run = std::move(run)](TObject*) { run(); };
    };
    bind("FileNewFormItem", [this] { NewModule(false); });
    bind("FileNewDataModuleItem", [this] { NewModule(true); });
    bind("FileOpenItem", [this] { Open(); });
    bind("FileSaveItem", [this] { Save(); });
    bind("FileSaveAsItem", [this] { SaveAs(); });
    bind("FileSaveAllItem", [this] { SaveAll(); });
    bind("FileCloseItem", [this] { Close(); });
    bind("FileCloseAllItem", [this] { FIde.QueryCloseAll(); });
    bind("FileExitItem", [this] { FIde.Exit(); });
    bind("ViewObjectInspectorItem", [this] { FIde.ShowObjectInspector(); });
    bind("ViewUnitsItem", [this] { ViewUnits(); });
    bind("ViewFormsItem", [this] { ViewForms(); });
    bind("HelpAboutItem", [this] { About(); });
}

TModule* TIdeCommands::CurrentModule() const {
    if (TFormDesigner* designer = FIde.ActiveDesigner())
        return &designer->Module();
    return FIde.Modules().empty() ? nullptr : FIde.Modules().back().get();
}

void TIdeCommands::Save() {
    TModule* module = CurrentModule();
    if (!module) {
        ShowMessage("There is no open module to save.");
        return;
    }
    FIde.SaveModule(module);
}

void TIdeCommands::SaveAs() {
    TModule* module = CurrentModule();
    if (!module) {
        ShowMessage("There is no open module to save.");
        return;
    }
    const std::optional<std::string> name =
        RunFileNameDialog(&FWindow, "Save " + module->Unit().UnitName + " As",
                          module->FileName().filename().string());
    if (!name)
        return;
    fs::path target = fs::path(*name);
    if (target.is_relative())
        target = module->FileName().parent_path() / target;
    if (target.extension().empty())
        target += ".pas";
    FIde.SaveModule(module, target.lexically_normal());
}

void TIdeCommands::SaveAll() {
    FIde.SaveAll();
}

void TIdeCommands::Close() {
    TModule* module = CurrentModule();
    if (!module) {
        ShowMessage("There is no open module to close.");
        return;
    }
    FIde.QueryCloseModule(module);
}

void TIdeCommands::NewModule(bool dataModule) {
    const fs::path folder = FIde.Project() ? FIde.Project()->Folder() : fs::current_path();
    TIde& ide = FIde;
    TNewModule made = MakeNewModule(dataModule, folder, [&ide](const std::string& name) {
        if (ide.FindModuleRoot(name) || ide.FindModule(name))
            return true;
        for (const auto& module : ide.Modules())
            if (SameText(module->Unit().UnitName, name))
                return true;
        return false;
    });
    const std::string source = made.Source;
    if (auto* form = dynamic_cast<TCustomForm*>(made.Root.get()))
        PlaceNewForm(*form);
    if (TModule* module = FIde.OpenModule(made.Unit, std::move(made.Root))) {
        module->SetSource(source);
        module->SetModified(true);
        // What the user just made comes forward, a data module's window too.
        if (TFormDesigner* designer = module->Designer())
            designer->Activate();
    }
}

void TIdeCommands::PlaceNewForm(TCustomForm& form) {
    // Below the main window and right of the tool windows at the left, each new one a caption
    // lower than the last, and back at the start where the next would leave the screen.
    constexpr int kStep = 24;
    const TRect below = FWindow.BoundsRect();
    const int left = kNewFormLeft, top = below.Bottom + 5;
    const TScreen* screen = ScreenInstance();
    for (int tries = 0; tries < 2; ++tries) {
        const int x = left + kStep * FNewForms, y = top + kStep * FNewForms;
        if (x + form.Width() <= screen->Width() && y + form.Height() <= screen->Height()) {
            form.SetBounds(x, y, form.Width(), form.Height());
            ++FNewForms;
            return;
        }
        FNewForms = 0;
    }
    // A screen smaller than the form: its top-left corner below the main window.
    form.SetBounds(left, top, form.Width(), form.Height());
}

void TIdeCommands::Open() {
    const std::optional<std::string> name = RunFileNameDialog(&FWindow, "Open", "");
    if (!name)
        return;
    const fs::path full = FIde.ResolveFileName(*name);
    const std::string ext = LowerCase(full.extension().string());
    if (fs::is_directory(full) || ext == ".dpr" || ext == ".lpi" || ext == ".lpr")
        FIde.QueryOpenProject(full);
    else
        FIde.OpenFile(full);
}

void TIdeCommands::ViewUnits() {
    const TProject* project = FIde.Project();
    if (!project || project->Units().empty()) {
        ShowMessage("The project has no units.");
        return;
    }
    std::vector<std::string> names;
    for (const TProjectUnit& unit : project->Units())
        names.push_back(unit.UnitName);
    const std::optional<int> chosen = RunListDialog(&FWindow, "dlgViewUnits", "View Unit", names);
    if (!chosen)
        return;
    // Chosen from a copy: the dialog's closing may have changed the project meanwhile.
    if (!FIde.Project() || *chosen >= static_cast<int>(FIde.Project()->Units().size()))
        return;
    const TProjectUnit unit = FIde.Project()->Units()[*chosen];
    if (TModule* module = FIde.OpenFile(unit.FileName))
        if (TFormDesigner* designer = module->Designer())
            designer->Activate();
}

void TIdeCommands::ViewForms() {
    const TProject* project = FIde.Project();
    std::vector<TProjectUnit> units;
    if (project)
        for (const TProjectUnit& unit : project->Units())
            if (unit.HasForm())
                units.push_back(unit);
    // Forms of modules opened on their own (a new form) are listed too.
    for (const auto& module : FIde.Modules())
        if (module->Root() && (!project || !project->FindUnit(module->FileName())))
            units.push_back(module->Unit());
    if (units.empty()) {
        ShowMessage("The project has no forms.");
        return;
    }
    std::vector<std::string> names;
    for (const TProjectUnit& unit : units)
        names.push_back(unit.FormName);
    const std::optional<int> chosen = RunListDialog(&FWindow, "dlgViewForms", "View Form", names);
    if (!chosen)
        return;
    // Reopens a form that was closed.
    TModule* module = FIde.FindModule(units[*chosen].FileName);
    if (!module)
        module = FIde.OpenFile(units[*chosen].FileName);
    if (module && module->Designer())
        module->Designer()->Activate();
}

void TIdeCommands::About() {
    ShowMessage("Zivuzed - stand-in IDE\n\nThe form designer that the field list add-in runs in.");
}

} // namespace host
