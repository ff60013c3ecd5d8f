#pragma once
// Components as form-file text, and back: what the clipboard holds, and what an undo step keeps
// of the components it created or deleted. The text is a run of objects, one after the other,
// each with the objects it holds inside (a panel's controls, a dataset's fields), written as
// the form file writes them.

#include "formtext/formdoc.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TComponent;
class TWinControl;

namespace host::componenttext {

// The objects of the components (and of everything each one holds inside), in the order given.
// A component held inside another one of the list is written inside it only. References name
// components of root by their name, others as "Module.Name".
std::string Write(std::span<TComponent* const> components, const TComponent& root,
                  FormFlavour flavour = FormFlavour::Delphi);

// One component's object as Write gives it, made as a form document and written by the form
// writer: what Write does itself for the usual components, written straight into text.
std::string WriteThroughDocument(TComponent* component, const TComponent& root,
                                 FormFlavour flavour = FormFlavour::Delphi);

// The components of the list that no other one of it holds inside, in order: those that
// Write gives an object of their own.
std::vector<TComponent*> Outermost(std::span<TComponent* const> components, const TComponent& root);

// What a component holds inside its object: a windowed control's controls, a dataset's fields,
// a menu's or item's items; only components that root owns.
std::vector<TComponent*> Inside(TComponent* component, const TComponent& root);

// Where components read from text go, and how their names are found.
struct TBuildPlace {
    TComponent* Root = nullptr;
    // The container of the top-level controls of the text; none: the root, when it takes
    // controls.
    TWinControl* Parent = nullptr;
    // Give a new name to a component whose name the root already has (Button1 -> Button2), as
    // a paste does; else such a clash raises EComponentError and nothing is built.
    bool RenameClashes = false;
    // Whether a name counts as taken besides the root's own components (the names of the
    // forms the root shares names with); none: only the root's.
    std::function<bool(const std::string&)> NameTaken;
    // The root of another open module by its name, for references to its components.
    std::function<TComponent*(std::string_view)> FindModuleRoot;
    // When not empty: the container of each top-level object of the text in turn, by name,
    // looked up as the object is built, so that it may be one built before it from the same
    // text; an empty name stands for Parent. A name not found raises EComponentError.
    std::vector<std::string> TopParents;
};

// Builds the components of the text's objects in root and returns the top-level ones. Raises
// EFormReadError for text that does not read, EReadError for a class that is not registered,
// EComponentError for a name clash: nothing is left built then.
std::vector<TComponent*> Build(std::string_view text, const TBuildPlace& place);

} // namespace host::componenttext
