#pragma once
// The field list window: a stay-on-top tool window that lists the open forms and data modules,
// the data sources of the chosen one and the fields behind the chosen data source, and turns
// selected fields into bound, named, sized and labelled controls on the form being designed,
// by a menu command, a double click, or a drag onto the designer.
//
// It follows the IDE through two notifier slots that module tracking and the window fill: the
// selection notifier (the module whose form is active in the designer, the target of adds) and
// the data-source notifier (the module whose data sources are listed). The window holds them
// without owning them; module tracking clears a slot before its notifier goes.

#include "addin/fieldlist/addplan.h"
#include "addin/settings/globals.h"

#include "platform/classes/strings.h"
#include "platform/controls/form.h"
#include "platform/rtl/nocase.h"
#include "platform/windows/messages.h"
#include "toolsapi/components.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TFormNotifier;
class TPanel;
class TLabel;
class TComboBox;
class TGroupBox;
class TCheckBox;
class TRadioButton;
class TListBox;
class TMainMenu;
class TPopupMenu;
class TMenuItem;
class TField;
class TDataSet;
class TDataSource;
class TAddBuilder;
class TFieldListPlanner;

// One control made by an add, in creation order.
struct TAddedControl {
    TWinControl* Control = nullptr;
    // None when no label was made, or the label class is no TLabel.
    TLabel* LabelCtl = nullptr;
    // The label's width when the record was made; 0 without LabelCtl.
    int LabelWidth = 0;
};

class TfrFieldList : public TForm {
    ZV_CLASS(TfrFieldList, TForm)

    // Builds the window from its design, hidden, and stores it in frFieldList. OnCreate
    // (FormCreate) runs before the constructor returns: a failure there (the registry) goes to
    // Application.HandleException, and the window exists all the same.
    explicit TfrFieldList(TComponent* AOwner);
    // Clears frFieldList, then takes the window down.
    ~TfrFieldList() override;

    // The window's design.
    TPanel* Panel;
    TLabel* lbFormName;
    TComboBox* CmbModule;
    TComboBox* CmbDataset;
    TComboBox* CmbControl;
    TGroupBox* bxRightDown;
    TCheckBox* chLabel;
    TRadioButton* rdRight;
    TRadioButton* rdDown;
    TListBox* lsFieldList;
    TMainMenu* MainMenu1;
    TMenuItem* mnOptions;
    TMenuItem* mnAddcontroltypes;
    TMenuItem* mnFieldDefaults;
    TMenuItem* mnLabeloptions;
    TMenuItem* mnCheckWWW;
    TMenuItem* mnSendmailtoauthor;
    TMenuItem* mnAbout;
    TPopupMenu* PopupMenu1;
    TMenuItem* mnAddFields;
    TMenuItem* mnSelectField;
    TMenuItem* mnSelectDataset;
    TMenuItem* mnSelectDataSource;
    TMenuItem* mnSelectControl;
    TMenuItem* mnAddUnboundFields;
    TMenuItem* mnAddGrid;

    // The stored window settings, loaded at creation. Pixels: top of the first row and left
    // edge of the label column inside a container without a drop point, the gap between rows,
    // between labels and controls, and right of the selected control.
    int CTRL_FH_SPACE = 30;
    int CTRL_FW_SPACE = 15;
    int CTRL_H_SPACE = 5;
    int CTRL_W_SPACE = 5;
    int CTRL_RW_SPACE = 15;
    // A width from a field's display size is multiplied by WidthFactor, then WidthAddend
    // pixels are added.
    double WidthFactor = 1;
    int WidthAddend = 4;
    // The class of caption labels; the Label options dialog changes it. Empty: no labels.
    std::string LabelClass = "TLabel";

    // --- What module tracking calls ------------------------------------------------------

    // The items of the module box (CmbModule), kept sorted; equal names may stand twice.
    TStrings* ModuleItems() const;
    // The text of the module box. Setting it runs no change handler.
    std::string ModuleText() const;
    void SetModuleText(const std::string& Value);

    // The data-source notifier. Setting another one marks the lists out of date; setting the
    // same one gives a pending rebuild its chance.
    TFormNotifier* GetDsNotifier() const { return FDsNotifier; }
    void SetDsNotifier(TFormNotifier* Notifier);
    // The selection notifier. While the module box is empty, the first one set also becomes
    // the listed module.
    TFormNotifier* GetSelNotifier() const { return FSelNotifier; }
    void SetSelNotifier(TFormNotifier* Notifier);
    // Marks the data-source and field lists out of date and rebuilds them when allowed.
    void SetChanged();
    // A rebuild is pending.
    bool Changed() const { return FChanged; }
    // An add runs: rebuilds wait, since creating components reports modifications back here.
    bool Adding() const { return FAdding; }

    // --- The lists ---------------------------------------------------------------------------

    // Rebuilds when one is pending, no add runs and the window is visible.
    void NotifierChanged();
    // Refills the data-source box from the data sources Root owns (none empties it), keeping
    // the chosen one when it is still there, then the field list.
    void RetriveDataSources(TComponent* Root);
    // Refills the field list with the field names of the chosen data source's dataset.
    void RetriveFields();
    // The line the field list shows for a dataset that has no fields, saying why.
    static std::string NoFieldsReason(const TDataSet& DataSet);
    // The component of the listed module named by the data-source box; none without one.
    TComponent* GetCurrentDataSource() const;
    // Its interface in the listed module's designer; none without one.
    IntfPtr<TIComponentInterface> GetCurrentDataSourceInterface() const;

    // --- Control generation ---------------------------------------------------------------

    // Adds the selected fields to the designed form. Point is a screen point; a negative X
    // means there is none. Errors of the add pass to the caller, after the clean-up. The add
    // follows the rules PlanAdd follows, on the designed form itself: each component is made
    // once, then bound, named, sized and placed.
    void AddClick(TObject* Sender, TPoint& Point);
    // What an add into Target's designed form would create, with Selected as the designer's
    // first selected component (none: the root) and Point as AddClick takes it. Changes
    // nothing: no component, name, selection or notifier is touched.
    TAddPlan PlanAdd(TFormNotifier* Target, IntfPtr<TIComponentInterface> Selected, TPoint Point);
    // None, no control, or a control that accepts child controls.
    static bool IsContainer(TIComponentInterface* Intf);
    // Whether a screen point lies in the control's client area.
    static bool InClientRect(const TControl* Ctl, TPoint P);
    static bool IsLookupField(const TField* Field);
    // Sets the published property PropName of Obj; nothing when its class has none. Value
    // points at the value the kind names: prOrd an std::intptr_t (an ordinal, or an object
    // reference cast to it), prStr an std::string, prFloat a long double, prVariant a
    // Variant, prMethod a TMethod, prInt64 an std::int64_t. A kind outside these does
    // nothing. The setter's errors pass to the caller.
    static void SetProp(TObject* Obj, std::string_view PropName, TprType Kind, const void* Value);
    // Names the component Name, else Name1 ... Name100, taking the first that its owner
    // accepts; after 101 refusals it keeps its name.
    static void SetControlName(TComponent* Component, const std::string& Name);
    // A data source on DataSet in the listed module, the designed form's module or another
    // tracked module, in that order; else one created in the listed module ("Src_" + the
    // dataset's name). None when none can be had.
    TDataSource* FindDataSource(TDataSet* DataSet);
    // The first data source Root owns whose dataset is DataSet; none for no Root.
    static TDataSource* FindDataSourceOnForm(TComponent* Root, const TDataSet* DataSet);

    // The position at which the next components are created and the next row is placed, in
    // the client coordinates of the container chosen at the start of the latest add.
    int NextLeft = 0;
    int NextTop = 0;

    // --- Dragging ------------------------------------------------------------------------------

    // Finds the designed form under the screen point, from the topmost window down, into
    // DropNotifier. A point in this window's client area never counts.
    bool InSelRect(TPoint& P);
    // Selects the deepest windowed control under the screen point, from Intf down.
    bool SelectControl(TIComponentInterface* Intf, TPoint& P);
    // The control SelectControl would select: the deepest windowed control under P that Form's
    // designer can select (with none, any); none when P is not in Intf's windowed control.
    IntfPtr<TIComponentInterface> FindDropControl(TIFormInterface* Form, TIComponentInterface* Intf,
                                                  TPoint& P);
    // What a release of the dragged fields at the screen point would add. Changes nothing.
    TAddPlan PlanDrop(TPoint P);
    // Fields are being dragged (past the ignored moves) and the button is still down.
    bool DraggingFields() const;
    // A release at P of the named fields of DataSet, dragged from another window: the
    // dataset's module is listed, a data source on the dataset chosen (one is made when its
    // module has none), the fields selected, then the release goes on as one from this list.
    // False when P holds no tracked designed form, or the dataset's module is not tracked.
    bool DropDataSetFields(TDataSet& DataSet, const std::vector<std::string>& FieldNames, TPoint P);
    // The module whose designed form InSelRect found last.
    TFormNotifier* DropNotifier = nullptr;

    // --- Bound fields --------------------------------------------------------------------------

    // Marks each listed field that a control of the designed form shows (its DataSource is the
    // chosen data source and its DataField names the field, or its list source is the chosen
    // one and its key field names the field), and remembers which controls do. Waits while an
    // add runs; the add calls it when it is done.
    void UpdateBoundMarks();
    // After an add that made these components, in creation order: when the marks were up to
    // date for the designed form and data source as the add began (FreshBefore), only what it
    // made is walked, so that an add costs what it makes, not what the form holds; else as
    // UpdateBoundMarks.
    void AddBoundMarks(const std::vector<TComponent*>& Made, bool FreshBefore);
    // The marks are those of the designed form and data source shown, and nothing changed since.
    bool BoundMarksFresh() const;
    // The designed form changed: its marks are made again once the change's messages are done,
    // so that a gesture creating or deleting many controls walks the form once, not once each.
    void BoundMarksChanged();
    // The names of the designed form's controls that show the field, in the form's order;
    // empty for a field no control shows.
    std::vector<std::string> BoundControls(const std::string& FieldName) const;
    // The bound controls of the selected fields become the designer's selection, their form
    // brought forward first.
    void mnSelectControlClick(TObject* Sender);
    // Adds every listed field that no control shows, as Add Fields adds the selected ones.
    void mnAddUnboundFieldsClick(TObject* Sender);
    void lsFieldListMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    // The list's hint names the controls that show the item's field; none for another item.
    void ShowBoundHint(int Index);
    // A grid bound to the chosen data source with a column for each selected field (all
    // fields when none is selected), and a navigator above it, where an add of fields without
    // a drop point starts; one undo step, the grid selected.
    void mnAddGridClick(TObject* Sender);
    // As the menu command, with the navigator's top left corner at the screen point in the
    // container that an add of fields there would fill; a negative X means there is none.
    void AddGridAndNavigator(TPoint Point);

    // --- Object Inspector --------------------------------------------------------------------

    // The listed module designer's interface of the named field of the chosen data source's
    // dataset; none when that designer does not hold it.
    IntfPtr<TIComponentInterface> GetFieldCI(const std::string& FieldName);

    // --- Handlers ------------------------------------------------------------------------------

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormHide(TObject* Sender);
    void CmbModuleChange(TObject* Sender);
    void CmbDatasetChange(TObject* Sender);
    void CmbModuleDblClick(TObject* Sender);
    void CmbDatasetDblClick(TObject* Sender);
    void mnAddFieldsClick(TObject* Sender);
    void lsFieldListDblClick(TObject* Sender);
    void mnSelectFieldClick(TObject* Sender);
    void mnSelectDatasetClick(TObject* Sender);
    void mnSelectDataSourceClick(TObject* Sender);
    void lsFieldListWndProc(TMessage& Message);
    void StartDrag();
    // A press on the data source box starts a drag of the chosen data source, which a release
    // over a designed form turns into a grid and a navigator there.
    void CmbDatasetWndProc(TMessage& Message);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // The option dialogs, the mail dialog, the About box and the news switch.
    void AddNewTypeClick(TObject* Sender);
    void mnFieldDefaultsClick(TObject* Sender);
    void mnLabeloptionsClick(TObject* Sender);
    void mnCheckWWWClick(TObject* Sender);
    void mnSendmailtoauthorClick(TObject* Sender);
    void About1Click(TObject* Sender);

    // --- State of adding, dragging and the inspector commands ----------------------------

    // Captured from the two notifiers at the start of each add (the Ds ones also by
    // FindDataSource and GetFieldCI); meaningful only while the operation that captured them
    // runs.
    IntfPtr<TIFormInterface> SelFormIntf;
    IntfPtr<TIComponentInterface> SelRootIntf;
    TComponent* SelRoot = nullptr;
    IntfPtr<TIFormInterface> DsFormIntf;
    IntfPtr<TIComponentInterface> DsRootIntf;
    TComponent* DsRoot = nullptr;
    // The controls of the add that runs; none outside an add.
    std::unique_ptr<std::vector<TAddedControl>> AddedControls;

    // The list box's own window procedure, which lsFieldListWndProc passes messages on to.
    std::function<void(TMessage&)> OldListWndProc;
    // The list box's latest left-button press, held back until it is known to be a click.
    TMessage MouseDownMsg;
    // Mouse moves still to be ignored after a press.
    int MoveSkip = 0;
    // A move beyond the ignored ones came since the press: the press is a drag.
    bool DragMoved = false;
    // The press was on the data source box, not on the field list.
    bool DraggingSource = false;
    // The data source box's own window procedure.
    std::function<void(TMessage&)> OldSourceWndProc;

private:
    struct TPlanRow;
    // The add into Target's designed form, made by Builder: on copies for PlanAdd, on the form
    // itself for AddClick.
    TAddPlan BuildAdd(TFormNotifier* Target, IntfPtr<TIComponentInterface> Selected, TPoint Point,
                      TAddBuilder& Builder);
    // The control (and label) of one field of the listed data source.
    struct TAddShared;
    void PlanControl(TAddPlan& Plan, TAddBuilder& Builder, std::vector<TPlanRow>& Rows,
                     TAddShared& Shared, const std::string& FieldName);
    // A data source on DataSet for a lookup control of a plan: an existing one, a planned
    // one (ListSourceStep), or a new step; none when none can be had.
    void PlanDataSource(TAddPlan& Plan, TAddBuilder& Builder, TAddStep& Step, TFormNotifier* Target,
                        TDataSet* DataSet);
    // A data source on DataSet in the designed form's module (Designed) or another tracked
    // module than the listed one; none without one.
    TDataSource* FindDataSourceElsewhere(TFormNotifier* Designed, const TDataSet* DataSet) const;
    void RegisterPlanner();
    // Takes the mouse and follows it until the release.
    void CaptureDrag();
    void UnregisterPlanner();

    // The field of that name (without regard to case) in DataSet: looked up in an index built
    // once per add and dataset, so that an add of n fields costs no n squared name comparisons.
    TField* FindAddedField(TDataSet* DataSet, const std::string& FieldName);

    void BuildDesign();
    void CaptureDsInterfaces();
    void RestorePosition();
    void SavePosition();

    TFormNotifier* FDsNotifier = nullptr;
    TFormNotifier* FSelNotifier = nullptr;
    bool FChanged = false;
    bool FAdding = false;
    // The index of FindAddedField; empty outside an add.
    const TDataSet* FIndexedDataSet = nullptr;
    // Keyed by the fields' own names, which an add does not change.
    std::unordered_map<std::string_view, TField*, NoCaseHash, NoCaseEqual> FFieldIndex;
    // The bound controls of each listed field, by the field's upper-case name.
    std::unordered_map<std::string, std::vector<std::string>> FBound;
    // Whether the list's marks show FBound for its FMarkedItems items, as enabled or not; the
    // fill of the list clears it.
    bool FMarksDrawn = false;
    bool FMarksEnabled = false;
    int FMarkedItems = 0;
    bool FBoundMarksPosted = false;
    // The designed form changed since the marks were last made.
    bool FBoundMarksStale = false;
    // The form and data source the marks were last made for.
    const TComponent* FBoundRoot = nullptr;
    const TDataSource* FBoundSource = nullptr;
    // Marks the listed fields that FBound holds; the marks drawn stay when FBound did not change
    // and the list is as it was.
    void ShowBoundMarks(bool BoundChanged);
    // Posted to the list by BoundMarksChanged.
    static constexpr std::uint32_t kBoundMarksMsg = WM_USER + 0x51;
    // What front ends ask for the plan of a drop, while the window exists.
    std::unique_ptr<TFieldListPlanner> FPlanner;
};

// The window while it exists, else none.
extern TfrFieldList* frFieldList;
