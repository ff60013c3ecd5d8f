/*
 * Walks the component names that the IDE's tool services report and keeps those whose registered
 * class fits; the result is built afresh on each call.
 */
#include "addin/dialogs/palcls.h"

#include "toolsapi/toolservices.h"

std::vector<TPaletteClass> PaletteClasses(TClass Ancestor) {
    std::vector<TPaletteClass> found;
    if (!ToolServices)
        return found;
    const int modules = ToolServices->GetModuleCount();
    for (int i = 0; i < modules; ++i) {
        const int components = ToolServices->GetComponentCount(i);
        for (int j = 0; j < components; ++j) {
            std::string name = ToolServices->GetComponentName(i, j);
            TClass cls = GetClass(name);
            // The class lookup comes first because this push moves name away.
            if (cls && cls->InheritsFrom(Ancestor))
                found.push_back({std::move(name), cls});
        }
    }
    return found;
}
