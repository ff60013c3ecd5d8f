/*
 * Shows and edits, as text, the properties of the components selected in the active designer.
 * Reading goes from Selection through the property list to ValueText; editing goes through CanEdit
 * to SetValue, which parses the text by the property's kind into a TPropValue and gives it to the
 * designer for each selected component. The first selected component decides which properties
 * there are, what values are shown and how text is read. Nothing is cached here: each call asks
 * for the active designer and its selection again.
 */
#include "host/inspector/inspector.h"

#include "host/designer/designer.h"
#include "host/designer/undohistory.h"
#include "host/formfile/formidents.h"
#include "host/project/idesite.h"
#include "host/project/module.h"

#include "platform/classes/component.h"
#include "platform/classes/typinfo.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace host {

namespace {

// Booleans have the enumeration kind too, so only the type information tells them apart.
bool IsBoolean(const TPropInfo* prop) {
    return prop->Kind() == tkEnumeration && prop->PropType == TypeInfoBoolean();
}

// For a Label1 on Form1, Edit1 of the same form gives "Edit1" and Table1 of DataModule1 gives
// "DataModule1.Table1". FindReference reads both forms back, so the two must change together. The
// value must not be null.
std::string ReferenceText(const TComponent* owner, const TComponent* value) {
    // Within the module by the bare name; another module's component with that module's name.
    const TComponent* root = owner ? owner->Owner() : nullptr;
    if (value == owner || value->Owner() == root || value == root || !value->Owner())
        return value->Name();
    return value->Owner()->Name() + "." + value->Name();
}

std::string ValueText(TObject* object, const TPropInfo* prop) {
    switch (prop->Kind()) {
    case tkInteger:
    case tkChar: {
        const int64_t value = GetOrdProp(object, prop);
        // A property with named values shows the name where this value has one, else the number;
        // SetValue accepts either.
        const std::string_view ident = formidents::IntToIdent(prop->Name, value);
        return ident.empty() ? IntToStr(value) : std::string(ident);
    }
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
        // Components show as references by name. Any other object shows only its class in
        // parentheses, a text that SetValue does not take back.
        if (auto* component = dynamic_cast<TComponent*>(value))
            return ReferenceText(dynamic_cast<TComponent*>(object), component);
        return "(" + value->ClassName() + ")";
    }
    case tkMethod:
        return GetMethodProp(object, prop).Assigned() ? "(handler)" : std::string();
    default:
        return {};
    }
}

bool IsReference(const TPropInfo* prop) {
    return prop->Kind() == tkClass && prop->PropType->ClassType &&
           prop->PropType->ClassType->InheritsFrom(TComponent::ClassInfo());
}

// A reference the user typed or chose: a component of the selected one's module by name, or
// Module.Name of another open module.
TComponent* FindReference(TIdeSite& ide, TComponent* owner, const std::string& text) {
    // A component without an owner is taken as the root of its module.
    TComponent* root = owner->Owner() ? owner->Owner() : owner;
    const std::size_t dot = text.find('.');
    if (dot == std::string::npos) {
        // FindComponent searches what the root owns, and the root is not among that, so its own
        // name is tested first.
        if (SameText(root->Name(), text))
            return root;
        return root->FindComponent(text);
    }
    // Split at the first dot: "DataModule1.Table1" looks for Table1 in the root named DataModule1.
    // An unknown module gives null, the same as an unknown component.
    TComponent* other = ide.FindModuleRoot(text.substr(0, dot));
    return other ? other->FindComponent(text.substr(dot + 1)) : nullptr;
}

[[noreturn]] void NotConverted(const std::string& text, const TPropInfo* prop,
                               const std::string& what) {
    throw EConvertError("'" + text + "' is not a valid " + what + " value for " + prop->Name);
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
        // The designer may be null, but the selection is empty then and this line is not reached.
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

bool TObjectInspector::CanEdit(const std::string& name) const {
    const auto selection = Selection();
    const TPropInfo* prop = selection.empty() ? nullptr : GetPropInfo(selection.front(), name);
    if (!prop || !prop->Writable())
        return false;
    // Variants, event handlers and objects that are no components have a text in ValueText but
    // cannot be edited, so they fall to the default.
    switch (prop->Kind()) {
    case tkInteger:
    case tkChar:
    case tkInt64:
    case tkEnumeration:
    case tkSet:
    case tkString:
    case tkFloat:
        return true;
    case tkClass:
        return IsReference(prop);
    default:
        return false;
    }
}

std::vector<std::string> TObjectInspector::ValueChoices(const std::string& name) const {
    // Once CanEdit has said yes, the selection is not empty and the property exists, so neither is
    // tested again below.
    if (!CanEdit(name))
        return {};
    TComponent* first = Selection().front();
    const TPropInfo* prop = GetPropInfo(first, name);
    std::vector<std::string> choices;
    switch (prop->Kind()) {
    case tkEnumeration:
        choices = prop->PropType->EnumNames;
        break;
    case tkInteger:
        // Colours and cursors offer their named values, as the original's drop-down does.
        for (const std::string_view ident : formidents::IdentNames(prop->Name))
            choices.emplace_back(ident);
        break;
    case tkClass: {
        // The blank entry stands for no reference. It has to be added first, as the sort below
        // starts after it to keep it on top.
        choices.emplace_back();
        const TClass wanted = prop->PropType->ClassType;
        TComponent* root = first->Owner() ? first->Owner() : first;
        auto offer = [&](TComponent* c) {
            // Leaves out the component itself, those of the wrong class and those without a name,
            // which no typed text could refer to.
            if (c != first && c->ClassType()->InheritsFrom(wanted) && !c->Name().empty())
                choices.push_back(ReferenceText(first, c));
        };
        for (int i = 0; i < root->ComponentCount(); ++i)
            offer(root->Components(i));
        // Other modules' components, by their module's name.
        for (TComponent* c : FIde.OpenRoots())
            if (c != root)
                for (int i = 0; i < c->ComponentCount(); ++i)
                    offer(c->Components(i));
        std::sort(choices.begin() + 1, choices.end(),
                  [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
        break;
    }
    default:
        break;
    }
    return choices;
}

// Parses the text completely before it sets anything, so text that cannot be converted throws with
// every component unchanged and no undo step opened. The text is read against the first
// component's property, and the same value then goes to the whole selection.
void TObjectInspector::SetValue(const std::string& name, const std::string& text) {
    TFormDesigner* designer = Designer();
    if (!designer || !CanEdit(name))
        throw EPropertyError("The property " + name + " cannot be edited here");
    const std::vector<TComponent*> selection = Selection();
    TComponent* first = selection.front();
    const TPropInfo* prop = GetPropInfo(first, name);
    TPropValue value;
    switch (prop->Kind()) {
    case tkString:
        // Taken as typed: blanks around a string belong to it, while the other kinds are trimmed.
        value = TPropValue::Str(text);
        break;
    case tkInteger:
    case tkChar:
    case tkInt64: {
        // A name is tried before a number, so what ValueText shows can be entered again.
        if (const auto ident = formidents::IdentToInt(prop->Name, Trim(text))) {
            value = TPropValue::Ord(*ident);
            break;
        }
        const std::string digits = Trim(text);
        int64_t number = 0;
        const char* end = digits.data() + digits.size();
        const auto [ptr, ec] = std::from_chars(digits.data(), end, number);
        // The number must use up the whole text and fit 64 bits: "-5" is accepted, while "12px"
        // stops at the p and is refused.
        if (digits.empty() || ec != std::errc() || ptr != end)
            NotConverted(text, prop, "integer");
        value = TPropValue::Ord(number);
        break;
    }
    case tkFloat: {
        double number = 0;
        if (!TryStrToFloat(Trim(text), number))
            NotConverted(text, prop, "floating point");
        value = TPropValue::Real(number);
        break;
    }
    case tkEnumeration: {
        // An unknown name gives a negative value. The checked name, not its number, is what goes
        // on to the designer.
        if (GetEnumValue(prop->PropType, Trim(text)) < 0)
            NotConverted(text, prop, IsBoolean(prop) ? "Boolean" : prop->PropType->Name);
        value = TPropValue::Str(Trim(text));
        value.Kind = tkString;
        break;
    }
    case tkSet: {
        const std::string set = Trim(text);
        // The length test comes first: front and back need a character, and the size() - 2 below
        // would wrap around on a shorter text.
        if (set.size() < 2 || set.front() != '[' || set.back() != ']')
            NotConverted(text, prop, "set");
        // Each element must be one of the set's names; the library's setter would pass over an
        // unknown one silently.
        const std::string inner = set.substr(1, set.size() - 2);
        // The names belong to the set's element type where it has one, else to the set type
        // itself.
        const std::vector<std::string>& names = prop->PropType->ElementType
                                                    ? prop->PropType->ElementType->EnumNames
                                                    : prop->PropType->EnumNames;
        std::size_t from = 0;
        // For "[akLeft, akTop]" the first pass checks "akLeft" and moves from to 7, the second
        // checks "akTop" and finds no more commas. "[]" skips the loop and is the empty set. In
        // "[akLeft,]" from equals the size after the comma, and <= lets the empty last element be
        // checked and refused.
        while (from <= inner.size() && !Trim(inner).empty()) {
            const std::size_t comma = inner.find(',', from);
            const std::string element =
                Trim(inner.substr(from, comma == std::string::npos ? comma : comma - from));
            if (std::none_of(names.begin(), names.end(),
                             [&](const std::string& n) { return SameText(n, element); }))
                NotConverted(text, prop, "set");
            if (comma == std::string::npos)
                break;
            from = comma + 1;
        }
        value = TPropValue::Str(set);
        break;
    }
    case tkClass: {
        // Blank text skips the search and leaves Object as TPropValue constructs it, which is how
        // a reference is cleared.
        value.Kind = tkClass;
        const std::string wanted = Trim(text);
        if (!wanted.empty()) {
            TComponent* target = FindReference(FIde, first, wanted);
            // The target must also be of the property's class: a name that exists but belongs to
            // another kind of component is refused like an unknown one.
            if (!target || !target->ClassType()->InheritsFrom(prop->PropType->ClassType))
                throw EConvertError("'" + text + "' is no " +
                                    prop->PropType->ClassType->ClassName() + " to refer to for " +
                                    prop->Name);
            // The target may be in another module, so its interface comes from the designer that
            // holds it; the active designer stands in when none does.
            TFormDesigner* holder = FIde.DesignerHolding(target);
            value.Object = (holder ? holder : designer)->InterfaceOf(target);
        }
        break;
    }
    default:
        throw EPropertyError("The property " + name + " cannot be edited here");
    }
    // One step for the edit, however many components it sets.
    TUndoStep step(designer->History());
    for (TComponent* component : selection)
        if (!designer->SetProperty(component, prop->Name, value))
            throw EPropertyError("The property " + name + " of " + component->Name() +
                                 " cannot be set to '" + text + "'");
}

// A null component or an unknown property gives an empty string, which looks the same as a
// property whose value is blank.
std::string PropertyText(TComponent* component, const std::string& name) {
    const TPropInfo* prop = component ? GetPropInfo(component, name) : nullptr;
    return prop ? ValueText(component, prop) : std::string();
}

} // namespace host
