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

// The index holds components and is searched by name: both hash and compare the name, with
// ASCII letters folded to upper case as UpperCase and SameText fold them.
struct TComponent::TNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view Name) const noexcept {
        size_t h = 14695981039346656037ull;
        for (char c : Name) {
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
        return h;
    }
    size_t operator()(const TComponent* C) const noexcept { return (*this)(C->FName); }
};

struct TComponent::TNameEqual {
    using is_transparent = void;
    static std::string_view NameOf(std::string_view Name) { return Name; }
    static std::string_view NameOf(const TComponent* C) { return C->FName; }
    template <class A, class B> bool operator()(const A& a, const B& b) const {
        return SameText(NameOf(a), NameOf(b));
    }
};

TComponent* TComponent::FindComponent(const std::string& AName) const {
    if (AName.empty())
        return nullptr;
    if (!FNameIndex)
        return nullptr;
    auto it = FNameIndex->find(std::string_view(AName));
    return it == FNameIndex->end() ? nullptr : *it;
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
    if (FOwner)
        FOwner->UnindexName(this);
    FName = NewName;
    if (FOwner)
        FOwner->IndexName(this);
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
    IndexName(AComponent);
}

void TComponent::Remove(TComponent* AComponent) {
    auto it = std::find(FComponents.rbegin(), FComponents.rend(), AComponent);
    if (it == FComponents.rend())
        return;
    FComponents.erase(std::next(it).base());
    AComponent->FOwner = nullptr;
    UnindexName(AComponent);
}

void TComponent::IndexName(TComponent* AComponent) {
    if (AComponent->FName.empty())
        return;
    if (!FNameIndex)
        FNameIndex = std::make_unique<TNameIndex>();
    // Names are unique among an owner's components; should one come twice all the same, the
    // last to take it is the one found.
    auto [it, added] = FNameIndex->insert(AComponent);
    if (!added) {
        FNameIndex->erase(it);
        FNameIndex->insert(AComponent);
    }
}

void TComponent::UnindexName(TComponent* AComponent) {
    if (!FNameIndex || AComponent->FName.empty())
        return;
    auto it = FNameIndex->find(std::string_view(AComponent->FName));
    if (it != FNameIndex->end() && *it == AComponent)
        FNameIndex->erase(it);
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
