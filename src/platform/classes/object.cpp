#include "platform/classes/object.h"

#include "platform/classes/typinfo.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

#include <mutex>

void RegisterStandardClasses(); // the platform's own classes, in stdclasses.cpp

TMetaClass::TMetaClass(std::string name, TClass parent, TFactory factory,
                       std::vector<TPropInfo> own)
    : Name(std::move(name)), Parent(parent), Factory(std::move(factory)) {
    if (Parent) {
        AllProps = Parent->AllProps;
        Index = Parent->Index;
    }
    for (TPropInfo& p : own) {
        p.Declarer = this;
        OwnProps.push_back(std::make_unique<TPropInfo>(std::move(p)));
        const TPropInfo* info = OwnProps.back().get();
        auto it = Index.find(info->Name);
        if (it != Index.end()) {
            for (auto& slot : AllProps)
                if (slot == it->second)
                    slot = info;
            it->second = info;
        } else {
            AllProps.push_back(info);
            Index.emplace(info->Name, info);
        }
    }
}

TMetaClass::~TMetaClass() = default;

bool TMetaClass::InheritsFrom(TClass ancestor) const {
    for (TClass c = this; c; c = c->Parent)
        if (c == ancestor)
            return true;
    return false;
}

TObject* TMetaClass::Create(TComponent* owner) const {
    if (!Factory)
        throw EInvalidOperation("Cannot create an instance of abstract class " + Name);
    return Factory(owner);
}

const TPropInfo* TMetaClass::FindProperty(std::string_view name) const {
    auto it = Index.find(name);
    return it == Index.end() ? nullptr : it->second;
}

TObject::~TObject() = default;

TClass TObject::ClassInfo() {
    static const TMetaClass meta("TObject", nullptr, [](TComponent*) { return new TObject(); }, {});
    return &meta;
}

namespace {

struct ClassRegistry {
    std::mutex Lock;
    std::vector<TClass> Order;
    std::unordered_map<std::string, TClass, NoCaseHash, NoCaseEqual> ByName;
};

ClassRegistry& Registry() {
    static ClassRegistry registry;
    return registry;
}

// Call this without holding the registry lock: RegisterClass takes that lock, and one thread
// cannot lock a std::mutex twice.
void EnsureStandardClasses() {
    static std::once_flag once;
    std::call_once(once, [] { RegisterStandardClasses(); });
}

void RegisterLocked(ClassRegistry& r, TClass cls) {
    auto [it, added] = r.ByName.emplace(cls->ClassName(), cls);
    if (added)
        r.Order.push_back(cls);
    else if (it->second != cls)
        throw EInvalidOperation("A class named " + cls->ClassName() + " already exists");
}

} // namespace

void RegisterClass(TClass cls) {
    ClassRegistry& r = Registry();
    std::lock_guard guard(r.Lock);
    RegisterLocked(r, cls);
}

void RegisterClasses(std::initializer_list<TClass> classes) {
    ClassRegistry& r = Registry();
    std::lock_guard guard(r.Lock);
    for (TClass c : classes)
        RegisterLocked(r, c);
}

void UnRegisterClass(TClass cls) {
    ClassRegistry& r = Registry();
    std::lock_guard guard(r.Lock);
    auto it = r.ByName.find(cls->ClassName());
    if (it == r.ByName.end() || it->second != cls)
        return;
    r.ByName.erase(it);
    std::erase(r.Order, cls);
}

TClass GetClass(std::string_view name) {
    EnsureStandardClasses();
    ClassRegistry& r = Registry();
    std::lock_guard guard(r.Lock);
    auto it = r.ByName.find(name);
    return it == r.ByName.end() ? nullptr : it->second;
}

TClass FindClass(std::string_view name) {
    TClass c = GetClass(name);
    if (!c)
        throw EInvalidOperation("Class " + std::string(name) + " not found");
    return c;
}

// Returns a copy, so the caller can walk it without the lock.
std::vector<TClass> RegisteredClasses() {
    EnsureStandardClasses();
    ClassRegistry& r = Registry();
    std::lock_guard guard(r.Lock);
    return r.Order;
}
