#pragma once
// The stand-in IDE refusing notifiers when a test says so, as a real IDE may: how tests reach
// the add-in's and the IDE's paths for a registration that fails.

#include "host/ide/ide.h"
#include "host/project/module.h"

#include <set>

namespace hosttest {

class TRefusingIde : public host::TIde {
public:
    using host::TIde::TIde;

    // Tools notifiers registered with the IDE itself.
    bool RefuseToolsNotifiers = false;
    // The modules whose notifier adds are refused.
    std::set<const host::TModule*> RefusingModules;

    bool AcceptsNotifier(const host::TModule* module) const override {
        return module ? !RefusingModules.contains(module) : !RefuseToolsNotifiers;
    }
};

} // namespace hosttest
