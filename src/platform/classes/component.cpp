#include "platform/classes/component.h"
#include "platform/classes/changegeneration.h"
#include "platform/classes/namesgeneration.h"

#include "platform/classes/published.h"
#include "platform/classes/typinfo.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

ZV_IMPLEMENT_CLASS(TComponent, [](auto& b) {
    b.Str("Name", &TComponent::Name, &TComponent::SetName);
    b.Int("Tag", &TComponent::Tag, &TComponent::SetTag);
})

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner)
        AOwner->InsertComponent(this);
}

namespace {

std::uint64_t gNamesGeneration = 0;

} // namespace

std::uint64_t NamesGeneration() {
    return gNamesGeneration;
}

TComponent::~TComponent() {
    ++gNamesGeneration;
    Destroying();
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

void TComponent::Destroying() {
    FState |= csDestroying;
    // What it owns goes, mostly last first.
    if (FOwned)
        FOwned->Components.Emptying();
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
// A block that would grow beyond this becomes a long list.
constexpr std::size_t LongFrom = 16;
} // namespace

// The entries in the order they came, a removed one left as 0 until they are packed; the index
// gives each listed component its place.
struct TComponent::TLinkList::TLong {
    std::vector<std::uintptr_t> Items;
    std::unordered_map<std::uintptr_t, std::size_t> Index;

    void Add(std::uintptr_t Bits) {
        Index.emplace(Bits, Items.size());
        Items.push_back(Bits);
    }
    void Remove(std::uintptr_t Bits) {
        const auto it = Index.find(Bits);
        if (it == Index.end())
            return;
        Items[it->second] = 0;
        Index.erase(it);
        // Packed when half are holes: each removal's share of the packing stays constant.
        if (Index.size() * 2 < Items.size())
            Pack();
    }
    std::uintptr_t TakeLast() {
        while (!Items.empty() && Items.back() == 0)
            Items.pop_back();
        const std::uintptr_t last = Items.back();
        Items.pop_back();
        Index.erase(last);
        return last;
    }
    void Pack() {
        std::size_t kept = 0;
        for (const std::uintptr_t bits : Items)
            if (bits) {
                Index[bits] = kept;
                Items[kept++] = bits;
            }
        Items.resize(kept);
    }
};

TComponent::TLinkList::~TLinkList() {
    if (OnHeap())
        delete[] Block();
    else if (IsLong())
        delete Long();
}

std::size_t TComponent::TLinkList::Count() const {
    if (OnHeap())
        return BlockCount(Block());
    if (IsLong())
        return Long()->Index.size();
    return FBits ? 1 : 0;
}

bool TComponent::TLinkList::Contains(const TComponent* C) const {
    const auto bits = reinterpret_cast<std::uintptr_t>(C);
    if (IsLong())
        return Long()->Index.contains(bits);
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
    if (IsLong()) {
        Long()->Add(bits);
        return;
    }
    std::uintptr_t* block = OnHeap() ? Block() : nullptr;
    const std::size_t count = block ? BlockCount(block) : 1;
    if (block && count == LongFrom) {
        auto list = std::make_unique<TLong>();
        list->Items.reserve(count * 2);
        for (std::size_t i = 0; i < count; ++i)
            list->Add(block[1 + i]);
        list->Add(bits);
        delete[] block;
        FBits = reinterpret_cast<std::uintptr_t>(list.release()) | 2u;
        return;
    }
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
    if (IsLong()) {
        Long()->Remove(bits);
        return;
    }
    if (!OnHeap()) {
        if (FBits == bits)
            FBits = 0;
        return;
    }
    std::uintptr_t* block = Block();
    std::uintptr_t* items = block + 1;
    const std::size_t count = BlockCount(block);
    // Add is only ever called for a component not listed yet, so there is one entry at most.
    for (std::size_t i = count; i-- > 0;)
        if (items[i] == bits) {
            std::copy(items + i + 1, items + count, items + i);
            block[0] -= 1;
            return;
        }
}

void TComponent::TLinkList::AppendTo(std::vector<TComponent*>& Out) const {
    if (IsLong()) {
        for (const std::uintptr_t bits : Long()->Items)
            if (bits)
                Out.push_back(reinterpret_cast<TComponent*>(bits));
    } else if (OnHeap()) {
        const std::uintptr_t* block = Block();
        for (std::size_t i = 0; i < BlockCount(block); ++i)
            Out.push_back(reinterpret_cast<TComponent*>(block[1 + i]));
    } else if (FBits) {
        Out.push_back(reinterpret_cast<TComponent*>(FBits));
    }
}

std::vector<TComponent*> TComponent::FreeNotifies() const {
    std::vector<TComponent*> linked;
    FFreeNotifies.AppendTo(linked);
    return linked;
}

TComponent* TComponent::TLinkList::TakeLast() {
    if (IsLong())
        return reinterpret_cast<TComponent*>(Long()->TakeLast());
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
    return static_cast<int>(FOwner->FOwned->Components.IndexOf(const_cast<TComponent*>(this)));
}

bool TComponent::OwnsComponent(const TObject* AComponent) const {
    // The address only makes a key, so it is not converted (a checked cast would read it): a
    // component's TObject is its primary base, at the same address.
    return FOwned && AComponent &&
           FOwned->Components.Contains(
               reinterpret_cast<TComponent*>(const_cast<TObject*>(AComponent)));
}

void TComponent::SetComponentIndex(int Value) {
    const int from = ComponentIndex();
    if (from < 0)
        return;
    TIndexedList<TComponent*>& list = FOwner->FOwned->Components;
    const int to = std::clamp(Value, 0, static_cast<int>(list.size()) - 1);
    if (to == from)
        return;
    list.Move(this, static_cast<std::size_t>(to));
    // A designed root draws its non-visual components in their order.
    NoteDamage(this);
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
    ++gNamesGeneration;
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
    // Only the owner hears of a removal, as of an insertion. Whatever refers to a component is
    // linked to it (FreeNotification) and hears of its end that way; telling every other
    // component of the owner too would make an undone add or a closed form cost n squared.
    if (!(FState & csDestroying))
        Notification(AComponent, opRemove);
    Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
    Owned().Components.push_back(AComponent);
    AComponent->FOwner = this;
    ++gNamesGeneration;
    IndexName(AComponent);
    // A designed root draws its non-visual components.
    NoteDamage(this);
}

void TComponent::Remove(TComponent* AComponent) {
    if (!FOwned)
        return;
    if (!FOwned->Components.erase(AComponent))
        return;
    AComponent->FOwner = nullptr;
    ++gNamesGeneration;
    UnindexName(AComponent);
    NoteDamage(this);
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
    if (it != index.end() && *it == AComponent) {
        index.erase(it);
        ++FOwned->NamesReleased;
    }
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
    }
}

void NotePropertySet(TObject* Instance) {
    // Every published set comes here: the class test walks the metaclasses, which costs less
    // than a dynamic_cast across the libraries.
    if (Instance && Instance->InheritsFrom(TComponent::ClassInfo()))
        static_cast<TComponent*>(Instance)->ShownChanged();
    else if (auto* persistent = dynamic_cast<TPersistent*>(Instance))
        persistent->NoteShownChange();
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

namespace {

// Whether a published property of From that holds a component holds To. Only properties whose
// type is a component class are read: their getters return what the field holds, where reading
// a property of a persistent type may make the object it returns.
bool RefersTo(TComponent* From, const TComponent* To) {
    for (const TPropInfo* p : GetPropList(From))
        if (p->Kind() == tkClass && p->PropType->ClassType &&
            p->PropType->ClassType->InheritsFrom(TComponent::ClassInfo()) &&
            GetObjectProp(From, p) == To)
            return true;
    return false;
}

} // namespace

void TComponent::Unlink(TComponent* Other) {
    if (!Other || RefersTo(this, Other) || RefersTo(Other, this))
        return;
    Other->RemoveFreeNotification(this);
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
