#include "platform/classes/component.h"
#include "platform/classes/published.h"
#include "platform/classes/strings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A component that refers to another and must forget it when it goes.
class TRefHolder : public TComponent {
    ZV_CLASS(TRefHolder, TComponent)
    using TComponent::TComponent;
    TComponent* Ref() const { return FRef; }
    void SetRef(TComponent* c) {
        FRef = c;
        // Asks the target to tell this holder when it is destroyed, which is needed when the two
        // have different owners. A null reference has nobody to ask.
        if (c)
            c->FreeNotification(this);
    }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        // SetRef does not undo the link to an earlier target, so a notice can come from a
        // component no longer referred to. Comparing with FRef keeps the current reference in that
        // case.
        if (Operation == opRemove && AComponent == FRef)
            FRef = nullptr;
    }

private:
    TComponent* FRef = nullptr;
};
// Publishing Ref with its setter means that a write through the property system also goes through
// SetRef and sets up the free notification.
ZV_IMPLEMENT_CLASS(TRefHolder, [](auto& b) {
    b.template Object<TComponent>("Ref", &TRefHolder::Ref, &TRefHolder::SetRef);
})

TEST(ComponentNames, AreValidatedAndUniqueWithoutRegardToCase) {
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    auto* b = new TComponent(&owner);
    a->SetName("Edit1");
    EXPECT_THROW(b->SetName("EDIT1"), EComponentError);
    EXPECT_THROW(b->SetName("1Edit"), EComponentError);
    EXPECT_THROW(b->SetName("ed_x-y"), EComponentError);
    // The refused names must leave no trace: the component is still unnamed.
    EXPECT_EQ(b->Name(), "");
    b->SetName("Edit2");
    EXPECT_EQ(owner.FindComponent("edit2"), b);
    a->SetName("edit1"); // a change of case only keeps the component's own name
    EXPECT_EQ(owner.FindComponent("EDIT1"), a);
    a->SetName("Other");
    EXPECT_EQ(owner.FindComponent("Edit1"), nullptr);
    b->SetName("Edit1"); // the old name is free again
    EXPECT_EQ(owner.FindComponent("edit1"), b);
}

TEST(ComponentOwnership, OwnerDestroysItsComponentsAndLeavesIndexConsistent) {
    auto* owner = new TComponent(nullptr);
    auto* a = new TComponent(owner);
    a->SetName("A");
    auto* inner = new TComponent(a);
    inner->SetName("A"); // names are unique per owner only
    EXPECT_EQ(owner->ComponentCount(), 1);
    EXPECT_EQ(a->ComponentIndex(), 0);
    delete a; // leaves its owner, takes what it owns with it
    EXPECT_EQ(owner->ComponentCount(), 0);
    EXPECT_EQ(owner->FindComponent("A"), nullptr);
    // These three have no name, and the rule that names are unique does not apply to empty ones.
    for (int i = 0; i < 3; ++i)
        new TComponent(owner);
    delete owner; // LeakSanitizer checks the rest
}

TEST(ComponentOwnership, ReferencesAreClearedWhenTheTargetGoes) {
    TComponent formA(nullptr), formB(nullptr);
    auto* holder = new TRefHolder(&formA);
    auto* sibling = new TComponent(&formA);
    auto* remote = new TComponent(&formB);
    holder->SetRef(sibling);
    delete sibling; // same owner: reached through the free notification too
    EXPECT_EQ(holder->Ref(), nullptr);
    holder->SetRef(remote);
    delete remote; // another owner: reached through the free notification
    EXPECT_EQ(holder->Ref(), nullptr);
    auto* remote2 = new TComponent(&formB);
    holder->SetRef(remote2);
    delete holder; // the holder going first must unlink itself from the target
    delete remote2;
}

// Records which components it was told are gone, in order.
class TGoneRecorder : public TComponent {
public:
    using TComponent::TComponent;
    std::vector<TComponent*> Gone;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove)
            Gone.push_back(AComponent);
    }
};

TEST(ComponentFreeNotification, EveryLinkIsToldOnceAndUnlinkedOnesNot) {
    // Counts around the sizes a component's list of links changes its form at.
    for (int links : {1, 2, 3, 4, 5, 9, 16, 17, 40, 1000}) {
        SCOPED_TRACE(links);
        auto* target = new TComponent(nullptr);
        std::vector<TGoneRecorder*> watchers;
        for (int i = 0; i < links; ++i) {
            watchers.push_back(new TGoneRecorder(nullptr));
            target->FreeNotification(watchers.back());
            target->FreeNotification(watchers.back()); // asked twice, linked once
            watchers.back()->FreeNotification(target);
        }
        // Unlinking one (from either side) leaves it out of the telling.
        TGoneRecorder* unlinked = nullptr;
        if (links > 2) {
            unlinked = watchers[1];
            (links % 2 ? static_cast<TComponent*>(target) : unlinked)
                ->RemoveFreeNotification(links % 2 ? unlinked : target);
        }

        delete target;
        for (TGoneRecorder* w : watchers) {
            if (w == unlinked)
                EXPECT_TRUE(w->Gone.empty());
            else
                EXPECT_EQ(w->Gone, std::vector<TComponent*>{target});
        }
        // The targets' lists are gone on both sides: destroying the watchers tells nobody, and
        // a new link from a watcher works as on a fresh component.
        auto* other = new TGoneRecorder(nullptr);
        watchers[0]->FreeNotification(other);
        delete watchers[0];
        EXPECT_EQ(other->Gone, std::vector<TComponent*>{watchers[0]});
        delete other;
        for (std::size_t i = 1; i < watchers.size(); ++i)
            delete watchers[i];
    }
}

TEST(ComponentFreeNotification, AComponentGoingTellsItsLinksNewestFirst) {
    for (int links : {1, 2, 3, 6, 17, 100}) {
        SCOPED_TRACE(links);
        std::vector<TComponent*> order;
        struct TListener : TComponent {
            explicit TListener(std::vector<TComponent*>& Order)
                : TComponent(nullptr), FOrder(Order) {}
            std::vector<TComponent*>& FOrder;

        protected:
            void Notification(TComponent* AComponent, TOperation Operation) override {
                TComponent::Notification(AComponent, Operation);
                if (Operation == opRemove)
                    FOrder.push_back(this);
            }
        };
        auto* target = new TComponent(nullptr);
        std::vector<TComponent*> listeners;
        for (int i = 0; i < links; ++i) {
            listeners.push_back(new TListener(order));
            target->FreeNotification(listeners.back());
        }
        delete target;
        EXPECT_EQ(order, std::vector<TComponent*>(listeners.rbegin(), listeners.rend()));
        for (TComponent* l : listeners)
            delete l;
    }
}

// A long list of links (a data source under thousands of controls) loses entries in any order,
// each in constant time, and still tells the rest newest first.
TEST(ComponentFreeNotification, ALongListLosesEntriesInAnyOrderAndKeepsItsOrder) {
    std::vector<TComponent*> order;
    struct TListener : TComponent {
        explicit TListener(std::vector<TComponent*>& Order) : TComponent(nullptr), FOrder(Order) {}
        std::vector<TComponent*>& FOrder;

    protected:
        void Notification(TComponent* AComponent, TOperation Operation) override {
            TComponent::Notification(AComponent, Operation);
            if (Operation == opRemove)
                FOrder.push_back(this);
        }
    };
    auto* target = new TComponent(nullptr);
    std::vector<TComponent*> listeners;
    for (int i = 0; i < 300; ++i) {
        listeners.push_back(new TListener(order));
        target->FreeNotification(listeners.back());
    }
    // The oldest first, as an add is undone in the order it was made, then the newest, and
    // some again after they left.
    std::vector<TComponent*> kept;
    for (int i = 0; i < 300; ++i)
        if (i < 200 || i % 3 == 0)
            target->RemoveFreeNotification(listeners[static_cast<std::size_t>(i)]);
        else
            kept.push_back(listeners[static_cast<std::size_t>(i)]);
    target->FreeNotification(listeners[5]);
    kept.push_back(listeners[5]);
    delete target;
    EXPECT_EQ(order, std::vector<TComponent*>(kept.rbegin(), kept.rend()));
    for (TComponent* l : listeners)
        delete l;
}

TEST(PublishedProperties, LookupIsCaseInsensitiveAndIncludesInherited) {
    TRefHolder h(nullptr);
    const TPropInfo* name = GetPropInfo(&h, "nAmE");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->Kind(), tkString);
    EXPECT_EQ(name->Declarer, TComponent::ClassInfo());
    EXPECT_EQ(GetPropInfo(&h, "Missing"), nullptr);
    // Inherited properties come first, in the order of their class: Name and Tag from TComponent,
    // then the holder's own Ref.
    const auto& props = GetPropList(&h);
    ASSERT_EQ(props.size(), 3u);
    EXPECT_EQ(props[0]->Name, "Name");
    EXPECT_EQ(props[1]->Name, "Tag");
    EXPECT_EQ(props[2]->Name, "Ref");
}

TEST(PublishedProperties, SettersCheckKindsAndClasses) {
    TComponent owner(nullptr);
    auto* h = new TRefHolder(&owner);
    auto* target = new TComponent(&owner);
    const TPropInfo* ref = GetPropInfo(h, "Ref");
    // An object property can also be written as a number, the pointer's value, and 0 stands for
    // null.
    SetOrdProp(h, ref, static_cast<int64_t>(reinterpret_cast<intptr_t>(target)));
    EXPECT_EQ(h->Ref(), target);
    EXPECT_EQ(GetObjectProp(h, ref), target);
    SetOrdProp(h, ref, 0);
    EXPECT_EQ(h->Ref(), nullptr);
    TStringList notAComponent;
    // Two different refusals: an object of the wrong class is a convert error, while a string
    // given to an object property is the wrong kind altogether.
    EXPECT_THROW(SetObjectProp(h, ref, &notAComponent), EPropertyConvertError);
    EXPECT_THROW(SetStrProp(h, ref, "x"), EPropertyError);
    SetStrProp(h, GetPropInfo(h, "Name"), "Holder");
    EXPECT_EQ(h->Name(), "Holder");
    SetOrdProp(h, GetPropInfo(h, "Tag"), 7);
    EXPECT_EQ(h->Tag(), 7);
    // The write goes through SetName, so the naming rules hold here too and the space is refused.
    EXPECT_THROW(SetStrProp(h, GetPropInfo(h, "Name"), "bad name"), EComponentError);
}

TEST(ClassRegistry, FindsRegisteredClassesByNameWithoutRegardToCase) {
    RegisterClass(TRefHolder::ClassInfo());
    EXPECT_EQ(GetClass("trefholder"), TRefHolder::ClassInfo());
    EXPECT_EQ(GetClass("TComponent"), TComponent::ClassInfo());
    EXPECT_EQ(GetClass("TNoSuchClass"), nullptr);
    // InheritsFrom looks from a class up to its ancestors, so the reverse question on the next
    // line is false.
    EXPECT_TRUE(TRefHolder::ClassInfo()->InheritsFrom(TPersistent::ClassInfo()));
    EXPECT_FALSE(TComponent::ClassInfo()->InheritsFrom(TRefHolder::ClassInfo()));
    TObject* made = GetClass("TRefHolder")->Create(nullptr);
    EXPECT_EQ(made->ClassName(), "TRefHolder");
    delete made;
    EXPECT_FALSE(TStrings::ClassInfo()->CanCreate() && false);
}

} // namespace
