#include "platform/controls/edit.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"
#include "platform/controls/textmetrics.h"

#include <cctype>

ZV_IMPLEMENT_CLASS(TCustomEdit)
ZV_IMPLEMENT_CLASS(TEdit, [](auto& b) {
    PublishAlign(b);
    PublishEditCommon(b);
})

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    SetControlStyle(csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks | csFixedHeight);
    constexpr TDefaultSize size = DefaultSizeOf("TEdit");
    SetBounds(0, 0, size.Width, size.Height);
    SetTabStop(true);
    SetColor(clWindow);
    InitAutoSize(true);
}

void TCustomEdit::AdjustSize() {
    if (!AutoSize() || FMultiLine)
        return;
    // The system's single-line edit is as high as a line of its font and its frame.
    int frame = FBorderStyle == bsSingle ? 8 : 0;
    if (LclLayout())
        frame += 2 * BorderSpacing()->InnerBorder();
    SetBounds(Left(), Top(), Width(), TextHeightOf(*Font()) + frame);
}

void TCustomEdit::InnerBorderChanged(int Old) {
    // A file holds the height its inner border gave; only a later change moves it.
    if (!LclLayout() || !AutoSize() || FMultiLine || BeingRead())
        return;
    SetHeight(Height() + 2 * (BorderSpacing()->InnerBorder() - Old));
}

TRect TCustomEdit::NonClientInsets() const {
    int e = FBorderStyle == bsSingle ? 2 : 0;
    return Rect(e, e, e, e);
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value)
        return;
    Invalidate();
    FBorderStyle = Value;
    AdjustSize();
}

void TCustomEdit::SetCharCase(TEditCharCase Value) {
    if (!ChangeShown(FRules.CharCase, Value))
        return;
    if (Value == ecNormal)
        return;
    std::string text = GetText();
    for (char& c : text)
        c = static_cast<char>(Value == ecUpperCase ? std::toupper(static_cast<unsigned char>(c))
                                                   : std::tolower(static_cast<unsigned char>(c)));
    SetText(text);
}

void TCustomEdit::TextChanged() {
    ClampSelection(FSel, static_cast<int>(HeldText().size()));
    Change();
}

void TCustomEdit::Change() {
    if (OnChange)
        OnChange(this);
}

void TCustomEdit::SetSelStart(int Value) {
    Invalidate();
    // Moving the start drops any selection: the length becomes 0, and a start beyond the text is
    // clamped to it.
    FSel = TTextSelection{Value, 0, Value};
    ClampSelection(FSel, static_cast<int>(GetText().size()));
}

void TCustomEdit::SetSelLength(int Value) {
    Invalidate();
    FSel.SelLength = Value;
    ClampSelection(FSel, static_cast<int>(GetText().size()));
}

std::string TCustomEdit::SelText() const {
    const std::string text = GetText();
    // A copy is clamped because the method is const; it also keeps substr from being called with a
    // start beyond the text.
    TTextSelection s = FSel;
    ClampSelection(s, static_cast<int>(text.size()));
    return text.substr(static_cast<std::size_t>(s.SelStart), static_cast<std::size_t>(s.SelLength));
}

void TCustomEdit::SetSelText(const std::string& Value) {
    Invalidate();
    TTextEditState s{FSel, HeldText(), {}};
    // Code may replace the selection of a read-only edit, so the flag is cleared in a copy;
    // MaxLength and CharCase still go along.
    TTextEditRules rules = FRules;
    rules.ReadOnly = false;
    if (InsertText(s, Value, rules))
        ApplyEdit(s);
}

void TCustomEdit::SelectAll() {
    FSel = TTextSelection{0, static_cast<int>(GetText().size()), 0};
}

void TCustomEdit::ApplyEdit(const TTextEditState& State) {
    FModified = true;
    const TTextSelection after = State; // State.Text views the text about to change
    ReplaceText(State.Change.Start, State.Change.Length, State.Change.With);
    // The selection of the edit is kept across the change notification, and kept inside the
    // edited text even if OnChange set another.
    FSel = after;
    ClampSelection(FSel, static_cast<int>(HeldText().size()));
}

void TCustomEdit::DoEnter() {
    if (FAutoSelect && !FMultiLine && !(ControlState() & csLButtonDown))
        SelectAll();
    TWinControl::DoEnter();
}

void TCustomEdit::DefaultHandler(TMessage& Message) {
    if (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) {
        // Focusing by a click does not select the text.
        SetControlState(ControlState() | csLButtonDown);
        // The button flag has to be up before this call, in which the click can bring the focus
        // and run DoEnter; without it the whole text would be selected.
        TWinControl::DefaultHandler(Message);
        if (Message.Msg == WM_LBUTTONDBLCLK) {
            SelectAll();
        } else {
            const int end = static_cast<int>(GetText().size());
            FSel = TTextSelection{end, 0, end};
        }
        return;
    }
    TWinControl::DefaultHandler(Message);
}

void TCustomEdit::CharTyped(char Key) {
    TTextEditState s{FSel, HeldText(), {}};
    if (TypeCharacter(s, Key, FRules))
        ApplyEdit(s);
    else
        FSel = s;
}

void TCustomEdit::KeyPressedDown(int Key, TShiftState Shift) {
    TTextEditState s{FSel, HeldText(), {}};
    if (EditKey(s, Key, Shift, FRules))
        ApplyEdit(s);
    else
        FSel = s;
}

bool TCustomEdit::WantsKey(int Key) const {
    // The arrows stay with the edit; as dialog keys the form would use them to move the focus to a
    // neighbouring control.
    return Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN;
}
