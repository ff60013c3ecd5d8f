/*
 * Answers add-ins' questions about the project, the component palette, open modules and the main
 * menu by asking the TIde. In the methods that take a ModIndex, a module is a page of the palette;
 * in GetModuleInterface it is an open file. After Detach there is no TIde, and the methods answer
 * with false, zero, an empty string or no interface.
 */
#include "host/ide/toolservicesintf.h"

#include "host/ide/ide.h"

#include "platform/classes/object.h"

namespace host {

bool TToolServicesIntf::EnumProjectUnits(TProjectEnumProc EnumProc, void* Param) {
    if (!FIde || !FIde->Project() || !EnumProc)
        return false;
    // The callback may open or close files, and with them change the project.
    const std::vector<TProjectUnit> units = FIde->Project()->Units();
    // A callback that returns false ends the enumeration early, yet the result stays true.
    for (const TProjectUnit& unit : units)
        if (!EnumProc(Param, unit.FileName.string(), unit.UnitName, unit.FormName))
            break;
    return true;
}

int TToolServicesIntf::GetModuleCount() {
    return FIde ? static_cast<int>(FIde->Palette().Pages().size()) : 0;
}

int TToolServicesIntf::GetComponentCount(int ModIndex) {
    if (!FIde || ModIndex < 0 || ModIndex >= GetModuleCount())
        return 0;
    return static_cast<int>(FIde->Palette().Pages()[static_cast<size_t>(ModIndex)].Classes.size());
}

std::string TToolServicesIntf::GetComponentName(int ModIndex, int CompIndex) {
    // GetComponentCount is 0 without a TIde or for a bad ModIndex, so this one test covers both as
    // well as CompIndex.
    if (CompIndex < 0 || CompIndex >= GetComponentCount(ModIndex))
        return {};
    const auto& page = FIde->Palette().Pages()[static_cast<size_t>(ModIndex)];
    return page.Classes[static_cast<size_t>(CompIndex)]->ClassName();
}

std::string TToolServicesIntf::GetModuleName(int ModIndex) {
    if (!FIde || ModIndex < 0 || ModIndex >= GetModuleCount())
        return {};
    return FIde->Palette().Pages()[static_cast<size_t>(ModIndex)].Name;
}

IntfPtr<TIModuleInterface> TToolServicesIntf::GetModuleInterface(const std::string& FileName) {
    if (!FIde || FileName.empty())
        return nullptr;
    TModule* module = FIde->FindModule(FileName);
    return module ? IntfPtr<TIModuleInterface>::Share(module->ModuleInterface()) : nullptr;
}

IntfPtr<TIMainMenuIntf> TToolServicesIntf::GetMainMenu() {
    return FIde ? FIde->MainMenuIntf() : nullptr;
}

bool TToolServicesIntf::AddNotifier(TIAddInNotifier* AddInNotifier) {
    return FIde && FIde->AddToolsNotifier(AddInNotifier);
}

bool TToolServicesIntf::RemoveNotifier(TIAddInNotifier* AddInNotifier) {
    return FIde && FIde->RemoveToolsNotifier(AddInNotifier);
}

} // namespace host
