/*
 * Ties an open unit to its form root, designer, notifiers and two kept interface objects. Those
 * objects point back at the module and forward calls to it, while notifications run through the
 * notifier list with exceptions passed to the site. Teardown cuts the back pointers first, since
 * callers may hold the interface objects longer than the module lives.
 */
#include "host/project/module.h"

#include "host/designer/designer.h"
#include "host/project/idesite.h"
#include "host/project/moduleintf.h"

#include "platform/classes/component.h"

namespace host {

TModule::TModule(TIdeSite& ide, TProjectUnit unit, std::unique_ptr<TComponent> root)
    : FIde(ide), FUnit(std::move(unit)), FRoot(std::move(root)), FModuleIntf(new TModuleIntf(this)),
      FEditorIntf(new TEditorIntf(this)) {
    if (FRoot) {
        // A root built in code may belong to a unit that declares no form name; the root's own
        // name then fills the gap before the designer is made.
        if (FUnit.FormName.empty())
            FUnit.FormName = FRoot->Name();
        FDesigner = std::make_unique<TFormDesigner>(*this, *FRoot);
    }
}

TModule::~TModule() {
    // Detach must come before Drop: Drop empties the kept pointer, and an object that callers
    // still reference would be left pointing at a destroyed module.
    FModuleIntf->Detach();
    FEditorIntf->Detach();
    FModuleIntf.Drop();
    FEditorIntf.Drop();
    // The designer lets go of the root's components before they go.
    FDesigner.reset();
    FRoot.reset();
}

TIModuleInterface* TModule::ModuleInterface() const {
    return FModuleIntf.Get();
}

TIEditorInterface* TModule::EditorInterface() const {
    return FEditorIntf.Get();
}

TIFormInterface* TModule::FormInterface() const {
    return FDesigner ? FDesigner->FormInterface() : nullptr;
}

bool TModule::AddNotifier(TIModuleNotifier* notifier) {
    // A refusal by the site short-circuits, so the list is never touched.
    return FIde.AcceptsNotifier(this) && FNotifiers.Add(notifier);
}

bool TModule::RemoveNotifier(TIModuleNotifier* notifier) {
    return FNotifiers.Remove(notifier);
}

void TModule::Notify(TNotifyCode code) {
    FNotifiers.ForEach([&](TIModuleNotifier* n) {
        try {
            n->Notify(code);
        } catch (...) {
            // Caught inside the callback, so one failing notifier does not keep the rest from
            // being told.
            FIde.HandleException(std::current_exception());
        }
    });
}

void TModule::NotifyComponentRenamed(TComponent* component, const std::string& oldName,
                                     const std::string& newName) {
    FNotifiers.ForEach([&](TIModuleNotifier* n) {
        try {
            n->ComponentRenamed(component, oldName, newName);
        } catch (...) {
            FIde.HandleException(std::current_exception());
        }
    });
}

int TModule::DropNotifiers(const std::function<bool(const TInterface*)>& belongs) {
    return static_cast<int>(FNotifiers.Extract(belongs).size());
}

void TModule::SetFileName(const std::filesystem::path& fileName) {
    FUnit.FileName = fileName;
    // The unit name follows the file: 'src/Unit2.pas' gives 'Unit2', and only the last extension
    // is cut.
    FUnit.UnitName = fileName.stem().string();
}

IntfPtr<TIEditorInterface> TModuleIntf::GetEditorInterface() {
    return FModule ? IntfPtr<TIEditorInterface>::Share(FModule->EditorInterface()) : nullptr;
}

IntfPtr<TIFormInterface> TModuleIntf::GetFormInterface() {
    return FModule ? IntfPtr<TIFormInterface>::Share(FModule->FormInterface()) : nullptr;
}

bool TModuleIntf::AddNotifier(TIModuleNotifier* Notifier) {
    return FModule && FModule->AddNotifier(Notifier);
}

bool TModuleIntf::RemoveNotifier(TIModuleNotifier* Notifier) {
    return FModule && FModule->RemoveNotifier(Notifier);
}

std::string TEditorIntf::FileName() {
    return FModule ? FModule->FileName().string() : std::string();
}

} // namespace host
