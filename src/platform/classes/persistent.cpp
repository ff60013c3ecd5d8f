#include "platform/classes/persistent.h"

#include "platform/classes/changegeneration.h"

#include "platform/classes/published.h"
#include "platform/rtl/exceptions.h"

ZV_IMPLEMENT_CLASS(TPersistent)

void TPersistent::NoteShownChange() const {
    if (FShownBy)
        NoteDamage(FShownBy);
}

void TPersistent::Assign(TPersistent* Source) {
    if (Source) {
        Source->AssignTo(this);
        return;
    }
    // With no source, this object is the target the message names.
    AssignTo(nullptr);
}

void TPersistent::AssignTo(TPersistent* Dest) {
    const std::string from = "nil";
    throw EConvertError("Cannot assign a " + (Dest ? ClassName() : from) + " to a " +
                        (Dest ? Dest->ClassName() : ClassName()));
}

bool TPersistent::ReadDefinedData(std::string_view, std::string) {
    return false;
}

bool TPersistent::ReadDefinedValues(std::string_view, const std::vector<std::string>&) {
    return false;
}
