#include "host/designer/designer.h"

#include "host/designer/componenttext.h"
#include "host/designer/controlops.h"
#include "host/designer/datamodulewindow.h"
#include "host/designer/designchange.h"
#include "host/designer/designinput.h"
#include "host/designer/designintf.h"
#include "host/designer/undohistory.h"
#include "host/formfile/formprops.h"
#include "host/project/formstore.h"
#include "host/project/idesite.h"
#include "host/project/module.h"

#include "platform/classes/component.h"
#include "platform/classes/typinfo.h"
#include "platform/controls/datamodule.h"
#include "platform/controls/form.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace host {

// Hears of the destruction of every component the designer has handed out an interface for or
// holds in its selection.
class TDesignerWatch : public TComponent {
public:
    // Has no owner: the designer's unique_ptr alone decides when the watch goes.
    explicit TDesignerWatch(TFormDesigner& designer) : TComponent(nullptr), FDesigner(designer) {}

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove)
            FDesigner.ComponentGone(AComponent);
    }

private:
    TFormDesigner& FDesigner;
};

// A data module takes no input in its designer: its designer hook only names its components.
class TNamingHook : public TDesignerHook {
public:
    explicit TNamingHook(TFormDesigner& designer) : FDesigner(designer) {}
    bool IsDesignMsg(TControl*, TMessage&) override { return false; }
    void ValidateRename(TComponent* AComponent, const std::string&,
                        const std::string& NewName) override {
        // A component being read (a form file's, an undo's) is named before it is checked.
        if (AComponent && !AComponent->HasState(csLoading))
            FDesigner.ValidateName(AComponent, NewName);
    }

private:
    TFormDesigner& FDesigner;
};

namespace {

void FreeWindow(TDataModuleWindow* window) {
    delete window;
}

} // namespace

namespace {

// Every designer by its root: which designer holds a component is asked for every window of
// every reply, and must not cost a walk over every open module.
std::unordered_map<const TComponent*, TFormDesigner*>& DesignersByRoot() {
    static std::unordered_map<const TComponent*, TFormDesigner*> designers;
    return designers;
}

} // namespace

TFormDesigner* TFormDesigner::OfRoot(const TComponent* root) {
    const auto& designers = DesignersByRoot();
    const auto it = designers.find(root);
    return it == designers.end() ? nullptr : it->second;
}

TFormDesigner::TFormDesigner(TModule& module, TComponent& root)
    : FModule(module), FRoot(root), FWatch(std::make_unique<TDesignerWatch>(*this)),
      FFormIntf(new TFormIntf(this)), FDataModuleWindow(nullptr, &FreeWindow) {
    DesignersByRoot()[&FRoot] = this;
    FRoot.SetDesigning(true);
    Watch(&FRoot);
    if (auto* form = dynamic_cast<TCustomForm*>(&FRoot)) {
        FInput = std::make_unique<TDesignerInput>(*this);
        form->SetDesigner(FInput.get());
    } else if (auto* dataModule = dynamic_cast<TDataModule*>(&FRoot)) {
        FDataModuleWindow.reset(CreateForm<TDataModuleWindow>(nullptr, *this, *dataModule));
        FNaming = std::make_unique<TNamingHook>(*this);
        dataModule->SetDesigner(FNaming.get());
    }
}

TCustomForm* TFormDesigner::Window() const {
    if (FDataModuleWindow)
        return FDataModuleWindow.get();
    return dynamic_cast<TCustomForm*>(&FRoot);
}

TWinControl* TFormDesigner::IconSurface() const {
    return Window();
}

std::vector<componenticons::TComponentIcon> TFormDesigner::Icons() const {
    const TWinControl* surface = IconSurface();
    return Icons(surface ? surface->ClientWidth() : 0);
}

// Takes the width as an argument because the data module's window asks for its icons while it is
// being constructed, when FDataModuleWindow is still empty and Window cannot return it.
std::vector<componenticons::TComponentIcon> TFormDesigner::Icons(int clientWidth) const {
    const TFormStore& store = FModule.Ide().FormStore();
    return componenticons::Layout(FRoot, clientWidth,
                                  [&store](const TComponent& c) { return store.FilePlaceOf(c); });
}

void TFormDesigner::SelectionChanged() {
    FModule.Ide().SelectionChanged(this);
}

TFormDesigner::~TFormDesigner() {
    if (const auto it = DesignersByRoot().find(&FRoot);
        it != DesignersByRoot().end() && it->second == this)
        DesignersByRoot().erase(it);
    FModule.Ide().UndoHistory().Forget(this);
    if (auto* form = dynamic_cast<TCustomForm*>(&FRoot); form && form->Designer() == FInput.get())
        form->SetDesigner(nullptr);
    if (auto* dataModule = dynamic_cast<TDataModule*>(&FRoot);
        dataModule && FNaming && dataModule->Designer() == FNaming.get())
        dataModule->SetDesigner(nullptr);
    FModule.Ide().DesignerGone(this);
    FFormIntf->Detach();
    FFormIntf.Drop();
    for (TComponentIntf* intf : FInterfaces)
        intf->Detach();
    FInterfaces.clear();
    FSelection.clear();
    // Before the watch: the window lets go of nothing the watch hears of.
    FDataModuleWindow.reset();
    FWatch.reset();
    FWatched.clear();
}

TIFormInterface* TFormDesigner::FormInterface() const {
    return FFormIntf.Get();
}

// Never empty: with nothing selected the root stands in, so callers may use front(). It is a copy,
// so a caller can go through it while deletions shrink FSelection.
std::vector<TComponent*> TFormDesigner::Selection() const {
    if (FSelection.empty())
        return {&FRoot};
    return FSelection;
}

void TFormDesigner::Select(TComponent* component) {
    const bool take = component && Holds(component);
    // Told without a copy of the selection: a click selects twice.
    const bool same =
        take ? FSelection.size() == 1 && FSelection.front() == component : FSelection.empty();
    FSelection.clear();
    if (take) {
        Watch(component);
        FSelection.push_back(component);
    }
    if (!same)
        SelectionChanged();
}

void TFormDesigner::AddToSelection(TComponent* component) {
    if (!component || !Holds(component))
        return;
    if (std::find(FSelection.begin(), FSelection.end(), component) != FSelection.end())
        return;
    Watch(component);
    FSelection.push_back(component);
    SelectionChanged();
}

void TFormDesigner::RemoveFromSelection(TComponent* component) {
    if (std::erase(FSelection, component))
        SelectionChanged();
}

void TFormDesigner::ClearSelection() {
    if (FSelection.empty())
        return;
    FSelection.clear();
    SelectionChanged();
}

bool TFormDesigner::Holds(const TObject* object) const {
    if (!object)
        return false;
    if (object == &FRoot)
        return true;
    // A watched component is alive (the watch hears of its end), so it can be asked for its
    // owner; everything the designer has handed out an interface for is watched, which keeps
    // selecting each new control of an add from scanning the form.
    if (FWatched.contains(object))
        return static_cast<const TComponent*>(object)->Owner() == &FRoot;
    // Anything else may be any address at all: compared only, never touched.
    return FRoot.OwnsComponent(object);
}

TComponent* TFormDesigner::FindComponent(const std::string& name) const {
    return FRoot.FindComponent(name);
}

bool TFormDesigner::NameTaken(const std::string& name, const TComponent* self) const {
    return TakenIn(name, self, FModule.Ide().FormStore().NameSharers(FRoot));
}

bool TFormDesigner::TakenIn(const std::string& name, const TComponent* self,
                            const std::vector<TComponent*>& sharers) const {
    if (self && SameText(self->Name(), name))
        return false;
    if (FRoot.FindComponent(name))
        return true;
    // A descendant holds its own copy of each of this root's components under the same name:
    // a rename in another case was passed above, any other hit there is a component of its own.
    for (TComponent* other : sharers)
        if (other->FindComponent(name))
            return true;
    return false;
}

void TFormDesigner::ValidateName(const TComponent* component, const std::string& newName) const {
    if (newName.empty() || (component && SameText(component->Name(), newName)))
        return;
    if (!IsValidIdent(newName))
        throw EComponentError("'" + newName + "' is not a valid component name");
    if (NameTaken(newName, component))
        throw EComponentError("A component named " + newName + " already exists");
}

std::string TFormDesigner::UniqueName(const std::string& className, const TNameTest& taken) const {
    std::string base = className;
    if (base.size() > 1 && (base[0] == 'T' || base[0] == 't'))
        base.erase(0, 1);
    const std::vector<TComponent*> sharers = FModule.Ide().FormStore().NameSharers(FRoot);
    // Where the numbers of a prefix start to be free, so that the hundredth button tries one
    // name, not a hundred. It holds while no name of the root is given up; names of other
    // forms and of the caller's test are not kept.
    int n = 1;
    TNumberHint* hint = nullptr;
    if (sharers.empty()) {
        hint = &FNumberHints[base];
        if (hint->Released == FRoot.NamesReleased())
            n = hint->Next;
        hint->Released = FRoot.NamesReleased();
    }
    while (TakenIn(base + IntToStr(n), nullptr, sharers))
        ++n;
    if (hint)
        hint->Next = n;
    for (;; ++n) {
        std::string name = base + IntToStr(n);
        if (!TakenIn(name, nullptr, sharers) && !(taken && taken(name)))
            return name;
    }
}

// Passing the root counts as passing nothing: the selection then decides. With a button on Panel1
// selected, the button accepts no controls, so its parent Panel1 is used; with a non-visual
// component selected, the root is.
TComponent* TFormDesigner::PlacementContainer(TComponent* container) const {
    if (container && container != &FRoot && Holds(container) && controlops::IsContainer(container))
        return container;
    TComponent* selected = Selection().front();
    if (controlops::IsContainer(selected))
        return selected;
    if (TComponent* parent = controlops::ParentOf(selected))
        return parent;
    return &FRoot;
}

bool TFormDesigner::Resolve(const std::string& className, TComponent* container, bool inside,
                            const TNameTest& taken, TCreation& creation) const {
    TClass cls = GetClass(className);
    if (!cls || !cls->CanCreate() || !cls->InheritsFrom(TComponent::ClassInfo()) ||
        controlops::IsRootClass(cls))
        return false;
    creation = {};
    creation.Class = cls;
    if (cls->InheritsFrom(TControl::ClassInfo())) {
        if (!controlops::AcceptsControls(&FRoot))
            return false;
        TComponent* parent = nullptr;
        if (!inside)
            parent = PlacementContainer(container);
        else if (container == &FRoot ||
                 (container && Holds(container) && controlops::IsContainer(container)))
            parent = container;
        if (!parent)
            return false;
        creation.Parent = static_cast<TWinControl*>(parent);
    }
    creation.Name = UniqueName(cls->ClassName(), taken);
    return true;
}

bool TFormDesigner::PlanCreation(const std::string& className, TComponent* container, bool inside,
                                 int left, int top, int width, int height, const TNameTest& taken,
                                 TCreation& creation) const {
    if (!Resolve(className, container, inside, taken, creation))
        return false;
    if (!creation.Parent) {
        creation.Bounds = TRect{left, top, left, top};
        return true;
    }
    // The class's default size, and what it takes from its parent (a label's autosize measures
    // in the parent's font), on a copy that no form hears of, made as Create makes the real one.
    // A size that follows nothing but the class is kept, so that planning many is not making
    // each twice.
    const bool defaultSize = width < 0 && height < 0;
    if (auto kept = FDefaultSizes.find(creation.Class);
        defaultSize && kept != FDefaultSizes.end()) {
        const TSize size = kept->second;
        // Far out, the control's own clamping decides: a copy is asked.
        if (InCoordRange(int64_t{left} + size.cx) && InCoordRange(int64_t{top} + size.cy)) {
            creation.Bounds = Bounds(left, top, size.cx, size.cy);
            return true;
        }
    }
    std::unique_ptr<TObject> probe(creation.Class->Create(nullptr));
    auto* control = dynamic_cast<TControl*>(probe.get());
    if (!control)
        return false;

    if (control->ParentFont())
        control->SetFont(creation.Parent->Font());
    control->SetBounds(left, top, width < 0 ? control->Width() : width,
                       height < 0 ? control->Height() : height);
    control->SetName(creation.Name);
    control->SetDesigning(true);
    creation.Bounds = control->BoundsRect();
    // A published AutoSize that is on makes the size follow the caption and the font.
    const TPropInfo* autoSize = GetPropInfo(control, "AutoSize");
    if (defaultSize && !(autoSize && GetOrdProp(control, autoSize) != 0))
        FDefaultSizes.emplace(creation.Class, TSize{control->Width(), control->Height()});
    probe.release();
    creation.Copy.reset(control);
    return true;
}

TComponent* TFormDesigner::CreateComponent(const std::string& className, TComponent* container,
                                           int left, int top, int width, int height) {
    TCreation creation;
    if (!Resolve(className, container, false, {}, creation))
        return nullptr;
    return Create(creation, left, top, width, height);
}

TComponent* TFormDesigner::CreateComponentIn(const std::string& className, TComponent* container,
                                             int left, int top, int width, int height) {
    TCreation creation;
    if (!Resolve(className, container, true, {}, creation))
        return nullptr;
    return Create(creation, left, top, width, height);
}

TComponent* TFormDesigner::Create(const TCreation& creation, int left, int top, int width,
                                  int height) {
    CheckChangeable();
    std::unique_ptr<TObject> made(creation.Class->Create(&FRoot));
    auto* component = ClassCast<TComponent>(made.get());
    if (!component)
        return nullptr;
    if (creation.Parent) {
        controlops::Place(component, creation.Parent, left, top, width, height);
    } else {
        component->SetDesignLeft(left);
        component->SetDesignTop(top);
    }
    component->SetName(creation.Name);
    component->SetDesigning(true);
    made.release();
    Watch(component);
    auto created = std::make_unique<TPresenceChange>(*this, TPresenceChange::Created);
    created->Add(component);
    History().Record(std::move(created));
    History().NoteCreated(component);
    Modified();
    return component;
}

TComponent* TFormDesigner::IconAt(TPoint screen) const {
    TWinControl* surface = IconSurface();
    if (!surface)
        return nullptr;
    const TPoint at = surface->ScreenToClient(screen);
    for (const auto& icon : Icons())
        if (PtInRect(icon.Icon, at))
            return icon.Component;
    return nullptr;
}

TUndoHistory& TFormDesigner::History() const {
    return FModule.Ide().UndoHistory();
}

// False when the component is null, the root or not held here.
bool TFormDesigner::DeleteComponent(TComponent* component) {
    return DeleteComponents({component}) > 0;
}

namespace {

// The component and everything held inside it, holders first.
void CollectTree(TComponent* component, const TComponent& root, std::vector<TComponent*>& out) {
    out.push_back(component);
    for (TComponent* inside : componenttext::Inside(component, root))
        CollectTree(inside, root, out);
}

bool RefersToAny(TComponent* component, const std::unordered_set<const TComponent*>& targets) {
    bool refers = false;
    formprops::WalkLeaves(component, [&](const formprops::TLeaf& leaf) {
        // The walk is not cut short, so the flag skips the remaining lookups once one has matched.
        // An empty reference looks up null, which is never among the targets.
        if (!refers && leaf.Kind == formprops::TLeafKind::Reference)
            refers = targets.contains(dynamic_cast<TComponent*>(leaf.Prop->GetObj(leaf.Holder)));
    });
    return refers;
}

} // namespace

// Records nothing and does not call Modified; both are left to the caller, as in
// TPresenceChange::Remove. The tree is listed in full before the first delete: Panel1 holding
// Edit1 gives Panel1, Edit1, and the reverse walk deletes Edit1 first.
void TFormDesigner::DestroyQuietly(TComponent* component) {
    std::vector<TComponent*> tree;
    CollectTree(component, FRoot, tree);
    // The deepest first, so that no holder takes one of these with it before its turn.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it)
        delete *it; // the watch takes it out of the selection and the interfaces
}

int TFormDesigner::DeleteComponents(const std::vector<TComponent*>& components) {
    CheckChangeable();
    std::vector<TComponent*> wanted;
    for (TComponent* c : components)
        if (c && c != &FRoot && Holds(c) &&
            std::find(wanted.begin(), wanted.end(), c) == wanted.end())
            wanted.push_back(c);
    if (wanted.empty())
        return 0;
    // What another wanted component holds goes with it.
    std::unordered_set<const TComponent*> doomed;
    std::vector<TComponent*> holders;
    std::vector<TComponent*> all;
    {
        for (TComponent* c : wanted)
            CollectTree(c, FRoot, all);
        std::unordered_set<const TComponent*> inside;
        for (TComponent* c : wanted)
            for (TComponent* held : componenttext::Inside(c, FRoot)) {
                std::vector<TComponent*> tree;
                CollectTree(held, FRoot, tree);
                inside.insert(tree.begin(), tree.end());
            }
        for (TComponent* c : all)
            if (c->HasState(csAncestor))
                throw EComponentError("Selection contains a component, " + c->Name() +
                                      ", introduced in an ancestor form which cannot be deleted");
        doomed.insert(all.begin(), all.end());
        for (TComponent* c : wanted)
            if (!inside.contains(c))
                holders.push_back(c);
    }

    TUndoStep step(History());
    // References to the doomed components, in every open module, are cleared by the library
    // as they go; each referring component's values come back with an undo. Whatever refers to
    // a component is linked to it (FreeNotification) or is a control it sits in (a page
    // control's active page): those are all there is to look at, not every open component.
    std::vector<std::unique_ptr<TPropertyChange>> referrers;
    std::unordered_set<const TComponent*> considered;
    auto consider = [&](TComponent* c) {
        if (!c || doomed.contains(c) || !considered.insert(c).second)
            return;
        TFormDesigner* designer = FModule.Ide().DesignerHolding(c);
        if (designer && RefersToAny(c, doomed))
            referrers.push_back(std::make_unique<TPropertyChange>(*designer, c));
    };
    for (TComponent* c : all) {
        for (TComponent* linked : c->FreeNotifies())
            consider(linked);
        if (auto* control = dynamic_cast<TControl*>(c))
            for (TWinControl* parent = control->Parent(); parent; parent = parent->Parent())
                consider(parent);
    }
    auto deleted = std::make_unique<TPresenceChange>(*this, TPresenceChange::Deleted);
    for (TComponent* c : holders)
        deleted->Add(c);
    deleted->Remove();
    // Cleared references first: an undo brings the components back before their referrers'
    // values.
    for (auto& change : referrers)
        if (change->Capture())
            History().Record(std::move(change));
    History().Record(std::move(deleted)); // the designer heard of the change as they went
    return static_cast<int>(holders.size());
}

void TFormDesigner::RenameComponent(TComponent* component, const std::string& newName) {
    const std::string oldName = component->Name();
    if (oldName == newName)
        return;
    CheckChangeable();
    // The root's rename hook checks them again, as it checks every name given directly.
    if (component != &FRoot)
        ValidateName(component, newName);
    component->SetName(newName);
    if (!History().CreatedInOpenStep(component))
        History().Record(std::make_unique<TRenameChange>(*this, oldName, newName));
    FModule.NotifyComponentRenamed(component, oldName, newName);
    if (component == &FRoot && FDataModuleWindow)
        FDataModuleWindow->NameChanged();
    Modified();
}

void TFormDesigner::ShowAndSelect(TComponent* component) {
    Activate();
    Select(component);
}

void TFormDesigner::Activate() {
    FModule.Ide().ActivateDesigner(this);
}

void TFormDesigner::CheckChangeable() const {
    if (std::string why = FModule.Ide().FormStore().ReadOnlyReason(FRoot); !why.empty())
        throw EComponentError(why);
}

void TFormDesigner::Modified() {
    FModule.SetModified(true);
    FModule.Notify(ncFormModified);
    // What the inspector shows of the selection may have changed with it.
    FModule.Ide().SelectionChanged(this);
    FModule.Ide().DesignerChanged(this);
    // Last: the forms built on this one are built anew, their designers with them.
    FModule.Ide().FormChanged(FModule);
}

void TFormDesigner::Watch(TComponent* component) {
    // Once each: the watch's own list of what it hears of grows with every component.
    if (FWatched.insert(component).second)
        component->FreeNotification(FWatch.get());
}

IntfPtr<TIComponentInterface> TFormDesigner::InterfaceOf(TObject* object, TComponent* anchor) {
    if (!object || !anchor)
        return nullptr;
    Watch(anchor);
    auto* intf = new TComponentIntf(this, object, anchor);
    FInterfaces.insert(intf);
    return IntfPtr<TIComponentInterface>(intf);
}

IntfPtr<TIComponentInterface> TFormDesigner::InterfaceOf(TComponent* component) {
    return InterfaceOf(component, component);
}

void TFormDesigner::Forget(TComponentIntf* intf) {
    FInterfaces.erase(intf);
}

// The component is already being destroyed here, so only its address is compared.
void TFormDesigner::ComponentGone(TComponent* component) {
    // Without this, a new component at the same address would pass for watched and never be
    // registered with the watch.
    FWatched.erase(component);
    const bool wasSelected = std::erase(FSelection, component) > 0;
    std::erase_if(FInterfaces, [component](TComponentIntf* intf) {
        if (intf->Anchor() != component)
            return false;
        intf->Detach();
        return true;
    });
    // Told last, when neither the selection nor the interfaces lead to the dying component any
    // more.
    if (wasSelected)
        SelectionChanged();
}

} // namespace host
