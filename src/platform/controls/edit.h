#pragma once
// Edits: one line of text the user types into. As in the library, OnChange runs after every
// change of the text, whether typed or set from code. Typing goes through OnKeyPress first,
// which may discard the character. An edit entered by the keyboard (Tab, or focusing it as
// Tab would) has its whole text selected when AutoSelect is set; a click puts the caret at the
// end of the text.

#include "platform/controls/textediting.h"
#include "platform/controls/wincontrol.h"

class TCustomEdit : public TWinControl {
    ZV_CLASS(TCustomEdit, TWinControl)

    explicit TCustomEdit(TComponent* AOwner);

    int MaxLength() const { return FRules.MaxLength; }
    void SetMaxLength(int Value) { ChangeShown(FRules.MaxLength, Value < 0 ? 0 : Value); }
    bool ReadOnly() const { return FRules.ReadOnly; }
    void SetReadOnly(bool Value) { ChangeShown(FRules.ReadOnly, Value); }
    TEditCharCase CharCase() const { return FRules.CharCase; }
    void SetCharCase(TEditCharCase Value);
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool Value) { ChangeShown(FAutoSelect, Value); }
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    char PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(char Value) { ChangeShown(FPasswordChar, Value); }
    // Set by typing, cleared by code.
    bool Modified() const { return FModified; }
    void SetModified(bool Value) { ChangeShown(FModified, Value); }

    int SelStart() const { return FSel.SelStart; }
    void SetSelStart(int Value);
    int SelLength() const { return FSel.SelLength; }
    void SetSelLength(int Value);
    std::string SelText() const;
    void SetSelText(const std::string& Value);
    void SelectAll();
    void Clear() { SetText(""); }

    using TControl::AutoSize;
    using TControl::SetAutoSize;

    TEventSlot<TNotifyEvent> OnChange;

protected:
    virtual void Change();
    void TextChanged() override;
    void FontChanged() override { AdjustSize(); }
    void AdjustSize() override;
    void InnerBorderChanged(int Old) override;
    void DoEnter() override;
    void DefaultHandler(TMessage& Message) override;
    void CharTyped(char Key) override;
    void KeyPressedDown(int Key, TShiftState Shift) override;
    bool WantsKey(int Key) const override;
    bool FocusOnClick() const override { return true; }
    TRect NonClientInsets() const override;
    // The text after a user's edit; a memo keeps its lines in step.
    void ApplyEdit(const TTextEditState& State);
    const TTextEditRules& Rules() const { return FRules; }
    bool IsMultiLine() const { return FMultiLine; }
    void SetMultiLine(bool Value) { ChangeShown(FMultiLine, Value); }

private:
    TTextEditRules FRules;
    TTextSelection FSel;
    bool FAutoSelect = true;
    TBorderStyle FBorderStyle = bsSingle;
    char FPasswordChar = '\0';
    bool FModified = false;
    bool FMultiLine = false;
};

class TEdit : public TCustomEdit {
    ZV_CLASS(TEdit, TCustomEdit)
    using TControl::SetText;
    using TControl::Text;
    using TCustomEdit::TCustomEdit;
};
