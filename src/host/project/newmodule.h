#pragma once
// What File|New Form and File|New Data Module make: the next free unit name of the project's
// folder (Unit2.pas, ...), a root named like it (Form2, DataModule2) and the unit's text as the
// original IDE's template writes it. Nothing is written until the module is saved.

#include "host/project/project.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class TComponent;

namespace host {

struct TNewModule {
    TProjectUnit Unit;
    std::unique_ptr<TComponent> Root;
    std::string Source;
};

// taken tells whether a unit file name or root name is in use already (an open module's, a
// file on disk's, a project unit's).
TNewModule MakeNewModule(bool dataModule, const std::filesystem::path& folder,
                         const std::function<bool(const std::string& name)>& taken);

} // namespace host
