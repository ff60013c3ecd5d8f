// The field list window's bound fields: which listed fields a control of the designed form
// already shows, marked in the list and named in its hint, and the commands that select those
// controls or add the fields that none shows.

#include "addin/fieldlist/fldsxprt.h"

#include "addin/fieldlist/classas.h"

#include "addin/ide/exnotif.h"

#include "platform/classes/typinfo.h"
#include "platform/controls/combobox.h"
#include "platform/controls/listbox.h"
#include "platform/db/datasource.h"
#include "platform/rtl/sysutils.h"
#include "platform/windows/sendmessage.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// A class's published properties that bind a control: a data source and its field, a list
// source and its key fields, a lookup source and its field; none where the class has none
// of that kind.
struct TBindingProps {
    const TPropInfo* Source[3] = {};
    const TPropInfo* Fields[3] = {};
};

TBindingProps BindingPropsOf(TClass Class) {
    static constexpr std::string_view names[3][2] = {
        {"DataSource", "DataField"}, {"ListSource", "KeyField"}, {"LookupSource", "LookupField"}};
    TBindingProps props;
    for (int i = 0; i < 3; ++i) {
        const TPropInfo* source = GetPropInfo(Class, names[i][0]);
        const TPropInfo* fields = GetPropInfo(Class, names[i][1]);
        props.Source[i] = source && source->Kind() == tkClass ? source : nullptr;
        props.Fields[i] = fields && fields->Kind() == tkString ? fields : nullptr;
    }
    return props;
}

// The object a published object property refers to; none without the property.
TObject* ObjectProp(TComponent* Component, const TPropInfo* Prop) {
    return Prop ? GetObjectProp(Component, Prop) : nullptr;
}

std::string StringProp(TComponent* Component, const TPropInfo* Prop) {
    return Prop ? GetStrProp(Component, Prop) : std::string();
}

} // namespace

void TfrFieldList::BoundMarksChanged() {
    FBoundMarksStale = true;
    if (FBoundMarksPosted)
        return;
    FBoundMarksPosted = PostMessage(lsFieldList->Handle(), kBoundMarksMsg, 0, 0);
    if (!FBoundMarksPosted)
        UpdateBoundMarks(); // no queue to wait on: make them now
}

namespace {

// Adds what the component binds of Source's fields to Bound, after what earlier components of
// the form bind; whether it binds any.
bool CollectBindings(TComponent* C, const TDataSource* Source,
                     std::unordered_map<TClass, TBindingProps>& Props,
                     std::unordered_map<std::string, std::vector<std::string>>& Bound) {
    auto [at, added] = Props.try_emplace(C->ClassType());
    if (added)
        at->second = BindingPropsOf(C->ClassType());
    const TBindingProps& p = at->second;
    bool binds = false;
    for (int pair = 0; pair < 3; ++pair) {
        if (ObjectProp(C, p.Source[pair]) != Source)
            continue;
        // A list of fields (a lookup's key fields) binds each of them.
        const std::string fields = StringProp(C, p.Fields[pair]);
        const std::string_view all = fields;
        std::size_t start = 0;
        while (start < all.size()) {
            std::size_t end = all.find(';', start);
            if (end == std::string_view::npos)
                end = all.size();
            const std::string name = Trim(all.substr(start, end - start));
            std::vector<std::string>& controls = Bound[UpperCase(name)];
            if (!name.empty() && (controls.empty() || controls.back() != C->Name())) {
                controls.push_back(C->Name());
                binds = true;
            }
            start = end + 1;
        }
    }
    return binds;
}

} // namespace

bool TfrFieldList::BoundMarksFresh() const {
    return !FBoundMarksStale &&
           FBoundRoot == (FSelNotifier ? FSelNotifier->GetComponent() : nullptr) &&
           FBoundSource == ClassAs<TDataSource>(GetCurrentDataSource());
}

void TfrFieldList::UpdateBoundMarks() {
    if (FAdding)
        return;
    FBoundMarksStale = false;
    std::unordered_map<std::string, std::vector<std::string>> bound;
    auto* source = ClassAs<TDataSource>(GetCurrentDataSource());
    TComponent* root = FSelNotifier ? FSelNotifier->GetComponent() : nullptr;
    FBoundRoot = root;
    FBoundSource = source;
    if (source && root) {
        // A control that names the source as one of its sources has asked the source to tell
        // it of its end: those links are the only candidates, so that a gesture on a form of
        // many controls costs what shows this source, not a walk of the form. A link may be
        // stale (the control shows another source now) or come from another form.
        std::vector<TComponent*> shown;
        for (TComponent* c : source->FreeNotifies())
            if (c->Owner() == root)
                shown.push_back(c);
        if (shown.size() > 1) {
            // In the form's order, as the hints name them.
            const std::unordered_set<TComponent*> wanted(shown.begin(), shown.end());
            shown.clear();
            for (int i = 0; i < root->ComponentCount() && shown.size() < wanted.size(); ++i)
                if (TComponent* c = root->Components(i); wanted.contains(c))
                    shown.push_back(c);
        }
        // A form holds many controls of few classes: each class's properties are looked up
        // once.
        std::unordered_map<TClass, TBindingProps> props;
        for (TComponent* c : shown)
            CollectBindings(c, source, props, bound);
    }
    const bool changed = bound != FBound;
    FBound = std::move(bound);
    ShowBoundMarks(changed);
}

void TfrFieldList::AddBoundMarks(const std::vector<TComponent*>& Made, bool FreshBefore) {
    if (FAdding)
        return;
    // The changes of the add itself made the marks stale: the form and data source they were
    // made for must still be the ones shown.
    if (!FreshBefore || FBoundRoot != (FSelNotifier ? FSelNotifier->GetComponent() : nullptr) ||
        FBoundSource != ClassAs<TDataSource>(GetCurrentDataSource())) {
        UpdateBoundMarks();
        return;
    }
    FBoundMarksStale = false;
    bool changed = false;
    if (FBoundSource && FBoundRoot) {
        std::unordered_map<TClass, TBindingProps> props;
        // The add's components come after every other one of the form, in the order made.
        for (TComponent* c : Made)
            if (c->Owner() == FBoundRoot)
                changed |= CollectBindings(c, FBoundSource, props, FBound);
    }
    ShowBoundMarks(changed);
}

void TfrFieldList::ShowBoundMarks(bool BoundChanged) {
    TStrings* items = lsFieldList->Items();
    const bool fields = lsFieldList->Enabled();
    // Most changes of a form (a button made, a control moved) bind nothing: the marks stay.
    const bool same =
        FMarksDrawn && !BoundChanged && fields == FMarksEnabled && items->Count() == FMarkedItems;
    if (!same) {
        for (int i = 0; i < items->Count(); ++i)
            lsFieldList->SetItemMarked(i, fields && FBound.contains(UpperCase((*items)[i])));
        FMarksDrawn = true;
        FMarksEnabled = fields;
        FMarkedItems = items->Count();
    }
    // Until the pointer rests on another item, the hint tells of the one with the focus.
    ShowBoundHint(lsFieldList->ItemIndex());
}

std::vector<std::string> TfrFieldList::BoundControls(const std::string& FieldName) const {
    const auto found = FBound.find(UpperCase(FieldName));
    return found == FBound.end() ? std::vector<std::string>{} : found->second;
}

void TfrFieldList::lsFieldListMouseMove(TObject*, TShiftState, int X, int Y) {
    ShowBoundHint(lsFieldList->ItemAtPos(TPoint{X, Y}, true));
}

void TfrFieldList::ShowBoundHint(int index) {
    std::string hint;
    if (index >= 0 && index < lsFieldList->Items()->Count()) {
        const std::vector<std::string> controls = BoundControls((*lsFieldList->Items())[index]);
        for (const std::string& name : controls)
            hint += (hint.empty() ? "Shown by " : ", ") + name;
    }
    if (hint != lsFieldList->Hint())
        lsFieldList->SetHint(hint);
}

void TfrFieldList::mnSelectControlClick(TObject*) {
    TIFormInterface* form = FSelNotifier ? FSelNotifier->GetFormInterface() : nullptr;
    if (!form)
        throw Exception("There is no designed form whose controls could be selected.");
    std::vector<IntfPtr<TIComponentInterface>> held;
    std::vector<TIComponentInterface*> wanted;
    TStrings* items = lsFieldList->Items();
    for (int i = 0; i < items->Count(); ++i) {
        if (!lsFieldList->Selected(i))
            continue;
        for (const std::string& name : BoundControls((*items)[i]))
            if (IntfPtr<TIComponentInterface> c = form->FindComponent(name)) {
                wanted.push_back(c.Get());
                held.push_back(std::move(c));
            }
    }
    if (wanted.empty())
        throw Exception("No control of " + FSelNotifier->FormName() +
                        " shows the selected fields.");
    wanted.front()->ShowAndSelect();
    form->SetSelection(wanted);
}

void TfrFieldList::mnAddUnboundFieldsClick(TObject* Sender) {
    if (!lsFieldList->Enabled())
        throw Exception("The data source lists no fields.");
    TStrings* items = lsFieldList->Items();
    bool any = false;
    for (int i = 0; i < items->Count(); ++i) {
        const bool unbound = !lsFieldList->ItemMarked(i);
        lsFieldList->SetSelected(i, unbound);
        any = any || unbound;
    }
    if (!any)
        throw Exception("Every field of " + CmbDataset->Text() + " is shown by a control already.");
    mnAddFieldsClick(Sender);
}
