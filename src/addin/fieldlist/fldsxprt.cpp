#include "addin/fieldlist/fldsxprt.h"

#include "addin/fieldlist/classas.h"
#include "addin/fieldlist/dropplanner.h"

#include "addin/dialogs/afabout.h"
#include "addin/dialogs/flddlg.h"
#include "addin/dialogs/lblOptions.h"
#include "addin/dialogs/ntdlg.h"
#include "addin/ide/exnotif.h"
#include "addin/ide/expert.h"
#include "addin/internet/sndaut.h"
#include "addin/internet/wwwreg.h"
#include "addin/settings/flddeft.h"
#include "addin/settings/globals.h"
#include "addin/settings/regkeys.h"
#include "addin/settings/winsett.h"

#include "platform/app/application.h"
#include "platform/classes/published.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/combobox.h"
#include "platform/controls/groupbox.h"
#include "platform/controls/label.h"
#include "platform/controls/listbox.h"
#include "platform/controls/menu.h"
#include "platform/controls/panel.h"
#include "platform/controls/radiobutton.h"
#include "platform/db/datasource.h"
#include "platform/registry/registry.h"
#include "platform/rtl/exceptions.h"

#include <string>

TfrFieldList* frFieldList = nullptr;

ZV_IMPLEMENT_CLASS(TfrFieldList)

namespace {

// The "&Field list" command's check mark follows the window; nothing while the expert does
// not exist.
void MarkFieldListCommand(bool Mark) {
    if (MainExpert)
        MainExpert->FLCheckMn(Mark);
}

// The item joins the end of Parent, so the order of the calls in BuildDesign is the order in the
// menu. An item that only opens a submenu gets a null OnClick.
TMenuItem* NewMenuItem(TComponent* Owner, TMenuItem* Parent, const char* Name, const char* Caption,
                       TNotifyEvent OnClick) {
    auto* item = new TMenuItem(Owner);
    item->SetName(Name);
    item->SetCaption(Caption);
    item->OnClick = std::move(OnClick);
    Parent->Add(item);
    return item;
}

// The boxes share left edge 9 and width 141 and sit 26 apart (20, 46, 72); FormShow later fits the
// width to the panel.
TComboBox* NewModuleCombo(TfrFieldList* Owner, TWinControl* Parent, const char* Name, int Top,
                          const char* Hint) {
    auto* box = new TComboBox(Owner);
    box->SetName(Name);
    box->SetParent(Parent);
    box->SetBounds(9, Top, 141, 21);
    box->SetStyle(csDropDown);
    box->SetText(""); // the text followed the name
    box->SetSorted(true);
    box->SetAnchors(AnchorBit(akLeft) | AnchorBit(akTop) | AnchorBit(akRight));
    box->SetHint(Hint);
    box->SetShowHint(true);
    return box;
}

// RestorePosition reads in this order and treats a name other than the first three as the height,
// so a new entry needs its own branch there. The names must match those SavePosition writes.
constexpr std::string_view kPositionValues[] = {"Top", "Left", "Width", "Height"};

} // namespace

TfrFieldList::TfrFieldList(TComponent* AOwner) : TForm(AOwner) {
    // The handlers are assigned in here, OnCreate among them, so it must run before
    // AfterConstruction.
    BuildDesign();
    lbFormName->SetCaption("");
    frFieldList = this;
    RegisterPlanner();
    AfterConstruction();
}

TfrFieldList::~TfrFieldList() {
    // A window constructed later has already replaced the pointer and must keep it.
    if (frFieldList == this)
        frFieldList = nullptr;
    UnregisterPlanner();
    // Hiding on the way down saves the position like any hide; a registry that refuses it
    // must not stop the window from going.
    try {
        BeforeDestruction();
    } catch (const std::exception&) {
        // Reported instead of rethrown, as an exception that leaves a destructor calls
        // std::terminate.
        Application->HandleException(this);
    }
}

void TfrFieldList::BuildDesign() {
    SetName("frFieldList");
    SetCaption("Zivuzed");
    SetBorderStyle(bsSizeToolWin);
    SetFormStyle(fsStayOnTop);
    SetAutoScroll(false);
    SetVisible(false);
    SetBounds(176, 285, 224, 380);

    MainMenu1 = new TMainMenu(this);
    MainMenu1->SetName("MainMenu1");
    mnOptions = NewMenuItem(this, MainMenu1->Items(), "mnOptions", "Options", nullptr);
    mnAddcontroltypes = NewMenuItem(this, mnOptions, "mnAddcontroltypes", "Add control types...",
                                    [this](TObject* s) { AddNewTypeClick(s); });
    mnFieldDefaults = NewMenuItem(this, mnOptions, "mnFieldDefaults", "Field defaults...",
                                  [this](TObject* s) { mnFieldDefaultsClick(s); });
    mnLabeloptions = NewMenuItem(this, mnOptions, "mnLabeloptions", "Label options...",
                                 [this](TObject* s) { mnLabeloptionsClick(s); });
    mnCheckWWW = NewMenuItem(this, mnOptions, "mnCheckWWW", "Look for updates in Internet",
                             [this](TObject* s) { mnCheckWWWClick(s); });
    mnCheckWWW->SetChecked(true);
    mnSendmailtoauthor =
        NewMenuItem(this, mnOptions, "mnSendmailtoauthor", "Send mail to author...",
                    [this](TObject* s) { mnSendmailtoauthorClick(s); });
    mnAbout =
        NewMenuItem(this, mnOptions, "mnAbout", "About...", [this](TObject* s) { About1Click(s); });
    SetMenu(MainMenu1);

    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    mnAddFields = NewMenuItem(this, PopupMenu1->Items(), "mnAddFields", "Add Fields",
                              [this](TObject* s) { mnAddFieldsClick(s); });
    mnSelectField =
        NewMenuItem(this, PopupMenu1->Items(), "mnSelectField", "Select field in Object Inspector",
                    [this](TObject* s) { mnSelectFieldClick(s); });
    mnSelectDataset = NewMenuItem(this, PopupMenu1->Items(), "mnSelectDataset",
                                  "Select DataSet in Object Inspector",
                                  [this](TObject* s) { mnSelectDatasetClick(s); });
    mnSelectDataSource = NewMenuItem(this, PopupMenu1->Items(), "mnSelectDataSource",
                                     "Select DataSource in Object Inspector",
                                     [this](TObject* s) { mnSelectDataSourceClick(s); });
    mnSelectControl = NewMenuItem(this, PopupMenu1->Items(), "mnSelectControl", "Select Control",
                                  [this](TObject* s) { mnSelectControlClick(s); });
    mnAddUnboundFields =
        NewMenuItem(this, PopupMenu1->Items(), "mnAddUnboundFields", "Add Unbound Fields",
                    [this](TObject* s) { mnAddUnboundFieldsClick(s); });
    mnAddGrid = NewMenuItem(this, PopupMenu1->Items(), "mnAddGrid", "Add Grid and Navigator",
                            [this](TObject* s) { mnAddGridClick(s); });
    SetPopupMenu(PopupMenu1);

    Panel = new TPanel(this);
    Panel->SetName("Panel");
    Panel->SetParent(this);
    Panel->SetAlign(alTop);
    Panel->SetHeight(161);
    Panel->SetCaption("");

    lbFormName = new TLabel(this);
    lbFormName->SetName("lbFormName");
    lbFormName->SetParent(Panel);
    lbFormName->SetLeft(10);
    lbFormName->SetTop(6);

    CmbModule = NewModuleCombo(this, Panel, "CmbModule", 20,
                               "Choose form or data module\r\nwhere DataSource you want to "
                               "use\r\nis placed");
    CmbModule->OnChange = [this](TObject* s) { CmbModuleChange(s); };
    CmbModule->OnDblClick = [this](TObject* s) { CmbModuleDblClick(s); };
    CmbDataset =
        NewModuleCombo(this, Panel, "CmbDataset", 46, "Choose one from available DataSources");
    CmbDataset->OnChange = [this](TObject* s) { CmbDatasetChange(s); };
    CmbDataset->OnDblClick = [this](TObject* s) { CmbDatasetDblClick(s); };
    CmbControl = NewModuleCombo(
        this, Panel, "CmbControl", 72,
        "Control types - you can add other \r\nChoose menu item \"Add control types...\"");

    bxRightDown = new TGroupBox(this);
    bxRightDown->SetName("bxRightDown");
    bxRightDown->SetParent(Panel);
    bxRightDown->SetBounds(9, 96, 141, 57);
    bxRightDown->SetCaption("");
    bxRightDown->SetAnchors(AnchorBit(akLeft) | AnchorBit(akTop) | AnchorBit(akRight));

    chLabel = new TCheckBox(this);
    chLabel->SetName("chLabel");
    chLabel->SetParent(bxRightDown);
    chLabel->SetBounds(8, 8, 97, 17);
    chLabel->SetCaption("Label");
    chLabel->SetChecked(true);

    rdRight = new TRadioButton(this);
    rdRight->SetName("rdRight");
    rdRight->SetParent(bxRightDown);
    rdRight->SetBounds(8, 32, 49, 17);
    rdRight->SetCaption("Right");
    rdRight->SetHint("Check it for aligning controls from left to right");
    rdRight->SetShowHint(true);

    rdDown = new TRadioButton(this);
    rdDown->SetName("rdDown");
    rdDown->SetParent(bxRightDown);
    rdDown->SetBounds(80, 32, 57, 17);
    rdDown->SetCaption("Down");
    rdDown->SetChecked(true);
    rdDown->SetHint("Check it for aligning controls from up to down");
    rdDown->SetShowHint(true);
    rdDown->SetAnchors(AnchorBit(akTop) | AnchorBit(akRight));

    lsFieldList = new TListBox(this);
    lsFieldList->SetName("lsFieldList");
    lsFieldList->SetParent(this);
    lsFieldList->SetAlign(alClient);
    lsFieldList->SetItemHeight(13);
    lsFieldList->SetMultiSelect(true);
    lsFieldList->SetPopupMenu(PopupMenu1);
    lsFieldList->OnDblClick = [this](TObject* s) { lsFieldListDblClick(s); };
    lsFieldList->OnMouseMove = [this](TObject* s, TShiftState shift, int x, int y) {
        lsFieldListMouseMove(s, shift, x, y);
    };
    lsFieldList->SetShowHint(true);
    lsFieldList->OnClick = [this](TObject*) { ShowBoundHint(lsFieldList->ItemIndex()); };

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnHide = [this](TObject* s) { FormHide(s); };
}

// --- Creation, showing and hiding ---------------------------------------------------------

void TfrFieldList::FormCreate(TObject*) {
    OldListWndProc = lsFieldList->WindowProc;
    lsFieldList->WindowProc = [this](TMessage& Message) { lsFieldListWndProc(Message); };
    OldSourceWndProc = CmbDataset->WindowProc;
    CmbDataset->WindowProc = [this](TMessage& Message) { CmbDatasetWndProc(Message); };

    // What was read before a failing value still reaches the window.
    TWindowSettings settings;
    auto apply = [&] {
        CTRL_FH_SPACE = settings.CTRL_FH_SPACE;
        CTRL_FW_SPACE = settings.CTRL_FW_SPACE;
        CTRL_H_SPACE = settings.CTRL_H_SPACE;
        CTRL_W_SPACE = settings.CTRL_W_SPACE;
        CTRL_RW_SPACE = settings.CTRL_RW_SPACE;
        WidthAddend = settings.WidthAddend;
        WidthFactor = settings.WidthFactor;
        LabelClass = settings.LabelClass;
    };
    try {
        LoadWindowSettings(settings);
    } catch (...) {
        // The label class is read last: a load that failed never got to it, so the window has
        // none rather than the built-in one.
        settings.LabelClass.clear();
        apply();
        throw;
    }
    apply();

    TStrings* items = CmbControl->Items();
    items->SetText(settings.ComboText);
    if (items->Count() > 0)
        CmbControl->SetText(items->Strings(0));

    mnCheckWWW->SetChecked(!NoWWW);
    SetFieldDefaults();
}

void TfrFieldList::RestorePosition() {
    // Missing, mistyped or unreadable values, and a store that cannot be read, leave the window
    // where it is: the position is a convenience, never a reason not to show.
    try {
        TRegistry reg;
        // False means the key is not created. Before the first save there is none, and the design
        // position 176, 285 with size 224 by 380 stays.
        if (!reg.OpenKey(PositionKey, false))
            return;
        for (std::string_view name : kPositionValues) {
            const int value = reg.ReadInteger(name);
            if (name == "Top")
                SetTop(value);
            else if (name == "Left")
                SetLeft(value);
            else if (name == "Width")
                SetWidth(value);
            else
                SetHeight(value);
        }
    } catch (const Exception&) {
    }
}

void TfrFieldList::SavePosition() {
    TRegistry reg;
    // True creates the key when it is missing, so the first hide can store. A refusal raises and
    // reaches FormHide.
    if (!reg.OpenKey(PositionKey, true))
        throw ERegistryException("Failed to create key " + std::string(PositionKey));
    reg.WriteInteger("Top", Top());
    reg.WriteInteger("Left", Left());
    reg.WriteInteger("Width", Width());
    reg.WriteInteger("Height", Height());
}

void TfrFieldList::FormShow(TObject*) {
    // Must come first, since a restored width changes the panel's, and the widths below derive
    // from it.
    RestorePosition();
    // Leaves the left margin on the right as well: a panel 216 wide gives 216 - 2 * 9 = 198.
    CmbModule->SetWidth(Panel->Width() - 2 * CmbModule->Left());
    CmbDataset->SetWidth(CmbModule->Width());
    CmbControl->SetWidth(CmbModule->Width());
    bxRightDown->SetWidth(Panel->Width() - 2 * bxRightDown->Left());
    // Runs a rebuild that was held back while the window was hidden; without a pending change it
    // does nothing.
    NotifierChanged();
    MarkFieldListCommand(true);
}

void TfrFieldList::FormHide(TObject*) {
    // The check mark must follow the window also when the position cannot be saved.
    try {
        SavePosition();
    } catch (...) {
        MarkFieldListCommand(false);
        // The failure still reaches the caller; during destruction that is the handler in the
        // destructor.
        throw;
    }
    MarkFieldListCommand(false);
}

// --- What module tracking calls ---------------------------------------------------------

TStrings* TfrFieldList::ModuleItems() const {
    return CmbModule->Items();
}

std::string TfrFieldList::ModuleText() const {
    return CmbModule->Text();
}

void TfrFieldList::SetModuleText(const std::string& Value) {
    CmbModule->SetText(Value);
}

void TfrFieldList::SetDsNotifier(TFormNotifier* Notifier) {
    // The same module chosen again marks nothing as changed; it only gives a pending rebuild
    // another chance. None is a valid value and leads to empty lists.
    if (Notifier == FDsNotifier) {
        NotifierChanged();
        return;
    }
    FDsNotifier = Notifier;
    SetChanged();
}

void TfrFieldList::SetSelNotifier(TFormNotifier* Notifier) {
    const bool other = Notifier != FSelNotifier;
    FSelNotifier = Notifier;
    if (other)
        UpdateBoundMarks();
    if (Notifier && CmbModule->Text().empty()) {
        CmbModule->SetText(Notifier->FormName());
        CmbModuleChange(nullptr);
    }
}

void TfrFieldList::SetChanged() {
    // Set before the call, so the mark survives when NotifierChanged returns early.
    FChanged = true;
    NotifierChanged();
}

// --- The lists ------------------------------------------------------------------------------

void TfrFieldList::NotifierChanged() {
    if (!FChanged || FAdding || !Visible())
        return;
    if (!FDsNotifier) {
        lsFieldList->Items()->Clear();
        FMarksDrawn = false;
        RetriveDataSources(nullptr);
        FChanged = false;
        return;
    }
    lsFieldList->Items()->Clear();
    FMarksDrawn = false;
    TComponent* root = FDsNotifier->GetComponent();
    if (!root) {
        lbFormName->SetCaption("");
        return;
    }
    try {
        lbFormName->SetCaption(root->Name());
        RetriveDataSources(root);
        FChanged = false;
    } catch (const std::exception&) {
        // Quiet on purpose: the lists keep what was filled and the rebuild stays pending, so
        // the next trigger tries again.
    }
}

void TfrFieldList::RetriveDataSources(TComponent* Root) {
    // Remembered because the rebuild clears the box, and the user's data source should stay chosen
    // if it still exists.
    const std::string chosen = CmbDataset->Text();
    CmbDataset->SetText("");
    TStrings* items = CmbDataset->Items();
    items->Clear();
    if (!Root)
        return;

    // Appended unsorted, then sorted once: the box's sorted insertion would search the list
    // for every name.
    items->BeginUpdate();
    CmbDataset->SetSorted(false);
    for (int i = 0; i < Root->ComponentCount(); ++i)
        if (TComponent* c = Root->Components(i); ClassAs<TDataSource>(c))
            items->Add(c->Name());
    // Must be back on before Strings(0) is read below, so that it yields the alphabetically first
    // name.
    CmbDataset->SetSorted(true);
    items->EndUpdate();

    // With dsOrders chosen and still listed, it stays; if only dsItems and dsParts remain, dsItems
    // is chosen.
    if (!chosen.empty() && items->IndexOf(chosen) >= 0)
        CmbDataset->SetText(chosen);
    else if (items->Count() > 0)
        CmbDataset->SetText(items->Strings(0));
    RetriveFields();
}

void TfrFieldList::RetriveFields() {
    TStrings* items = lsFieldList->Items();
    items->Clear();
    FMarksDrawn = false;
    lsFieldList->SetEnabled(true);
    auto* source = ClassAs<TDataSource>(GetCurrentDataSource());
    if (!source || !source->DataSet())
        return;
    TDataSet* dataSet = source->DataSet();
    if (dataSet->FieldCount() == 0) {
        // An empty list would not tell a dataset without fields from one that failed to open.
        // The line is no field: the list takes no choice, drag or add while it shows it.
        items->Add(NoFieldsReason(*dataSet));
        lsFieldList->SetEnabled(false);
        return;
    }
    items->BeginUpdate();
    for (TField* field : dataSet->Fields())
        items->Add(field->FieldName());
    items->EndUpdate();
    UpdateBoundMarks();
}

std::string TfrFieldList::NoFieldsReason(const TDataSet& DataSet) {
    // An open error wins over the general line. Without one, a TTable named Orders reads "Orders
    // (TTable) has no persistent fields".
    if (!DataSet.OpenError().empty())
        return DataSet.Name() + " lists no fields: " + DataSet.OpenError();
    return DataSet.Name() + " (" + DataSet.ClassName() + ") has no persistent fields";
}

TComponent* TfrFieldList::GetCurrentDataSource() const {
    if (!FDsNotifier)
        return nullptr;
    TComponent* root = FDsNotifier->GetComponent();
    const std::string name = CmbDataset->Text();
    // An empty name would find a component that has none.
    if (!root || name.empty())
        return nullptr;
    return root->FindComponent(name);
}

// The designer's counterpart of GetCurrentDataSource: the same box text, but looked up through the
// form interface.
IntfPtr<TIComponentInterface> TfrFieldList::GetCurrentDataSourceInterface() const {
    if (!FDsNotifier)
        return nullptr;
    TIFormInterface* form = FDsNotifier->GetFormInterface();
    const std::string name = CmbDataset->Text();
    if (!form || name.empty())
        return nullptr;
    return form->FindComponent(name);
}

// --- Handlers -------------------------------------------------------------------------------

void TfrFieldList::CmbModuleChange(TObject*) {
    // The typed text need not name a module; when FindFormNotifier returns none, the lists are
    // emptied.
    SetDsNotifier(TToolsNotifier::FindFormNotifier(CmbModule->Text()));
}

void TfrFieldList::CmbDatasetChange(TObject*) {
    RetriveFields();
}

void TfrFieldList::CmbModuleDblClick(TObject*) {
    if (!FDsNotifier)
        return;
    if (TIComponentInterface* root = FDsNotifier->GetComponentInterface())
        root->ShowAndSelect();
}

void TfrFieldList::CmbDatasetDblClick(TObject* Sender) {
    mnSelectDatasetClick(Sender);
}

void TfrFieldList::AddNewTypeClick(TObject*) {
    RunAddNewTypeDialog(this, *CmbControl->Items());
}

void TfrFieldList::mnFieldDefaultsClick(TObject*) {
    RunFieldDefaultsDialog(this);
}

void TfrFieldList::mnLabeloptionsClick(TObject*) {
    RunLabelOptionsDialog(this, LabelClass);
}

void TfrFieldList::mnCheckWWWClick(TObject*) {
    // The handler flips the mark itself and then passes on the new state, so the order of these
    // two lines matters.
    mnCheckWWW->SetChecked(!mnCheckWWW->Checked());
    SetNewsCheck(mnCheckWWW->Checked());
}

void TfrFieldList::mnSendmailtoauthorClick(TObject*) {
    RunSendMailDialog(this);
}

void TfrFieldList::About1Click(TObject*) {
    RunAboutBox(this);
}
