#include "platform/classes/component.h"

#include "platform/classes/published.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>

ZV_IMPLEMENT_CLASS(TComponent, [](auto& b) {
    b.Str("Name", &TComponent::Name, &TComponent::SetName);
    b.Int("Tag", &TComponent::Tag, &TComponent::SetTag);
})

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    FState |= csDestroying;
    // Tell the components across owners first: they may still look at this one's name.
    while (!FFreeNotifies.empty()) {
        TComponent* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        std::erase(other->FFreeNotifies, this);
        other->Notification(this, opRemove);
    }
    DestroyComponents();
    if (FOwner)
        FOwner->RemoveComponent(this);
}

TComponent* TComponent::Components(int Index) const {
    if (Index < 0 || Index >= ComponentCount())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return FComponents[static_cast<size_t>(Index)];
}

int TComponent::ComponentIndex() const {
    if (!FOwner)
        return -1;
    const auto& list = FOwner->FComponents;
    auto it = std::find(list.rbegin(), list.rend(), this);
    return it == list.rend() ? -1 : static_cast<int>(list.rend() - it - 1);
}

TComponent* TComponent::FindComponent(const std::string& AName) const {
    if (AName.empty())
        return nullptr;
    auto it = FNameIndex.find(UpperCase(AName));
    return it == FNameIndex.end() ? nullptr : it->second;
}

void TComponent::ValidateRename(TComponent* AComponent, const std::string& CurName,
                                const std::string& NewName) {
    if (NewName.empty() || SameText(CurName, NewName))
        return;
    TComponent* holder = FindComponent(NewName);
    if (holder && holder != AComponent)
        throw EComponentError("A component named " + NewName + " already exists");
}

void TComponent::SetName(const std::string& NewName) {
    if (FName == NewName)
        return;
    if (!NewName.empty() && !IsValidIdent(NewName))
        throw EComponentError("'" + NewName + "' is not a valid component name");
    if (FOwner)
        FOwner->ValidateRename(this, FName, NewName);
    const std::string old = FName;
    if (FOwner && !old.empty()) {
        auto it = FOwner->FNameIndex.find(UpperCase(old));
        if (it != FOwner->FNameIndex.end() && it->second == this)
            FOwner->FNameIndex.erase(it);
    }
    FName = NewName;
    if (FOwner && !FName.empty())
        FOwner->FNameIndex[UpperCase(FName)] = this;
    NameChanged(old, FName);
}

void TComponent::InsertComponent(TComponent* AComponent) {
    if (AComponent->FOwner)
        AComponent->FOwner->RemoveComponent(AComponent);
    ValidateRename(AComponent, "", AComponent->FName);
    Insert(AComponent);
    // Only the owner hears of an insertion: a form file of thousands of components would
    // otherwise cost a broadcast per component read.
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    // While this owner is being destroyed its other components go too: nobody needs telling,
    // and telling each of n components about each of n others would cost n squared.
    if (!(FState & csDestroying))
        NotifyAll(AComponent, opRemove);
    Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
    if (!AComponent->FName.empty())
        FNameIndex[UpperCase(AComponent->FName)] = AComponent;
}

void TComponent::Remove(TComponent* AComponent) {
    auto it = std::find(FComponents.rbegin(), FComponents.rend(), AComponent);
    if (it == FComponents.rend())
        return;
    FComponents.erase(std::next(it).base());
    AComponent->FOwner = nullptr;
    if (!AComponent->FName.empty()) {
        auto n = FNameIndex.find(UpperCase(AComponent->FName));
        if (n != FNameIndex.end() && n->second == AComponent)
            FNameIndex.erase(n);
    }
}

void TComponent::NotifyAll(TComponent* AComponent, TOperation Operation) {
    Notification(AComponent, Operation);
    // A handler may destroy components: walk a copy and skip the ones that left.
    std::vector<TComponent*> snapshot = FComponents;
    for (TComponent* c : snapshot)
        if (c != AComponent && c->FOwner == this)
            c->Notification(AComponent, Operation);
}

void TComponent::DestroyComponents() {
    while (!FComponents.empty()) {
        TComponent* last = FComponents.back();
        Remove(last);
        delete last;
    }
}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
    if (Value)
        FState |= csDesigning;
    else
        FState &= ~csDesigning;
    if (SetChildren)
        for (TComponent* c : FComponents)
            c->SetDesigning(Value, true);
}

void TComponent::SetLoading(bool Value) {
    if (Value)
        FState |= csLoading;
    else
        FState &= ~csLoading;
}

void TComponent::FreeNotification(TComponent* AComponent) {
    if (!AComponent || AComponent == this)
        return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end())
        FFreeNotifies.push_back(AComponent);
    if (std::find(AComponent->FFreeNotifies.begin(), AComponent->FFreeNotifies.end(), this) ==
        AComponent->FFreeNotifies.end())
        AComponent->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    if (!AComponent)
        return;
    std::erase(FFreeNotifies, AComponent);
    std::erase(AComponent->FFreeNotifies, this);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove && AComponent)
        RemoveFreeNotification(AComponent);
}

std::string TComponent::GetNamePath() const {
    if (FOwner && !FOwner->FName.empty())
        return FOwner->FName + "." + FName;
    return FName;
}

void ComponentLoaded(TComponent* c) {
    for (int i = 0; i < c->ComponentCount(); ++i)
        ComponentLoaded(c->Components(i));
    c->Loaded();
}
