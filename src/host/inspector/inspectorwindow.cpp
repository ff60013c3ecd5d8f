#include "host/inspector/inspectorwindow.h"

#include "host/inspector/inspector.h"

#include "platform/classes/published.h"
#include "platform/controls/button.h"
#include "platform/controls/combobox.h"
#include "platform/controls/label.h"
#include "platform/controls/listbox.h"
#include "platform/controls/placecontrol.h"

namespace host {

ZV_IMPLEMENT_CLASS(TObjectInspectorWindow)

TObjectInspectorWindow::TObjectInspectorWindow(TComponent* AOwner, TObjectInspector& inspector)
    : TForm(AOwner), FInspector(inspector) {
    SetName("ObjectInspector");
    SetCaption("Object Inspector");
    SetBorderStyle(bsSizeToolWin);
    // Left of the field list's place, so that the two tool windows lie side by side.
    SetBounds(0, 110, 172, 590);
    lbSelection = PlaceOnForm<TLabel>(this, "lbSelection", 4, 4, 156, 13);
    lbProperties = PlaceOnForm<TListBox>(this, "lbProperties", 4, 20, 78, 500);
    lbValues = PlaceOnForm<TListBox>(this, "lbValues", 82, 20, 78, 500);
    cbValue = PlaceOnForm<TComboBox>(this, "cbValue", 4, 526, 112, 21);
    cbValue->SetStyle(csDropDown);
    btnSet = PlaceOnForm<TButton>(this, "btnSet", 120, 524, 40, 25);
    btnSet->SetCaption("Set");
    btnSet->SetDefault(true);
    lbProperties->OnClick = [this](TObject*) { ChooseRow(lbProperties->ItemIndex()); };
    lbValues->OnClick = [this](TObject*) { ChooseRow(lbValues->ItemIndex()); };
    btnSet->OnClick = [this](TObject*) { SetClick(); };
    OnActivate = [this](TObject*) { Refresh(); };
}

std::string TObjectInspectorWindow::EditedProperty() const {
    const int row = lbProperties->ItemIndex();
    return row < 0 ? std::string() : lbProperties->Items()->Strings(row);
}

void TObjectInspectorWindow::Refresh() {
    const std::string chosen = EditedProperty();
    lbSelection->SetCaption(FInspector.SelectionText());
    const auto rows = FInspector.Properties();
    // The same properties as shown (an edit of one value): only the values that changed are
    // set, so the window changes no more than the value did.
    bool same = lbProperties->Items()->Count() == static_cast<int>(rows.size());
    for (int i = 0; same && i < static_cast<int>(rows.size()); ++i)
        same = lbProperties->Items()->Strings(i) == rows[i].first;
    int again = -1;
    if (same) {
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            if (rows[i].first == chosen)
                again = i;
            if (lbValues->Items()->Strings(i) != rows[i].second)
                lbValues->Items()->SetStrings(i, rows[i].second);
        }
    } else {
        lbProperties->Items()->Clear();
        lbValues->Items()->Clear();
        for (const auto& [name, value] : rows) {
            if (name == chosen)
                again = lbProperties->Items()->Count();
            lbProperties->Items()->Add(name);
            lbValues->Items()->Add(value);
        }
    }
    ChooseRow(again);
}

void TObjectInspectorWindow::ChooseRow(int index) {
    lbProperties->SetItemIndex(index);
    lbValues->SetItemIndex(index);
    cbValue->Items()->Clear();
    if (index < 0) {
        cbValue->SetText("");
        cbValue->SetEnabled(false);
        btnSet->SetEnabled(false);
        return;
    }
    const std::string name = lbProperties->Items()->Strings(index);
    // A property that cannot be edited still shows its value; only the editor and the button are
    // disabled.
    const bool editable = FInspector.CanEdit(name);
    for (const std::string& choice : FInspector.ValueChoices(name))
        cbValue->Items()->Add(choice);
    cbValue->SetText(lbValues->Items()->Strings(index));
    cbValue->SetEnabled(editable);
    btnSet->SetEnabled(editable);
}

void TObjectInspectorWindow::SetClick() {
    const std::string name = EditedProperty();
    if (name.empty())
        return;
    // A value that does not convert raises out of the click, into the IDE's error box, and the
    // editor keeps the text typed so that it can be corrected.
    FInspector.SetValue(name, cbValue->Text());
    Refresh();
}

} // namespace host
