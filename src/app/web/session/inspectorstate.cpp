#include "app/web/session/inspectorstate.h"

#include "host/ide/ide.h"
#include "host/inspector/inspector.h"
#include "host/inspector/inspectorwindow.h"

using nlohmann::json;

namespace app::web {

namespace {

const char* KindName(host::TInspectorRow::TKind kind) {
    switch (kind) {
    case host::TInspectorRow::Text:
        return "text";
    case host::TInspectorRow::List:
        return "list";
    case host::TInspectorRow::Set:
        return "set";
    case host::TInspectorRow::Element:
        return "element";
    case host::TInspectorRow::Object:
        return "object";
    case host::TInspectorRow::ReadOnly:
        return "readonly";
    case host::TInspectorRow::Event:
        return "event";
    }
    return "readonly";
}

} // namespace

json InspectorGridJson(host::TIde& ide) {
    host::TObjectInspector& oi = ide.Inspector();
    host::TObjectInspectorWindow* window = ide.InspectorWindow();
    const bool events = oi.Page() == host::TInspectorPage::Events;
    json grid = {{"window", window && window->Visible() ? json(window->LiveId()) : json()},
                 {"page", events ? "events" : "properties"},
                 {"rows", json::array()}};
    if (!oi.Designer())
        return grid;
    json& rows = grid["rows"];
    for (const host::TInspectorRow& row : oi.Rows()) {
        // Every row has every key, so that a change of rows changes values only.
        json r = {{"path", row.Path},     {"name", row.Name},           {"depth", row.Depth},
                  {"value", row.Value},   {"kind", KindName(row.Kind)}, {"expanded", row.Expanded},
                  {"free", row.FreeText}, {"choices", json::array()}};
        if (row.Kind == host::TInspectorRow::List)
            r["choices"] = oi.ValueChoices(row.Path);
        else if (row.Kind == host::TInspectorRow::Event)
            r["choices"] = oi.CompatibleMethods(row.Path);
        rows.push_back(std::move(r));
    }
    return grid;
}

} // namespace app::web
