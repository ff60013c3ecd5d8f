#pragma once
// The About box: the product's name, version and the maker's lines.

#include "platform/controls/form.h"

#include <string>
#include <string_view>

class TButton;
class TImage;
class TLabel;
class TPanel;

// Four lines, CR LF between them: the maker's line, the author's full name, the author's mail
// address and the author's city and country.
std::string AboutMakerText();

class TAboutBox : public TForm {
    ZV_CLASS(TAboutBox, TForm)

    explicit TAboutBox(TComponent* AOwner);

    TPanel* Panel1;
    TImage* ProgramIcon;
    TLabel* ProductName;
    TLabel* Version; // "Version 2.0" until shown
    TLabel* Copyright;
    TButton* OKButton;

    void FormShow(TObject* Sender);
};

// The box while it is shown, else none.
extern TAboutBox* AboutBox;

// The field list window's "About..." command: shows the box modally, owned by Owner, and frees
// it.
TModalResult RunAboutBox(TComponent* Owner);
