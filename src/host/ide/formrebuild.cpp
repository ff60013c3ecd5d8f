// The open forms built on a form that changed (inherited from it, or holding it as a frame) are
// built anew, as the original IDE shows an ancestor's change in its open descendants.

#include "host/designer/controlops.h"
#include "host/designer/designer.h"
#include "host/ide/ide.h"
#include "host/inspector/inspectorwindow.h"

#include "host/ide/mainwindow.h"

#include "platform/classes/component.h"
#include "platform/controls/control.h"
#include "platform/windows/messages.h"
#include "platform/windows/sendmessage.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace host {

namespace {

// Posted to the main window: the forms changed since are rebuilt on.
constexpr std::uint32_t kFormsChanged = WM_USER + 0x1F0;

} // namespace

void TIde::WatchFormChanges() {
    TWndMethod inner = FMainWindow->WindowProc;
    FMainWindow->WindowProc = [this, inner](TMessage& message) {
        if (message.Msg == kFormsChanged)
            RebuildChangedForms();
        else
            inner(message);
    };
}

void TIde::FormChanged(TModule& module) {
    if (FRebuilding || !FFormStore || !module.Root())
        return;
    // Not now: whatever changed the form (an add of many controls, a drop) may hold on to
    // components of the forms a rebuild destroys.
    if (std::find(FChangedForms.begin(), FChangedForms.end(), &module) == FChangedForms.end())
        FChangedForms.push_back(&module);
    if (!FChangesPosted)
        FChangesPosted = PostMessage(FMainWindow->Handle(), kFormsChanged, 0, 0);
}

void TIde::RebuildChangedForms() {
    FChangesPosted = false;
    for (TModule* module : std::exchange(FChangedForms, {}))
        // A module closed meanwhile is gone from the list.
        if (Position(module) != FModules.end())
            RebuildOn(*module);
}

void TIde::RebuildOn(TModule& module) {
    std::erase(FChangedForms, &module);
    if (FRebuilding || !FFormStore || !module.Root())
        return;
    FRebuilding = true;
    try {
        for (TComponent* root : FFormStore->BuiltOn(*module.Root()))
            for (const auto& other : FModules)
                if (other->Root() == root) {
                    try {
                        RebuildForm(*other);
                    } catch (...) {
                        // The form stays as it was; the others are still built anew.
                        HandleException(std::current_exception());
                    }
                    break;
                }
    } catch (...) {
        FRebuilding = false;
        throw;
    }
    FRebuilding = false;
}

void TIde::RebuildForm(TModule& module) {
    std::unique_ptr<TComponent> rebuilt = FFormStore->Rebuild(*module.Root(), module.Unit());
    if (!rebuilt)
        return;
    TFormDesigner* designer = module.Designer();
    const bool active = FActiveDesigner == designer;
    std::vector<std::string> selected;
    for (TComponent* c : designer->Selection())
        if (c != module.Root() && c->Owner() == module.Root())
            selected.push_back(c->Name());
    auto* control = dynamic_cast<TControl*>(module.Root());
    const bool shown = control && control->Visible();
    // Nothing the old root's window does while it goes, or the new one's while it shows, is
    // a user's activating a form.
    const bool activating = FActivating;
    FActivating = true;
    module.FDesigner.reset();
    module.FRoot = std::move(rebuilt);
    module.FDesigner = std::make_unique<TFormDesigner>(module, *module.FRoot);
    FFormStore->Rebuilt(*module.FRoot);
    for (const std::string& name : selected)
        if (TComponent* c = module.FRoot->FindComponent(name))
            module.FDesigner->AddToSelection(c);
    try {
        if (auto* form = dynamic_cast<TControl*>(module.FRoot.get()); form && shown)
            form->SetVisible(true);
        if (active)
            FActiveDesigner = module.FDesigner.get();
        // The form in front stays in front.
        if (FActiveDesigner)
            controlops::BringToFront(&FActiveDesigner->Root());
    } catch (...) {
        FActivating = activating;
        throw;
    }
    FActivating = activating;
    if (FInspectorWindow)
        FInspectorWindow->Refresh();
    module.Notify(ncFormModified);
}

} // namespace host
