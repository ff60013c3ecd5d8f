#pragma once
// The designer's kinds of undoable change (see undohistory.h): property values of one
// component, a rename, and components that came or went. Each finds its components by name in
// its designer's root when it is undone or redone.

#include "host/designer/undohistory.h"

#include "formtext/formdoc.h"

#include <optional>
#include <string>
#include <vector>

class TComponent;
class TControl;

namespace host {

class TFormDesigner;

// The values of one component's streamed properties that changed: taken before the change
// (construction) and after it (Capture), keeping only the properties whose value differs.
class TPropertyChange : public TUndoAction {
public:
    TPropertyChange(TFormDesigner& designer, TComponent* component);
    // False when no property changed (nothing worth a step).
    bool Capture();

    void Undo() override { Apply(false); }
    void Redo() override { Apply(true); }
    bool Involves(const TFormDesigner* designer) const override { return designer == FDesigner; }
    std::size_t Bytes() const override;

    struct TValue {
        std::string Bytes;              // for telling values apart
        std::optional<FormValue> Value; // none: a reference to nothing
    };
    struct TChanged {
        std::string Name; // dotted: "Font.Size"
        TValue Before;
        TValue After;
    };
    const std::vector<TChanged>& Changed() const { return FChanged; }

private:
    struct TTaken {
        std::string Name;
        TValue Value;
    };
    std::vector<TTaken> Take(TComponent* component) const;
    void Apply(bool after);

    TFormDesigner* FDesigner;
    TComponent* FComponent; // between construction and Capture only
    std::string FName;      // empty for the root
    std::vector<TTaken> FBefore;
    std::vector<TChanged> FChanged;
};

class TRenameChange : public TUndoAction {
public:
    TRenameChange(TFormDesigner& designer, std::string oldName, std::string newName)
        : FDesigner(&designer), FOld(std::move(oldName)), FNew(std::move(newName)) {}
    void Undo() override { Rename(FNew, FOld); }
    void Redo() override { Rename(FOld, FNew); }
    bool Involves(const TFormDesigner* designer) const override { return designer == FDesigner; }
    std::size_t Bytes() const override { return sizeof(*this) + FOld.size() + FNew.size(); }

private:
    void Rename(const std::string& from, const std::string& to);
    TFormDesigner* FDesigner;
    std::string FOld, FNew;
};

// Components created (Created) or deleted: undoing a creation deletes them, keeping their
// form-file text, parent and place among their siblings; redoing builds them again from it.
class TPresenceChange : public TUndoAction {
public:
    enum TKind { Created, Deleted };
    // For Deleted, call Keep for each component before it goes.
    TPresenceChange(TFormDesigner& designer, TKind kind) : FDesigner(&designer), FKind(kind) {}
    // Created: the component's name; Deleted: also its text and place, taken now.
    void Add(TComponent* component);

    void Undo() override {
        if (FKind == Created)
            Remove();
        else
            Restore();
    }
    void Redo() override {
        if (FKind == Created)
            Restore();
        else
            Remove();
    }
    bool Involves(const TFormDesigner* designer) const override { return designer == FDesigner; }
    std::size_t Bytes() const override;
    void Settle() override;
    // Takes over the creations that follow in the same designer.
    bool Absorb(TUndoAction& next) override;
    // The components by name, in the order added.
    std::vector<std::string> Names() const;

private:
    struct TKept {
        // Created: the component until the step ends, as the step may still rename it.
        TComponent* Made = nullptr;
        std::string Name;
        std::string Parent; // empty: the root, or no parent (a non-visual component)
        int ZIndex = -1;    // among the parent's controls
        std::string Text;
    };
    void Take(TKept& kept, TComponent* component);
    void Remove();
    void Restore();

    TFormDesigner* FDesigner;
    TKind FKind;
    std::vector<TKept> FKept;
};

} // namespace host

namespace host {

// A control brought to the front or sent to the back among its siblings.
class TZOrderChange : public TUndoAction {
public:
    // Call before the control moves in the z-order.
    TZOrderChange(TFormDesigner& designer, TControl* control);
    // Call after it moved; false when its place did not change.
    bool Capture();
    void Undo() override { Place(FBefore); }
    void Redo() override { Place(FAfter); }
    bool Involves(const TFormDesigner* designer) const override { return designer == FDesigner; }
    std::size_t Bytes() const override { return sizeof(*this) + FName.size(); }

private:
    void Place(int index);
    TFormDesigner* FDesigner;
    TControl* FControl; // until Capture
    std::string FName;
    int FBefore = -1;
    int FAfter = -1;
};

} // namespace host
