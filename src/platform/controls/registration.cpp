#include "platform/controls/registration.h"

#include "platform/controls/actionlist.h"
#include "platform/controls/bevel.h"
#include "platform/controls/button.h"
#include "platform/controls/buttonpanel.h"
#include "platform/controls/calendar.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/checklistbox.h"
#include "platform/controls/colorbox.h"
#include "platform/controls/combobox.h"
#include "platform/controls/controlbar.h"
#include "platform/controls/datamodule.h"
#include "platform/controls/dbcheckbox.h"
#include "platform/controls/dbcombobox.h"
#include "platform/controls/dbctrlgrid.h"
#include "platform/controls/dbedit.h"
#include "platform/controls/dbgrid.h"
#include "platform/controls/dbimage.h"
#include "platform/controls/dblistbox.h"
#include "platform/controls/dblookup.h"
#include "platform/controls/dbmemo.h"
#include "platform/controls/dbradiogroup.h"
#include "platform/controls/dbtext.h"
#include "platform/controls/edit.h"
#include "platform/controls/editbutton.h"
#include "platform/controls/flowpanel.h"
#include "platform/controls/form.h"
#include "platform/controls/frame.h"
#include "platform/controls/grids.h"
#include "platform/controls/groupbox.h"
#include "platform/controls/image.h"
#include "platform/controls/imagelist.h"
#include "platform/controls/label.h"
#include "platform/controls/labelededit.h"
#include "platform/controls/listbox.h"
#include "platform/controls/maskedit.h"
#include "platform/controls/memo.h"
#include "platform/controls/menu.h"
#include "platform/controls/notebook.h"
#include "platform/controls/pagecontrol.h"
#include "platform/controls/paintbox.h"
#include "platform/controls/panel.h"
#include "platform/controls/radiobutton.h"
#include "platform/controls/radiogroup.h"
#include "platform/controls/rangecontrols.h"
#include "platform/controls/scrollbox.h"
#include "platform/controls/shape.h"
#include "platform/controls/speedbutton.h"
#include "platform/controls/spinedit.h"
#include "platform/controls/splitter.h"
#include "platform/controls/statictext.h"
#include "platform/controls/statusbar.h"
#include "platform/controls/timer.h"
#include "platform/controls/toolbar.h"
#include "platform/controls/treeview.h"
#include "platform/controls/valuelisteditor.h"

void RegisterControlClasses() {
    RegisterClasses({
        TControl::ClassInfo(),
        TWinControl::ClassInfo(),
        TGraphicControl::ClassInfo(),
        TCustomControl::ClassInfo(),
        TFont::ClassInfo(),
        TCanvas::ClassInfo(),
        TPicture::ClassInfo(),
        TCustomImageList::ClassInfo(),
        TImageList::ClassInfo(),
        TCustomActionList::ClassInfo(),
        TActionList::ClassInfo(),
        TCustomAction::ClassInfo(),
        TAction::ClassInfo(),
        TCustomForm::ClassInfo(),
        TForm::ClassInfo(),
        TCustomFrame::ClassInfo(),
        TFrame::ClassInfo(),
        TDataModule::ClassInfo(),
        TMenu::ClassInfo(),
        TMenuItem::ClassInfo(),
        TMainMenu::ClassInfo(),
        TPopupMenu::ClassInfo(),
        TCustomLabel::ClassInfo(),
        TLabel::ClassInfo(),
        TBoundLabel::ClassInfo(),
        TCustomLabeledEdit::ClassInfo(),
        TLabeledEdit::ClassInfo(),
        TBevel::ClassInfo(),
        TImage::ClassInfo(),
        TCustomPanel::ClassInfo(),
        TPanel::ClassInfo(),
        TCustomGroupBox::ClassInfo(),
        TGroupBox::ClassInfo(),
        TCustomRadioGroup::ClassInfo(),
        TRadioGroup::ClassInfo(),
        TPageControl::ClassInfo(),
        TTabSheet::ClassInfo(),
        TCustomEdit::ClassInfo(),
        TEdit::ClassInfo(),
        TCustomMemo::ClassInfo(),
        TMemo::ClassInfo(),
        TCustomRichEdit::ClassInfo(),
        TRichEdit::ClassInfo(),
        TButtonControl::ClassInfo(),
        TButton::ClassInfo(),
        TCustomCheckBox::ClassInfo(),
        TCheckBox::ClassInfo(),
        TRadioButton::ClassInfo(),
        TCustomComboBox::ClassInfo(),
        TComboBox::ClassInfo(),
        TCustomListBox::ClassInfo(),
        TListBox::ClassInfo(),
        TDBEdit::ClassInfo(),
        TDBText::ClassInfo(),
        TDBMemo::ClassInfo(),
        TDBRichEdit::ClassInfo(),
        TDBImage::ClassInfo(),
        TDBListBox::ClassInfo(),
        TDBComboBox::ClassInfo(),
        TDBCheckBox::ClassInfo(),
        TDBRadioGroup::ClassInfo(),
        TDBLookupControl::ClassInfo(),
        TDBLookupComboBox::ClassInfo(),
        TDBLookupListBox::ClassInfo(),
        TDBLookupCombo::ClassInfo(),
        TDBLookupList::ClassInfo(),
        TDBGrid::ClassInfo(),
        TDBNavigator::ClassInfo(),
        TBitBtn::ClassInfo(),
        TSpeedButton::ClassInfo(),
        TToolBar::ClassInfo(),
        TToolButton::ClassInfo(),
        TCoolBar::ClassInfo(),
        TStatusBar::ClassInfo(),
        THeaderControl::ClassInfo(),
        TCustomGrid::ClassInfo(),
        TDrawGrid::ClassInfo(),
        TStringGrid::ClassInfo(),
        TPen::ClassInfo(),
        TBrush::ClassInfo(),
        TShape::ClassInfo(),
        TScrollBox::ClassInfo(),
        TTabControl::ClassInfo(),
        TTreeView::ClassInfo(),
        TListView::ClassInfo(),
        TMaskEdit::ClassInfo(),
        TDateEdit::ClassInfo(),
        TDateTimePicker::ClassInfo(),
        TTrackBar::ClassInfo(),
        TProgressBar::ClassInfo(),
        TUpDown::ClassInfo(),
        TColorBox::ClassInfo(),
        TSplitter::ClassInfo(),
        TDBCtrlGrid::ClassInfo(),
        TDBControlGrid::ClassInfo(),
        TCheckListBox::ClassInfo(),
        TStaticText::ClassInfo(),
        TPaintBox::ClassInfo(),
        TSpinEdit::ClassInfo(),
        TFloatSpinEdit::ClassInfo(),
        TCustomEditButton::ClassInfo(),
        TEditButton::ClassInfo(),
        TFileNameEdit::ClassInfo(),
        TDirectoryEdit::ClassInfo(),
        TControlBar::ClassInfo(),
        TTimer::ClassInfo(),
        TCalendar::ClassInfo(),
        TMonthCalendar::ClassInfo(),
        TNotebook::ClassInfo(),
        TPage::ClassInfo(),
        TValueListEditor::ClassInfo(),
        TFlowPanel::ClassInfo(),
        TGridPanel::ClassInfo(),
        TPanelBitBtn::ClassInfo(),
        TButtonPanel::ClassInfo(),
    });
}
