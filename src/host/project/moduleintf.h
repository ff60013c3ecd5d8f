#pragma once
// The IDE's module and editor interfaces: thin views of a TModule that outlive it, answering
// with none once it has closed.

#include "host/project/hosted.h"

#include "toolsapi/modules.h"

namespace host {

class TModule;

class TModuleIntf : public THosted<TIModuleInterface> {
public:
    explicit TModuleIntf(TModule* module) : FModule(module) {}
    void Detach() { FModule = nullptr; }

    IntfPtr<TIEditorInterface> GetEditorInterface() override;
    IntfPtr<TIFormInterface> GetFormInterface() override;
    bool AddNotifier(TIModuleNotifier* Notifier) override;
    bool RemoveNotifier(TIModuleNotifier* Notifier) override;

private:
    TModule* FModule;
};

class TEditorIntf : public THosted<TIEditorInterface> {
public:
    explicit TEditorIntf(TModule* module) : FModule(module) {}
    void Detach() { FModule = nullptr; }

    std::string FileName() override;

private:
    TModule* FModule;
};

} // namespace host
