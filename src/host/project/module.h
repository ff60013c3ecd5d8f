#pragma once
// A module: a file the IDE has open, with its editor and, when it has a form, its designer.

#include "host/project/hosted.h"
#include "host/project/notifierlist.h"
#include "host/project/project.h"

#include "toolsapi/modules.h"

#include "platform/classes/changegeneration.h"
#include "platform/classes/persistent.h"

#include <functional>
#include <memory>
#include <string>

class TComponent;

namespace host {

class TIde;
class TIdeSite;
class TFormDesigner;
class TModuleIntf;
class TEditorIntf;

class TModule {
public:
    // Takes the root component of the module's form (none for a unit without form).
    TModule(TIdeSite& ide, TProjectUnit unit, std::unique_ptr<TComponent> root);
    // The interfaces handed out for it stay valid to release, answering with none.
    ~TModule();
    TModule(const TModule&) = delete;
    TModule& operator=(const TModule&) = delete;

    TIdeSite& Ide() const { return FIde; }
    const TProjectUnit& Unit() const { return FUnit; }
    const std::filesystem::path& FileName() const { return FUnit.FileName; }
    // The form or data module; none for a unit without form.
    TComponent* Root() const { return FRoot.get(); }
    TFormDesigner* Designer() const { return FDesigner.get(); }
    // The unit's text as read when the module opened; empty for a module built in code.
    const std::string& Source() const { return FSource; }
    // The unit's methods are what the Object Inspector offers the form's events: its root
    // looks different.
    void SetSource(std::string text) {
        if (ChangeField(FSource, std::move(text)))
            NoteDamage(FRoot.get());
    }
    // Whether the designer changed the module since it was opened or saved: what closing it
    // asks about.
    bool Modified() const { return FModified; }
    void SetModified(bool value) { FModified = value; }

    // The IDE's own interface objects for this module, the same for as long as it is open.
    TIModuleInterface* ModuleInterface() const;
    TIEditorInterface* EditorInterface() const;
    // None for a unit without form.
    TIFormInterface* FormInterface() const;

    // False when the IDE refuses notifiers for this module (TIdeSite::AcceptsNotifier).
    bool AddNotifier(TIModuleNotifier* notifier);
    bool RemoveNotifier(TIModuleNotifier* notifier);
    int NotifierCount() const { return FNotifiers.Count(); }

    // Tells every registered notifier; each may unregister or free itself meanwhile.
    void Notify(TNotifyCode code);
    void NotifyComponentRenamed(TComponent* component, const std::string& oldName,
                                const std::string& newName);

    // The notifiers for which belongs holds, dropped without being told: what a package left
    // registered when it is unloaded.
    int DropNotifiers(const std::function<bool(const TInterface*)>& belongs);

private:
    friend class TIde;
    void SetFileName(const std::filesystem::path& fileName);

    TIdeSite& FIde;
    TProjectUnit FUnit;
    std::unique_ptr<TComponent> FRoot;
    std::string FSource;
    std::unique_ptr<TFormDesigner> FDesigner;
    TNotifierList<TIModuleNotifier> FNotifiers;
    bool FClosing = false;
    bool FModified = false;
    TKept<TModuleIntf> FModuleIntf;
    TKept<TEditorIntf> FEditorIntf;
};

} // namespace host
