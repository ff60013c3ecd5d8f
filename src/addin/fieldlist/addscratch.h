#pragma once
// The designer as a plan of an add sees it: what create component, rename, select and the
// designer's property setter would do, worked out on stand-alone copies of the planned
// components and on a record of the names a plan takes and frees, so that the real forms,
// their names, the selection and every notifier stay untouched.
//
// It follows the contract of the form interface's create component: a control lands in the
// container of the current selection (the selected control when it accepts controls, else the
// selected control's parent, else the root) with the class's default size, takes that parent's
// font, and is named after its class without the leading T, with the first free number.

#include "addin/fieldlist/addplan.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class TControl;
class TFont;

class TAddScratch {
public:
    // Selected is the designer's first selected component (none: the root).
    explicit TAddScratch(TComponent* Selected);
    ~TAddScratch();
    TAddScratch(const TAddScratch&) = delete;
    TAddScratch& operator=(const TAddScratch&) = delete;

    // Fills Step's class, root, host name, parent and default bounds as create component with
    // Root as container would make it at (Left, Top). False when the host would refuse the
    // class; Step is then unchanged.
    bool Create(TAddStep& Step, int StepIndex, TComponent* Root, const std::string& ClassName,
                int Left, int Top);
    // The stand-alone copy of a control step; none for other steps.
    TControl* Copy(int StepIndex) const;
    // SetControlName on the step's component: the first of Base, Base1 ... Base100 its owner
    // accepts becomes Step.Name; after 101 refusals the host's name stays.
    void Rename(TAddStep& Step, int StepIndex, const std::string& Base);
    // The designer's property setter with a string on "Caption": true when it would take it.
    bool SetCaption(int StepIndex, const std::string& Text);
    // The font that get property "Font" hands back for the step's control; none without one.
    TFont* FontOf(int StepIndex) const;
    // Makes the step's control the selection that places the next controls.
    void Select(int StepIndex) { FSelectedStep = StepIndex; }

private:
    bool Taken(TComponent* Root, const std::string& Name) const;
    void Take(TComponent* Root, const std::string& Name);
    void Free(TComponent* Root, const std::string& Name);
    // The parent a new control gets, an existing control or a step's copy.
    void PlacementParent(TComponent* Root, TWinControl*& Parent, int& ParentStep) const;

    struct TNames {
        std::unordered_set<std::string> Added;
        std::unordered_set<std::string> Removed;
    };
    // By root; names upper-cased, as owners compare them.
    std::unordered_map<const TComponent*, TNames> FNames;
    std::unordered_map<int, std::unique_ptr<TComponent>> FCopies;
    // Each control step's parent: an existing control, or a step.
    std::unordered_map<int, std::pair<TWinControl*, int>> FPlaced;
    TComponent* FSelected;
    int FSelectedStep = -1;
};
