#pragma once
// The add's components made on the designed form itself, each once: created through the form
// interface where the plan's rules ask for them, then bound, named, sized and placed in place.

#include "addin/fieldlist/addbuilder.h"

#include "platform/classes/object.h"
#include "toolsapi/intf.h"

#include <functional>
#include <vector>

struct TAddedControl;
struct TPropInfo;

class TAddLive final : public TAddBuilder {
public:
    // Added: where each field's control and label are listed as the add selects them.
    explicit TAddLive(std::vector<TAddedControl>& Added) : FAdded(Added) {}
    ~TAddLive() override = default;

    bool Create(TAddStep& Step, int StepIndex, TIFormInterface* Form,
                TIComponentInterface* Container, TComponent* Root, const std::string& ClassName,
                int Left, int Top) override;
    TComponent* Component(int StepIndex) const override;
    void Rename(TAddStep& Step, int StepIndex, const std::string& Base) override;
    bool SetCaption(int StepIndex, const std::string& Text) override;

    void Started(const TAddPlan& Plan) override {
        if (OnStarted)
            OnStarted(Plan);
    }
    void Bind(const TAddPlan& Plan, int ControlStep) override;
    void WireLookup(const TAddPlan& Plan, int ControlStep) override;
    void SetFocusControl(const TAddPlan& Plan, int LabelStep) override;
    void SetDataSet(const TAddPlan& Plan, int SourceStep) override;
    void FieldDone(const TAddPlan& Plan, int ControlStep, int LabelStep) override;

    std::function<void(const TAddPlan&)> OnStarted;

private:
    struct TMade {
        // Held until the field it belongs to is done; none after.
        IntfPtr<TIComponentInterface> Intf;
        TComponent* Component = nullptr;
    };
    const TMade* Made(int StepIndex) const;
    // The class's published property of that name, looked up once per class and name: an add
    // sets the same few properties on many components of few classes. None without one.
    const TPropInfo* Prop(const TObject* Object, const char* Name);
    // Setting a property the class has not does nothing; the setter's errors pass on.
    void SetOrd(TObject* Object, const char* Name, const TObject* Value);
    void SetStr(TObject* Object, const char* Name, const std::string& Value);

    struct TKnownProp {
        TClass Class;
        // One of this file's literals: compared by address.
        const char* Name;
        const TPropInfo* Prop;
    };
    std::vector<TKnownProp> FProps;
    std::vector<TMade> FMade;
    std::vector<TAddedControl>& FAdded;
};
