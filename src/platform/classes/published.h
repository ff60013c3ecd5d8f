#pragma once
// Declaring a class's published properties in one place: ZV_IMPLEMENT_CLASS with a builder.
//
//   ZV_IMPLEMENT_CLASS(TDBEdit, [](auto& b) {
//       b.Object("DataSource", &TDBEdit::DataSource, &TDBEdit::SetDataSource);
//       b.Str("DataField", &TDBEdit::DataField, &TDBEdit::SetDataField);
//   })
//
// Getters and setters are member function pointers or callables taking the object by reference.
// A setter of nullptr makes the property read-only. A property set by name tells the object
// that what it shows changed (NotePropertySet).

#include "platform/classes/events.h"
#include "platform/classes/typinfo.h"
#include "platform/rtl/exceptions.h"

#include <concepts>
#include <functional>
#include <type_traits>

class TComponent;

// After a published property of Instance was set: TComponent::ShownChanged for a component,
// else the component that shows the object is damaged (TPersistent::ShownBy).
void NotePropertySet(TObject* Instance);

// Runs a property's setter and tells the object (NotePropertySet) only when what the getter
// reads changed: a setter of its own that assigns what is already there damages nothing, and
// neither does a form file or the Object Inspector setting it.
template <class G, class T, class F> void SetAndNote(TObject* Instance, G& get, T& Self, F&& set) {
    const std::remove_cvref_t<std::invoke_result_t<G, T&>> before = std::invoke(get, Self);
    set();
    if (!(std::invoke(get, Self) == before))
        NotePropertySet(Instance);
}

template <class T> class TClassBuilder {
public:
    template <class G, class S> TPropInfo& Int(const char* name, G get, S set, int64_t def = 0) {
        TPropInfo& p = Add(name, TypeInfoInteger());
        p.HasDefault = true;
        p.Default = def;
        p.GetOrd = [get](TObject* o) { return static_cast<int64_t>(std::invoke(get, Self(o))); };
        if constexpr (!std::is_null_pointer_v<S>)
            p.SetOrd = [get, set](TObject* o, int64_t v) {
                SetAndNote(o, get, Self(o),
                           [&] { std::invoke(set, Self(o), static_cast<int>(v)); });
            };
        return p;
    }

    template <class G, class S> TPropInfo& Bool(const char* name, G get, S set, bool def = false) {
        TPropInfo& p = Add(name, TypeInfoBoolean());
        p.HasDefault = true;
        p.Default = def ? 1 : 0;
        p.GetOrd = [get](TObject* o) {
            return std::invoke(get, Self(o)) ? int64_t{1} : int64_t{0};
        };
        if constexpr (!std::is_null_pointer_v<S>)
            p.SetOrd = [get, set](TObject* o, int64_t v) {
                SetAndNote(o, get, Self(o), [&] { std::invoke(set, Self(o), v != 0); });
            };
        return p;
    }

    // An enumeration property; the C++ enumeration's values are the ordinals 0, 1, ...
    template <class G, class S>
    TPropInfo& Enum(const char* name, const TTypeInfo* type, G get, S set, int64_t def = 0) {
        TPropInfo& p = Add(name, type);
        p.HasDefault = true;
        p.Default = def;
        p.GetOrd = [get](TObject* o) { return static_cast<int64_t>(std::invoke(get, Self(o))); };
        if constexpr (!std::is_null_pointer_v<S>)
            p.SetOrd = [get, set, type](TObject* o, int64_t v) {
                if (v < 0 || v >= static_cast<int64_t>(type->EnumNames.size()))
                    throw EPropertyConvertError("Invalid property value");
                using E = std::remove_cvref_t<std::invoke_result_t<G, T&>>;
                SetAndNote(o, get, Self(o), [&] { std::invoke(set, Self(o), static_cast<E>(v)); });
            };
        return p;
    }

    // A set property held as a bit mask, bit i standing for element i.
    template <class G, class S>
    TPropInfo& Set(const char* name, const TTypeInfo* type, G get, S set, int64_t def = 0) {
        TPropInfo& p = Add(name, type);
        p.HasDefault = true;
        p.Default = def;
        p.GetOrd = [get](TObject* o) { return static_cast<int64_t>(std::invoke(get, Self(o))); };
        if constexpr (!std::is_null_pointer_v<S>)
            p.SetOrd = [get, set](TObject* o, int64_t v) {
                using M = std::remove_cvref_t<std::invoke_result_t<G, T&>>;
                SetAndNote(o, get, Self(o), [&] { std::invoke(set, Self(o), static_cast<M>(v)); });
            };
        return p;
    }

    template <class G, class S> TPropInfo& Str(const char* name, G get, S set) {
        TPropInfo& p = Add(name, TypeInfoString());
        p.GetStr = [get](TObject* o) { return std::string(std::invoke(get, Self(o))); };
        if constexpr (!std::is_null_pointer_v<S>)
            p.SetStr = [get, set](TObject* o, const std::string& v) {
                SetAndNote(o, get, Self(o), [&] { std::invoke(set, Self(o), v); });
            };
        return p;
    }

    template <class G, class S> TPropInfo& Float(const char* name, G get, S set) {
        TPropInfo& p = Add(name, TypeInfoDouble());
        p.GetFloat = [get](TObject* o) { return static_cast<double>(std::invoke(get, Self(o))); };
        if constexpr (!std::is_null_pointer_v<S>)
            p.SetFloat = [get, set](TObject* o, double v) {
                SetAndNote(o, get, Self(o), [&] { std::invoke(set, Self(o), v); });
            };
        return p;
    }

    template <class G, class S> TPropInfo& Int64(const char* name, G get, S set) {
        TPropInfo& p = Add(name, TypeInfoInt64());
        p.GetOrd = [get](TObject* o) { return static_cast<int64_t>(std::invoke(get, Self(o))); };
        if constexpr (!std::is_null_pointer_v<S>)
            p.SetOrd = [get, set](TObject* o, int64_t v) {
                SetAndNote(o, get, Self(o), [&] { std::invoke(set, Self(o), v); });
            };
        return p;
    }

    template <class G, class S> TPropInfo& Var(const char* name, G get, S set) {
        TPropInfo& p = Add(name, TypeInfoVariant());
        p.GetVar = [get](TObject* o) { return Variant(std::invoke(get, Self(o))); };
        if constexpr (!std::is_null_pointer_v<S>)
            p.SetVar = [set](TObject* o, const Variant& v) {
                NotePropertySet(o);
                std::invoke(set, Self(o), v);
            };
        return p;
    }

    // A property holding an object of class C (or a descendant): a reference to another
    // component, or an owned sub-object such as a font whose setter assigns.
    template <class C, class G, class S> TPropInfo& Object(const char* name, G get, S set) {
        TPropInfo& p = Add(name, ClassTypeInfo(C::ClassInfo()));
        p.GetObj = [get](TObject* o) -> TObject* { return std::invoke(get, Self(o)); };
        if constexpr (!std::is_null_pointer_v<S>)
            p.SetObj = [get, set, name](TObject* o, TObject* v) {
                C* typed = dynamic_cast<C*>(v);
                if (v && !typed)
                    throw EPropertyConvertError(std::string("Invalid property value for ") + name +
                                                ": " + v->ClassName() + " is not a " +
                                                C::ClassInfo()->ClassName());
                TObject* before = std::invoke(get, Self(o));
                std::invoke(set, Self(o), typed);
                // An owned part (a font, a list) takes the other's content: that may change
                // what it shows though the reference stays.
                TObject* after = std::invoke(get, Self(o));
                if (after != before || (typed && typed != after))
                    NotePropertySet(o);
            };
        return p;
    }

    // An event: a std::function member (TNotifyEvent and the like).
    template <class F> TPropInfo& Event(const char* name, const char* typeName, F T::*member) {
        // Unlike the other kinds, an event takes a member pointer in place of accessors, so it has
        // no read-only form.
        TPropInfo& p = Add(name, TypeInfoMethod(typeName));
        p.GetMeth = [member](TObject* o) {
            TMethod m;
            if (Self(o).*member)
                m.Code = Self(o).*member;
            return m;
        };
        p.SetMeth = [member, name](TObject* o, const TMethod& m) {
            // An empty Code means no handler. GetMeth returns just that for an unset event, so
            // copying a method from one object to another carries the unset state too.
            if (!m.Code.has_value()) {
                Self(o).*member = nullptr;
                return;
            }
            // The pointer form of any_cast gives null on a mismatch instead of throwing. The match
            // is on the exact type: Code must hold an F, and a bare lambda stored there is refused
            // even if F could be built from it.
            const F* f = std::any_cast<F>(&m.Code);
            if (!f)
                throw EPropertyConvertError(std::string("Invalid method for ") + name);
            Self(o).*member = *f;
        };
        return p;
    }

    // The same for an event kept in a TEventSlot.
    template <class F>
    TPropInfo& Event(const char* name, const char* typeName, TEventSlot<F> T::*member) {
        // Overload resolution prefers this version for slots because its parameter is the more
        // specialised one.
        TPropInfo& p = Add(name, TypeInfoMethod(typeName));
        p.GetMeth = [member](TObject* o) {
            TMethod m;
            // Code gets the F inside the slot, not the slot, so a method read here can be assigned
            // to a plain F member and the other way round.
            if (const TEventSlot<F>& slot = Self(o).*member)
                m.Code = slot.Handler();
            return m;
        };
        p.SetMeth = [member, name](TObject* o, const TMethod& m) {
            if (!m.Code.has_value()) {
                // A slot that never had a handler stays unallocated; one that had keeps its F and
                // only empties it.
                Self(o).*member = nullptr;
                return;
            }
            const F* f = std::any_cast<F>(&m.Code);
            if (!f)
                throw EPropertyConvertError(std::string("Invalid method for ") + name);
            Self(o).*member = *f;
        };
        return p;
    }

    // Moves the records out, so call it once, after the last declaration.
    std::vector<TPropInfo> Take() { return std::move(Props); }

private:
    // The cast is unchecked: a record may be used only on an object that is a T or a descendant.
    static T& Self(TObject* o) { return static_cast<T&>(*o); }
    // The reference points into Props and can dangle once the next declaration makes the vector
    // grow, so a caller that adjusts the record must do it before declaring another.
    TPropInfo& Add(const char* name, const TTypeInfo* type) {
        Props.push_back(TPropInfo{});
        TPropInfo& p = Props.back();
        p.Name = name;
        p.PropType = type;
        return p;
    }
    std::vector<TPropInfo> Props;
};

namespace zv_detail {
// A constructor taking an owner is preferred; a class with only a default constructor is made
// without regard to the owner. In the remaining cases the factory is empty, which makes CanCreate
// false and Create raise. The choice is made at compile time because a new expression for an
// abstract T would not compile.
template <class T> TMetaClass::TFactory FactoryOf() {
    if constexpr (std::is_abstract_v<T>)
        return nullptr;
    else if constexpr (std::is_constructible_v<T, TComponent*>)
        return [](TComponent* owner) -> TObject* { return new T(owner); };
    else if constexpr (std::is_default_constructible_v<T>)
        return [](TComponent*) -> TObject* { return new T(); };
    else
        return nullptr;
}
} // namespace zv_detail

// Defines T::ClassInfo(); the second argument (optional) declares the published properties.
#define ZV_IMPLEMENT_CLASS(T, ...)                                                                 \
    TClass T::ClassInfo() {                                                                        \
        static const TMetaClass meta = [] {                                                        \
            TClassBuilder<T> builder;                                                              \
            std::function<void(TClassBuilder<T>&)> declare{__VA_ARGS__};                           \
            if (declare)                                                                           \
                declare(builder);                                                                  \
            return TMetaClass(#T, T::inherited::ClassInfo(), zv_detail::FactoryOf<T>(),            \
                              builder.Take());                                                     \
        }();                                                                                       \
        return &meta;                                                                              \
    }
