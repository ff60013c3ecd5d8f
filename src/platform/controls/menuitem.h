#pragma once
// TMenuItem: one command of a menu, and the list of its sub-items. Items are owned like any
// component (by the form, usually) and parented to the item they appear under; an item frees
// its sub-items when it goes, and leaves its parent item.

#include "platform/classes/changegeneration.h"
#include "platform/classes/component.h"
#include "platform/controls/actionlist.h"

#include <cstdint>
#include <string>
#include <vector>

class TMenu;

class TMenuItem : public TComponent {
    ZV_CLASS(TMenuItem, TComponent)

    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;
    // A menu is drawn by whatever shows it, owned or not.
    void ShownChanged() override { NoteDamage(this); }

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value) { ChangeShown(FCaption, Value); }
    // The action whose caption, state, hint and shortcut the item takes; none when it names
    // none.
    TCustomAction* Action() const { return FActionLink.Action(); }
    void SetAction(TCustomAction* Value) {
        if (Value != Action()) {
            FActionLink.SetAction(Value);
            ShownChanged();
        }
    }
    bool Checked() const { return FChecked; }
    // A radio item that becomes checked unchecks the radio items of its group.
    void SetChecked(bool Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { ChangeShown(FEnabled, Value); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { ChangeShown(FVisible, Value); }
    bool Default() const { return FDefault; }
    void SetDefault(bool Value) { FDefault = Value; }
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool Value) { ChangeShown(FRadioItem, Value); }
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value) { ChangeShown(FGroupIndex, Value); }
    int ShortCut() const { return FShortCut; }
    void SetShortCut(int Value) { ChangeShown(FShortCut, Value); }
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& Value) { ChangeShown(FHint, Value); }
    // A caption of "-" makes a separator line.
    bool IsLine() const { return FCaption == "-"; }

    int Count() const { return static_cast<int>(FItems.size()); }
    // Raises EMenuError... as EListError for an index out of range.
    TMenuItem* Items(int Index) const;
    TMenuItem* operator[](int Index) const { return Items(Index); }
    void Add(TMenuItem* Item);
    void Insert(int Index, TMenuItem* Item);
    // Takes the item out of this one's list without freeing it, as the library does.
    void Delete(int Index);
    void Remove(TMenuItem* Item);
    // Frees every sub-item.
    void Clear();
    int IndexOf(const TMenuItem* Item) const;
    // The sub-item whose caption, without "&" marks, equals Caption regardless of case.
    TMenuItem* Find(const std::string& Caption) const;
    TMenuItem* Parent() const { return FParent; }
    int MenuIndex() const;
    void SetMenuIndex(int Value);
    // The menu whose tree this item is in; none for a free-standing item.
    TMenu* GetParentMenu() const;
    // Enabled, visible, and so is every item above it.
    bool AvailableInChain() const;

    // Runs OnClick when the item is enabled.
    virtual void Click();

    std::uint64_t LiveId() const;

    TNotifyEvent OnClick;

private:
    friend class TMenu;
    void ActionChange(const TCustomAction& Action, bool CheckDefaults);

    TActionLink FActionLink{[this](const TCustomAction& action, bool checkDefaults) {
        ActionChange(action, checkDefaults);
    }};
    std::string FCaption;
    bool FChecked = false;
    bool FEnabled = true;
    bool FVisible = true;
    bool FDefault = false;
    bool FRadioItem = false;
    int FGroupIndex = 0;
    int FShortCut = 0;
    std::string FHint;
    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
    TMenu* FMenu = nullptr; // set on a menu's root item
    // Given the first time it is asked for.
    mutable std::uint64_t FLiveId = 0;
};
