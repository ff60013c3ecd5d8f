#include "host/formfile/formbinding.h"

#include "host/formfile/designedroot.h"
#include "host/formfile/formprops.h"

#include "platform/classes/component.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>

// Hears of the destruction of the components of other modules that this module refers to:
// their modules may close before this one, and a reference must not outlive its target.
class TReferenceWatch : public TComponent {
public:
    explicit TReferenceWatch(TFormBinding& binding) : TComponent(nullptr), FBinding(binding) {}

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation != opRemove)
            return;
        if (AComponent == FBinding.FRoot)
            FBinding.RootGone(); // this watch stays until its binding goes
        else
            FBinding.TargetDestroyed(AComponent);
    }

private:
    TFormBinding& FBinding;
};

TFormBinding::TFormBinding(FormDocument document, TFindModuleRoot findModuleRoot)
    : FDoc(std::move(document)), FFindModuleRoot(std::move(findModuleRoot)),
      FWatch(std::make_unique<TReferenceWatch>(*this)) {}

TFormBinding::~TFormBinding() {
    if (TDesignedRoot* designed = FRoot ? AsDesignedRoot(FRoot) : nullptr;
        designed && designed->Binding() == this)
        designed->SetBinding(nullptr);
    FWatch.reset();
    // A root that was never taken goes with the binding, which it no longer tells.
    FOwnedRoot.reset();
}

std::unique_ptr<TComponent> TFormBinding::TakeRoot() {
    return std::move(FOwnedRoot);
}

uint32_t TFormBinding::AddRecord(TComponent* component, FormObject* object, uint32_t fileParent,
                                 bool placeholder) {
    const auto record = static_cast<uint32_t>(FBound.size());
    TBound& b = FBound.emplace_back();
    b.Component = component;
    b.Object = object;
    b.FileParent = fileParent;
    b.Placeholder = placeholder;
    FIndex.emplace(component, record);
    return record;
}

const FormObject* TFormBinding::ObjectOf(const TComponent* component) const {
    auto it = FIndex.find(component);
    return it == FIndex.end() ? nullptr : FBound[it->second].Object;
}

std::string TFormBinding::HandlerName(const TComponent* component, std::string_view event) const {
    const FormObject* object = ObjectOf(component);
    const FormProperty* p = object ? object->FindProperty(event) : nullptr;
    if (!p || p->Value().Kind() != FormValueKind::Identifier || p->Value().IsIdentifier("nil"))
        return {};
    return std::string(p->Value().AsIdentifier());
}

void TFormBinding::ComponentRemoved(TComponent* component) {
    auto it = FIndex.find(component);
    if (it == FIndex.end())
        return;
    const uint32_t record = it->second;
    FIndex.erase(it);
    FBound[record].Component = nullptr;
    FGone.push_back(record);
    FExternal.erase(record);
}

void TFormBinding::RootGone() {
    // The components go next, without a word to anyone; nothing may touch them from here on.
    FRoot = nullptr;
    FIndex.clear();
    FExternal.clear();
    FReferrers.clear();
    for (TBound& b : FBound)
        b.Component = nullptr;
}

void TFormBinding::WatchRoot() {
    FRoot->FreeNotification(FWatch.get());
}

void TFormBinding::RootDestroyed() {
    RootGone();
    FWatch.reset();
}

void TFormBinding::Watch(TComponent* target, uint32_t record) {
    if (!FWatch)
        return;
    std::vector<uint32_t>& referrers = FReferrers[target];
    if (referrers.empty())
        target->FreeNotification(FWatch.get());
    if (referrers.empty() || referrers.back() != record)
        referrers.push_back(record);
}

void TFormBinding::TargetDestroyed(TComponent* target) {
    auto it = FReferrers.find(target);
    if (it == FReferrers.end())
        return;
    const std::vector<uint32_t> records = std::move(it->second);
    FReferrers.erase(it);
    for (uint32_t record : records) {
        auto refs = FExternal.find(record);
        if (refs == FExternal.end())
            continue;
        for (TExternalRef& r : refs->second) {
            if (r.Target != target)
                continue;
            r.Target = nullptr;
            // Most classes clear such a reference themselves; it must not dangle either way.
            if (r.Prop->GetObj(r.Holder) == target) {
                try {
                    r.Prop->SetObj(r.Holder, nullptr);
                } catch (const Exception&) {
                    // A setter that refuses none leaves it to the class's own notification.
                }
            }
        }
    }
}

void TFormBinding::ModuleOpened(TComponent& otherRoot) {
    if (!FRoot || &otherRoot == FRoot)
        return;
    for (auto& [record, refs] : FExternal)
        for (TExternalRef& r : refs) {
            if (r.Target || !SameText(r.Module, otherRoot.Name()))
                continue;
            TComponent* target = r.Name.empty() ? &otherRoot : otherRoot.FindComponent(r.Name);
            if (!target || r.Prop->GetObj(r.Holder))
                continue;
            try {
                r.Prop->SetObj(r.Holder, target);
            } catch (const Exception&) {
                continue; // not of the property's class: the text stays as read
            }
            r.Target = target;
            Watch(target, record);
        }
}

TFormBinding::TExternalRef* TFormBinding::FindExternal(uint32_t record,
                                                       const formprops::TLeaf& leaf) {
    auto it = FExternal.find(record);
    if (it == FExternal.end())
        return nullptr;
    for (TExternalRef& r : it->second)
        if (r.Holder == leaf.Holder && r.Prop == leaf.Prop)
            return &r;
    return nullptr;
}

std::string TFormBinding::ReferenceText(uint32_t record, const formprops::TLeaf& leaf) const {
    TObject* value = leaf.Prop->GetObj(leaf.Holder);
    if (auto* target = dynamic_cast<TComponent*>(value))
        return formprops::ReferenceText(target, FRoot);
    // A reference into a module that is closed now reads as it was read.
    auto it = FExternal.find(record);
    if (it == FExternal.end())
        return {};
    for (const TExternalRef& r : it->second)
        if (r.Holder == leaf.Holder && r.Prop == leaf.Prop && !r.Target &&
            !(FFindModuleRoot && FFindModuleRoot(r.Module)))
            return r.Name.empty() ? r.Module : r.Module + "." + r.Name;
    return {};
}

std::vector<unitsource::TFieldChange> TFormBinding::TakeFieldChanges() {
    return std::exchange(FFieldChanges, {});
}
