#pragma once
// A data module's designer window: a client area showing each of the module's components as
// an icon with its name below (componenticons.h), where the user selects, moves and deletes
// them through the module's designer, as on a designed form. The window is the IDE's own; it
// belongs to the designer, and its caption is the module's name.

#include "platform/controls/form.h"

#include <memory>

class TDataModule;

namespace host {

class TFormDesigner;
class TDataModuleInput;

class TDataModuleWindow : public TForm {
    ZV_CLASS(TDataModuleWindow, TForm)

    TDataModuleWindow(TComponent* AOwner, TFormDesigner& designer, TDataModule& module);
    ~TDataModuleWindow() override;

    TFormDesigner& Designer() const { return FDesigner; }
    TDataModule& DataModule() const { return FModule; }
    // The caption follows the module's name.
    void NameChanged();

protected:
    void KeepOnScreen() override;

private:
    // Where the file puts the module, else low on the screen, below where forms mostly are.
    void Place();

    TFormDesigner& FDesigner;
    TDataModule& FModule;
    std::unique_ptr<TDataModuleInput> FInput;
};

} // namespace host
