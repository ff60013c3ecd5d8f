#pragma once
// The IDE's menus as an add-in sees them: the main menu and its items.

#include "toolsapi/intf.h"

#include <cstdint>
#include <functional>
#include <string>

// A menu item's state, a one-byte set.
using TIMenuFlags = uint8_t;
inline constexpr TIMenuFlags mfInvalid = 1;
inline constexpr TIMenuFlags mfEnabled = 2;
inline constexpr TIMenuFlags mfVisible = 4;
inline constexpr TIMenuFlags mfChecked = 8;
inline constexpr TIMenuFlags mfBreak = 16;
inline constexpr TIMenuFlags mfBarBreak = 32;
inline constexpr TIMenuFlags mfRadioItem = 64;

class TIMenuItemIntf;

// Called with the item that was clicked.
using TIMenuClickEvent = std::function<void(TIMenuItemIntf* Sender)>;

// One item of the IDE's menus; the menu bar itself is one too (its children are the top-level
// menus). An interface whose item has gone answers with none, zero or false.
class TIMenuItemIntf : public TInterface {
public:
    // Removes the item, with its children, from the menu. The interface stays valid to release.
    virtual bool DestroyMenuItem() = 0;
    // The child at Index counting from 0; none when there is no such child.
    virtual IntfPtr<TIMenuItemIntf> GetItem(int Index) = 0;
    virtual TIMenuFlags GetFlags() = 0;
    // Sets the flags in Mask to their values in Flags; mfChecked sets the check mark.
    virtual bool SetFlags(TIMenuFlags Mask, TIMenuFlags Flags) = 0;
    // A new child at Index (clamped into the child list, -1 appends). OnClick may be empty.
    virtual IntfPtr<TIMenuItemIntf> InsertItem(int Index, const std::string& Caption,
                                               const std::string& Name, const std::string& Hint,
                                               uint16_t ShortCut, int Context, int GroupIndex,
                                               TIMenuFlags Flags, TIMenuClickEvent OnClick) = 0;

    virtual int GetItemCount() = 0;
    // Its place among its parent's children; -1 for the menu bar or a destroyed item.
    virtual int GetIndex() = 0;
    virtual std::string GetCaption() = 0;
    virtual std::string GetName() = 0;
    // None for the menu bar.
    virtual IntfPtr<TIMenuItemIntf> GetParent() = 0;
};

class TIMainMenuIntf : public TInterface {
public:
    // The menu bar.
    virtual IntfPtr<TIMenuItemIntf> GetMenuItems() = 0;

    // The item of that name anywhere in the menu, compared without regard to case; none if absent.
    virtual IntfPtr<TIMenuItemIntf> FindMenuItem(const std::string& Name) = 0;
};
