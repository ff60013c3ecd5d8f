#include "host/inspector/inspector.h"

#include "host/designer/designer.h"
#include "host/designer/undohistory.h"
#include "host/formfile/formidents.h"
#include "host/formfile/unitsource.h"
#include "host/inspector/eventtypes.h"
#include "host/inspector/handlerchange.h"
#include "host/project/formstore.h"
#include "host/project/idesite.h"
#include "host/project/module.h"

#include "platform/classes/component.h"
#include "platform/classes/namesgeneration.h"
#include "platform/classes/strings.h"
#include "platform/classes/typinfo.h"
#include "platform/controls/control.h"
#include "platform/controls/datamodule.h"
#include "platform/controls/wincontrol.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>
#include <cctype>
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

// A control publishes both libraries' room around it, and the Lazarus library's ties of its
// sides; it shows those of the library its form is read by, as that library's own inspector
// does.
bool OtherLibrarys(TObject* holder, const TPropInfo* prop) {
    auto* control = dynamic_cast<TControl*>(holder);
    if (control && prop->Declarer == TWinControl::ClassInfo() &&
        SameText(prop->Name, "ChildSizing")) {
        // The Lazarus library publishes it on containers; another control shows it only when
        // its file set it (a radio group's own buttons).
        const auto* made = static_cast<TWinControl*>(control)->ChildSizingIfMade();
        const bool set = made && (made->Layout() != cclNone || made->LeftRightSpacing() ||
                                  made->TopBottomSpacing() || made->HorizontalSpacing() ||
                                  made->VerticalSpacing() || made->ControlsPerLine() ||
                                  made->EnlargeHorizontal() || made->EnlargeVertical() ||
                                  made->ShrinkHorizontal() || made->ShrinkVertical());
        return !control->LclLayout() || !((control->ControlStyle() & csAcceptsControls) || set);
    }
    if (!control || prop->Declarer != TControl::ClassInfo())
        return false;
    if (control->LclLayout())
        return SameText(prop->Name, "Margins") || SameText(prop->Name, "AlignWithMargins");
    const std::string_view name = prop->Name;
    return SameText(name, "BorderSpacing") || SameText(name.substr(0, 10), "AnchorSide");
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

// What a path names on a component: the object that has the property, the property, and for a
// set's element its name.
struct TResolved {
    TObject* Holder = nullptr;
    const TPropInfo* Prop = nullptr;
    std::string Element;
};

bool HoldsObject(const TPropInfo* prop) {
    return prop->Kind() == tkClass && !IsReference(prop) && prop->GetObj &&
           !(prop->PropType->ClassType &&
             prop->PropType->ClassType->InheritsFrom(TStrings::ClassInfo()));
}

const std::vector<std::string>& SetNames(const TPropInfo* prop) {
    return prop->PropType->ElementType ? prop->PropType->ElementType->EnumNames
                                       : prop->PropType->EnumNames;
}

TResolved Resolve(TComponent* component, const std::string& path) {
    TResolved r;
    TObject* holder = component;
    std::size_t from = 0;
    while (holder) {
        const std::size_t dot = path.find('.', from);
        const std::string part = path.substr(from, dot == std::string::npos ? dot : dot - from);
        const TPropInfo* prop = GetPropInfo(holder, part);
        if (!prop)
            return {};
        if (dot == std::string::npos)
            return {holder, prop, {}};
        const std::string rest = path.substr(dot + 1);
        if (prop->Kind() == tkSet) {
            for (const std::string& n : SetNames(prop))
                if (SameText(n, rest))
                    return {holder, prop, n};
            return {};
        }
        if (!HoldsObject(prop))
            return {};
        holder = prop->GetObj(holder);
        from = dot + 1;
    }
    return r;
}

std::vector<std::string> SetElements(const std::string& set) {
    std::vector<std::string> elements;
    std::string inner = Trim(set);
    if (inner.size() >= 2 && inner.front() == '[' && inner.back() == ']')
        inner = inner.substr(1, inner.size() - 2);
    std::size_t from = 0;
    while (from < inner.size()) {
        const std::size_t comma = inner.find(',', from);
        const std::string e =
            Trim(inner.substr(from, comma == std::string::npos ? comma : comma - from));
        if (!e.empty())
            elements.push_back(e);
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    return elements;
}

bool HasElement(const std::string& set, const std::string& element) {
    for (const std::string& e : SetElements(set))
        if (SameText(e, element))
            return true;
    return false;
}

// The set with the element in or out, in the set's own order.
std::string WithElement(const TPropInfo* prop, const std::string& set, const std::string& element,
                        bool in) {
    std::string out = "[";
    for (const std::string& n : SetNames(prop)) {
        const bool has = SameText(n, element) ? in : HasElement(set, n);
        if (!has)
            continue;
        if (out.size() > 1)
            out += ",";
        out += n;
    }
    return out + "]";
}

std::string Upper(const std::string& text) {
    return UpperCase(text);
}

bool IsDataField(const TResolved& r) {
    return r.Prop && r.Prop->Kind() == tkString && SameText(r.Prop->Name, "DataField");
}

// The fields of the dataset behind the holder's DataSource, by name.
std::vector<std::string> DataFieldNames(TObject* holder) {
    std::vector<std::string> names;
    const TPropInfo* source = GetPropInfo(holder, "DataSource");
    auto* ds = source && source->Kind() == tkClass
                   ? dynamic_cast<TDataSource*>(GetObjectProp(holder, source))
                   : nullptr;
    TDataSet* dataset = ds ? ds->DataSet() : nullptr;
    if (!dataset)
        return names;
    for (int i = 0; i < dataset->FieldCount(); ++i)
        names.push_back(dataset->Fields()[i]->FieldName());
    return names;
}

TInspectorRow::TKind KindOf(TObject* holder, const TPropInfo* prop) {
    if (prop->Kind() == tkSet)
        return TInspectorRow::Set;
    if (HoldsObject(prop))
        return TInspectorRow::Object;
    if (!prop->Writable())
        return TInspectorRow::ReadOnly;
    switch (prop->Kind()) {
    case tkEnumeration:
        return TInspectorRow::List;
    case tkInteger:
        return formidents::IdentNames(prop->Name).empty() ? TInspectorRow::Text
                                                          : TInspectorRow::List;
    case tkClass:
        return IsReference(prop) ? TInspectorRow::List : TInspectorRow::ReadOnly;
    case tkString:
        return SameText(prop->Name, "DataField") && GetPropInfo(holder, "DataSource")
                   ? TInspectorRow::List
                   : TInspectorRow::Text;
    case tkChar:
    case tkInt64:
    case tkFloat:
        return TInspectorRow::Text;
    default:
        return TInspectorRow::ReadOnly;
    }
}

// The class the form's unit declares: the root's own, or T and its name for a root of the
// library's plain form or data module class.
std::string FormClassName(const TComponent& root) {
    const std::string cls = root.ClassName();
    return cls == "TForm" || cls == "TDataModule" || cls == "TFrame" ? "T" + root.Name() : cls;
}

bool IsIdent(const std::string& text) {
    if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_'))
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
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
    const TResolved r = selection.empty() ? TResolved{} : Resolve(selection.front(), name);
    const TPropInfo* prop = r.Prop;
    if (!prop || !prop->Writable())
        return false;
    if (!r.Element.empty())
        return true;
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
    if (!CanEdit(name))
        return {};
    TComponent* first = Selection().front();
    const TResolved r = Resolve(first, name);
    const TPropInfo* prop = r.Prop;
    std::vector<std::string> choices;
    if (!r.Element.empty())
        return {"False", "True"};
    if (IsDataField(r))
        return DataFieldNames(r.Holder);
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
        const TClass wanted = prop->PropType->ClassType;
        std::vector<TComponent*> roots = FIde.OpenRoots();
        TReferenceChoices& kept = FReferenceChoices;
        if (kept.First == first && kept.Wanted == wanted && kept.Generation == NamesGeneration() &&
            kept.Roots == roots)
            return kept.Choices;
        choices.emplace_back();
        TComponent* root = first->Owner() ? first->Owner() : first;
        auto offer = [&](TComponent* c) {
            if (c != first && c->ClassType()->InheritsFrom(wanted) && !c->Name().empty())
                choices.push_back(ReferenceText(first, c));
        };
        for (int i = 0; i < root->ComponentCount(); ++i)
            offer(root->Components(i));
        // Other modules' components, by their module's name.
        for (TComponent* c : roots)
            if (c != root)
                for (int i = 0; i < c->ComponentCount(); ++i)
                    offer(c->Components(i));
        std::sort(choices.begin() + 1, choices.end(),
                  [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
        kept = {first, wanted, NamesGeneration(), std::move(roots), choices};
        break;
    }
    default:
        break;
    }
    return choices;
}

void TObjectInspector::SetValue(const std::string& name, const std::string& text) {
    TFormDesigner* designer = Designer();
    if (!designer || !CanEdit(name))
        throw EPropertyError("The property " + name + " cannot be edited here");
    const std::vector<TComponent*> selection = Selection();
    TComponent* first = selection.front();
    const TResolved r = Resolve(first, name);
    const TPropInfo* prop = r.Prop;
    TPropValue value;
    if (!r.Element.empty()) {
        const std::string typed = Trim(text);
        if (!SameText(typed, "True") && !SameText(typed, "False"))
            NotConverted(text, prop, "Boolean");
        const bool in = SameText(typed, "True");
        // Each component's own set gets the element in or out; its other elements stay.
        TUndoStep step(designer->History());
        for (TComponent* component : selection) {
            const TResolved each = Resolve(component, name);
            if (!each.Prop)
                continue;
            const std::string set =
                WithElement(each.Prop, GetSetProp(each.Holder, each.Prop), each.Element, in);
            if (!designer->SetProperty(each.Holder, component, each.Prop->Name,
                                       TPropValue::Str(set)))
                throw EPropertyError("The property " + name + " of " + component->Name() +
                                     " cannot be set to '" + text + "'");
        }
        return;
    }
    switch (prop->Kind()) {
    case tkString:
        value = TPropValue::Str(text);
        break;
    case tkInteger:
    case tkChar:
    case tkInt64: {
        if (const auto ident = formidents::IdentToInt(prop->Name, Trim(text))) {
            value = TPropValue::Ord(*ident);
            break;
        }
        const std::string digits = Trim(text);
        int64_t number = 0;
        const char* end = digits.data() + digits.size();
        const auto [ptr, ec] = std::from_chars(digits.data(), end, number);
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
        if (GetEnumValue(prop->PropType, Trim(text)) < 0)
            NotConverted(text, prop, IsBoolean(prop) ? "Boolean" : prop->PropType->Name);
        value = TPropValue::Str(Trim(text));
        value.Kind = tkString;
        break;
    }
    case tkSet: {
        const std::string set = Trim(text);
        if (set.size() < 2 || set.front() != '[' || set.back() != ']')
            NotConverted(text, prop, "set");
        // Each element must be one of the set's names; the library's setter would pass over an
        // unknown one silently.
        const std::vector<std::string>& names = SetNames(prop);
        for (const std::string& element : SetElements(set))
            if (std::none_of(names.begin(), names.end(),
                             [&](const std::string& n) { return SameText(n, element); }))
                NotConverted(text, prop, "set");
        value = TPropValue::Str(set);
        break;
    }
    case tkClass: {
        value.Kind = tkClass;
        const std::string wanted = Trim(text);
        if (!wanted.empty()) {
            TComponent* target = FindReference(FIde, first, wanted);
            if (!target || !target->ClassType()->InheritsFrom(prop->PropType->ClassType))
                throw EConvertError("'" + text + "' is no " +
                                    prop->PropType->ClassType->ClassName() + " to refer to for " +
                                    prop->Name);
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
    for (TComponent* component : selection) {
        const TResolved each = Resolve(component, name);
        if (!each.Prop || !designer->SetProperty(each.Holder, component, each.Prop->Name, value))
            throw EPropertyError("The property " + name + " of " + component->Name() +
                                 " cannot be set to '" + text + "'");
    }
}

std::vector<TInspectorRow> TObjectInspector::Rows() const {
    const auto selection = Selection();
    std::vector<TInspectorRow> rows;
    if (selection.empty())
        return rows;
    TComponent* first = selection.front();
    if (FPage == TInspectorPage::Events) {
        for (const TPropInfo* prop : GetPropList(first))
            if (prop->Kind() == tkMethod)
                rows.push_back({prop->Name, prop->Name, 0,
                                FIde.FormStore().HandlerName(*first, prop->Name),
                                TInspectorRow::Event, false});
        return rows;
    }
    // Objects hold objects (a font in a control): as deep as the form file's walk goes, no deeper.
    constexpr int kMaxDepth = 4;
    auto add = [&](auto& self, TObject* holder, const std::string& prefix, int depth) -> void {
        for (const TPropInfo* prop : GetPropList(holder)) {
            if (prop->Kind() == tkMethod || prop->Kind() == tkUnknown ||
                OtherLibrarys(holder, prop))
                continue;
            TInspectorRow row;
            row.Path = prefix + prop->Name;
            row.Name = prop->Name;
            row.Depth = depth;
            row.Value = ValueText(holder, prop);
            row.Kind = KindOf(holder, prop);
            row.Expanded = (row.Kind == TInspectorRow::Set || row.Kind == TInspectorRow::Object) &&
                           FExpanded.contains(Upper(row.Path));
            row.FreeText = row.Kind == TInspectorRow::List && prop->Kind() != tkEnumeration &&
                           prop->Kind() != tkClass;
            rows.push_back(row);
            if (!row.Expanded)
                continue;
            if (row.Kind == TInspectorRow::Set) {
                for (const std::string& n : SetNames(prop))
                    rows.push_back(
                        {row.Path + "." + n, n, depth + 1,
                         HasElement(row.Value, n) ? "True" : "False",
                         prop->Writable() ? TInspectorRow::Element : TInspectorRow::ReadOnly,
                         false});
            } else if (depth + 1 < kMaxDepth) {
                if (TObject* held = prop->GetObj(holder))
                    self(self, held, row.Path + ".", depth + 1);
            }
        }
    };
    add(add, first, "", 0);
    return rows;
}

void TObjectInspector::SetExpanded(const std::string& path, bool expanded) {
    const auto selection = Selection();
    const TResolved r = selection.empty() ? TResolved{} : Resolve(selection.front(), path);
    if (!r.Prop || !r.Element.empty() || !(r.Prop->Kind() == tkSet || HoldsObject(r.Prop)))
        throw EPropertyError("The property " + path + " has nothing to expand");
    if (expanded)
        FExpanded.insert(Upper(path));
    else
        FExpanded.erase(Upper(path));
    // Rows beneath a collapsed one stay collapsed when it opens again, as both IDEs keep them.
}

bool TObjectInspector::Expanded(const std::string& path) const {
    return FExpanded.contains(Upper(path));
}

void TObjectInspector::StepValue(const std::string& path) {
    const auto selection = Selection();
    if (selection.empty())
        throw EPropertyError("Nothing is selected");
    const TResolved r = Resolve(selection.front(), path);
    if (!r.Prop)
        throw EPropertyError("There is no property " + path);
    if (r.Prop->Kind() == tkMethod) {
        CreateHandler(path);
        return;
    }
    if (r.Element.empty() && (r.Prop->Kind() == tkSet || HoldsObject(r.Prop))) {
        SetExpanded(path, !Expanded(path));
        return;
    }
    if (!r.Element.empty()) {
        SetValue(path, HasElement(GetSetProp(r.Holder, r.Prop), r.Element) ? "False" : "True");
        return;
    }
    if (r.Prop->Kind() != tkEnumeration || !CanEdit(path))
        throw EPropertyError("The property " + path + " has no next value: type it");
    const std::vector<std::string>& names = r.Prop->PropType->EnumNames;
    const int now = GetEnumValue(r.Prop->PropType, GetEnumProp(r.Holder, r.Prop));
    SetValue(path, names[(now + 1) % names.size()]);
}

std::string TObjectInspector::HandlerName(const std::string& event) const {
    const auto selection = Selection();
    return selection.empty() ? std::string()
                             : FIde.FormStore().HandlerName(*selection.front(), event);
}

namespace {

const TPropInfo* EventProp(TComponent* component, const std::string& event) {
    const TPropInfo* prop = component ? GetPropInfo(component, event) : nullptr;
    if (!prop || prop->Kind() != tkMethod)
        throw EPropertyError("There is no event " + event);
    return prop;
}

} // namespace

std::vector<std::string> TObjectInspector::CompatibleMethods(const std::string& event) const {
    TFormDesigner* designer = Designer();
    const auto selection = Selection();
    if (!designer || selection.empty())
        return {};
    const TPropInfo* prop = EventProp(selection.front(), event);
    std::vector<std::string> names;
    for (const unitsource::TMethodDecl& m :
         unitsource::PublishedMethods(designer->Module().Source(), FormClassName(designer->Root())))
        if (ParamsFit(prop->PropType->Name, m.Params))
            names.push_back(m.Name);
    return names;
}

std::string TObjectInspector::CreateHandler(const std::string& event) {
    const auto selection = Selection();
    if (selection.empty())
        throw EPropertyError("Nothing is selected");
    TComponent* first = selection.front();
    EventProp(first, event);
    if (std::string named = HandlerName(event); !named.empty())
        return named;
    TFormDesigner* designer = Designer();
    const std::string stem =
        first == &designer->Root()
            ? std::string(first->ClassType()->InheritsFrom(TDataModule::ClassInfo()) ? "DataModule"
                                                                                     : "Form")
            : first->Name();
    const std::string name = stem + event.substr(2);
    SetHandler(event, name);
    return name;
}

void TObjectInspector::SetHandler(const std::string& event, const std::string& method) {
    TFormDesigner* designer = Designer();
    const auto selection = Selection();
    if (!designer || selection.empty())
        throw EPropertyError("Nothing is selected");
    const TPropInfo* prop = EventProp(selection.front(), event);
    const std::string name = Trim(method);
    if (!name.empty() && !IsIdent(name))
        throw EPropertyError("'" + method + "' is not a valid method name");
    TModule& module = designer->Module();
    const std::string className = FormClassName(designer->Root());
    std::string source = module.Source();
    bool made = false;
    if (!name.empty()) {
        bool declared = false;
        for (const unitsource::TMethodDecl& m : unitsource::PublishedMethods(source, className))
            if (SameText(m.Name, name)) {
                if (!ParamsFit(prop->PropType->Name, m.Params))
                    throw EPropertyError("The method " + name + " does not fit " + event + " (" +
                                         prop->PropType->Name + ")");
                declared = true;
            }
        made = !declared;
        if (!declared) {
            const std::string params =
                EventParams(prop->PropType->Name, FIde.FormStore().IsLazarusForm(designer->Root()));
            if (params.empty())
                throw EPropertyError("No handler can be made for " + event + " (" +
                                     prop->PropType->Name + ")");
            if (!unitsource::FindClass(source, className))
                throw EPropertyError("The unit " + module.Unit().UnitName + " declares no class " +
                                     className);
            source = unitsource::AddMethod(source, className, name, params);
        }
    }
    TFormStore& store = FIde.FormStore();
    TUndoStep step(designer->History());
    for (TComponent* component : selection) {
        if (!GetPropInfo(component, event))
            continue;
        THandlerChange::TState before{store.HandlerName(*component, event), module.Source()};
        THandlerChange::TState after{name, source};
        if (!store.SetHandlerName(*component, event, name, made))
            throw EPropertyError("The form of " + component->Name() + " keeps no events");
        module.SetSource(source);
        designer->History().Record(std::make_unique<THandlerChange>(
            *designer, component == &designer->Root() ? std::string() : component->Name(), event,
            std::move(before), std::move(after)));
    }
    designer->Modified();
}

std::string TObjectInspector::DefaultEvent(const TComponent* component) {
    if (!component)
        return {};
    std::string firstEvent;
    for (const char* wanted : {"OnCreate", "OnChange", "OnClick"})
        if (const TPropInfo* p = GetPropInfo(component, wanted); p && p->Kind() == tkMethod)
            return p->Name;
    for (const TPropInfo* p : GetPropList(component))
        if (p->Kind() == tkMethod)
            return p->Name;
    return firstEvent;
}

// A null component or an unknown property gives an empty string, which looks the same as a
// property whose value is blank.
std::string PropertyText(TComponent* component, const std::string& name) {
    const TPropInfo* prop = component ? GetPropInfo(component, name) : nullptr;
    return prop ? ValueText(component, prop) : std::string();
}

} // namespace host
