#pragma once
// TComponent: the owner tree, names, and removal notifications.

#include "platform/classes/persistent.h"
#include "platform/rtl/indexedlist.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

enum TOperation { opInsert, opRemove };

enum TComponentStateFlag : uint32_t {
    csLoading = 1u << 0,
    csReading = 1u << 1,
    csWriting = 1u << 2,
    csDestroying = 1u << 3,
    csDesigning = 1u << 4,
    // Introduced by an ancestor form or a frame's own file: the designer may change its
    // properties, not its name, and may not delete it.
    csAncestor = 1u << 5,
};
using TComponentState = uint32_t;

#include "platform/classes/events.h"

class TComponent : public TPersistent {
    ZV_CLASS(TComponent, TPersistent)

    explicit TComponent(TComponent* AOwner);
    // Destroys every owned component, last first, and leaves the owner.
    ~TComponent() override;

    TComponent* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    // Raises EComponentError for a name that is no valid identifier, or that another component
    // of the same owner has (compared without regard to case). An empty name is allowed. A
    // component introduced by an ancestor keeps its name while it is designed.
    virtual void SetName(const std::string& NewName);
    int Tag() const { return FTag; }
    void SetTag(int v) { FTag = v; }
    // Where a component that is no control sits on the form that designs it (the library's
    // DesignInfo); form files hold it as Left and Top.
    int DesignLeft() const { return FDesignLeft; }
    int DesignTop() const { return FDesignTop; }
    // Its icon moves.
    void SetDesignLeft(int Value) {
        if (!std::exchange(FDesignPlaced, true))
            ShownChanged();
        ChangeShown(FDesignLeft, Value);
    }
    void SetDesignTop(int Value) {
        if (!std::exchange(FDesignPlaced, true))
            ShownChanged();
        ChangeShown(FDesignTop, Value);
    }
    // Whether a position was ever given (read from a file, set by a designer): a component
    // made in code without one sits nowhere in particular, not at 0, 0.
    bool DesignPlaced() const { return FDesignPlaced; }

    int ComponentCount() const { return FOwned ? static_cast<int>(FOwned->Components.size()) : 0; }
    TComponent* Components(int Index) const;
    int ComponentIndex() const;
    // Moves the component to that place among its owner's components (the creation order a
    // form file is written in), the others keeping their order; nobody is told, as nothing
    // comes or goes.
    void SetComponentIndex(int Value);
    // Among the owned components, without regard to case; none when absent. O(1).
    TComponent* FindComponent(const std::string& AName) const;
    // How often an owned component gave up its name (removed, renamed): while this stays the
    // same, a name found taken among the owned components is still taken.
    std::uint64_t NamesReleased() const { return FOwned ? FOwned->NamesReleased : 0; }
    // Whether AComponent is one of the owned components; it is only compared, never touched,
    // so it may be any address at all.
    bool OwnsComponent(const TObject* AComponent) const;

    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);
    // Destroys every owned component, last first.
    void DestroyComponents();

    TComponentState ComponentState() const { return FState; }
    bool HasState(TComponentStateFlag f) const { return (FState & f) != 0; }
    void SetDesigning(bool Value, bool SetChildren = true);
    void SetLoading(bool Value);
    void SetAncestor(bool Value, bool SetChildren = false);
    // Marks the component as being destroyed before its destructor runs.
    void Destroying();

    // Asks this component to tell AComponent when it goes away (and the other way round), for
    // references across owners. Both sides drop the link when either is destroyed.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);
    // The components linked to this one either way round: whatever asked to hear of its end (a
    // component that refers to it) and whatever it asked to hear of, in the order they came.
    std::vector<TComponent*> FreeNotifies() const;

    // Names the object for error messages and the Object Inspector: "Owner.Name".
    std::string GetNamePath() const override;

    // What this component shows changed: its name, its state, a property set by name. It is
    // damaged (changegeneration.h) when an owner holds it: what shows it draws it again.
    virtual void ShownChanged();

protected:
    // How a published setter assigns: Field takes Value and what shows this component hears of
    // it (ShownChanged), only when the value really changes, so that setting what a property
    // already holds costs nothing and damages nothing. True when it changed, for setters with
    // more to do after a change.
    template <class T, class U> bool ChangeShown(T& Field, U&& Value) {
        if (!ChangeField(Field, std::forward<U>(Value)))
            return false;
        ShownChanged();
        return true;
    }
    // How a setter re-points a reference to another component: Field takes Value when it
    // differs, and this component hears of the new one's end, and no longer of the old one's
    // unless another reference still links the two. True when it changed.
    template <class T> bool ChangeReference(T*& Field, T* Value) {
        if (Field == Value)
            return false;
        T* old = Field;
        Field = Value;
        if (old)
            Unlink(old);
        if (Value)
            Value->FreeNotification(this);
        return true;
    }
    // Ends the free notification between this component and Other when no published reference
    // of either names the other any more: a popup menu that is also a drop-down menu, or a
    // dataset that is a field's own and its lookup dataset, stays linked while one remains.
    void Unlink(TComponent* Other);

    // Called when a component is inserted into or removed from this component's owner, or a
    // component this one asked to be told about is destroyed. A descendant clears its
    // references to AComponent on opRemove. Calls the inherited method.
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    // Called once after loading from a form file ends.
    virtual void Loaded() {
        FState &= ~csLoading;
        ShownChanged();
    }
    friend void ComponentLoaded(TComponent* c);

    // A component is unique among its owner's components by name: the owner's check.
    virtual void ValidateRename(TComponent* AComponent, const std::string& CurName,
                                const std::string& NewName);
    // Hook for controls whose caption follows the name while both are equal.
    virtual void NameChanged(const std::string& OldName, const std::string& NewName) {
        (void)OldName;
        (void)NewName;
    }

private:
    void Insert(TComponent* AComponent);
    void Remove(TComponent* AComponent);

    TComponent* FOwner = nullptr;
    std::string FName;
    int FTag = 0;
    int FDesignLeft = 0;
    int FDesignTop = 0;
    bool FDesignPlaced = false;
    TComponentState FState = 0;
    struct TNameHash;
    struct TNameEqual;
    // The owned components that have a name, found by it without regard to case; made with the
    // first one, as most components own none.
    using TNameIndex = std::unordered_set<TComponent*, TNameHash, TNameEqual>;
    void IndexName(TComponent* AComponent);
    void UnindexName(TComponent* AComponent);

    // What only owners have: most of a form's components own none.
    struct TOwned {
        TIndexedList<TComponent*> Components;
        std::unique_ptr<TNameIndex> NameIndex; // made with the first owned component named
        std::uint64_t NamesReleased = 0;
    };
    TOwned& Owned();
    std::unique_ptr<TOwned> FOwned;

    // The components to tell when this one goes, oldest first: a list of one pointer's size,
    // as most components have no such link and many just one.
    class TLinkList {
    public:
        TLinkList() = default;
        TLinkList(const TLinkList&) = delete;
        TLinkList& operator=(const TLinkList&) = delete;
        ~TLinkList();
        bool Empty() const { return Count() == 0; }
        bool Contains(const TComponent* C) const;
        void Add(TComponent* C);
        // The entry of C, if listed (never more than once).
        void Remove(const TComponent* C);
        TComponent* TakeLast();
        void AppendTo(std::vector<TComponent*>& Out) const;

    private:
        // Zero; one component held in place; tagged 1 in the low bits, a block on the heap: a
        // word of count and room, then the components; tagged 2, a long list (a data source
        // that thousands of controls show, the designer's watch of a whole form) kept in order
        // with an index, so that finding and removing one entry costs no walk over the others.
        struct TLong;
        std::uintptr_t FBits = 0;
        bool OnHeap() const { return (FBits & 3u) == 1u; }
        bool IsLong() const { return (FBits & 3u) == 2u; }
        std::uintptr_t* Block() const {
            return reinterpret_cast<std::uintptr_t*>(FBits & ~std::uintptr_t{3});
        }
        TLong* Long() const { return reinterpret_cast<TLong*>(FBits & ~std::uintptr_t{3}); }
        std::size_t Count() const;
    };
    TLinkList FFreeNotifies;
};

// Runs Loaded on a component tree after it was read.
void ComponentLoaded(TComponent* c);
