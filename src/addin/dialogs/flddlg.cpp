/*
 * Builds and runs the form on which each field type's default controls and sizing are edited. The
 * constructor lays out the controls and hooks up the handlers; FormCreate then fills the lists and
 * loads the shared fieldDefaults array. Picking a type copies its array entry into the controls,
 * and Save copies the controls back into the entry and then to the registry. Both Save and Restore
 * finish by running the pick handler again, so the controls show what the entry now holds. The
 * position of a type in the list is its position in the array, so the two must keep the same
 * order.
 */
#include "addin/dialogs/flddlg.h"

#include "addin/dialogs/dlgbuild.h"
#include "addin/dialogs/palcls.h"
#include "addin/settings/flddeft.h"
#include "addin/settings/regkeys.h"
#include "platform/app/messagebox.h"
#include "platform/classes/published.h"
#include "platform/controls/button.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/combobox.h"
#include "platform/controls/edit.h"
#include "platform/controls/groupbox.h"
#include "platform/controls/label.h"
#include "platform/controls/listbox.h"
#include "platform/registry/registry.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

#include "toolsapi/toolservices.h"

#include <memory>

TdlgFieldDefaults* dlgFieldDefaults = nullptr;

// Supplies the class registration that goes with ZV_CLASS in the header.
ZV_IMPLEMENT_CLASS(TdlgFieldDefaults)

namespace {

constexpr TAnchors kTopRight = AnchorBit(akTop) | AnchorBit(akRight);
// For the group and the type list in it: both stretch with the window, so extra width goes to the
// list while the controls beside it keep their size.
constexpr TAnchors kAllSides =
    AnchorBit(akLeft) | AnchorBit(akTop) | AnchorBit(akRight) | AnchorBit(akBottom);

// Controls right of the type list stay at the group's right edge.
template <class T>
T* PlaceRight(TCustomForm* form, TWinControl* group, const char* name, int left, int top,
              int width = 0, int height = 0) {
    T* control = PlaceControl<T>(form, group, name, left, top, width, height);
    control->SetAnchors(kTopRight);
    return control;
}

// The designed left edge is set before the alignment and the text, and the label is anchored like
// the control that it describes.
TLabel* PlaceCaption(TCustomForm* form, TWinControl* group, const char* name, int left, int top,
                     const char* caption, TAlignment alignment = taLeftJustify) {
    TLabel* label = PlaceRight<TLabel>(form, group, name, left, top);
    label->SetAlignment(alignment);
    label->SetCaption(caption);
    return label;
}

// Surrounding blanks are dropped before the conversion, so " 12 " gives 12. An empty edit does not
// convert, and StrToInt raises EConvertError.
int32_t NumberOf(const TEdit* edit) {
    return StrToInt(Trim(edit->Text()));
}

// The entry in memory has the change; the store did not take it.
void ReportStoreFailure(const std::string& text) {
    MessageDlg(text, mtError, MsgDlgButton(mbOK));
}

} // namespace

TdlgFieldDefaults::TdlgFieldDefaults(TComponent* AOwner) : TForm(AOwner) {
    SetName("dlgFieldDefaults");
    SetCaption("Field Defaults");
    SetBorderStyle(bsSizeToolWin);
    SetPosition(poScreenCenter);
    // Left and top are passed back as they are because the position setting centres the window;
    // only the size matters here.
    SetBounds(Left(), Top(), 492, 400);

    GroupBox1 = PlaceControl<TGroupBox>(this, this, "GroupBox1", 8, 0, 466, 320);
    GroupBox1->SetCaption("Field defaults");
    GroupBox1->SetAnchors(kAllSides);

    lsFieldTypes = PlaceControl<TListBox>(this, GroupBox1, "lsFieldTypes", 2, 15, 253, 303);
    lsFieldTypes->SetAnchors(kAllSides);
    lsFieldTypes->OnClick = [this](TObject* Sender) { lsFieldTypesClick(Sender); };

    Label1 = PlaceCaption(this, GroupBox1, "Label1", 262, 16, "Control type", taCenter);
    cmbControlType = PlaceRight<TComboBox>(this, GroupBox1, "cmbControlType", 262, 32, 193, 21);
    // csDropDown leaves the text editable, so a class that is not in the list can be typed, and a
    // stored class that is not installed can still be shown.
    cmbControlType->SetStyle(csDropDown);
    cmbControlType->SetSorted(true);
    Label2 = PlaceCaption(this, GroupBox1, "Label2", 262, 56, "Lookup control type", taCenter);
    cmbLookupControlType =
        PlaceRight<TComboBox>(this, GroupBox1, "cmbLookupControlType", 262, 72, 193, 21);
    cmbLookupControlType->SetStyle(csDropDown);
    cmbLookupControlType->SetSorted(true);

    cmbSizeType = PlaceRight<TComboBox>(this, GroupBox1, "cmbSizeType", 262, 98, 193, 21);
    cmbSizeType->SetStyle(csDropDownList);
    // Unlike the class combos this one is not sorted: the order must follow enDefSize, since the
    // item index is stored as the rule. "Fixed (char)" is index 2 and "Fixed (pixels)" is index 3.
    cmbSizeType->Items()->SetText("Display Size\r\nControl default\r\nFixed (char)\r\n"
                                  "Fixed (pixels)");
    cmbSizeType->OnChange = [this](TObject* Sender) { cmbSizeTypeChange(Sender); };

    // One filter serves all three number edits; it depends on the key alone, not on the sender.
    const auto keyFilter = [this](TObject* Sender, char& Key) { edWidthKeyPress(Sender, Key); };
    lbSize = PlaceCaption(this, GroupBox1, "lbSize", 270, 128, "Size (char):");
    edSize = PlaceRight<TEdit>(this, GroupBox1, "edSize", 334, 123, 121, 21);
    edSize->OnKeyPress = keyFilter;
    lbHeight = PlaceCaption(this, GroupBox1, "lbHeight", 269, 152, "Height (px):");
    edHeight = PlaceRight<TEdit>(this, GroupBox1, "edHeight", 334, 149, 121, 21);
    edHeight->OnKeyPress = keyFilter;
    lbWidth = PlaceCaption(this, GroupBox1, "lbWidth", 272, 176, "Width (px):");
    edWidth = PlaceRight<TEdit>(this, GroupBox1, "edWidth", 334, 174, 121, 21);
    edWidth->OnKeyPress = keyFilter;

    chkNeedLabel = PlaceRight<TCheckBox>(this, GroupBox1, "chkNeedLabel", 263, 200, 161, 17);
    chkNeedLabel->SetCaption("Need label");
    chkNeedLabel->SetChecked(true);

    Save = PlaceRight<TButton>(this, GroupBox1, "Save", 313, 248, 89, 25);
    Save->SetCaption("Save");
    Save->OnClick = [this](TObject* Sender) { SaveClick(Sender); };
    Restore = PlaceRight<TButton>(this, GroupBox1, "Restore", 313, 280, 89, 25);
    Restore->SetCaption("Restore defaults");
    Restore->OnClick = [this](TObject* Sender) { RestoreClick(Sender); };

    OKBtn = PlaceControl<TButton>(this, this, "OKBtn", 177, 334, 75, 25);
    OKBtn->SetCaption("OK");
    OKBtn->SetAnchors(AnchorBit(akBottom));
    OKBtn->SetModalResult(mrOk);

    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
}

void TdlgFieldDefaults::FormCreate(TObject*) {
    // The type names go in before anything can be picked, and their order gives the indexes into
    // fieldDefaults.
    lsFieldTypes->Items()->SetText(std::string(FieldTypeList));
    SetFieldDefaults();
    if (ToolServices) {
        // The two tests are independent, so a class that passes both is offered in both combos.
        for (const TPaletteClass& control : PaletteClasses(TControl::ClassInfo())) {
            if (IsDataAwareClass(control.Class))
                cmbControlType->Items()->Add(control.Name);
            if (IsLookupClass(control.Class))
                cmbLookupControlType->Items()->Add(control.Name);
        }
        return;
    }
    // Without tool services there is no palette to ask. The key is opened without being created,
    // so a missing key leaves the list empty, and the lookup combo gets no items on this path.
    TRegistry reg;
    if (reg.OpenKey(ZivuzedKey, false))
        cmbControlType->Items()->SetText(reg.ReadString(ComboTextValue));
}

void TdlgFieldDefaults::lsFieldTypesClick(TObject* Sender) {
    const int index = lsFieldTypes->ItemIndex();
    // With nothing selected there is no entry to read, so the controls get neutral values: no
    // class, the display size rule and a wanted label.
    if (index < 0) {
        cmbControlType->SetText("");
        cmbSizeType->SetItemIndex(eDisplaySize);
        edSize->SetText("");
        chkNeedLabel->SetChecked(true);
    } else {
        const fieldDefault& entry = fieldDefaults[static_cast<size_t>(index)];
        cmbControlType->SetText(entry.ControlClass);
        cmbLookupControlType->SetText(entry.LookupClass);
        // A stored rule outside the combo's items selects none of them. For example, a SizeKind of
        // 7 gives index -1, and cmbSizeTypeChange then disables all the number edits.
        const bool known = entry.SizeKind >= eDisplaySize && entry.SizeKind <= eFixedPix;
        cmbSizeType->SetItemIndex(known ? entry.SizeKind : -1);
        chkNeedLabel->SetChecked(entry.NeedLabel);
        const enDefSize kind = entry.Kind();
        // Size has two meanings, characters or pixel height, depending on the rule. An entry with
        // eFixedPix, Size 21 and PixWidth 120 shows an empty edSize, "21" in edHeight and "120" in
        // edWidth.
        edSize->SetText(kind == eFixedChar ? IntToStr(entry.Size) : "");
        edHeight->SetText(kind == eFixedPix ? IntToStr(entry.Size) : "");
        edWidth->SetText(kind == eFixedPix ? IntToStr(entry.PixWidth) : "");
    }
    // Called directly so that the enabled edits match the index just set, without relying on the
    // combo to report a change made in code.
    cmbSizeTypeChange(Sender);
}

void TdlgFieldDefaults::cmbSizeTypeChange(TObject*) {
    // An item index of -1 has the low byte 255: no rule, both rows disabled.
    const auto kind = static_cast<uint8_t>(cmbSizeType->ItemIndex() & 0xFF);
    const bool chars = kind == eFixedChar;
    const bool pixels = kind == eFixedPix;
    lbSize->SetEnabled(chars);
    edSize->SetEnabled(chars);
    lbHeight->SetEnabled(pixels);
    edHeight->SetEnabled(pixels);
    lbWidth->SetEnabled(pixels);
    edWidth->SetEnabled(pixels);
}

void TdlgFieldDefaults::edWidthKeyPress(TObject*, char& Key) {
    // Taken as unsigned so that characters above 127 do not turn negative and slip under the test
    // for 15. Backspace (8) passes, while "-" (45) and Ctrl+V (22) are replaced by a null
    // character.
    const auto code = static_cast<unsigned char>(Key);
    if (code > 15 && (code < '0' || code > '9'))
        Key = '\0';
}

// Works in three steps: convert the numbers, change the entry, then store it. Only the last step
// is guarded, so a conversion error leaves this method with the entry untouched, while a registry
// error is reported and the entry keeps its change.
void TdlgFieldDefaults::SaveClick(TObject* Sender) {
    const int index = lsFieldTypes->ItemIndex();
    if (index < 0)
        return;
    fieldDefault& entry = fieldDefaults[static_cast<size_t>(index)];
    const int32_t sizeKind = cmbSizeType->ItemIndex();

    // The numbers first: a text that does not convert stops the save before the entry changes.
    int32_t size = entry.Size;
    int32_t pixWidth = entry.PixWidth;
    switch (sizeKind & 0xFF) {
    case eDisplaySize:
    case eControlDefault:
        // These rules use no numbers, so zeros replace those of an earlier fixed size.
        size = 0;
        pixWidth = 0;
        break;
    case eFixedChar:
        size = NumberOf(edSize);
        pixWidth = 0;
        break;
    case eFixedPix:
        size = NumberOf(edHeight);
        pixWidth = NumberOf(edWidth);
        break;
    // No rule is selected: -1 masked with 0xFF is 255. The edits are emptied, and size and
    // pixWidth keep the entry's earlier numbers.
    default:
        edSize->SetText("");
        edHeight->SetText("");
        edWidth->SetText("");
        break;
    }
    entry.ControlClass = cmbControlType->Text();
    entry.LookupClass = cmbLookupControlType->Text();
    entry.SizeKind = sizeKind;
    entry.Size = size;
    entry.PixWidth = pixWidth;
    entry.NeedLabel = chkNeedLabel->Checked();

    const std::string key = FieldDefaultsKeyOf(entry.TypeName);
    try {
        TRegistry reg;
        // Tests the entry as just changed, so this must come after the assignments above. Setting
        // a type back to the built-in values by hand therefore removes its key, as Restore does.
        if (IsBuiltInDefault(index)) {
            reg.DeleteKey(key);
        } else {
            if (!reg.OpenKey(key, true))
                throw ERegistryException("Failed to create key " + key);
            reg.WriteString(ControlClassValue, entry.ControlClass);
            reg.WriteString(LookupClassValue, entry.LookupClass);
            // The sizing part is stored as one binary value, apart from the two class names, which
            // are plain strings.
            const TDefSizeBlock block = DefSizeBlock(entry);
            reg.WriteBinaryData(DefSizeValue, block.data(), static_cast<int>(block.size()));
        }
    } catch (const Exception& e) {
        ReportStoreFailure("The field defaults of " + entry.TypeName +
                           " are in use but could not be stored:\r\n" + e.Message);
    }
    // Reloads the controls from the entry, so a number typed as "012" comes back as "12".
    lsFieldTypesClick(Sender);
}

// Changes the entry first and the registry second, so the built-in values are in use even when the
// stored key cannot be removed.
void TdlgFieldDefaults::RestoreClick(TObject* Sender) {
    const int index = lsFieldTypes->ItemIndex();
    if (index < 0)
        return;
    fieldDefault& entry = fieldDefaults[static_cast<size_t>(index)];
    entry.ControlClass = fldDefault.ControlClass;
    entry.LookupClass = fldDefault.LookupClass;
    // The sizing is copied through the same block form that Save writes to the registry.
    SetDefSizeBlock(entry, DefSizeBlock(fldDefault));
    try {
        TRegistry reg;
        // A type that has no key has nothing stored to remove.
        reg.DeleteKey(FieldDefaultsKeyOf(entry.TypeName));
    } catch (const Exception& e) {
        ReportStoreFailure("The built-in field defaults of " + entry.TypeName +
                           " are in use but the stored ones could not be removed:\r\n" + e.Message);
    }
    lsFieldTypesClick(Sender);
}

TModalResult RunFieldDefaultsDialog(TComponent* Owner) {
    std::unique_ptr<TdlgFieldDefaults> dialog(CreateForm<TdlgFieldDefaults>(Owner));
    dlgFieldDefaults = dialog.get();
    // Declared after dialog and so destroyed before it: the global is cleared before the form is
    // freed, also when ShowModal throws.
    struct TClearGlobal {
        ~TClearGlobal() { dlgFieldDefaults = nullptr; }
    } clearGlobal;
    return dialog->ShowModal();
}
