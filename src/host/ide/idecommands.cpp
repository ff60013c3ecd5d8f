#include "host/ide/idecommands.h"

#include "host/designer/designer.h"
#include "host/ide/ide.h"
#include "host/ide/idedialogs.h"
#include "host/ide/mainwindow.h"
#include "host/palette/palette.h"
#include "host/palette/palettebar.h"
#include "host/project/newmodule.h"

#include "platform/app/messagebox.h"
#include "platform/classes/component.h"
#include "platform/classes/object.h"
#include "platform/controls/form.h"
#include "platform/controls/menu.h"
#include "platform/controls/pagecontrol.h"
#include "platform/controls/screen.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>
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
    "ViewBrowserItem",
    "ViewCodeExplorerItem",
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
    "DatabaseExploreItem",
    "DatabaseSQLMonitorItem",
    "DatabaseFormWizardItem",
    "ToolsEnvironmentOptionsItem",
    "ToolsEditorOptionsItem",
    "ToolsDebuggerOptionsItem",
    "ToolsConfigureItem",
    "HelpContentsItem",
};

// Looks the item up by component name among what the window owns. A name that is missing, or that
// belongs to something other than a menu item, raises, so the result is never null.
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
    bind("ViewComponentListItem", [this] { ComponentList(); });
    bind("ViewAlignmentPaletteItem", [this] { FIde.ShowAlignmentPalette(); });
    bind("ComponentInstallPackagesItem", [this] { InstallPackages(); });
    bind("ComponentConfigurePaletteItem", [this] { ConfigurePalette(); });
}

// The active designer's module comes first; without an active designer it is the module at the end
// of the IDE's list, the last one opened. Null only when no module is open, which each caller
// checks.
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
    // Completes what the user typed from the module's own place. For a module /proj/Main.pas,
    // "Child" becomes /proj/Child.pas and "../Shared/Child" becomes /Shared/Child.pas. A name with
    // an extension keeps it, and an absolute path keeps its folder.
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
    const std::optional<std::string> name =
        RunFileNameDialog(&FWindow, "Open", "", FIde.WorkspaceProjects());
    if (!name)
        return;
    // Never the working folder of whoever started the IDE: a name counts from the workspace.
    const fs::path full = FIde.Workspace().empty() ? FIde.ResolveFileName(*name)
                                                   : host::ResolveFileName(*name, FIde.Workspace());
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
    // A copy, so the file name stays valid even if a tools notifier that hears of the opening
    // closes the project.
    const TProjectUnit unit = FIde.Project()->Units()[*chosen];
    if (TModule* module = FIde.OpenFile(unit.FileName))
        if (TFormDesigner* designer = module->Designer())
            designer->Activate();
}

void TIdeCommands::ViewForms() {
    const TProject* project = FIde.Project();
    // Holds copies, in the order the dialog shows them, so the chosen index still fits whatever
    // happens to the project meanwhile. With two project forms and one new form, index 2 is the
    // new one.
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
    // Only a closed form goes through OpenFile, which would announce an open one to the tools
    // notifiers again. It gives none when a notifier cancels, hence the check below.
    if (!module)
        module = FIde.OpenFile(units[*chosen].FileName);
    if (module && module->Designer())
        module->Designer()->Activate();
}

void TIdeCommands::ComponentList() {
    TFormDesigner* designer = FIde.ActiveDesigner();
    if (!designer) {
        ShowMessage("There is no form or data module to add a component to.");
        return;
    }
    std::vector<std::string> names;
    for (const TComponentPalette::TPage& page : FIde.Palette().Pages())
        for (const TMetaClass* cls : page.Classes)
            names.push_back(cls->ClassName());
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
    const std::optional<int> chosen =
        RunListDialog(&FWindow, "dlgComponentList", "Components", names);
    if (!chosen)
        return;
    // The dialog's closing may have closed the module meanwhile.
    designer = FIde.ActiveDesigner();
    if (!designer)
        return;
    // Where the selection says, at the container's top-left grid point, as the palette's
    // click there would put it.
    TComponent* made = designer->CreateComponent(names[*chosen], nullptr, 8, 8, -1, -1);
    if (!made)
        throw EComponentError("A " + names[*chosen] + " cannot be placed on " +
                              designer->Root().Name());
    designer->Select(made);
}

void TIdeCommands::InstallPackages() {
    std::string installed;
    for (const fs::path& package : FIde.InstalledPackages())
        installed += (installed.empty() ? "" : ", ") + package.filename().string();
    const std::optional<std::string> name = RunFileNameDialog(
        &FWindow,
        installed.empty() ? "Install Package" : "Install Package (installed: " + installed + ")",
        "");
    if (!name)
        return;
    FIde.InstallPackage(FIde.ResolveFileName(*name));
}

void TIdeCommands::ConfigurePalette() {
    std::vector<std::string> pages;
    for (const TComponentPalette::TPage& page : FIde.Palette().Pages())
        pages.push_back(page.Name + " (" + std::to_string(page.Classes.size()) + ")");
    const std::optional<int> chosen =
        RunListDialog(&FWindow, "dlgPalettePages", "Palette Pages", pages);
    if (chosen && *chosen < FIde.PaletteBar().Pages()->PageCount())
        FIde.PaletteBar().Pages()->SetActivePageIndex(*chosen);
}

void TIdeCommands::About() {
    ShowMessage("Zivuzed - stand-in IDE\n\nThe form designer that the field list add-in runs in.");
}

} // namespace host
