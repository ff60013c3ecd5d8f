// Closing as a user closes: a changed module asks whether to save it first.

#include "host/ide/ide.h"

#include "host/designer/designer.h"
#include "host/designer/fieldseditorwindow.h"
#include "host/ide/mainwindow.h"
#include "host/inspector/inspectorwindow.h"

#include "platform/app/application.h"
#include "platform/app/messagebox.h"
#include "platform/controls/form.h"
#include "platform/db/dataset.h"

namespace host {

namespace fs = std::filesystem;

bool TIde::QuerySaveModule(TModule* module) {
    if (!module || !module->Modified())
        return true;
    // The original IDE names the unit, also for a change made only on its form.
    const std::string text = "Save changes to '" + module->FileName().filename().string() + "'?";
    switch (MessageDlg(text, mtConfirmation, mbYesNoCancel)) {
    case mrYes:
        SaveModule(module);
        return true;
    case mrNo:
        return true;
    default:
        return false;
    }
}

bool TIde::QueryCloseModule(TModule* module) {
    if (!QuerySaveModule(module))
        return false;
    // Closed by whoever answered the box meanwhile: nothing is left to close.
    if (Position(module) == FModules.end())
        return true;
    return CloseModule(module);
}

bool TIde::QueryCloseAll() {
    // Asked from a copy: saving tells notifiers, and one may close a module meanwhile.
    std::vector<TModule*> modules;
    for (auto it = FModules.rbegin(); it != FModules.rend(); ++it)
        modules.push_back(it->get());
    for (TModule* module : modules)
        if (Position(module) != FModules.end() && !QuerySaveModule(module))
            return false;
    CloseAll();
    return true;
}

bool TIde::QueryOpenProject(const fs::path& fileOrFolder) {
    if (!QueryCloseAll())
        return false;
    OpenProject(fileOrFolder);
    return true;
}

bool TIde::Exit() {
    if (!QueryCloseAll())
        return false;
    CloseProject();
    if (OnExit)
        OnExit();
    else
        ApplicationInstance()->Terminate();
    return true;
}

void TIde::ShowObjectInspector() {
    if (!FInspectorWindow)
        FInspectorWindow = CreateForm<TObjectInspectorWindow>(FMainWindow.get(), FInspector);
    FInspectorWindow->Refresh();
    FInspectorWindow->Show();
    FInspectorWindow->BringToFront();
}

void TIde::EditComponent(TFormDesigner* designer, TComponent* component) {
    if (!designer || !component || !designer->Holds(component))
        return;
    if (auto* dataset = dynamic_cast<TDataSet*>(component)) {
        designer->Select(component);
        ShowFieldsEditor(*designer, *dataset);
        return;
    }
    const std::string event = TObjectInspector::DefaultEvent(component);
    if (event.empty())
        throw EPropertyError(component->Name() + " has no events to handle");
    designer->Select(component);
    FInspector.SetPage(TInspectorPage::Events);
    FInspector.CreateHandler(event);
    ShowObjectInspector();
}

void TIde::ShowFieldsEditor(TFormDesigner& designer, TDataSet& dataset) {
    // One editor at a time, for the dataset asked for.
    if (FFieldsEditor && (&FFieldsEditor->DataSet() != &dataset)) {
        delete FFieldsEditor;
        FFieldsEditor = nullptr;
    }
    if (!FFieldsEditor)
        FFieldsEditor = CreateForm<TFieldsEditorWindow>(FMainWindow.get(), designer, dataset);
    FFieldsEditor->Refresh();
    FFieldsEditor->Show();
    FFieldsEditor->BringToFront();
}

bool TIde::AnyModified() const {
    for (const auto& module : FModules)
        if (module->Modified())
            return true;
    return false;
}

} // namespace host
