#pragma once
// The field list window. So far only what module tracking calls into is here: the module box
// and the two notifier slots. The window itself is to be built on this class, keeping these
// calls as they are.

#include "platform/classes/component.h"
#include "platform/classes/strings.h"

#include <memory>
#include <string>

class TFormNotifier;

class TfrFieldList : public TComponent {
    ZV_CLASS(TfrFieldList, TComponent)

    // Stores itself in frFieldList; the destructor clears it.
    explicit TfrFieldList(TComponent* AOwner);
    ~TfrFieldList() override;

    // The items of the module box (CmbModule), kept sorted; equal names may stand twice.
    TStrings* ModuleItems() const;
    // The text of the module box.
    std::string ModuleText() const;
    void SetModuleText(const std::string& Value);

    // The data-source notifier: the module whose data sources the window lists.
    TFormNotifier* GetDsNotifier() const { return FDsNotifier; }
    void SetDsNotifier(TFormNotifier* Value);
    // The selection notifier: the module whose form is active in the designer.
    TFormNotifier* GetSelNotifier() const { return FSelNotifier; }
    void SetSelNotifier(TFormNotifier* Value);
    // The listed module's form changed: its lists are to be rebuilt.
    void SetChanged();
    bool Changed() const { return FChanged; }

private:
    std::unique_ptr<TStringList> FModuleItems;
    std::string FModuleText;
    TFormNotifier* FDsNotifier = nullptr;
    TFormNotifier* FSelNotifier = nullptr;
    bool FChanged = false;
};

// The window while it exists, else none.
extern TfrFieldList* frFieldList;
