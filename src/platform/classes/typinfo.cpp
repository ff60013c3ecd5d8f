/*
 * Describes property types at run time and reads or writes properties of objects through the
 * accessor functions stored in TPropInfo. Type descriptions are created on first use and then
 * shared, so the same pointer comes back on later requests; the named and class ones sit in tables
 * guarded by one mutex. A setter checks the property's kind, then that a setter exists, and only
 * then calls the accessor; a getter checks the kind alone. Enumerations and sets are stored as
 * ordinals, with their text forms translated through the type's EnumNames, where a name's position
 * is its ordinal or bit number. The overloads taking a name look the property up first and pass it
 * to the ones taking a TPropInfo.
 */
#include "platform/classes/typinfo.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

const TTypeInfo* Simple(TTypeKind kind, const char* name) {
    auto* t = new TTypeInfo; // lives as long as the process, like compiled type information
    t->Kind = kind;
    t->Name = name;
    return t;
}

// This mutex is not recursive, so a function holding it must not call another one that takes it. A
// function-local static is constructed on first use, which makes it available even to static
// initialisers elsewhere.
std::mutex& TypeLock() {
    static std::mutex m;
    return m;
}

// There is one table per Map type. Method, enumeration and set types use the same Map and so share
// one table, which is why their keys carry the prefixes "M:", "E:" and "S:". Class types have a
// table of their own.
template <class Map> Map& TypeTable() {
    static Map m;
    return m;
}

// Accepts a null prop, and never returns; the callers depend on that when they use prop right
// after their check.
[[noreturn]] void KindMismatch(const TPropInfo* prop) {
    throw EPropertyError("Invalid property type: " + (prop ? prop->Name : std::string("(none)")));
}

// Call it only after the kind check, since it reads prop->Name. Without it, a missing setter would
// surface as std::bad_function_call instead of EPropertyError.
void RequireWritable(const TPropInfo* prop, bool has) {
    if (!has)
        throw EPropertyError("Property " + prop->Name + " is read-only");
}

// A null instance also ends in the "Unknown property" error, because GetPropInfo returns null for
// it.
const TPropInfo* Need(TObject* instance, std::string_view name) {
    const TPropInfo* p = GetPropInfo(instance, name);
    if (!p)
        throw EPropertyError("Unknown property: " + std::string(name));
    return p;
}

bool IsOrdinalKind(TTypeKind k) {
    return k == tkInteger || k == tkChar || k == tkEnumeration || k == tkSet || k == tkInt64;
}

} // namespace

const TTypeInfo* TypeInfoInteger() {
    static const TTypeInfo* t = Simple(tkInteger, "Integer");
    return t;
}
const TTypeInfo* TypeInfoBoolean() {
    // The order of the names matters: False gets ordinal 0 and True gets 1.
    static const TTypeInfo* t = EnumTypeInfo("Boolean", {"False", "True"});
    return t;
}
const TTypeInfo* TypeInfoString() {
    static const TTypeInfo* t = Simple(tkString, "string");
    return t;
}
const TTypeInfo* TypeInfoDouble() {
    static const TTypeInfo* t = Simple(tkFloat, "Double");
    return t;
}
const TTypeInfo* TypeInfoInt64() {
    static const TTypeInfo* t = Simple(tkInt64, "Int64");
    return t;
}
const TTypeInfo* TypeInfoVariant() {
    static const TTypeInfo* t = Simple(tkVariant, "Variant");
    return t;
}

const TTypeInfo* TypeInfoMethod(const char* name) {
    std::lock_guard g(TypeLock());
    auto& table = TypeTable<std::map<std::string, std::unique_ptr<TTypeInfo>, std::less<>>>();
    auto& slot = table[std::string("M:") + name];
    if (!slot) {
        slot = std::make_unique<TTypeInfo>();
        slot->Kind = tkMethod;
        slot->Name = name;
    }
    return slot.get();
}

// The first call for a name fixes its values; a later call with the same name gets the existing
// type and its names argument is ignored. The returned pointer stays valid as the table grows,
// because the table holds the description through a unique_ptr.
const TTypeInfo* EnumTypeInfo(const std::string& name, std::vector<std::string> names) {
    std::lock_guard g(TypeLock());
    auto& table = TypeTable<std::map<std::string, std::unique_ptr<TTypeInfo>, std::less<>>>();
    auto& slot = table["E:" + name];
    if (!slot) {
        slot = std::make_unique<TTypeInfo>();
        slot->Kind = tkEnumeration;
        slot->Name = name;
        slot->EnumNames = std::move(names);
    }
    return slot.get();
}

const TTypeInfo* SetTypeInfo(const std::string& name, const TTypeInfo* element) {
    std::lock_guard g(TypeLock());
    auto& table = TypeTable<std::map<std::string, std::unique_ptr<TTypeInfo>, std::less<>>>();
    auto& slot = table["S:" + name];
    if (!slot) {
        slot = std::make_unique<TTypeInfo>();
        slot->Kind = tkSet;
        slot->Name = name;
        // The names are copied from the element type so that GetEnumValue and GetSetProp can work
        // on the set type directly. The element must not be null when the set's name is new.
        slot->EnumNames = element->EnumNames;
        slot->ElementType = element;
    }
    return slot.get();
}

const TTypeInfo* ClassTypeInfo(TClass cls) {
    std::lock_guard g(TypeLock());
    auto& table = TypeTable<std::map<TClass, std::unique_ptr<TTypeInfo>>>();
    auto& slot = table[cls];
    if (!slot) {
        slot = std::make_unique<TTypeInfo>();
        slot->Kind = tkClass;
        slot->Name = cls->ClassName();
        slot->ClassType = cls;
    }
    return slot.get();
}

// Tests the setters of all kinds, so it needs no look at PropType.
bool TPropInfo::Writable() const {
    return SetOrd || SetStr || SetFloat || SetVar || SetObj || SetMeth;
}

const TPropInfo* GetPropInfo(TClass cls, std::string_view name) {
    return cls ? cls->FindProperty(name) : nullptr;
}

const TPropInfo* GetPropInfo(const TObject* instance, std::string_view name) {
    return instance ? instance->ClassType()->FindProperty(name) : nullptr;
}

// Unlike the GetPropInfo lookups, this needs a non-null instance.
const std::vector<const TPropInfo*>& GetPropList(const TObject* instance) {
    return instance->ClassType()->Properties();
}

void SetOrdProp(TObject* instance, const TPropInfo* prop, int64_t value) {
    // Class properties are handled before the ordinal check, which would reject them. The ordinal
    // is turned back into the pointer that GetOrdProp produced from it.
    if (prop && prop->Kind() == tkClass) {
        RequireWritable(prop, static_cast<bool>(prop->SetObj));
        prop->SetObj(instance, reinterpret_cast<TObject*>(static_cast<intptr_t>(value)));
        return;
    }
    if (!prop || !IsOrdinalKind(prop->Kind()))
        KindMismatch(prop);
    RequireWritable(prop, static_cast<bool>(prop->SetOrd));
    // Keeps the low 32 bits as a signed number, so 4294967295 is stored as -1. The other ordinal
    // kinds receive the value unchanged.
    if (prop->Kind() == tkInteger)
        value = static_cast<int32_t>(value);
    prop->SetOrd(instance, value);
}

// Passes all 64 bits on, even to a tkInteger property, and takes no class properties; both differ
// from SetOrdProp.
void SetInt64Prop(TObject* instance, const TPropInfo* prop, int64_t value) {
    if (!prop || !IsOrdinalKind(prop->Kind()))
        KindMismatch(prop);
    RequireWritable(prop, static_cast<bool>(prop->SetOrd));
    prop->SetOrd(instance, value);
}

void SetStrProp(TObject* instance, const TPropInfo* prop, const std::string& value) {
    if (!prop || prop->Kind() != tkString)
        KindMismatch(prop);
    RequireWritable(prop, static_cast<bool>(prop->SetStr));
    prop->SetStr(instance, value);
}

void SetFloatProp(TObject* instance, const TPropInfo* prop, long double value) {
    if (!prop || prop->Kind() != tkFloat)
        KindMismatch(prop);
    RequireWritable(prop, static_cast<bool>(prop->SetFloat));
    // The accessor works in double, so any extra precision of the long double is lost here.
    prop->SetFloat(instance, static_cast<double>(value));
}

void SetVariantProp(TObject* instance, const TPropInfo* prop, const Variant& value) {
    if (!prop || prop->Kind() != tkVariant)
        KindMismatch(prop);
    RequireWritable(prop, static_cast<bool>(prop->SetVar));
    prop->SetVar(instance, value);
}

void SetMethodProp(TObject* instance, const TPropInfo* prop, const TMethod& value) {
    if (!prop || prop->Kind() != tkMethod)
        KindMismatch(prop);
    RequireWritable(prop, static_cast<bool>(prop->SetMeth));
    prop->SetMeth(instance, value);
}

void SetObjectProp(TObject* instance, const TPropInfo* prop, TObject* value) {
    if (!prop || prop->Kind() != tkClass)
        KindMismatch(prop);
    RequireWritable(prop, static_cast<bool>(prop->SetObj));
    prop->SetObj(instance, value);
}

void SetEnumProp(TObject* instance, const TPropInfo* prop, const std::string& value) {
    if (!prop || prop->Kind() != tkEnumeration)
        KindMismatch(prop);
    // Only a listed name is accepted. A failed lookup throws before the property is touched.
    int v = GetEnumValue(prop->PropType, value);
    if (v < 0)
        throw EPropertyConvertError("Invalid property value: " + value);
    SetOrdProp(instance, prop, v);
}

// Builds a bit mask from the element names and writes it once at the end, so an unknown name
// leaves the property as it was. With elements a, b, c, "[a, c]" sets bits 0 and 2 and stores 5.
// The brackets are optional, and "[]" stores 0.
void SetSetProp(TObject* instance, const TPropInfo* prop, const std::string& value) {
    if (!prop || prop->Kind() != tkSet)
        KindMismatch(prop);
    std::string body = Trim(value);
    if (body.size() >= 2 && body.front() == '[' && body.back() == ']')
        body = body.substr(1, body.size() - 2);
    int64_t mask = 0;
    size_t pos = 0;
    // The bound includes body.size() so that an empty body or a trailing comma gives one last
    // empty item; substr accepts that position, and empty items are skipped.
    while (pos <= body.size()) {
        size_t comma = body.find(',', pos);
        std::string item =
            Trim(body.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos));
        if (!item.empty()) {
            int v = GetEnumValue(prop->PropType, item);
            if (v < 0)
                throw EPropertyConvertError("Invalid property element: " + item);
            mask |= int64_t{1} << v;
        }
        if (comma == std::string::npos)
            break;
        pos = comma + 1;
    }
    SetOrdProp(instance, prop, mask);
}

int64_t GetOrdProp(TObject* instance, const TPropInfo* prop) {
    if (prop && prop->Kind() == tkClass)
        return static_cast<int64_t>(reinterpret_cast<intptr_t>(prop->GetObj(instance)));
    if (!prop || !IsOrdinalKind(prop->Kind()))
        KindMismatch(prop);
    return prop->GetOrd(instance);
}

// Shares the path of GetOrdProp, so a class property gives its object reference as a number here
// too.
int64_t GetInt64Prop(TObject* instance, const TPropInfo* prop) {
    return GetOrdProp(instance, prop);
}

std::string GetStrProp(TObject* instance, const TPropInfo* prop) {
    if (!prop || prop->Kind() != tkString)
        KindMismatch(prop);
    return prop->GetStr(instance);
}

long double GetFloatProp(TObject* instance, const TPropInfo* prop) {
    if (!prop || prop->Kind() != tkFloat)
        KindMismatch(prop);
    return prop->GetFloat(instance);
}

Variant GetVariantProp(TObject* instance, const TPropInfo* prop) {
    if (!prop || prop->Kind() != tkVariant)
        KindMismatch(prop);
    return prop->GetVar(instance);
}

TMethod GetMethodProp(TObject* instance, const TPropInfo* prop) {
    if (!prop || prop->Kind() != tkMethod)
        KindMismatch(prop);
    return prop->GetMeth(instance);
}

TObject* GetObjectProp(TObject* instance, const TPropInfo* prop) {
    if (!prop || prop->Kind() != tkClass)
        KindMismatch(prop);
    return prop->GetObj(instance);
}

std::string GetEnumProp(TObject* instance, const TPropInfo* prop) {
    if (!prop || prop->Kind() != tkEnumeration)
        KindMismatch(prop);
    // An ordinal outside the named values comes back as decimal text, as GetEnumName does for it.
    return GetEnumName(prop->PropType, prop->GetOrd(instance));
}

// Lists elements in declaration order, whatever order they were set in: with a, b, c a mask of 5
// gives "[a,c]", and 0 gives "[]". Bits beyond the last name do not appear.
std::string GetSetProp(TObject* instance, const TPropInfo* prop) {
    if (!prop || prop->Kind() != tkSet)
        KindMismatch(prop);
    int64_t mask = prop->GetOrd(instance);
    std::string r = "[";
    for (size_t i = 0; i < prop->PropType->EnumNames.size(); ++i)
        if (mask & (int64_t{1} << i)) {
            // More than the opening bracket means an element is already there and a comma is due.
            if (r.size() > 1)
                r += ',';
            r += prop->PropType->EnumNames[i];
        }
    return r + "]";
}

void SetOrdProp(TObject* instance, std::string_view name, int64_t value) {
    SetOrdProp(instance, Need(instance, name), value);
}
void SetStrProp(TObject* instance, std::string_view name, const std::string& value) {
    SetStrProp(instance, Need(instance, name), value);
}
int64_t GetOrdProp(TObject* instance, std::string_view name) {
    return GetOrdProp(instance, Need(instance, name));
}
std::string GetStrProp(TObject* instance, std::string_view name) {
    return GetStrProp(instance, Need(instance, name));
}
TObject* GetObjectProp(TObject* instance, std::string_view name) {
    return GetObjectProp(instance, Need(instance, name));
}

std::string GetEnumName(const TTypeInfo* type, int64_t value) {
    // A null type or an ordinal without a name is no error: 7 in a type with two values gives "7".
    if (!type || value < 0 || value >= static_cast<int64_t>(type->EnumNames.size()))
        return IntToStr(value);
    return type->EnumNames[static_cast<size_t>(value)];
}

int GetEnumValue(const TTypeInfo* type, std::string_view name) {
    if (!type)
        return -1;
    for (size_t i = 0; i < type->EnumNames.size(); ++i)
        if (SameText(type->EnumNames[i], name))
            return static_cast<int>(i);
    return -1;
}

// Tells a streamer what it may leave out. Kinds without a declared default count as default when
// they hold zero, an empty value, or no object or handler.
bool IsDefaultPropertyValue(TObject* instance, const TPropInfo* prop) {
    // A property whose IsStored says no is reported as default whatever its value, which keeps it
    // out of the stream.
    if (prop->IsStored && !prop->IsStored(instance))
        return true;
    switch (prop->Kind()) {
    case tkInteger:
    case tkChar:
    case tkEnumeration:
    case tkSet:
        // Without a declared default the answer is false even for 0, so such a property is still
        // written.
        return prop->HasDefault && prop->GetOrd(instance) == prop->Default;
    case tkInt64:
        return prop->GetOrd(instance) == 0;
    case tkString:
        return prop->GetStr(instance).empty();
    case tkFloat:
        return prop->GetFloat(instance) == 0.0;
    case tkVariant:
        return prop->GetVar(instance).IsEmpty();
    case tkClass:
        return prop->GetObj(instance) == nullptr;
    case tkMethod:
        return !prop->GetMeth(instance).Assigned();
    // An unknown kind is never reported as default, and none of its accessors is called.
    default:
        return false;
    }
}
