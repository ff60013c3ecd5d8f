#include "host/designer/designchange.h"

#include "host/designer/componenttext.h"
#include "host/designer/designer.h"
#include "host/formfile/formprops.h"
#include "host/project/idesite.h"
#include "host/project/module.h"

#include "platform/classes/component.h"
#include "platform/controls/wincontrol.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>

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
      FBefore(Take(component)) {}

std::vector<TPropertyChange::TTaken> TPropertyChange::Take(TComponent* component) const {
    std::vector<TTaken> taken;
    const TComponent* root = &FDesigner->Root();
    formprops::WalkLeaves(component, [&](const formprops::TLeaf& leaf) {
        TTaken t;
        t.Name = formprops::DottedName(leaf);
        if (leaf.Kind == formprops::TLeafKind::Reference) {
            auto* target = dynamic_cast<TComponent*>(leaf.Prop->GetObj(leaf.Holder));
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
    for (const TChanged& c : FChanged) {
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

// --- renames ---------------------------------------------------------------------------------

void TRenameChange::Rename(const std::string& from, const std::string& to) {
    TComponent* c = Need(*FDesigner, from);
    FDesigner->RenameComponent(c, to);
}

namespace {

// The control's place among its parent's controls (the ones drawn on the parent, then the
// windows); -1 without a parent. Looked for from the top of its own kind: a control just made
// or about to go is mostly there, which keeps a step of many controls from scanning them all
// for each one.
int ZIndexOf(const TControl* control) {
    const TWinControl* parent = control->Parent();
    if (!parent)
        return -1;
    const int windows = parent->WinControlCount();
    const int drawn = parent->ControlCount() - windows;
    if (dynamic_cast<const TWinControl*>(control)) {
        for (int i = windows; i-- > 0;)
            if (parent->WinControls(i) == control)
                return drawn + i;
    } else {
        for (int i = drawn; i-- > 0;)
            if (parent->Controls(i) == control)
                return i;
    }
    return -1;
}

// Puts the control at index among its parent's controls: those that belong above it go above.
void MoveToZIndex(TControl* control, int index) {
    TWinControl* parent = control->Parent();
    if (!parent || index < 0 || ZIndexOf(control) == index)
        return;
    control->SendToBack();
    std::vector<TControl*> order;
    for (int i = 0; i < parent->ControlCount(); ++i)
        if (parent->Controls(i) != control)
            order.push_back(parent->Controls(i));
    control->BringToFront();
    for (size_t i = static_cast<size_t>(index); i < order.size(); ++i)
        order[i]->BringToFront();
}

} // namespace

// --- creations and deletions -----------------------------------------------------------------

void TPresenceChange::Take(TKept& kept, TComponent* component) {
    kept.Name = component->Name();
    kept.Parent.clear();
    kept.ZIndex = -1;
    if (auto* control = dynamic_cast<TControl*>(component); control && control->Parent()) {
        TWinControl* parent = control->Parent();
        if (parent != &FDesigner->Root())
            kept.Parent = parent->Name();
        kept.ZIndex = ZIndexOf(control);
    }
    TComponent* one[] = {component};
    kept.Text = componenttext::Write(one, FDesigner->Root());
    kept.Text.shrink_to_fit();
}

void TPresenceChange::Add(TComponent* component) {
    TKept& kept = FKept.emplace_back();
    if (FKind == Deleted) {
        Take(kept, component);
    } else {
        kept.Name = component->Name();
        kept.Made = component;
    }
}

bool TPresenceChange::Absorb(TUndoAction& next) {
    auto* more = dynamic_cast<TPresenceChange*>(&next);
    // Only creations: deletions are undone last first, which a merged one would not be.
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
    for (auto it = FKept.rbegin(); it != FKept.rend(); ++it) {
        TComponent* c = Need(*FDesigner, it->Name);
        Take(*it, c);
        FDesigner->DestroyQuietly(c);
    }
    FDesigner->Modified();
}

void TPresenceChange::Restore() {
    TComponent& root = FDesigner->Root();
    FDesigner->ClearSelection();
    for (const TKept& kept : FKept) {
        componenttext::TBuildPlace place;
        place.Root = &root;
        if (!kept.Parent.empty()) {
            place.Parent = dynamic_cast<TWinControl*>(root.FindComponent(kept.Parent));
            if (!place.Parent)
                Missing(kept.Parent);
        }
        TIdeSite& ide = FDesigner->Module().Ide();
        place.FindModuleRoot = [&ide](std::string_view name) { return ide.FindModuleRoot(name); };
        for (TComponent* made : componenttext::Build(kept.Text, place)) {
            // Back to its place among its siblings: those that were above it go above again.
            if (auto* control = dynamic_cast<TControl*>(made))
                MoveToZIndex(control, kept.ZIndex);
            FDesigner->AddToSelection(made);
        }
    }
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

std::size_t TPresenceChange::Bytes() const {
    std::size_t bytes = sizeof(*this);
    for (const TKept& k : FKept)
        bytes += sizeof(k) + k.Name.size() + k.Parent.size() + k.Text.size();
    return bytes;
}

std::vector<std::string> TPresenceChange::Names() const {
    std::vector<std::string> names;
    for (const TKept& k : FKept)
        names.push_back(k.Name);
    return names;
}

} // namespace host
