// The platform's classes that form files and the component palette find by name.

#include "platform/classes/component.h"
#include "platform/classes/strings.h"
#include "platform/controls/registration.h"
#include "platform/db/dbreg.h"

void RegisterStandardClasses() {
    RegisterClasses({TPersistent::ClassInfo(), TComponent::ClassInfo(), TStrings::ClassInfo(),
                     TStringList::ClassInfo()});
    RegisterDbClasses();
    RegisterControlClasses();
}
