// The commands of the Object Inspector and of the Fields Editor: their gestures, and what they
// show.

#include "app/script/commandset.h"
#include "app/script/session.h"
#include "app/script/targets.h"

#include "host/designer/fieldseditor.h"
#include "host/ide/ide.h"
#include "host/inspector/inspector.h"
#include "host/project/module.h"

#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/rtl/sysutils.h"

#include <ostream>

namespace app::cmd {

namespace {

host::TObjectInspector& ShowingInspector(TSession& s) {
    host::TIde* ide = s.RunningIde();
    if (!ide || !ide->Inspector().Designer())
        throw ECommandError("the Object Inspector shows nothing: no designer is active");
    return ide->Inspector();
}

} // namespace

void InspectorPage(TSession& s, const TArgs& a) {
    if (a[0] != "properties" && a[0] != "events")
        throw ECommandError("the Object Inspector's pages are properties and events, not '" + a[0] +
                            "'");
    s.InspectorPage(a[0] == "events");
}

void Inspect(TSession& s, const TArgs&) {
    host::TObjectInspector& oi = ShowingInspector(s);
    for (const host::TInspectorRow& row : oi.Rows()) {
        const bool expands =
            row.Kind == host::TInspectorRow::Set || row.Kind == host::TInspectorRow::Object;
        s.Out() << std::string(2 * row.Depth, ' ')
                << (expands ? (row.Expanded ? "- " : "+ ") : "  ") << row.Name << " = " << row.Value
                << '\n';
    }
}

void Expand(TSession& s, const TArgs& a) {
    s.InspectorExpand(a[0], true);
}

void Collapse(TSession& s, const TArgs& a) {
    s.InspectorExpand(a[0], false);
}

void SetProp(TSession& s, const TArgs& a) {
    s.InspectorSet(a[0], a[1]);
}

void InspectorDoubleClick(TSession& s, const TArgs& a) {
    s.InspectorDoubleClick(a[0]);
}

void Handler(TSession& s, const TArgs& a) {
    s.InspectorHandler(a[0], a[1]);
}

void Choices(TSession& s, const TArgs& a) {
    host::TObjectInspector& oi = ShowingInspector(s);
    const std::vector<std::string> choices = oi.Page() == host::TInspectorPage::Events
                                                 ? oi.CompatibleMethods(a[0])
                                                 : oi.ValueChoices(a[0]);
    for (const std::string& choice : choices)
        s.Out() << (choice.empty() ? "(none)" : choice) << '\n';
}

void UnitSource(TSession& s, const TArgs& a) {
    s.Out() << PrintedText(s.RequireModule(a[0]).Source());
}

} // namespace app::cmd

namespace app::cmd {

namespace {

TComponent& DesignedDataSet(TSession&, const std::string& path) {
    return RequireComponent(path);
}

} // namespace

void Fields(TSession& s, const TArgs& a) {
    auto* dataset = dynamic_cast<TDataSet*>(&RequireComponent(a[0]));
    if (!dataset)
        throw ECommandError(a[0] + " is no dataset");
    for (const TField* field : host::fieldseditor::PersistentFields(*dataset))
        s.Out() << field->FieldName() << ": " << field->ClassName() << " (" << field->Name()
                << ")\n";
    std::string available;
    for (const std::string& name : host::fieldseditor::AvailableFields(*dataset))
        available += (available.empty() ? "" : ", ") + name;
    s.Out() << "available: " << available << '\n';
}

void FieldsEditor(TSession& s, const TArgs& a) {
    s.OpenFieldsEditor(DesignedDataSet(s, a[0]));
}

void AddFields(TSession& s, const TArgs& a) {
    s.AddFields(DesignedDataSet(s, a[0]), TArgs(a.begin() + 1, a.end()));
}

void NewField(TSession& s, const TArgs& a) {
    s.NewField(DesignedDataSet(s, a[0]), TArgs(a.begin() + 1, a.end()));
}

void DeleteFields(TSession& s, const TArgs& a) {
    s.DeleteFields(DesignedDataSet(s, a[0]), TArgs(a.begin() + 1, a.end()));
}

void MoveFields(TSession& s, const TArgs& a) {
    int place = 0;
    if (!TryStrToInt(a[1], place) || place < 0)
        throw ECommandError("a place is a whole number from 0, not '" + a[1] + "'");
    s.MoveFields(DesignedDataSet(s, a[0]), place, TArgs(a.begin() + 2, a.end()));
}

} // namespace app::cmd
