#pragma once
// The add-in's expert: its identity towards the IDE, the "&Field list" command that shows and
// hides the field list window, and the start and end of everything the add-in runs in the IDE.

#include "toolsapi/experts.h"
#include "toolsapi/menus.h"

#include <cstdint>
#include <string>

class TMyAddInExpert : public TIExpert {
public:
    // Runs the news step, then (inside the IDE only: "Not assigned ToolServices" outside it)
    // creates the field list window hidden, puts "&Field list" into the IDE's menu and starts
    // module tracking; finally becomes MainExpert. A failure leaves nothing of this behind.
    TMyAddInExpert();

    std::string GetName() override { return "AddIn Expert"; }
    std::string GetAuthor() override { return "Zevod Zezovo (aka Vozuz)"; }
    std::string GetComment() override { return {}; }
    std::string GetPage() override { return {}; }
    uintptr_t GetGlyph() override { return 0; }
    // An add-in expert: it puts its own command into the menu and gives no menu text.
    TExpertStyle GetStyle() override { return esAddIn; }
    TExpertState GetState() override { return esEnabled; }
    std::string GetIDString() override { return "Vozuz.TMyAddInExpert"; }
    std::string GetMenuText() override { return {}; }
    void Execute() override {}

    // A new item under Parent with the flags 6 (enabled, visible), an empty hint, context and
    // group index 0; none when there is no Parent.
    IntfPtr<TIMenuItemIntf> CreateMenuItem(TIMenuItemIntf* Parent, const std::string& Name,
                                           const std::string& Caption, uint16_t ShortCut,
                                           TIMenuClickEvent OnClick, int Index);

    // The "&Field list" command: shows the window while its check mark is clear, else hides it.
    void OnFLClick(TIMenuItemIntf* Sender);
    // Show: only with a window; the check mark is set first. Hide: the mark is cleared, with or
    // without a window.
    void FLCheck(bool Show);
    // The command's check mark; the window sets it when shown and clears it when hidden.
    void FLCheckMn(bool Mark);
    // Switches module tracking off and on with the check mark of PEItem. The expert makes no
    // such item itself; whoever wants the switch puts it into a menu with CreateMenuItem.
    void OnPEClick(TIMenuItemIntf* Sender);

    // The IDE's menu the command is under: item 3 of the menu bar.
    IntfPtr<TIMenuItemIntf> ParentItem;
    IntfPtr<TIMenuItemIntf> FieldListItem;
    IntfPtr<TIMenuItemIntf> PEItem;

protected:
    // The window first, then the menu items, then module tracking; MainExpert is cleared.
    ~TMyAddInExpert() override;

private:
    void AddFieldListCommand();
    // False when the IDE refused the tools notifier; TlNotif is then none again.
    bool StartModuleTracking();
    void StopModuleTracking();
    void DestroyMenuItems();
};

// The expert from the end of its construction to its destruction, else none.
extern TMyAddInExpert* MainExpert;
