#include "platform/controls/menuitem.h"
#include "platform/classes/changegeneration.h"

#include "platform/classes/published.h"
#include "platform/controls/hotkey.h"
#include "platform/controls/liveobjects.h"
#include "platform/controls/menu.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>

ZV_IMPLEMENT_CLASS(TMenuItem, [](auto& b) {
    b.template Object<TCustomAction>("Action", &TMenuItem::Action, &TMenuItem::SetAction);
    b.Str("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption);
    b.Bool("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked, false);
    b.Bool("Default", &TMenuItem::Default, &TMenuItem::SetDefault, false);
    b.Bool("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled, true);
    b.Int("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex, 0);
    b.Str("Hint", &TMenuItem::Hint, &TMenuItem::SetHint);
    b.Bool("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem, false);
    b.Int("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut, 0);
    b.Bool("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible, true);
    b.template Event<TNotifyEvent>("OnClick", "TNotifyEvent", &TMenuItem::OnClick);
})

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

void TMenuItem::ActionChange(const TCustomAction& Action, bool CheckDefaults) {
    if (!CheckDefaults || FCaption.empty() || FCaption == Name())
        SetCaption(Action.Caption());
    if (!CheckDefaults || !FChecked)
        SetChecked(Action.Checked());
    if (!CheckDefaults || FEnabled)
        SetEnabled(Action.Enabled());
    if (!CheckDefaults || FHint.empty())
        SetHint(Action.Hint());
    if (!CheckDefaults || FShortCut == 0)
        SetShortCut(Action.ShortCut());
    if (!CheckDefaults || FVisible)
        SetVisible(Action.Visible());
}

std::uint64_t TMenuItem::LiveId() const {
    // Zero means no number has been given; later calls return the same one. The cast is needed
    // because the table keeps non-const pointers.
    if (!FLiveId)
        FLiveId = RegisterLiveObject(const_cast<TMenuItem*>(this));
    return FLiveId;
}

TMenuItem::~TMenuItem() {
    // Done first, so that a lookup by number finds nothing while the item is being torn down.
    if (FLiveId)
        UnregisterLiveObject(FLiveId);
    // Each deleted sub-item takes itself out of FItems through its own destructor's call to
    // Remove; that is what shortens the list and ends the loop.
    while (!FItems.empty())
        delete FItems.back();
    if (FParent)
        FParent->Remove(this);
}

void TMenuItem::SetChecked(bool Value) {
    if (FChecked == Value)
        return;
    NoteDamage(this);
    FChecked = Value;
    if (Value && FRadioItem && FParent)
        for (TMenuItem* sibling : FParent->FItems)
            if (sibling != this && sibling->FRadioItem && sibling->FGroupIndex == FGroupIndex)
                sibling->FChecked = false;
}

TMenuItem* TMenuItem::Items(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError("Menu index out of range (" + IntToStr(Index) + ")");
    return FItems[static_cast<std::size_t>(Index)];
}

void TMenuItem::Add(TMenuItem* Item) {
    Insert(Count(), Item);
}

void TMenuItem::Insert(int Index, TMenuItem* Item) {
    if (!Item)
        return;
    if (Item->FParent)
        throw EInvalidOperation("Menu inserted twice");
    for (const TMenuItem* p = this; p; p = p->FParent)
        if (p == Item)
            throw EInvalidOperation("A menu item cannot contain itself");
    if (Index < 0 || Index > Count())
        throw EListError("Menu index out of range (" + IntToStr(Index) + ")");
    NoteDamage(this);
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
}

void TMenuItem::Delete(int Index) {
    TMenuItem* item = Items(Index);
    NoteDamage(this);
    FItems.erase(FItems.begin() + Index);
    item->FParent = nullptr;
}

void TMenuItem::Remove(TMenuItem* Item) {
    int i = IndexOf(Item);
    if (i >= 0)
        Delete(i);
}

void TMenuItem::Clear() {
    while (!FItems.empty())
        delete FItems.back();
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

TMenuItem* TMenuItem::Find(const std::string& ACaption) const {
    // Marks are stripped on both sides, so "&Open" finds "open". Only direct sub-items are
    // compared.
    const std::string wanted = StripHotkey(ACaption);
    for (TMenuItem* item : FItems)
        if (SameText(StripHotkey(item->FCaption), wanted))
            return item;
    return nullptr;
}

int TMenuItem::MenuIndex() const {
    return FParent ? FParent->IndexOf(this) : -1;
}

void TMenuItem::SetMenuIndex(int Value) {
    NoteDamage(this);
    if (!FParent)
        return;
    TMenuItem* parent = FParent;
    parent->Remove(this);
    Value = std::clamp(Value, 0, parent->Count());
    parent->Insert(Value, this);
}

// Only a root item has FMenu set, so a tree without a menu gives null.
TMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* root = this;
    while (root->FParent)
        root = root->FParent;
    return root->FMenu;
}

bool TMenuItem::AvailableInChain() const {
    for (const TMenuItem* i = this; i; i = i->FParent)
        if (!i->FEnabled || !i->FVisible)
            return false;
    return true;
}

// Tests this item's own flag only; the state of the items above is AvailableInChain's concern.
void TMenuItem::Click() {
    if (FEnabled && OnClick)
        OnClick(this);
}
