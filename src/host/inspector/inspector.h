#pragma once
// The Object Inspector: it shows what the active designer has selected, and the published
// properties and events of the first selected object, as rows. A property is named by its path:
// "Font.Size" for a property of an object the component holds, "Anchors.akLeft" for an element
// of a set.

#include "platform/rtl/exceptions.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

class TComponent;

namespace host {

class TIdeSite;
class TFormDesigner;

enum class TInspectorPage { Properties, Events };

struct TInspectorRow {
    enum TKind {
        Text,     // typed freely
        List,     // chosen from ValueChoices (or typed, for a colour or a cursor)
        Set,      // expands into its elements
        Element,  // one element of a set: True or False
        Object,   // an object the component holds (a font): expands into its properties
        ReadOnly, // shown only
        Event,    // a handler's name
    };
    std::string Path;
    std::string Name;
    int Depth = 0;
    std::string Value;
    TKind Kind = Text;
    bool Expanded = false;
    // A List whose value may also be typed: a colour or a cursor by number, a field's name.
    bool FreeText = false;
};

class TObjectInspector {
public:
    explicit TObjectInspector(TIdeSite& ide) : FIde(ide) {}

    // The designer it follows: the active one; none when no designer is active.
    TFormDesigner* Designer() const;
    // That designer's selection, in order; empty without a designer.
    std::vector<TComponent*> Selection() const;
    // The selection as the inspector's title shows it: names joined by ", ", a component by its
    // name path ("Form1.DBEdit1") when it is not the root.
    std::string SelectionText() const;
    // The first selected object's published properties with their values as the original
    // shows them, in declaration order: colours and cursors by name (clBtnFace, crDefault),
    // enumerations by name, sets as [akLeft,akTop], components by name (Module.Name when of
    // another module), other objects as (TFont), events by handler.
    std::vector<std::pair<std::string, std::string>> Properties() const;

    // The page shown, and the rows of the first selected object on it: the properties with the
    // expanded ones' sub-properties beneath them, or the events with their handlers.
    TInspectorPage Page() const { return FPage; }
    void SetPage(TInspectorPage page) { FPage = page; }
    std::vector<TInspectorRow> Rows() const;
    // Expands or collapses a set or an object's row; EPropertyError for a row that does not.
    void SetExpanded(const std::string& path, bool expanded);
    bool Expanded(const std::string& path) const;
    // The paths expanded, upper-cased.
    const std::set<std::string>& ExpandedPaths() const { return FExpanded; }
    // What a double click on the value does: a Boolean or a set's element toggles, an
    // enumeration steps to its next value, a set or an object expands or collapses, an event
    // gets its handler (CreateHandler). EPropertyError for a value typed freely.
    void StepValue(const std::string& path);

    // The handler the first selected object's event names; empty for none.
    std::string HandlerName(const std::string& event) const;
    // The methods of the form's class that fit the event's type, for the user to choose from.
    std::vector<std::string> CompatibleMethods(const std::string& event) const;
    // The event's handler, made when it has none as both IDEs make it: named after the
    // component and the event (btnOKClick, FormCreate), declared in the form's class and given an
    // empty body in the unit. One undoable step. The handler's name.
    std::string CreateHandler(const std::string& event);
    // Makes the event of every selected object name the method: an existing one that fits, a new
    // one of a name not used yet (made as CreateHandler makes it), or none for an empty name.
    // EPropertyError for a method that does not fit, or a name that is no identifier.
    void SetHandler(const std::string& event, const std::string& method);
    // The event a double click on the component makes a handler for: OnCreate, else OnChange,
    // else OnClick, else its first; empty for one without events.
    static std::string DefaultEvent(const TComponent* component);

    // Whether the first selected object's property can be edited here: a writable string,
    // number, enumeration, Boolean, set, colour, cursor or component reference.
    bool CanEdit(const std::string& name) const;
    // The values a user chooses from for the property: enumeration names, False and True,
    // the named colours or cursors, or "" and the components it may refer to (those of every
    // open module of a fitting class). Empty for a property typed freely.
    std::vector<std::string> ValueChoices(const std::string& name) const;
    // Sets the property of every selected object from the text as the designer changes it (an
    // undoable designer change). Raises EConvertError with the property's name for a value that
    // does not convert, EPropertyError for a property that cannot be edited here.
    void SetValue(const std::string& name, const std::string& text);

private:
    TIdeSite& FIde;
    TInspectorPage FPage = TInspectorPage::Properties;
    // The paths expanded, upper-cased: they stay expanded for whatever is selected next.
    std::set<std::string> FExpanded;
    // The components a reference may name, as last offered: a grid of reference rows asks for
    // them row by row and reply by reply, and finding them walks every open module.
    struct TReferenceChoices {
        const TComponent* First = nullptr;
        const void* Wanted = nullptr;
        std::uint64_t Generation = 0;
        std::vector<TComponent*> Roots;
        std::vector<std::string> Choices;
    };
    mutable TReferenceChoices FReferenceChoices;
};

ZV_DECLARE_EXCEPTION(EPropertyError, Exception);

// A property's value as the inspector writes it.
std::string PropertyText(TComponent* component, const std::string& name);

} // namespace host
