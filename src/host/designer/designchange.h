#pragma once
// The designer's kinds of undoable change (see undohistory.h): property values of one
// component, a rename, and components that came or went. Each finds its components by name in
// its designer's root when it is undone or redone.

#include "host/designer/undohistory.h"

#include "formtext/formdoc.h"
#include "platform/windows/wintypes.h"

#include <memory>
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

// Captures each change and records those that changed something as one undo step; the
// designer hears one modification when any did. The list is emptied.
void RecordPropertyChanges(TFormDesigner& designer,
                           std::vector<std::unique_ptr<TPropertyChange>>& changes);

// The bounds of the controls a change of one control moved without being told: its siblings,
// which its parent lays out again with it (an alignment), and its own controls (anchors). Take
// it before the change, Capture after. Without aligning, the siblings are left out: a parent
// lays them out again only for a control that is aligned or becomes so, and taking every
// sibling of each new control of an add would make the add cost the square of its size.
class TBoundsChange : public TUndoAction {
public:
    TBoundsChange(TFormDesigner& designer, const TControl* changed, bool aligning = true);
    // False when none of them moved.
    bool Capture();
    void Undo() override { Apply(false); }
    void Redo() override { Apply(true); }
    bool Involves(const TFormDesigner* designer) const override { return designer == FDesigner; }
    std::size_t Bytes() const override;

private:
    struct TMoved {
        TControl* Control; // until Capture
        std::string Name;
        TRect Before, After;
    };
    void Apply(bool after);
    TFormDesigner* FDesigner;
    std::vector<TMoved> FControls;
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

// Components created (Created) or deleted: undoing a creation deletes them, keeping one
// form-file text of them all, their parents and places among their siblings; redoing builds
// them again from it in one go.
class TPresenceChange : public TUndoAction {
public:
    enum TKind { Created, Deleted };
    TPresenceChange(TFormDesigner& designer, TKind kind) : FDesigner(&designer), FKind(kind) {}
    // The component, known by its name from the end of the step on. A deletion, once each of
    // its components is added, calls Remove to take them away.
    void Add(TComponent* component);
    // Takes the components away, keeping what brings them back.
    void Remove();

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
        // The component until the step ends (a creation: the step may still rename it) or
        // until it is taken away (a deletion).
        TComponent* Made = nullptr;
        std::string Name;
        // Whether it has an object of its own in the text: false for one that another of
        // them holds (a control in a panel made in the same step), which is written inside.
        bool Outer = true;
        std::string Parent; // empty: the root, or no parent (a non-visual component)
        int ZIndex = -1;    // among the parent's controls of its kind, as it went
        int TabOrder = -1;  // a window's, while all of them were there
        // A field taken away alone: the dataset whose field list it was in, and its place there.
        std::string DataSet;
        int FieldIndex = -1;
    };
    void Restore();

    TFormDesigner* FDesigner;
    TKind FKind;
    std::vector<TKept> FKept;
    std::string FText; // while they are away: the objects of the outer ones, in order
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

// The persistent fields of a dataset put in another order.
class TFieldOrderChange : public TUndoAction {
public:
    TFieldOrderChange(TFormDesigner& designer, std::string dataset, std::vector<std::string> before,
                      std::vector<std::string> after)
        : FDesigner(&designer), FDataSet(std::move(dataset)), FBefore(std::move(before)),
          FAfter(std::move(after)) {}
    void Undo() override { Apply(FBefore); }
    void Redo() override { Apply(FAfter); }
    bool Involves(const TFormDesigner* designer) const override { return designer == FDesigner; }
    std::size_t Bytes() const override;

private:
    void Apply(const std::vector<std::string>& order);
    TFormDesigner* FDesigner;
    std::string FDataSet;
    std::vector<std::string> FBefore, FAfter; // the fields' component names
};

} // namespace host
