#include "platform/classes/component.h"
#include "platform/classes/changegeneration.h"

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
    while (!FFreeNotifies.Empty()) {
        TComponent* other = FFreeNotifies.TakeLast();
        other->FFreeNotifies.Remove(this);
        other->Notification(this, opRemove);
    }
    DestroyComponents();
    if (FOwner)
        FOwner->RemoveComponent(this);
    ForgetDamage(this);
}

TComponent* TComponent::Components(int Index) const {
    if (Index < 0 || Index >= ComponentCount())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return FOwned->Components[static_cast<size_t>(Index)];
}

TComponent::TOwned& TComponent::Owned() {
    if (!FOwned)
        FOwned = std::make_unique<TOwned>();
    return *FOwned;
}

// The block's first word holds the count in its low half and the room in its high half.
namespace {
static_assert(sizeof(std::uintptr_t) == 8, "a block word holds two 32-bit halves");
constexpr std::uintptr_t HalfWord = std::uintptr_t{1} << 32;
std::size_t BlockCount(const std::uintptr_t* Block) {
    return Block[0] % HalfWord;
}
std::size_t BlockRoom(const std::uintptr_t* Block) {
    return Block[0] / HalfWord;
}
} // namespace

TComponent::TLinkList::~TLinkList() {
    if (OnHeap())
        delete[] Block();
}

std::size_t TComponent::TLinkList::Count() const {
    if (OnHeap())
        return BlockCount(Block());
    return FBits ? 1 : 0;
}

bool TComponent::TLinkList::Contains(const TComponent* C) const {
    const auto bits = reinterpret_cast<std::uintptr_t>(C);
    if (!OnHeap())
        return FBits && FBits == bits;
    const std::uintptr_t* block = Block();
    return std::find(block + 1, block + 1 + BlockCount(block), bits) !=
           block + 1 + BlockCount(block);
}

void TComponent::TLinkList::Add(TComponent* C) {
    const auto bits = reinterpret_cast<std::uintptr_t>(C);
    if (!FBits) {
        FBits = bits;
        return;
    }
    std::uintptr_t* block = OnHeap() ? Block() : nullptr;
    const std::size_t count = block ? BlockCount(block) : 1;
    if (!block || count == BlockRoom(block)) {
        // Two, then doubling: the first sizes fill the heap's smallest blocks.
        const std::size_t room = block ? count * 2 : 2;
        auto* grown = new std::uintptr_t[1 + room];
        if (block)
            std::copy(block + 1, block + 1 + count, grown + 1);
        else
            grown[1] = FBits;
        grown[0] = count + room * HalfWord;
        if (block)
            delete[] block;
        block = grown;
        FBits = reinterpret_cast<std::uintptr_t>(block) | 1u;
    }
    block[1 + count] = bits;
    block[0] += 1;
}

void TComponent::TLinkList::Remove(const TComponent* C) {
    const auto bits = reinterpret_cast<std::uintptr_t>(C);
    if (!OnHeap()) {
        if (FBits == bits)
            FBits = 0;
        return;
    }
    std::uintptr_t* block = Block();
    std::uintptr_t* items = block + 1;
    const std::size_t count = BlockCount(block);
    // Add is only ever called for a component not listed yet, so there is one entry at most.
    // It is looked for from the newest: components tend to go in the reverse of the order they
    // came (an undone add, a form's teardown), which keeps a long list's removals cheap.
    for (std::size_t i = count; i-- > 0;)
        if (items[i] == bits) {
            std::copy(items + i + 1, items + count, items + i);
            block[0] -= 1;
            return;
        }
}

TComponent* TComponent::TLinkList::TakeLast() {
    if (!OnHeap()) {
        auto* last = reinterpret_cast<TComponent*>(FBits);
        FBits = 0;
        return last;
    }
    std::uintptr_t* block = Block();
    const std::size_t count = BlockCount(block);
    block[0] -= 1;
    return reinterpret_cast<TComponent*>(block[count]);
}

int TComponent::ComponentIndex() const {
    if (!FOwner || !FOwner->FOwned)
        return -1;
    const auto& list = FOwner->FOwned->Components;
    auto it = std::find(list.rbegin(), list.rend(), this);
    return it == list.rend() ? -1 : static_cast<int>(list.rend() - it - 1);
}

void TComponent::SetComponentIndex(int Value) {
    const int from = ComponentIndex();
    if (from < 0)
        return;
    std::vector<TComponent*>& list = FOwner->FOwned->Components;
    const int to = std::clamp(Value, 0, static_cast<int>(list.size()) - 1);
    if (to == from)
        return;
    const auto at = list.begin();
    if (to < from)
        std::rotate(at + to, at + from, at + from + 1);
    else
        std::rotate(at + from, at + from + 1, at + to + 1);
    NoteSharedChange();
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
    if (!FOwned || !FOwned->NameIndex)
        return nullptr;
    const TNameIndex& index = *FOwned->NameIndex;
    auto it = index.find(std::string_view(AName));
    return it == index.end() ? nullptr : *it;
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
    // The descendants' files and units name it as the ancestor does.
    if ((FState & (csAncestor | csDesigning)) == (csAncestor | csDesigning) &&
        !(FState & csLoading))
        throw EComponentError("Cannot rename component " + FName +
                              ", component introduced in an ancestor form");
    if (FOwner)
        FOwner->ValidateRename(this, FName, NewName);
    const std::string old = FName;
    if (FOwner)
        FOwner->UnindexName(this);
    FName = NewName;
    if (FOwner)
        FOwner->IndexName(this);
    ShownChanged();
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
    Owned().Components.push_back(AComponent);
    AComponent->FOwner = this;
    IndexName(AComponent);
    // A designed root draws its non-visual components, and lists name what they hold.
    NoteSharedChange();
}

void TComponent::Remove(TComponent* AComponent) {
    if (!FOwned)
        return;
    std::vector<TComponent*>& list = FOwned->Components;
    auto it = std::find(list.rbegin(), list.rend(), AComponent);
    if (it == list.rend())
        return;
    list.erase(std::next(it).base());
    AComponent->FOwner = nullptr;
    UnindexName(AComponent);
    NoteSharedChange();
}

void TComponent::IndexName(TComponent* AComponent) {
    if (AComponent->FName.empty())
        return;
    std::unique_ptr<TNameIndex>& index = Owned().NameIndex;
    if (!index)
        index = std::make_unique<TNameIndex>();
    // Names are unique among an owner's components; should one come twice all the same, the
    // last to take it is the one found.
    auto [it, added] = index->insert(AComponent);
    if (!added) {
        index->erase(it);
        index->insert(AComponent);
    }
}

void TComponent::UnindexName(TComponent* AComponent) {
    if (!FOwned || !FOwned->NameIndex || AComponent->FName.empty())
        return;
    TNameIndex& index = *FOwned->NameIndex;
    auto it = index.find(std::string_view(AComponent->FName));
    if (it != index.end() && *it == AComponent)
        index.erase(it);
}

void TComponent::NotifyAll(TComponent* AComponent, TOperation Operation) {
    Notification(AComponent, Operation);
    // A handler may destroy components: walk a copy and skip the ones that left.
    if (!FOwned)
        return;
    std::vector<TComponent*> snapshot = FOwned->Components;
    for (TComponent* c : snapshot)
        if (c != AComponent && c->FOwner == this)
            c->Notification(AComponent, Operation);
}

void TComponent::DestroyComponents() {
    while (FOwned && !FOwned->Components.empty()) {
        TComponent* last = FOwned->Components.back();
        Remove(last);
        delete last;
    }
}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
    if (Value)
        FState |= csDesigning;
    else
        FState &= ~csDesigning;
    ShownChanged();
    if (SetChildren && FOwned)
        for (TComponent* c : FOwned->Components)
            c->SetDesigning(Value, true);
}

void TComponent::SetAncestor(bool Value, bool SetChildren) {
    if (Value)
        FState |= csAncestor;
    else
        FState &= ~csAncestor;
    ShownChanged();
    if (SetChildren && FOwned)
        for (TComponent* c : FOwned->Components)
            c->SetAncestor(Value, true);
}

void TComponent::SetLoading(bool Value) {
    if (Value)
        FState |= csLoading;
    else
        FState &= ~csLoading;
    ShownChanged();
}

void TComponent::ShownChanged() {
    // A component no owner holds is on no root and in no list: nothing shows it.
    if (FOwner) {
        NoteDamage(this);
        NoteSharedChange();
    }
}

void NotePropertySet(TObject* Instance) {
    if (auto* component = dynamic_cast<TComponent*>(Instance))
        component->ShownChanged();
    else
        NoteSharedChange();
}

void TComponent::FreeNotification(TComponent* AComponent) {
    if (!AComponent || AComponent == this)
        return;
    if (!FFreeNotifies.Contains(AComponent))
        FFreeNotifies.Add(AComponent);
    if (!AComponent->FFreeNotifies.Contains(this))
        AComponent->FFreeNotifies.Add(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    if (!AComponent)
        return;
    FFreeNotifies.Remove(AComponent);
    AComponent->FFreeNotifies.Remove(this);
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
