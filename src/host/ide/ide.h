#pragma once
// The stand-in IDE: the open project and its modules, the tools notifiers, the component
// palette, the Object Inspector, the main window and its menus, and the installed packages.
// One exists at a time; while it does, ToolServices and LibraryExpertProc are its own.

#include "host/designer/undohistory.h"
#include "host/inspector/inspector.h"
#include "host/palette/palette.h"
#include "host/project/fileaccess.h"
#include "host/project/formstore.h"
#include "host/project/hosted.h"
#include "host/project/idesite.h"
#include "host/project/module.h"
#include "host/project/notifierlist.h"
#include "host/project/project.h"

#include "toolsapi/toolservices.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class TDataSet;

namespace host {

class TToolServicesIntf;
class TPackage;
class TFormDesigner;
class TIdeMainWindow;
class TMenuLinks;
class TEditMenu;
class TIdeCommands;
class TObjectInspectorWindow;
class TPaletteBar;
class TDesignerMenu;
class TAlignmentPalette;
class TFieldsEditorWindow;

struct TIdeOptions {
    // Whether the main window is shown at start.
    bool ShowMainWindow = true;
    // Opened at start, in this order; each one's Register is called.
    std::vector<std::filesystem::path> Packages;
    // Where forms come from; none means forms built in code (TCodeFormStore).
    std::shared_ptr<TFormStore> FormStore;
};

// Not final: a test derives an IDE that refuses notifiers (AcceptsNotifier).
class TIde : public TIdeSite {
public:
    explicit TIde(TIdeOptions options = {});
    // Closes the project, then unloads the packages: each one's experts are freed before its
    // library is closed.
    virtual ~TIde();
    TIde(const TIde&) = delete;
    TIde& operator=(const TIde&) = delete;

    // The IDE that exists, or none.
    static TIde* Instance();

    // Projects. Opening one closes the open project first and opens each of its units as a
    // module, unless told not to.
    void OpenProject(const std::filesystem::path& fileOrFolder, bool openUnits = true);
    void OpenProject(TProject project, bool openUnits = true);
    // What kept the last project opened from opening whole, in the order reported: each unit
    // that could not be found or opened, by the message the IDE reported it with (a form file's
    // error names its file, line and column). Empty when everything opened.
    const std::vector<std::string>& ProjectProblems() const { return FProjectProblems; }
    void CloseProject();
    // Closes every open module, telling each module's notifiers; nobody can cancel.
    void CloseAll();
    const TProject* Project() const { return FProject ? &*FProject : nullptr; }

    // Opens a file as a module, or finds it open, and tells the tools notifiers that it was
    // opened (they hear of each open, also of a module open already). A file the project lists
    // gets the project's form name; the form comes from the form store. None when a tools
    // notifier cancels the opening.
    TModule* OpenFile(const std::filesystem::path& fileName);
    // Opens a module whose form (none for a unit without form) is built in code.
    TModule* OpenModule(const TProjectUnit& unit, std::unique_ptr<TComponent> root);
    // Tells the tools notifiers the file is closing (they may cancel: false), then the module's
    // notifiers that it is deleted, then closes it.
    bool CloseModule(TModule* module);
    bool CloseFile(const std::filesystem::path& fileName);
    // Saves the module, under a new name when one is given: the unit's text and, through the
    // form store, its form, saved together: when either cannot be saved (a read-only file, a full
    // disk) it raises EWriteError and neither file changes. A new name tells its notifiers the
    // module was renamed.
    void SaveModule(TModule* module, const std::optional<std::filesystem::path>& newName = {});
    // File|Save All, for the menu, the page and the script alike: saves every module that has
    // changes (modified since it was opened or saved, or whose files a save would change), so
    // that afterwards none is left with changes.
    void SaveAll();
    // Whether a save of the module would write its unit or its form file with other bytes.
    bool SaveWouldChange(const TModule& module) const;
    // What a user's closing does (savequery.cpp): a changed module first asks "Save changes to
    // 'Main.pas'?" with Yes, No and Cancel. Yes saves, No drops the changes (the files stay as
    // they were), Cancel keeps everything open: false. A save that fails raises, and nothing
    // closes.
    bool QuerySaveModule(TModule* module);
    bool QueryCloseModule(TModule* module);
    // Asks for every changed module, last opened first, then closes them all; nothing closes
    // when one is cancelled.
    bool QueryCloseAll();
    // Asks as QueryCloseAll, then opens the project.
    bool QueryOpenProject(const std::filesystem::path& fileOrFolder);
    // File|Exit: asks as QueryCloseAll, closes the project and tells OnExit; false when
    // cancelled.
    bool Exit();
    // Whoever runs the IDE ends it here (a session stops); none: the application terminates.
    std::function<void()> OnExit;
    // Whether any open module has changes that closing it would ask about.
    bool AnyModified() const;

    // The open module of that file name (relative to the project's folder); none if not open.
    TModule* FindModule(const std::filesystem::path& fileName) const;
    const std::vector<std::unique_ptr<TModule>>& Modules() const { return FModules; }
    std::filesystem::path ResolveFileName(const std::filesystem::path& fileName) const;

    // The folder a front end confines the IDE to: File > Open... counts a relative name from it
    // and offers its project files. None (by default): names count from the project's folder,
    // else the working folder, and nothing is offered.
    void SetWorkspace(std::filesystem::path folder) { FWorkspace = std::move(folder); }
    const std::filesystem::path& Workspace() const { return FWorkspace; }
    // The project files (.dpr, .lpi, .lpr) in the workspace's folders, relative to it in generic
    // form, sorted; folders whose names start with a dot are passed over, and at most
    // kOfferedProjects are listed.
    std::vector<std::string> WorkspaceProjects() const;
    static constexpr std::size_t kOfferedProjects = 500;

    TFormStore& FormStore() const override { return *FFormStore; }
    void SetFormStore(std::shared_ptr<TFormStore> store);

    // Which files the IDE may read and write from now on; none: every file. Opening a file it
    // refuses, or saving over one, raises EFileAccessError, and a project's unit it refuses
    // stays closed and is reported as the IDE reports errors.
    // why: what a refusal says after the file's name; else that it lies outside the folder the
    // IDE may use.
    void SetFileFilter(TFileFilter filter, std::string why = {}) {
        FFileFilter = std::move(filter);
        FFileRefusal = std::move(why);
    }
    void CheckFile(const std::filesystem::path& file) const override;
    const TProject* OpenedProject() const override { return Project(); }

    // Tools notifiers. An add that the IDE refuses (AcceptsNotifier) answers false.
    bool AddToolsNotifier(TIAddInNotifier* notifier);
    bool RemoveToolsNotifier(TIAddInNotifier* notifier);
    int ToolsNotifierCount() const { return FToolsNotifiers.Count(); }
    // This IDE takes every notifier. A real IDE may refuse, and an add-in must cope: an IDE
    // derived from this one that answers false here makes the add answer false.
    bool AcceptsNotifier(const TModule* module) const override;
    // True when a notifier cancelled.
    bool SendFileNotification(TFileNotification code, const std::string& fileName);

    // Packages. Installing opens the library and calls its Register; a failure in Register
    // frees what it registered, closes the library and raises.
    void InstallPackage(const std::filesystem::path& fileName);
    // Frees the package's experts, then closes its library. False when it is not installed.
    bool UninstallPackage(const std::filesystem::path& fileName);
    std::vector<std::filesystem::path> InstalledPackages() const;
    // Experts registered while no package was being installed (an add-in linked in directly);
    // freed when the IDE shuts down, or now.
    void FreeLooseExperts();
    // Every expert the IDE keeps, packages' and loose ones.
    std::vector<TIExpert*> Experts() const;

    // Where exceptions that escape an add-in's handlers go, like the IDE's error box: each one's
    // message is kept in Errors, and it goes to OnError, or without one to the application's
    // error presenter.
    std::function<void(const std::exception&)> OnError;
    const std::vector<std::string>& Errors() const { return FErrors; }
    // Where the IDE's messages that are no errors go (a project's units taken for the library's,
    // a search path it cannot follow); none: they are only in TProject::Notes.
    std::function<void(const std::string&)> OnNote;
    // Told after each module's save, once its files are written; can be none.
    std::function<void(TModule&)> OnSaved;
    void HandleException(std::exception_ptr error) override;

    TIToolServices* ToolServicesIntf() const;
    IntfPtr<TIMainMenuIntf> MainMenuIntf() const;
    TIdeMainWindow* MainWindow() const { return FMainWindow.get(); }
    TComponentPalette& Palette() { return FPalette; }
    // The palette's pages and buttons on the main window, and the class chosen there.
    TPaletteBar& PaletteBar() const { return *FPaletteBar; }
    std::string PaletteChoice() const override;
    // The designer's context menu, which a right click on a designed form opens.
    TDesignerMenu& DesignerMenu() const { return *FDesignerMenu; }
    void DesignerContextMenu(TFormDesigner* designer, TControl* at, TPoint screen) override;
    // View|Alignment Palette: shows it (made when first shown, owned by the main window).
    void ShowAlignmentPalette();
    void PaletteUsed() override;
    void PaletteCancel() override;
    TObjectInspector& Inspector() { return FInspector; }
    // None until View|Object Inspector first shows it.
    TObjectInspectorWindow* InspectorWindow() const { return FInspectorWindow; }

    // The designer whose form was activated last; none when its module has closed.
    TFormDesigner* ActiveDesigner() const override { return FActiveDesigner; }
    // The designer whose root is the component or owns it; none when no open module holds it.
    // Constant time; the component must be alive.
    TFormDesigner* DesignerHolding(const TComponent* component) const override;
    // Brings the designer's form to the front (a data module has no window), makes it the
    // active designer and tells its module's notifiers that its form was selected.
    void ActivateDesigner(TFormDesigner* designer) override;
    // The designer became the active one (a user activated its form): its module's notifiers
    // hear form selected.
    void DesignerActivated(TFormDesigner* designer);
    void DesignerGone(TFormDesigner* designer) override;
    // The Object Inspector follows the active designer's selection and its values.
    void SelectionChanged(TFormDesigner* designer) override;
    // The module's form changed in its designer: the open forms built on it are built anew to
    // show it, once what changed it has returned to the message loop.
    void FormChanged(TModule& module) override;
    // The root of the open module of that name, compared without regard to case.
    TComponent* FindModuleRoot(std::string_view name) const override;
    // One history for the session: what each queued user action changes is one step.
    TUndoHistory& UndoHistory() override { return FUndoHistory; }
    std::vector<TFormDesigner*> Designers() const override;
    // Runs the enabled main-menu command with that shortcut; Ctrl+Y is also Redo's.
    bool RunShortCut(int shortCut) override;
    TEditMenu& EditMenu() const { return *FEditMenu; }
    std::vector<TComponent*> OpenRoots() const override;
    // View|Object Inspector: shows the inspector's window and brings it to the front.
    void ShowObjectInspector();
    // The component selected alone, the inspector on its Events page with the default event's
    // handler, made when the component has none.
    // A double click on a dataset opens its Fields Editor instead.
    void EditComponent(TFormDesigner* designer, TComponent* component) override;
    // The Fields Editor's window for the dataset, shown and brought to the front; the one
    // window there is, for another dataset, goes first.
    void ShowFieldsEditor(TFormDesigner& designer, TDataSet& dataset);
    // None while no Fields Editor is shown; gone with its dataset.
    TFieldsEditorWindow* FieldsEditorWindow() const { return FFieldsEditor; }
    // The Fields Editor on one of the designer's datasets shows its fields anew once the
    // outermost user action ends (an undo from the menu, a rename in the inspector).
    void DesignerChanged(const TFormDesigner* designer) override;

private:
    void RefreshInspector();
    void RefreshFieldsEditor();
    // Puts the store's new build of the module's form in place of its root, its designer's
    // selection and its window's showing kept.
    void RebuildForm(TModule& module);
    // Builds anew the open forms built on the module's form, now.
    void RebuildOn(TModule& module);
    void RebuildChangedForms();
    void WatchFormChanges();
    void ExpertRegistered(TIExpert* expert);
    void UnloadPackage(TPackage& package);
    void DropLeftovers(const TPackage& package);
    void ActiveFormChanged();
    TModule* AddModule(std::unique_ptr<TModule> module);
    // Shows and activates a newly opened module's form once the IDE has announced the file.
    void ShowOpenedForm(TModule* module);
    void DestroyModule(TModule* module);
    // Where the module is in FModules; end when it is not open. Searched from the last opened,
    // which is where a module just opened, or closed in a close of all, is.
    std::vector<std::unique_ptr<TModule>>::iterator Position(const TModule* module);

    std::shared_ptr<TFormStore> FFormStore;
    TFileFilter FFileFilter;
    std::filesystem::path FWorkspace;
    std::string FFileRefusal;
    std::optional<TProject> FProject;
    // Before the modules, so that it outlives them: their designers forget their steps as
    // they close.
    TUndoHistory FUndoHistory;
    std::vector<std::unique_ptr<TModule>> FModules;
    // The open modules by file name: opening a project looks each of its units up.
    std::unordered_map<std::string, TModule*> FModuleIndex;
    TNotifierList<TIAddInNotifier> FToolsNotifiers;
    std::vector<std::unique_ptr<TPackage>> FPackages;
    TPackage* FInstalling = nullptr;
    std::vector<TIExpert*> FLooseExperts;
    std::vector<std::string> FErrors;
    std::vector<std::string> FProjectProblems;
    TComponentPalette FPalette;
    TObjectInspector FInspector{*this};
    TFormDesigner* FActiveDesigner = nullptr;
    // How deep in queued user actions the IDE is, and whether the inspector's window waits for
    // the outermost one's end to show the selection.
    int FDispatchDepth = 0;
    bool FInspectorStale = false;
    bool FFieldsEditorStale = false;
    bool FActivating = false;
    bool FRebuilding = false;            // a rebuild tells no form changed of its own
    std::vector<TModule*> FChangedForms; // to rebuild on when the posted message comes
    bool FChangesPosted = false;
    std::function<void(TObject*)> FChainedActiveFormChange;
    std::function<void(bool)> FChainedDispatch;
    std::unique_ptr<TIdeMainWindow, void (*)(TIdeMainWindow*)> FMainWindow;
    std::unique_ptr<TMenuLinks> FMenuLinks;
    std::unique_ptr<TEditMenu> FEditMenu;
    std::unique_ptr<TIdeCommands> FCommands;
    std::unique_ptr<TPaletteBar> FPaletteBar;
    std::unique_ptr<TDesignerMenu> FDesignerMenu;
    // Made when first shown; owned by the main window, which frees it.
    TObjectInspectorWindow* FInspectorWindow = nullptr;
    TAlignmentPalette* FAlignmentPalette = nullptr;
    TFieldsEditorWindow* FFieldsEditor = nullptr;
    TKept<TToolServicesIntf> FToolServices;
};

} // namespace host
