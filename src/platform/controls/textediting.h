#pragma once
// What the system's edit control does with typed characters and editing keys, on a text with
// a selection: shared by edits, memos and the edit part of combo boxes.

#include "platform/controls/controltypes.h"

#include <cstddef>
#include <string>
#include <string_view>

struct TTextSelection {
    int SelStart = 0;  // byte offset of the caret or of the selection's start
    int SelLength = 0; // bytes selected after SelStart
    // Where a Shift-extended selection started.
    int Anchor = 0;
};

// One change of a text: Length bytes at Start give way to With.
struct TTextChange {
    std::size_t Start = 0;
    std::size_t Length = 0;
    std::string With;
};

// A control keeps only the selection, its text being held already. It builds this over its
// text to edit; an edit leaves the text alone and says what to change in Change, so that the
// control changes its own text in place (a typed character then costs what it adds, not a copy
// of the whole text), and the selection part holds the selection after the change.
struct TTextEditState : TTextSelection {
    std::string_view Text;
    TTextChange Change;
};

struct TTextEditRules {
    int MaxLength = 0; // 0: no limit
    TEditCharCase CharCase = ecNormal;
    bool ReadOnly = false;
};

// A typed character: printable ones replace the selection, Backspace deletes; others change
// nothing. True when the text is to change, as State.Change says.
bool TypeCharacter(TTextEditState& State, char Key, const TTextEditRules& Rules);
// Inserts text in place of the selection, as pasting does. True when the text is to change.
bool InsertText(TTextEditState& State, const std::string& Text, const TTextEditRules& Rules);
// Delete, Home, End, Left and Right (with Shift extending the selection). True when the text
// is to change.
bool EditKey(TTextEditState& State, int Key, TShiftState Shift, const TTextEditRules& Rules);
// Keeps the selection inside the text.
void ClampSelection(TTextEditState& State);
// The same for a selection in a text of Length bytes.
void ClampSelection(TTextSelection& Selection, int Length);
