/*
 * Describes a component, as it stands at the moment of the call, in one JSON object. StateJson
 * chooses among a menu item, the root of a data module, a component that is no control, and a
 * control, and the helpers add their keys to the writer it passes them. Keys appear in the order
 * of those calls, so moving a call changes the order that readers of the output see. Captions,
 * texts and check marks of controls are found through published properties, the rest through the
 * classes' own methods. The IDE may be absent; then the parts that depend on a designer are left
 * out.
 */
#include "app/script/state.h"

#include "host/designer/designer.h"
#include "host/ide/ide.h"

#include "app/script/json.h"

#include "platform/classes/strings.h"
#include "platform/classes/typinfo.h"
#include "platform/controls/combobox.h"
#include "platform/controls/control.h"
#include "platform/controls/form.h"
#include "platform/controls/listbox.h"
#include "platform/controls/menuitem.h"
#include "platform/controls/radiogroup.h"
#include "platform/controls/wincontrol.h"

namespace app {

namespace {

// Writes the numbers as given: the caller decides whether left and top are relative to the parent
// or to the screen.
void Rect(TJsonWriter& json, std::string_view key, int left, int top, int width, int height) {
    json.Key(key)
        .BeginObject()
        .Field("left", left)
        .Field("top", top)
        .Field("width", width)
        .Field("height", height)
        .EndObject();
}

std::vector<std::string> Lines(const TStrings& strings) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(strings.Count()));
    for (int i = 0; i < strings.Count(); ++i)
        lines.push_back(strings[i]);
    return lines;
}

// The published text property: a caption for labels, buttons and forms, a text for edits.
void TextProperty(TJsonWriter& json, TControl& control) {
    // Caption is tried first and the loop stops at the first hit, so a control that publishes both
    // gets only the caption key. A property that is not a string is passed over, and with neither
    // of them no key is written.
    for (const char* name : {"Caption", "Text"})
        if (const TPropInfo* prop = GetPropInfo(&control, name); prop && prop->Kind() == tkString) {
            json.Field(name[0] == 'C' ? "caption" : "text", GetStrProp(&control, prop));
            return;
        }
}

void CheckedProperty(TJsonWriter& json, TObject& object) {
    // A Boolean property has the enumeration kind in the type information, with 0 for False. An
    // object without such a property gets no key, which differs from a key that says false.
    const TPropInfo* prop = GetPropInfo(&object, "Checked");
    if (prop && prop->Kind() == tkEnumeration)
        json.Field("checked", GetOrdProp(&object, prop) != 0);
}

void ItemsOf(TJsonWriter& json, TControl& control) {
    if (auto* list = dynamic_cast<TCustomListBox*>(&control)) {
        json.Field("items", Lines(*list->Items()));
        std::vector<int> selected;
        // With multiple selection ItemIndex does not tell which items are selected, so each one is
        // asked. With a single choice the index is the selection: 2 gives selected [2], and a
        // negative index gives an empty array.
        if (list->MultiSelect()) {
            for (int i = 0; i < list->Items()->Count(); ++i)
                if (list->Selected(i))
                    selected.push_back(i);
        } else if (list->ItemIndex() >= 0) {
            selected.push_back(list->ItemIndex());
        }
        json.Field("selected", selected);
        json.Field("itemIndex", list->ItemIndex());
    } else if (auto* combo = dynamic_cast<TCustomComboBox*>(&control)) {
        // Combo boxes and radio groups hold one choice at most, so itemIndex says it all and there
        // is no selected key.
        json.Field("items", Lines(*combo->Items()));
        json.Field("itemIndex", combo->ItemIndex());
    } else if (auto* group = dynamic_cast<TCustomRadioGroup*>(&control)) {
        json.Field("items", Lines(*group->Items()));
        json.Field("itemIndex", group->ItemIndex());
    }
}

std::string MenuItemState(TMenuItem& item) {
    TJsonWriter json;
    json.BeginObject().Field("class", item.ClassName()).Field("name", item.Name());
    json.Field("caption", item.Caption());
    json.Field("checked", item.Checked());
    json.Field("enabled", item.Enabled());
    json.Field("visible", item.Visible());
    std::vector<std::string> captions;
    // One level deep: the sub-items' own sub-items are not listed, and an item without any gets an
    // empty array.
    for (int i = 0; i < item.Count(); ++i)
        captions.push_back(item[i]->Caption());
    json.Field("items", captions);
    return json.EndObject().Text();
}

void SelectionState(TJsonWriter& json, host::TFormDesigner& designer) {
    std::vector<std::string> names;
    // The root is left out by identity, so a form selected alone gives an empty array.
    for (TComponent* c : designer.Selection())
        if (c != &designer.Root())
            names.push_back(c->Name());
    json.Field("selection", names);
}

void IconState(TJsonWriter& json, host::TFormDesigner& designer, const TComponent& component) {
    const TWinControl* surface = designer.IconSurface();
    if (!surface)
        return;
    for (const auto& icon : designer.Icons())
        if (icon.Component == &component) {
            // Icon rectangles are relative to the surface that draws them, so the corner is
            // converted to the screen; width and height need no conversion.
            const TPoint at = surface->ClientToScreen(Point(icon.Icon.Left, icon.Icon.Top));
            Rect(json, "icon", at.X, at.Y, icon.Icon.Width(), icon.Icon.Height());
            json.Field("caption", icon.Text);
        }
}

// A data module's state is its designer window's: where it is, its icons, the selection.
std::string DataModuleState(host::TFormDesigner& designer) {
    // The caller must have made sure that the designer has a data module window, as the pointer is
    // used unchecked.
    TCustomForm& window = *designer.Window();
    TJsonWriter json;
    // Class and name are the data module's own, while the bounds, caption and flags below are
    // those of the window that shows it.
    json.BeginObject().Field("class", designer.Root().ClassName());
    json.Field("name", designer.Root().Name());
    Rect(json, "bounds", window.Left(), window.Top(), window.Width(), window.Height());
    const TPoint origin = window.ClientOrigin();
    Rect(json, "client", origin.X, origin.Y, window.ClientWidth(), window.ClientHeight());
    json.Field("caption", window.Caption());
    json.Field("visible", window.Visible());
    json.Field("active", window.Active());
    std::vector<std::string> icons;
    for (const auto& icon : designer.Icons())
        icons.push_back(icon.Component->Name());
    json.Field("icons", icons);
    SelectionState(json, designer);
    return json.EndObject().Text();
}

} // namespace

std::string StateJson(TComponent& component) {
    // Tested before the designer is looked up, so a menu item gives the same keys whether or not
    // it belongs to a designed form.
    if (auto* item = dynamic_cast<TMenuItem*>(&component))
        return MenuItemState(*item);
    host::TIde* ide = host::TIde::Instance();
    host::TFormDesigner* designer = ide ? ide->DesignerHolding(&component) : nullptr;
    // Only the data module itself is described by its window; a component placed on it goes on to
    // the icon branch below.
    if (designer && &designer->Root() == &component && designer->DataModuleWindow())
        return DataModuleState(*designer);
    TJsonWriter json;
    json.BeginObject().Field("class", component.ClassName()).Field("name", component.Name());
    auto* control = dynamic_cast<TControl*>(&component);
    // With no designer, or no icon for it, such a component is described by its class and name
    // alone.
    if (!control) {
        // A component drawn as an icon: where, on the screen.
        if (designer)
            IconState(json, *designer, component);
        return json.EndObject().Text();
    }
    Rect(json, "bounds", control->Left(), control->Top(), control->Width(), control->Height());
    // The client corner is taken on the screen, so it cannot be subtracted from the bounds of a
    // control, which are relative to its parent.
    const TPoint origin = control->ClientOrigin();
    Rect(json, "client", origin.X, origin.Y, control->ClientWidth(), control->ClientHeight());
    TextProperty(json, *control);
    CheckedProperty(json, *control);
    json.Field("enabled", control->Enabled());
    json.Field("visible", control->Visible());
    ItemsOf(json, *control);
    // Controls without a window of their own cannot take the focus, so they get no key instead of
    // a false one.
    if (auto* windowed = dynamic_cast<TWinControl*>(control))
        json.Field("focused", windowed->Focused());
    // A designed form: its designer's selection, in order; none stands for the root.
    if (designer && &designer->Root() == &component)
        SelectionState(json, *designer);
    return json.EndObject().Text();
}

} // namespace app
