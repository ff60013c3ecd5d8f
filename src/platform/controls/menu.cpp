#include "platform/controls/menu.h"

#include "platform/classes/published.h"
#include "platform/rtl/sysutils.h"

#include <functional>

namespace {

const TTypeInfo* PopupAlignmentType() {
    static const TTypeInfo* t = EnumTypeInfo("TPopupAlignment", {"paLeft", "paRight", "paCenter"});
    return t;
}

} // namespace

ZV_IMPLEMENT_CLASS(TMenu)
ZV_IMPLEMENT_CLASS(TMainMenu, [](auto& b) {
    b.Bool("AutoMerge", &TMainMenu::AutoMerge, &TMainMenu::SetAutoMerge, false);
})
ZV_IMPLEMENT_CLASS(TPopupMenu, [](auto& b) {
    b.Enum("Alignment", PopupAlignmentType(), &TPopupMenu::Alignment, &TPopupMenu::SetAlignment,
           paLeft);
    b.Bool("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup, true);
    b.template Event<TNotifyEvent>("OnPopup", "TNotifyEvent", &TPopupMenu::OnPopup);
})

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner) {
    FItems = new TMenuItem(this);
    FItems->FMenu = this;
}

TMenu::~TMenu() {
    // The root item is owned here and goes with the other owned components; its sub-items,
    // owned by the form, go with it.
}

// Searches depth first: an item is tested before its sub-items, and its whole subtree before its
// next sibling. The root's own name is not tested; no match gives null.
TMenuItem* TMenu::FindItemByName(const std::string& Name) const {
    std::function<TMenuItem*(TMenuItem*)> search = [&](TMenuItem* item) -> TMenuItem* {
        for (int i = 0; i < item->Count(); ++i) {
            TMenuItem* sub = item->Items(i);
            if (SameText(sub->Name(), Name))
                return sub;
            if (TMenuItem* found = search(sub))
                return found;
        }
        return nullptr;
    };
    return search(FItems);
}

// Looks at the top level only, so a visible sub-item under a hidden item does not count.
bool TMainMenu::HasVisibleItems() const {
    for (int i = 0; i < Items()->Count(); ++i)
        if (Items()->Items(i)->Visible())
            return true;
    return false;
}

void TPopupMenu::Popup(int X, int Y) {
    // Stored before the event runs, so that an OnPopup handler can already read PopupPoint.
    FPopupPoint = Point(X, Y);
    if (OnPopup)
        OnPopup(this);
}

void TPopupMenu::SetPopupComponent(TComponent* Value) {
    ChangeReference(FPopupComponent, Value);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPopupComponent)
        FPopupComponent = nullptr;
}
