#pragma once
// The plan of an add: every component the add creates, in creation order, with its class,
// name, place and what it is bound to. A preview of a drop computes it without touching the
// designer; the add follows the same rules on the form itself and leaves the same record.

#include "platform/windows/wintypes.h"

#include <string>
#include <vector>

class TComponent;
class TWinControl;
class TDataSet;
class TDataSource;

struct TAddStep {
    enum TKind { skControl, skLabel, skDataSource };
    TKind Kind = skControl;
    // The class as registered (the add's wanted class, or its TDBEdit stand-in).
    std::string ClassName;
    // The module root that owns it.
    TComponent* Root = nullptr;
    // Where create component is asked to put it.
    int CreateLeft = 0;
    int CreateTop = 0;
    // The name the host gives it, and the name it ends with.
    std::string HostName;
    std::string Name;
    // What the name is made from; empty: the host's name stays (no candidate was accepted, or
    // the add leaves the component as the host made it).
    std::string NameBase;
    // A control's parent, as the designer answers: the add's container. None for a component
    // that is no control.
    TWinControl* Parent = nullptr;
    // In the parent's client coordinates, as the add leaves it.
    TRect Bounds;
    // The sizing rule's width and height; -1 where the rule leaves the default.
    int SizedWidth = -1;
    int SizedHeight = -1;
    // Moved into the column of rows at the end.
    bool InLayout = false;
    // A control's binding; Source none: the control stays unbound.
    TDataSource* Source = nullptr;
    std::string DataField;
    // A lookup control's list: an existing data source, or the one of an earlier step.
    bool Lookup = false;
    TDataSource* ListSource = nullptr;
    int ListSourceStep = -1;
    std::string KeyFields;
    std::string ResultField;
    // A control is offered it as its Caption; a label of the TLabel family shows it.
    std::string Caption;
    bool IsTLabel = false;
    // A label's control.
    int FocusStep = -1;
    // A data source's dataset.
    TDataSet* DataSet = nullptr;
    // The control made at this step or an earlier one that becomes the designer's selection
    // once this step is done; -1: none.
    int SelectStep = -1;
};

struct TAddPlan {
    std::vector<TAddStep> Steps;
    // Where every control and label of the add is created: the container chosen at the start
    // (the selected container, or the selected control's parent). None when there is none.
    TWinControl* Container = nullptr;
    // Where the next add without a usable point starts, once this one is carried out.
    int NextLeft = 0;
    int NextTop = 0;
    // The add would not run at all (no designed form, no listed module): nothing to carry out
    // and NextLeft and NextTop stay as they are.
    bool Runs = false;
};
