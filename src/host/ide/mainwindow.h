#pragma once
// The IDE's main window: a form with the menu bar in the original IDE's order.

#include "platform/controls/form.h"

class TMainMenu;

namespace host {

class TIdeMainWindow : public TForm {
    ZV_CLASS(TIdeMainWindow, TForm)

    explicit TIdeMainWindow(TComponent* AOwner);

    TMainMenu* MainMenu() const { return FMainMenu; }

private:
    TMainMenu* FMainMenu = nullptr;
};

} // namespace host
