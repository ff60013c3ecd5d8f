// The commands that drive the IDE and its project.

#include "app/demo/demoproject.h"
#include "app/script/commandset.h"
#include "app/script/session.h"
#include "app/script/targets.h"

#include "host/designer/designer.h"
#include "host/ide/ide.h"

#include "platform/app/presenters.h"
#include "platform/app/userinput.h"
#include "platform/controls/form.h"
#include "platform/controls/formframe.h"
#include "platform/controls/menu.h"
#include "platform/rtl/sysutils.h"
#include "platform/windows/messages.h"
#include "platform/windows/windowtree.h"

#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace app::cmd {

namespace {

// Paths in a script count from the working folder, as a shell's do.
fs::path FromWorkingFolder(const std::string& path) {
    return fs::absolute(fs::path(path)).lexically_normal();
}

TCustomForm& ShownForm(std::string_view name) {
    TCustomForm& form = RequireForm(name);
    if (!form.Visible())
        throw ECommandError("the window '" + form.Name() + "' is not shown");
    return form;
}

// A point where a click reaches the form itself: its caption bar, else its bare client area,
// wherever no other window covers it.
std::optional<TPoint> UncoveredPointOf(TCustomForm& form) {
    TRect window;
    GetWindowRect(form.Handle(), window);
    std::vector<TPoint> candidates;
    // Not the close box: a click there closes the form.
    const TRect bar = CaptionBarRect(form);
    for (int x = bar.Left + 4; x < bar.Right; x += 8) {
        const TPoint at = Point(x, bar.Top + bar.Height() / 2);
        if (FormHitTest(form, at) == HTCAPTION)
            candidates.push_back(Point(window.Left + at.X, window.Top + at.Y));
    }
    const TPoint origin = form.ClientOrigin();
    for (int y = 2; y < form.ClientHeight(); y += 8)
        for (int x = 2; x < form.ClientWidth(); x += 8)
            candidates.push_back(Point(origin.X + x, origin.Y + y));
    for (const TPoint& p : candidates)
        if (WindowFromPoint(p) == form.Handle())
            return p;
    return std::nullopt;
}

} // namespace

void Start(TSession& s, const TArgs&) {
    s.Start();
}

void Open(TSession& s, const TArgs& a) {
    host::TIde& ide = s.Ide();
    if (a[0] == "demo") {
        fs::path folder = a.size() > 1                      ? FromWorkingFolder(a[1])
                          : !s.Options().DemoFolder.empty() ? s.Options().DemoFolder
                                                            : FreshDemoFolder();
        ide.OpenProject(WriteDemoProject(folder));
    } else {
        if (a.size() > 1)
            throw ECommandError("usage: open PATH | demo [DIR]");
        ide.OpenProject(FromWorkingFolder(a[0]));
    }
}

void Close(TSession& s, const TArgs& a) {
    host::TModule& module = RequireModule(s, a[0]);
    if (!s.Ide().CloseModule(&module))
        throw ECommandError("closing '" + a[0] + "' was cancelled");
}

void SaveAs(TSession& s, const TArgs& a) {
    host::TModule& module = RequireModule(s, a[0]);
    s.Ide().SaveModule(&module, FromWorkingFolder(a[1]));
}

void Save(TSession& s, const TArgs&) {
    host::TIde& ide = s.Ide();
    // Saving may open nothing and close nothing, so the list stays as it is meanwhile.
    for (const auto& module : ide.Modules())
        if (ModuleChanged(s, *module))
            ide.SaveModule(module.get());
}

void Project(TSession& s, const TArgs&) {
    const host::TProject* project = s.RunningIde() ? s.RunningIde()->Project() : nullptr;
    if (!project)
        throw ECommandError("no project is open");
    s.Out() << project->FileName().string() << '\n';
}

void Activate(TSession&, const TArgs& a) {
    TCustomForm& form = ShownForm(a[0]);
    const std::optional<TPoint> point = UncoveredPointOf(form);
    if (!point)
        throw ECommandError("the window '" + form.Name() + "' is covered by other windows");
    UserInput::Click(*point);
}

void Pick(TSession& s, const TArgs& a) {
    host::TModule* module = ModuleOfForm(s, a[0]);
    if (!module || !module->Designer())
        throw ECommandError("no designed form or data module named '" + a[0] + "'");
    host::TFormDesigner* designer = module->Designer();
    std::vector<TComponent*> picked;
    for (std::size_t i = 1; i < a.size(); ++i) {
        TComponent* c = SameText(a[i], designer->Root().Name()) ? &designer->Root()
                                                                : designer->FindComponent(a[i]);
        if (!c)
            throw ECommandError("'" + designer->Root().Name() + "' has no component named '" +
                                a[i] + "'");
        picked.push_back(c);
    }
    host::TIde* ide = s.RunningIde();
    UserInput::Perform("pick in " + a[0], [ide, root = &designer->Root(), picked] {
        // The module may have closed meanwhile: find its designer again.
        host::TFormDesigner* d = ide->DesignerHolding(root);
        if (!d || &d->Root() != root)
            return;
        d->ClearSelection();
        for (TComponent* c : picked)
            d->AddToSelection(c);
    });
}

void MoveWindow(TSession&, const TArgs& a) {
    if (a.size() == 4)
        throw ECommandError("usage: movewin WINDOW LEFT TOP [WIDTH HEIGHT]");
    TCustomForm& form = RequireForm(a[0]);
    const int left = IntArg(a[1], "LEFT");
    const int top = IntArg(a[2], "TOP");
    const int width = a.size() > 3 ? IntArg(a[3], "WIDTH") : form.Width();
    const int height = a.size() > 3 ? IntArg(a[4], "HEIGHT") : form.Height();
    TControlTarget target(&form);
    UserInput::Perform("move " + form.Name(), [target, left, top, width, height] {
        if (TControl* c = target.Resolve())
            c->SetBounds(left, top, width, height);
    });
}

void CloseWindow(TSession&, const TArgs& a) {
    UserInput::CloseForm(&ShownForm(a[0]));
}

void Menu(TSession& s, const TArgs& a) {
    s.Ide();
    TCustomForm& main = RequireForm("AppBuilder");
    if (!main.Menu())
        throw ECommandError("the IDE has no main menu");
    TMenuItem* item = main.Menu()->Items();
    std::size_t from = 0;
    const std::string& path = a[0];
    while (true) {
        const std::size_t bar = path.find('|', from);
        const std::string caption =
            BareCaption(path.substr(from, bar == std::string::npos ? bar : bar - from));
        TMenuItem* next = nullptr;
        for (int i = 0; i < item->Count() && !next; ++i)
            if (SameText(BareCaption((*item)[i]->Caption()), caption))
                next = (*item)[i];
        if (!next)
            throw ECommandError("the IDE's menu has no command '" + path + "'");
        item = next;
        if (bar == std::string::npos)
            break;
        from = bar + 1;
    }
    UserInput::RunMenuItem(item);
}

void Answer(TSession& s, const TArgs& a) {
    static const std::map<std::string, int> kAnswers = {
        {"ok", IDOK},       {"cancel", IDCANCEL}, {"yes", IDYES},       {"no", IDNO},
        {"abort", IDABORT}, {"retry", IDRETRY},   {"ignore", IDIGNORE},
    };
    std::vector<int> ids;
    for (const std::string& word : a) {
        const auto it = kAnswers.find(LowerCase(word));
        if (it == kAnswers.end())
            throw ECommandError("'" + word + "' is no answer of a message box");
        ids.push_back(it->second);
    }
    for (const int id : ids)
        s.QueueAnswer(id);
}

void Uninstall(TSession& s, const TArgs&) {
    host::TIde& ide = s.Ide();
    const std::vector<fs::path> installed = ide.InstalledPackages();
    // Last installed first, as the IDE takes them down.
    for (auto it = installed.rbegin(); it != installed.rend(); ++it)
        ide.UninstallPackage(*it);
}

void Quit(TSession& s, const TArgs&) {
    s.Quit();
}

} // namespace app::cmd
