#pragma once
// The IDE's main window: a form with the menu bar in the original IDE's order.

#include "platform/controls/form.h"

#include <functional>

class TMainMenu;

namespace host {

class TIdeMainWindow : public TForm {
    ZV_CLASS(TIdeMainWindow, TForm)

    explicit TIdeMainWindow(TComponent* AOwner);

    TMainMenu* MainMenu() const { return FMainMenu; }

    // The IDE's shortcuts, for the keys that reach this window while it is active (after a
    // use of its menus): true when one ran.
    std::function<bool(int shortCut)> OnShortCut;

protected:
    void KeyDown(int& Key, TShiftState Shift) override;

private:
    TMainMenu* FMainMenu = nullptr;
};

} // namespace host
