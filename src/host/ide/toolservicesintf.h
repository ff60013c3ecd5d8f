/*
 * Declares the object through which add-ins reach the project, palette, modules and menu of a
 * TIde, which it refers to only until Detach.
 */
#pragma once
// The IDE's ToolServices object.

#include "host/project/hosted.h"

#include "toolsapi/toolservices.h"

namespace host {

class TIde;

class TToolServicesIntf : public THosted<TIToolServices> {
public:
    explicit TToolServicesIntf(TIde* ide) : FIde(ide) {}
    void Detach() { FIde = nullptr; }

    bool EnumProjectUnits(TProjectEnumProc EnumProc, void* Param) override;
    int GetModuleCount() override;
    // ModIndex runs from 0 to GetModuleCount() - 1; outside that the count is 0.
    int GetComponentCount(int ModIndex) override;
    std::string GetComponentName(int ModIndex, int CompIndex) override;
    IntfPtr<TIModuleInterface> GetModuleInterface(const std::string& FileName) override;
    IntfPtr<TIMainMenuIntf> GetMainMenu() override;
    bool AddNotifier(TIAddInNotifier* AddInNotifier) override;
    bool RemoveNotifier(TIAddInNotifier* AddInNotifier) override;
    std::string GetModuleName(int ModIndex) override;

private:
    // Not owned; null once detached.
    TIde* FIde;
};

} // namespace host
