/*
 * Lets the user pick one label class and writes the choice straight into a string that the caller
 * owns. The constructor binds that string and lays out the controls, and FormCreate lists the
 * palette's label classes and selects the current one. Only the OK handler changes the string and
 * the registry value; Cancel has no handler, so leaving that way keeps both as they were.
 */
#include "addin/dialogs/lblOptions.h"

#include "addin/dialogs/dlgbuild.h"
#include "addin/dialogs/palcls.h"
#include "addin/settings/regkeys.h"
#include "platform/classes/published.h"
#include "platform/controls/bevel.h"
#include "platform/controls/button.h"
#include "platform/controls/combobox.h"
#include "platform/controls/groupbox.h"
#include "platform/controls/label.h"
#include "platform/controls/radiobutton.h"
#include "platform/registry/registry.h"

#include <memory>

TDlgLabelOptions* DlgLabelOptions = nullptr;

ZV_IMPLEMENT_CLASS(TDlgLabelOptions)

namespace {

// Tops are relative to the group box, not the form. Each button is disabled itself, in addition to
// its group.
TRadioButton* PlaceChoice(TCustomForm* form, TGroupBox* group, const char* name, int top,
                          const char* caption) {
    TRadioButton* choice = PlaceControl<TRadioButton>(form, group, name, 16, top, 113, 17);
    choice->SetCaption(caption);
    choice->SetEnabled(false);
    return choice;
}

} // namespace

TDlgLabelOptions::TDlgLabelOptions(TComponent* AOwner, std::string& LabelClass)
    : TForm(AOwner), FLabelClass(LabelClass) {
    SetName("DlgLabelOptions");
    SetCaption("Label options");
    SetBorderStyle(bsDialog);
    SetBorderIcons(1u << biSystemMenu);
    SetPosition(poScreenCenter);
    SetClientWidth(313);
    SetClientHeight(214);

    // The bevel only draws a frame. The controls inside it have the form as parent, so their
    // positions are counted from the form's corner.
    Bevel1 = PlaceControl<TBevel>(this, this, "Bevel1", 8, 8, 297, 161);
    Bevel1->SetShape(bsFrame);
    Label1 = PlaceControl<TLabel>(this, this, "Label1", 24, 24);
    Label1->SetCaption("Label control:");

    // Created in tab order.
    OKBtn = PlaceControl<TButton>(this, this, "OKBtn", 79, 180, 75, 25);
    OKBtn->SetCaption("OK");
    OKBtn->SetDefault(true);
    OKBtn->SetModalResult(mrOk);
    OKBtn->OnClick = [this](TObject* Sender) { OKBtnClick(Sender); };
    CancelBtn = PlaceControl<TButton>(this, this, "CancelBtn", 159, 180, 75, 25);
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(mrCancel);
    cmbControlType = PlaceControl<TComboBox>(this, this, "cmbControlType", 96, 24, 193, 21);
    // A pure drop-down list takes no typed text, so OK can only receive one of the listed names or
    // an empty one.
    cmbControlType->SetStyle(csDropDownList);
    cmbControlType->SetSorted(true);
    cmbControlType->SetAnchors(AnchorBit(akTop) | AnchorBit(akRight));
    GroupBox1 = PlaceControl<TGroupBox>(this, this, "GroupBox1", 24, 56, 265, 105);
    GroupBox1->SetCaption("Alignment");
    GroupBox1->SetEnabled(false);
    RadioButton1 = PlaceChoice(this, GroupBox1, "RadioButton1", 24, "Top");
    RadioButton2 = PlaceChoice(this, GroupBox1, "RadioButton2", 48, "Center");
    RadioButton3 = PlaceChoice(this, GroupBox1, "RadioButton3", 72, "Button");

    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
}

void TDlgLabelOptions::FormCreate(TObject*) {
    TStrings* items = cmbControlType->Items();
    for (const TPaletteClass& label : PaletteClasses(TLabel::ClassInfo()))
        items->Add(label.Name);
    // Looked up after the loop because the list is sorted and each insertion can move earlier
    // items. A class that is not listed gives -1, which selects nothing.
    cmbControlType->SetItemIndex(items->IndexOf(FLabelClass));
}

void TDlgLabelOptions::OKBtnClick(TObject*) {
    // The caller's string changes before the registry is touched, so the choice holds for the
    // caller even if the key does not open.
    FLabelClass = cmbControlType->Text();
    TRegistry reg;
    if (reg.OpenKey(LabelOptionsKey, true))
        reg.WriteString(LabelControlValue, FLabelClass);
}

TModalResult RunLabelOptionsDialog(TComponent* Owner, std::string& LabelClass) {
    std::unique_ptr<TDlgLabelOptions> dialog(CreateForm<TDlgLabelOptions>(Owner, LabelClass));
    DlgLabelOptions = dialog.get();
    // Goes out of scope before dialog does, so the global never points to a freed form.
    struct TClearGlobal {
        ~TClearGlobal() { DlgLabelOptions = nullptr; }
    } clearGlobal;
    return dialog->ShowModal();
}
