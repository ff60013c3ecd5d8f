#include "host/designer/designer.h"

#include "host/designer/controlops.h"
#include "host/designer/designintf.h"
#include "host/project/idesite.h"
#include "host/project/module.h"

#include "platform/classes/component.h"
#include "platform/classes/typinfo.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>

namespace host {

// Hears of the destruction of every component the designer has handed out an interface for or
// holds in its selection.
class TDesignerWatch : public TComponent {
public:
    explicit TDesignerWatch(TFormDesigner& designer) : TComponent(nullptr), FDesigner(designer) {}

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove)
            FDesigner.ComponentGone(AComponent);
    }

private:
    TFormDesigner& FDesigner;
};

TFormDesigner::TFormDesigner(TModule& module, TComponent& root)
    : FModule(module), FRoot(root), FWatch(std::make_unique<TDesignerWatch>(*this)),
      FFormIntf(new TFormIntf(this)) {
    FRoot.SetDesigning(true);
    Watch(&FRoot);
}

TFormDesigner::~TFormDesigner() {
    FModule.Ide().DesignerGone(this);
    FFormIntf->Detach();
    FFormIntf.Drop();
    for (TComponentIntf* intf : FInterfaces)
        intf->Detach();
    FInterfaces.clear();
    FSelection.clear();
    FWatch.reset();
    FWatched.clear();
}

TIFormInterface* TFormDesigner::FormInterface() const {
    return FFormIntf.Get();
}

std::vector<TComponent*> TFormDesigner::Selection() const {
    if (FSelection.empty())
        return {&FRoot};
    return FSelection;
}

void TFormDesigner::Select(TComponent* component) {
    FSelection.clear();
    AddToSelection(component);
}

void TFormDesigner::AddToSelection(TComponent* component) {
    if (!component || !Holds(component))
        return;
    if (std::find(FSelection.begin(), FSelection.end(), component) != FSelection.end())
        return;
    Watch(component);
    FSelection.push_back(component);
}

void TFormDesigner::ClearSelection() {
    FSelection.clear();
}

bool TFormDesigner::Holds(const TObject* object) const {
    if (!object)
        return false;
    if (object == &FRoot)
        return true;
    // A watched component is alive (the watch hears of its end), so it can be asked for its
    // owner; everything the designer has handed out an interface for is watched, which keeps
    // selecting each new control of an add from scanning the form.
    if (FWatched.contains(object))
        return static_cast<const TComponent*>(object)->Owner() == &FRoot;
    // Anything else may be any address at all: compared only, never touched.
    for (int i = 0, n = FRoot.ComponentCount(); i < n; ++i)
        if (FRoot.Components(i) == object)
            return true;
    return false;
}

TComponent* TFormDesigner::FindComponent(const std::string& name) const {
    return FRoot.FindComponent(name);
}

std::string TFormDesigner::UniqueName(const std::string& className) const {
    std::string base = className;
    if (base.size() > 1 && (base[0] == 'T' || base[0] == 't'))
        base.erase(0, 1);
    for (int n = 1;; ++n) {
        std::string name = base + IntToStr(n);
        if (!FRoot.FindComponent(name))
            return name;
    }
}

TComponent* TFormDesigner::PlacementContainer(TComponent* container) const {
    if (container && container != &FRoot && Holds(container) && controlops::IsContainer(container))
        return container;
    TComponent* selected = Selection().front();
    if (controlops::IsContainer(selected))
        return selected;
    if (TComponent* parent = controlops::ParentOf(selected))
        return parent;
    return &FRoot;
}

TComponent* TFormDesigner::CreateComponent(const std::string& className, TComponent* container,
                                           int left, int top, int width, int height) {
    TClass cls = GetClass(className);
    if (!cls || !cls->CanCreate() || !cls->InheritsFrom(TComponent::ClassInfo()) ||
        controlops::IsRootClass(cls))
        return nullptr;
    std::unique_ptr<TObject> made(cls->Create(&FRoot));
    auto* component = dynamic_cast<TComponent*>(made.get());
    if (!component)
        return nullptr;
    if (controlops::IsControl(component)) {
        if (!controlops::AcceptsControls(&FRoot))
            return nullptr;
        controlops::Place(component, PlacementContainer(container), left, top, width, height);
    } else {
        component->SetDesignLeft(left);
        component->SetDesignTop(top);
    }
    component->SetName(UniqueName(cls->ClassName()));
    component->SetDesigning(true);
    made.release();
    Modified();
    return component;
}

bool TFormDesigner::DeleteComponent(TComponent* component) {
    if (!component || component == &FRoot || !Holds(component))
        return false;
    delete component; // the watch takes it out of the selection and the interfaces
    Modified();
    return true;
}

void TFormDesigner::RenameComponent(TComponent* component, const std::string& newName) {
    const std::string oldName = component->Name();
    if (oldName == newName)
        return;
    component->SetName(newName);
    FModule.NotifyComponentRenamed(component, oldName, newName);
    Modified();
}

void TFormDesigner::ShowAndSelect(TComponent* component) {
    Activate();
    Select(component);
}

void TFormDesigner::Activate() {
    FModule.Ide().ActivateDesigner(this);
}

void TFormDesigner::Modified() {
    FModule.SetModified(true);
    FModule.Notify(ncFormModified);
    // Last: the forms built on this one are built anew, their designers with them.
    FModule.Ide().FormChanged(FModule);
}

void TFormDesigner::Watch(TComponent* component) {
    // Once each: the watch's own list of what it hears of grows with every component.
    if (FWatched.insert(component).second)
        component->FreeNotification(FWatch.get());
}

IntfPtr<TIComponentInterface> TFormDesigner::InterfaceOf(TObject* object, TComponent* anchor) {
    if (!object || !anchor)
        return nullptr;
    Watch(anchor);
    auto* intf = new TComponentIntf(this, object, anchor);
    FInterfaces.push_back(intf);
    return IntfPtr<TIComponentInterface>(intf);
}

IntfPtr<TIComponentInterface> TFormDesigner::InterfaceOf(TComponent* component) {
    return InterfaceOf(component, component);
}

void TFormDesigner::Forget(TComponentIntf* intf) {
    std::erase(FInterfaces, intf);
}

void TFormDesigner::ComponentGone(TComponent* component) {
    FWatched.erase(component);
    std::erase(FSelection, component);
    std::erase_if(FInterfaces, [component](TComponentIntf* intf) {
        if (intf->Anchor() != component)
            return false;
        intf->Detach();
        return true;
    });
}

} // namespace host
