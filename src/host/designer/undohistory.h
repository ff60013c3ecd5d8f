#pragma once
// The IDE's undo history: one list of steps for the whole session, each step the changes of one
// user action, in every module it touched. Bounded: the oldest steps go past kMaxSteps. A step
// that involves a module goes when that module closes (its designer is gone).
//
// How to record a designer change (TFormDesigner does it for what it changes itself; a new kind
// of change does the same):
//
//   TUndoStep step(designer.History());          // optional: joins what follows into one step
//   auto change = std::make_unique<TPropertyChange>(designer, component);  // before values
//   ... change the component ...
//   if (change->Capture())                        // after values; false: nothing changed
//       designer.History().Record(std::move(change));
//
// Without an open TUndoStep, each Record is a step of its own. The IDE opens a step around each
// queued user action, so that everything one click, drop or menu command changes (a whole add
// of fields) is undone at once. Changes made while a step is undone or redone are not recorded.
// An action keeps no pointers to components: it finds them by name in its designer's root, as
// an undone deletion brings back a new component of that name.

#include <cstddef>
#include <deque>
#include <memory>
#include <unordered_set>
#include <vector>

namespace host {

class TFormDesigner;

class TUndoAction {
public:
    virtual ~TUndoAction() = default;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    // Whether the action changes a component of that designer's module.
    virtual bool Involves(const TFormDesigner* designer) const = 0;
    // What the action keeps, in bytes, about.
    virtual std::size_t Bytes() const = 0;
    // The step it belongs to has ended: what the action must know of the components it
    // changed (their names, which the rest of the step may have changed) it takes now.
    virtual void Settle() {}
    // An action recorded after this one in the same step: true when this one takes it over,
    // undoing and redoing it in its own place, before or after the actions between them. So
    // what a step creates in one designer is one action, written and built again as one text,
    // in which the new components' references to each other hold.
    virtual bool Absorb(TUndoAction& next) {
        (void)next;
        return false;
    }
};

class TUndoHistory {
public:
    static constexpr std::size_t kMaxSteps = 100;

    TUndoHistory() = default;
    TUndoHistory(const TUndoHistory&) = delete;
    TUndoHistory& operator=(const TUndoHistory&) = delete;

    // Adds the action to the open step, else as a step of its own; the steps undone so far can
    // no longer be redone. Ignored while a step is being undone or redone.
    void Record(std::unique_ptr<TUndoAction> action);
    // Steps nest: only the outermost one ends the step.
    void BeginStep();
    void EndStep();

    bool CanUndo() const { return FUndone < FSteps.size(); }
    bool CanRedo() const { return FUndone > 0; }
    // Undoes the latest step not undone (its actions last first) / redoes the earliest undone.
    // An action that fails leaves the history without that step and raises.
    void Undo();
    void Redo();
    bool Replaying() const { return FReplaying; }

    // A component created in the open step: its creation brings back its state at the end of
    // the step, so its renames and property changes in that step need no record of their own.
    void NoteCreated(const void* component);
    bool CreatedInOpenStep(const void* component) const;

    // The designer goes: every step that involves it goes too.
    void Forget(const TFormDesigner* designer);
    void Clear();

    // Steps that can be undone, and that can be redone.
    std::size_t UndoCount() const { return FSteps.size() - FUndone; }
    std::size_t RedoCount() const { return FUndone; }
    // What the latest step that can be undone keeps; 0 when none.
    std::size_t LastStepBytes() const;

private:
    using TStep = std::vector<std::unique_ptr<TUndoAction>>;
    void Push(TStep step);

    std::deque<TStep> FSteps; // oldest first
    std::size_t FUndone = 0;  // how many of the last steps are undone
    TStep FOpen;
    std::unordered_set<const void*> FCreated; // in the open step
    int FDepth = 0;
    bool FReplaying = false;
};

// Joins the changes recorded while it lives into one step.
class TUndoStep {
public:
    explicit TUndoStep(TUndoHistory& history) : FHistory(history) { FHistory.BeginStep(); }
    ~TUndoStep() { FHistory.EndStep(); }
    TUndoStep(const TUndoStep&) = delete;
    TUndoStep& operator=(const TUndoStep&) = delete;

private:
    TUndoHistory& FHistory;
};

} // namespace host
