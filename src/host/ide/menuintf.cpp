/*
 * Hands out interface objects over real menu items and cuts them off when the item or the whole
 * TMenuLinks goes. InterfaceOf makes each TMenuItemIntf, lists it in FInterfaces and asks the item
 * to notify FWatch of its removal; the watch passes that on to ItemGone, which detaches the
 * interfaces concerned. An interface released earlier takes itself off the list through Forget.
 * Inserted items are also recorded in FInserted, so that a package's items can be destroyed before
 * its code is unloaded.
 */
#include "host/ide/menuintf.h"

#include "platform/controls/menu.h"
#include "platform/controls/menuitem.h"

#include <algorithm>

namespace host {

// Receives the removal notices of menu items on behalf of TMenuLinks, which is no TComponent and
// so cannot be notified itself.
class TMenuWatch : public TComponent {
public:
    explicit TMenuWatch(TMenuLinks& links) : TComponent(nullptr), FLinks(links) {}

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove)
            FLinks.ItemGone(AComponent);
    }

private:
    TMenuLinks& FLinks;
};

// TMenuItemIntf ------------------------------------------------------------------------------

TMenuItemIntf::~TMenuItemIntf() {
    // FLinks is null after Detach, and whoever detached this interface takes it off the list as
    // well, so there is nothing to forget then.
    if (FLinks)
        FLinks->Forget(this);
}

bool TMenuItemIntf::DestroyMenuItem() {
    // The root item is the menu's own and is refused. FItem and FLinks are cleared together, so a
    // set FItem means FLinks can be used.
    if (!FItem || FItem == FLinks->RootItem())
        return false;
    delete FItem; // the watch detaches this interface
    return true;
}

IntfPtr<TIMenuItemIntf> TMenuItemIntf::GetItem(int Index) {
    if (!FItem || Index < 0 || Index >= FItem->Count())
        return nullptr;
    return FLinks->InterfaceOf(FItem->Items(Index));
}

TIMenuFlags TMenuItemIntf::GetFlags() {
    if (!FItem)
        return 0;
    TIMenuFlags flags = 0;
    if (FItem->Enabled())
        flags |= mfEnabled;
    if (FItem->Visible())
        flags |= mfVisible;
    if (FItem->Checked())
        flags |= mfChecked;
    if (FItem->RadioItem())
        flags |= mfRadioItem;
    return flags;
}

// Changes only the bits in Mask, each to its value in Flags. With Mask mfEnabled | mfVisible and
// Flags mfVisible, the item is disabled and shown, while its check mark and radio state stay as
// they were.
bool TMenuItemIntf::SetFlags(TIMenuFlags Mask, TIMenuFlags Flags) {
    if (!FItem)
        return false;
    const TIMenuFlags on = Mask & Flags;
    if (Mask & mfEnabled)
        FItem->SetEnabled(on & mfEnabled);
    if (Mask & mfVisible)
        FItem->SetVisible(on & mfVisible);
    if (Mask & mfRadioItem)
        FItem->SetRadioItem(on & mfRadioItem);
    if (Mask & mfChecked)
        FItem->SetChecked(on & mfChecked);
    return true;
}

IntfPtr<TIMenuItemIntf> TMenuItemIntf::InsertItem(int Index, const std::string& Caption,
                                                  const std::string& Name, const std::string& Hint,
                                                  uint16_t ShortCut, int Context, int GroupIndex,
                                                  TIMenuFlags Flags, TIMenuClickEvent OnClick) {
    (void)Context; // help contexts have no help to go to here
    if (!FItem)
        return nullptr;
    TMenuItem* made = FLinks->Insert(FItem, Index, Caption, Name, Hint, ShortCut, GroupIndex, Flags,
                                     std::move(OnClick));
    return FLinks->InterfaceOf(made);
}

int TMenuItemIntf::GetItemCount() {
    return FItem ? FItem->Count() : 0;
}

int TMenuItemIntf::GetIndex() {
    // An item without a parent, such as the root, has no position and answers -1, as a detached
    // interface does.
    return FItem && FItem->Parent() ? FItem->MenuIndex() : -1;
}

std::string TMenuItemIntf::GetCaption() {
    return FItem ? FItem->Caption() : std::string();
}

std::string TMenuItemIntf::GetName() {
    return FItem ? FItem->Name() : std::string();
}

IntfPtr<TIMenuItemIntf> TMenuItemIntf::GetParent() {
    if (!FItem || !FItem->Parent())
        return nullptr;
    return FLinks->InterfaceOf(FItem->Parent());
}

// TMainMenuIntf ------------------------------------------------------------------------------

IntfPtr<TIMenuItemIntf> TMainMenuIntf::GetMenuItems() {
    return FMenu ? FLinks->InterfaceOf(FMenu->Items()) : nullptr;
}

IntfPtr<TIMenuItemIntf> TMainMenuIntf::FindMenuItem(const std::string& Name) {
    if (!FMenu)
        return nullptr;
    TMenuItem* found = FMenu->FindItemByName(Name);
    return found ? FLinks->InterfaceOf(found) : nullptr;
}

// TMenuLinks ---------------------------------------------------------------------------------

TMenuLinks::TMenuLinks(TComponent* owner, TMainMenu* menu)
    : FOwner(owner), FMenu(menu), FWatch(std::make_unique<TMenuWatch>(*this)),
      FMainMenuIntf(new TMainMenuIntf(this, menu)) {}

// Add-ins may hold interfaces for longer than this object lives, so all are detached here; their
// destructors then no longer call Forget. Detach does not touch FInterfaces, so the loop can walk
// it directly.
TMenuLinks::~TMenuLinks() {
    FMainMenuIntf->Detach();
    FMainMenuIntf.Drop();
    for (TMenuItemIntf* intf : FInterfaces)
        intf->Detach();
    FInterfaces.clear();
    FWatch.reset();
}

TIMainMenuIntf* TMenuLinks::MainMenuIntf() const {
    return FMainMenuIntf.Get();
}

TMenuItem* TMenuLinks::RootItem() const {
    return FMenu->Items();
}

IntfPtr<TIMenuItemIntf> TMenuLinks::InterfaceOf(TMenuItem* item) {
    if (!item)
        return nullptr;
    item->FreeNotification(FWatch.get());
    // Each call makes a new interface, so one item can have several at different addresses.
    // ItemGone therefore goes through the whole list and does not stop at the first match.
    auto* intf = new TMenuItemIntf(this, item);
    FInterfaces.push_back(intf);
    return IntfPtr<TIMenuItemIntf>(intf);
}

void TMenuLinks::Forget(TMenuItemIntf* intf) {
    std::erase(FInterfaces, intf);
}

// Runs while the item is being destroyed, so its address is only compared and nothing is called on
// it.
void TMenuLinks::ItemGone(TComponent* item) {
    std::erase_if(FInterfaces, [item](TMenuItemIntf* intf) {
        if (intf->Item() != item)
            return false;
        intf->Detach();
        return true;
    });
    std::erase_if(FInserted, [item](const TInserted& i) { return i.Item == item; });
}

TMenuItem* TMenuLinks::Insert(TMenuItem* parent, int index, const std::string& caption,
                              const std::string& name, const std::string& hint, uint16_t shortCut,
                              int groupIndex, TIMenuFlags flags, TIMenuClickEvent onClick) {
    // Held by the unique_ptr until the last line, so an item whose SetName raises is destroyed
    // again and never reaches the menu.
    auto item = std::make_unique<TMenuItem>(FOwner);
    item->SetName(name);
    item->SetCaption(caption);
    item->SetHint(hint);
    item->SetShortCut(shortCut);
    item->SetGroupIndex(groupIndex);
    item->SetEnabled(flags & mfEnabled);
    item->SetVisible(flags & mfVisible);
    item->SetRadioItem(flags & mfRadioItem);
    item->SetChecked(flags & mfChecked);
    // Taken before onClick is moved from below. It is the address of the handler's type
    // information, which DestroyInserted later gives to ownsCode; without a handler it is that of
    // void.
    const std::type_info* handlerType = &onClick.target_type();
    if (onClick) {
        TMenuItem* self = item.get();
        // The interface is made at the time of the click and held by clicked until the handler
        // returns. Capturing self is enough, as the handler belongs to that very item.
        item->OnClick = [this, self, handler = std::move(onClick)](TObject*) {
            IntfPtr<TIMenuItemIntf> clicked = InterfaceOf(self);
            handler(clicked.Get());
        };
    }
    // An index out of range appends: with 16 items, -1 and 17 both become 16, which is itself a
    // valid place at the end.
    if (index < 0 || index > parent->Count())
        index = parent->Count();
    parent->Insert(index, item.get());
    item->FreeNotification(FWatch.get());
    FInserted.push_back({item.get(), handlerType, FInstallingTag});
    return item.release();
}

int TMenuLinks::DestroyInserted(const void* tag,
                                const std::function<bool(const void* code)>& ownsCode) {
    std::vector<TMenuItem*> doomed;
    // Collected first, because deleting an item makes ItemGone erase from FInserted, which would
    // break this loop. A null tag matches nothing, so items are then chosen by their handler
    // alone.
    for (const TInserted& i : FInserted)
        if ((tag && i.Tag == tag) || ownsCode(i.Handler))
            doomed.push_back(i.Item);
    // An item may be inside another that goes first: destroy only what is still there.
    int count = 0;
    for (TMenuItem* item : doomed)
        if (std::any_of(FInserted.begin(), FInserted.end(),
                        [item](const TInserted& i) { return i.Item == item; })) {
            delete item;
            ++count;
        }
    // Items that went along with a parent are not counted.
    return count;
}

} // namespace host
