#pragma once
// The Fields Editor's window for one dataset: its persistent fields in order, and the buttons
// Add Fields... (a dialog of the columns not yet persistent), New Field... (a dialog of the
// new field's name, class and kind) and Delete (the fields selected). The selected fields drag:
// let go over the list, they move there; over a designed form, the add-in that takes drops adds
// them. What it does goes through fieldseditor.h, each change one undo step; it shows the
// fields anew whenever it is activated and after each change.

#include "platform/controls/form.h"
#include "platform/windows/messages.h"

#include <functional>
#include <string>
#include <vector>

class TButton;
class TDataSet;
class TListBox;

namespace host {

class TFormDesigner;

class TFieldsEditorWindow : public TForm {
    ZV_CLASS(TFieldsEditorWindow, TForm)

    TFieldsEditorWindow(TComponent* AOwner, TFormDesigner& designer, TDataSet& dataset);

    // Compared only once the dataset is gone.
    TDataSet& DataSet() const { return FDataSet; }
    TFormDesigner& Designer() const { return FDesigner; }
    void Refresh();

protected:
    // The dataset going (deleted, or its module closed): the window hides and touches it no more.
    void Notification(TComponent* AComponent, TOperation Operation) override;

    TListBox* lbFields = nullptr;
    TButton* btnAdd = nullptr;
    TButton* btnNew = nullptr;
    TButton* btnDelete = nullptr;

private:
    // The list's mouse: a press on a selected field is held back until it proves a click, so
    // that several selected fields drag together.
    void ListWndProc(TMessage& Message);
    void EndDrag(TPoint screen);
    void AddClick();
    void NewClick();
    void DeleteClick();

    TFormDesigner& FDesigner;
    TDataSet& FDataSet;
    bool FGone = false;
    std::function<void(TMessage&)> FOldListProc;
    TMessage FPress;
    bool FPressHeld = false;
    // The item pressed, while the button is down; -1 otherwise.
    int FDragFrom = -1;
    bool FDragMoved = false;
};

// The field classes New Field... offers, by name.
std::vector<std::string> FieldClassNames();

} // namespace host
