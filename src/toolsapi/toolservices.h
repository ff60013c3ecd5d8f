#pragma once
// ToolServices: the IDE's services to an add-in, and the entry to everything else it offers.

#include "toolsapi/experts.h"
#include "toolsapi/intf.h"
#include "toolsapi/menus.h"
#include "toolsapi/modules.h"

#include <string>

// Called once per unit of the open project; returning false stops the walk. UnitName and
// FormName are the unit's name and its form's name (empty for a unit without form).
using TProjectEnumProc = bool (*)(void* Param, const std::string& FileName,
                                  const std::string& UnitName, const std::string& FormName);

class TIToolServices : public TInterface {
public:
    // Walks the units of the open project in project order; false when there is no project.
    virtual bool EnumProjectUnits(TProjectEnumProc EnumProc, void* Param) = 0;
    // The component palette, as library modules (its pages) of components (class names).
    virtual int GetModuleCount() = 0;
    virtual int GetComponentCount(int ModIndex) = 0;
    // Empty when either index is out of range.
    virtual std::string GetComponentName(int ModIndex, int CompIndex) = 0;
    // The module open under that file name (relative names count from the project's folder);
    // none when the IDE has no such module open.
    virtual IntfPtr<TIModuleInterface> GetModuleInterface(const std::string& FileName) = 0;
    virtual IntfPtr<TIMainMenuIntf> GetMainMenu() = 0;
    // False when the IDE refuses the notifier. Registering one that is registered already
    // succeeds and changes nothing.
    virtual bool AddNotifier(TIAddInNotifier* AddInNotifier) = 0;
    virtual bool RemoveNotifier(TIAddInNotifier* AddInNotifier) = 0;

    // The name of a library module (a palette page); empty when out of range.
    virtual std::string GetModuleName(int ModIndex) = 0;
};

// The IDE's services. Set by the IDE; none outside it.
extern TIToolServices* ToolServices;
