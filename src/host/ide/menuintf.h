#pragma once
// The IDE's menu interfaces over the main window's real menu items, and what keeps them valid:
// an interface on an item that has gone answers with none, zero or false.

#include "host/project/hosted.h"

#include "toolsapi/menus.h"

#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

class TComponent;
class TMainMenu;
class TMenuItem;

namespace host {

class TMenuLinks;
class TMenuWatch;

class TMenuItemIntf : public THosted<TIMenuItemIntf> {
public:
    TMenuItemIntf(TMenuLinks* links, TMenuItem* item) : FLinks(links), FItem(item) {}
    void Detach() {
        FLinks = nullptr;
        FItem = nullptr;
    }
    TMenuItem* Item() const { return FItem; }

    bool DestroyMenuItem() override;
    IntfPtr<TIMenuItemIntf> GetItem(int Index) override;
    TIMenuFlags GetFlags() override;
    bool SetFlags(TIMenuFlags Mask, TIMenuFlags Flags) override;
    IntfPtr<TIMenuItemIntf> InsertItem(int Index, const std::string& Caption,
                                       const std::string& Name, const std::string& Hint,
                                       uint16_t ShortCut, int Context, int GroupIndex,
                                       TIMenuFlags Flags, TIMenuClickEvent OnClick) override;
    int GetItemCount() override;
    int GetIndex() override;
    std::string GetCaption() override;
    std::string GetName() override;
    IntfPtr<TIMenuItemIntf> GetParent() override;

protected:
    ~TMenuItemIntf() override;

private:
    TMenuLinks* FLinks;
    TMenuItem* FItem;
};

class TMainMenuIntf : public THosted<TIMainMenuIntf> {
public:
    TMainMenuIntf(TMenuLinks* links, TMainMenu* menu) : FLinks(links), FMenu(menu) {}
    void Detach() {
        FLinks = nullptr;
        FMenu = nullptr;
    }

    IntfPtr<TIMenuItemIntf> GetMenuItems() override;
    IntfPtr<TIMenuItemIntf> FindMenuItem(const std::string& Name) override;

private:
    TMenuLinks* FLinks;
    TMainMenu* FMenu;
};

// The menu interfaces of one main window, and the items add-ins inserted into it.
class TMenuLinks {
public:
    // New items are owned by owner (the main window), as its own are.
    TMenuLinks(TComponent* owner, TMainMenu* menu);
    ~TMenuLinks();
    TMenuLinks(const TMenuLinks&) = delete;
    TMenuLinks& operator=(const TMenuLinks&) = delete;

    TIMainMenuIntf* MainMenuIntf() const;
    IntfPtr<TIMenuItemIntf> InterfaceOf(TMenuItem* item);
    TMenuItem* RootItem() const;

    // Inserts an add-in's item; raises as TComponent::SetName does for a name taken already.
    TMenuItem* Insert(TMenuItem* parent, int index, const std::string& caption,
                      const std::string& name, const std::string& hint, uint16_t shortCut,
                      int groupIndex, TIMenuFlags flags, TIMenuClickEvent onClick);
    // While set, inserted items are marked with tag: the package being installed.
    void SetInstallingTag(const void* tag) { FInstallingTag = tag; }
    // Destroys the inserted items still there that were marked with tag or whose click
    // handler's type ownsCode says is the package's; the number destroyed. A package's items
    // must go before its code does, their handlers with them.
    int DestroyInserted(const void* tag, const std::function<bool(const void* code)>& ownsCode);

    void Forget(TMenuItemIntf* intf);
    void ItemGone(TComponent* item);

private:
    struct TInserted {
        TMenuItem* Item;
        const std::type_info* Handler;
        const void* Tag;
    };
    TComponent* FOwner;
    TMainMenu* FMenu;
    std::unique_ptr<TMenuWatch> FWatch;
    std::vector<TMenuItemIntf*> FInterfaces; // live, unowned
    std::vector<TInserted> FInserted;
    const void* FInstallingTag = nullptr;
    TKept<TMainMenuIntf> FMainMenuIntf;
};

} // namespace host
