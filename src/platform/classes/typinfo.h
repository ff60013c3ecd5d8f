#pragma once
// Published properties: kinds, accessors and the library's getter and setter functions.

#include "platform/classes/object.h"
#include "platform/rtl/variant.h"

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum TTypeKind {
    tkUnknown,
    tkInteger,
    tkChar,
    tkEnumeration,
    tkFloat,
    tkString,
    tkSet,
    tkClass,
    tkMethod,
    tkVariant,
    tkInt64,
};

// The type of a property. Enumerations (Boolean among them) and sets carry their element names;
// class properties carry the class.
struct TTypeInfo {
    TTypeKind Kind = tkUnknown;
    std::string Name;
    std::vector<std::string> EnumNames;     // enumeration values, or a set's element names
    TClass ClassType = nullptr;             // tkClass only
    const TTypeInfo* ElementType = nullptr; // tkSet: its element enumeration, when named
};

// Built-in type descriptions shared by all classes.
const TTypeInfo* TypeInfoInteger();
const TTypeInfo* TypeInfoBoolean();
const TTypeInfo* TypeInfoString();
const TTypeInfo* TypeInfoDouble();
const TTypeInfo* TypeInfoInt64();
const TTypeInfo* TypeInfoVariant();
const TTypeInfo* TypeInfoMethod(const char* name);
// A process-wide enumeration or set type (the same object for the same name).
const TTypeInfo* EnumTypeInfo(const std::string& name, std::vector<std::string> names);
const TTypeInfo* SetTypeInfo(const std::string& name, const TTypeInfo* element);
const TTypeInfo* ClassTypeInfo(TClass cls);

// A method reference: the handler (a typed callable, such as a TNotifyEvent) and the object
// whose method it is. Form files also name the handler.
struct TMethod {
    std::any Code;
    TObject* Data = nullptr;
    bool Assigned() const { return Code.has_value(); }
};

struct TPropInfo {
    std::string Name;
    const TTypeInfo* PropType = nullptr;
    TClass Declarer = nullptr; // filled by the metaclass
    // Ordinal default of the property (integers, enumerations, sets, Booleans, chars).
    bool HasDefault = false;
    int64_t Default = 0;
    // Whether the current value is to be streamed; none means always.
    std::function<bool(TObject*)> IsStored;

    // Accessors; the ones of other kinds stay empty. A property without setter is read-only.
    std::function<int64_t(TObject*)> GetOrd;
    std::function<void(TObject*, int64_t)> SetOrd;
    std::function<std::string(TObject*)> GetStr;
    std::function<void(TObject*, const std::string&)> SetStr;
    std::function<double(TObject*)> GetFloat;
    std::function<void(TObject*, double)> SetFloat;
    std::function<Variant(TObject*)> GetVar;
    std::function<void(TObject*, const Variant&)> SetVar;
    std::function<TObject*(TObject*)> GetObj;
    std::function<void(TObject*, TObject*)> SetObj;
    std::function<TMethod(TObject*)> GetMeth;
    std::function<void(TObject*, const TMethod&)> SetMeth;

    TTypeKind Kind() const { return PropType ? PropType->Kind : tkUnknown; }
    bool Writable() const;
    TPropInfo& NoDefault() {
        HasDefault = false;
        return *this;
    }
    TPropInfo& Stored(std::function<bool(TObject*)> f) {
        IsStored = std::move(f);
        return *this;
    }
};

// Lookup without regard to case, inherited properties included; none when absent.
const TPropInfo* GetPropInfo(const TObject* instance, std::string_view name);
const TPropInfo* GetPropInfo(TClass cls, std::string_view name);
const std::vector<const TPropInfo*>& GetPropList(const TObject* instance);

// The setters and getters raise EPropertyError when the property's kind does not fit the call,
// and EPropertyConvertError when a value does not fit the property (an object of a wrong class,
// a method of the wrong signature).
// SetOrdProp on a class property takes the object reference as an ordinal, as the library does.
void SetOrdProp(TObject* instance, const TPropInfo* prop, int64_t value);
void SetStrProp(TObject* instance, const TPropInfo* prop, const std::string& value);
void SetFloatProp(TObject* instance, const TPropInfo* prop, long double value);
void SetVariantProp(TObject* instance, const TPropInfo* prop, const Variant& value);
void SetMethodProp(TObject* instance, const TPropInfo* prop, const TMethod& value);
void SetInt64Prop(TObject* instance, const TPropInfo* prop, int64_t value);
void SetObjectProp(TObject* instance, const TPropInfo* prop, TObject* value);
void SetEnumProp(TObject* instance, const TPropInfo* prop, const std::string& value);
void SetSetProp(TObject* instance, const TPropInfo* prop, const std::string& value); // "[a,b]"

int64_t GetOrdProp(TObject* instance, const TPropInfo* prop);
std::string GetStrProp(TObject* instance, const TPropInfo* prop);
long double GetFloatProp(TObject* instance, const TPropInfo* prop);
Variant GetVariantProp(TObject* instance, const TPropInfo* prop);
TMethod GetMethodProp(TObject* instance, const TPropInfo* prop);
int64_t GetInt64Prop(TObject* instance, const TPropInfo* prop);
TObject* GetObjectProp(TObject* instance, const TPropInfo* prop);
std::string GetEnumProp(TObject* instance, const TPropInfo* prop);
std::string GetSetProp(TObject* instance, const TPropInfo* prop); // "[a,b]"

// Name-based conveniences; EPropertyError when the class has no such property.
void SetOrdProp(TObject* instance, std::string_view name, int64_t value);
void SetStrProp(TObject* instance, std::string_view name, const std::string& value);
int64_t GetOrdProp(TObject* instance, std::string_view name);
std::string GetStrProp(TObject* instance, std::string_view name);
TObject* GetObjectProp(TObject* instance, std::string_view name);

std::string GetEnumName(const TTypeInfo* type, int64_t value);
// -1 when the name (compared without regard to case) is not one of the type's values.
int GetEnumValue(const TTypeInfo* type, std::string_view name);

// Whether the property's current value equals its declared default (and so is not streamed).
bool IsDefaultPropertyValue(TObject* instance, const TPropInfo* prop);
