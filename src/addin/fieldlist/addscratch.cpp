#include "addin/fieldlist/addscratch.h"

#include "addin/fieldlist/classas.h"

#include "platform/classes/typinfo.h"
#include "platform/controls/font.h"
#include "platform/controls/wincontrol.h"
#include "platform/rtl/sysutils.h"
#include "toolsapi/components.h"

TAddScratch::TAddScratch() = default;

// Defined here because the header only forward-declares TComponent, and deleting the copies needs
// the full class.
TAddScratch::~TAddScratch() = default;

bool TAddScratch::Create(TAddStep& Step, int StepIndex, TIFormInterface* Form,
                         TIComponentInterface* Container, TComponent* Root,
                         const std::string& ClassName, int Left, int Top) {
    if (!Form || !Root)
        return false;
    std::unordered_set<std::string>& names = Names(Root);
    const auto taken = [&names](const std::string& name) {
        return names.contains(UpperCase(name));
    };
    TCreationPlace place;
    if (!Form->QueryCreateComponentIn(Container, ClassName, Left, Top, -1, -1, taken, place))
        return false;
    TClass cls = GetClass(place.ClassName);
    auto* parent =
        place.Parent ? ClassAs<TWinControl>(place.Parent->GetComponentObject()) : nullptr;
    if (!cls || (place.Parent && !parent))
        return false;

    // A stand-alone copy: no owner, no parent, so that no form, name or notifier hears of it.
    // The designer's own, when it made one to answer; else one made as it makes them, taking
    // the parent's font by hand, which is what joining the parent gives it.
    std::unique_ptr<TComponent> copy;
    if (place.Copy && place.Copy->ClassType() == cls && place.Copy->Name() == place.Name)
        copy = std::move(place.Copy);
    else
        copy.reset(ClassAs<TComponent>(cls->Create(nullptr)));
    if (!copy)
        return false;
    if (auto* control = ClassAs<TControl>(copy.get())) {
        if (parent && control->ParentFont())
            control->SetFont(parent->Font());
        control->SetBounds(place.Bounds.Left, place.Bounds.Top, place.Bounds.Width(),
                           place.Bounds.Height());
    }
    copy->SetName(place.Name);
    copy->SetDesigning(true);

    Step.ClassName = place.ClassName;
    Step.Root = Root;
    Step.CreateLeft = Left;
    Step.CreateTop = Top;
    Step.HostName = place.Name;
    Step.Name = place.Name;
    Step.Parent = parent;
    Step.Bounds = place.Bounds;
    names.insert(UpperCase(place.Name));
    FForms[Root] = Form;
    FCopies[StepIndex] = std::move(copy);
    return true;
}

TComponent* TAddScratch::Component(int StepIndex) const {
    auto it = FCopies.find(StepIndex);
    return it == FCopies.end() ? nullptr : it->second.get();
}

void TAddScratch::Rename(TAddStep& Step, int StepIndex, const std::string& Base) {
    std::unordered_set<std::string>& names = Names(Step.Root);
    TIFormInterface* form = FForms[Step.Root];
    for (int i = 0; i <= 100; ++i) {
        const std::string name = i == 0 ? Base : Base + std::to_string(i);
        // The component's own name is no clash, whatever its case.
        if (!SameText(name, Step.Name) &&
            (names.contains(UpperCase(name)) || !form || !form->IsNameFree(name)))
            continue;
        if (!IsValidIdent(name))
            continue;
        names.erase(UpperCase(Step.Name));
        names.insert(UpperCase(name));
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
    const TPropInfo* prop = FactsOf(copy->ClassType()).Caption;
    // A Caption is a string wherever a class publishes one.
    if (!prop || prop->Kind() != tkString)
        return false;
    SetStrProp(copy, prop, Text);
    return true;
}
