#include "host/designer/designchange.h"

#include "host/designer/componenttext.h"
#include "host/designer/designer.h"
#include "host/formfile/formprops.h"
#include "host/project/idesite.h"
#include "host/project/module.h"

#include "platform/classes/component.h"
#include "platform/controls/wincontrol.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>
#include <utility>

namespace host {

namespace {

TComponent* Named(TFormDesigner& designer, const std::string& name) {
    if (name.empty() || SameText(name, designer.Root().Name()))
        return &designer.Root();
    return designer.FindComponent(name);
}

std::string NameIn(TFormDesigner& designer, const TComponent* component) {
    return component == &designer.Root() ? std::string() : component->Name();
}

[[noreturn]] void Missing(const std::string& name) {
    throw EComponentError("The component " + name + " that this step changed is gone");
}

TComponent* Need(TFormDesigner& designer, const std::string& name) {
    TComponent* c = Named(designer, name);
    if (!c)
        Missing(name);
    return c;
}

} // namespace

// --- property values -------------------------------------------------------------------------

TPropertyChange::TPropertyChange(TFormDesigner& designer, TComponent* component)
    : FDesigner(&designer), FComponent(component), FName(NameIn(designer, component)),
      FBefore((designer.CheckChangeable(), Take(component))) {}

std::vector<TPropertyChange::TTaken> TPropertyChange::Take(TComponent* component) const {
    std::vector<TTaken> taken;
    const TComponent* root = &FDesigner->Root();
    formprops::WalkLeaves(component, [&](const formprops::TLeaf& leaf) {
        TTaken t;
        t.Name = formprops::DottedName(leaf);
        if (leaf.Kind == formprops::TLeafKind::Reference) {
            auto* target = ClassCast<TComponent>(leaf.Prop->GetObj(leaf.Holder));
            if (target) {
                const std::string text = formprops::ReferenceText(target, root);
                t.Value.Value = FormValue::Identifier(text);
                formprops::AppendValueBytes(leaf, text, t.Value.Bytes);
            }
        } else {
            t.Value.Value = formprops::ValueOf(leaf);
            formprops::AppendValueBytes(leaf, {}, t.Value.Bytes);
        }
        taken.push_back(std::move(t));
    });
    return taken;
}

bool TPropertyChange::Capture() {
    std::vector<TTaken> after = Take(FComponent);
    // The name it has now: a rename in the same step comes before this change.
    FName = NameIn(*FDesigner, FComponent);
    FComponent = nullptr;
    // Both walks visit the same leaves in the same order unless an owned object came or went;
    // names pair them up either way.
    for (TTaken& now : after) {
        auto was = std::find_if(FBefore.begin(), FBefore.end(),
                                [&](const TTaken& t) { return t.Name == now.Name; });
        if (was == FBefore.end() || was->Value.Bytes == now.Value.Bytes)
            continue;
        FChanged.push_back({now.Name, std::move(was->Value), std::move(now.Value)});
    }
    std::vector<TTaken>().swap(FBefore);
    FChanged.shrink_to_fit();
    return !FChanged.empty();
}

void TPropertyChange::Apply(bool after) {
    TComponent* component = Need(*FDesigner, FName);
    TComponent& root = FDesigner->Root();
    // The alignment before the bounds: while a control is aligned its parent places it, and the
    // bounds set under the old alignment would be taken from it again. The size limits before
    // the bounds too, or the old size would be cut to the limits being taken back.
    std::vector<const TChanged*> order;
    for (const TChanged& c : FChanged)
        order.push_back(&c);
    auto rank = [](const TChanged* c) {
        if (SameText(c->Name, "Align"))
            return 0;
        return SameText(std::string_view(c->Name).substr(0, 12), "Constraints.") ? 1 : 2;
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](const TChanged* a, const TChanged* b) { return rank(a) < rank(b); });
    for (const TChanged* changed : order) {
        const TChanged& c = *changed;
        const TValue& v = after ? c.After : c.Before;
        formprops::TTarget target;
        if (!v.Value) {
            target = formprops::Resolve(component, c.Name);
            if (target.Prop)
                target.Prop->SetObj(target.Holder, nullptr);
            continue;
        }
        if (formprops::Apply(component, c.Name, *v.Value, FormFlavour::Delphi, target) !=
            formprops::TApplied::Reference)
            continue;
        const std::string text(v.Value->AsIdentifier());
        TComponent* referred = nullptr;
        if (const size_t dot = text.find('.'); dot == std::string::npos)
            referred = SameText(text, root.Name()) ? &root : root.FindComponent(text);
        else if (TComponent* other = FDesigner->Module().Ide().FindModuleRoot(text.substr(0, dot)))
            referred = other->FindComponent(text.substr(dot + 1));
        if (referred)
            target.Prop->SetObj(target.Holder, referred);
    }
    FDesigner->Modified();
}

std::size_t TPropertyChange::Bytes() const {
    std::size_t bytes = sizeof(*this) + FName.size();
    for (const TChanged& c : FChanged)
        bytes += sizeof(c) + c.Name.size() + c.Before.Bytes.size() + c.After.Bytes.size() +
                 2 * sizeof(FormValue);
    return bytes;
}

// --- bounds of the controls around ------------------------------------------------------------

TBoundsChange::TBoundsChange(TFormDesigner& designer, const TControl* changed, bool aligning)
    : FDesigner(&designer) {
    auto take = [this, &designer](TControl* c) {
        if (c->Owner() == &designer.Root())
            FControls.push_back({c, c->Name(), c->BoundsRect(), {}});
    };
    const TWinControl* parent = aligning ? changed->Parent() : nullptr;
    if (parent)
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (TControl* c = parent->Controls(i); c != changed)
                take(c);
    if (auto* w = dynamic_cast<const TWinControl*>(changed))
        for (int i = 0; i < w->ControlCount(); ++i)
            take(w->Controls(i));
}

bool TBoundsChange::Capture() {
    std::erase_if(FControls, [this](TMoved& m) {
        m.After = m.Control->BoundsRect();
        m.Control = nullptr;
        return m.After == m.Before;
    });
    return !FControls.empty();
}

void TBoundsChange::Apply(bool after) {
    for (const TMoved& m : FControls)
        if (auto* c = dynamic_cast<TControl*>(Need(*FDesigner, m.Name)))
            c->SetBoundsRect(after ? m.After : m.Before);
    FDesigner->Modified();
}

std::size_t TBoundsChange::Bytes() const {
    std::size_t bytes = sizeof(*this);
    for (const TMoved& m : FControls)
        bytes += sizeof(m) + m.Name.size();
    return bytes;
}

// --- renames ---------------------------------------------------------------------------------

void TRenameChange::Rename(const std::string& from, const std::string& to) {
    TComponent* c = Need(*FDesigner, from);
    FDesigner->RenameComponent(c, to);
}

namespace {

// The control's place among its parent's controls of its kind (the ones drawn on the parent,
// which all lie below the windows, or the windows); -1 without a parent. Of its kind, so that
// controls of the other kind coming or going leave it be.
int ZIndexOf(const TControl* control) {
    const TWinControl* parent = control->Parent();
    return parent ? parent->ChildZIndex(control) : -1;
}

// Puts the control at index among its parent's controls of its kind: those that belong above
// it go above.
void MoveToZIndex(TControl* control, int index) {
    TWinControl* parent = control->Parent();
    if (!parent || index < 0 || ZIndexOf(control) == index)
        return;
    parent->SetChildZIndex(control, index);
}

} // namespace

// --- creations and deletions -----------------------------------------------------------------

void TPresenceChange::Add(TComponent* component) {
    TKept& kept = FKept.emplace_back();
    kept.Name = component->Name();
    kept.Made = component;
}

bool TPresenceChange::Absorb(TUndoAction& next) {
    auto* more = dynamic_cast<TPresenceChange*>(&next);
    // Only creations, which the actions recorded between them cannot depend on: those are
    // changes of components that were there before the step (what the step creates needs no
    // record of its own), and their values before the step name none of the new ones.
    // Deletions are undone last first, which a merged one would not be.
    if (!more || FKind != Created || more->FKind != Created || more->FDesigner != FDesigner)
        return false;
    for (TKept& kept : more->FKept)
        FKept.push_back(std::move(kept));
    more->FKept.clear();
    return true;
}

void TPresenceChange::Settle() {
    for (TKept& kept : FKept) {
        // One that went within the step is known by the name it had when made.
        if (kept.Made && FDesigner->IsAlive(kept.Made))
            kept.Name = kept.Made->Name();
        kept.Made = nullptr;
    }
}

void TPresenceChange::Remove() {
    TComponent& root = FDesigner->Root();
    std::vector<TComponent*> components;
    components.reserve(FKept.size());
    for (TKept& kept : FKept) {
        // A deletion knows its components until it has taken them; later on, by name.
        TComponent* c = std::exchange(kept.Made, nullptr);
        if (!c)
            c = Need(*FDesigner, kept.Name);
        if (c == &root) // what has no name is found as the root, which never goes
            Missing(kept.Name);
        components.push_back(c);
    }
    // One text of them all, written while every one is there: a reference from one to
    // another (a label's FocusControl) is kept, as is what each holds.
    const std::vector<TComponent*> outer = componenttext::Outermost(components, root);
    FText = componenttext::Write(outer, root);
    FText.shrink_to_fit();
    for (size_t i = 0, o = 0; i < FKept.size(); ++i) {
        FKept[i].Outer = o < outer.size() && outer[o] == components[i];
        if (FKept[i].Outer)
            ++o;
    }
    for (size_t i = 0; i < FKept.size(); ++i)
        if (auto* window = ClassCast<TWinControl>(components[i]); window && FKept[i].Outer)
            FKept[i].TabOrder = window->TabOrder();
    // Last first, each one's place taken as it goes: built again first to last, each goes
    // back among the siblings it had then.
    for (size_t i = FKept.size(); i-- > 0;) {
        TKept& kept = FKept[i];
        if (!kept.Outer)
            continue; // goes with the one that holds it
        kept.Parent.clear();
        kept.ZIndex = -1;
        kept.DataSet.clear();
        kept.FieldIndex = -1;
        // A field's dataset is no property of its own: the file says it by nesting, which a
        // field taken away without its dataset loses.
        if (auto* field = ClassCast<TField>(components[i]);
            field && field->DataSet() && field->DataSet()->Owner() == &root) {
            kept.DataSet = field->DataSet()->Name();
            kept.FieldIndex = field->Index();
        }
        if (auto* control = ClassCast<TControl>(components[i]); control && control->Parent()) {
            if (control->Parent() != &root)
                kept.Parent = control->Parent()->Name();
            kept.ZIndex = ZIndexOf(control);
        }
        FDesigner->DestroyQuietly(components[i]);
    }
    FDesigner->Modified();
}

void TPresenceChange::Restore() {
    TComponent& root = FDesigner->Root();
    FDesigner->ClearSelection();
    componenttext::TBuildPlace place;
    place.Root = &root;
    TIdeSite& ide = FDesigner->Module().Ide();
    place.FindModuleRoot = [&ide](std::string_view name) { return ide.FindModuleRoot(name); };
    std::vector<const TKept*> outer;
    for (const TKept& kept : FKept)
        if (kept.Outer) {
            outer.push_back(&kept);
            place.TopParents.push_back(kept.Parent);
        }
    const std::vector<TComponent*> made = componenttext::Build(FText, place);
    // Back to their places among their siblings: those that were above each go above again,
    // and the ones built after it, all on top so far, stay above it.
    for (size_t i = 0; i < made.size() && i < outer.size(); ++i)
        if (auto* control = ClassCast<TControl>(made[i]))
            MoveToZIndex(control, outer[i]->ZIndex);
    // Tab orders as they were with all of them there: each read from the text went in among
    // siblings that lacked the others. Moved out of the way first, then each to its place
    // from the lowest up, so that none placed moves again.
    std::vector<std::pair<int, TWinControl*>> tabbed;
    for (size_t i = 0; i < made.size() && i < outer.size(); ++i)
        if (auto* window = ClassCast<TWinControl>(made[i]); window && outer[i]->TabOrder >= 0)
            tabbed.emplace_back(outer[i]->TabOrder, window);
    if (tabbed.size() > 1) {
        std::stable_sort(tabbed.begin(), tabbed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [order, window] : tabbed)
            window->SetTabOrder(-1);
        for (const auto& [order, window] : tabbed)
            window->SetTabOrder(order);
    }
    // Fields back into their datasets, in their places, first to last.
    for (size_t i = 0; i < made.size() && i < outer.size(); ++i)
        if (auto* field = ClassCast<TField>(made[i]); field && !outer[i]->DataSet.empty())
            if (auto* dataset = dynamic_cast<TDataSet*>(root.FindComponent(outer[i]->DataSet))) {
                field->SetDataSet(dataset);
                field->SetIndex(outer[i]->FieldIndex);
            }
    for (TComponent* c : made)
        FDesigner->AddToSelection(c);
    // Written again from the components when they next go.
    std::string().swap(FText);
    FDesigner->Modified();
}

TZOrderChange::TZOrderChange(TFormDesigner& designer, TControl* control)
    : FDesigner(&designer), FControl(control), FName(control->Name()), FBefore(ZIndexOf(control)) {}

bool TZOrderChange::Capture() {
    FAfter = ZIndexOf(FControl);
    FControl = nullptr;
    return FAfter != FBefore;
}

void TZOrderChange::Place(int index) {
    auto* control = dynamic_cast<TControl*>(Need(*FDesigner, FName));
    if (!control)
        Missing(FName);
    MoveToZIndex(control, index);
    FDesigner->Modified();
}

std::size_t TFieldOrderChange::Bytes() const {
    std::size_t bytes = sizeof(*this) + FDataSet.size();
    for (const std::string& name : FBefore)
        bytes += sizeof(name) + name.size();
    for (const std::string& name : FAfter)
        bytes += sizeof(name) + name.size();
    return bytes;
}

void TFieldOrderChange::Apply(const std::vector<std::string>& order) {
    auto* dataset = dynamic_cast<TDataSet*>(Need(*FDesigner, FDataSet));
    if (!dataset)
        Missing(FDataSet);
    // The persistent fields take the places they held among themselves, in that order.
    std::vector<TField*> fields;
    std::vector<int> places;
    for (const std::string& name : order) {
        auto* field = dynamic_cast<TField*>(Need(*FDesigner, name));
        if (!field || field->DataSet() != dataset)
            Missing(name);
        fields.push_back(field);
        places.push_back(field->Index());
    }
    std::sort(places.begin(), places.end());
    for (size_t i = 0; i < fields.size(); ++i)
        fields[i]->SetIndex(places[i]);
    FDesigner->Modified();
}

std::size_t TPresenceChange::Bytes() const {
    std::size_t bytes = sizeof(*this);
    for (const TKept& k : FKept)
        bytes += sizeof(k) + k.Name.size() + k.Parent.size();
    bytes += FText.size();
    return bytes;
}

std::vector<std::string> TPresenceChange::Names() const {
    std::vector<std::string> names;
    for (const TKept& k : FKept)
        names.push_back(k.Name);
    return names;
}

void RecordPropertyChanges(TFormDesigner& designer,
                           std::vector<std::unique_ptr<TPropertyChange>>& changes) {
    TUndoStep step(designer.History());
    bool changed = false;
    for (auto& change : changes)
        if (change->Capture()) {
            designer.History().Record(std::move(change));
            changed = true;
        }
    changes.clear();
    if (changed)
        designer.Modified();
}

} // namespace host
