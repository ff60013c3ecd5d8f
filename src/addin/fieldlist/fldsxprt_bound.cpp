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

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// The object a published object property refers to; none when the class has no such property.
TObject* ObjectProp(TComponent* Component, std::string_view Name) {
    const TPropInfo* prop = GetPropInfo(Component, Name);
    return prop && prop->Kind() == tkClass ? GetObjectProp(Component, prop) : nullptr;
}

std::string StringProp(TComponent* Component, std::string_view Name) {
    const TPropInfo* prop = GetPropInfo(Component, Name);
    return prop && prop->Kind() == tkString ? GetStrProp(Component, prop) : std::string();
}

} // namespace

void TfrFieldList::BoundMarksChanged() {
    if (FBoundMarksPosted)
        return;
    FBoundMarksPosted = PostMessage(lsFieldList->Handle(), kBoundMarksMsg, 0, 0);
    if (!FBoundMarksPosted)
        UpdateBoundMarks(); // no queue to wait on: make them now
}

void TfrFieldList::UpdateBoundMarks() {
    if (FAdding)
        return;
    std::unordered_map<std::string, std::vector<std::string>> bound;
    auto* source = ClassAs<TDataSource>(GetCurrentDataSource());
    TComponent* root = FSelNotifier ? FSelNotifier->GetComponent() : nullptr;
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
        for (TComponent* c : shown) {
            auto bind = [&](std::string_view sourceProp, std::string_view fieldProp) {
                if (ObjectProp(c, sourceProp) != source)
                    return;
                // A list of fields (a lookup's key fields) binds each of them.
                const std::string fields = StringProp(c, fieldProp);
                std::size_t start = 0;
                while (start < fields.size()) {
                    std::size_t end = fields.find(';', start);
                    if (end == std::string::npos)
                        end = fields.size();
                    const std::string name = Trim(fields.substr(start, end - start));
                    std::vector<std::string>& controls = bound[UpperCase(name)];
                    if (!name.empty() && (controls.empty() || controls.back() != c->Name()))
                        controls.push_back(c->Name());
                    start = end + 1;
                }
            };
            bind("DataSource", "DataField");
            bind("ListSource", "KeyField");
            bind("LookupSource", "LookupField");
        }
    }
    TStrings* items = lsFieldList->Items();
    const bool fields = lsFieldList->Enabled();
    // Most changes of a form (a button made, a control moved) bind nothing: the marks stay.
    const bool same =
        FMarksDrawn && bound == FBound && fields == FMarksEnabled && items->Count() == FMarkedItems;
    FBound = std::move(bound);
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
