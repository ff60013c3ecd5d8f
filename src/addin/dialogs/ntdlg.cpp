/*
 * Edits a list of control type names on a copy and hands it back only on OK. RunAddNewTypeDialog
 * loads the caller's names into the list box, shows the form, then copies the lines back and
 * stores them in the registry. While the form is open, Add and Delete touch only the list box, so
 * any other way of closing it loses the edits and leaves the caller's list alone.
 */
#include "addin/dialogs/ntdlg.h"

#include "addin/dialogs/dlgbuild.h"
#include "addin/dialogs/palcls.h"
#include "addin/settings/flddeft.h"
#include "addin/settings/regkeys.h"
#include "platform/classes/published.h"
#include "platform/controls/button.h"
#include "platform/controls/combobox.h"
#include "platform/controls/listbox.h"
#include "platform/registry/registry.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

#include <memory>

ZV_IMPLEMENT_CLASS(TfrmAddNewType)

namespace {

// The form is both owner and parent. The buttons share one column and size, so only the top
// differs.
TButton* PlaceButton(TfrmAddNewType* form, const char* name, int top, const char* caption) {
    TButton* button = PlaceControl<TButton>(form, form, name, 182, top, 61, 20);
    button->SetCaption(caption);
    return button;
}

} // namespace

TfrmAddNewType::TfrmAddNewType(TComponent* AOwner) : TForm(AOwner) {
    SetName("frmAddNewType");
    SetCaption("Add new type");
    SetBorderStyle(bsDialog);
    SetBorderIcons(1u << biSystemMenu);
    SetPosition(poDesktopCenter);
    SetClientWidth(254);
    SetClientHeight(216);

    // Created in tab order.
    lsTypes = PlaceControl<TListBox>(this, this, "lsTypes", 13, 33, 157, 176);
    // Several lines can be marked at once, which is why DeleteClick tests each line instead of
    // using a single item index.
    lsTypes->SetMultiSelect(true);
    lsTypes->SetSorted(true);
    cmbNewType = PlaceControl<TComboBox>(this, this, "cmbNewType", 13, 7, 157, 21);
    // The text stays editable, so a type can be added that the palette does not offer.
    cmbNewType->SetStyle(csDropDown);
    cmbNewType->SetSorted(true);
    Add = PlaceButton(this, "Add", 33, "Add");
    Add->OnClick = [this](TObject* Sender) { AddClick(Sender); };
    Delete = PlaceButton(this, "Delete", 59, "Delete");
    Delete->OnClick = [this](TObject* Sender) { DeleteClick(Sender); };
    Ok = PlaceButton(this, "Ok", 130, "Ok");
    Ok->SetModalResult(mrOk);
    Cancel = PlaceButton(this, "Cancel", 156, "Cancel");
    Cancel->SetModalResult(mrCancel);

    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
}

void TfrmAddNewType::FormCreate(TObject*) {
    TStrings* offered = cmbNewType->Items();
    for (const TPaletteClass& control : PaletteClasses(TControl::ClassInfo()))
        if (IsDataAwareClass(control.Class))
            offered->Add(control.Name);
}

void TfrmAddNewType::AddClick(TObject*) {
    lsTypes->Items()->Add(Trim(cmbNewType->Text()));
}

void TfrmAddNewType::DeleteClick(TObject*) {
    TStrings* lines = lsTypes->Items();
    for (int i = lines->Count() - 1; i >= 0; --i)
        if (lsTypes->Selected(i))
            lines->Delete(i);
}

TModalResult RunAddNewTypeDialog(TComponent* Owner, TStrings& ControlTypes) {
    std::unique_ptr<TfrmAddNewType> dialog(CreateForm<TfrmAddNewType>(Owner));
    dialog->lsTypes->Items()->SetText(ControlTypes.Text());
    const TModalResult result = dialog->ShowModal();
    if (result != mrOk)
        return result;
    // The caller's list is updated before the registry is opened, so it keeps the new names even
    // when the exception below is thrown.
    ControlTypes.SetText(dialog->lsTypes->Items()->Text());
    TRegistry reg;
    // Unopened, the write would land in the registry's root.
    if (!reg.OpenKey(ZivuzedKey, true))
        throw ERegistryException("Failed to create key " + std::string(ZivuzedKey));
    // Stored as one string with a name per line; the field defaults dialog reads this value for
    // its control types when there are no tool services.
    reg.WriteString(ComboTextValue, ControlTypes.Text());
    return result;
}
