#include "platform/controls/listbox.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"
#include "platform/controls/textmetrics.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "platform/windows/capture.h"

#include <algorithm>
#include <cctype>

// The names follow the order of TListBoxStyle, and the type is built once, on the first call.
const TTypeInfo* ListBoxStyleType() {
    static const TTypeInfo* t =
        EnumTypeInfo("TListBoxStyle", {"lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable"});
    return t;
}

ZV_IMPLEMENT_CLASS(TCustomListBox)
ZV_IMPLEMENT_CLASS(TListBox, [](auto& b) {
    using T = TListBox;
    PublishAlign(b);
    PublishAnchors(b);
    b.Enum("BorderStyle", zv_types::BorderStyle(), &T::BorderStyle, &T::SetBorderStyle, bsSingle);
    PublishColor(b, clWindow);
    b.Int("Columns", &T::Columns, &T::SetColumns, 0);
    PublishEnabled(b);
    b.Bool("ExtendedSelect", &T::ExtendedSelect, &T::SetExtendedSelect, true);
    PublishFont(b);
    b.Bool("IntegralHeight", &T::IntegralHeight, &T::SetIntegralHeight, false);
    b.Int("ItemHeight", &T::ItemHeight, &T::SetItemHeight, 16);
    b.template Object<TStrings>("Items", &T::Items, &T::SetItems);
    b.Bool("MultiSelect", &T::MultiSelect, &T::SetMultiSelect, false);
    PublishParentColor(b, false);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Bool("Sorted", &T::Sorted, &T::SetSorted, false);
    b.Enum("Style", ListBoxStyleType(), &T::Style, &T::SetStyle, lbStandard);
    PublishTabs(b, true);
    PublishVisible(b);
    PublishClickEvents(b);
    PublishKeyEvents(b);
    PublishMouseEvents(b);
})

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TControlItems>()) {
    SetControlStyle(csDoubleClicks);
    constexpr TDefaultSize size = DefaultSizeOf("TListBox");
    SetBounds(0, 0, size.Width, size.Height);
    SetTabStop(true);
    SetColor(clWindow);
    FItems->SetShownBy(this);
    FItems->OnInserted = [this](int i) {
        FSelected.insert(FSelected.begin() + i, 0);
        FMarked.insert(FMarked.begin() + i, 0);
        if (FItemIndex >= 0 && i <= FItemIndex)
            ++FItemIndex;
        if (FAnchor >= 0 && i <= FAnchor)
            ++FAnchor;
    };
    FItems->OnDeleted = [this](int i) {
        FSelected.erase(FSelected.begin() + i);
        FMarked.erase(FMarked.begin() + i);
        if (i == FItemIndex)
            FItemIndex = -1;
        else if (i < FItemIndex)
            --FItemIndex;
        if (i == FAnchor)
            FAnchor = -1;
        else if (i < FAnchor)
            --FAnchor;
        FTopIndex = std::clamp(FTopIndex, 0, std::max(0, FItems->Count() - 1));
    };
    FItems->OnCleared = [this] {
        FSelected.clear();
        FMarked.clear();
        FItemIndex = -1;
        FAnchor = -1;
        FTopIndex = 0;
    };
    // Sorting moves items about; the system's list box loses its selection then.
    FItems->OnResorted = [this] {
        std::fill(FSelected.begin(), FSelected.end(), 0);
        std::fill(FMarked.begin(), FMarked.end(), 0);
        FItemIndex = -1;
        FAnchor = -1;
    };
}

// The callbacks use FSelected, which is destroyed before FItems because it is declared after it.
// Unhooking them keeps a late notice from reaching dead members.
TCustomListBox::~TCustomListBox() {
    FItems->OnInserted = nullptr;
    FItems->OnDeleted = nullptr;
    FItems->OnCleared = nullptr;
    FItems->OnResorted = nullptr;
}

TRect TCustomListBox::NonClientInsets() const {
    int e = FBorderStyle == bsSingle ? 2 : 0;
    return Rect(e, e, e, e);
}

// A set height is kept but has no effect while the style is lbStandard.
int TCustomListBox::ItemHeight() const {
    return FStyle == lbStandard ? TextHeightOf(*Font()) : FItemHeight;
}

void TCustomListBox::SetItemHeight(int Value) {
    // A standard list shows its font's height whatever is held.
    if (Value > 0 && ChangeField(FItemHeight, Value) && FStyle != lbStandard)
        Invalidate();
}

void TCustomListBox::SetMultiSelect(bool Value) {
    if (FMultiSelect == Value)
        return;
    Invalidate();
    FMultiSelect = Value;
    std::fill(FSelected.begin(), FSelected.end(), 0);
    FAnchor = -1;
}

void TCustomListBox::SetItemIndex(int Value) {
    if (Value < -1 || Value >= FItems->Count())
        Value = -1;
    ChangeShown(FItemIndex, Value);
    if (Value >= 0)
        MakeVisible(Value);
}

bool TCustomListBox::Selected(int Index) const {
    if (Index < 0 || Index >= FItems->Count())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    // A single-selection list does not use the flags: its one selected item is the current item.
    if (!FMultiSelect)
        return Index == FItemIndex;
    return FSelected[static_cast<std::size_t>(Index)] != 0;
}

void TCustomListBox::SetSelected(int Index, bool Value) {
    Invalidate();
    if (Index < 0 || Index >= FItems->Count())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    // Deselecting an item that is not the current one changes nothing here.
    if (!FMultiSelect) {
        if (Value)
            FItemIndex = Index;
        else if (FItemIndex == Index)
            FItemIndex = -1;
        return;
    }
    FSelected[static_cast<std::size_t>(Index)] = Value ? 1 : 0;
}

bool TCustomListBox::ItemMarked(int Index) const {
    if (Index < 0 || Index >= FItems->Count())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return FMarked[static_cast<std::size_t>(Index)] != 0;
}

void TCustomListBox::SetItemMarked(int Index, bool Value) {
    if (Index < 0 || Index >= FItems->Count())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    char& mark = FMarked[static_cast<std::size_t>(Index)];
    if ((mark != 0) == Value)
        return;
    mark = Value ? 1 : 0;
    Invalidate();
}

int TCustomListBox::SelCount() const {
    if (!FMultiSelect)
        return -1;
    // Counts entries equal to 1, so a flag must be 0 or 1 and nothing else; the toggles with ^= 1
    // keep to that.
    return static_cast<int>(std::count(FSelected.begin(), FSelected.end(), 1));
}

int TCustomListBox::VisibleRows() const {
    // Counts whole rows only: 93 pixels at 13 a row give 7. The result is at least 1, so paging
    // still moves in a very low list.
    return std::max(1, ClientHeight() / std::max(1, ItemHeight()));
}

void TCustomListBox::SetTopIndex(int Value) {
    ChangeShown(FTopIndex, std::clamp(Value, 0, std::max(0, FItems->Count() - 1)));
}

// Scrolls no further than needed. With 7 rows from item 0, asking for item 9 makes 3 the top, so 9
// is the last row; an item already in view changes nothing.
void TCustomListBox::MakeVisible(int Index) {
    if (Index < FTopIndex)
        FTopIndex = Index;
    else if (Index >= FTopIndex + VisibleRows())
        FTopIndex = Index - VisibleRows() + 1;
}

int TCustomListBox::ItemAtPos(TPoint Pos, bool Existing) const {
    const int count = FItems->Count();
    if (PtInRect(ClientRect(), Pos)) {
        // With top item 3 and rows 13 high, Y = 30 is row 2, so item 5.
        int i = FTopIndex + Pos.Y / std::max(1, ItemHeight());
        if (i < count)
            return i;
    }
    return Existing ? -1 : count;
}

// In client coordinates, and not clipped: an item above the top row gets negative ones.
TRect TCustomListBox::ItemRect(int Index) const {
    const int h = ItemHeight();
    return Rect(0, (Index - FTopIndex) * h, ClientWidth(), (Index - FTopIndex + 1) * h);
}

// An index of -1 just clears all the flags. The current item and the anchor are left to the
// caller.
void TCustomListBox::SelectOnly(int Index) {
    std::fill(FSelected.begin(), FSelected.end(), 0);
    if (Index >= 0)
        FSelected[static_cast<std::size_t>(Index)] = 1;
}

void TCustomListBox::SelectRange(int From, int To, bool Keep) {
    if (!Keep)
        std::fill(FSelected.begin(), FSelected.end(), 0);
    // With no anchor yet, the range is the pressed item alone.
    if (From < 0)
        From = To;
    for (int i = std::min(From, To); i <= std::max(From, To); ++i)
        FSelected[static_cast<std::size_t>(i)] = 1;
}

void TCustomListBox::PressItem(int Index, std::int32_t Keys) {
    if (Index < 0)
        return;
    // The selection marks and the focus rectangle both move here, past every setter.
    Invalidate();
    const bool shift = (Keys & MK_SHIFT) != 0;
    const bool ctrl = (Keys & MK_CONTROL) != 0;
    if (!FMultiSelect) {
        FItemIndex = Index;
        return;
    }
    if (!FExtendedSelect) {
        FSelected[static_cast<std::size_t>(Index)] ^= 1;
        FItemIndex = Index;
        return;
    }
    if (shift) {
        SelectRange(FAnchor, Index, ctrl);
    } else if (ctrl) {
        FSelected[static_cast<std::size_t>(Index)] ^= 1;
        FAnchor = Index;
    } else {
        SelectOnly(Index);
        FAnchor = Index;
    }
    FItemIndex = Index;
}

void TCustomListBox::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        TWinControl::DefaultHandler(Message);
        PressItem(ItemAtPos(PointFromLParam(Message.LParam), true), Message.WParam);
        FTracking = true;
        SetCapture(Handle());
        return;
    }
    case WM_MOUSEMOVE:
        TWinControl::DefaultHandler(Message);
        // While the button is held a single-selection list follows the pointer.
        if (FTracking && !FMultiSelect) {
            int i = ItemAtPos(PointFromLParam(Message.LParam), true);
            if (i >= 0 && i != FItemIndex) {
                FItemIndex = i;
                Invalidate();
            }
        }
        return;
    case WM_LBUTTONUP:
        TWinControl::DefaultHandler(Message);
        if (!FTracking)
            return;
        FTracking = false;
        if (GetCapture() == Handle())
            ReleaseCapture();
        Click();
        return;
    case WM_CANCELMODE:
        FTracking = false;
        return;
    default:
        TWinControl::DefaultHandler(Message);
    }
}

void TCustomListBox::KeyPressedDown(int Key, TShiftState Shift) {
    const int count = FItems->Count();
    if (count == 0)
        return;
    // With no current item (-1), both Up and Down lead to item 0.
    int to = FItemIndex;
    switch (Key) {
    case VK_UP:
        to = std::max(0, FItemIndex - 1);
        break;
    case VK_DOWN:
        to = std::min(count - 1, FItemIndex + 1);
        break;
    case VK_HOME:
        to = 0;
        break;
    case VK_END:
        to = count - 1;
        break;
    case VK_PRIOR:
        // A page is the number of whole visible rows, cut off at the ends: from item 2 with 7
        // rows, Page Up goes to 0.
        to = std::max(0, FItemIndex - VisibleRows());
        break;
    case VK_NEXT:
        to = std::min(count - 1, FItemIndex + VisibleRows());
        break;
    default:
        return;
    }
    // At either end a further key press changes nothing and runs no Click.
    if (to == FItemIndex && FItemIndex >= 0)
        return;
    PressItem(to, ShiftStateToKeys(Shift));
    MakeVisible(to);
    Click();
}

void TCustomListBox::CharTyped(char Key) {
    const int count = FItems->Count();
    if (count == 0)
        return;
    if (Key == ' ' && FMultiSelect && FItemIndex >= 0) {
        FSelected[static_cast<std::size_t>(FItemIndex)] ^= 1;
        Invalidate();
        Click();
        return;
    }
    const int wanted = std::toupper(static_cast<unsigned char>(Key));
    for (int step = 1; step <= count; ++step) {
        int i = ((FItemIndex < 0 ? -1 : FItemIndex) + step) % count;
        const std::string& s = FItems->Strings(i);
        if (!s.empty() && std::toupper(static_cast<unsigned char>(s[0])) == wanted) {
            PressItem(i, 0);
            MakeVisible(i);
            Click();
            return;
        }
    }
}

// Claims all four arrow keys for the list, though KeyPressedDown moves only on Up and Down.
bool TCustomListBox::WantsKey(int Key) const {
    return Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN;
}
