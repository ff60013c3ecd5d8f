// Bringing a module's form file up to date with its components (see formbinding.h).

#include "host/formfile/formbinding.h"

#include "host/formfile/designedroot.h"
#include "host/formfile/formprops.h"
#include "host/formfile/formscaling.h"
#include "host/formfile/placeholder.h"

#include "platform/classes/component.h"
#include "platform/controls/actionlist.h"
#include "platform/controls/form.h"
#include "platform/controls/menu.h"
#include "platform/db/dataset.h"
#include "platform/rtl/sysutils.h"

#include <cstring>
#include <span>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// The component whose object a component's object belongs in, by the links the components
// have now: a control's parent, a field's dataset, an action's list, a menu item's item or menu.
// None when the component has no such link.
TComponent* LiveParent(TComponent* component) {
    if (KeepsPropertiesAsRead(component))
        return nullptr;
    if (auto* control = dynamic_cast<TControl*>(component))
        return control->Parent();
    if (auto* field = dynamic_cast<TField*>(component))
        return field->DataSet();
    if (auto* action = dynamic_cast<TCustomAction*>(component))
        return action->ActionList();
    if (auto* item = dynamic_cast<TMenuItem*>(component)) {
        TMenuItem* parent = item->Parent();
        if (!parent)
            return nullptr;
        TMenu* menu = parent->GetParentMenu();
        if (menu && menu->Items() == parent)
            return menu;
        return parent;
    }
    return nullptr;
}

// Takes the object, and all below it, out of the parent that holds it.
void RemoveFromParent(FormObject& object) {
    FormObject* parent = object.Parent();
    for (size_t i = 0; i < parent->ChildCount(); ++i)
        if (&parent->Child(i) == &object) {
            parent->RemoveChild(i);
            return;
        }
}

// How far ahead of its place a leaf's old entry may be looked for: leaves that disappear (an
// owned object that went) leave their entries behind.
constexpr size_t kLookahead = 8;

} // namespace

std::unique_ptr<TFormBinding> TFormBinding::Adopt(TComponent& root, FormFlavour flavour,
                                                  std::string_view className,
                                                  TFindModuleRoot findModuleRoot) {
    FormDocument doc(FormObjectKind::Object, root.Name(), className, flavour,
                     flavour == FormFlavour::Lazarus ? "\n" : "\r\n");
    std::unique_ptr<TFormBinding> binding(
        new TFormBinding(std::move(doc), std::move(findModuleRoot)));
    binding->FRoot = &root;
    // A designed root that already has a binding keeps it; this one then hears of the root's
    // end through a free notification and compares what the root owns at each sync, as for a
    // root built in code.
    if (TDesignedRoot* designed = AsDesignedRoot(&root); designed && !designed->Binding())
        designed->SetBinding(binding.get());
    else
        binding->WatchRoot();
    binding->AddRecord(&root, &binding->FDoc.Root(), kNone, false);
    return binding;
}

uint32_t TFormBinding::ExpectedParent(uint32_t record) const {
    const TBound& b = FBound[record];
    if (TComponent* live = LiveParent(b.Component)) {
        if (live == FRoot)
            return 0;
        if (const uint32_t record = RecordOf(live); record != kNone)
            return record;
    }
    if (b.FileParent != kNone && FBound[b.FileParent].Component)
        return b.FileParent;
    return 0;
}

FormObject* TFormBinding::Materialize(uint32_t record) {
    TBound& b = FBound[record];
    if (b.Object)
        return b.Object;
    FormObject* parent = b.FileParent == kNone ? &FDoc.Root() : Materialize(b.FileParent);
    b.Object =
        &parent->AddChild(FormObjectKind::Inherited, b.Component->Name(), b.Component->ClassName());
    return b.Object;
}

namespace {

// The object and everything below it, written anew as the last child of parent.
void CopyObject(const FormObject& object, FormObject& parent) {
    FormObject& made = parent.AddChild(object.Kind(), object.Name(), object.ClassName());
    made.SetIndex(object.Index());
    for (const FormProperty& p : object.Properties())
        made.SetProperty(p.Name(), p.Value());
    for (const FormObject& child : object.Children())
        CopyObject(child, made);
}

} // namespace

FormObject* TFormBinding::Place(uint32_t record, int depth) {
    if (record == 0 || FPlaced[record])
        return FBound[record].Object;
    // Where the ancestry put it: the designer moves no such component to another parent.
    if (FBound[record].Ancestor)
        return Materialize(record);
    FPlaced[record] = true;
    const uint32_t parent = depth < FormMaxNesting ? ExpectedParent(record) : 0;
    FormObject* parentObject = Place(parent, depth + 1);
    TBound& b = FBound[record];
    if (parentObject && b.Object && b.Object->Parent() == parentObject)
        return b.Object;
    // A parent met again on the way up (links that form a loop), or one nested as deep as the
    // format allows: the root takes the object.
    if (!parentObject || parentObject->Depth() >= FormMaxNesting)
        parentObject = &FDoc.Root();
    if (b.Object && b.Object->Parent() == parentObject)
        return b.Object;
    TComponent* c = b.Component;
    FormObject* old = b.Object;
    FormObject& made = parentObject->AddChild(old ? old->Kind() : FormObjectKind::Object, c->Name(),
                                              old ? old->ClassName() : c->ClassName());
    if (old) {
        // Moved to another parent: the object is written anew there, with what it held.
        made.SetIndex(old->Index());
        for (const FormProperty& p : old->Properties())
            made.SetProperty(p.Name(), p.Value());
        if (FKeptInside.erase(old)) {
            for (const FormObject& child : old->Children())
                CopyObject(child, made);
            FKeptInside.insert(&made);
        }
        FDoomed.push_back(old);
    } else if (!c->Name().empty()) {
        FFieldChanges.push_back({unitsource::TFieldChange::Add, c->Name(), c->ClassName()});
    }
    b.Object = &made;
    return &made;
}

void TFormBinding::OrderFields(uint32_t record) {
    const auto* dataset = dynamic_cast<const TDataSet*>(FBound[record].Component);
    FormObject* object = FBound[record].Object;
    if (!dataset || !object || FBound[record].Placeholder)
        return;
    std::vector<FormObject*> wanted;
    for (const TField* field : dataset->Fields())
        if (const uint32_t r = RecordOf(field);
            r != kNone && FBound[r].Object && FBound[r].Object->Parent() == object)
            wanted.push_back(FBound[r].Object);
    if (wanted.size() < 2)
        return;
    // The places the field objects hold among the children; the others keep theirs.
    std::unordered_set<const FormObject*> isField(wanted.begin(), wanted.end());
    std::vector<size_t> slots;
    for (size_t i = 0; i < object->ChildCount(); ++i)
        if (isField.contains(&object->Child(i)))
            slots.push_back(i);
    for (size_t k = 0; k < wanted.size(); ++k) {
        if (&object->Child(slots[k]) == wanted[k])
            continue;
        for (size_t j = k + 1; j < slots.size(); ++j)
            if (&object->Child(slots[j]) == wanted[k]) {
                object->SwapChildren(slots[k], slots[j]);
                break;
            }
    }
}

void TFormBinding::Sync() {
    if (!FRoot)
        return;
    SettleExternal();
    // A root that does not report removals to this binding (one built in code): compare with
    // what it owns.
    if (TDesignedRoot* designed = AsDesignedRoot(FRoot); !designed || designed->Binding() != this) {
        std::unordered_set<const TComponent*> live;
        for (int i = 0; i < FRoot->ComponentCount(); ++i)
            live.insert(FRoot->Components(i));
        for (uint32_t r = 1; r < FBound.size(); ++r)
            if (FBound[r].Component && !live.contains(FBound[r].Component))
                ComponentRemoved(FBound[r].Component);
    }
    // What was read inside a component that went, and has no link of its own to hold it (an
    // object of a class the stand-in lacks, a control inside one, a field of a deleted dataset),
    // goes with it, as the original IDE frees a component's children with it.
    for (uint32_t r = 1; r < FBound.size(); ++r) {
        TBound& b = FBound[r];
        if (b.Component && b.FileParent != kNone && !FBound[b.FileParent].Component &&
            !LiveParent(b.Component))
            delete b.Component; // the root tells this binding
    }
    for (uint32_t r : FGone) {
        TBound& b = FBound[r];
        if (b.Object) {
            if (!b.Object->Name().empty())
                FFieldChanges.push_back(
                    {unitsource::TFieldChange::Remove, std::string(b.Object->Name()), {}});
            FDoomed.push_back(b.Object);
            b.Object = nullptr;
        }
    }
    FGone.clear();

    for (int i = 0; i < FRoot->ComponentCount(); ++i) {
        TComponent* c = FRoot->Components(i);
        if (RecordOf(c) == kNone)
            AddRecord(c, nullptr, kNone, KeepsPropertiesAsRead(c));
    }
    FPlaced.assign(FBound.size(), false);
    for (uint32_t r = 1; r < FBound.size(); ++r)
        if (FBound[r].Component && !FBound[r].Ancestor)
            Place(r, 0);
    std::vector<bool>().swap(FPlaced);
    for (uint32_t r = 1; r < FBound.size(); ++r)
        OrderFields(r);

    // The objects that went or moved, each subtree once: the topmost are found before any goes.
    if (!FDoomed.empty()) {
        std::unordered_set<const FormObject*> doomed(FDoomed.begin(), FDoomed.end());
        std::erase_if(FDoomed, [&doomed](const FormObject* object) {
            for (const FormObject* up = object->Parent(); up; up = up->Parent())
                if (doomed.contains(up))
                    return true;
            return false;
        });
        std::unordered_set<const FormObject*> emptied;
        for (FormObject* object : FDoomed) {
            FormObject* parent = object->Parent();
            RemoveFromParent(*object);
            if (parent->ChildCount() == 0)
                emptied.insert(parent);
        }
        FDoomed.clear();
        // An ancestor's component whose entry held only what went (controls added into an
        // inherited panel, then deleted) has no entry any more.
        if (!emptied.empty())
            for (uint32_t r = 1; r < FBound.size(); ++r)
                if (FBound[r].Object && emptied.contains(FBound[r].Object))
                    DropIfEmpty(r);
    }

    std::deque<TSnapEntry> next;
    TValueStore nextValues;
    nextValues.Reserve(FSnapValues.Blocks());
    for (uint32_t r = 0; r < FBound.size(); ++r) {
        TBound& b = FBound[r];
        if (!b.Component) {
            b.SnapBegin = static_cast<uint32_t>(next.size());
            continue;
        }
        const std::string& name = b.Component->Name();
        if (b.Object && b.Object->Name() != name) {
            std::string old(b.Object->Name());
            if (r != 0) {
                if (old.empty())
                    FFieldChanges.push_back(
                        {unitsource::TFieldChange::Add, name, b.Component->ClassName()});
                else if (name.empty())
                    FFieldChanges.push_back({unitsource::TFieldChange::Remove, old, {}});
                else
                    FFieldChanges.push_back({unitsource::TFieldChange::Rename, old, name});
            }
            b.Object->SetName(name);
        }
        if (b.Placeholder)
            b.SnapBegin = static_cast<uint32_t>(next.size());
        else
            SyncProperties(r, next, nextValues);
    }
    FSnapshots.swap(next);
    FSnapValues = std::move(nextValues);
}

bool TFormBinding::SkipsLeaf(uint32_t record, const formprops::TLeaf& leaf) const {
    // The designer shows and activates the form it designs, which sets these two on the
    // stand-in's form; the form was designed with the ones the file has.
    return record == 0 && leaf.Path.size() == 1 && dynamic_cast<TCustomForm*>(FRoot) &&
           (SameText(leaf.Prop->Name, "Visible") || SameText(leaf.Prop->Name, "ActiveControl"));
}

template <class F> void TFormBinding::ForEachLeaf(uint32_t record, F&& visit) {
    TComponent* component = FBound[record].Component;
    formprops::WalkLeaves(component, [&](const formprops::TLeaf& leaf) {
        if (SkipsLeaf(record, leaf))
            return;
        std::string text;
        bool set;
        if (leaf.Kind == formprops::TLeafKind::Reference) {
            if (leaf.Stored)
                text = ReferenceText(record, leaf);
            set = !text.empty();
        } else {
            set = !formprops::IsDefault(leaf);
        }
        visit(leaf, set, text);
    });
}

namespace {

// Path ids from here up are shared, each by the paths whose keys fold to it. They are given
// only once a binding has met more distinct paths than there are ids below, which the
// stand-in's classes come nowhere near.
constexpr uint16_t kSharedSnapKeys = 0xF000;

uint16_t SharedSnapKey(uint64_t leafKey) {
    return static_cast<uint16_t>(kSharedSnapKeys | ((leafKey * 0x9E3779B97F4A7C15ull) >> 52));
}

} // namespace

TFormBinding::TSnapEntry TFormBinding::TSnapEntry::Make(uint16_t key, uint64_t value) {
    return {key, static_cast<uint16_t>(value >> 32), static_cast<uint32_t>(value)};
}

namespace {

// An entry holds an integer of 47 bits itself; the 48th marks a value whose bytes lie in the
// snapshot's values, the bits below it then giving where.
constexpr uint64_t kOutOfLine = uint64_t{1} << 47;
constexpr int64_t kInlineLimit = int64_t{1} << 46;

// The size of a block of values; a larger value has a block of its own.
constexpr size_t kValueBlock = 64 * 1024;
constexpr int kValueOffsetBits = 17;

void AppendLength(size_t n, std::string& out) {
    for (; n >= 0x80; n >>= 7)
        out += static_cast<char>((n & 0x7F) | 0x80);
    out += static_cast<char>(n);
}

} // namespace

uint64_t TFormBinding::TValueStore::Add(std::string_view bytes) {
    const size_t needed = bytes.size() + 10; // a length takes 10 bytes at most
    if (FBlocks.empty() || FBlocks.back().size() + needed > kValueBlock)
        FBlocks.emplace_back().reserve(std::max(kValueBlock, needed));
    std::string& block = FBlocks.back();
    const uint64_t offset = block.size();
    AppendLength(bytes.size(), block);
    block += bytes;
    return uint64_t{FBlocks.size() - 1} << kValueOffsetBits | offset;
}

std::string_view TFormBinding::TValueStore::At(uint64_t place) const {
    const std::string& block = FBlocks[static_cast<size_t>(place >> kValueOffsetBits)];
    size_t at = static_cast<size_t>(place & ((uint64_t{1} << kValueOffsetBits) - 1)), n = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(block[at++]);
        n |= size_t{byte & 0x7Fu} << shift;
        if (byte < 0x80)
            break;
    }
    return std::string_view(block).substr(at, n);
}

uint64_t TFormBinding::SnapValue(const formprops::TLeaf& leaf, const std::string& referenceText,
                                 TValueStore& values) {
    FValueBytes.clear();
    formprops::AppendValueBytes(leaf, referenceText, FValueBytes);
    if (leaf.Kind == formprops::TLeafKind::Ordinal && FValueBytes.size() == sizeof(int64_t)) {
        int64_t v;
        std::memcpy(&v, FValueBytes.data(), sizeof v);
        if (v >= -kInlineLimit && v < kInlineLimit)
            return static_cast<uint64_t>(v) & (kOutOfLine - 1);
    }
    return kOutOfLine | values.Add(FValueBytes);
}

bool TFormBinding::SameSnapValue(const TSnapEntry& was, const TValueStore& wasValues, uint64_t now,
                                 const TValueStore& values) const {
    const uint64_t old = was.Value();
    if (!(old & kOutOfLine) || !(now & kOutOfLine))
        return old == now;
    return wasValues.At(old & (kOutOfLine - 1)) == values.At(now & (kOutOfLine - 1));
}

uint16_t TFormBinding::SnapKey(uint64_t leafKey) {
    auto matches = [&](uint32_t id) { return FLeafKeys[id] == leafKey; };
    if (const uint32_t id = FLeafKeyIds.Find(leafKey, matches); id != kNone)
        return static_cast<uint16_t>(id);
    if (FLeafKeys.size() == kSharedSnapKeys)
        return SharedSnapKey(leafKey);
    const auto id = static_cast<uint32_t>(FLeafKeys.size());
    FLeafKeys.push_back(leafKey);
    FLeafKeyIds.Insert(leafKey, id, [this](uint32_t i) { return FLeafKeys[i]; });
    return static_cast<uint16_t>(id);
}

bool TFormBinding::SnapKeyIs(uint16_t snapKey, uint64_t leafKey) const {
    if (snapKey < kSharedSnapKeys)
        return FLeafKeys[snapKey] == leafKey;
    // A shared id stands for any path without an id of its own that folds to it. A leaf that
    // takes another's entry is written anew, or dropped if at its default; none that changed
    // goes unwritten.
    return snapKey == SharedSnapKey(leafKey) && FLeafKeyIds.Find(leafKey, [&](uint32_t id) {
        return FLeafKeys[id] == leafKey;
    }) == kNone;
}

uint32_t TFormBinding::SnapEnd(uint32_t record) const {
    const auto end = static_cast<uint32_t>(FSnapshots.size());
    return record + 1 < FBound.size() ? std::min<uint32_t>(FBound[record + 1].SnapBegin, end) : end;
}

void TFormBinding::TakeAncestorSnapshot(uint32_t record) {
    if (FAncestorSpans.size() <= record)
        FAncestorSpans.resize(record + 1);
    TAncestorSpan& span = FAncestorSpans[record];
    span.Begin = static_cast<uint32_t>(FAncestorSnap.size());
    span.Has = true;
    if (!FBound[record].Placeholder)
        ForEachLeaf(record, [&](const formprops::TLeaf& leaf, bool set, const std::string& text) {
            if (set)
                FAncestorSnap.push_back(
                    TSnapEntry::Make(SnapKey(leaf.Key), SnapValue(leaf, text, FAncestorValues)));
        });
    FAncestorSpans[record].End = static_cast<uint32_t>(FAncestorSnap.size());
}

const TFormBinding::TSnapEntry* TFormBinding::AncestorEntry(uint32_t record,
                                                            uint64_t leafKey) const {
    const TAncestorSpan& span = FAncestorSpans[record];
    for (uint32_t i = span.Begin; i < span.End; ++i)
        if (SnapKeyIs(FAncestorSnap[i].Key, leafKey))
            return &FAncestorSnap[i];
    return nullptr;
}

void TFormBinding::TakeSnapshot(uint32_t record) {
    TBound& b = FBound[record];
    b.SnapBegin = static_cast<uint32_t>(FSnapshots.size());
    if (b.Placeholder)
        return;
    ForEachLeaf(record, [&](const formprops::TLeaf& leaf, bool set, const std::string& text) {
        if (set)
            FSnapshots.push_back(
                TSnapEntry::Make(SnapKey(leaf.Key), SnapValue(leaf, text, FSnapValues)));
    });
}

namespace {

// The Lazarus IDE writes a control's bounds as Left, Height, Top, Width, where the published
// order gives Delphi's Left, Top, Width, Height. Bounds that were read keep their places.
void PutBoundsInLazarusOrder(FormObject& object) {
    static constexpr std::string_view kOrder[] = {"Left", "Height", "Top", "Width"};
    std::span<FormProperty> props = object.Properties();
    std::vector<size_t> slots;
    for (size_t i = 0; i < props.size(); ++i)
        for (std::string_view name : kOrder)
            if (SameText(props[i].Name(), name)) {
                if (props[i].IsRead())
                    return;
                slots.push_back(i);
            }
    size_t next = 0;
    for (std::string_view name : kOrder)
        for (size_t k = next; k < slots.size(); ++k)
            if (SameText(props[slots[k]].Name(), name)) {
                if (k != next)
                    std::swap(props[slots[next]], props[slots[k]]);
                ++next;
                break;
            }
}

} // namespace

void TFormBinding::SyncProperties(uint32_t record, std::deque<TSnapEntry>& next,
                                  TValueStore& nextValues) {
    // Read before this record's begin moves to `next`; the next record's has not moved yet.
    const uint32_t oldEnd = SnapEnd(record);
    const uint32_t oldBegin = std::min<uint32_t>(FBound[record].SnapBegin, oldEnd);
    const auto old = FSnapshots.begin() + oldBegin;
    const size_t oldCount = oldEnd - oldBegin;
    FBound[record].SnapBegin = static_cast<uint32_t>(next.size());
    // Values that differ from the ancestry's are written; those that come back to it go.
    const bool inherits = record < FAncestorSpans.size() && FAncestorSpans[record].Has;
    size_t j = 0;
    bool wrote = false;
    ForEachLeaf(record, [&](const formprops::TLeaf& leaf, bool set, const std::string& text) {
        if (leaf.Kind == formprops::TLeafKind::Reference)
            TrackExternal(record, leaf);
        const TSnapEntry* was = nullptr;
        for (size_t k = j; k < oldCount && k < j + kLookahead; ++k)
            if (SnapKeyIs(old[static_cast<std::ptrdiff_t>(k)].Key, leaf.Key)) {
                was = &old[static_cast<std::ptrdiff_t>(k)];
                j = k + 1;
                break;
            }
        uint64_t now = 0;
        if (set) {
            now = SnapValue(leaf, text, nextValues);
            next.push_back(TSnapEntry::Make(was ? was->Key : SnapKey(leaf.Key), now));
            if (was && SameSnapValue(*was, FSnapValues, now, nextValues))
                return;
        } else if (!was) {
            return;
        }
        const std::string name = formprops::DottedName(leaf);
        bool asAncestry = !set;
        if (inherits) {
            const TSnapEntry* given = AncestorEntry(record, leaf.Key);
            asAncestry =
                set ? given && SameSnapValue(*given, FAncestorValues, now, nextValues) : !given;
        }
        if (!asAncestry) {
            Materialize(record)->SetProperty(
                name,
                formscaling::FileValue(leaf, FRoot, FDesignPPI, formprops::ValueOf(leaf, text)));
            wrote = true;
        } else if (FormObject* object = FBound[record].Object;
                   object && object->RemoveProperty(name))
            DropIfEmpty(record);
    });
    if (wrote && FDoc.Flavour() == FormFlavour::Lazarus)
        if (FormObject* object = FBound[record].Object)
            PutBoundsInLazarusOrder(*object);
}

void TFormBinding::DropIfEmpty(uint32_t record) {
    // As the original IDE writes them: an ancestor's component that no longer differs in
    // anything has no entry. Only the ancestry's own components qualify: the root and a frame's
    // `inline` entry are this file's.
    while (record != 0 && record != kNone && FBound[record].Ancestor) {
        FormObject* object = FBound[record].Object;
        if (!object || object->Kind() != FormObjectKind::Inherited ||
            !object->Properties().empty() || object->ChildCount() != 0)
            return;
        RemoveFromParent(*object);
        FBound[record].Object = nullptr;
        record = FBound[record].FileParent;
    }
}

void TFormBinding::TrackExternal(uint32_t record, const formprops::TLeaf& leaf) {
    auto* target = dynamic_cast<TComponent*>(leaf.Prop->GetObj(leaf.Holder));
    // A component of a frame on this form is this module's too.
    const TComponent* top = target;
    while (top && top->Owner())
        top = top->Owner();
    const bool other = target && target != FRoot && target->Owner() && top != FRoot;
    TExternalRef* known = FindExternal(record, leaf);
    if (other) {
        if (!known) {
            AddExternal({leaf.Holder, leaf.Prop, target, record,
                         RefText(target->Owner()->Name(), target->Name())});
            Watch(target, record);
        } else if (known->Target != target) {
            known->Text = RefText(target->Owner()->Name(), target->Name());
            known->Target = target;
            Watch(target, record);
        }
        return;
    }
    // None now: kept while its module is closed; cleared by the user otherwise.
    if (known &&
        (target || known->Target || (FFindModuleRoot && FFindModuleRoot(RefModule(*known)))))
        DropExternal(*known);
}
