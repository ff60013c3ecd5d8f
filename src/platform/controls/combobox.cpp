#include "platform/controls/combobox.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"
#include "platform/controls/textmetrics.h"

#include <cctype>

const TTypeInfo* ComboBoxStyleType() {
    static const TTypeInfo* t =
        EnumTypeInfo("TComboBoxStyle", {"csDropDown", "csSimple", "csDropDownList",
                                        "csOwnerDrawFixed", "csOwnerDrawVariable"});
    return t;
}

ZV_IMPLEMENT_CLASS(TCustomComboBox)
ZV_IMPLEMENT_CLASS(TComboBox, [](auto& b) {
    using T = TComboBox;
    b.Enum("Style", ComboBoxStyleType(), &T::Style, &T::SetStyle, csDropDown);
    PublishAlign(b);
    PublishAnchors(b);
    PublishColor(b, clWindow);
    b.Int("DropDownCount", &T::DropDownCount, &T::SetDropDownCount, 8);
    PublishEnabled(b);
    PublishFont(b);
    b.Int("ItemHeight", &T::ItemHeight, &T::SetItemHeight, 16);
    b.template Object<TStrings>("Items", &T::Items, &T::SetItems);
    b.Int("MaxLength", &T::MaxLength, &T::SetMaxLength, 0);
    PublishParentColor(b, false);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Bool("Sorted", &T::Sorted, &T::SetSorted, false);
    PublishTabs(b, true);
    PublishText(b);
    PublishVisible(b);
    b.template Event<TNotifyEvent>("OnChange", "TNotifyEvent", &T::OnChange);
    PublishClickEvents(b);
    b.template Event<TNotifyEvent>("OnDropDown", "TNotifyEvent", &T::OnDropDown);
    PublishKeyEvents(b);
})

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TControlItems>()) {
    SetControlStyle(csSetCaption | csDoubleClicks | csFixedHeight);
    constexpr TDefaultSize size = DefaultSizeOf("TComboBox");
    SetBounds(0, 0, size.Width, size.Height);
    SetTabStop(true);
    SetColor(clWindow);
    FItems->SetShownBy(this);
    FItems->OnInserted = [this](int i) {
        if (FItemIndex >= 0 && i <= FItemIndex)
            ++FItemIndex;
    };
    FItems->OnDeleted = [this](int i) {
        if (i == FItemIndex)
            FItemIndex = -1;
        else if (i < FItemIndex)
            --FItemIndex;
    };
    // The system's combo box empties its edit when its list is emptied.
    FItems->OnCleared = [this] {
        FItemIndex = -1;
        TControl::SetText("");
    };
    FItems->OnResorted = [this] { FollowText(); };
}

TCustomComboBox::~TCustomComboBox() {
    // The callbacks capture this, so they are detached before the members go and nothing the list
    // does while being destroyed can call back into the box.
    FItems->OnInserted = nullptr;
    FItems->OnDeleted = nullptr;
    FItems->OnCleared = nullptr;
    FItems->OnResorted = nullptr;
}

void TCustomComboBox::FontChanged() {
    // The system sizes a combo box to its font: a line of text and its frame.
    SetBounds(Left(), Top(), Width(), TextHeightOf(*Font()) + 8);
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
    if (!ChangeShown(FStyle, Value))
        return;
    if (Value == csDropDownList && FItemIndex < 0)
        TControl::SetText("");
}

void TCustomComboBox::SetSorted(bool Value) {
    if (Value == Sorted())
        return;
    Invalidate();
    FItems->SetSorted(Value);
}

void TCustomComboBox::FollowText() {
    const std::string& text = HeldText();
    FItemIndex = text.empty() ? -1 : FItems->IndexOf(text);
}

void TCustomComboBox::SetText(const std::string& Value) {
    if (FStyle == csDropDownList) {
        // A pick-only box can only show one of its items.
        int i = FItems->IndexOf(Value);
        ChangeShown(FItemIndex, i);
        TControl::SetText(i >= 0 ? FItems->Strings(i) : std::string());
        return;
    }
    TControl::SetText(Value);
    FollowText();
}

void TCustomComboBox::SetItemIndex(int Value) {
    if (Value < -1 || Value >= FItems->Count())
        Value = -1;
    ChangeShown(FItemIndex, Value);
    TControl::SetText(Value >= 0 ? FItems->Strings(Value) : std::string());
}

void TCustomComboBox::Clear() {
    FItems->Clear();
    // Also empties typed text, whether or not the list reported being cleared.
    TControl::SetText("");
}

void TCustomComboBox::SetDroppedDown(bool Value) {
    if (FDroppedDown == Value)
        return;
    Invalidate();
    FDroppedDown = Value;
    if (Value && OnDropDown)
        OnDropDown(this);
}

void TCustomComboBox::Change() {
    if (OnChange)
        OnChange(this);
}

void TCustomComboBox::UserSelect(int Index) {
    if (Index < 0 || Index >= FItems->Count())
        return;
    // If the list is closed, this runs OnDropDown first, so a choice made by arrow key or letter
    // raises it too.
    SetDroppedDown(true);
    FDroppedDown = false;
    FItemIndex = Index;
    TControl::SetText(FItems->Strings(Index));
    // Index, text and selection are all in place before the events, so OnClick and OnChange see
    // the finished choice.
    FSel = TTextSelection{0, static_cast<int>(GetText().size()), 0};
    Click();
    Change();
}

void TCustomComboBox::DoEnter() {
    FSel = TTextSelection{0, static_cast<int>(GetText().size()), 0};
    TWinControl::DoEnter();
}

void TCustomComboBox::DefaultHandler(TMessage& Message) {
    TWinControl::DefaultHandler(Message);
    if (Message.Msg == WM_LBUTTONDOWN) {
        const int end = static_cast<int>(GetText().size());
        // Set after the base handler, so it replaces the whole-text selection DoEnter makes if the
        // press brought the focus.
        FSel = TTextSelection{end, 0, end};
    }
}

void TCustomComboBox::CharTyped(char Key) {
    if (FStyle == csDropDownList) {
        // A letter picks the next item that starts with it.
        const int count = FItems->Count();
        const auto wanted =
            static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(Key)));
        for (int step = 1; step <= count; ++step) {
            // Starts after the current item and wraps: with three items and item 2 chosen it tries
            // 0, 1, then 2 itself. With none chosen it starts at 0. An empty list never enters the
            // loop, so count is not 0 here.
            int i = ((FItemIndex < 0 ? -1 : FItemIndex) + step) % count;
            const std::string& s = FItems->Strings(i);
            if (!s.empty() && std::toupper(static_cast<unsigned char>(s[0])) == wanted) {
                UserSelect(i);
                return;
            }
        }
        return;
    }
    TTextEditState s{FSel, HeldText(), {}};
    if (TypeCharacter(s, Key, FRules))
        ApplyEdit(s);
    else
        FSel = s;
}

void TCustomComboBox::ApplyEdit(const TTextEditState& State) {
    const TTextSelection after = State; // State.Text views the text about to change
    ReplaceText(State.Change.Start, State.Change.Length, State.Change.With);
    // Done before Change, so OnChange reads an ItemIndex that matches the new text.
    FollowText();
    FSel = after;
    Change();
}

void TCustomComboBox::KeyPressedDown(int Key, TShiftState Shift) {
    if (Key == VK_DOWN || Key == VK_UP) {
        const int count = FItems->Count();
        if (count == 0)
            return;
        // With nothing chosen, either arrow picks item 0. Up from item 0 gives -1, which the range
        // check below rejects, so the choice stays and no event runs.
        int i = FItemIndex < 0 ? 0 : FItemIndex + (Key == VK_DOWN ? 1 : -1);
        if (i >= 0 && i < count && i != FItemIndex)
            UserSelect(i);
        return;
    }
    if (FStyle == csDropDownList)
        return;
    TTextEditState s{FSel, HeldText(), {}};
    if (EditKey(s, Key, Shift, FRules))
        ApplyEdit(s);
    else
        FSel = s;
}

bool TCustomComboBox::WantsKey(int Key) const {
    return Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN;
}
