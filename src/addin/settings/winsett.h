#pragma once
// The settings that the field list window loads when it is created: the control types list, the
// spacing values of control layout and the class of caption labels. Each lives under ZivuzedKey
// (the label class under LabelOptionsKey); the load repairs a missing or damaged value and writes
// the repair back.

#include <string>
#include <string_view>

// The control types list written when "ComboText" is missing or empty. "Default" stands for the
// class that the field type's defaults name; the other lines are class names.
inline constexpr std::string_view DefaultComboText =
    "Default\r\nTDBEdit\r\nTDBLookupComboBox\r\nTDBComboBox\r\nTDBCheckBox\r\nTDBListBox\r\n"
    "TDBLookupListBox\r\nTDBMemo";
inline constexpr std::string_view DefaultLabelClass = "TLabel";

// Default-constructed, every member holds its built-in value.
struct TWindowSettings {
    // One class name per line, CR LF between lines (and perhaps after the last); the first line
    // begins with "Default".
    std::string ComboText{DefaultComboText};
    // Pixels: top of the first row and left edge of the label column inside a container without
    // a drop point, the gap between rows, between labels and controls, and right of the selected
    // control.
    int CTRL_FH_SPACE = 30;
    int CTRL_FW_SPACE = 15;
    int CTRL_H_SPACE = 5;
    int CTRL_W_SPACE = 5;
    int CTRL_RW_SPACE = 15;
    // A width computed from a field's display size is multiplied by WidthFactor ("A") and then
    // WidthAddend ("B") pixels are added.
    int WidthAddend = 4;
    double WidthFactor = 1;
    // Empty when the LabelOptions key exists without "LabelControl": no labels can be created.
    std::string LabelClass{DefaultLabelClass};
};

// Loads into settings, member by member in the order above, with one registry object: the control
// types list, then the layout values, then the label class.
//
// A missing root key is created and the defaults written; a missing or empty "ComboText" gets the
// default; one whose first line does not begin with "Default" gets a "Default" line in front; a
// layout value that is missing, of another type or ("A") not a number in the user's number format
// is replaced by its default; a missing LabelOptions key is created with "TLabel".
//
// Registry errors besides those repairs (a "ComboText" of another type, a write that fails, a
// store that does not parse) pass to the caller; the members not yet loaded then keep their
// values.
void LoadWindowSettings(TWindowSettings& settings);
