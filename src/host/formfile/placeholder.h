#pragma once
// A component of a class that the stand-in does not have (TIBQuery, TDBGridEh, a frame).
// It answers to the class name of the form file and holds nothing but its name: the form
// file's object keeps its properties and its place, and the component takes no part in the
// designer beyond being owned by the form, so that names stay unique and the unit's fields
// still have their component.

#include "platform/classes/component.h"

#include <string_view>

class TPlaceholderComponent : public TComponent {
public:
    // The metaclass shared by every placeholder; its instances report their file's class.
    static TClass ClassInfo();
    // fileClass comes from PlaceholderClass.
    TPlaceholderComponent(TComponent* AOwner, TClass fileClass);
    TClass ClassType() const override { return FClass; }

private:
    TClass FClass;
};

// The metaclass standing for an unknown class of that name: a component class without
// published properties of its own and without factory, so it is neither found by GetClass nor
// offered by the palette. One per name for the life of the process, as compiled classes are.
TClass PlaceholderClass(std::string_view className);
bool IsPlaceholder(const TObject* object);
