#pragma once
// The Object Inspector's window: the selection's names, its first object's properties and their
// values in two columns, and an editor for the property chosen: a box that offers the values to
// choose from (enumerations, Booleans, colours, cursors, components to refer to) or takes typed
// text, set by its Set button as an undoable designer change. It shows what the inspector holds
// as of its last Refresh, which the IDE calls when the active designer or the selection the
// window acts on changes.

#include "platform/controls/form.h"

#include <string>

class TButton;
class TComboBox;
class TLabel;
class TListBox;

namespace host {

class TObjectInspector;

class TObjectInspectorWindow : public TForm {
    ZV_CLASS(TObjectInspectorWindow, TForm)

    TObjectInspectorWindow(TComponent* AOwner, TObjectInspector& inspector);

    void Refresh();
    // The property the editor edits; empty when none is chosen.
    std::string EditedProperty() const;

    TLabel* lbSelection = nullptr;
    TListBox* lbProperties = nullptr;
    TListBox* lbValues = nullptr;
    TComboBox* cbValue = nullptr;
    TButton* btnSet = nullptr;

private:
    void ChooseRow(int index);
    void SetClick();

    TObjectInspector& FInspector;
};

} // namespace host
