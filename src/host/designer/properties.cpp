// Reading and writing published properties by name for the component interfaces.

#include "host/designer/designer.h"

#include "host/designer/designchange.h"
#include "host/designer/undohistory.h"

#include "host/project/idesite.h"
#include "host/project/module.h"

#include "platform/classes/component.h"
#include "platform/classes/typinfo.h"
#include "platform/controls/control.h"
#include "platform/rtl/sysutils.h"

#include <memory>

namespace host {

namespace {

// The kinds whose value travels in TPropValue::Ordinal. SetPropertyValue accepts any of them for
// an ordinal property, so an enumeration's value can be written to an integer.
bool IsOrdinal(TTypeKind kind) {
    return kind == tkInteger || kind == tkChar || kind == tkEnumeration || kind == tkSet ||
           kind == tkInt64;
}

} // namespace

// Fills a local value and moves it out only at the end, so the caller's value stays untouched when
// the property is unknown or its kind is not handled. Enumerations and sets give both the number
// and its text, so a caller may use either.
bool TFormDesigner::GetProperty(TObject* object, const TComponent* anchor, const std::string& name,
                                TPropValue& value) {
    const TPropInfo* prop = object ? GetPropInfo(object, name) : nullptr;
    if (!prop)
        return false;
    TPropValue v;
    v.Kind = prop->Kind();
    switch (v.Kind) {
    case tkInteger:
    case tkChar:
        v.Ordinal = GetOrdProp(object, prop);
        break;
    case tkInt64:
        v.Ordinal = GetInt64Prop(object, prop);
        break;
    case tkEnumeration:
        v.Ordinal = GetOrdProp(object, prop);
        v.String = GetEnumProp(object, prop);
        break;
    case tkSet:
        v.Ordinal = GetOrdProp(object, prop);
        v.String = GetSetProp(object, prop);
        break;
    case tkString:
        v.String = GetStrProp(object, prop);
        break;
    case tkFloat:
        v.Float = GetFloatProp(object, prop);
        break;
    case tkVariant:
        v.Var = GetVariantProp(object, prop);
        break;
    case tkMethod:
        v.Method = GetMethodProp(object, prop);
        break;
    case tkClass:
        if (TObject* target = GetObjectProp(object, prop)) {
            // Any object that is no component (a font, a string list) lives as long as the
            // component it was read from.
            // A component of another module is that module's designer's to hand out.
            if (auto* targetComponent = dynamic_cast<TComponent*>(target)) {
                // Looks for the designer that holds the component, which may be of another module;
                // when none does, this designer hands out the interface.
                TFormDesigner* holder = FModule.Ide().DesignerHolding(targetComponent);
                v.Object = (holder ? holder : this)->InterfaceOf(targetComponent);
            } else {
                // The new interface takes over the anchor it was read through, so a chain of
                // nested objects stays tied to the component at its start. A null target skips
                // this and the read still succeeds.
                v.Object = InterfaceOf(target, const_cast<TComponent*>(anchor));
            }
        }
        break;
    default:
        return false;
    }
    value = std::move(v);
    return true;
}

// For callers with no separate anchor: a component is its own anchor. Any other object gets a null
// one, and its change is then written without an undo record.
bool TFormDesigner::SetProperty(TObject* object, const std::string& name, const TPropValue& value) {
    return SetProperty(object, dynamic_cast<const TComponent*>(object), name, value);
}

bool TFormDesigner::SetProperty(TObject* object, const TComponent* anchor, const std::string& name,
                                const TPropValue& value) {
    auto* component = const_cast<TComponent*>(anchor);
    if (!component || !Holds(component) || History().CreatedInOpenStep(component))
        return SetPropertyValue(object, name, value);
    // The whole component before and after: a setter may change more than its own property
    // (Align sizes the control, Name the caption that followed it).
    TUndoStep step(History());
    auto change = std::make_unique<TPropertyChange>(*this, component);
    auto* control = dynamic_cast<TControl*>(component);
    const bool aligning = control && (control->Align() != alNone || SameText(name, "Align"));
    std::unique_ptr<TBoundsChange> around =
        control ? std::make_unique<TBoundsChange>(*this, control, aligning) : nullptr;
    const bool set = SetPropertyValue(object, name, value);
    // Recorded before the control's own values, so that an undo puts its alignment back first
    // and the others' bounds after it.
    if (set && around && around->Capture())
        History().Record(std::move(around));
    if (set && change->Capture())
        History().Record(std::move(change));
    return set;
}

// Writes without any undo record, converting where the value's kind allows it. Returns false, with
// nothing written, for an unknown or read-only property or a kind that does not fit.
bool TFormDesigner::SetPropertyValue(TObject* object, const std::string& name,
                                     const TPropValue& value) {
    const TPropInfo* prop = object ? GetPropInfo(object, name) : nullptr;
    if (!prop || !prop->Writable())
        return false;
    const TTypeKind kind = prop->Kind();
    auto* component = dynamic_cast<TComponent*>(object);
    // A component's Name goes through RenameComponent rather than the plain string setter. The
    // test ignores case, as property names do, and applies to components only: a font's Name is
    // written as an ordinary string.
    if (component && kind == tkString && SameText(prop->Name, "Name")) {
        if (value.Kind != tkString)
            return false;
        RenameComponent(component, value.String);
        return true;
    }
    switch (kind) {
    case tkString:
        if (value.Kind != tkString)
            return false;
        SetStrProp(object, prop, value.String);
        break;
    case tkInteger:
    case tkChar:
        if (!IsOrdinal(value.Kind))
            return false;
        SetOrdProp(object, prop, value.Ordinal);
        break;
    case tkInt64:
        if (!IsOrdinal(value.Kind))
            return false;
        SetInt64Prop(object, prop, value.Ordinal);
        break;
    case tkEnumeration:
        if (value.Kind == tkString) {
            // An unknown name is refused here, before SetEnumProp is reached, so the caller gets
            // false.
            if (GetEnumValue(prop->PropType, value.String) < 0)
                return false;
            SetEnumProp(object, prop, value.String);
        } else if (IsOrdinal(value.Kind)) {
            SetOrdProp(object, prop, value.Ordinal);
        } else {
            return false;
        }
        break;
    case tkSet:
        if (value.Kind == tkString)
            SetSetProp(object, prop, value.String);
        else if (IsOrdinal(value.Kind))
            SetOrdProp(object, prop, value.Ordinal);
        else
            return false;
        break;
    // Whole numbers are widened, so an ordinal 3 is stored as 3.0; text is not parsed and gives
    // false.
    case tkFloat:
        if (value.Kind == tkFloat)
            SetFloatProp(object, prop, value.Float);
        else if (IsOrdinal(value.Kind))
            SetFloatProp(object, prop, static_cast<long double>(value.Ordinal));
        else
            return false;
        break;
    // Text, ordinals and floats are wrapped in a Variant first; a float is narrowed from long
    // double to double on the way.
    case tkVariant:
        if (value.Kind == tkVariant)
            SetVariantProp(object, prop, value.Var);
        else if (value.Kind == tkString)
            SetVariantProp(object, prop, Variant(value.String));
        else if (IsOrdinal(value.Kind))
            SetVariantProp(object, prop, Variant(value.Ordinal));
        else if (value.Kind == tkFloat)
            SetVariantProp(object, prop, Variant(static_cast<double>(value.Float)));
        else
            return false;
        break;
    case tkMethod:
        if (value.Kind != tkMethod)
            return false;
        SetMethodProp(object, prop, value.Method);
        break;
    case tkClass:
        // No interface at all clears the reference. An interface whose object is null, as after
        // Detach, is refused instead, so that a stale interface does not silently clear the
        // property.
        if (value.Kind != tkClass || (value.Object && !value.Object->GetComponentObject()))
            return false;
        SetObjectProp(object, prop, value.Object ? value.Object->GetComponentObject() : nullptr);
        break;
    default:
        return false;
    }
    // Reached only after one of the writes above; each refusal has returned before it, so a failed
    // assignment does not mark the form changed.
    Modified();
    return true;
}

} // namespace host
