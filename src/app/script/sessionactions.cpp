// The session's actions on the IDE, its project, its windows and its designers, and what the
// session holds.

#include "app/demo/demofolder.h"
#include "app/demo/demoproject.h"
#include "app/script/session.h"
#include "app/script/targets.h"

#include "formtext/formwriter.h"
#include "host/designer/designer.h"
#include "host/formfile/formbinding.h"
#include "host/formfile/formfilestore.h"
#include "host/ide/designermenu.h"
#include "host/ide/ide.h"

#include "platform/app/userinput.h"
#include "platform/classes/component.h"
#include "platform/controls/form.h"
#include "platform/controls/formframe.h"
#include "platform/controls/menu.h"
#include "platform/rtl/filetext.h"
#include "platform/rtl/sysutils.h"
#include "platform/windows/messages.h"
#include "platform/windows/windowtree.h"

namespace fs = std::filesystem;

namespace app {

namespace {

// Looked at when the action is called, not when its input runs, so a hidden window fails the
// command before anything is queued for it.
void RequireShown(const TCustomForm& form) {
    if (!form.Visible())
        throw ECommandError("the window '" + form.Name() + "' is not shown");
}

// A point where a click reaches the form itself: its caption bar, else its bare client area,
// wherever no other window covers it.
std::optional<TPoint> UncoveredPointOf(TCustomForm& form) {
    // The caption bar's points are relative to the window's corner, while WindowFromPoint and the
    // click need screen coordinates: with the window at 200,100 the point 12,10 is tried as
    // 212,110.
    TRect window;
    GetWindowRect(form.Handle(), window);
    std::vector<TPoint> candidates;
    // Not the close box: a click there closes the form.
    const TRect bar = CaptionBarRect(form);
    // Caption points are collected before any client points, and the first one that passes wins,
    // so the client area is used only when no sampled caption point is free.
    for (int x = bar.Left + 4; x < bar.Right; x += 8) {
        const TPoint at = Point(x, bar.Top + bar.Height() / 2);
        if (FormHitTest(form, at) == HTCAPTION)
            candidates.push_back(Point(window.Left + at.X, window.Top + at.Y));
    }
    const TPoint origin = form.ClientOrigin();
    for (int y = 2; y < form.ClientHeight(); y += 8)
        for (int x = 2; x < form.ClientWidth(); x += 8)
            candidates.push_back(Point(origin.X + x, origin.Y + y));
    // A child window on the form has a handle of its own, so a client point over such a control is
    // rejected just like one under another form. The click therefore cannot press a button by
    // accident.
    for (const TPoint& p : candidates)
        if (WindowFromPoint(p) == form.Handle())
            return p;
    return std::nullopt;
}

} // namespace

// An IDE already running without packages, as Ide() starts it for another action, is accepted
// here; only installed packages make this fail.
void TSession::Start() {
    host::TIde& ide = Ide();
    if (!ide.InstalledPackages().empty())
        throw ECommandError("the IDE has started already: its packages are installed");
    for (const std::filesystem::path& package : FOptions.Packages)
        ide.InstallPackage(package);
}

// The separator goes before each problem but the first: "a" and "b" give "the project did not open
// whole: a; b".
std::string ProjectProblemsText(const std::vector<std::string>& problems) {
    if (problems.empty())
        return {};
    std::string text = "the project did not open whole: ";
    for (std::size_t i = 0; i < problems.size(); ++i)
        text += (i ? "; " : "") + problems[i];
    return text;
}

void RequireWholeProject(const std::vector<std::string>& problems) {
    if (!problems.empty())
        throw ECommandError(ProjectProblemsText(problems));
}

// A refused opening raises, but modules that failed to open do not: they are handed back as text,
// and a caller that must fail on them passes the list to RequireWholeProject.
std::vector<std::string> TSession::OpenProject(const fs::path& fileOrFolder) {
    if (!Ide().QueryOpenProject(fileOrFolder))
        throw ECommandError("opening '" + fileOrFolder.string() + "' was cancelled");
    return Ide().ProjectProblems();
}

fs::path TSession::OpenDemo(const std::optional<fs::path>& folder) {
    host::TIde& ide = Ide();
    // Asked before the demo's files are written: a cancel leaves everything as it was.
    if (!ide.QueryCloseAll())
        throw ECommandError("opening the demo project was cancelled");
    // The folder named by the caller wins over the options' folder, and a temporary one is made
    // only when both are absent.
    fs::path into;
    if (folder) {
        into = *folder;
    } else if (!FOptions.DemoFolder.empty()) {
        into = FOptions.DemoFolder;
    } else {
        // The session owns the temporary folder, so it outlives this call. FDemoFolders is
        // declared before FIde, and members are destroyed in reverse order, so the folder cannot
        // go before the IDE that has its files open.
        FDemoFolders.push_back(std::make_unique<TTempDemoFolder>());
        into = FDemoFolders.back()->Path();
    }
    const fs::path project = WriteDemoProject(into);
    // OpenProject, not QueryOpenProject: the closing prompts were answered above, before the files
    // were written.
    ide.OpenProject(project);
    return project;
}

// A cancel is returned as false here, whereas OpenProject raises it; the caller decides whether it
// is a failure.
bool TSession::CloseModule(host::TModule& module) {
    return Ide().QueryCloseModule(&module);
}

void TSession::SaveModuleAs(host::TModule& module, const fs::path& file) {
    Ide().SaveModule(&module, file);
}

void TSession::SaveAll() {
    Ide().SaveAll();
}

void TSession::Uninstall() {
    host::TIde& ide = Ide();
    // A copy, so that the loop does not walk the IDE's own list while packages are being taken off
    // it. With A, B and C installed, the order is C, B, A.
    const std::vector<fs::path> installed = ide.InstalledPackages();
    // Last installed first, as the IDE takes them down.
    for (auto it = installed.rbegin(); it != installed.rend(); ++it)
        ide.UninstallPackage(*it);
}

void TSession::Quit() {
    // File|Exit's prompts first; its end comes back here through OnExit.
    if (FIde && !FQuitting && !FIde->Exit())
        throw ECommandError("quitting was cancelled");
    // A cancelled exit raises above, before these are set. Once FQuitting is set, or when no IDE
    // runs, there is no prompt left to ask.
    FQuitting = true;
    FStopping = true;
}

void TSession::Activate(TCustomForm& form) {
    RequireShown(form);
    // The point is found from the windows as they stand at this call, while the click is carried
    // out later at that fixed place on the screen.
    const std::optional<TPoint> point = UncoveredPointOf(form);
    if (!point)
        throw ECommandError("the window '" + form.Name() + "' is covered by other windows");
    UserInput::Click(*point);
}

void TSession::Pick(host::TFormDesigner& designer, const std::vector<TComponent*>& components) {
    host::TIde* ide = RunningIde();
    TComponent* root = &designer.Root();
    // The queued step keeps the root's address and uses it only to look up and compare. If no
    // designer has it as its root any more, the step does nothing and reports nothing.
    UserInput::Perform("pick in " + root->Name(), [ide, root, components] {
        // The module may have closed meanwhile: find its designer again.
        host::TFormDesigner* d = ide ? ide->DesignerHolding(root) : nullptr;
        if (!d || &d->Root() != root)
            return;
        // Cleared first, so the given components replace the old selection instead of joining it.
        d->ClearSelection();
        for (TComponent* c : components)
            d->AddToSelection(c);
    });
}

// The size is read now, not when the move is carried out.
void TSession::MoveWindow(TCustomForm& form, int left, int top) {
    MoveWindow(form, left, top, form.Width(), form.Height());
}

void TSession::MoveWindow(TCustomForm& form, int left, int top, int width, int height) {
    // The target is resolved again when the step runs; a form that is gone by then is passed over.
    TControlTarget target(&form);
    UserInput::Perform("move " + form.Name(), [target, left, top, width, height] {
        if (TControl* c = target.Resolve())
            c->SetBounds(left, top, width, height);
    });
}

void TSession::CloseWindow(TCustomForm& form) {
    RequireShown(form);
    UserInput::CloseForm(&form);
}

void TSession::RunMenuItem(TMenuItem& item) {
    UserInput::RunMenuItem(&item);
}

void TSession::RunPopupItem(TControl& control, TMenuItem& item) {
    if (FIde && item.GetParentMenu() == FIde->DesignerMenu().Menu()) {
        RunDesignerMenuItem(control, item);
        return;
    }
    UserInput::RunPopupItem(&control, &item);
}

host::TModule* TSession::ModuleOfForm(std::string_view formName) const {
    if (!FIde)
        return nullptr;
    // The first module that matches wins, and case is ignored: "mainform" finds MainForm. Modules
    // without a root are skipped.
    for (const auto& module : FIde->Modules())
        if (TComponent* root = module->Root();
            root && SameText(root->Name(), std::string(formName)))
            return module.get();
    return nullptr;
}

host::TModule* TSession::FindModule(std::string_view name) const {
    if (!FIde)
        return nullptr;
    // The order of the searches decides when names clash: a unit name beats a form name, which
    // beats a file name, and the IDE's own lookup comes last.
    const std::string wanted(name);
    for (const auto& module : FIde->Modules())
        if (SameText(module->Unit().UnitName, wanted))
            return module.get();
    if (host::TModule* module = ModuleOfForm(name))
        return module;
    // Paths are compared exactly, case included, unlike the names above: either the bare file name
    // or the whole path as the module holds it.
    for (const auto& module : FIde->Modules())
        if (module->FileName().filename() == wanted || module->FileName() == wanted)
            return module.get();
    return FIde->FindModule(wanted);
}

host::TModule& TSession::RequireModule(std::string_view name) const {
    if (host::TModule* module = FindModule(name))
        return *module;
    throw ECommandError("no open module named '" + std::string(name) + "'");
}

// Both branches sync before writing, since the document would otherwise lack values changed since
// the last sync. The method is const, yet it brings the store's own binding up to date.
std::string TSession::FormFileText(TComponent& root) const {
    if (TFormBinding* binding = FFormStore->BindingOf(&root)) {
        binding->Sync();
        return WriteFormText(binding->Document());
    }
    // A binding of its own, for this once: the window's components are only read.
    std::unique_ptr<TFormBinding> binding = TFormBinding::Adopt(
        root, FormFlavour::Delphi, root.ClassName(), [](std::string_view) { return nullptr; });
    binding->Sync();
    return WriteFormText(binding->Document());
}

bool TSession::ModuleChanged(const host::TModule& module) const {
    return FIde && FIde->SaveWouldChange(module);
}

} // namespace app
