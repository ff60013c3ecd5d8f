/*
 * Works out what each planned component would look like, one Create per step, and keeps the
 * results under the step's index. Create picks the parent, then a free name, then builds the copy
 * whose font and size fill the step. Rename, SetCaption and FontOf later work on that stored copy,
 * so a successful Create for the same index has to come first. FNames lies over the real owners'
 * names, so later steps see the names that earlier ones took or gave up. Select changes the parent
 * that the following Create calls find.
 */
#include "addin/fieldlist/addscratch.h"

#include "addin/fieldlist/classas.h"

#include "platform/classes/typinfo.h"
#include "platform/controls/datamodule.h"
#include "platform/controls/font.h"
#include "platform/controls/form.h"
#include "platform/controls/wincontrol.h"
#include "platform/rtl/sysutils.h"

namespace {

// The cast only satisfies ClassAs, nothing is written. None, or an object that is no TWinControl,
// gives false.
bool AcceptsControls(const TObject* Object) {
    const auto* w = ClassAs<TWinControl>(const_cast<TObject*>(Object));
    return w && (w->ControlStyle() & csAcceptsControls) != 0;
}

} // namespace

TAddScratch::TAddScratch(TComponent* Selected) : FSelected(Selected) {}

// Defined here because the header only forward-declares TComponent, and deleting the copies needs
// the full class.
TAddScratch::~TAddScratch() = default;

bool TAddScratch::Taken(TComponent* Root, const std::string& Name) const {
    const std::string key = UpperCase(Name);
    auto it = FNames.find(Root);
    if (it != FNames.end()) {
        // The plan's record is asked before the real owner, which knows nothing of the names the
        // plan takes or frees.
        if (it->second.Added.contains(key))
            return true;
        if (it->second.Removed.contains(key))
            return false;
    }
    return Root->FindComponent(Name) != nullptr;
}

void TAddScratch::Take(TComponent* Root, const std::string& Name) {
    const std::string key = UpperCase(Name);
    TNames& names = FNames[Root];
    names.Removed.erase(key);
    names.Added.insert(key);
}

void TAddScratch::Free(TComponent* Root, const std::string& Name) {
    const std::string key = UpperCase(Name);
    TNames& names = FNames[Root];
    names.Added.erase(key);
    names.Removed.insert(key);
}

void TAddScratch::PlacementParent(TComponent* Root, TWinControl*& Parent, int& ParentStep) const {
    Parent = nullptr;
    ParentStep = -1;
    if (FSelectedStep >= 0) {
        const TControl* copy = Copy(FSelectedStep);
        if (AcceptsControls(copy)) {
            ParentStep = FSelectedStep;
            return;
        }
        // A planned control that takes no controls: its own parent takes the new one.
        if (auto it = FPlaced.find(FSelectedStep); it != FPlaced.end()) {
            Parent = it->second.first;
            ParentStep = it->second.second;
        }
        return;
    }
    TComponent* selected = FSelected ? FSelected : Root;
    if (AcceptsControls(selected)) {
        Parent = static_cast<TWinControl*>(selected);
        return;
    }
    if (const auto* control = ClassAs<TControl>(selected); control && control->Parent()) {
        Parent = control->Parent();
        return;
    }
    // Create has already checked that Root accepts controls, which makes this cast valid.
    Parent = static_cast<TWinControl*>(Root);
}

bool TAddScratch::Create(TAddStep& Step, int StepIndex, TComponent* Root,
                         const std::string& ClassName, int Left, int Top) {
    TClass cls = GetClass(ClassName);
    if (!Root || !cls || !cls->CanCreate() || !cls->InheritsFrom(TComponent::ClassInfo()) ||
        cls->InheritsFrom(TCustomForm::ClassInfo()) || cls->InheritsFrom(TDataModule::ClassInfo()))
        return false;
    const bool isControl = cls->InheritsFrom(TControl::ClassInfo());
    if (isControl && !AcceptsControls(Root))
        return false;

    TWinControl* parent = nullptr;
    int parentStep = -1;
    if (isControl)
        PlacementParent(Root, parent, parentStep);

    std::string base = cls->ClassName();
    // TDBEdit gives DBEdit1, or DBEdit3 when 1 and 2 are taken. The size test keeps the base from
    // becoming empty.
    if (base.size() > 1 && (base[0] == 'T' || base[0] == 't'))
        base.erase(0, 1);
    std::string hostName;
    for (int n = 1;; ++n) {
        hostName = base + IntToStr(n);
        if (!Taken(Root, hostName))
            break;
    }

    // A stand-alone copy: no owner, no parent, so that no form, name or notifier hears of it.
    // It takes the parent's font by hand, which is what joining the parent gives it.
    std::unique_ptr<TComponent> copy(ClassAs<TComponent>(cls->Create(nullptr)));
    // This is the last refusal. Step and the records are written only below it, which keeps a
    // refused Step unchanged.
    if (!copy)
        return false;
    if (auto* control = ClassAs<TControl>(copy.get())) {
        // A planned parent is reached through its copy. Step -1 has no entry and gives none, and
        // the font then stays the class's own.
        const TControl* parentControl = parent ? parent : Copy(parentStep);
        if (parentControl && control->ParentFont())
            control->SetFont(parentControl->Font());
        control->SetBounds(Left, Top, control->Width(), control->Height());
        Step.Bounds = control->BoundsRect();
    } else {
        // A component that is no control gets an empty rectangle at the point.
        Step.Bounds = TRect{Left, Top, Left, Top};
    }
    copy->SetName(hostName);
    copy->SetDesigning(true);

    Step.ClassName = cls->ClassName();
    Step.Root = Root;
    Step.CreateLeft = Left;
    Step.CreateTop = Top;
    Step.HostName = hostName;
    Step.Name = hostName;
    Step.Parent = parent;
    Step.ParentStep = parentStep;
    Take(Root, hostName);
    if (isControl)
        FPlaced[StepIndex] = {parent, parentStep};
    FCopies[StepIndex] = std::move(copy);
    return true;
}

TControl* TAddScratch::Copy(int StepIndex) const {
    auto it = FCopies.find(StepIndex);
    return it == FCopies.end() ? nullptr : ClassAs<TControl>(it->second.get());
}

// With Base Price, and Price and Price1 both taken, Price2 wins. Step.NameBase is written only on
// success, so it stays as it was when all names are refused.
void TAddScratch::Rename(TAddStep& Step, int StepIndex, const std::string& Base) {
    for (int i = 0; i <= 100; ++i) {
        const std::string name = i == 0 ? Base : Base + std::to_string(i);
        if (!IsValidIdent(name))
            continue;
        // The component's own name is no clash, whatever its case.
        if (!SameText(name, Step.Name) && Taken(Step.Root, name))
            continue;
        // Free must come before Take. Going from DBEdit1 to dbedit1, both use the key DBEDIT1, and
        // the reverse order would leave it marked as removed, so a later step could take it again.
        Free(Step.Root, Step.Name);
        Take(Step.Root, name);
        Step.Name = name;
        Step.NameBase = Base;
        if (auto it = FCopies.find(StepIndex); it != FCopies.end())
            it->second->SetName(name);
        return;
    }
}

bool TAddScratch::SetCaption(int StepIndex, const std::string& Text) {
    auto it = FCopies.find(StepIndex);
    if (it == FCopies.end())
        return false;
    TObject* copy = it->second.get();
    const TPropInfo* prop = GetPropInfo(copy, "Caption");
    // A Caption is a string wherever a class publishes one.
    if (!prop || !prop->Writable() || prop->Kind() != tkString)
        return false;
    SetStrProp(copy, prop, Text);
    return true;
}

TFont* TAddScratch::FontOf(int StepIndex) const {
    auto it = FCopies.find(StepIndex);
    if (it == FCopies.end())
        return nullptr;
    TObject* copy = it->second.get();
    const TPropInfo* prop = GetPropInfo(copy, "Font");
    if (!prop || prop->Kind() != tkClass)
        return nullptr;
    return ClassAs<TFont>(GetObjectProp(copy, prop));
}
