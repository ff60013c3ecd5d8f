#include "host/designer/fieldseditorwindow.h"

#include "host/designer/designer.h"
#include "host/designer/fieldseditor.h"

#include "platform/classes/object.h"
#include "platform/classes/published.h"
#include "platform/controls/button.h"
#include "platform/controls/combobox.h"
#include "platform/controls/edit.h"
#include "platform/controls/groupbox.h"
#include "platform/controls/label.h"
#include "platform/controls/listbox.h"
#include "platform/controls/placecontrol.h"
#include "platform/controls/radiogroup.h"
#include "platform/controls/screen.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/rtl/sysutils.h"
#include "platform/windows/capture.h"
#include "platform/windows/cursors.h"
#include "toolsapi/dropplans.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace host {

ZV_IMPLEMENT_CLASS(TFieldsEditorWindow)

namespace {

TButton* DialogButton(TCustomForm* form, const char* name, const char* caption, int left, int top,
                      TModalResult result) {
    TButton* b = PlaceOnForm<TButton>(form, name, left, top, 75, 25);
    b->SetCaption(caption);
    b->SetModalResult(result);
    b->SetDefault(result == mrOk);
    b->SetCancel(result == mrCancel);
    return b;
}

// A dialog of its own, freed when it closes.
std::unique_ptr<TForm> Dialog(const char* name, const char* caption, int width, int height) {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetName(name);
    form->SetCaption(caption);
    form->SetBorderStyle(bsDialog);
    form->SetPosition(poScreenCenter);
    form->SetBounds(0, 0, width, height);
    return form;
}

} // namespace

std::vector<std::string> FieldClassNames() {
    std::vector<std::string> names;
    for (TClass cls : RegisteredClasses())
        if (cls->InheritsFrom(TField::ClassInfo()) && cls != TField::ClassInfo() &&
            cls->CanCreate())
            names.push_back(cls->ClassName());
    std::sort(names.begin(), names.end());
    return names;
}

TFieldsEditorWindow::TFieldsEditorWindow(TComponent* AOwner, TFormDesigner& designer,
                                         TDataSet& dataset)
    : TForm(AOwner), FDesigner(designer), FDataSet(dataset) {
    SetName("FieldsEditor");
    SetCaption(dataset.Owner() ? dataset.Owner()->Name() + "." + dataset.Name() : dataset.Name());
    SetBorderStyle(bsSizeToolWin);
    SetBounds(300, 200, 220, 300);
    lbFields = PlaceOnForm<TListBox>(this, "lbFields", 4, 4, 124, 262);
    lbFields->SetMultiSelect(true);
    lbFields->SetExtendedSelect(true);
    btnAdd = PlaceOnForm<TButton>(this, "btnAdd", 132, 4, 80, 25);
    btnAdd->SetCaption("&Add Fields...");
    btnNew = PlaceOnForm<TButton>(this, "btnNew", 132, 34, 80, 25);
    btnNew->SetCaption("&New Field...");
    btnDelete = PlaceOnForm<TButton>(this, "btnDelete", 132, 64, 80, 25);
    btnDelete->SetCaption("&Delete");
    btnAdd->OnClick = [this](TObject*) { AddClick(); };
    btnNew->OnClick = [this](TObject*) { NewClick(); };
    btnDelete->OnClick = [this](TObject*) { DeleteClick(); };
    FOldListProc = lbFields->WindowProc;
    lbFields->WindowProc = [this](TMessage& Message) { ListWndProc(Message); };
    OnActivate = [this](TObject*) { Refresh(); };
    dataset.FreeNotification(this);
    Refresh();
}

void TFieldsEditorWindow::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == &FDataSet) {
        FGone = true;
        lbFields->Items()->Clear();
        Hide();
    }
}

void TFieldsEditorWindow::Refresh() {
    if (FGone)
        return;
    // The selection stays with its fields: activating the window (a press that starts a drag)
    // refreshes it.
    std::vector<std::string> selected;
    for (int i = 0; i < lbFields->Items()->Count(); ++i)
        if (lbFields->Selected(i))
            selected.push_back(lbFields->Items()->Strings(i));
    lbFields->Items()->Clear();
    for (const TField* field : fieldseditor::PersistentFields(FDataSet))
        lbFields->Items()->Add(field->FieldName());
    for (int i = 0; i < lbFields->Items()->Count(); ++i)
        if (std::find(selected.begin(), selected.end(), lbFields->Items()->Strings(i)) !=
            selected.end())
            lbFields->SetSelected(i, true);
    btnAdd->SetEnabled(!fieldseditor::AvailableFields(FDataSet).empty());
    btnDelete->SetEnabled(lbFields->Items()->Count() > 0);
}

void TFieldsEditorWindow::ListWndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_LBUTTONDOWN: {
        FDragMoved = false;
        FPressHeld = false;
        FDragFrom = lbFields->ItemAtPos(PointFromLParam(Message.LParam), true);
        FPress = Message;
        if (FDragFrom >= 0 && lbFields->Selected(FDragFrom) &&
            !(Message.WParam & (MK_SHIFT | MK_CONTROL))) {
            FPressHeld = true;
            SetCapture(lbFields->Handle());
            return;
        }
        break;
    }
    case WM_MOUSEMOVE:
        if (FDragFrom >= 0 && !FDragMoved && (Message.WParam & MK_LBUTTON)) {
            const TPoint at = PointFromLParam(Message.LParam);
            const TPoint from = PointFromLParam(FPress.LParam);
            // A press that wanders a few pixels is still a click.
            if (std::abs(at.X - from.X) > 3 || std::abs(at.Y - from.Y) > 3)
                FDragMoved = true;
        }
        if (FDragMoved && FDragFrom >= 0) {
            const TCursor wanted = lbFields->SelCount() >= 2 ? crMultiDrag : crDrag;
            if (Screen->Cursor() != wanted)
                Screen->SetCursor(wanted);
        }
        break;
    case WM_LBUTTONUP: {
        if (FDragFrom < 0)
            break;
        FDragFrom = -1;
        const bool moved = FDragMoved;
        FDragMoved = false;
        if (FPressHeld) {
            FPressHeld = false;
            if (GetCapture() == lbFields->Handle())
                ReleaseCapture();
            if (!moved) {
                TMessage press = FPress;
                FOldListProc(press);
            } else {
                Screen->SetCursor(crDefault);
                EndDrag(lbFields->ClientToScreen(PointFromLParam(Message.LParam)));
                return;
            }
        } else if (moved) {
            FOldListProc(Message);
            Screen->SetCursor(crDefault);
            EndDrag(lbFields->ClientToScreen(PointFromLParam(Message.LParam)));
            return;
        }
        break;
    }
    default:
        break;
    }
    FOldListProc(Message);
}

void TFieldsEditorWindow::EndDrag(TPoint screen) {
    if (FGone)
        return;
    const std::vector<TField*> fields = fieldseditor::PersistentFields(FDataSet);
    std::vector<TField*> dragged;
    std::vector<std::string> names;
    for (int i = 0; i < lbFields->Items()->Count() && i < static_cast<int>(fields.size()); ++i)
        if (lbFields->Selected(i)) {
            dragged.push_back(fields[i]);
            names.push_back(fields[i]->FieldName());
        }
    if (dragged.empty())
        return;
    const TPoint at = lbFields->ScreenToClient(screen);
    if (PtInRect(lbFields->ClientRect(), at)) {
        // Let go on a field: the dragged ones take its place, after it when dragged down.
        int onto = lbFields->ItemAtPos(at, false);
        const int first =
            static_cast<int>(std::find(fields.begin(), fields.end(), dragged[0]) - fields.begin());
        const int before = onto < lbFields->Items()->Count() && onto > first ? onto + 1 : onto;
        fieldseditor::MoveFields(FDesigner, FDataSet, dragged, before);
        Refresh();
        return;
    }
    // Elsewhere on the screen: onto a designed form, the add-in's add; nowhere else does a drop.
    if (DropPlanner)
        DropPlanner->DropFields(FDataSet, names, screen);
}

void TFieldsEditorWindow::AddClick() {
    if (FGone)
        return;
    const std::vector<std::string> available = fieldseditor::AvailableFields(FDataSet);
    std::unique_ptr<TForm> dialog = Dialog("AddFieldsDialog", "Add Fields", 200, 260);
    auto* list = PlaceOnForm<TListBox>(dialog.get(), "lbAvailable", 8, 8, 178, 180);
    list->SetMultiSelect(true);
    list->SetExtendedSelect(true);
    for (const std::string& name : available)
        list->Items()->Add(name);
    // All of them chosen, as both IDEs offer them.
    for (int i = 0; i < list->Items()->Count(); ++i)
        list->SetSelected(i, true);
    DialogButton(dialog.get(), "btnOK", "OK", 30, 196, mrOk);
    DialogButton(dialog.get(), "btnCancel", "Cancel", 110, 196, mrCancel);
    if (dialog->ShowModal() != mrOk)
        return;
    std::vector<std::string> chosen;
    for (int i = 0; i < list->Items()->Count(); ++i)
        if (list->Selected(i))
            chosen.push_back(list->Items()->Strings(i));
    if (!chosen.empty())
        fieldseditor::AddFields(FDesigner, FDataSet, chosen);
    Refresh();
}

void TFieldsEditorWindow::NewClick() {
    if (FGone)
        return;
    std::unique_ptr<TForm> dialog = Dialog("NewFieldDialog", "New Field", 260, 356);
    TLabel* lbName = PlaceOnForm<TLabel>(dialog.get(), "lbName", 8, 12, 60, 13);
    lbName->SetCaption("&Name:");
    auto* edName = PlaceOnForm<TEdit>(dialog.get(), "edName", 80, 8, 164, 21);
    TLabel* lbClass = PlaceOnForm<TLabel>(dialog.get(), "lbClass", 8, 40, 60, 13);
    lbClass->SetCaption("&Type:");
    auto* cbClass = PlaceOnForm<TComboBox>(dialog.get(), "cbClass", 80, 36, 164, 21);
    cbClass->SetStyle(csDropDownList);
    for (const std::string& name : FieldClassNames())
        cbClass->Items()->Add(name);
    cbClass->SetItemIndex(cbClass->Items()->IndexOf("TStringField"));
    TLabel* lbSize = PlaceOnForm<TLabel>(dialog.get(), "lbSize", 8, 68, 60, 13);
    lbSize->SetCaption("&Size:");
    auto* edSize = PlaceOnForm<TEdit>(dialog.get(), "edSize", 80, 64, 60, 21);
    auto* rgKind = PlaceOnForm<TRadioGroup>(dialog.get(), "rgKind", 8, 92, 236, 76);
    rgKind->SetCaption("Field type");
    rgKind->Items()->Add("&Data");
    rgKind->Items()->Add("&Calculated");
    rgKind->Items()->Add("&Lookup");
    rgKind->SetItemIndex(0);
    // The lookup definition: the keys of this dataset, the dataset looked in, its keys and the
    // field whose value the lookup gives.
    auto* bxLookup = PlaceOnForm<TGroupBox>(dialog.get(), "bxLookup", 8, 174, 236, 136);
    bxLookup->SetCaption("Lookup definition");
    auto lookupBox = [&](const char* label, const char* caption, const char* name, int top) {
        TLabel* l = PlaceOnForm<TLabel>(dialog.get(), label, 8, 4 + top, 80, 13);
        l->SetParent(bxLookup);
        l->SetCaption(caption);
        auto* box = PlaceOnForm<TComboBox>(dialog.get(), name, 96, top, 130, 21);
        box->SetParent(bxLookup);
        return box;
    };
    TComboBox* cbKeyFields = lookupBox("lbKeyFields", "&Key Fields:", "cbKeyFields", 18);
    TComboBox* cbLookupDataSet = lookupBox("lbLookupDataSet", "D&ataset:", "cbLookupDataSet", 46);
    TComboBox* cbLookupKeys = lookupBox("lbLookupKeys", "Look&up Keys:", "cbLookupKeys", 74);
    TComboBox* cbResultField = lookupBox("lbResultField", "&Result Field:", "cbResultField", 102);
    cbLookupDataSet->SetStyle(csDropDownList);
    for (const TField* field : FDataSet.Fields())
        cbKeyFields->Items()->Add(field->FieldName());
    TComponent& root = FDesigner.Root();
    for (int i = 0; i < root.ComponentCount(); ++i)
        if (auto* other = dynamic_cast<TDataSet*>(root.Components(i)); other && other != &FDataSet)
            cbLookupDataSet->Items()->Add(other->Name());
    cbLookupDataSet->OnChange = [&](TObject*) {
        cbLookupKeys->Items()->Clear();
        cbResultField->Items()->Clear();
        if (auto* other = dynamic_cast<TDataSet*>(root.FindComponent(cbLookupDataSet->Text())))
            for (const TField* field : other->Fields()) {
                cbLookupKeys->Items()->Add(field->FieldName());
                cbResultField->Items()->Add(field->FieldName());
            }
    };
    auto kindChosen = [=] {
        const bool lookup = rgKind->ItemIndex() == 2;
        for (TControl* c :
             {static_cast<TControl*>(cbKeyFields), static_cast<TControl*>(cbLookupDataSet),
              static_cast<TControl*>(cbLookupKeys), static_cast<TControl*>(cbResultField)})
            c->SetEnabled(lookup);
    };
    rgKind->OnClick = [=](TObject*) { kindChosen(); };
    kindChosen();
    DialogButton(dialog.get(), "btnOK", "OK", 88, 318, mrOk);
    DialogButton(dialog.get(), "btnCancel", "Cancel", 168, 318, mrCancel);
    if (dialog->ShowModal() != mrOk)
        return;
    int size = 0;
    if (!Trim(edSize->Text()).empty() && !TryStrToInt(Trim(edSize->Text()), size))
        throw EConvertError("'" + edSize->Text() + "' is not a valid size");
    const fieldseditor::TNewFieldKind kind =
        rgKind->ItemIndex() == 2   ? fieldseditor::TNewFieldKind::Lookup
        : rgKind->ItemIndex() == 1 ? fieldseditor::TNewFieldKind::Calculated
                                   : fieldseditor::TNewFieldKind::Data;
    TDataSet* lookup = nullptr;
    if (kind == fieldseditor::TNewFieldKind::Lookup)
        lookup = dynamic_cast<TDataSet*>(root.FindComponent(cbLookupDataSet->Text()));
    fieldseditor::NewField(FDesigner, FDataSet, edName->Text(), cbClass->Text(), kind, size,
                           Trim(cbKeyFields->Text()), lookup, Trim(cbLookupKeys->Text()),
                           Trim(cbResultField->Text()));
    Refresh();
}

void TFieldsEditorWindow::DeleteClick() {
    if (FGone)
        return;
    std::vector<TField*> doomed;
    const std::vector<TField*> fields = fieldseditor::PersistentFields(FDataSet);
    for (int i = 0; i < lbFields->Items()->Count() && i < static_cast<int>(fields.size()); ++i)
        if (lbFields->Selected(i))
            doomed.push_back(fields[i]);
    if (!doomed.empty())
        fieldseditor::DeleteFields(FDesigner, doomed);
    Refresh();
}

} // namespace host
