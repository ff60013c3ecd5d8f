#include "host/formfile/formbinding.h"

#include "host/formfile/designedroot.h"
#include "host/formfile/formprops.h"

#include "platform/classes/component.h"
#include "platform/controls/anchorside.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>

namespace {

// The address itself serves as the hash, since the table mixes the bits when it picks a slot.
uint64_t HashOfComponent(const TComponent* component) {
    return reinterpret_cast<uintptr_t>(component);
}

} // namespace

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
        // RootGone leaves FWatch alone because this method is running on that very object.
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
    // The root is detached only if it still points here; another binding may have taken it over.
    if (TDesignedRoot* designed = FRoot ? AsDesignedRoot(FRoot) : nullptr;
        designed && designed->Binding() == this)
        designed->SetBinding(nullptr);
    // The watch goes before the root, so that destroying the root cannot call back into a binding
    // that is itself going.
    FWatch.reset();
    // A root that was never taken goes with the binding, which it no longer tells.
    FOwnedRoot.reset();
}

std::unique_ptr<TComponent> TFormBinding::TakeRoot() {
    // FRoot keeps pointing at the root, so the binding goes on following it; a second call returns
    // null.
    return std::move(FOwnedRoot);
}

// A record's number is its position in FBound. The component must not have a record yet: with two,
// RecordOf would return whichever its search met first.
uint32_t TFormBinding::AddRecord(TComponent* component, FormObject* object, uint32_t fileParent,
                                 bool placeholder) {
    const auto record = static_cast<uint32_t>(FBound.size());
    TBound& b = FBound.emplace_back();
    b.Component = component;
    b.Object = object;
    b.FileParent = fileParent;
    b.SnapBegin = static_cast<uint32_t>(FSnapshots.size()); // none of its own yet
    b.Placeholder = placeholder;
    FIndex.Insert(HashOfComponent(component), record,
                  [this](uint32_t r) { return HashOfComponent(FBound[r].Component); });
    return record;
}

uint32_t TFormBinding::RecordOf(const TComponent* component) const {
    // Records whose component has gone are out of the index, so their null pointers are not
    // compared here.
    return FIndex.Find(HashOfComponent(component),
                       [&](uint32_t r) { return FBound[r].Component == component; });
}

void TFormBinding::ReserveIndex(size_t records) {
    // Sizing the table once spares rehashing as records go in: 100 records ask for 200 slots,
    // rounded up to 256.
    FIndex.Reserve(records, [this](uint32_t r) { return HashOfComponent(FBound[r].Component); });
}

void TFormBinding::Unindex(uint32_t record) {
    const TComponent* component = FBound[record].Component;
    // The component's address leads to the slot, and the addresses of its neighbours decide which
    // of them move up. Every indexed record must therefore still have its component set.
    FIndex.Erase(
        HashOfComponent(component), [&](uint32_t r) { return r == record; },
        [this](uint32_t r) { return HashOfComponent(FBound[r].Component); });
}

const FormObject* TFormBinding::ObjectOf(const TComponent* component) const {
    const uint32_t record = RecordOf(component);
    return record == kNone ? nullptr : FBound[record].Object;
}

const TComponent* TFormBinding::FileHolderOf(const TComponent* component) const {
    const uint32_t record = RecordOf(component);
    if (record == kNone || FBound[record].FileParent == kNone)
        return nullptr;
    const TComponent* holder = FBound[FBound[record].FileParent].Component;
    // A holder that has been removed gives none as well, since its record's pointer was cleared.
    return holder == FRoot ? nullptr : holder;
}

std::string TFormBinding::HandlerName(const TComponent* component, std::string_view event) const {
    const FormObject* object = ObjectOf(component);
    const FormProperty* p = object ? object->FindProperty(event) : nullptr;
    // The answer comes from the document, not from the live component. An event written as nil
    // counts as having no handler.
    if (!p || p->Value().Kind() != FormValueKind::Identifier || p->Value().IsIdentifier("nil"))
        return {};
    return std::string(p->Value().AsIdentifier());
}

bool TFormBinding::SetHandlerName(const TComponent* component, std::string_view event,
                                  const std::string& handler) {
    // A component made since the last sync gets its object now.
    Sync();
    const uint32_t record = RecordOf(component);
    if (record == kNone)
        return false;
    FormObject* object = Materialize(record);
    if (handler.empty())
        object->RemoveProperty(event);
    else
        object->SetProperty(event, FormValue::Identifier(handler));
    return true;
}

namespace {

void RemoveHandlersIn(FormObject& object, const std::vector<std::string>& handlers) {
    std::vector<std::string> doomed;
    for (const FormProperty& p : object.Properties())
        if (p.Value().Kind() == FormValueKind::Identifier && p.Name().size() > 2 &&
            SameText(p.Name().substr(0, 2), "On"))
            for (const std::string& h : handlers)
                if (SameText(p.Value().AsIdentifier(), h))
                    doomed.emplace_back(p.Name());
    for (const std::string& name : doomed)
        object.RemoveProperty(name);
    for (FormObject& child : object.Children())
        RemoveHandlersIn(child, handlers);
}

} // namespace

void TFormBinding::RemoveHandlers(const std::vector<std::string>& handlers) {
    if (!handlers.empty())
        RemoveHandlersIn(FDoc.Root(), handlers);
}

void TFormBinding::ComponentRemoved(TComponent* component) {
    const uint32_t record = RecordOf(component);
    if (record == kNone)
        return;
    // Unindexing needs the pointer that the next line clears. The slot in FBound stays, because
    // other records and references name it by number. A second report of the same component finds
    // no record and does nothing.
    Unindex(record);
    FBound[record].Component = nullptr;
    FGone.push_back(record);
    // The references' holders go with the component, so they must not be touched through FExternal
    // again.
    ForEachExternal(record, [this](size_t i) {
        DropExternal(FExternal[i]);
        return true;
    });
}

void TFormBinding::RootGone() {
    // The components go next, without a word to anyone; nothing may touch them from here on.
    FRoot = nullptr;
    // With the index empty, a late ComponentRemoved finds no record and returns.
    FIndex.Clear();
    // Swapping with an empty vector gives the memory back too, which clear() would not.
    std::vector<TExternalRef>().swap(FExternal);
    FExternalSorted = FExternalDropped = 0;
    FReferrers.clear();
    for (TBound& b : FBound)
        b.Component = nullptr;
}

void TFormBinding::WatchRoot() {
    // This is the other way to learn that the root goes: the watch's Notification recognises FRoot
    // and calls RootGone.
    FRoot->FreeNotification(FWatch.get());
}

void TFormBinding::RootDestroyed() {
    RootGone();
    // With the watch gone, Watch returns at once and no target in another module calls back here.
    FWatch.reset();
}

void TFormBinding::Watch(TComponent* target, uint32_t record) {
    if (!FWatch)
        return;
    std::vector<uint32_t>& referrers = FReferrers[target];
    // One notification request per target is enough, however many records refer to it.
    if (referrers.empty())
        target->FreeNotification(FWatch.get());
    // Comparing with the last entry catches several references added in a row for one record. A
    // repeat that gets through, as in 3, 5, 3, costs only another walk in TargetDestroyed, which
    // finds the targets already cleared.
    if (referrers.empty() || referrers.back() != record)
        referrers.push_back(record);
}

void TFormBinding::TargetDestroyed(TComponent* target) {
    auto it = FReferrers.find(target);
    if (it == FReferrers.end())
        return;
    // The list is taken out and its entry erased before any setter runs. A later component at the
    // same address then starts with an empty list and is asked for notification anew.
    const std::vector<uint32_t> records = std::move(it->second);
    FReferrers.erase(it);
    for (uint32_t record : records)
        ForEachExternal(record, [this, target](size_t i) {
            TExternalRef& r = FExternal[i];
            if (r.Target != target)
                return true;
            // The text stays, so the reference counts as one into a closed module and ModuleOpened
            // may set it again.
            r.Target = nullptr;
            // Most classes clear such a reference themselves; it must not dangle either way.
            if (r.Prop->GetObj(r.Holder) == target) {
                try {
                    r.Prop->SetObj(r.Holder, nullptr);
                } catch (const Exception&) {
                    // A setter that refuses none leaves it to the class's own notification.
                }
            }
            return true;
        });
}

void TFormBinding::ModuleOpened(TComponent& otherRoot) {
    if (!FRoot || &otherRoot == FRoot)
        return;
    for (TExternalRef& r : FExternal) {
        // Skips references that were dropped, those already set and those into other modules.
        if (!r.Prop || r.Target || !SameText(RefModule(r), otherRoot.Name()))
            continue;
        const std::string_view name = RefName(r);
        // A text of "dmData" alone means the module's root, while "dmData.tblOrders" means a
        // component found by name in it.
        TComponent* target = name.empty() ? &otherRoot : otherRoot.FindComponent(std::string(name));
        // A property that has been given another value in the meantime keeps it.
        if (!target || r.Prop->GetObj(r.Holder))
            continue;
        try {
            r.Prop->SetObj(r.Holder, target);
        } catch (const Exception&) {
            continue; // not of the property's class: the text stays as read
        }
        // Recorded only once the setter has returned, so a refused target leaves the reference
        // open for a later try.
        r.Target = target;
        Watch(target, r.Record);
    }
}

// The sorted front is searched by halving and the tail is read through: with 100 sorted of 110,
// ten are scanned. Dropped entries keep their Record, so the front stays in order, and they are
// passed over. A visitor may mark entries but must not add any or settle the list, which would
// invalidate the iterators.
template <class F> void TFormBinding::ForEachExternal(uint32_t record, F&& visit) const {
    const auto begin = FExternal.begin(), sortedEnd = begin + FExternalSorted;
    auto it =
        std::lower_bound(begin, sortedEnd, record,
                         [](const TExternalRef& r, uint32_t wanted) { return r.Record < wanted; });
    for (; it != sortedEnd && it->Record == record; ++it)
        if (it->Prop && !visit(static_cast<size_t>(it - begin)))
            return;
    for (it = sortedEnd; it != FExternal.end(); ++it)
        if (it->Record == record && it->Prop && !visit(static_cast<size_t>(it - begin)))
            return;
}

// Holder and property together identify a reference within the record. The pointer returned is
// good until AddExternal or SettleExternal next changes the array.
TFormBinding::TExternalRef* TFormBinding::FindExternal(uint32_t record,
                                                       const formprops::TLeaf& leaf) {
    TExternalRef* found = nullptr;
    ForEachExternal(record, [&](size_t i) {
        TExternalRef& r = FExternal[i];
        if (r.Holder != leaf.Holder || r.Prop != leaf.Prop)
            return true;
        found = &r;
        return false;
    });
    return found;
}

// Added references are sorted in once there are this many, so that looking one up stays a
// binary search and a short scan.
constexpr size_t kUnsortedExternal = 32;

void TFormBinding::AddExternal(const TExternalRef& ref) {
    // Settling before the new entry goes in keeps the tail at 32 entries or fewer.
    if (FExternal.size() - FExternalSorted >= kUnsortedExternal)
        SettleExternal();
    FExternal.push_back(ref);
}

void TFormBinding::DropExternal(TExternalRef& ref) {
    // Marked only: a removal may come while the references are being walked.
    ref.Prop = nullptr;
    // The entry keeps its place until SettleExternal, so RefersToOtherModules may still say yes
    // after the last reference was dropped.
    ++FExternalDropped;
}

void TFormBinding::SettleExternal() {
    if (FExternalDropped == 0 && FExternalSorted == FExternal.size())
        return;
    // Live entries move down over dropped ones, and `sorted` becomes the length of the front
    // afterwards. With A, B, C sorted, D, E added and B dropped, `sorted` is 2 when the loop
    // reaches D and `kept` ends at 4.
    size_t sorted = 0, kept = 0;
    for (size_t i = 0; i < FExternal.size(); ++i) {
        if (i == FExternalSorted)
            sorted = kept;
        if (FExternal[i].Prop)
            FExternal[kept++] = FExternal[i];
    }
    // Without a tail the loop never reaches the index FExternalSorted, so the whole of what was
    // kept is the sorted front.
    if (FExternalSorted == FExternal.size())
        sorted = kept;
    FExternal.erase(FExternal.begin() + static_cast<std::ptrdiff_t>(kept), FExternal.end());
    // Stable, so that a record's references keep the order they were made in.
    auto byRecord = [](const TExternalRef& a, const TExternalRef& b) {
        return a.Record < b.Record;
    };
    const auto middle = FExternal.begin() + static_cast<std::ptrdiff_t>(sorted);
    std::stable_sort(middle, FExternal.end(), byRecord);
    // Only the tail needed sorting. The merge is stable too, putting older references before newer
    // ones of the same record.
    std::inplace_merge(FExternal.begin(), middle, FExternal.end(), byRecord);
    FExternalSorted = static_cast<uint32_t>(FExternal.size());
    FExternalDropped = 0;
}

uint32_t TFormBinding::RefText(std::string_view module, std::string_view name) {
    std::string text(module);
    if (!name.empty()) {
        text += '.';
        text += name;
    }
    const uint64_t hash = formprops::HashText(text);
    // The whole text is compared, case included, so two spellings of one name get two ids. Texts
    // are not taken out when references go, which keeps the ids held in FExternal valid.
    uint32_t id = FRefTextIds.Find(hash, [&](uint32_t i) { return FRefTexts[i] == text; });
    if (id == kNone) {
        id = static_cast<uint32_t>(FRefTexts.size());
        FRefTexts.push_back(std::move(text));
        FRefTextIds.Insert(hash, id,
                           [this](uint32_t i) { return formprops::HashText(FRefTexts[i]); });
    }
    return id;
}

// Without a dot, find gives npos and the whole text is the module. The view points into FRefTexts,
// so it must not be held across a RefText call that may add a text.
std::string_view TFormBinding::RefModule(const TExternalRef& ref) const {
    const std::string& text = FRefTexts[ref.Text];
    return std::string_view(text).substr(0, text.find('.'));
}

std::string_view TFormBinding::RefName(const TExternalRef& ref) const {
    const std::string& text = FRefTexts[ref.Text];
    const size_t dot = text.find('.');
    // The split is at the first dot: "dmData.Frame1.Edit1" gives "Frame1.Edit1", and "dmData"
    // gives an empty name.
    return dot == std::string::npos ? std::string_view() : std::string_view(text).substr(dot + 1);
}

std::string TFormBinding::ReferenceText(uint32_t record, const formprops::TLeaf& leaf) const {
    TObject* value = leaf.Prop->GetObj(leaf.Holder);
    if (auto* target = dynamic_cast<TComponent*>(value)) {
        // As the Lazarus IDE writes it: its reader finds the form itself by no other name.
        if (target == FRoot && FDoc.Flavour() == FormFlavour::Lazarus &&
            dynamic_cast<TAnchorSide*>(leaf.Holder))
            return "Owner";
        return formprops::ReferenceText(target, FRoot);
    }
    // A reference into a module that is closed now reads as it was read.
    std::string text;
    ForEachExternal(record, [&](size_t i) {
        const TExternalRef& r = FExternal[i];
        if (r.Holder != leaf.Holder || r.Prop != leaf.Prop || r.Target ||
            (FFindModuleRoot && FFindModuleRoot(RefModule(r))))
            return true;
        text = FRefTexts[r.Text];
        return false;
    });
    return text;
}

std::vector<unitsource::TFieldChange> TFormBinding::TakeFieldChanges() {
    // The list is left empty, so a change is handed out once.
    return std::exchange(FFieldChanges, {});
}
