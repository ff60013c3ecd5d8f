#include "addin/fieldlist/addbuilder.h"

#include "addin/fieldlist/classas.h"
#include "addin/settings/flddeft.h"

#include "platform/classes/typinfo.h"
#include "platform/controls/control.h"
#include "platform/controls/font.h"

TControl* TAddBuilder::Control(int StepIndex) const {
    return ClassAs<TControl>(Component(StepIndex));
}

const TAddBuilder::TClassFacts& TAddBuilder::FactsOf(TClass Class) {
    for (const TClassFacts& facts : FFacts)
        if (facts.Class == Class)
            return facts;
    TClassFacts facts;
    facts.Class = Class;
    if (const TPropInfo* font = GetPropInfo(Class, "Font"); font && font->Kind() == tkClass)
        facts.Font = font;
    if (const TPropInfo* caption = GetPropInfo(Class, "Caption"); caption && caption->Writable())
        facts.Caption = caption;
    facts.LookupCapable = IsLookupClass(Class);
    FFacts.push_back(facts);
    return FFacts.back();
}

TFont* TAddBuilder::FontOf(int StepIndex) {
    TObject* component = Component(StepIndex);
    if (!component)
        return nullptr;
    const TPropInfo* font = FactsOf(component->ClassType()).Font;
    return font ? ClassAs<TFont>(GetObjectProp(component, font)) : nullptr;
}

bool TAddBuilder::LookupCapable(TClass Class) {
    return FactsOf(Class).LookupCapable;
}
