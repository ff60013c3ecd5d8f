#include "host/inspector/inspector.h"

#include "host/designer/designer.h"
#include "host/project/idesite.h"

#include "platform/classes/component.h"
#include "platform/classes/typinfo.h"
#include "platform/rtl/sysutils.h"

namespace host {

namespace {

std::string ValueText(TObject* object, const TPropInfo* prop) {
    switch (prop->Kind()) {
    case tkInteger:
    case tkChar:
        return IntToStr(GetOrdProp(object, prop));
    case tkInt64:
        return IntToStr(GetInt64Prop(object, prop));
    case tkEnumeration:
        return GetEnumProp(object, prop);
    case tkSet:
        return GetSetProp(object, prop);
    case tkString:
        return GetStrProp(object, prop);
    case tkFloat:
        return FloatToStr(static_cast<double>(GetFloatProp(object, prop)));
    case tkVariant: {
        const Variant v = GetVariantProp(object, prop);
        return v.IsEmpty() || v.IsNull() ? std::string() : v.AsString();
    }
    case tkClass: {
        TObject* value = GetObjectProp(object, prop);
        if (!value)
            return {};
        if (auto* component = dynamic_cast<TComponent*>(value))
            return component->GetNamePath();
        return "(" + value->ClassName() + ")";
    }
    case tkMethod:
        return GetMethodProp(object, prop).Assigned() ? "(handler)" : std::string();
    default:
        return {};
    }
}

} // namespace

TFormDesigner* TObjectInspector::Designer() const {
    return FIde.ActiveDesigner();
}

std::vector<TComponent*> TObjectInspector::Selection() const {
    TFormDesigner* designer = Designer();
    return designer ? designer->Selection() : std::vector<TComponent*>{};
}

std::string TObjectInspector::SelectionText() const {
    TFormDesigner* designer = Designer();
    std::string text;
    for (TComponent* c : Selection()) {
        if (!text.empty())
            text += ", ";
        text += c == &designer->Root() ? c->Name() : c->GetNamePath();
    }
    return text;
}

std::vector<std::pair<std::string, std::string>> TObjectInspector::Properties() const {
    const auto selection = Selection();
    if (selection.empty())
        return {};
    TComponent* first = selection.front();
    std::vector<std::pair<std::string, std::string>> rows;
    for (const TPropInfo* prop : GetPropList(first))
        rows.emplace_back(prop->Name, ValueText(first, prop));
    return rows;
}

std::string PropertyText(TComponent* component, const std::string& name) {
    const TPropInfo* prop = component ? GetPropInfo(component, name) : nullptr;
    return prop ? ValueText(component, prop) : std::string();
}

} // namespace host
