#include "addin/fieldlist/addlive.h"

#include "addin/fieldlist/classas.h"
#include "addin/fieldlist/fldsxprt.h"

#include "platform/classes/typinfo.h"
#include "platform/controls/label.h"
#include "platform/controls/wincontrol.h"
#include "platform/db/datasource.h"
#include "toolsapi/components.h"

#include <cstdint>
#include <string_view>

namespace {

std::intptr_t ObjRef(const TObject* Obj) {
    return reinterpret_cast<std::intptr_t>(Obj);
}

} // namespace

bool TAddLive::Create(TAddStep& Step, int StepIndex, TIFormInterface* Form,
                      TIComponentInterface* Container, TComponent* Root,
                      const std::string& ClassName, int Left, int Top) {
    if (!Form || !Root)
        return false;
    // A data source goes on the listed module's root, as create component puts any component
    // that is no control; a control into the container chosen at the start.
    IntfPtr<TIComponentInterface> intf =
        Step.Kind == TAddStep::skDataSource
            ? Form->CreateComponent(Container, ClassName, Left, Top, -1, -1)
            : Form->CreateComponentIn(Container, ClassName, Left, Top, -1, -1);
    auto* component = intf ? ClassAs<TComponent>(intf->GetComponentObject()) : nullptr;
    if (!component)
        return false;
    Step.ClassName = component->ClassName();
    Step.Root = Root;
    Step.CreateLeft = Left;
    Step.CreateTop = Top;
    Step.HostName = component->Name();
    Step.Name = component->Name();
    if (auto* control = ClassAs<TControl>(component)) {
        Step.Parent = control->Parent();
        Step.Bounds = control->BoundsRect();
    } else {
        Step.Parent = nullptr;
        Step.Bounds = TRect{Left, Top, Left, Top};
    }
    if (FMade.size() <= static_cast<size_t>(StepIndex))
        FMade.resize(static_cast<size_t>(StepIndex) + 1);
    FMade[static_cast<size_t>(StepIndex)] = {std::move(intf), component};
    return true;
}

const TAddLive::TMade* TAddLive::Made(int StepIndex) const {
    if (StepIndex < 0 || static_cast<size_t>(StepIndex) >= FMade.size())
        return nullptr;
    const TMade& made = FMade[static_cast<size_t>(StepIndex)];
    return made.Component ? &made : nullptr;
}

TComponent* TAddLive::Component(int StepIndex) const {
    const TMade* made = Made(StepIndex);
    return made ? made->Component : nullptr;
}

void TAddLive::Rename(TAddStep& Step, int StepIndex, const std::string& Base) {
    TComponent* component = Component(StepIndex);
    if (!component)
        return;
    TfrFieldList::SetControlName(component, Base);
    if (component->Name() != Step.HostName)
        Step.NameBase = Base;
    Step.Name = component->Name();
}

bool TAddLive::SetCaption(int StepIndex, const std::string& Text) {
    const TMade* made = Made(StepIndex);
    // A class without a writable Caption is not worth the designer's asking.
    if (!made || !FactsOf(made->Component->ClassType()).Caption)
        return false;
    return made->Intf->SetProperty("Caption", TPropValue::Str(Text));
}

const TPropInfo* TAddLive::Prop(const TObject* Object, const char* Name) {
    TClass cls = Object->ClassType();
    for (const TKnownProp& known : FProps)
        if (known.Class == cls && known.Name == Name)
            return known.Prop;
    const TPropInfo* prop = GetPropInfo(cls, Name);
    FProps.push_back({cls, Name, prop});
    return prop;
}

void TAddLive::SetOrd(TObject* Object, const char* Name, const TObject* Value) {
    if (const TPropInfo* prop = Prop(Object, Name))
        SetOrdProp(Object, prop, ObjRef(Value));
}

void TAddLive::SetStr(TObject* Object, const char* Name, const std::string& Value) {
    if (const TPropInfo* prop = Prop(Object, Name))
        SetStrProp(Object, prop, Value);
}

void TAddLive::Bind(const TAddPlan& Plan, int ControlStep) {
    const TAddStep& step = Plan.Steps[static_cast<size_t>(ControlStep)];
    TComponent* control = Component(ControlStep);
    if (!control || !step.Source)
        return;
    SetOrd(control, "DataSource", step.Source);
    SetStr(control, "DataField", step.DataField);
}

void TAddLive::WireLookup(const TAddPlan& Plan, int ControlStep) {
    const TAddStep& step = Plan.Steps[static_cast<size_t>(ControlStep)];
    TComponent* control = Component(ControlStep);
    if (!control)
        return;
    // None when the data source it waited for could not be made.
    const TDataSource* listSource =
        step.ListSource ? step.ListSource : ClassAs<TDataSource>(Component(step.ListSourceStep));
    SetOrd(control, "ListSource", listSource);
    SetOrd(control, "LookupSource", listSource);
    SetStr(control, "KeyField", step.KeyFields);
    SetStr(control, "LookupField", step.KeyFields);
    SetStr(control, "ListField", step.ResultField);
    SetStr(control, "LookupDisplay", step.ResultField);
}

void TAddLive::SetFocusControl(const TAddPlan& Plan, int LabelStep) {
    TComponent* label = Component(LabelStep);
    if (!label)
        return;
    SetOrd(label, "FocusControl", Component(Plan.Steps[static_cast<size_t>(LabelStep)].FocusStep));
}

void TAddLive::SetDataSet(const TAddPlan& Plan, int SourceStep) {
    if (auto* source = ClassAs<TDataSource>(Component(SourceStep)))
        source->SetDataSet(Plan.Steps[static_cast<size_t>(SourceStep)].DataSet);
}

void TAddLive::FieldDone(const TAddPlan& Plan, int ControlStep, int LabelStep) {
    const TMade* made = Made(ControlStep);
    auto* control = made ? ClassAs<TWinControl>(made->Component) : nullptr;
    if (!control)
        return;
    TLabel* label = LabelStep >= 0 && Plan.Steps[static_cast<size_t>(LabelStep)].IsTLabel
                        ? ClassAs<TLabel>(Component(LabelStep))
                        : nullptr;
    FAdded.push_back({control, label, label ? label->Width() : 0});
    made->Intf->Select();
    // The field's components are asked nothing more through their interfaces.
    FMade[static_cast<size_t>(ControlStep)].Intf.Reset();
    if (LabelStep >= 0)
        FMade[static_cast<size_t>(LabelStep)].Intf.Reset();
}
