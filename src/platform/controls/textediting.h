#pragma once
// What the system's edit control does with typed characters and editing keys, on a text with
// a selection: shared by edits, memos and the edit part of combo boxes.

#include "platform/controls/controltypes.h"

#include <string>

struct TTextSelection {
    int SelStart = 0;  // byte offset of the caret or of the selection's start
    int SelLength = 0; // bytes selected after SelStart
    // Where a Shift-extended selection started.
    int Anchor = 0;
};

// A control keeps only the selection, its text being held already; it builds this to edit and
// keeps the selection part of the result.
struct TTextEditState : TTextSelection {
    std::string Text;
};

struct TTextEditRules {
    int MaxLength = 0; // 0: no limit
    TEditCharCase CharCase = ecNormal;
    bool ReadOnly = false;
};

// A typed character: printable ones replace the selection, Backspace deletes; others change
// nothing. True when the text changed.
bool TypeCharacter(TTextEditState& State, char Key, const TTextEditRules& Rules);
// Inserts text in place of the selection, as pasting does. True when the text changed.
bool InsertText(TTextEditState& State, const std::string& Text, const TTextEditRules& Rules);
// Delete, Home, End, Left and Right (with Shift extending the selection). True when the text
// changed.
bool EditKey(TTextEditState& State, int Key, TShiftState Shift, const TTextEditRules& Rules);
// Keeps the selection inside the text after the text changed.
void ClampSelection(TTextEditState& State);
// The same for a selection in a text of Length bytes.
void ClampSelection(TTextSelection& Selection, int Length);
