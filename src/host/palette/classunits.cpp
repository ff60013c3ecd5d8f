/*
 * Looks up the unit names for a component class in one table shared by the whole process, built on
 * first use from the lists below. Each entry holds a main unit name and, where it differs, a
 * second one for Lazarus. DeclaringUnit reads the table and RegisterDeclaringUnit writes to the
 * same one, so a registration counts for every lookup after it. Class names are compared without
 * regard to case in both.
 */
#include "host/palette/classunits.h"

#include "platform/rtl/sysutils.h"

#include <map>

namespace host {

namespace {

struct TUnits {
    std::string Delphi;
    std::string Lazarus;
};

// Orders the keys without regard to case, so "tlabel" and "TLabel" are one key and cannot both be
// in the table.
struct TLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return CompareText(a, b) < 0;
    }
};

using TTable = std::map<std::string, TUnits, TLess>;

// Returned by reference, not as a copy, because RegisterDeclaringUnit changes the entries in
// place. The lambda runs once, on the first call.
TTable& Table() {
    static TTable table = [] {
        TTable t;
        // Leaving out the last argument stores an empty Lazarus name, which DeclaringUnit takes to
        // mean the same unit as the other. A class listed twice would keep the later entry.
        auto add = [&t](std::initializer_list<const char*> classes, const char* delphi,
                        const char* lazarus = "") {
            for (const char* c : classes)
                t[c] = {delphi, lazarus};
        };
        add({"TLabel", "TEdit", "TMemo", "TButton", "TCheckBox", "TRadioButton", "TListBox",
             "TComboBox", "TScrollBar", "TGroupBox", "TStaticText"},
            "StdCtrls");
        add({"TMainMenu", "TPopupMenu", "TMenuItem"}, "Menus");
        add({"TPanel", "TRadioGroup", "TImage", "TShape", "TBevel", "TPaintBox", "TSplitter",
             "TTimer", "TNotebook", "TPage"},
            "ExtCtrls");
        add({"TMaskEdit"}, "Mask", "MaskEdit");
        add({"TBitBtn", "TSpeedButton"}, "Buttons");
        add({"TStringGrid", "TDrawGrid"}, "Grids");
        add({"TScrollBox"}, "Forms");
        add({"TCheckListBox"}, "CheckLst");
        add({"TTabControl", "TPageControl", "TTabSheet", "TRichEdit", "TTrackBar", "TProgressBar",
             "TUpDown", "THotKey", "TAnimate", "TTreeView", "TListView", "THeaderControl",
             "TStatusBar", "TToolBar", "TToolButton", "TCoolBar"},
            "ComCtrls");
        add({"TDateTimePicker"}, "ComCtrls", "DateTimePicker");
        add({"TImageList"}, "ImgList", "Controls");
        add({"TActionList", "TAction"}, "ActnList");
        add({"TOpenDialog", "TSaveDialog", "TFontDialog", "TColorDialog", "TPrintDialog",
             "TFindDialog", "TReplaceDialog"},
            "Dialogs");
        add({"TDataSource",     "TField",          "TStringField",   "TWideStringField",
             "TSmallintField",  "TIntegerField",   "TWordField",     "TAutoIncField",
             "TLargeintField",  "TFloatField",     "TCurrencyField", "TBCDField",
             "TFMTBCDField",    "TBooleanField",   "TDateTimeField", "TDateField",
             "TTimeField",      "TBytesField",     "TVarBytesField", "TBlobField",
             "TMemoField",      "TGraphicField",   "TADTField",      "TArrayField",
             "TDataSetField",   "TReferenceField", "TVariantField",  "TInterfaceField",
             "TIDispatchField", "TGuidField",      "TAggregateField"},
            "DB");
        add({"TTable", "TQuery", "TStoredProc", "TDatabase", "TSession", "TBatchMove",
             "TUpdateSQL"},
            "DBTables");
        add({"TClientDataSet"}, "DBClient");
        add({"TDBText", "TDBEdit", "TDBMemo", "TDBImage", "TDBListBox", "TDBComboBox",
             "TDBCheckBox", "TDBRadioGroup", "TDBLookupListBox", "TDBLookupComboBox", "TDBRichEdit",
             "TDBNavigator"},
            "DBCtrls");
        add({"TDBGrid"}, "DBGrids");
        add({"TDBCtrlGrid"}, "DBCGrids");
        add({"TDBLookupList", "TDBLookupCombo"}, "DBLookup");
        add({"TSQLQuery", "TSQLTransaction"}, "SQLDB");
        add({"TSQLite3Connection"}, "SQLite3Conn");
        add({"TPQConnection"}, "PQConnection");
        return t;
    }();
    return table;
}

} // namespace

std::string DeclaringUnit(std::string_view className, TUnitFlavour flavour) {
    const TTable& table = Table();
    // The comparison takes std::string keys only, so the view is copied for the search.
    const auto it = table.find(std::string(className));
    if (it == table.end())
        return {};
    // For Lazarus, TDateTimePicker gives "DateTimePicker", its own entry; TLabel has none there
    // and falls through to "StdCtrls".
    if (flavour == TUnitFlavour::Lazarus && !it->second.Lazarus.empty())
        return it->second.Lazarus;
    return it->second.Delphi;
}

void RegisterDeclaringUnit(std::string_view className, std::string delphiUnit,
                           std::string lazarusUnit) {
    // Both names are replaced together: registering TMaskEdit again with only "Mask" drops its
    // "MaskEdit", and Lazarus then gets "Mask" too.
    Table()[std::string(className)] = {std::move(delphiUnit), std::move(lazarusUnit)};
}

} // namespace host
