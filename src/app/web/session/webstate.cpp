#include "app/web/session/webstate.h"

#include "app/script/eventlog.h"
#include "app/web/session/inspectorstate.h"
#include "app/web/session/pathguard.h"

#include "host/designer/datamodulewindow.h"
#include "host/designer/designer.h"
#include "host/designer/designinput.h"
#include "host/formfile/formbinding.h"
#include "host/formfile/formfilestore.h"
#include "host/ide/ide.h"

#include "platform/app/hints.h"
#include "platform/app/userinput.h"
#include "platform/classes/changegeneration.h"
#include "platform/classes/strings.h"
#include "platform/classes/typinfo.h"
#include "platform/controls/combobox.h"
#include "platform/controls/form.h"
#include "platform/controls/formframe.h"
#include "platform/controls/listbox.h"
#include "platform/controls/menu.h"
#include "platform/controls/pagecontrol.h"
#include "platform/controls/radiogroup.h"
#include "platform/controls/screen.h"
#include "platform/controls/shortcut.h"
#include "platform/windows/focus.h"
#include "platform/windows/windowtree.h"

#include <algorithm>
#include <functional>

using nlohmann::json;

namespace app::web {

namespace {

json RectJson(const TRect& r) {
    return json::array({r.Left, r.Top, r.Width(), r.Height()});
}

json Lines(const TStrings& strings) {
    json lines = json::array();
    for (int i = 0; i < strings.Count(); ++i)
        lines.push_back(strings[i]);
    return lines;
}

// The screen rectangle of a control: its window's, or for a graphic control its place in the
// parent's client area.
TRect ScreenRect(const TControl& control) {
    if (auto* windowed = dynamic_cast<const TWinControl*>(&control)) {
        TRect r;
        GetWindowRect(windowed->Handle(), r);
        return r;
    }
    const TWinControl* parent = control.Parent();
    if (!parent)
        return control.BoundsRect();
    const TPoint at = parent->ClientToScreen(Point(control.Left(), control.Top()));
    return Bounds(at.X, at.Y, control.Width(), control.Height());
}

json OwnControlJson(TControl& control, std::uint64_t parent) {
    json c = {{"id", control.LiveId()},
              {"parent", parent},
              {"name", control.Name()},
              {"class", control.ClassName()},
              {"rect", RectJson(ScreenRect(control))},
              {"bounds", RectJson(control.BoundsRect())},
              {"enabled", control.Enabled()},
              {"visible", control.Visible()}};
    if (const TPropInfo* prop = GetPropInfo(&control, "Caption"); prop && prop->Kind() == tkString)
        c["caption"] = GetStrProp(&control, prop);
    else if (const TPropInfo* text = GetPropInfo(&control, "Text");
             text && text->Kind() == tkString)
        c["text"] = GetStrProp(&control, text);
    if (const TPropInfo* prop = GetPropInfo(&control, "Checked");
        prop && prop->Kind() == tkEnumeration)
        c["checked"] = GetOrdProp(&control, prop) != 0;
    if (auto* list = dynamic_cast<TCustomListBox*>(&control)) {
        c["items"] = Lines(*list->Items());
        json selected = json::array();
        for (int i = 0; i < list->Items()->Count(); ++i)
            if (list->MultiSelect() ? list->Selected(i) : i == list->ItemIndex())
                selected.push_back(i);
        c["selected"] = std::move(selected);
        c["itemIndex"] = list->ItemIndex();
        c["itemHeight"] = list->ItemHeight();
        c["topIndex"] = list->TopIndex();
        c["multiSelect"] = list->MultiSelect();
    } else if (auto* combo = dynamic_cast<TCustomComboBox*>(&control)) {
        c["items"] = Lines(*combo->Items());
        c["itemIndex"] = combo->ItemIndex();
        c["style"] = combo->Style() == csDropDownList ? "list" : "edit";
    } else if (auto* group = dynamic_cast<TCustomRadioGroup*>(&control)) {
        c["items"] = Lines(*group->Items());
        c["itemIndex"] = group->ItemIndex();
    } else if (auto* pages = dynamic_cast<TPageControl*>(&control)) {
        json tabs = json::array();
        for (int i = 0; i < pages->PageCount(); ++i)
            tabs.push_back(pages->Pages(i)->Caption());
        c["items"] = std::move(tabs);
        c["itemIndex"] = pages->ActivePageIndex();
    }
    if (auto* windowed = dynamic_cast<TWinControl*>(&control))
        c["focused"] = windowed->Focused();
    if (control.PopupMenu())
        c["popup"] = true;
    if (std::string hint = HintToShow(&control); !hint.empty())
        c["hint"] = std::move(hint);
    return c;
}

void ControlJson(TControl& control, std::uint64_t parent, json& out) {
    out.push_back(OwnControlJson(control, parent));
    if (auto* windowed = dynamic_cast<TWinControl*>(&control))
        for (int i = 0; i < windowed->ControlCount(); ++i)
            ControlJson(*windowed->Controls(i), control.LiveId(), out);
}

host::TFormDesigner* DesignerOf(host::TIde* ide, TComponent& root) {
    host::TFormDesigner* designer = ide ? ide->DesignerHolding(&root) : nullptr;
    return designer && &designer->Root() == &root ? designer : nullptr;
}

// The designer's selection by name, in order; the root alone is none.
json SelectionNames(host::TFormDesigner& designer) {
    json names = json::array();
    for (TComponent* c : designer.Selection())
        if (c != &designer.Root())
            names.push_back(c->Name());
    return names;
}

// The designer's own handles and rubber band, moved from the screen into the form's client
// area.
void DesignerMarks(host::TFormDesigner& designer, TCustomForm& form, TRenderOptions& options) {
    const host::TDesignerInput* input = designer.Input();
    if (!input)
        return;
    const TPoint origin = form.ClientOrigin();
    auto client = [origin](TRect r) {
        return Rect(r.Left - origin.X, r.Top - origin.Y, r.Right - origin.X, r.Bottom - origin.Y);
    };
    for (const host::TDesignerInput::THandles& handles : input->Handles())
        for (const TRect& square : handles.Squares)
            options.ControlHandles.push_back(client(square));
    options.HandlesGrey = input->HandlesGrey();
    if (const TRect band = input->RubberBand(); band.Width() > 0 && band.Height() > 0)
        options.RubberBand = client(band);
}

} // namespace

json WindowHead(TCustomForm& form, const TStateSources& sources, TRenderOptions& options) {
    TRect bounds;
    GetWindowRect(form.Handle(), bounds);
    const TPoint origin = form.ClientOrigin();
    json w = {
        {"id", form.LiveId()},
        {"name", form.Name()},
        {"class", form.ClassName()},
        {"caption", form.Caption()},
        {"bounds", RectJson(bounds)},
        {"client", RectJson(Bounds(origin.X, origin.Y, form.ClientWidth(), form.ClientHeight()))},
        {"active", form.Active()},
        {"enabled", IsWindowEnabled(form.Handle())},
        {"modal", (form.FormState() & fsModal) != 0},
        {"topMost", IsWindowTopMost(form.Handle())},
        {"sizeable", form.BorderStyle() == bsSizeable || form.BorderStyle() == bsSizeToolWin}};

    options.Identities = true;
    options.Active = form.Active();
    options.Focus = true;
    options.IconPlace = IconPlaces(sources.Store);
    host::TFormDesigner* designer = DesignerOf(sources.Ide, form);
    if (auto* window = dynamic_cast<host::TDataModuleWindow*>(&form)) {
        designer = &window->Designer();
        options.IconRoot = &designer->Root();
    }
    if (designer) {
        w["module"] = designer->Module().Unit().UnitName;
        w["selection"] = SelectionNames(*designer);
        if (sources.Ide->ActiveDesigner() == designer) {
            for (TComponent* c : designer->Selection())
                if (c != &designer->Root())
                    options.Selected.insert(c);
            DesignerMarks(*designer, form, options);
        }
    }
    const TRect close = CloseBoxRect(form);
    w["closeBox"] = close.Width() > 0 ? RectJson(close) : json();
    json bar = json::array();
    for (const TMenuBarItem& item : MenuBarItems(form))
        bar.push_back({{"id", item.Item->LiveId()}, {"bounds", RectJson(item.Bounds)}});
    w["menuBar"] = std::move(bar);
    w["menu"] = form.Menu() ? MenuJson(*form.Menu()->Items())["items"] : json::array();
    return w;
}

std::string FrameKey(const std::string& svg) {
    return std::to_string(std::hash<std::string>{}(svg));
}

json FragmentJson(TPictureFragment fragment) {
    json f = {
        {"id", fragment.Id}, {"in", std::move(fragment.In)}, {"svg", std::move(fragment.Svg)}};
    if (fragment.At)
        f["at"] = json::array({fragment.At->X, fragment.At->Y});
    return f;
}

json ControlState(TControl& control) {
    const TWinControl* parent = control.Parent();
    return OwnControlJson(control, parent ? parent->LiveId() : 0);
}

TWindowState WindowState(TCustomForm& form, const TStateSources& sources) {
    TRenderOptions options;
    TWindowState state;
    state.Window = WindowHead(form, sources, options);
    TWindowPicture picture = RenderWindowFragments(form, options);
    state.Selected.assign(options.Selected.begin(), options.Selected.end());
    std::sort(state.Selected.begin(), state.Selected.end());
    state.Svg = std::move(picture.Frame);
    state.Window["svgKey"] = FrameKey(state.Svg);
    json fragments = json::array();
    for (TPictureFragment& fragment : picture.Fragments)
        fragments.push_back(FragmentJson(std::move(fragment)));
    state.Window["fragments"] = std::move(fragments);
    json controls = json::array();
    for (int i = 0; i < form.ControlCount(); ++i)
        ControlJson(*form.Controls(i), form.LiveId(), controls);
    state.Window["controls"] = std::move(controls);
    return state;
}

namespace {

// The cursor a person sees: the screen's while it is set, else the one of the control under
// the pointer or of the nearest parent that has one.
TCursor ShownCursor() {
    const TCursor screen = ScreenInstance()->Cursor();
    if (screen != crDefault)
        return screen;
    for (TControl* c = ControlAtScreen(UserInput::CursorPos()); c; c = c->Parent())
        if (c->Cursor() != crDefault)
            return c->Cursor();
    return crDefault;
}

} // namespace

json InspectorState(host::TIde* ide, bool names) {
    json inspector = {{"root", nullptr},
                      {"selection", ""},
                      {"properties", json::array()},
                      {"components", json::array()}};
    if (!ide)
        return inspector;
    host::TObjectInspector& oi = ide->Inspector();
    inspector["grid"] = InspectorGridJson(*ide);
    host::TFormDesigner* designer = oi.Designer();
    if (!designer)
        return inspector;
    TComponent& root = designer->Root();
    inspector["root"] = root.Name();
    inspector["selection"] = oi.SelectionText();
    for (const auto& [name, value] : oi.Properties())
        inspector["properties"].push_back({name, value});
    if (names) {
        json components = json::array({root.Name()});
        for (int i = 0; i < root.ComponentCount(); ++i)
            if (!root.Components(i)->Name().empty())
                components.push_back(root.Components(i)->Name());
        inspector["components"] = std::move(components);
    } else {
        inspector.erase("components");
    }
    json selected = json::array();
    for (TComponent* c : oi.Selection())
        selected.push_back(c->Name());
    inspector["selected"] = std::move(selected);
    return inspector;
}

json ProjectState(host::TIde* ide, const TPathGuard* folder) {
    const host::TProject* project = ide ? ide->Project() : nullptr;
    if (!project)
        return nullptr;
    auto relative = [folder](const std::filesystem::path& p) {
        return folder ? folder->Relative(p) : p.filename().string();
    };
    json modules = json::array();
    for (const auto& module : ide->Modules()) {
        const TComponent* root = module->Root();
        modules.push_back({{"unit", module->Unit().UnitName},
                           {"form", root ? json(root->Name()) : json()},
                           {"file", relative(module->FileName())},
                           {"dataModule", module->Unit().IsDataModule()}});
    }
    return {{"name", project->Name()},
            {"file", relative(project->FileName())},
            {"modules", std::move(modules)}};
}

json MenuJson(TMenuItem& item) {
    json items = json::array();
    for (int i = 0; i < item.Count(); ++i)
        items.push_back(MenuJson(*item[i]));
    return {{"id", item.LiveId()},       {"name", item.Name()},
            {"caption", item.Caption()}, {"checked", item.Checked()},
            {"enabled", item.Enabled()}, {"visible", item.Visible()},
            {"line", item.IsLine()},     {"shortcut", ShortCutToText(item.ShortCut())},
            {"items", std::move(items)}};
}

TControl* ControlAtScreen(TPoint point) {
    TWinControl* window = FindControl(WindowFromPoint(point));
    if (!window)
        return nullptr;
    if (TControl* graphic = window->ControlAtPos(window->ScreenToClient(point), true))
        return graphic;
    return window;
}

TIconPlace IconPlaces(host::TFormFileStore* store) {
    if (!store)
        return {};
    return [store](const TComponent& component) { return store->FilePlaceOf(component); };
}

std::vector<TCustomForm*> ShownWindows() {
    std::vector<TCustomForm*> forms;
    const std::vector<HWND> top = ChildWindowsTopFirst(HWND_DESKTOP);
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        if (IsWindowVisible(*it))
            if (auto* form = dynamic_cast<TCustomForm*>(FindControl(*it)))
                forms.push_back(form);
    return forms;
}

json ScreenMembers(const TStateSources& sources) {
    TScreen* screen = ScreenInstance();
    const TCursor cursor = ShownCursor();
    return {{"screen", {{"width", screen->Width()}, {"height", screen->Height()}}},
            {"cursor", {{"id", cursor}, {"name", CursorName(cursor)}}},
            // Whether closing the page would lose work: the page then asks before it goes.
            {"unsaved", sources.Ide && sources.Ide->AnyModified()}};
}

json ScreenState(const TStateSources& sources) {
    json state = ScreenMembers(sources);
    state["inspector"] = InspectorState(sources.Ide);
    json windows = json::array();
    for (TCustomForm* form : ShownWindows()) {
        TWindowState window = WindowState(*form, sources);
        window.Window["svg"] = std::move(window.Svg);
        windows.push_back(std::move(window.Window));
    }
    state["windows"] = std::move(windows);
    state["project"] = ProjectState(sources.Ide, sources.Folder);
    return state;
}

} // namespace app::web
