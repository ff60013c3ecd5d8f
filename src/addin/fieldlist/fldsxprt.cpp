#include "addin/fieldlist/fldsxprt.h"

#include "platform/classes/published.h"

TfrFieldList* frFieldList = nullptr;

ZV_IMPLEMENT_CLASS(TfrFieldList)

TfrFieldList::TfrFieldList(TComponent* AOwner)
    : TComponent(AOwner), FModuleItems(std::make_unique<TStringList>()) {
    FModuleItems->SetSorted(true);
    FModuleItems->SetDuplicates(dupAccept); // a combo box's items take a name twice
    frFieldList = this;
}

TfrFieldList::~TfrFieldList() {
    if (frFieldList == this)
        frFieldList = nullptr;
}

TStrings* TfrFieldList::ModuleItems() const {
    return FModuleItems.get();
}

std::string TfrFieldList::ModuleText() const {
    return FModuleText;
}

void TfrFieldList::SetModuleText(const std::string& Value) {
    FModuleText = Value;
}

void TfrFieldList::SetDsNotifier(TFormNotifier* Value) {
    FDsNotifier = Value;
}

void TfrFieldList::SetSelNotifier(TFormNotifier* Value) {
    FSelNotifier = Value;
}

void TfrFieldList::SetChanged() {
    FChanged = true;
}
