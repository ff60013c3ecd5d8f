// The commands that print what the session shows.

#include "app/script/commandset.h"
#include "app/script/json.h"
#include "app/script/session.h"
#include "app/script/state.h"
#include "app/script/targets.h"

#include "host/ide/ide.h"

#include "platform/app/application.h"
#include "platform/classes/component.h"
#include "platform/controls/form.h"
#include "platform/controls/listbox.h"
#include "platform/registry/regfile.h"
#include "platform/registry/regstore.h"
#include "platform/windows/windowtree.h"

#include <ostream>

namespace app::cmd {

void Dump(TSession& s, const TArgs& a) {
    TComponent* root = nullptr;
    // A designed module comes first; a window of that name is looked for when there is no such
    // module.
    if (host::TModule* module = s.ModuleOfForm(a[0]))
        root = module->Root();
    else
        root = FindWindowNamed(a[0]);
    if (!root)
        throw ECommandError("no designed module or window named '" + a[0] + "'");
    s.Out() << PrintedText(s.FormFileText(*root));
}

void Marked(TSession& s, const TArgs& a) {
    auto* list = dynamic_cast<TCustomListBox*>(&RequireControl(a[0]));
    if (!list)
        throw ECommandError(Describe(RequireControl(a[0])) + " is no list");
    for (int i = 0; i < list->Items()->Count(); ++i) {
        if (!list->ItemMarked(i))
            continue;
        // The hint is the list's own answer to the pointer resting on the item.
        std::string hint = "(out of view)";
        const TRect r = list->ItemRect(i);
        if (r.Height() > 0 && r.Top >= 0 && r.Bottom <= list->ClientHeight()) {
            s.Mouse(TSession::TMouseAction::Move,
                    list->ClientToScreen(Point(r.Left + r.Width() / 2, r.Top + r.Height() / 2)));
            ApplicationInstance()->ProcessMessages();
            hint = list->Hint();
        }
        s.Out() << (*list->Items())[i] << ": " << hint << '\n';
    }
}

void State(TSession& s, const TArgs& a) {
    s.Out() << StateJson(RequireComponent(a[0])) << '\n';
}

void Windows(TSession& s, const TArgs&) {
    for (HWND h : ChildWindowsTopFirst(HWND_DESKTOP)) {
        // A window that belongs to no control, or to one that is not a form, comes out of the cast
        // as null and is passed over. The order of the lines is the stacking order, topmost first.
        auto* form = dynamic_cast<TCustomForm*>(FindControl(h));
        if (!form || !IsWindowVisible(h))
            continue;
        TJsonWriter json;
        json.BeginObject()
            .Field("name", form->Name())
            .Field("class", form->ClassName())
            .Field("stayOnTop", IsWindowTopMost(h))
            .Field("modal", (form->FormState() & fsModal) != 0)
            .Field("active", form->Active());
        s.Out() << json.EndObject().Text() << '\n';
    }
}

void Inspector(TSession& s, const TArgs&) {
    host::TIde* ide = s.RunningIde();
    // With no IDE running there is no selection, so this prints nothing and does not fail.
    if (!ide)
        return;
    for (const TComponent* c : ide->Inspector().Selection())
        s.Out() << c->GetNamePath() << ": " << c->ClassName() << '\n';
}

void Registry(TSession& s, const TArgs&) {
    RegStore& store = RegStore::ForFile(RegStore::DefaultPath());
    // The tree is turned into text inside the callback, so the key reference is not used after
    // Read returns.
    s.Out() << PrintedText(store.Read([](const RegKey& root) { return FormatRegFile(root); }));
}

void Log(TSession& s, const TArgs&) {
    // Take hands over the entries since the last call, so a second log prints just what came in
    // between.
    for (const std::string& entry : s.Log().Take())
        s.Out() << entry << '\n';
}

void Echo(TSession& s, const TArgs& a) {
    std::string line;
    // The space goes before every word but the first; no words at all print an empty line.
    for (std::size_t i = 0; i < a.size(); ++i)
        line += (i ? " " : "") + a[i];
    s.Out() << line << '\n';
}

} // namespace app::cmd
