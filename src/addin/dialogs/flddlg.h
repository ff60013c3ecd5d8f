#pragma once
// The Field defaults dialog: per field type, the control class for plain fields and for lookup
// fields, the sizing rule with its numbers and whether a label is wanted. Save and Restore
// defaults change the selected type's entry of fieldDefaults and its registry key at once, so
// the field list window's next add uses the change.

#include "platform/controls/form.h"

class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TListBox;

class TdlgFieldDefaults : public TForm {
    ZV_CLASS(TdlgFieldDefaults, TForm)

    explicit TdlgFieldDefaults(TComponent* AOwner);

    TGroupBox* GroupBox1;
    // The 29 field types; an item's index is its entry's index in fieldDefaults.
    TListBox* lsFieldTypes;
    TLabel* Label1;
    TComboBox* cmbControlType;
    TLabel* Label2;
    TComboBox* cmbLookupControlType;
    // The enDefSize rules; an item's index is the ordinal.
    TComboBox* cmbSizeType;
    TLabel* lbSize;
    TEdit* edSize;
    TLabel* lbHeight;
    TEdit* edHeight;
    TLabel* lbWidth;
    TEdit* edWidth;
    TCheckBox* chkNeedLabel;
    TButton* Save;
    TButton* Restore;
    TButton* OKBtn;

    // Lists the types, rebuilds fieldDefaults from the registry and offers the installed
    // data-aware and lookup control classes (the stored control types list without tool
    // services).
    void FormCreate(TObject* Sender);
    // Shows the selected type's entry.
    void lsFieldTypesClick(TObject* Sender);
    // Enables the number edits that the chosen sizing rule uses.
    void cmbSizeTypeChange(TObject* Sender);
    // Lets only digits and control characters up to code 15 through.
    void edWidthKeyPress(TObject* Sender, char& Key);
    // Writes the controls into the selected type's entry and its key (deleted when the entry
    // holds the built-in values). A number that does not convert raises EConvertError before
    // anything changes.
    void SaveClick(TObject* Sender);
    // Gives the selected type its built-in values and deletes its key.
    void RestoreClick(TObject* Sender);
};

// The dialog while it is shown, else none.
extern TdlgFieldDefaults* dlgFieldDefaults;

// The field list window's "Field defaults..." command: shows the dialog modally, owned by
// Owner, and frees it.
TModalResult RunFieldDefaultsDialog(TComponent* Owner);
