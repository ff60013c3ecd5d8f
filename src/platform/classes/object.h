#pragma once
// TObject and metaclasses: the run-time class information that streaming, the component palette
// and the add-in's class tests rely on.

#include "platform/rtl/nocase.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TObject;
class TComponent;
struct TPropInfo;
class TMetaClass;

using TClass = const TMetaClass*;

// One class's run-time information: name, parent, factory and published properties.
class TMetaClass {
public:
    // The factory builds an instance with the given owner; none for abstract classes.
    using TFactory = std::function<TObject*(TComponent* owner)>;

    TMetaClass(std::string name, TClass parent, TFactory factory, std::vector<TPropInfo> own);
    ~TMetaClass();
    TMetaClass(const TMetaClass&) = delete;
    TMetaClass& operator=(const TMetaClass&) = delete;

    const std::string& ClassName() const { return Name; }
    TClass ClassParent() const { return Parent; }
    bool InheritsFrom(TClass ancestor) const;
    bool CanCreate() const { return static_cast<bool>(Factory); }
    // A new instance; none when the class is abstract.
    TObject* Create(TComponent* owner) const;
    // The published properties, inherited ones first, each in declaration order. A property that
    // a descendant publishes again replaces the inherited entry in its place.
    const std::vector<const TPropInfo*>& Properties() const { return AllProps; }
    // Lookup without regard to case; none when the class has no such property.
    const TPropInfo* FindProperty(std::string_view name) const;

private:
    std::string Name;
    TClass Parent;
    TFactory Factory;
    std::vector<std::unique_ptr<TPropInfo>> OwnProps;
    std::vector<const TPropInfo*> AllProps;
    std::unordered_map<std::string, const TPropInfo*, NoCaseHash, NoCaseEqual> Index;
};

class TObject {
public:
    TObject() = default;
    virtual ~TObject();
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    static TClass ClassInfo();
    virtual TClass ClassType() const { return ClassInfo(); }
    const std::string& ClassName() const { return ClassType()->ClassName(); }
    bool InheritsFrom(TClass ancestor) const { return ClassType()->InheritsFrom(ancestor); }
    // Destroys the object, as the library's Free does on an assigned reference.
    void Free() { delete this; }
};

template <class T> void FreeAndNil(T*& object) {
    T* doomed = object;
    object = nullptr;
    delete doomed;
}

// The library's "is" test.
template <class T> bool Is(const TObject* object) {
    return dynamic_cast<const T*>(object) != nullptr;
}

// The object as a T when its class information says it is one (its metaclass is T's or
// descends from it), else none; none for none. A walk up the metaclass chain costs a small part
// of a dynamic_cast across the shared libraries the classes live in, which the loops around
// every gesture feel. T declares its own class information (ZV_CLASS).
template <class T> T* ClassCast(TObject* object) {
    return object && object->InheritsFrom(T::ClassInfo()) ? static_cast<T*>(object) : nullptr;
}
template <class T> const T* ClassCast(const TObject* object) {
    return object && object->InheritsFrom(T::ClassInfo()) ? static_cast<const T*>(object) : nullptr;
}

// Declares the run-time class information of a class; put it first in the class body.
#define ZV_CLASS(Self, Base)                                                                       \
public:                                                                                            \
    using inherited = Base;                                                                        \
    static TClass ClassInfo();                                                                     \
    TClass ClassType() const override {                                                            \
        return Self::ClassInfo();                                                                  \
    }

// The class registry: what GetClass and form files find by name, and what the palette lists.
void RegisterClass(TClass cls);
void RegisterClasses(std::initializer_list<TClass> classes);
void UnRegisterClass(TClass cls);
// None when no class of that name (compared without regard to case) is registered.
TClass GetClass(std::string_view name);
// As GetClass, but raises EClassNotFound... as the library's FindClass does.
TClass FindClass(std::string_view name);
// Every registered class, in registration order.
std::vector<TClass> RegisteredClasses();
