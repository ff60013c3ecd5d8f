#include "app/web/session/statekeeper.h"

#include "app/web/session/statedelta.h"
#include "app/web/svg/svgrender.h"

#include "host/designer/datamodulewindow.h"
#include "host/designer/designer.h"
#include "host/ide/ide.h"
#include "host/inspector/inspector.h"

#include "platform/classes/changegeneration.h"
#include "platform/classes/namesgeneration.h"
#include "platform/controls/form.h"
#include "platform/controls/menu.h"
#include "platform/windows/focus.h"
#include "platform/windows/windowtree.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>

using nlohmann::json;

namespace app::web {

namespace {

// The top-level window whose state shows the component, and the control of it whose piece and
// entry show it (with its children's): none when all of the window may look different. A control
// shows in its own piece; anything else in the control that owns it (its icon in a designed
// form's frame, the controls that name it), a designed data module's in its designer's window;
// no window for what none shows.
TCustomForm* ShowingWindow(const TComponent* component, TControl*& within) {
    within = nullptr;
    auto* control = const_cast<TControl*>(dynamic_cast<const TControl*>(component));
    if (!control) {
        if (auto* item = dynamic_cast<const TMenuItem*>(component)) {
            while (item->Parent())
                item = item->Parent();
            component = item;
        }
        for (const TComponent* c = component; c && !control; c = c->Owner()) {
            control = const_cast<TControl*>(dynamic_cast<const TControl*>(c));
            if (host::TFormDesigner* designer = host::TFormDesigner::OfRoot(c);
                !control && designer)
                control = designer->Window();
        }
        if (!control)
            return nullptr;
    }
    TControl* top = control;
    while (top->Parent())
        top = top->Parent();
    if (top != control)
        within = control;
    return dynamic_cast<TCustomForm*>(top);
}

// A windowed control's children as its window's state shows them: each with whether it has a
// piece of the picture.
std::vector<std::pair<std::uint64_t, bool>> ChildList(const TWinControl& parent) {
    std::vector<std::pair<std::uint64_t, bool>> children;
    children.reserve(static_cast<std::size_t>(parent.ControlCount()));
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TControl& child = *parent.Controls(i);
        children.emplace_back(child.LiveId(), DrawnInPicture(child));
    }
    return children;
}

void ChildLists(
    const TWinControl& parent,
    std::unordered_map<std::uint64_t, std::vector<std::pair<std::uint64_t, bool>>>& out) {
    out[parent.LiveId()] = ChildList(parent);
    for (int i = 0; i < parent.ControlCount(); ++i)
        if (auto* windowed = dynamic_cast<const TWinControl*>(parent.Controls(i)))
            ChildLists(*windowed, out);
}

// The member's delta into changed, the member replaced in kept.
void Member(json& kept, const std::string& key, json value, json& changed) {
    if (!kept.contains(key)) {
        changed[key] = {{"=", value}};
        kept[key] = std::move(value);
        return;
    }
    json delta = StateDelta(kept[key], value);
    if (delta.is_null())
        return;
    changed[key] = std::move(delta);
    kept[key] = std::move(value);
}

json ObjectDelta(json changed, json removed) {
    if (changed.empty() && removed.empty())
        return nullptr;
    json delta = {{"{", std::move(changed)}};
    if (!removed.empty())
        delta["-"] = std::move(removed);
    return delta;
}

// The keyed entry replaced in kept's array, its delta into at.
void Keyed(json& array, std::size_t index, json value, json& at) {
    json delta = StateDelta(array[index], value);
    if (delta.is_null())
        return;
    at[value["id"].dump()] = std::move(delta);
    array[index] = std::move(value);
}

void Index(const json& array, std::unordered_map<std::uint64_t, std::size_t>& at) {
    at.clear();
    for (std::size_t i = 0; i < array.size(); ++i)
        at[array[i]["id"].get<std::uint64_t>()] = i;
}

[[noreturn]] void Stale(const std::string& what) {
    std::fprintf(stderr,
                 "zivuzed: the kept state is not what the IDE shows now (%s): a change damaged "
                 "nothing\n",
                 what.c_str());
    std::fflush(stderr);
    std::abort();
}

// Where two states first differ, as a path of members and ids.
std::string FirstDifference(const json& kept, const json& fresh, const std::string& path) {
    if (kept.type() != fresh.type())
        return path;
    if (kept.is_object()) {
        for (const auto& [key, value] : fresh.items()) {
            if (!kept.contains(key))
                return path + "." + key + " (missing)";
            if (kept[key] != value)
                return FirstDifference(kept[key], value, path + "." + key);
        }
        for (const auto& [key, value] : kept.items())
            if (!fresh.contains(key))
                return path + "." + key + " (left over)";
        return path;
    }
    if (kept.is_array()) {
        if (kept.size() != fresh.size())
            return path + " (length " + std::to_string(kept.size()) + " for " +
                   std::to_string(fresh.size()) + ")";
        for (std::size_t i = 0; i < kept.size(); ++i)
            if (kept[i] != fresh[i]) {
                const json& e = fresh[i];
                std::string name = std::to_string(i);
                if (e.is_object() && e.contains("name"))
                    name += " " + e["name"].dump();
                else if (e.is_object() && e.contains("id"))
                    name += " id " + e["id"].dump();
                return FirstDifference(kept[i], fresh[i], path + "[" + name + "]");
            }
        return path;
    }
    return path + ": " + kept.dump().substr(0, 200) + " for " + fresh.dump().substr(0, 200);
}

} // namespace

TStateKeeper::TStateKeeper(bool check, std::size_t keep) : FCheck(check), FKeep(keep) {
    std::random_device source;
    FMark = std::to_string(source()) + ".";
}

void TStateKeeper::Note(const TComponent* component,
                        std::unordered_map<TCustomForm*, TTouch>& touched) {
    TControl* within = nullptr;
    TCustomForm* form = ShowingWindow(component, within);
    if (!form || !FEntries.contains(form->LiveId()))
        return;
    TTouch& touch = touched[form];
    if (within)
        touch.Controls.push_back(within);
    else
        touch.Whole = true;
}

void TStateKeeper::ReadWindows(std::unordered_map<TCustomForm*, TTouch>& touched) {
    std::vector<std::uint64_t> order;
    std::unordered_map<std::uint64_t, TEntry> entries;
    for (TCustomForm* form : ShownWindows()) {
        const std::uint64_t id = form->LiveId();
        order.push_back(id);
        auto it = FEntries.find(id);
        TEntry entry;
        if (it == FEntries.end() || it->second.Form != form) {
            entry.Form = form;
            touched[form].Whole = true;
        } else {
            entry = std::move(it->second);
            // The window tree's part of a window: a change of focus within it is its two
            // controls', the rest the window's own.
            const bool active = form->Active();
            const bool enabled = IsWindowEnabled(form->Handle());
            const bool topMost = IsWindowTopMost(form->Handle());
            const bool modal = (form->FormState() & fsModal) != 0;
            if (active != entry.Active || enabled != entry.Enabled || topMost != entry.TopMost ||
                modal != entry.Modal)
                touched[form].Whole = true;
            TWinControl* focused = FindControl(GetFocus());
            TWinControl* top = focused;
            while (top && top->Parent())
                top = top->Parent();
            const HWND focus = top == form ? focused->Handle() : 0;
            if (focus != entry.Focus) {
                TTouch& touch = touched[form];
                for (const HWND h : {entry.Focus, focus})
                    if (TWinControl* c = h ? FindControl(h) : nullptr)
                        touch.Controls.push_back(c);
            }
        }
        entries.emplace(id, std::move(entry));
    }
    FOrder = std::move(order);
    FEntries = std::move(entries);
}

void TStateKeeper::Update(const TStateSources& sources, const json& extra) {
    const std::unordered_set<const TComponent*> damage = TakeDamage();
    FMade = {};
    std::unordered_map<TCustomForm*, TTouch> touched;
    TStep step;
    step.Base = FRev;
    step.Rev = FMark + std::to_string(FNext++);
    json changed = json::object();

    // A top-level form's own change may show or hide it: the list is read again then, as when
    // the window tree moved.
    bool readWindows = !FStarted || WindowTreeGeneration() != FTreeGeneration;
    for (const TComponent* c : damage)
        if (auto* form = dynamic_cast<const TCustomForm*>(c); form && !form->Parent())
            readWindows = true;
    if (readWindows) {
        const std::vector<std::uint64_t> before = FOrder;
        ReadWindows(touched);
        FTreeGeneration = WindowTreeGeneration();
        step.Order = FOrder != before;
    }
    for (const TComponent* c : damage)
        Note(c, touched);
    if (FRemakeAll)
        for (auto& [id, entry] : FEntries)
            touched[entry.Form].Whole = true;
    // The designer's marks and selection move with every press and drag; the window of the
    // designer active before loses them.
    std::uint64_t designing = 0;
    if (host::TFormDesigner* designer = sources.Ide ? sources.Ide->ActiveDesigner() : nullptr) {
        TCustomForm* window = designer->Window();
        if (!window)
            window = dynamic_cast<TCustomForm*>(&designer->Root());
        if (window)
            designing = window->LiveId();
    }
    for (const std::uint64_t id : {designing, FDesigning})
        if (const auto it = FEntries.find(id); id && it != FEntries.end())
            touched[it->second.Form];
    FDesigning = designing;

    json at = json::object();
    for (auto& [form, touch] : touched) {
        TEntry& entry = FEntries.at(form->LiveId());
        bool frameChanged = false;
        json delta = Remake(entry, touch, sources, frameChanged);
        if (frameChanged)
            step.Frames.insert(form->LiveId());
        if (!delta.is_null())
            at[std::to_string(form->LiveId())] = std::move(delta);
    }
    if (step.Order || !at.empty()) {
        json windows = json::object();
        if (step.Order)
            windows["ids"] = FOrder;
        if (!at.empty())
            windows["at"] = std::move(at);
        changed["windows"] = {{"[", std::move(windows)}};
    }

    json members = ScreenMembers(sources);
    // The inspector shows the selected components' properties and, to choose from, the
    // components of every open module: what changes them damages a component.
    TInspectorKey inspector;
    if (sources.Ide) {
        host::TObjectInspector& oi = sources.Ide->Inspector();
        inspector.Designer = oi.Designer();
        for (TComponent* c : oi.Selection())
            inspector.Selection.push_back(c);
        inspector.Page = static_cast<int>(oi.Page());
        inspector.Expanded = oi.ExpandedPaths();
    }
    if (!FStarted || !damage.empty() || !(inspector == FInspector)) {
        host::TFormDesigner* designer = sources.Ide ? sources.Ide->Inspector().Designer() : nullptr;
        const void* root = designer ? &designer->Root() : nullptr;
        const bool sameNames =
            FStarted && root && root == FNamesRoot && NamesGeneration() == FNamesGeneration &&
            FMembers.contains("inspector") && FMembers["inspector"].contains("components");
        FNamesRoot = root;
        FNamesGeneration = NamesGeneration();
        if (sameNames) {
            // A list of every component of a large form costs the gesture that changed none
            // of them more than the rest of its reply: it stays as it is, out of the compare.
            json& kept = FMembers["inspector"];
            json names = std::move(kept["components"]);
            kept.erase("components");
            Member(FMembers, "inspector", InspectorState(sources.Ide, false), changed);
            FMembers["inspector"]["components"] = std::move(names);
        } else {
            members["inspector"] = InspectorState(sources.Ide);
        }
        FInspector = std::move(inspector);
    }
    for (auto& [key, value] : extra.items())
        members[key] = value;
    const void* project = sources.Ide ? sources.Ide->Project() : nullptr;
    const std::size_t modules = sources.Ide ? sources.Ide->Modules().size() : 0;
    bool readProject = !FStarted || project != FProject || modules != FModuleCount ||
                       FMembers.value("unsaved", false) != members.value("unsaved", false);
    for (const TComponent* c : damage)
        if (host::TFormDesigner::OfRoot(c))
            readProject = true;
    if (readProject) {
        members["project"] = ProjectState(sources.Ide, sources.Folder);
        FProject = project;
        FModuleCount = modules;
    }
    for (auto& [key, value] : members.items()) {
        Member(FMembers, key, std::move(value), changed);
    }
    step.Delta = ObjectDelta(std::move(changed), json::array());
    FRev = step.Rev;
    FStarted = true;
    FSteps.push_back(std::move(step));
    while (FSteps.size() > FKeep)
        FSteps.pop_front();
    if (FCheck)
        Check(sources, extra);
}

json TStateKeeper::RemakeWhole(TEntry& entry, const TStateSources& sources, bool& frameChanged) {
    TWindowState made = WindowState(*entry.Form, sources);
    FMade.Windows.push_back(entry.Form);
    frameChanged = made.Svg != entry.Svg;
    json delta =
        entry.Window.is_null() ? json{{"=", made.Window}} : StateDelta(entry.Window, made.Window);
    entry.Window = std::move(made.Window);
    entry.Svg = std::move(made.Svg);
    Index(entry.Window["fragments"], entry.FragmentAt);
    Index(entry.Window["controls"], entry.ControlAt);
    entry.Children.clear();
    ChildLists(*entry.Form, entry.Children);
    entry.Selected = std::move(made.Selected);
    return delta;
}

json TStateKeeper::Remake(TEntry& entry, const TTouch& touch, const TStateSources& sources,
                          bool& frameChanged) {
    TCustomForm& form = *entry.Form;
    entry.Active = form.Active();
    entry.Enabled = IsWindowEnabled(form.Handle());
    entry.TopMost = IsWindowTopMost(form.Handle());
    entry.Modal = (form.FormState() & fsModal) != 0;
    {
        TWinControl* focused = FindControl(GetFocus());
        TWinControl* top = focused;
        while (top && top->Parent())
            top = top->Parent();
        entry.Focus = top == &form ? focused->Handle() : 0;
    }
    if (touch.Whole || entry.Window.is_null())
        return RemakeWhole(entry, sources, frameChanged);

    // A control's children come, go, change order or are shown or hidden only where the
    // control itself is damaged (the platform damages a parent for each): when they did, the
    // window is made again whole.
    for (TControl* control : touch.Controls) {
        if (!entry.ControlAt.contains(control->LiveId()))
            return RemakeWhole(entry, sources, frameChanged);
        if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
            const auto it = entry.Children.find(windowed->LiveId());
            if (it == entry.Children.end() || it->second != ChildList(*windowed))
                return RemakeWhole(entry, sources, frameChanged);
        }
    }

    TRenderOptions options;
    json head = WindowHead(form, sources, options);
    json changed = json::object();
    json removed = json::array();
    for (auto& [key, value] : head.items())
        Member(entry.Window, key, std::move(value), changed);
    for (const char* key : {"module", "selection"})
        if (!head.contains(key) && entry.Window.contains(key)) {
            entry.Window.erase(key);
            removed.push_back(key);
        }
    // The frame changes with the window's own state, its menus and its icons, which damage
    // the window: of a window made in parts, only the icons' selection handles.
    std::vector<const TComponent*> selected(options.Selected.begin(), options.Selected.end());
    std::sort(selected.begin(), selected.end());
    if (selected != entry.Selected) {
        entry.Selected = std::move(selected);
        std::string frame = RenderWindowFrame(form, options).Frame;
        frameChanged = frame != entry.Svg;
        if (frameChanged) {
            entry.Svg = std::move(frame);
            Member(entry.Window, "svgKey", FrameKey(entry.Svg), changed);
        }
    }

    // A control's children take its font, colour and place: they are made again with it.
    std::unordered_set<TControl*> remade;
    json fragmentsAt = json::object();
    json controlsAt = json::object();
    json& keptFragments = entry.Window["fragments"];
    json& keptControls = entry.Window["controls"];
    Keyed(keptFragments, keptFragments.size() - 1, FragmentJson(RenderDesignerMarks(form, options)),
          fragmentsAt);
    std::vector<TControl*> pending = touch.Controls;
    while (!pending.empty()) {
        TControl* control = pending.back();
        pending.pop_back();
        if (!remade.insert(control).second)
            continue;
        FMade.Controls.push_back(control);
        const std::uint64_t id = control->LiveId();
        if (const auto it = entry.FragmentAt.find(id); it != entry.FragmentAt.end())
            Keyed(keptFragments, it->second, FragmentJson(RenderControlFragment(*control, options)),
                  fragmentsAt);
        if (const auto it = entry.ControlAt.find(id); it != entry.ControlAt.end())
            Keyed(keptControls, it->second, ControlState(*control), controlsAt);
        if (auto* windowed = dynamic_cast<TWinControl*>(control))
            for (int i = 0; i < windowed->ControlCount(); ++i)
                pending.push_back(windowed->Controls(i));
    }
    if (!fragmentsAt.empty())
        changed["fragments"] = {{"[", {{"at", std::move(fragmentsAt)}}}};
    if (!controlsAt.empty())
        changed["controls"] = {{"[", {{"at", std::move(controlsAt)}}}};
    return ObjectDelta(std::move(changed), std::move(removed));
}

json TStateKeeper::State() const {
    json state = FMembers;
    json windows = json::array();
    for (const std::uint64_t id : FOrder)
        windows.push_back(FEntries.at(id).Window);
    state["windows"] = std::move(windows);
    return state;
}

void TStateKeeper::Check(const TStateSources& sources, const json& extra) const {
    json fresh = ScreenState(sources);
    for (auto& [key, value] : extra.items())
        fresh[key] = value;
    for (json& w : fresh["windows"]) {
        const std::uint64_t id = w["id"];
        const auto it = FEntries.find(id);
        if (it == FEntries.end())
            Stale("the window " + w["name"].dump() + " is missing");
        if (const std::string& kept = it->second.Svg; kept != w["svg"]) {
            const std::string& svg = w["svg"].get_ref<const std::string&>();
            std::size_t at = 0;
            while (at < kept.size() && at < svg.size() && kept[at] == svg[at])
                ++at;
            const std::size_t from = at < 80 ? 0 : at - 80;
            Stale("the frame of the window " + w["name"].dump() + " " + w["class"].dump() +
                  ", from " + kept.substr(from, 160) + " for " + svg.substr(from, 160));
        }
        w.erase("svg");
    }
    const json kept = State();
    if (kept != fresh)
        Stale(FirstDifference(kept, fresh, "state"));
}

json TStateKeeper::WholeReply(const json& known) const {
    json whole = State();
    for (json& w : whole["windows"]) {
        const std::string id = w["id"].dump();
        if (known.is_object() && known.contains(id) && known[id] == w["svgKey"])
            continue;
        w["svg"] = FEntries.at(w["id"].get<std::uint64_t>()).Svg;
    }
    whole["rev"] = FRev;
    return whole;
}

json TStateKeeper::Reply(const json& request) const {
    const json known = request.is_object() ? request.value("known", json::object()) : json();
    std::string base;
    if (request.is_object())
        if (const auto it = request.find("base"); it != request.end() && it->is_string())
            base = it->get<std::string>();
    std::size_t from = FSteps.size();
    if (!base.empty())
        for (std::size_t i = 0; i < FSteps.size(); ++i)
            if (FSteps[i].Base == base)
                from = i;
    if (base.empty() || (from == FSteps.size() && base != FRev))
        return WholeReply(known);

    // The frames changed since the base that the page does not have.
    json pictures = json::object();
    auto picture = [&](std::uint64_t id) {
        const auto it = FEntries.find(id);
        if (it == FEntries.end())
            return;
        const std::string key = std::to_string(id);
        if (known.is_object() && known.contains(key) && known[key] == it->second.Window["svgKey"])
            return;
        pictures[key] = it->second.Svg;
    };
    json delta;
    if (from + 1 == FSteps.size()) {
        delta = FSteps[from].Delta;
        for (const std::uint64_t id : FSteps[from].Frames)
            picture(id);
    } else if (from < FSteps.size()) {
        // More than one reply behind: what any of them changed, as it is now.
        std::vector<const json*> deltas;
        for (std::size_t i = from; i < FSteps.size(); ++i) {
            deltas.push_back(&FSteps[i].Delta);
            for (const std::uint64_t id : FSteps[i].Frames)
                picture(id);
        }
        delta = DeltaSince(State(), deltas);
    }
    return {{"rev", FRev}, {"base", base}, {"delta", std::move(delta)}, {"pictures", pictures}};
}

std::size_t TStateKeeper::RetainedSize() const {
    std::size_t size = FMembers.dump().size();
    for (const auto& [id, entry] : FEntries)
        size += entry.Window.dump().size() + entry.Svg.size();
    for (const TStep& step : FSteps)
        size +=
            step.Delta.dump().size() + step.Rev.size() + step.Base.size() + 16 * step.Frames.size();
    return size;
}

} // namespace app::web
