#pragma once
// Published properties as a form file holds them: a value read from the file set through the
// property tables, and the streamed properties of a live object visited leaf by leaf, each with
// its value as the file writes it.
//
// A leaf is a property that has a value of its own in the file: an ordinal, string, float or
// variant property with a setter; a reference to a component (DataSource = dsOrders); or the
// lines of a string list (SQL.Strings). Properties of an owned object (Font) are the leaves of
// that object under a dotted name (Font.Name). Events and Name are not leaves: the file's
// header names the component, and handlers are kept by name in the document.

#include "formtext/formdoc.h"

#include "platform/classes/typinfo.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

class TComponent;

namespace formprops {

// Collection: a collection property itself, its items written whole.
enum class TLeafKind : uint8_t { Ordinal, String, Float, Variant, Reference, Lines, Collection };

struct TLeaf {
    TObject* Holder;       // the object whose property it is: the component or an owned object
    const TPropInfo* Prop; // Lines: the string-list property itself
    TLeafKind Kind;
    bool Stored; // false when the property, or one it is reached through, is not stored
    std::span<const TPropInfo* const> Path; // from the component's property down to Prop
    uint64_t Key;                           // identifies the path among the component's leaves
};

// Visits the component's leaves in declaration order, inherited properties first, owned objects
// depth first, whatever their values. The leaf, its path included, is valid during the call.
void WalkLeaves(TComponent* component, const std::function<void(const TLeaf&)>& visit);
// As WalkLeaves, but only the leaves that are stored now: nothing below a property that is not
// stored is visited, so that a writer does not walk a font that follows its parent's.
void WalkStoredLeaves(TComponent* component, const std::function<void(const TLeaf&)>& visit);

// "Font.Name", "SQL.Strings".
std::string DottedName(const TLeaf& leaf);

// Whether the leaf's value is its default, so that the file leaves it out. A reference's
// default is none; a string list's is no lines.
bool IsDefault(const TLeaf& leaf);

// The leaf's value as bytes, appended to out, for telling whether it changed: two values of a
// leaf give the same bytes exactly when they are equal. A reference is its text (see
// ReferenceText), which the caller passes.
void AppendValueBytes(const TLeaf& leaf, std::string_view referenceText, std::string& out);
uint64_t HashText(std::string_view text);

// The leaf's value as the original IDE writes it: an identifier for enumerations, Booleans and
// the named integers (clBtnFace), a set, a string, a number, a list of strings.
FormValue ValueOf(const TLeaf& leaf, std::string_view referenceText = {});

// How the file of the module whose root is `root` names a component: by its name for one of
// this module, the root included, and as "Root.Name" for one of another module.
std::string ReferenceText(const TComponent* target, const TComponent* root);

// The object and property that a dotted name leads to from instance: "Font.Name" leads to the
// font's Name. Lines is set for "X.Strings" on a string-list property X.
struct TTarget {
    TObject* Holder = nullptr;
    const TPropInfo* Prop = nullptr;
    bool Lines = false;
};
TTarget Resolve(TObject* instance, std::string_view dottedName);

enum class TApplied : uint8_t { Done, Reference, NotApplied };

// Sets the property that the dotted name leads to from the value read. Reference: the value
// names a component, to be looked up once every component exists (target says where). A value
// that does not fit the property, or that its setter refuses, leaves it NotApplied: the
// document keeps what was read either way. codePage: that of the object's 8-bit strings
// (FormCodePageOf), 0 when none is known.
TApplied Apply(TObject* instance, std::string_view dottedName, const FormValue& value,
               FormFlavour flavour, TTarget& target, int codePage = 0);

} // namespace formprops
