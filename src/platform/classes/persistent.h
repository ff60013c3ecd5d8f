#pragma once

#include "platform/classes/object.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Field takes Value when it differs; true when it did. What a setter that changed something then
// tells is the setter's own (TComponent::ChangeShown tells what shows the component).
template <class T, class U> bool ChangeField(T& Field, U&& Value) {
    if (Field == Value)
        return false;
    Field = std::forward<U>(Value);
    return true;
}

class TComponent;

// An object that can copy another of its kind and be streamed through its published properties.
class TPersistent : public TObject {
    ZV_CLASS(TPersistent, TObject)

    // The component that shows this object as a part of itself (a control's lines, a shape's
    // pen): a change of the object damages it (changegeneration.h). None for an object that
    // nothing shows, or whose owner hears of its changes another way.
    TComponent* ShownBy() const { return FShownBy; }
    void SetShownBy(TComponent* Value) { FShownBy = Value; }
    // What a change of the object calls: the component that shows it is damaged.
    void NoteShownChange() const;

    // Copies Source; the default asks Source to AssignTo this, and fails when neither can.
    virtual void Assign(TPersistent* Source);
    virtual std::string GetNamePath() const { return ClassName(); }
    // Binary data that a form file holds for the object beside its published properties (a
    // picture's Data, an image list's Bitmap), as the library's DefineProperties reads it; false
    // when the object defines none of that name. Nothing writes it back: the file keeps its
    // text as read.
    virtual bool ReadDefinedData(std::string_view Name, std::string Bytes);
    // A list that a form file holds for the object the same way (a Lazarus string grid's
    // Cells): each integer as its digits, each string as its text; false as above.
    virtual bool ReadDefinedValues(std::string_view Name, const std::vector<std::string>& Values);

protected:
    virtual void AssignTo(TPersistent* Dest);

private:
    TComponent* FShownBy = nullptr;
};
