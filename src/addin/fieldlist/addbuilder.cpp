#include "addin/fieldlist/addbuilder.h"

#include "addin/fieldlist/classas.h"

#include "platform/classes/typinfo.h"
#include "platform/controls/control.h"
#include "platform/controls/font.h"

TControl* TAddBuilder::Control(int StepIndex) const {
    return ClassAs<TControl>(Component(StepIndex));
}

TFont* TAddBuilder::FontOf(int StepIndex) const {
    TObject* component = Component(StepIndex);
    if (!component)
        return nullptr;
    const TPropInfo* prop = GetPropInfo(component, "Font");
    if (!prop || prop->Kind() != tkClass)
        return nullptr;
    return ClassAs<TFont>(GetObjectProp(component, prop));
}
