#include "host/designer/designintf.h"

#include "host/designer/controlops.h"
#include "host/designer/designer.h"

#include "platform/classes/component.h"
#include "platform/controls/wincontrol.h"
#include "platform/rtl/sysutils.h"

#include <unordered_set>

namespace host {

IntfPtr<TIComponentInterface> TFormIntf::GetFormComponent() {
    return FDesigner ? FDesigner->InterfaceOf(&FDesigner->Root()) : nullptr;
}

IntfPtr<TIComponentInterface> TFormIntf::FindComponent(const std::string& Name) {
    if (!FDesigner)
        return nullptr;
    TComponent* found = FDesigner->FindComponent(Name);
    return found ? FDesigner->InterfaceOf(found) : nullptr;
}

// The handle may be any pointer a caller kept, so Holds must accept it before it is cast.
IntfPtr<TIComponentInterface> TFormIntf::GetComponentFromHandle(const TObject* Object) {
    if (!FDesigner || !FDesigner->Holds(Object))
        return nullptr;
    // Holds found it among the live components, so it is one.
    auto* component = static_cast<TComponent*>(const_cast<TObject*>(Object));
    return FDesigner->InterfaceOf(component);
}

// Index counts from zero in the designer's selection order: with two components selected, 0 and 1
// answer and 2 or -1 gives none.
IntfPtr<TIComponentInterface> TFormIntf::GetSelComponent(int Index) {
    if (!FDesigner)
        return nullptr;
    const auto selection = FDesigner->Selection();
    if (Index < 0 || Index >= static_cast<int>(selection.size()))
        return nullptr;
    return FDesigner->InterfaceOf(selection[static_cast<size_t>(Index)]);
}

bool TFormIntf::SetSelection(const std::vector<TIComponentInterface*>& Components) {
    if (!FDesigner || Components.empty())
        return false;
    std::vector<TComponent*> wanted;
    TComponent* root = &FDesigner->Root();
    for (TIComponentInterface* intf : Components) {
        auto* c = intf ? dynamic_cast<TComponent*>(intf->GetComponentObject()) : nullptr;
        if (!c || (c != root && c->Owner() != root))
            return false;
        wanted.push_back(c);
    }
    FDesigner->ClearSelection();
    for (TComponent* c : wanted)
        FDesigner->AddToSelection(c);
    return true;
}

int TFormIntf::GetSelCount() {
    return FDesigner ? static_cast<int>(FDesigner->Selection().size()) : 0;
}

// A null Container, or one whose object is not a component, reaches the designer as a null
// container.
IntfPtr<TIComponentInterface> TFormIntf::CreateComponent(TIComponentInterface* Container,
                                                         const std::string& ClassName, int Left,
                                                         int Top, int Width, int Height) {
    if (!FDesigner)
        return nullptr;
    TComponent* container = nullptr;
    if (Container)
        container = dynamic_cast<TComponent*>(Container->GetComponentObject());
    TComponent* made = FDesigner->CreateComponent(ClassName, container, Left, Top, Width, Height);
    return made ? FDesigner->InterfaceOf(made) : nullptr;
}

namespace {

TComponent* ComponentOf(TIComponentInterface* intf) {
    return intf ? dynamic_cast<TComponent*>(intf->GetComponentObject()) : nullptr;
}

} // namespace

IntfPtr<TIComponentInterface> TFormIntf::CreateComponentIn(TIComponentInterface* Container,
                                                           const std::string& ClassName, int Left,
                                                           int Top, int Width, int Height) {
    if (!FDesigner)
        return nullptr;
    TComponent* made =
        FDesigner->CreateComponentIn(ClassName, ComponentOf(Container), Left, Top, Width, Height);
    return made ? FDesigner->InterfaceOf(made) : nullptr;
}

bool TFormIntf::QueryCreateComponentIn(TIComponentInterface* Container,
                                       const std::string& ClassName, int Left, int Top, int Width,
                                       int Height,
                                       const std::function<bool(const std::string&)>& Taken,
                                       TCreationPlace& Place) {
    if (!FDesigner)
        return false;
    TFormDesigner::TCreation creation;
    if (!FDesigner->PlanCreation(ClassName, ComponentOf(Container), true, Left, Top, Width, Height,
                                 Taken, creation))
        return false;
    Place.ClassName = creation.Class->ClassName();
    Place.Name = creation.Name;
    Place.Parent = creation.Parent ? FDesigner->InterfaceOf(creation.Parent) : nullptr;
    Place.Bounds = creation.Bounds;
    Place.Copy = std::move(creation.Copy);
    return true;
}

bool TFormIntf::IsNameFree(const std::string& Name) {
    return FDesigner && IsValidIdent(Name) && !FDesigner->NameTaken(Name);
}

// After Detach the designer pointer is null, so an interface that outlives its designer does not
// call it.
TComponentIntf::~TComponentIntf() {
    if (FDesigner)
        FDesigner->Forget(this);
}

// Object and anchor are the same only for a component itself. For a font reached through a
// property they differ, so Select, ShowAndSelect and Delete answer false instead of acting on the
// font's owner.
TComponent* TComponentIntf::Component() const {
    if (!FDesigner || !FObject || FObject != FAnchor || !FDesigner->Holds(FAnchor))
        return nullptr;
    return FAnchor;
}

bool TComponentIntf::IsControl() {
    return controlops::IsControl(FObject);
}

// The anchor goes along with the object so that objects read from this one can be tied to the same
// component.
bool TComponentIntf::GetProperty(const std::string& Name, TPropValue& Value) {
    return FDesigner && FDesigner->GetProperty(FObject, FAnchor, Name, Value);
}

bool TComponentIntf::SetProperty(const std::string& Name, const TPropValue& Value) {
    return FDesigner && FDesigner->SetProperty(FObject, FAnchor, Name, Value);
}

int TComponentIntf::GetChildCount() {
    return FDesigner ? controlops::ChildCount(FObject) : 0;
}

IntfPtr<TIComponentInterface> TComponentIntf::GetChildComponent(int Index) {
    if (!FDesigner || Index < 0 || Index >= controlops::ChildCount(FObject))
        return nullptr;
    TComponent* child = controlops::Child(FObject, Index);
    return child ? FDesigner->InterfaceOf(child) : nullptr;
}

bool TComponentIntf::Select() {
    TComponent* c = Component();
    if (!c)
        return false;
    FDesigner->Select(c);
    return true;
}

bool TComponentIntf::ShowAndSelect() {
    TComponent* c = Component();
    if (!c)
        return false;
    FDesigner->ShowAndSelect(c);
    return true;
}

std::string TComponentIntf::GetComponentType() {
    return FObject ? FObject->ClassName() : std::string();
}

bool TComponentIntf::Delete() {
    TComponent* c = Component();
    return c && FDesigner->DeleteComponent(c);
}

} // namespace host
