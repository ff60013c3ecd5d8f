#pragma once
// The designer as a plan of an add sees it: where create component would put each planned
// component and what it would call it, asked of the designer itself (which creates nothing to
// answer), with stand-alone copies of the planned controls for what the add then does to them
// (captions, fonts, sizes, a label's autosize) and a record of the names the plan takes, so
// that the real forms, their names, the selection and every notifier stay untouched.

#include "addin/fieldlist/addplan.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

class TControl;
class TFont;
class TIComponentInterface;
class TIFormInterface;

class TAddScratch {
public:
    TAddScratch();
    ~TAddScratch();
    TAddScratch(const TAddScratch&) = delete;
    TAddScratch& operator=(const TAddScratch&) = delete;

    // Fills Step's class, root, host name, parent and default bounds as create component in
    // Container on Form (whose root is Root) would make it at (Left, Top). False when the
    // designer would create nothing; Step is then unchanged.
    bool Create(TAddStep& Step, int StepIndex, TIFormInterface* Form,
                TIComponentInterface* Container, TComponent* Root, const std::string& ClassName,
                int Left, int Top);
    // The stand-alone copy of a control step; none for other steps.
    TControl* Copy(int StepIndex) const;
    // SetControlName on the step's component: the first of Base, Base1 ... Base100 that the
    // designer would accept and no other planned component has becomes Step.Name; after 101
    // refusals the host's name stays.
    void Rename(TAddStep& Step, int StepIndex, const std::string& Base);
    // The designer's property setter with a string on "Caption": true when it would take it.
    bool SetCaption(int StepIndex, const std::string& Text);
    // The font that get property "Font" hands back for the step's control; none without one.
    TFont* FontOf(int StepIndex) const;

private:
    // The names the plan's components hold now in Root's module, upper-cased as owners compare
    // them.
    std::unordered_set<std::string>& Names(const TComponent* Root) { return FNames[Root]; }

    std::unordered_map<const TComponent*, std::unordered_set<std::string>> FNames;
    std::unordered_map<const TComponent*, TIFormInterface*> FForms;
    std::unordered_map<int, std::unique_ptr<TComponent>> FCopies;
};
