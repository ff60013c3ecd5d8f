// The session's actions in a dataset's Fields Editor.

#include "app/script/session.h"
#include "app/script/targets.h"

#include "host/designer/designer.h"
#include "host/designer/fieldseditor.h"
#include "host/designer/fieldseditorwindow.h"
#include "host/ide/ide.h"

#include "platform/app/userinput.h"
#include "platform/controls/listbox.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>
#include <functional>

namespace app {

namespace {

namespace fe = host::fieldseditor;

// The gesture runs as the loop takes it, on the dataset if its designer still holds it; what
// it raises goes to the IDE's error box.
void OnDataSet(TSession& s, TComponent& component, const std::string& what,
               std::function<void(host::TIde&, host::TFormDesigner&, TDataSet&)> gesture) {
    host::TIde* ide = s.RunningIde();
    auto* dataset = dynamic_cast<TDataSet*>(&component);
    host::TFormDesigner* designer = ide ? ide->DesignerHolding(&component) : nullptr;
    if (!dataset || !designer || dataset == &designer->Root())
        throw ECommandError(Describe(component) + " is no dataset on a designed form or module");
    UserInput::Perform(what, [ide, dataset, gesture = std::move(gesture)] {
        host::TFormDesigner* d = ide->DesignerHolding(dataset);
        if (d && d->Holds(dataset))
            gesture(*ide, *d, *dataset);
    });
}

// The persistent fields of these field names; EDatabaseError for one that is none.
std::vector<TField*> PersistentNamed(TDataSet& ds, const std::vector<std::string>& names) {
    std::vector<TField*> fields;
    for (const std::string& name : names) {
        TField* field = ds.FindField(name);
        if (!field || field->Owner() == &ds)
            throw EDatabaseError("'" + name + "' is no persistent field of " + ds.Name());
        fields.push_back(field);
    }
    return fields;
}

void RefreshEditor(host::TIde& ide) {
    if (host::TFieldsEditorWindow* window = ide.FieldsEditorWindow())
        window->Refresh();
}

} // namespace

void TSession::OpenFieldsEditor(TComponent& dataset) {
    OnDataSet(
        *this, dataset, "open the Fields Editor",
        [](host::TIde& ide, host::TFormDesigner& d, TDataSet& ds) { ide.ShowFieldsEditor(d, ds); });
}

void TSession::AddFields(TComponent& dataset, const std::vector<std::string>& names) {
    OnDataSet(*this, dataset, "add fields",
              [names](host::TIde& ide, host::TFormDesigner& d, TDataSet& ds) {
                  fe::AddFields(d, ds, names);
                  RefreshEditor(ide);
              });
}

void TSession::NewField(TComponent& dataset, const std::vector<std::string>& words) {
    if (words.size() < 2)
        throw ECommandError("a new field needs its name and its class");
    const std::string kind = words.size() > 2 ? LowerCase(words[2]) : "data";
    if (kind != "data" && kind != "calculated" && kind != "lookup")
        throw ECommandError("a field is data, calculated or lookup, not '" + words[2] + "'");
    if (kind == "lookup" && words.size() != 7)
        throw ECommandError("a lookup field needs its key fields, lookup dataset, lookup keys "
                            "and result field");
    if (kind != "lookup" && words.size() > 3)
        throw ECommandError("only a lookup field takes more than its name, class and kind");
    OnDataSet(*this, dataset, "new field",
              [words, kind](host::TIde& ide, host::TFormDesigner& d, TDataSet& ds) {
                  TDataSet* lookup = nullptr;
                  if (kind == "lookup") {
                      lookup = dynamic_cast<TDataSet*>(d.FindComponent(words[4]));
                      if (!lookup)
                          throw EDatabaseError("'" + words[4] + "' is no dataset of " +
                                               d.Root().Name());
                  }
                  fe::NewField(d, ds, words[0], words[1],
                               kind == "lookup"       ? fe::TNewFieldKind::Lookup
                               : kind == "calculated" ? fe::TNewFieldKind::Calculated
                                                      : fe::TNewFieldKind::Data,
                               0, kind == "lookup" ? words[3] : "", lookup,
                               kind == "lookup" ? words[5] : "", kind == "lookup" ? words[6] : "");
                  RefreshEditor(ide);
              });
}

void TSession::DeleteFields(TComponent& dataset, const std::vector<std::string>& names) {
    OnDataSet(*this, dataset, "delete fields",
              [names](host::TIde& ide, host::TFormDesigner& d, TDataSet& ds) {
                  fe::DeleteFields(d, PersistentNamed(ds, names));
                  RefreshEditor(ide);
              });
}

void TSession::MoveFields(TComponent& dataset, int before, const std::vector<std::string>& names) {
    OnDataSet(*this, dataset, "move fields",
              [before, names](host::TIde& ide, host::TFormDesigner& d, TDataSet& ds) {
                  fe::MoveFields(d, ds, PersistentNamed(ds, names), before);
                  RefreshEditor(ide);
              });
}

void TSession::DragEditorFields(TComponent& dataset, const std::vector<std::string>& names,
                                TControl& target, TPoint at) {
    host::TIde* ide = RunningIde();
    host::TFieldsEditorWindow* window = ide ? ide->FieldsEditorWindow() : nullptr;
    if (!window || !window->Showing() || &window->DataSet() != &dataset)
        throw ECommandError("the Fields Editor of " + Describe(dataset) + " is not open");
    auto* list = dynamic_cast<TCustomListBox*>(window->FindComponent("lbFields"));
    if (!list)
        throw ECommandError("the Fields Editor has no list of fields");
    const std::vector<TField*> fields = PersistentNamed(window->DataSet(), names);
    const std::vector<TField*> shown = fe::PersistentFields(window->DataSet());
    for (int i = 0; i < list->Items()->Count() && i < static_cast<int>(shown.size()); ++i)
        list->SetSelected(i, std::find(fields.begin(), fields.end(), shown[i]) != fields.end());
    DropFields(*list, target, at);
}

} // namespace app
