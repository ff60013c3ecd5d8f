#pragma once
// Module tracking: one notifier per module open in the IDE, kept by the single tools notifier,
// so that the field list window can offer the open forms and data modules, follow the form that
// is active in the designer, and reach each module's form and root component.

#include "toolsapi/components.h"
#include "toolsapi/experts.h"
#include "toolsapi/modules.h"

#include <string>
#include <unordered_map>
#include <vector>

class TComponent;
class TFormNotifier;

// The tools notifier's notifiers, in insertion order: exactly those whose Inserted is set. A
// plain pointer list that adds no reference, yet owns its notifiers: destroying it frees them,
// last first, each one taking itself out of the list as it goes.
class TFormNotifierList {
public:
    TFormNotifierList() = default;
    ~TFormNotifierList();
    TFormNotifierList(const TFormNotifierList&) = delete;
    TFormNotifierList& operator=(const TFormNotifierList&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    // Raises EListError for an index out of range.
    TFormNotifier* Items(int Index) const;
    TFormNotifier* operator[](int Index) const { return Items(Index); }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }
    int IndexOf(const TFormNotifier* Notifier) const;
    bool Contains(const TFormNotifier* Notifier) const { return FModuleOf.contains(Notifier); }
    void Add(TFormNotifier* Notifier);
    void Remove(const TFormNotifier* Notifier);
    // Frees every notifier, last first.
    void FreeAll();

    // The index of the first entry whose module interface is the very object the notifier's
    // is; -1 when none is, or the notifier has none.
    int FindModuleInterface(TFormNotifier* Notifier) const;

private:
    std::vector<TFormNotifier*> FItems;
    // What each entry's module interface was when it joined (none for one that had none), and
    // how many entries joined with each: a module that no entry tracks, the usual answer when
    // a project opens, is told without asking every entry.
    struct TJoined {
        const TIModuleInterface* Module;
        int Times; // a notifier may be in the list more than once
    };
    std::unordered_map<const TFormNotifier*, TJoined> FModuleOf;
    std::unordered_map<const TIModuleInterface*, int> FTracking;
    int FWithout = 0; // entries that joined without one, and may have got one since

    // One entry of the notifier has left the list.
    void Forget(const TFormNotifier* Notifier);
};

// Follows one module. Starts with one reference, its creator's; the IDE adds none when it
// registers it.
class TFormNotifier : public TIModuleNotifier {
public:
    TFormNotifier() = default;

    // On ncModuleDeleted the notifier frees itself, inside the IDE's call.
    void Notify(TNotifyCode NotifyCode) override;
    // Does nothing: FormName follows the root's name only when SetFileName runs.
    void ComponentRenamed(TComponent* Component, const std::string& OldName,
                          const std::string& NewName) override;

    // Each asks the IDE for the interfaces again while its field is none, so a missing
    // interface is asked for on every access. The references stay the notifier's.
    TIModuleInterface* GetModuleInterface();
    // The module interface the notifier holds, without asking the IDE for a missing one.
    const TIModuleInterface* ModuleInterfaceIfAny() const { return FModuleIntf.Get(); }
    TIFormInterface* GetFormInterface();
    TIEditorInterface* GetEditorInterface();
    // The root component's interface.
    TIComponentInterface* GetComponentInterface();
    // The live root component (the form or data module); none without a root interface.
    TComponent* GetComponent();

    void GetInterfaces();
    void ReleaseInterfaces();
    // Registers with the module and joins the tools notifier's list. The module interface, or
    // none when the notifier is not tracked: no tools notifier, the module is not open, or the
    // module refuses it. A module that the list tracks already gives its interface too, but the
    // notifier stays out: see IsDuplicate.
    TIModuleInterface* Insert();
    // Leaves the window, the list and the module.
    void Remove();
    void SetFileName(const std::string& Name);
    void SetFormName(const std::string& Name);
    // Insert found the module tracked by another notifier: this one is not needed.
    bool IsDuplicate() const { return !FInserted && FModuleIntf; }
    // Takes back the module box entry that SetFileName made for a duplicate, so that freeing it
    // leaves the box and the window's slots as the tracked notifier has them.
    void DiscardDuplicate();

    const std::string& FormName() const { return FFormName; }
    const std::string& FileName() const { return FFileName; }
    bool Inserted() const { return FInserted; }

protected:
    // Remove, then ReleaseInterfaces (now without Inserted, so the module reference goes too).
    ~TFormNotifier() override;

private:
    std::string FFormName;
    IntfPtr<TIModuleInterface> FModuleIntf;
    IntfPtr<TIFormInterface> FFormIntf;
    IntfPtr<TIEditorInterface> FEditorIntf;
    IntfPtr<TIComponentInterface> FRootIntf;
    bool FInserted = false;
    std::string FFileName;
};

// The one tools notifier: it hears of opened files and keeps a notifier for each module.
class TToolsNotifier : public TIAddInNotifier {
public:
    // Raises "Can create only one instance of TToolsNotifier" while TlNotif is set. Otherwise
    // sets TlNotif and tracks every unit of the open project that is open as a module.
    TToolsNotifier();

    // fnFileOpened tracks the file; every other code is ignored. Cancel is never changed.
    void FileNotification(TFileNotification NotifyCode, const std::string& FileName,
                          bool& Cancel) override;
    void EventNotification(TEventNotification NotifyCode, bool& Cancel) override;

    void AddUnits();
    // The first notifier in list order whose FormName is Name exactly (case counts); none, also
    // while TlNotif is none.
    static TFormNotifier* FindFormNotifier(const std::string& Name);

    TFormNotifierList Notifiers;

protected:
    // Destroys every tracked notifier, then clears TlNotif.
    ~TToolsNotifier() override;

private:
    // The tracking step for one file.
    void TrackFile(const std::string& FileName);
};

// The tools notifier while it exists, else none.
extern TToolsNotifier* TlNotif;
