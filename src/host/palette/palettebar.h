#pragma once
// The component palette as the main window shows it: a pointer button, and a page control with
// a tab for each palette page holding a button per class (its icon letters, its name as the
// hint). A click on a class chooses it for the next creation on a designed form, with Shift to
// keep it for several; the pointer button, or a creation without Shift, goes back to none.

#include <functional>
#include <string>
#include <vector>

class TWinControl;
class TPageControl;
class TSpeedButton;
class TPanel;

namespace host {

class TComponentPalette;

class TPaletteBar {
public:
    // Made on parent's client area (the main window's), filling it.
    TPaletteBar(TComponentPalette& palette, TWinControl& parent);
    TPaletteBar(const TPaletteBar&) = delete;
    TPaletteBar& operator=(const TPaletteBar&) = delete;

    // The pages and buttons anew from the palette, after classes came or went (a package); the
    // page shown stays when it is still there, and a chosen class that is gone is forgotten.
    void Rebuild();

    // The class chosen for the next creation; empty for the pointer.
    const std::string& Chosen() const { return FChosen; }
    bool Keeps() const { return FKeep; }
    // Chooses a class by its name, or the pointer for an empty one; false (nothing changes) for
    // a class the palette has not.
    bool Choose(const std::string& className, bool keep);
    // A component of the chosen class was made: the pointer again, unless the class was kept.
    void Used();

    TPageControl* Pages() const { return FPages; }
    // The button of a class, found without regard to case; none when the palette has not.
    TSpeedButton* ButtonOf(const std::string& className) const;
    TSpeedButton* PointerButton() const { return FPointer; }
    // The palette page index a class is on; -1 for none.
    int PageIndexOf(const std::string& className) const;

    // The two letters a class's icon shows: "TDataSource" reads "DS", "TTable" "Ta".
    static std::string IconLetters(const std::string& className);
    // The component name a class gives without its number: "TButton" is "Button".
    static std::string BaseName(const std::string& className);

private:
    void ShowChosen();

    TComponentPalette& FPalette;
    TWinControl& FParent;
    TPanel* FPointerPanel = nullptr;
    TSpeedButton* FPointer = nullptr;
    TPageControl* FPages = nullptr;
    struct TButton {
        std::string ClassName;
        int Page;
        TSpeedButton* Button;
    };
    std::vector<TButton> FButtons;
    std::string FChosen;
    bool FKeep = false;
};

} // namespace host
