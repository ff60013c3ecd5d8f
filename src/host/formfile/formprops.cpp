#include "host/formfile/formprops.h"

#include "host/formfile/formidents.h"

#include "platform/classes/collection.h"
#include "platform/classes/component.h"
#include "platform/classes/strings.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

#include <bit>
#include <cstring>
#include <functional>
#include <vector>

namespace formprops {

namespace {

// Owned objects inside owned objects are rare; this keeps a cycle of them finite.
constexpr size_t kMaxDepth = 4;

// Depends on the order of mixing, so a leaf's key stands for its whole path: the Color inside Font
// gets Mix(Mix(0, Font), Color), which sets it apart from a Color reached another way.
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

bool IsOrdinalKind(TTypeKind k) {
    return k == tkInteger || k == tkChar || k == tkEnumeration || k == tkSet || k == tkInt64;
}

// A property without a stored function counts as stored.
bool IsStoredNow(TObject* holder, const TPropInfo* prop) {
    return !prop->IsStored || prop->IsStored(holder);
}

// Goes by the type the property declares, not by the object it holds now, so the answer is the
// same while the property is nil.
TClass DeclaredClass(const TPropInfo* prop) {
    return prop->PropType ? prop->PropType->ClassType : nullptr;
}

// Asked for every object property a writer walks: the classes are fetched once.
TClass ComponentClass() {
    static const TClass cls = TComponent::ClassInfo();
    return cls;
}

bool DeclaresComponent(const TPropInfo* prop) {
    TClass cls = DeclaredClass(prop);
    return cls && cls->InheritsFrom(ComponentClass());
}

// A read-only property holding a component that its holder owns: a part of the holder (an
// edit's EditLabel), whose properties the file writes under the holder's, as those of an owned
// object.
bool HoldsSubComponent(TObject* holder, const TPropInfo* prop) {
    if (prop->SetObj || !prop->GetObj)
        return false;
    auto* part = ClassCast<TComponent>(prop->GetObj(holder));
    return part && part->Owner() == holder;
}

bool DeclaresStrings(const TPropInfo* prop) {
    static const TClass strings = TStrings::ClassInfo();
    TClass cls = DeclaredClass(prop);
    return cls && cls->InheritsFrom(strings);
}

// Left and Top of a component that publishes no position of its own: where it sits on the form
// that designs it. The library's components write them after their published properties.
const TPropInfo* DesignPositionProp(bool top) {
    // Builds a property description by hand around a getter and setter pair, so that the walk and
    // Resolve can treat the design position like a published property. The casts inside rely on
    // the holder being a TComponent, which HasDesignPosition has checked at both places that use
    // it.
    auto make = [](const char* name, int (TComponent::*get)() const, void (TComponent::*set)(int)) {
        TPropInfo p;
        p.Name = name;
        p.PropType = TypeInfoInteger();
        p.HasDefault = true;
        p.GetOrd = [get](TObject* o) { return int64_t{(static_cast<TComponent*>(o)->*get)()}; };
        p.SetOrd = [set](TObject* o, int64_t v) {
            (static_cast<TComponent*>(o)->*set)(static_cast<int>(v));
        };
        return p;
    };
    // Static, because the addresses must stay the same: Walk mixes them into leaf keys, and a
    // TTarget hands the pointer out to callers.
    static const TPropInfo left = make("Left", &TComponent::DesignLeft, &TComponent::SetDesignLeft);
    static const TPropInfo topProp = make("Top", &TComponent::DesignTop, &TComponent::SetDesignTop);
    return top ? &topProp : &left;
}

bool HasDesignPosition(const TObject* instance) {
    return ClassCast<TComponent>(instance) && !GetPropInfo(instance, "Left");
}

class TWalker {
public:
    TWalker(const std::function<void(const TLeaf&)>& visit, bool storedOnly)
        : FVisit(visit), FStoredOnly(storedOnly) {}

    void Walk(TObject* holder, bool stored, uint64_t key) {
        const bool isComponent = holder && holder->InheritsFrom(ComponentClass());
        for (const TPropInfo* prop : GetPropList(holder)) {
            const TTypeKind kind = prop->Kind();
            if (kind == tkMethod || kind == tkUnknown)
                continue;
            // A part's name is the holder's business, never the file's.
            if (isComponent && prop->Name.size() == 4 && SameText(prop->Name, "Name"))
                continue;
            const uint64_t k = Mix(key, reinterpret_cast<uintptr_t>(prop));
            const bool s = stored && IsStoredNow(holder, prop);
            if (FStoredOnly && !s)
                continue;
            FPath.push_back(prop);
            if (kind == tkClass) {
                if (DeclaresComponent(prop)) {
                    if (prop->SetObj)
                        Emit(holder, prop, TLeafKind::Reference, s, k);
                    else if (FPath.size() < kMaxDepth && HoldsSubComponent(holder, prop))
                        Walk(prop->GetObj(holder), s, k);
                } else if (DeclaresStrings(prop)) {
                    Emit(holder, prop, TLeafKind::Lines, s, k);
                } else {
                    static const TClass collection = TCollection::ClassInfo();
                    TObject* owned = prop->GetObj(holder);
                    if (owned && owned->InheritsFrom(collection))
                        Emit(holder, prop, TLeafKind::Collection, s, k);
                    else if (FPath.size() < kMaxDepth && owned)
                        Walk(owned, s, k);
                }
            } else if (prop->Writable()) {
                TLeafKind leaf = IsOrdinalKind(kind) ? TLeafKind::Ordinal
                                 : kind == tkString  ? TLeafKind::String
                                 : kind == tkFloat   ? TLeafKind::Float
                                                     : TLeafKind::Variant;
                Emit(holder, prop, leaf, s, k);
            }
            FPath.pop_back();
        }
        if (isComponent && FPath.empty() && HasDesignPosition(holder))
            for (const bool top : {false, true}) {
                const TPropInfo* prop = DesignPositionProp(top);
                FPath.push_back(prop);
                Emit(holder, prop, TLeafKind::Ordinal, stored,
                     Mix(key, reinterpret_cast<uintptr_t>(prop)));
                FPath.pop_back();
            }
    }

private:
    void Emit(TObject* holder, const TPropInfo* prop, TLeafKind kind, bool stored, uint64_t key) {
        TLeaf leaf{holder, prop, kind, stored, FPath, key};
        FVisit(leaf);
    }

    const std::function<void(const TLeaf&)>& FVisit;
    const bool FStoredOnly;
    std::vector<const TPropInfo*> FPath;
};

TStrings* LinesOf(const TLeaf& leaf) {
    return ClassCast<TStrings>(leaf.Prop->GetObj(leaf.Holder));
}

// Picks the form value by the type the variant holds at the moment. Empty and null have no literal
// of their own and are written as identifiers.
FormValue VariantValue(const Variant& v) {
    struct {
        FormValue operator()(const TVarEmpty&) const { return FormValue::Identifier("Unassigned"); }
        FormValue operator()(const TVarNull&) const { return FormValue::Identifier("Null"); }
        FormValue operator()(bool b) const { return FormValue::Boolean(b); }
        FormValue operator()(int64_t i) const { return FormValue::Integer(i); }
        FormValue operator()(double d) const { return FormValue::Float(d); }
        FormValue operator()(const std::string& s) const { return FormValue::String(s); }
    } visitor;
    return std::visit(visitor, v.Value);
}

// An integer value read for an integer property: a number, or a name the property takes.
bool IntegerOf(const FormValue& value, const TPropInfo* prop, int64_t& out) {
    if (value.Kind() == FormValueKind::Integer) {
        out = value.AsInteger();
        return true;
    }
    if (value.Kind() == FormValueKind::Identifier) {
        // Looked up by the property's own name without its path, so Font.Color asks for Color. On
        // failure the output is left unset, and the caller must not use it.
        if (auto v = formidents::IdentToInt(prop->Name, value.AsIdentifier())) {
            out = *v;
            return true;
        }
    }
    return false;
}

// Sets one value if its kind in the file suits the property's kind, and otherwise returns
// NotApplied before any setter is called. Exceptions from setters pass through to Apply, which
// turns them into the same answer.
TApplied ApplyLeaf(TObject* holder, const TPropInfo* prop, const FormValue& value,
                   FormFlavour flavour, int codePage) {
    const TTypeKind kind = prop->Kind();
    switch (kind) {
    case tkInteger:
    case tkChar:
    case tkInt64: {
        int64_t v;
        if (kind == tkChar && value.Kind() == FormValueKind::String) {
            std::string s = value.AsString(flavour, codePage);
            // The text must come to one byte after conversion to the code page; empty or longer
            // text is refused.
            if (s.size() != 1)
                return TApplied::NotApplied;
            // Without the unsigned cast a byte such as 0xE9 could become -23 where char is signed,
            // instead of 233.
            v = static_cast<uint8_t>(s[0]);
        } else if (!IntegerOf(value, prop, v)) {
            return TApplied::NotApplied;
        }
        if (kind == tkInt64)
            SetInt64Prop(holder, prop, v);
        else
            SetOrdProp(holder, prop, v);
        return TApplied::Done;
    }
    case tkEnumeration: {
        if (value.Kind() != FormValueKind::Identifier)
            return TApplied::NotApplied;
        int v = GetEnumValue(prop->PropType, value.AsIdentifier());
        // A name the enumeration does not have leaves the property untouched.
        if (v < 0)
            return TApplied::NotApplied;
        SetOrdProp(holder, prop, v);
        return TApplied::Done;
    }
    case tkSet: {
        if (value.Kind() != FormValueKind::Set)
            return TApplied::NotApplied;
        // Bit n stands for the element with ordinal n, so elements 0 and 2 give 1 + 4 = 5. The
        // mask is stored after the loop, so one unknown name refuses the whole set rather than
        // dropping that element. Ordinals from 64 up have no bit in the mask.
        int64_t mask = 0;
        for (const FormValue& e : value.Items()) {
            int v = GetEnumValue(prop->PropType, e.AsIdentifier());
            if (v < 0 || v >= 64)
                return TApplied::NotApplied;
            mask |= int64_t{1} << v;
        }
        SetOrdProp(holder, prop, mask);
        return TApplied::Done;
    }
    case tkString:
        if (value.Kind() != FormValueKind::String)
            return TApplied::NotApplied;
        SetStrProp(holder, prop, value.AsString(flavour, codePage));
        return TApplied::Done;
    case tkFloat:
        // Whole numbers may stand in the file without a fraction, so an integer is accepted too.
        if (value.Kind() != FormValueKind::Float && value.Kind() != FormValueKind::Integer)
            return TApplied::NotApplied;
        SetFloatProp(holder, prop, value.AsFloat());
        return TApplied::Done;
    case tkVariant:
        // A variant property declares no type of its own, so the kind of the value in the file
        // decides what the variant holds.
        switch (value.Kind()) {
        case FormValueKind::Integer:
            SetVariantProp(holder, prop, Variant(value.AsInteger()));
            return TApplied::Done;
        case FormValueKind::Float:
            SetVariantProp(holder, prop, Variant(value.AsFloat()));
            return TApplied::Done;
        case FormValueKind::String:
            SetVariantProp(holder, prop, Variant(value.AsString(flavour, codePage)));
            return TApplied::Done;
        case FormValueKind::Identifier:
            if (value.IsIdentifier("True") || value.IsIdentifier("False")) {
                SetVariantProp(holder, prop, Variant(value.IsIdentifier("True")));
                return TApplied::Done;
            }
            if (value.IsIdentifier("Null")) {
                SetVariantProp(holder, prop, Variant::Null());
                return TApplied::Done;
            }
            return TApplied::NotApplied;
        default:
            return TApplied::NotApplied;
        }
    case tkClass:
        // Nothing is set here, as the named component may come later in the file. The loader
        // queues the target and calls SetObj in ResolveReferences, which is why a property without
        // a setter must be turned away at this point.
        if (value.Kind() == FormValueKind::Identifier && DeclaresComponent(prop) && prop->SetObj)
            return TApplied::Reference;
        return TApplied::NotApplied;
    default:
        return TApplied::NotApplied;
    }
}

} // namespace

void WalkLeaves(TComponent* component, const std::function<void(const TLeaf&)>& visit) {
    TWalker(visit, false).Walk(component, true, 0);
}

void WalkStoredLeaves(TComponent* component, const std::function<void(const TLeaf&)>& visit) {
    TWalker(visit, true).Walk(component, true, 0);
}

namespace {

TCollection* CollectionOf(const TLeaf& leaf) {
    return ClassCast<TCollection>(leaf.Prop->GetObj(leaf.Holder));
}

// The stored leaves of each item that differ from their defaults, as a file holds them.
void ForEachItemLeaf(const TCollection& items,
                     const std::function<void(int, const TLeaf&)>& visit) {
    for (int i = 0; i < items.Count(); ++i) {
        const std::function<void(const TLeaf&)> each = [&](const TLeaf& leaf) {
            if (!IsDefault(leaf))
                visit(i, leaf);
        };
        TWalker(each, false).Walk(items.Items(i), true, 0);
    }
}

} // namespace

std::string DottedName(const TLeaf& leaf) {
    std::string name;
    for (const TPropInfo* p : leaf.Path) {
        if (!name.empty())
            name += '.';
        name += p->Name;
    }
    if (leaf.Kind == TLeafKind::Lines)
        name += ".Strings";
    return name;
}

bool IsDefault(const TLeaf& leaf) {
    if (!leaf.Stored)
        return true;
    switch (leaf.Kind) {
    case TLeafKind::Reference:
        return leaf.Prop->GetObj(leaf.Holder) == nullptr;
    case TLeafKind::Lines: {
        TStrings* lines = LinesOf(leaf);
        return !lines || lines->Count() == 0;
    }
    case TLeafKind::Collection: {
        TCollection* items = CollectionOf(leaf);
        return !items || items->Count() == 0;
    }
    default:
        return IsDefaultPropertyValue(leaf.Holder, leaf.Prop);
    }
}

// The standard promises equal results for equal text only within one run, so these hashes are not
// for saving.
uint64_t HashText(std::string_view text) {
    return std::hash<std::string_view>{}(text);
}

namespace {

// Eight bytes in the machine's own order, meant for comparing in memory.
void AppendFixed(uint64_t v, std::string& out) {
    char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    out.append(bytes, sizeof v);
}

// Its length first, so that the texts of a list or a variant cannot run into each other.
void AppendText(std::string_view text, std::string& out) {
    AppendFixed(text.size(), out);
    out.append(text);
}

} // namespace

void AppendValueBytes(const TLeaf& leaf, std::string_view referenceText, std::string& out) {
    switch (leaf.Kind) {
    case TLeafKind::Ordinal:
        AppendFixed(static_cast<uint64_t>(leaf.Prop->GetOrd(leaf.Holder)), out);
        return;
    case TLeafKind::String:
        out += leaf.Prop->GetStr(leaf.Holder);
        return;
    case TLeafKind::Float:
        AppendFixed(std::bit_cast<uint64_t>(leaf.Prop->GetFloat(leaf.Holder)), out);
        return;
    case TLeafKind::Variant: {
        Variant v = leaf.Prop->GetVar(leaf.Holder);
        out += static_cast<char>(v.Value.index());
        std::visit(
            [&out](const auto& x) {
                using X = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<X, std::string>)
                    out += x;
                else if constexpr (std::is_same_v<X, double>)
                    AppendFixed(std::bit_cast<uint64_t>(x), out);
                else if constexpr (std::is_same_v<X, int64_t> || std::is_same_v<X, bool>)
                    AppendFixed(static_cast<uint64_t>(x), out);
            },
            v.Value);
        return;
    }
    case TLeafKind::Reference:
        out += referenceText;
        return;
    case TLeafKind::Lines:
        if (TStrings* lines = LinesOf(leaf))
            for (int i = 0; i < lines->Count(); ++i)
                AppendText(lines->Strings(i), out);
        return;
    case TLeafKind::Collection:
        if (TCollection* items = CollectionOf(leaf)) {
            AppendFixed(static_cast<uint64_t>(items->Count()), out);
            ForEachItemLeaf(*items, [&out](int i, const TLeaf& item) {
                AppendFixed(static_cast<uint64_t>(i), out);
                AppendText(DottedName(item), out);
                std::string bytes;
                AppendValueBytes(item, {}, bytes);
                AppendText(bytes, out);
            });
        }
        return;
    }
}

FormValue ValueOf(const TLeaf& leaf, std::string_view referenceText) {
    const TPropInfo* prop = leaf.Prop;
    switch (leaf.Kind) {
    case TLeafKind::Ordinal: {
        const int64_t v = prop->GetOrd(leaf.Holder);
        switch (prop->Kind()) {
        case tkEnumeration:
            return FormValue::Identifier(GetEnumName(prop->PropType, v));
        case tkSet: {
            std::vector<std::string_view> names;
            const auto& all = prop->PropType->EnumNames;
            for (size_t i = 0; i < all.size() && i < 64; ++i)
                if (v & (int64_t{1} << i))
                    names.push_back(all[i]);
            return FormValue::Set(names);
        }
        case tkChar:
            if (v >= 0x20 && v < 0x7F)
                return FormValue::String(std::string(1, static_cast<char>(v)));
            return FormValue::Integer(v);
        default:
            if (std::string_view ident = formidents::IntToIdent(prop->Name, v); !ident.empty())
                return FormValue::Identifier(ident);
            return FormValue::Integer(v);
        }
    }
    case TLeafKind::String:
        return FormValue::String(prop->GetStr(leaf.Holder));
    case TLeafKind::Float:
        return FormValue::Float(prop->GetFloat(leaf.Holder));
    case TLeafKind::Variant:
        return VariantValue(prop->GetVar(leaf.Holder));
    case TLeafKind::Reference:
        return FormValue::Identifier(referenceText.empty() ? std::string_view("nil")
                                                           : referenceText);
    case TLeafKind::Lines: {
        std::vector<FormValue> items;
        if (TStrings* lines = LinesOf(leaf)) {
            items.reserve(static_cast<size_t>(lines->Count()));
            for (int i = 0; i < lines->Count(); ++i)
                items.push_back(FormValue::String(lines->Strings(i)));
        }
        return FormValue::List(std::move(items));
    }
    case TLeafKind::Collection: {
        std::vector<FormCollectionItem> items;
        if (TCollection* collection = CollectionOf(leaf)) {
            std::vector<std::vector<FormProperty>> properties(
                static_cast<size_t>(collection->Count()));
            ForEachItemLeaf(*collection, [&](int i, const TLeaf& item) {
                properties[static_cast<size_t>(i)].emplace_back(DottedName(item),
                                                                ValueOf(item, {}));
            });
            for (std::vector<FormProperty>& p : properties)
                items.emplace_back(std::move(p));
        }
        return FormValue::Collection(std::move(items));
    }
    }
    return FormValue::Identifier("nil");
}

std::string ReferenceText(const TComponent* target, const TComponent* root) {
    if (!target)
        return {};
    // A bare name does for the root, for what the root owns, and for an ownerless component such
    // as the root of another module. The rest get their direct owner in front, as in
    // Frame1.DataSource1, the form ResolveReferences splits at the dot.
    if (target == root || !target->Owner() || target->Owner() == root)
        return target->Name();
    return target->Owner()->Name() + "." + target->Name();
}

TTarget Resolve(TObject* instance, std::string_view dottedName) {
    TTarget t;
    TObject* holder = instance;
    size_t depth = 0;
    while (holder) {
        const size_t dot = dottedName.find('.');
        std::string_view part = dottedName.substr(0, dot);
        const TPropInfo* prop = GetPropInfo(holder, part);
        if (!prop && holder == instance && dot == std::string_view::npos &&
            HasDesignPosition(instance) && (SameText(part, "Left") || SameText(part, "Top")))
            prop = DesignPositionProp(SameText(part, "Top"));
        if (!prop)
            return {};
        if (dot == std::string_view::npos) {
            t.Holder = holder;
            t.Prop = prop;
            return t;
        }
        dottedName.remove_prefix(dot + 1);
        if (prop->Kind() != tkClass ||
            (DeclaresComponent(prop) && !HoldsSubComponent(holder, prop)) || ++depth >= kMaxDepth)
            return {};
        if (DeclaresStrings(prop)) {
            if (!SameText(dottedName, "Strings"))
                return {};
            t.Holder = holder;
            t.Prop = prop;
            t.Lines = true;
            return t;
        }
        holder = prop->GetObj(holder);
    }
    return {};
}

namespace {

// Binary data that the object at the end of the name's path defines itself (Picture.Data,
// Bitmap): handed to that object, as the library's DefineProperties reads it.
TApplied ApplyDefinedData(TObject* instance, std::string_view dottedName, const FormValue& value) {
    const size_t dot = dottedName.rfind('.');
    TObject* holder = instance;
    if (dot != std::string_view::npos) {
        const TTarget owner = Resolve(instance, dottedName.substr(0, dot));
        if (!owner.Prop || owner.Lines || owner.Prop->Kind() != tkClass ||
            DeclaresComponent(owner.Prop))
            return TApplied::NotApplied;
        holder = owner.Prop->GetObj(owner.Holder);
    }
    auto* persistent = dynamic_cast<TPersistent*>(holder);
    const std::vector<uint8_t> bytes = value.AsBinary();
    const std::string_view name =
        dot == std::string_view::npos ? dottedName : dottedName.substr(dot + 1);
    return persistent && persistent->ReadDefinedData(name, std::string(bytes.begin(), bytes.end()))
               ? TApplied::Done
               : TApplied::NotApplied;
}

// A list of plain values that the object itself defines (a string grid's Cells): handed to it
// as the library's DefineProperties reads them.
TApplied ApplyDefinedValues(TObject* instance, std::string_view name, const FormValue& value,
                            FormFlavour flavour, int codePage) {
    auto* persistent = dynamic_cast<TPersistent*>(instance);
    if (!persistent || name.find('.') != std::string_view::npos)
        return TApplied::NotApplied;
    std::vector<std::string> values;
    for (const FormValue& item : value.Items()) {
        if (item.Kind() == FormValueKind::Integer)
            values.push_back(std::to_string(item.AsInteger()));
        else if (item.Kind() == FormValueKind::String)
            values.push_back(item.AsString(flavour, codePage));
        else
            return TApplied::NotApplied;
    }
    return persistent->ReadDefinedValues(name, values) ? TApplied::Done : TApplied::NotApplied;
}

// The items of a collection as the file lists them, each item's properties set on it as a
// component's are. A reference inside an item (a band's Control) is not set: the file keeps it.
// The collection is not written back (it has no leaves): the file keeps its text as read.
TApplied ApplyCollection(TCollection& items, const FormValue& value, FormFlavour flavour,
                         int codePage) {
    items.Clear();
    for (const FormCollectionItem& read : value.CollectionItems()) {
        TCollectionItem* item = items.Add();
        for (const FormProperty& p : read.Properties()) {
            TTarget target;
            Apply(item, p.Name(), p.Value(), flavour, target, codePage);
        }
    }
    return TApplied::Done;
}

} // namespace

TApplied Apply(TObject* instance, std::string_view dottedName, const FormValue& value,
               FormFlavour flavour, TTarget& target, int codePage) {
    target = Resolve(instance, dottedName);
    if (!target.Prop && value.Kind() == FormValueKind::Binary)
        return ApplyDefinedData(instance, dottedName, value);
    if (!target.Prop && value.Kind() == FormValueKind::List)
        return ApplyDefinedValues(instance, dottedName, value, flavour, codePage);
    if (!target.Prop)
        return TApplied::NotApplied;
    if (target.Prop->Kind() == tkMethod)
        return TApplied::NotApplied;
    try {
        if (target.Lines) {
            if (value.Kind() != FormValueKind::List)
                return TApplied::NotApplied;
            auto* lines = dynamic_cast<TStrings*>(target.Prop->GetObj(target.Holder));
            if (!lines)
                return TApplied::NotApplied;
            std::vector<std::string> read;
            for (const FormValue& item : value.Items()) {
                if (item.Kind() != FormValueKind::String)
                    return TApplied::NotApplied;
                read.push_back(item.AsString(flavour, codePage));
            }
            lines->BeginUpdate();
            lines->Clear();
            for (const std::string& line : read)
                lines->Add(line);
            lines->EndUpdate();
            return TApplied::Done;
        }
        if (value.Kind() == FormValueKind::Collection && target.Prop->Kind() == tkClass &&
            !DeclaresComponent(target.Prop))
            if (auto* items = dynamic_cast<TCollection*>(target.Prop->GetObj(target.Holder)))
                return ApplyCollection(*items, value, flavour, codePage);
        if (target.Prop->Kind() != tkClass && !target.Prop->Writable())
            return TApplied::NotApplied;
        return ApplyLeaf(target.Holder, target.Prop, value, flavour, codePage);
    } catch (const Exception&) {
        // A setter that refuses the value (a duplicate field name, a size out of range) leaves
        // the property as it was: the file's text stays, as for a property we do not know.
        return TApplied::NotApplied;
    }
}

} // namespace formprops
