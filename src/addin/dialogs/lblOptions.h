#pragma once
// The Label options dialog: the class with which caption labels are created, picked from the
// label classes installed in the IDE.

#include "platform/controls/form.h"

#include <string>

class TBevel;
class TButton;
class TComboBox;
class TGroupBox;
class TLabel;
class TRadioButton;

class TDlgLabelOptions : public TForm {
    ZV_CLASS(TDlgLabelOptions, TForm)

    // LabelClass is the field list window's: the dialog shows it and OK replaces it. It must
    // outlive the dialog.
    TDlgLabelOptions(TComponent* AOwner, std::string& LabelClass);

    TBevel* Bevel1;
    TLabel* Label1;
    TComboBox* cmbControlType;
    // Shown disabled; nothing reads or sets the choices.
    TGroupBox* GroupBox1;
    TRadioButton* RadioButton1;
    TRadioButton* RadioButton2;
    TRadioButton* RadioButton3;
    TButton* OKBtn;
    TButton* CancelBtn;

    // Offers the installed classes that are TLabel or descend from it, and selects LabelClass
    // among them (regardless of case).
    void FormCreate(TObject* Sender);
    // Takes the selected class (none: an empty name) into LabelClass and the registry.
    void OKBtnClick(TObject* Sender);

private:
    std::string& FLabelClass;
};

// The dialog while it is shown, else none.
extern TDlgLabelOptions* DlgLabelOptions;

// The field list window's "Label options..." command: shows the dialog modally, owned by Owner,
// for the window's LabelClass, and frees it.
TModalResult RunLabelOptionsDialog(TComponent* Owner, std::string& LabelClass);
