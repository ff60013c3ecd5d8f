#pragma once
// The classes of the IDE's component palette that the option dialogs offer.

#include "platform/classes/object.h"

#include <string>
#include <vector>

struct TPaletteClass {
    std::string Name; // as the palette names it
    TClass Class;
};

// The palette's components, module by module in the palette's order, whose names are registered
// classes that are Ancestor or descend from it. A name that is no registered class is passed
// over, as the IDE's class lookup finds nothing for it. Equal names stay, once per appearance.
// Empty without tool services.
std::vector<TPaletteClass> PaletteClasses(TClass Ancestor);
