// The commands that drive the IDE and its project.

#include "app/script/commandset.h"
#include "app/script/session.h"
#include "app/script/targets.h"

#include "host/designer/designer.h"
#include "host/ide/ide.h"
#include "host/ide/mainwindow.h"

#include "platform/app/presenters.h"
#include "platform/controls/form.h"
#include "platform/controls/menu.h"
#include "platform/rtl/sysutils.h"

#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace app::cmd {

namespace {

// Paths in a script count from the working folder, as a shell's do.
fs::path FromWorkingFolder(const std::string& path) {
    // The path is taken from the current folder and "." and ".." are folded by text alone, so the
    // file need not exist yet and symbolic links are not followed: in /w/a, "../b/x.dpr" becomes
    // /w/b/x.dpr.
    return fs::absolute(fs::path(path)).lexically_normal();
}

} // namespace

void Start(TSession& s, const TArgs&) {
    s.Start();
}

void Open(TSession& s, const TArgs& a) {
    if (a[0] == "demo") {
        s.OpenDemo(a.size() > 1 ? std::optional(FromWorkingFolder(a[1])) : std::nullopt);
    } else {
        if (a.size() > 1)
            throw ECommandError("usage: open PATH | demo [DIR]");
        const std::vector<std::string> problems = s.OpenProject(FromWorkingFolder(a[0]));
        s.OfferRecoveredChanges();
        RequireWholeProject(problems);
    }
}

void Close(TSession& s, const TArgs& a) {
    if (!s.CloseModule(s.RequireModule(a[0])))
        throw ECommandError("closing '" + a[0] + "' was cancelled");
}

void SaveAs(TSession& s, const TArgs& a) {
    s.SaveModuleAs(s.RequireModule(a[0]), FromWorkingFolder(a[1]));
}

void Save(TSession& s, const TArgs&) {
    s.SaveAll();
}

void Project(TSession& s, const TArgs&) {
    // RunningIde may give null, which counts as no project; Ide() would create an IDE just to
    // answer the question.
    const host::TProject* project = s.RunningIde() ? s.RunningIde()->Project() : nullptr;
    if (!project)
        throw ECommandError("no project is open");
    s.Out() << project->FileName().string() << '\n';
}

void Activate(TSession& s, const TArgs& a) {
    s.Activate(RequireForm(a[0]));
}

void Pick(TSession& s, const TArgs& a) {
    host::TModule* module = s.ModuleOfForm(a[0]);
    if (!module || !module->Designer())
        throw ECommandError("no designed form or data module named '" + a[0] + "'");
    host::TFormDesigner& designer = *module->Designer();
    // Names are resolved before the selection is touched, so one that fails leaves it as it was.
    // With the form's name alone the list stays empty.
    std::vector<TComponent*> picked;
    for (std::size_t i = 1; i < a.size(); ++i)
        picked.push_back(&RequireDesignedComponent(designer, a[i]));
    s.Pick(designer, picked);
}

void MoveWindow(TSession& s, const TArgs& a) {
    // A minimum and a maximum cannot rule out a count between them: four words are a width without
    // its height, as in "movewin Main 10 20 300".
    if (a.size() == 4)
        throw ECommandError("usage: movewin WINDOW LEFT TOP [WIDTH HEIGHT]");
    TCustomForm& form = RequireForm(a[0]);
    const int left = CoordArg(a[1], "LEFT");
    const int top = CoordArg(a[2], "TOP");
    if (a.size() == 3) {
        s.MoveWindow(form, left, top);
        return;
    }
    // Read ahead of the call because C++ leaves the order of evaluating arguments open; this way
    // WIDTH's error comes before HEIGHT's.
    const int width = CoordArg(a[3], "WIDTH");
    s.MoveWindow(form, left, top, width, CoordArg(a[4], "HEIGHT"));
}

void CloseWindow(TSession& s, const TArgs& a) {
    s.CloseWindow(RequireForm(a[0]));
}

void Menu(TSession& s, const TArgs& a) {
    // The IDE's own window, whatever else is named like it.
    TCustomForm* main = s.Ide().MainWindow();
    if (!main)
        throw ECommandError("no window named 'AppBuilder'");
    if (!main->Menu())
        throw ECommandError("the IDE has no main menu");
    TMenuItem* item = main->Menu()->Items();
    // Goes down one menu level for each part between bars. "File|Exit" finds the bar at 4, matches
    // "File", sets from to 5, then finds no bar and takes the rest, "Exit", as the last part.
    std::size_t from = 0;
    const std::string& path = a[0];
    while (true) {
        const std::size_t bar = path.find('|', from);
        const std::string caption = path.substr(from, bar == std::string::npos ? bar : bar - from);
        TMenuItem* next = nullptr;
        for (int i = 0; i < item->Count() && !next; ++i)
            if (MatchesCaption((*item)[i]->Caption(), caption))
                next = (*item)[i];
        if (!next)
            throw ECommandError("the IDE's menu has no command '" + path + "'");
        item = next;
        if (bar == std::string::npos)
            break;
        from = bar + 1;
    }
    s.RunMenuItem(*item);
}

void Answer(TSession& s, const TArgs& a) {
    static const std::map<std::string, int> kAnswers = {
        {"ok", IDOK},       {"cancel", IDCANCEL}, {"yes", IDYES},       {"no", IDNO},
        {"abort", IDABORT}, {"retry", IDRETRY},   {"ignore", IDIGNORE},
    };
    // The words are all translated before one is queued, so "answer yes maybe" fails without
    // leaving a stray "yes" for a later message box.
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
    s.Uninstall();
}

void Quit(TSession& s, const TArgs&) {
    s.Quit();
}

} // namespace app::cmd
