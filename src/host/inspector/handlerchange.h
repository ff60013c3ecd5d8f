#pragma once
// An event handler given to or taken from a component: the form's event and the unit's text,
// both as they were before and after, as one undoable change.

#include "host/designer/undohistory.h"

#include <string>

namespace host {

class TFormDesigner;

class THandlerChange : public TUndoAction {
public:
    struct TState {
        std::string Handler;
        std::string Source;
    };
    // component: empty for the root.
    THandlerChange(TFormDesigner& designer, std::string component, std::string event, TState before,
                   TState after)
        : FDesigner(&designer), FComponent(std::move(component)), FEvent(std::move(event)),
          FBefore(std::move(before)), FAfter(std::move(after)) {}

    void Undo() override { Apply(FBefore); }
    void Redo() override { Apply(FAfter); }
    bool Involves(const TFormDesigner* designer) const override { return designer == FDesigner; }
    std::size_t Bytes() const override;

private:
    void Apply(const TState& state);
    TFormDesigner* FDesigner;
    std::string FComponent;
    std::string FEvent;
    TState FBefore, FAfter;
};

} // namespace host
