#include "addin/ide/exnotif.h"

#include "addin/fieldlist/classas.h"
#include "addin/fieldlist/fldsxprt.h"

#include "platform/classes/component.h"
#include "platform/controls/controlitems.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "toolsapi/toolservices.h"

#include <algorithm>

TToolsNotifier* TlNotif = nullptr;

namespace {

// The first module box item that is exactly Name goes, if there is one.
void DeleteModuleItem(const std::string& Name) {
    // Remove and SetFormName come here with an empty name when the notifier never got a form name.
    if (Name.empty())
        return; // the box never holds an empty name (SetFormName adds none)
    TStrings* items = frFieldList->ModuleItems();
    int i = 0;
    // The box is sorted and only ever added to: the items equal to Name but for case start
    // where a binary search puts it, so a module that closes is not sought among all others.
    auto* sorted = dynamic_cast<TControlItems*>(items);
    if (sorted && !sorted->Sorted())
        sorted = nullptr;
    if (sorted) {
        int count = items->Count();
        // Narrows to the first item not below Name. With Form1, Form2, Form3, Form4 and Name
        // Form3: half is 2 and item 2 is not below, so count becomes 2; half is 1 and item 1 is
        // below, so i becomes 2 and count 0. The scan starts at 2.
        while (count > 0) {
            const int half = count / 2;
            if (AnsiCompareText(items->Strings(i + half), Name) < 0) {
                i += half + 1;
                count -= half + 1;
            } else {
                count = half;
            }
        }
    }
    // In an unsorted box i is still 0 and the whole box is scanned. In a sorted one the scan
    // passes over items that differ from Name only in case, since only an exact match may go.
    for (; i < items->Count(); ++i) {
        if (items->Strings(i) == Name) {
            items->Delete(i);
            return;
        }
        if (sorted && AnsiCompareText(items->Strings(i), Name) != 0)
            return;
    }
}

} // namespace

// TFormNotifierList -----------------------------------------------------------------------

TFormNotifierList::~TFormNotifierList() {
    FreeAll();
}

TFormNotifier* TFormNotifierList::Items(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return FItems[static_cast<size_t>(Index)];
}

int TFormNotifierList::IndexOf(const TFormNotifier* Notifier) const {
    auto it = std::find(FItems.begin(), FItems.end(), Notifier);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TFormNotifierList::Add(TFormNotifier* Notifier) {
    FItems.push_back(Notifier);
    const TIModuleInterface* module = Notifier->ModuleInterfaceIfAny();
    // A notifier already in the list keeps the record of its first joining, as emplace leaves an
    // existing entry alone. Times starts at 0 and the next line counts this entry, so only the
    // first one reaches the module counts.
    auto [joined, first] = FModuleOf.emplace(Notifier, TJoined{module, 0});
    if (++joined->second.Times > 1)
        return;
    if (module)
        ++FTracking[module];
    else
        ++FWithout;
}

void TFormNotifierList::Forget(const TFormNotifier* Notifier) {
    auto joined = FModuleOf.find(Notifier);
    if (joined == FModuleOf.end() || --joined->second.Times > 0)
        return;
    // Uses the module recorded on joining, not the one held now: a notifier that joined without a
    // module may have got one since, and the counts must be undone just as Add made them.
    if (const TIModuleInterface* module = joined->second.Module) {
        // A count of zero is erased, because FindModuleInterface only asks whether the key is
        // present.
        if (--FTracking[module] == 0)
            FTracking.erase(module);
    } else {
        --FWithout;
    }
    FModuleOf.erase(joined);
}

void TFormNotifierList::Remove(const TFormNotifier* Notifier) {
    auto joined = FModuleOf.find(Notifier);
    if (joined == FModuleOf.end())
        return;
    // The first entry goes. Modules mostly close last opened first, so an entry that is in the
    // list once is sought from the end.
    if (joined->second.Times == 1)
        FItems.erase(std::prev(std::find(FItems.rbegin(), FItems.rend(), Notifier).base()));
    else
        FItems.erase(std::find(FItems.begin(), FItems.end(), Notifier));
    Forget(Notifier);
}

void TFormNotifierList::FreeAll() {
    while (!FItems.empty()) {
        TFormNotifier* last = FItems.back();
        const size_t before = FItems.size();
        // Freeing the last reference runs the destructor, whose Remove takes the entry out of
        // FItems. The list therefore changes during this call, and no iterator may be held across
        // it.
        last->Free();
        // One that someone else still holds a reference to stays alive, and in the list;
        // it is let go of, so that the walk ends.
        if (FItems.size() == before && FItems.back() == last) {
            FItems.pop_back();
            Forget(last);
        }
    }
}

int TFormNotifierList::FindModuleInterface(TFormNotifier* Notifier) const {
    TIModuleInterface* wanted = Notifier->GetModuleInterface();
    if (!wanted)
        return -1;
    // Entries keep the module interface they joined with while they are in the list.
    if (FWithout == 0 && !FTracking.contains(wanted))
        return -1;
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->GetModuleInterface() == wanted)
            return static_cast<int>(i);
    return -1;
}

// TFormNotifier ----------------------------------------------------------------------------

TFormNotifier::~TFormNotifier() {
    // Has to run while FModuleIntf is still held, since leaving the list and the module both
    // depend on it.
    Remove();
    ReleaseInterfaces();
}

void TFormNotifier::Notify(TNotifyCode NotifyCode) {
    switch (NotifyCode) {
    case ncModuleDeleted:
        Free(); // this notifier is gone from here on
        return;
    case ncModuleRenamed:
        // A module without editor interface leaves the notifier as it is.
        if (FEditorIntf)
            SetFileName(FEditorIntf->FileName());
        return;
    case ncFormModified:
        if (frFieldList && frFieldList->GetDsNotifier() == this)
            frFieldList->SetChanged();
        // A control of the designed form may have been bound, unbound, renamed or deleted.
        if (frFieldList && frFieldList->GetSelNotifier() == this)
            frFieldList->BoundMarksChanged();
        return;
    case ncFormSelected:
        if (frFieldList)
            frFieldList->SetSelNotifier(this);
        return;
    default:
        return;
    }
}

void TFormNotifier::ComponentRenamed(TComponent*, const std::string&, const std::string&) {}

TIModuleInterface* TFormNotifier::GetModuleInterface() {
    if (!FModuleIntf)
        GetInterfaces();
    return FModuleIntf.Get();
}

TIFormInterface* TFormNotifier::GetFormInterface() {
    if (!FFormIntf)
        GetInterfaces();
    return FFormIntf.Get();
}

TIEditorInterface* TFormNotifier::GetEditorInterface() {
    if (!FEditorIntf)
        GetInterfaces();
    return FEditorIntf.Get();
}

TIComponentInterface* TFormNotifier::GetComponentInterface() {
    if (!FRootIntf)
        GetInterfaces();
    return FRootIntf.Get();
}

TComponent* TFormNotifier::GetComponent() {
    TIComponentInterface* root = GetComponentInterface();
    // Asked for each field of an add: the class test walks the metaclasses, cheaper than a
    // dynamic_cast across the libraries.
    return root ? ClassAs<TComponent>(root->GetComponentObject()) : nullptr;
}

// Fills only what is still missing, so repeated calls keep the references already held. The module
// is looked up by FFileName, which must be set first, and the root can only be reached through the
// form interface.
void TFormNotifier::GetInterfaces() {
    if (!FModuleIntf && ToolServices)
        FModuleIntf = ToolServices->GetModuleInterface(FFileName);
    if (!FModuleIntf)
        return;
    if (!FEditorIntf)
        FEditorIntf = FModuleIntf->GetEditorInterface();
    if (!FFormIntf)
        FFormIntf = FModuleIntf->GetFormInterface();
    if (FFormIntf && !FRootIntf)
        FRootIntf = FFormIntf->GetFormComponent();
}

void TFormNotifier::ReleaseInterfaces() {
    FRootIntf.Reset();
    FFormIntf.Reset();
    FEditorIntf.Reset();
    // While registered with the module, the notifier keeps the module it is registered with.
    if (!FInserted)
        FModuleIntf.Reset();
}

TIModuleInterface* TFormNotifier::Insert() {
    if (!TlNotif)
        return nullptr;
    if (!FModuleIntf) {
        GetInterfaces();
        if (!FModuleIntf)
            return nullptr;
    }
    // Leaves FInserted false while FModuleIntf is set, the very state that IsDuplicate reports.
    if (TlNotif->Notifiers.FindModuleInterface(this) >= 0)
        return FModuleIntf.Get();
    // Registration comes before joining the list, so a module that refuses leaves the list
    // unchanged.
    if (!FModuleIntf->AddNotifier(this))
        return nullptr;
    if (!TlNotif->Notifiers.Contains(this))
        TlNotif->Notifiers.Add(this);
    FInserted = true;
    return FModuleIntf.Get();
}

void TFormNotifier::Remove() {
    if (frFieldList) {
        DeleteModuleItem(FFormName);
        if (frFieldList->ModuleText() == FFormName)
            frFieldList->SetModuleText("");
        // The window's two slots are emptied if they refer to this notifier, which may be about to
        // be destroyed.
        if (frFieldList->GetDsNotifier() == this)
            frFieldList->SetDsNotifier(nullptr);
        if (frFieldList->GetSelNotifier() == this)
            frFieldList->SetSelNotifier(nullptr);
    }
    if (FModuleIntf && TlNotif) {
        TlNotif->Notifiers.Remove(this);
        FModuleIntf->RemoveNotifier(this);
    }
    FInserted = false;
}

void TFormNotifier::SetFileName(const std::string& Name) {
    // Stored before the root is asked for, because GetComponent may have to look the module up by
    // this name. Without a root, the form name stays as it was.
    FFileName = Name;
    if (TComponent* root = GetComponent())
        SetFormName(root->Name());
}

void TFormNotifier::SetFormName(const std::string& Name) {
    if (Name == FFormName)
        return;
    if (frFieldList) {
        DeleteModuleItem(FFormName);
        if (!Name.empty())
            frFieldList->ModuleItems()->Add(Name);
    }
    FFormName = Name;
}

void TFormNotifier::DiscardDuplicate() {
    if (frFieldList && !FFormName.empty())
        DeleteModuleItem(FFormName);
    // Without a name, the Remove that freeing runs finds nothing of the tracked notifier's.
    FFormName.clear();
}

// TToolsNotifier ---------------------------------------------------------------------------

TToolsNotifier::TToolsNotifier() {
    if (TlNotif)
        throw Exception("Can create only one instance of TToolsNotifier");
    // Set before AddUnits, whose callback and Insert both work through TlNotif.
    TlNotif = this;
    try {
        AddUnits();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the notifiers
        // made so far are freed here. TlNotif is cleared only afterwards, as each notifier leaves
        // the list through it.
        Notifiers.FreeAll();
        TlNotif = nullptr;
        throw;
    }
}

TToolsNotifier::~TToolsNotifier() {
    Notifiers.FreeAll();
    TlNotif = nullptr;
}

void TToolsNotifier::FileNotification(TFileNotification NotifyCode, const std::string& FileName,
                                      bool&) {
    if (NotifyCode == fnFileOpened)
        TrackFile(FileName);
}

void TToolsNotifier::EventNotification(TEventNotification, bool&) {}

void TToolsNotifier::AddUnits() {
    if (!ToolServices)
        return;
    ToolServices->EnumProjectUnits(
        [](void*, const std::string& FileName, const std::string&, const std::string&) -> bool {
            if (TlNotif)
                TlNotif->TrackFile(FileName);
            return true;
        },
        nullptr);
}

// On success the creator's reference is not released: it is what keeps the notifier alive in the
// list, until ncModuleDeleted or FreeAll frees it.
void TToolsNotifier::TrackFile(const std::string& FileName) {
    auto* notifier = new TFormNotifier();
    try {
        notifier->SetFileName(FileName);
        if (!notifier->Insert()) {
            // Freeing also takes back the module box item that SetFileName may have added before
            // the module refused.
            notifier->Free();
        } else if (notifier->IsDuplicate()) {
            notifier->DiscardDuplicate();
            notifier->Free();
        }
    } catch (...) {
        notifier->Free();
        throw;
    }
}

TFormNotifier* TToolsNotifier::FindFormNotifier(const std::string& Name) {
    if (!TlNotif)
        return nullptr;
    for (TFormNotifier* n : TlNotif->Notifiers)
        if (n->FormName() == Name)
            return n;
    return nullptr;
}
