#pragma once
// The "Add new type" dialog: the user adds entries to and deletes entries from the control types
// list, the classes that the field list window's control-type box offers.

#include "platform/controls/form.h"

class TButton;
class TComboBox;
class TListBox;
class TStrings;

class TfrmAddNewType : public TForm {
    ZV_CLASS(TfrmAddNewType, TForm)

    explicit TfrmAddNewType(TComponent* AOwner);

    TListBox* lsTypes;     // the working copy of the list
    TComboBox* cmbNewType; // offers the installed data-aware control classes; free text too
    TButton* Add;
    TButton* Delete;
    TButton* Ok;
    TButton* Cancel;

    void FormCreate(TObject* Sender);
    // Adds the offer box's text, blanks trimmed, as it is: empty, a duplicate or no class.
    void AddClick(TObject* Sender);
    // Deletes every selected line, "Default" too.
    void DeleteClick(TObject* Sender);
};

// The field list window's "Add control types..." command, for the items of its control-type
// box: shows the dialog modally, owned by Owner, with a copy of ControlTypes. OK puts the
// edited list into ControlTypes and stores it, sorted as ControlTypes sorts it and with CR LF
// after every line, in "ComboText". Raises ERegistryException when the store does not take it;
// ControlTypes then holds the new list already.
TModalResult RunAddNewTypeDialog(TComponent* Owner, TStrings& ControlTypes);
