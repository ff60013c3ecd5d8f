#pragma once
// Menus: a menu bar of a form (TMainMenu) and a context menu (TPopupMenu), each a tree of
// TMenuItem under its root Items.

#include "platform/classes/changegeneration.h"
#include "platform/classes/component.h"
#include "platform/controls/menuitem.h"
#include "platform/windows/wintypes.h"

#include <memory>

class TMenu : public TComponent {
    ZV_CLASS(TMenu, TComponent)

    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;
    // A menu is drawn by whatever shows it, owned or not.
    void ShownChanged() override { NoteDamage(this); }
    // The root item, owned by the menu; its sub-items are the menu's commands.
    TMenuItem* Items() const { return FItems; }
    // The first item anywhere in the tree whose name is Name (regardless of case).
    TMenuItem* FindItemByName(const std::string& Name) const;

private:
    TMenuItem* FItems = nullptr;
};

class TMainMenu : public TMenu {
    ZV_CLASS(TMainMenu, TMenu)
    using TMenu::TMenu;
    bool AutoMerge() const { return FAutoMerge; }
    void SetAutoMerge(bool Value) { ChangeShown(FAutoMerge, Value); }
    // Whether the bar shows at all: it has a visible item.
    bool HasVisibleItems() const;

private:
    bool FAutoMerge = false;
};

enum TPopupAlignment { paLeft, paRight, paCenter };

class TPopupMenu : public TMenu {
    ZV_CLASS(TPopupMenu, TMenu)
    using TMenu::TMenu;

    // Opens the menu at a screen point: notes the point, runs OnPopup. Nothing is shown; the
    // user's choice comes as a separate input (the user input layer's popup command).
    virtual void Popup(int X, int Y);
    TComponent* PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* Value);
    TPoint PopupPoint() const { return FPopupPoint; }
    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool Value) { ChangeShown(FAutoPopup, Value); }
    TPopupAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TPopupAlignment Value) { ChangeShown(FAlignment, Value); }

    TNotifyEvent OnPopup;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TComponent* FPopupComponent = nullptr;
    TPoint FPopupPoint{};
    bool FAutoPopup = true;
    TPopupAlignment FAlignment = paLeft;
};
