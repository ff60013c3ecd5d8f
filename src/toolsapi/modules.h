#pragma once
// Modules open in the IDE, their editors, and the notifiers that follow one module.

#include "toolsapi/components.h"
#include "toolsapi/intf.h"

#include <string>

class TComponent;

// What a module tells its notifiers.
enum TNotifyCode {
    ncModuleDeleted = 0,
    ncModuleRenamed = 1,
    ncEditorModified = 2,
    ncFormModified = 3,
    ncEditorSelected = 4,
    ncFormSelected = 5,
    ncBeforeSave = 6,
    ncAfterSave = 7,
    ncFormSaving = 8,
    ncProjResModified = 9,
};

// An add-in's listener on one module. Created by the add-in with one reference, its own; the
// IDE adds none when it is registered.
class TIModuleNotifier : public TInterface {
public:
    // On ncModuleDeleted the module is going; a notifier may unregister and free itself inside
    // this call.
    virtual void Notify(TNotifyCode NotifyCode) = 0;
    virtual void ComponentRenamed(TComponent* Component, const std::string& OldName,
                                  const std::string& NewName) = 0;
};

// The source editor of a module.
class TIEditorInterface : public TInterface {
public:
    // The module's file name, following renames; empty once the module has closed.
    virtual std::string FileName() = 0;
};

// One module open in the IDE. The IDE hands out the same object for the same module for as long
// as the module is open; once it has closed the interface answers with none and false.
class TIModuleInterface : public TInterface {
public:
    virtual IntfPtr<TIEditorInterface> GetEditorInterface() = 0;
    // None for a unit without form.
    virtual IntfPtr<TIFormInterface> GetFormInterface() = 0;
    // False when the module refuses the notifier. Registering one that is registered already
    // succeeds and changes nothing.
    virtual bool AddNotifier(TIModuleNotifier* Notifier) = 0;
    virtual bool RemoveNotifier(TIModuleNotifier* Notifier) = 0;
};
