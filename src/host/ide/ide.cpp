#include "host/ide/ide.h"

#include "host/designer/controlops.h"
#include "host/designer/datamodulewindow.h"
#include "host/designer/designer.h"
#include "host/designer/fieldseditorwindow.h"
#include "host/ide/alignpalette.h"
#include "host/ide/designermenu.h"
#include "host/ide/editmenu.h"
#include "host/ide/idecommands.h"
#include "host/ide/mainwindow.h"
#include "host/ide/menuintf.h"
#include "host/ide/package.h"
#include "host/ide/toolservicesintf.h"
#include "host/inspector/inspectorwindow.h"
#include "host/palette/palettebar.h"

#include "platform/app/application.h"
#include "platform/controls/form.h"
#include "platform/controls/menu.h"
#include "platform/controls/screen.h"
#include "platform/controls/shortcut.h"

#include "platform/classes/component.h"
#include "platform/db/dbengine.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filetext.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>

namespace host {

namespace fs = std::filesystem;

namespace {

// The running IDE. The constructor sets it once the main window and its menus stand, so a failure
// before that leaves it null and another TIde can still be made.
TIde* TheIde = nullptr;

// A deleter given as a function lets FMainWindow be destroyed where TIdeMainWindow is only
// declared.
void FreeMainWindow(TIdeMainWindow* window) {
    delete window;
}

} // namespace

TIde::TIde(TIdeOptions options)
    : FFormStore(options.FormStore ? std::move(options.FormStore)
                                   : std::make_shared<TCodeFormStore>()),
      FMainWindow(nullptr, FreeMainWindow) {
    if (TheIde)
        throw EInvalidOperation("Only one IDE can run at a time");
    FMainWindow.reset(CreateForm<TIdeMainWindow>(nullptr));
    FMenuLinks = std::make_unique<TMenuLinks>(FMainWindow.get(), FMainWindow->MainMenu());
    FEditMenu = std::make_unique<TEditMenu>(*this, *FMainWindow);
    FCommands = std::make_unique<TIdeCommands>(*this, *FMainWindow);
    FMainWindow->OnShortCut = [this](int shortCut) { return RunShortCut(shortCut); };
    FPaletteBar = std::make_unique<TPaletteBar>(FPalette, *FMainWindow);
    FDesignerMenu = std::make_unique<TDesignerMenu>(*this, *FMainWindow, *FEditMenu);
    WatchFormChanges();
    if (options.ShowMainWindow)
        FMainWindow->Show();
    TheIde = this;
    FFormStore->SetSite(this);
    TScreen* screen = ScreenInstance();
    FChainedActiveFormChange = screen->OnActiveFormChange;
    screen->OnActiveFormChange = [this](TObject* sender) {
        ActiveFormChanged();
        if (FChainedActiveFormChange)
            FChainedActiveFormChange(sender);
    };
    FChainedDispatch = ApplicationInstance()->OnDispatch;
    ApplicationInstance()->OnDispatch = [this](bool begin) {
        if (begin) {
            ++FDispatchDepth;
            FUndoHistory.BeginStep();
        } else {
            --FDispatchDepth;
            FUndoHistory.EndStep();
            if (FInspectorStale && FDispatchDepth == 0)
                RefreshInspector();
            if (FFieldsEditorStale && FDispatchDepth == 0)
                RefreshFieldsEditor();
        }
        // What the menus offer follows what the last action changed.
        if (FEditMenu)
            FEditMenu->Update();
        if (FAlignmentPalette)
            FAlignmentPalette->Update();
        if (FChainedDispatch)
            FChainedDispatch(begin);
    };
    FToolServices = TKept<TToolServicesIntf>(new TToolServicesIntf(this));
    ToolServices = FToolServices.Get();
    LibraryExpertProc = [this](TIExpert* expert) { ExpertRegistered(expert); };
    for (const fs::path& package : options.Packages) {
        try {
            InstallPackage(package);
        } catch (...) {
            // One package that fails to load keeps neither the IDE nor the others from starting.
            HandleException(std::current_exception());
        }
    }
}

TIde::~TIde() {
    CloseProject();
    CloseAll();
    while (!FPackages.empty()) {
        UnloadPackage(*FPackages.back());
        FPackages.pop_back();
    }
    FreeLooseExperts();
    FFormStore->SetSite(nullptr);
    // Notifiers that outlive their add-in's experts are the add-in's leak, not the IDE's to free.
    FToolsNotifiers.Clear();
    LibraryExpertProc = nullptr;
    ToolServices = nullptr;
    FToolServices->Detach();
    FToolServices.Drop();
    ScreenInstance()->OnActiveFormChange = std::move(FChainedActiveFormChange);
    ApplicationInstance()->OnDispatch = std::move(FChainedDispatch);
    FEditMenu.reset();
    FCommands.reset();
    FMenuLinks.reset();
    FPaletteBar.reset();
    FDesignerMenu.reset();
    FMainWindow.reset();
    TheIde = nullptr;
}

// Null while no IDE is running.
TIde* TIde::Instance() {
    return TheIde;
}

TIToolServices* TIde::ToolServicesIntf() const {
    return FToolServices.Get();
}

IntfPtr<TIMainMenuIntf> TIde::MainMenuIntf() const {
    return IntfPtr<TIMainMenuIntf>::Share(FMenuLinks->MainMenuIntf());
}

// A relative name counts from the project's folder while a project is open, otherwise from the
// current directory.
fs::path TIde::ResolveFileName(const fs::path& fileName) const {
    return host::ResolveFileName(fileName, FProject ? FProject->Folder() : fs::current_path());
}

std::vector<std::string> TIde::WorkspaceProjects() const {
    std::vector<std::string> found;
    if (FWorkspace.empty())
        return found;
    std::error_code ec;
    for (fs::recursive_directory_iterator
             it(FWorkspace, fs::directory_options::skip_permission_denied, ec),
         end;
         !ec && it != end && found.size() < kOfferedProjects; it.increment(ec)) {
        const fs::path& path = it->path();
        if (it->is_directory(ec)) {
            // A work tree's metadata, an editor's backups: no projects of the user's.
            if (path.filename().string().starts_with('.'))
                it.disable_recursion_pending();
            continue;
        }
        const std::string ext = LowerCase(path.extension().string());
        if ((ext == ".dpr" || ext == ".lpi" || ext == ".lpr") && it->is_regular_file(ec) &&
            (!FFileFilter || FFileFilter(path)))
            found.push_back(path.lexically_relative(FWorkspace).generic_string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

void TIde::CheckFile(const fs::path& file) const {
    CheckFileAccess(FFileFilter, file, FFileRefusal);
}

void TIde::SetFormStore(std::shared_ptr<TFormStore> store) {
    // The old store lets go of the IDE before it is replaced. A null store is replaced by a
    // TCodeFormStore, so FFormStore stays usable.
    FFormStore->SetSite(nullptr);
    FFormStore = store ? std::move(store) : std::make_shared<TCodeFormStore>();
    FFormStore->SetSite(this);
}

// Projects and modules ---------------------------------------------------------------------------

void TIde::OpenProject(const fs::path& fileOrFolder, bool openUnits) {
    // Counted from the current directory and not from the open project's folder, because that
    // project is about to be closed.
    const fs::path full = host::ResolveFileName(fileOrFolder, fs::current_path());
    CheckFile(full);
    // The new project is read before the other OpenProject closes the current one, so a project
    // that fails to load leaves the current one open.
    OpenProject(fs::is_directory(full) ? TProject::FromFolder(full, FFileFilter)
                                       : TProject::LoadFromFile(full, FFileFilter),
                openUnits);
}

void TIde::OpenProject(TProject project, bool openUnits) {
    CloseProject();
    FProjectProblems.clear();
    const std::string name = project.FileName().string();
    if (SendFileNotification(fnProjectOpening, name))
        return;
    FProject = std::move(project);
    // Databases that its forms name by a relative path are the project's.
    SetDatabaseFolder(FProject->Folder());
    // Before any unit is read: a save that a kill cut off between a unit and its form is
    // finished first, so that the two agree again.
    std::vector<fs::path> folders{FProject->Folder()};
    for (const TProjectUnit& unit : FProject->Units())
        if (std::find(folders.begin(), folders.end(), unit.FileName.parent_path()) == folders.end())
            folders.push_back(unit.FileName.parent_path());
    for (const fs::path& folder : folders)
        if (const std::optional<std::string> done = FinishInterruptedSaves(folder); done && OnNote)
            OnNote(folder.filename().string() + ": " + *done);
    for (const std::string& note : FProject->Notes())
        if (OnNote)
            OnNote(note);
    for (const std::string& problem : FProject->Problems()) {
        FProjectProblems.push_back(problem);
        HandleException(std::make_exception_ptr(EProjectError(problem)));
    }
    if (openUnits) {
        // Holds the store: a notifier may replace the IDE's meanwhile.
        struct TProjectLoad {
            std::shared_ptr<TFormStore> Store;
            explicit TProjectLoad(std::shared_ptr<TFormStore> store) : Store(std::move(store)) {
                Store->BeginProjectLoad();
            }
            ~TProjectLoad() { Store->EndProjectLoad(); }
            TProjectLoad(const TProjectLoad&) = delete;
            TProjectLoad& operator=(const TProjectLoad&) = delete;
        } load(FFormStore);
        // A database that does not answer is waited for once, not once for each dataset.
        TDbOpenBatch databases;
        const std::vector<TProjectUnit> units = FProject->Units();
        for (const TProjectUnit& unit : units) {
            try {
                OpenFile(unit.FileName);
            } catch (const std::exception& e) {
                // A unit whose form cannot be read stays closed; the others open.
                FProjectProblems.push_back(e.what());
                HandleException(std::current_exception());
            } catch (...) {
                FProjectProblems.push_back("Unknown exception");
                HandleException(std::current_exception());
            }
        }
    }
    SendFileNotification(fnProjectOpened, name);
}

void TIde::CloseProject() {
    if (!FProject)
        return;
    SendFileNotification(fnProjectClosing, FProject->FileName().string());
    // The project is still set while its modules close, so names resolve against its folder until
    // the last one is gone.
    CloseAll();
    FProject.reset();
}

void TIde::CloseAll() {
    // Last opened first. A cancel is not asked for: whatever closes everything goes on.
    while (!FModules.empty()) {
        // The last module is fetched anew on each turn, since a notifier may open or close others.
        // FClosing is set before they are told, so that CloseModule refuses this one and the
        // pointer stays good until DestroyModule.
        TModule* module = FModules.back().get();
        module->FClosing = true;
        SendFileNotification(fnFileClosing, module->FileName().string());
        module->Notify(ncModuleDeleted);
        DestroyModule(module);
    }
}

TModule* TIde::FindModule(const fs::path& fileName) const {
    // The index holds resolved full names and compares them letter by letter, so the name has to
    // go through ResolveFileName first.
    auto it = FModuleIndex.find(ResolveFileName(fileName).string());
    return it == FModuleIndex.end() ? nullptr : it->second;
}

std::vector<std::unique_ptr<TModule>>::iterator TIde::Position(const TModule* module) {
    // Searched from the back, where recently opened modules are. The pointer is compared and not
    // followed, so callers may ask about a module that has been destroyed meanwhile; they get
    // end().
    auto it = std::find_if(FModules.rbegin(), FModules.rend(),
                           [module](const auto& m) { return m.get() == module; });
    // base() of a reverse iterator points one past the element found, hence the step back.
    return it == FModules.rend() ? FModules.end() : std::prev(it.base());
}

TModule* TIde::OpenFile(const fs::path& fileName) {
    const fs::path full = ResolveFileName(fileName);
    // A project file may name units anywhere; the filter has the last word on each one.
    CheckFile(full);
    if (TModule* open = FindModule(full)) {
        SendFileNotification(fnFileOpened, full.string());
        return open;
    }
    TProjectUnit unit;
    if (const TProjectUnit* listed = FProject ? FProject->FindUnit(full) : nullptr) {
        unit = *listed;
    } else {
        unit.FileName = full;
        unit.UnitName = full.stem().string();
    }
    if (SendFileNotification(fnFileOpening, full.string()))
        return nullptr;
    auto module = std::make_unique<TModule>(*this, unit, FFormStore->LoadForm(unit));
    for (const std::string& note : FFormStore->TakeNotes())
        if (OnNote)
            OnNote(note);
    module->SetSource(ReadFileText(full).value_or(std::string()));
    TModule* added = AddModule(std::move(module));
    SendFileNotification(fnFileOpened, full.string());
    ShowOpenedForm(added);
    return added;
}

TModule* TIde::OpenModule(const TProjectUnit& unit, std::unique_ptr<TComponent> root) {
    TProjectUnit resolved = unit;
    resolved.FileName = ResolveFileName(unit.FileName);
    if (resolved.UnitName.empty())
        resolved.UnitName = resolved.FileName.stem().string();
    // OpenFile can return the open module, but here the caller brings a root of its own that would
    // have no place, so this is an error.
    if (FindModule(resolved.FileName))
        throw EInvalidOperation("Module " + resolved.FileName.string() + " is open already");
    if (SendFileNotification(fnFileOpening, resolved.FileName.string()))
        return nullptr;
    TModule* added =
        AddModule(std::make_unique<TModule>(*this, std::move(resolved), std::move(root)));
    SendFileNotification(fnFileOpened, added->FileName().string());
    ShowOpenedForm(added);
    return added;
}

TModule* TIde::AddModule(std::unique_ptr<TModule> module) {
    // The index entry comes first because the name is read through module, which is empty after
    // the move. The index only borrows the pointer; FModules owns the module.
    FModuleIndex.emplace(module->FileName().string(), module.get());
    FModules.push_back(std::move(module));
    return FModules.back().get();
}

void TIde::ShowOpenedForm(TModule* module) {
    // A form's designer opens with its window shown and active, as the original's does: after
    // the file-opened notification, so that whoever tracks modules hears the form selected.
    // A notifier may have closed the module meanwhile.
    if (Position(module) == FModules.end())
        return;
    // A module without a designer has no window to show.
    TFormDesigner* designer = module->Designer();
    if (!designer)
        return;
    if (TCustomForm* window = designer->DataModuleWindow()) {
        // A data module's window opens behind the forms, so that opening a project leaves its
        // forms in front and active; activating the module brings the window forward.
        TCustomForm* wasActive = ScreenInstance()->ActiveForm();
        // Showing the window activates it, and ActiveFormChanged would then make it the active
        // designer. The flag suppresses that, and it is cleared on the error path too, or later
        // activations would go unheard.
        FActivating = true;
        try {
            window->SetVisible(true); // which activates it
            window->SendToBack();
            if (wasActive && wasActive != window)
                wasActive->Activate();
        } catch (...) {
            FActivating = false;
            throw;
        }
        FActivating = false;
    } else if (controlops::IsContainer(&designer->Root())) {
        ActivateDesigner(designer);
    }
}

bool TIde::CloseModule(TModule* module) {
    auto it = Position(module);
    // Refuses a module that is not in the list and one that is closing already, which stops a
    // notifier from closing the same module a second time.
    if (it == FModules.end() || module->FClosing)
        return false;
    // Here, unlike in CloseAll, a notifier's cancel counts. FClosing is set only after the answer,
    // so a module that was kept open can be closed later.
    if (SendFileNotification(fnFileClosing, module->FileName().string()))
        return false;
    module->FClosing = true;
    module->Notify(ncModuleDeleted);
    DestroyModule(module);
    return true;
}

bool TIde::CloseFile(const fs::path& fileName) {
    TModule* module = FindModule(fileName);
    return module && CloseModule(module);
}

void TIde::DestroyModule(TModule* module) {
    // Looked up here and not passed in as a position, because the notifications sent before may
    // have changed FModules.
    auto it = Position(module);
    if (it == FModules.end())
        return;
    FModuleIndex.erase(module->FileName().string());
    // Taken out of both lists before it is destroyed at the end of the method, so that code run by
    // its destruction no longer finds it there.
    std::unique_ptr<TModule> doomed = std::move(*it);
    FModules.erase(it);
}

void TIde::SaveModule(TModule* module, const std::optional<fs::path>& newName) {
    const fs::path oldName = module->FileName();
    const fs::path target = newName ? ResolveFileName(*newName) : oldName;
    const bool renamed = target != oldName;
    CheckFile(target);
    if (renamed && FindModule(target))
        throw EInvalidOperation("A module named " + target.string() + " is open already");
    module->Notify(ncBeforeSave);
    TProjectUnit unit = module->Unit();
    unit.FileName = target;
    unit.UnitName = target.stem().string();
    if (TComponent* root = module->Root())
        module->SetSource(FFormStore->UnitSourceToSave(*root, unit, module->Source()));
    // The unit declares the form's fields: both files change together or neither does.
    TFileSaveSet files;
    if (!module->Source().empty())
        files.Add(target, module->Source());
    if (TComponent* root = module->Root()) {
        module->Notify(ncFormSaving);
        FFormStore->SaveForm(*root, unit, files);
    }
    files.Commit();
    if (renamed) {
        if (FProject)
            FProject->RenameUnit(oldName, unit.FileName);
        FModuleIndex.erase(oldName.string());
        module->SetFileName(target);
        FModuleIndex.emplace(target.string(), module);
    }
    module->SetModified(false);
    if (OnSaved)
        OnSaved(*module);
    module->Notify(ncAfterSave);
    // A change that went by the designer shows in the forms built on this one now.
    if (!renamed)
        RebuildOn(*module);
    if (renamed)
        module->Notify(ncModuleRenamed);
}

void TIde::SaveAll() {
    // Saving opens and closes nothing, so the list stays as it is meanwhile.
    for (const auto& module : FModules)
        if (module->Modified() || SaveWouldChange(*module))
            SaveModule(module.get());
}

bool TIde::SaveWouldChange(const TModule& module) const {
    TComponent* root = module.Root();
    std::string source = module.Source();
    if (root)
        source = FFormStore->UnitSourceToSave(*root, module.Unit(), source);
    if (!source.empty() && ReadFileText(module.FileName()) != source)
        return true;
    return root && FFormStore->FormFileDiffers(*root, module.Unit());
}

// Designers -----------------------------------------------------------------------------------

TComponent* TIde::FindModuleRoot(std::string_view name) const {
    // Names are compared without regard to case; if two roots share a name, the one opened first
    // is found.
    for (const auto& module : FModules)
        if (TComponent* root = module->Root(); root && SameText(root->Name(), name))
            return root;
    return nullptr;
}

std::vector<TComponent*> TIde::OpenRoots() const {
    std::vector<TComponent*> roots;
    for (const auto& module : FModules)
        if (TComponent* root = module->Root())
            roots.push_back(root);
    return roots;
}

TFormDesigner* TIde::DesignerHolding(const TComponent* component) const {
    if (!component)
        return nullptr;
    TFormDesigner* designer = TFormDesigner::OfRoot(component);
    if (!designer)
        designer = TFormDesigner::OfRoot(component->Owner());
    // Another IDE's designers are not this one's to hand out.
    return designer && &designer->Module().Ide() == this ? designer : nullptr;
}

void TIde::ActivateDesigner(TFormDesigner* designer) {
    // The window changes below would call ActiveFormChanged; the flag holds it off, and
    // DesignerActivated is called once at the end instead.
    FActivating = true;
    try {
        // A data module's designer window comes forward in its place.
        if (TCustomForm* window = designer->Window()) {
            window->Show();
            window->Activate();
        } else {
            controlops::BringToFront(&designer->Root());
        }
    } catch (...) {
        FActivating = false;
        throw;
    }
    FActivating = false;
    DesignerActivated(designer);
}

void TIde::ActiveFormChanged() {
    if (FActivating)
        return;
    // With no active form, or one that belongs to no designer, FActiveDesigner stays as it was. A
    // click on the main window's menu therefore still acts on the form last worked on.
    const TComponent* active = ScreenInstance()->ActiveForm();
    if (!active)
        return;
    // From the last opened: the form that comes to the front is mostly a recent one.
    for (auto it = FModules.rbegin(); it != FModules.rend(); ++it)
        if (TFormDesigner* designer = (*it)->Designer(); designer && designer->Window() == active) {
            DesignerActivated(designer);
            return;
        }
}

void TIde::DesignerActivated(TFormDesigner* designer) {
    // Set before the notification, so a notifier that asks for the active designer gets the new
    // one.
    FActiveDesigner = designer;
    designer->Module().Notify(ncFormSelected);
    RefreshInspector();
}

void TIde::SelectionChanged(TFormDesigner* designer) {
    if (designer != FActiveDesigner || !FInspectorWindow)
        return;
    // Once per user action: an add selects each control it makes.
    FInspectorStale = true;
    // Outside a dispatch there is no end of action to do the refresh, so it is done at once.
    if (FDispatchDepth == 0)
        RefreshInspector();
}

void TIde::DesignerChanged(const TFormDesigner* designer) {
    if (!FFieldsEditor || &FFieldsEditor->Designer() != designer)
        return;
    FFieldsEditorStale = true;
    if (FDispatchDepth == 0)
        RefreshFieldsEditor();
}

void TIde::RefreshFieldsEditor() {
    FFieldsEditorStale = false;
    if (FFieldsEditor)
        FFieldsEditor->Refresh();
}

void TIde::RefreshInspector() {
    // Cleared first, so that a selection change made during the refresh marks the inspector stale
    // again and is not lost.
    FInspectorStale = false;
    if (FInspectorWindow)
        FInspectorWindow->Refresh();
}

namespace {

// Searches depth first, testing an item before what lies beneath it; the first match in menu order
// wins when two items share a key.
TMenuItem* FindShortCut(TMenuItem* item, int shortCut) {
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem* sub = item->Items(i);
        if (sub->ShortCut() == shortCut)
            return sub;
        if (TMenuItem* deeper = FindShortCut(sub, shortCut))
            return deeper;
    }
    return nullptr;
}

} // namespace

bool TIde::RunShortCut(int shortCut) {
    // Ctrl+Y works as a second key for Redo, whose menu item has Ctrl+Shift+Z.
    if (shortCut == (scCtrl | 'Y'))
        shortCut = scCtrl | scShift | 'Z';
    // The selection, the clipboard or the history may have changed since the last update, and
    // AvailableInChain below must judge by the present state.
    FEditMenu->Update();
    TMenuItem* item = FindShortCut(FMainWindow->MainMenu()->Items(), shortCut);
    // An item that is not available or has no handler is passed over. True tells the caller that
    // the key was used, false that it is free for something else.
    if (item && item->AvailableInChain() && item->OnClick) {
        item->Click();
        FEditMenu->Update();
        return true;
    }
    // Saving before the File menu has a command of its own: the module of the active designer.
    if (shortCut == (scCtrl | 'S') && FActiveDesigner) {
        SaveModule(&FActiveDesigner->Module());
        return true;
    }
    return false;
}

void TIde::ShowAlignmentPalette() {
    if (!FAlignmentPalette)
        FAlignmentPalette = CreateForm<TAlignmentPalette>(FMainWindow.get(), *this);
    FAlignmentPalette->Update();
    FAlignmentPalette->Show();
    FAlignmentPalette->BringToFront();
}

void TIde::DesignerContextMenu(TFormDesigner* designer, TControl* at, TPoint screen) {
    if (designer != FActiveDesigner)
        ActivateDesigner(designer);
    FDesignerMenu->Popup(at, screen);
}

std::string TIde::PaletteChoice() const {
    return FPaletteBar ? FPaletteBar->Chosen() : std::string();
}

void TIde::PaletteCancel() {
    if (FPaletteBar)
        FPaletteBar->Choose({}, false);
}

void TIde::PaletteUsed() {
    if (FPaletteBar)
        FPaletteBar->Used();
}

std::vector<TFormDesigner*> TIde::Designers() const {
    std::vector<TFormDesigner*> designers;
    for (const auto& module : FModules)
        if (TFormDesigner* designer = module->Designer())
            designers.push_back(designer);
    return designers;
}

void TIde::DesignerGone(TFormDesigner* designer) {
    // Drops the pointer before it can dangle, and refreshes the inspector so that it no longer
    // shows this designer's components.
    if (FActiveDesigner == designer) {
        FActiveDesigner = nullptr;
        RefreshInspector();
    }
}

// Tools notifiers ---------------------------------------------------------------------------

bool TIde::AcceptsNotifier(const TModule*) const {
    return true;
}

bool TIde::AddToolsNotifier(TIAddInNotifier* notifier) {
    return AcceptsNotifier(nullptr) && FToolsNotifiers.Add(notifier);
}

bool TIde::RemoveToolsNotifier(TIAddInNotifier* notifier) {
    return FToolsNotifiers.Remove(notifier);
}

bool TIde::SendFileNotification(TFileNotification code, const std::string& fileName) {
    // One flag is handed to the notifiers in turn, so a later one can overturn an earlier one's
    // answer. Callers that cannot be stopped ignore the result.
    bool cancel = false;
    FToolsNotifiers.ForEach([&](TIAddInNotifier* n) {
        // A notifier that throws is reported, and the others are still told.
        try {
            n->FileNotification(code, fileName, cancel);
        } catch (...) {
            HandleException(std::current_exception());
        }
    });
    return cancel;
}

// Packages ---------------------------------------------------------------------------------

void TIde::InstallPackage(const fs::path& fileName) {
    const fs::path full = host::ResolveFileName(fileName, fs::current_path());
    for (const auto& package : FPackages)
        if (package->FileName() == full)
            throw EInvalidOperation("Package " + full.string() + " is installed already");
    auto package = std::make_unique<TPackage>(full);
    FInstalling = package.get();
    FMenuLinks->SetInstallingTag(package.get());
    try {
        package->CallRegister();
    } catch (...) {
        FInstalling = nullptr;
        FMenuLinks->SetInstallingTag(nullptr);
        UnloadPackage(*package);
        throw;
    }
    FInstalling = nullptr;
    FMenuLinks->SetInstallingTag(nullptr);
    FPackages.push_back(std::move(package));
    FPaletteBar->Rebuild();
    SendFileNotification(fnPackageInstalled, full.string());
}

bool TIde::UninstallPackage(const fs::path& fileName) {
    const fs::path full = host::ResolveFileName(fileName, fs::current_path());
    auto it = std::find_if(FPackages.begin(), FPackages.end(),
                           [&](const auto& p) { return p->FileName() == full; });
    if (it == FPackages.end())
        return false;
    SendFileNotification(fnPackageUninstalled, full.string());
    std::unique_ptr<TPackage> package = std::move(*it);
    FPackages.erase(it);
    UnloadPackage(*package);
    FPaletteBar->Rebuild();
    return true;
}

std::vector<fs::path> TIde::InstalledPackages() const {
    std::vector<fs::path> names;
    for (const auto& package : FPackages)
        names.push_back(package->FileName());
    return names;
}

void TIde::ExpertRegistered(TIExpert* expert) {
    // An expert registered outside InstallPackage belongs to no package and is freed by
    // FreeLooseExperts.
    if (FInstalling)
        FInstalling->Experts.push_back(expert);
    else
        FLooseExperts.push_back(expert);
}

void TIde::UnloadPackage(TPackage& package) {
    while (!package.Experts.empty()) {
        // The last registered goes first. It leaves the list before Free is called, so an expert
        // that throws is reported once and the loop moves on.
        TIExpert* expert = package.Experts.back();
        package.Experts.pop_back();
        try {
            expert->Free();
        } catch (...) {
            HandleException(std::current_exception());
        }
    }
    // Comes after the experts have gone, since they may take back their own notifiers and menu
    // items; what remains counts as left behind.
    DropLeftovers(package);
}

void TIde::DropLeftovers(const TPackage& package) {
    // Ownership is judged by the notifier object itself, so leftovers are found without a record
    // of who registered them.
    auto belongs = [&package](const TInterface* intf) { return package.OwnsObject(intf); };
    int dropped = static_cast<int>(FToolsNotifiers.Extract(belongs).size());
    for (const auto& module : FModules)
        dropped += module->DropNotifiers(belongs);
    const std::string name = package.FileName().filename().string();
    // Leftovers are reported and not thrown, so unloading goes on to the end.
    if (dropped > 0)
        HandleException(
            std::make_exception_ptr(Exception("Package " + name + " left " + IntToStr(dropped) +
                                              " notifier(s) registered when it was unloaded")));
    // Finds menu items by the tag set during installation or by whether their code lies in the
    // package, which also catches items added later.
    const int items = FMenuLinks->DestroyInserted(
        &package, [&package](const void* code) { return package.OwnsCode(code); });
    if (items > 0)
        HandleException(std::make_exception_ptr(
            Exception("Package " + name + " left " + IntToStr(items) +
                      " menu item(s) in the IDE's menus when it was unloaded")));
}

void TIde::FreeLooseExperts() {
    while (!FLooseExperts.empty()) {
        TIExpert* expert = FLooseExperts.back();
        // As in UnloadPackage, taken off the list before it is freed, so a failing expert cannot
        // hold up the loop.
        FLooseExperts.pop_back();
        try {
            expert->Free();
        } catch (...) {
            HandleException(std::current_exception());
        }
    }
}

std::vector<TIExpert*> TIde::Experts() const {
    std::vector<TIExpert*> all;
    // Packages' experts come first, in order of installation, and the loose ones after them.
    for (const auto& package : FPackages)
        all.insert(all.end(), package->Experts.begin(), package->Experts.end());
    all.insert(all.end(), FLooseExperts.begin(), FLooseExperts.end());
    return all;
}

// Errors ---------------------------------------------------------------------------------------

void TIde::HandleException(std::exception_ptr error) {
    // The text is kept in FErrors in either case; OnError, when set, replaces the application's
    // message box.
    auto report = [this](const std::exception& e, const char* className) {
        FErrors.emplace_back(e.what());
        if (OnError)
            OnError(e);
        else
            ApplicationInstance()->ShowException(className, e.what());
    };
    try {
        // Rethrowing is the way to get back the type behind the pointer, which must not be null.
        // Exception is caught before std::exception because it derives from it and knows its own
        // class name.
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        report(e, e.ClassName());
    } catch (const std::exception& e) {
        report(e, "Exception");
    } catch (...) {
        report(Exception("Unknown exception"), "Exception");
    }
}

} // namespace host
