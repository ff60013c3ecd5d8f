/*
 * Collects recorded actions into steps and replays them backwards or forwards. Inside an open step
 * actions gather in FOpen, and the outermost EndStep pushes them as one; otherwise each is pushed
 * alone. FUndone splits FSteps into steps that can be undone and, at the end, those that can be
 * redone.
 */
#include "host/designer/undohistory.h"

#include <algorithm>
#include <utility>

namespace host {

namespace {

// Clears the flag on leaving the scope, also when an action raises, so recording works again
// afterwards.
struct TReplay {
    bool& Flag;
    explicit TReplay(bool& flag) : Flag(flag) { Flag = true; }
    ~TReplay() { Flag = false; }
};

} // namespace

void TUndoHistory::Record(std::unique_ptr<TUndoAction> action) {
    if (FReplaying || !action)
        return;
    if (FDepth > 0) {
        // Asks the newest action first; only when none absorbs it is the action kept on its own.
        for (auto it = FOpen.rbegin(); it != FOpen.rend(); ++it)
            if ((*it)->Absorb(*action))
                return;
        FOpen.push_back(std::move(action));
        return;
    }
    TStep step;
    step.push_back(std::move(action));
    Push(std::move(step));
}

// Settles the actions first, while the components are as the step left them.
void TUndoHistory::Push(TStep step) {
    for (auto& action : step)
        action->Settle();
    // What was undone cannot be redone past a new change.
    FSteps.erase(FSteps.end() - static_cast<std::ptrdiff_t>(FUndone), FSteps.end());
    FUndone = 0;
    FSteps.push_back(std::move(step));
    while (FSteps.size() > kMaxSteps)
        FSteps.pop_front();
}

void TUndoHistory::BeginStep() {
    ++FDepth;
}

// A step in which nothing was recorded is not pushed, so the undone steps can still be redone.
void TUndoHistory::EndStep() {
    if (FDepth == 0 || --FDepth > 0)
        return;
    FCreated.clear();
    if (!FOpen.empty())
        Push(std::exchange(FOpen, {}));
}

void TUndoHistory::NoteCreated(const void* component) {
    if (FDepth > 0 && !FReplaying)
        FCreated.insert(component);
}

bool TUndoHistory::CreatedInOpenStep(const void* component) const {
    return FDepth > 0 && FCreated.contains(component);
}

void TUndoHistory::Undo() {
    if (!CanUndo())
        return;
    // With five steps of which two are undone, this is index 2, the last one still in effect.
    const std::size_t index = FSteps.size() - FUndone - 1;
    TReplay replay(FReplaying);
    try {
        TStep& step = FSteps[index];
        for (auto it = step.rbegin(); it != step.rend(); ++it)
            (*it)->Undo();
    } catch (...) {
        // FUndone stays as it is, since the step removed was not among the undone ones.
        FSteps.erase(FSteps.begin() + static_cast<std::ptrdiff_t>(index));
        throw;
    }
    ++FUndone;
}

void TUndoHistory::Redo() {
    if (!CanRedo())
        return;
    const std::size_t index = FSteps.size() - FUndone;
    TReplay replay(FReplaying);
    try {
        for (auto& action : FSteps[index])
            action->Redo();
    } catch (...) {
        // This step was counted as undone, so the count drops with it.
        FSteps.erase(FSteps.begin() + static_cast<std::ptrdiff_t>(index));
        --FUndone;
        throw;
    }
    --FUndone;
}

void TUndoHistory::Forget(const TFormDesigner* designer) {
    auto involves = [designer](const TStep& step) {
        return std::any_of(step.begin(), step.end(),
                           [designer](const auto& a) { return a->Involves(designer); });
    };
    std::erase_if(FOpen, [designer](const auto& a) { return a->Involves(designer); });
    const std::size_t firstUndone = FSteps.size() - FUndone;
    std::size_t undoneGone = 0;
    // Goes from the end so that erasing does not shift the indexes still to visit. With five steps
    // and two undone, removing indexes 4 and 1 leaves three steps and one undone.
    for (std::size_t i = FSteps.size(); i-- > 0;)
        if (involves(FSteps[i])) {
            if (i >= firstUndone)
                ++undoneGone;
            FSteps.erase(FSteps.begin() + static_cast<std::ptrdiff_t>(i));
        }
    FUndone -= undoneGone;
}

void TUndoHistory::Clear() {
    FSteps.clear();
    FOpen.clear();
    FUndone = 0;
}

std::size_t TUndoHistory::LastStepBytes() const {
    if (!CanUndo())
        return 0;
    std::size_t bytes = 0;
    for (const auto& action : FSteps[FSteps.size() - FUndone - 1])
        bytes += action->Bytes();
    return bytes;
}

} // namespace host
