#pragma once
// The library's default size of each control class: what a control has when it is created
// and nobody sizes it (the designer's "create with the class's default size"). One table, so
// the values can be read, compared and documented in one place. A label then sizes itself to
// its caption (AutoSize); an edit's and a combo box's height follow their font.

#include <string_view>

struct TDefaultSize {
    const char* ClassName;
    int Width;
    int Height;
};

inline constexpr TDefaultSize kDefaultSizes[] = {
    {"TForm", 320, 240},
    {"TLabel", 65, 17},
    {"TDBText", 65, 17},
    {"TBevel", 50, 50},
    {"TImage", 105, 105},
    {"TDBImage", 105, 105},
    {"TPanel", 185, 41},
    {"TGroupBox", 185, 105},
    {"TRadioGroup", 185, 105},
    {"TDBRadioGroup", 185, 105},
    {"TPageControl", 289, 193},
    {"TEdit", 121, 21},
    {"TDBEdit", 121, 21},
    {"TMemo", 185, 89},
    {"TDBMemo", 185, 89},
    {"TRichEdit", 185, 89},
    {"TDBRichEdit", 185, 89},
    {"TButton", 75, 25},
    {"TCheckBox", 97, 17},
    {"TDBCheckBox", 97, 17},
    {"TRadioButton", 113, 17},
    {"TComboBox", 145, 21},
    {"TDBComboBox", 145, 21},
    {"TDBLookupComboBox", 145, 21},
    {"TDBLookupCombo", 145, 21},
    {"TListBox", 121, 97},
    {"TDBListBox", 121, 97},
    {"TDBLookupListBox", 121, 97},
    {"TDBLookupList", 121, 97},
    {"TDBGrid", 320, 120},
    {"TDBNavigator", 240, 25},
    {"TBitBtn", 75, 25},
    {"TSpeedButton", 23, 22},
    {"TToolBar", 150, 29},
    {"TToolButton", 23, 22},
    {"TCoolBar", 150, 75},
    {"TStatusBar", 150, 19},
    {"THeaderControl", 150, 17},
    {"TStringGrid", 320, 120},
    {"TDrawGrid", 320, 120},
    {"TShape", 65, 65},
    {"TScrollBox", 185, 41},
    {"TTabControl", 289, 193},
    {"TTreeView", 121, 97},
    {"TListView", 250, 150},
    {"TMaskEdit", 121, 21},
    {"TDateEdit", 103, 21},
    {"TDateTimePicker", 186, 21},
    {"TTrackBar", 150, 45},
    {"TProgressBar", 150, 17},
    {"TUpDown", 16, 24},
    {"TColorBox", 145, 22},
    {"TSplitter", 3, 100},
    {"TDBCtrlGrid", 200, 216},
    {"TDBControlGrid", 200, 216},
    // Classes of either library; the LCL's own take the LCL's sizes.
    {"TCheckListBox", 97, 97},
    {"TStaticText", 65, 17},
    {"TPaintBox", 105, 105},
    {"TSpinEdit", 50, 23},
    {"TFloatSpinEdit", 50, 23},
    {"TEditButton", 103, 23},
    {"TControlBar", 100, 50},
    {"TCalendar", 220, 190},
    {"TMonthCalendar", 191, 154},
    {"TNotebook", 150, 150},
    {"TValueListEditor", 306, 300},
    {"TButtonPanel", 200, 34},
};

// The entry of a class; a class not in the table gets 0 x 0.
constexpr TDefaultSize DefaultSizeOf(std::string_view ClassName) {
    for (const TDefaultSize& s : kDefaultSizes)
        if (ClassName == s.ClassName)
            return s;
    return TDefaultSize{"", 0, 0};
}
