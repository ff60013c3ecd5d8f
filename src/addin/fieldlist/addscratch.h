#pragma once
// The designer as a plan of an add sees it: where create component would put each planned
// component and what it would call it, asked of the designer itself (which creates nothing to
// answer), with stand-alone copies of the planned controls for what the add then does to them
// (captions, fonts, sizes, a label's autosize) and a record of the names the plan takes, so
// that the real forms, their names, the selection and every notifier stay untouched.

#include "addin/fieldlist/addbuilder.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

class TAddScratch final : public TAddBuilder {
public:
    TAddScratch();
    ~TAddScratch() override;

    // As create component in Container would make it; nothing is created.
    bool Create(TAddStep& Step, int StepIndex, TIFormInterface* Form,
                TIComponentInterface* Container, TComponent* Root, const std::string& ClassName,
                int Left, int Top) override;
    // The stand-alone copy.
    TComponent* Component(int StepIndex) const override;
    // A name the designer would accept and no other planned component has.
    void Rename(TAddStep& Step, int StepIndex, const std::string& Base) override;
    bool SetCaption(int StepIndex, const std::string& Text) override;

private:
    // The names the plan's components hold now in Root's module, upper-cased as owners compare
    // them.
    std::unordered_set<std::string>& Names(const TComponent* Root) { return FNames[Root]; }

    std::unordered_map<const TComponent*, std::unordered_set<std::string>> FNames;
    std::unordered_map<const TComponent*, TIFormInterface*> FForms;
    std::unordered_map<int, std::unique_ptr<TComponent>> FCopies;
};
