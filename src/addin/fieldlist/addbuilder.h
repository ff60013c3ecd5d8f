#pragma once
// What an add's rules work on: stand-alone copies for a plan that changes nothing (TAddScratch),
// or the designed form itself for the add (TAddLive). The rules are written once, against this,
// so that a plan shows exactly what the add then does, and the add makes each component once.

#include "addin/fieldlist/addplan.h"

#include "platform/classes/object.h"

#include <string>
#include <vector>

class TControl;
class TFont;
struct TPropInfo;
class TIComponentInterface;
class TIFormInterface;

class TAddBuilder {
public:
    virtual ~TAddBuilder() = default;

    // Fills Step's class, root, host name, parent and default bounds for a component of the
    // class made in Container on Form (whose root is Root) at (Left, Top), and makes it. False
    // when the designer makes nothing; Step is then unchanged.
    virtual bool Create(TAddStep& Step, int StepIndex, TIFormInterface* Form,
                        TIComponentInterface* Container, TComponent* Root,
                        const std::string& ClassName, int Left, int Top) = 0;
    // What was made at the step; none when nothing was.
    virtual TComponent* Component(int StepIndex) const = 0;
    // The step's component as a control; none for other steps.
    TControl* Control(int StepIndex) const;
    // Names the step's component: the first of Base, Base1 ... Base100 that the designer
    // accepts becomes Step.Name; after 101 refusals the host's name stays.
    virtual void Rename(TAddStep& Step, int StepIndex, const std::string& Base) = 0;
    // The designer's property setter with a string on "Caption": true when it takes it.
    virtual bool SetCaption(int StepIndex, const std::string& Text) = 0;
    // The font that the step's component publishes; none without one.
    TFont* FontOf(int StepIndex);
    // Whether a control of the class can show a lookup list.
    bool LookupCapable(TClass Class);

    // The add's container and start are chosen; its first component comes next.
    virtual void Started(const TAddPlan&) {}
    // What a plan only records in its steps, and the add gives the components it makes: a
    // control's binding, a lookup control's list, a label's control, a data source's dataset.
    virtual void Bind(const TAddPlan&, int /*ControlStep*/) {}
    virtual void WireLookup(const TAddPlan&, int /*ControlStep*/) {}
    virtual void SetFocusControl(const TAddPlan&, int /*LabelStep*/) {}
    virtual void SetDataSet(const TAddPlan&, int /*SourceStep*/) {}
    // A field's control and its label (-1: none) are done: the add selects the control.
    virtual void FieldDone(const TAddPlan&, int /*ControlStep*/, int /*LabelStep*/) {}

protected:
    TAddBuilder() = default;
    TAddBuilder(const TAddBuilder&) = delete;
    TAddBuilder& operator=(const TAddBuilder&) = delete;

    // What an add asks of each class it makes, looked up once: an add makes many components of
    // few classes.
    struct TClassFacts {
        TClass Class = nullptr;
        const TPropInfo* Font = nullptr;
        // A writable Caption; none without one.
        const TPropInfo* Caption = nullptr;
        bool LookupCapable = false;
    };
    const TClassFacts& FactsOf(TClass Class);

private:
    std::vector<TClassFacts> FFacts;
};
