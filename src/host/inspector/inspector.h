#pragma once
// The Object Inspector: it shows what the active designer has selected, and the published
// properties of the first selected object, as text.

#include "platform/rtl/exceptions.h"

#include <string>
#include <utility>
#include <vector>

class TComponent;

namespace host {

class TIdeSite;
class TFormDesigner;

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
};

ZV_DECLARE_EXCEPTION(EPropertyError, Exception);

// A property's value as the inspector writes it.
std::string PropertyText(TComponent* component, const std::string& name);

} // namespace host
