#pragma once
// The commands of the IDE's own menu items: File, View and Help do what they say; the items of
// parts this IDE does not have (a code editor, a compiler, a debugger) are shown disabled, so
// that none does nothing silently. The Edit menu is the form designer's.

class TCustomForm;

namespace host {

class TIde;
class TIdeMainWindow;
class TModule;

// Where the IDE's tool windows end at the left of the screen: new forms start right of them.
constexpr int kNewFormLeft = 408;

class TIdeCommands {
public:
    TIdeCommands(TIde& ide, TIdeMainWindow& window);

    // The module File|Save and File|Close act on: the active designer's, else the last opened;
    // none when nothing is open.
    TModule* CurrentModule() const;

    void Save();
    void SaveAs();
    void SaveAll();
    void Close();
    void NewModule(bool dataModule);
    void Open();
    void ViewUnits();
    void ViewForms();
    void About();
    // View|Component List: the palette's classes; the one chosen is made on the active designer.
    void ComponentList();
    // Component|Install Packages...: a package by its file name, installed at once.
    void InstallPackages();
    // Component|Configure Palette...: the palette's pages; the one chosen is shown.
    void ConfigurePalette();

private:
    void PlaceNewForm(TCustomForm& form);
    TIde& FIde;
    TIdeMainWindow& FWindow;
    // How many new forms were made: each one cascades from the one before.
    int FNewForms = 0;
};

} // namespace host
