#include "platform/controls/radiogroup.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"
#include "platform/controls/textmetrics.h"

#include <algorithm>

ZV_IMPLEMENT_CLASS(TCustomRadioGroup)
ZV_IMPLEMENT_CLASS(TRadioGroup, [](auto& b) {
    using T = TRadioGroup;
    PublishAlign(b);
    PublishAnchors(b);
    PublishCaption(b);
    PublishColor(b, clBtnFace);
    b.Int("Columns", &T::Columns, &T::SetColumns, 1);
    PublishEnabled(b);
    PublishFont(b);
    b.Int("ItemIndex", &T::ItemIndex, &T::SetItemIndex, -1);
    b.template Object<TStrings>("Items", &T::Items, &T::SetItems);
    PublishParentColor(b, true);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    PublishTabs(b, true);
    PublishVisible(b);
    b.template Event<TNotifyEvent>("OnClick", "TNotifyEvent", &T::OnClick);
    b.template Event<TNotifyEvent>("OnEnter", "TNotifyEvent", &T::OnEnter);
    b.template Event<TNotifyEvent>("OnExit", "TNotifyEvent", &T::OnExit);
})

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner)
    : TCustomGroupBox(AOwner), FItems(std::make_unique<TControlItems>()) {
    SetControlStyle(ControlStyle() & ~(csCaptureMouse | csClickEvents | csAcceptsControls));
    constexpr TDefaultSize size = DefaultSizeOf("TRadioGroup");
    SetBounds(0, 0, size.Width, size.Height);
    SetTabStop(true);
    FItems->SetShownBy(this);
    FItems->OnDeleted = [this](int i) {
        if (i == FItemIndex)
            FItemIndex = -1;
        else if (i < FItemIndex)
            --FItemIndex;
    };
    FItems->OnInserted = [this](int i) {
        if (FItemIndex >= 0 && i <= FItemIndex)
            ++FItemIndex;
    };
    FItems->OnCleared = [this] { FItemIndex = -1; };
}

TCustomRadioGroup::~TCustomRadioGroup() = default;

void TCustomRadioGroup::SetItemIndex(int Value) {
    if (HasState(csLoading)) {
        ChangeShown(FItemIndex, Value);
        return;
    }
    if (Value < -1 || Value >= FItems->Count())
        Value = -1;
    if (!ChangeShown(FItemIndex, Value))
        return;
    if (Value >= 0)
        Click();
}

void TCustomRadioGroup::SetColumns(int Value) {
    ChangeShown(FColumns, std::clamp(Value, 1, 16));
}

void TCustomRadioGroup::UserSelect(int Index) {
    // An index out of range is ignored here, whereas SetItemIndex turns it into -1.
    if (Index < 0 || Index >= FItems->Count())
        return;
    if (FItemIndex == Index)
        return;
    FItemIndex = Index;
    Click();
}

TRect TCustomRadioGroup::ItemRect(int Index) const {
    const int count = FItems->Count();
    if (Index < 0 || Index >= count)
        return {};
    const int top = TextHeightOf(*Font());
    // Rounds up: 5 items in 2 columns need 3 rows, so item 4 lies in column 1, row 1. The range
    // test and the lower limit in SetColumns keep both divisors above zero.
    const int rows = (count + FColumns - 1) / FColumns;
    const int width = std::max(1, (Width() - 10) / FColumns);
    const int height = std::max(1, (Height() - top - 4) / rows);
    return Bounds(5 + (Index / rows) * width, top + (Index % rows) * height, width, height);
}

int TCustomRadioGroup::ItemAtPos(TPoint Pos) const {
    for (int i = 0; i < FItems->Count(); ++i)
        if (PtInRect(ItemRect(i), Pos))
            return i;
    return -1;
}

void TCustomRadioGroup::DefaultHandler(TMessage& Message) {
    TCustomGroupBox::DefaultHandler(Message);
    if (Message.Msg == WM_LBUTTONUP) {
        int i = ItemAtPos(PointFromLParam(Message.LParam));
        if (i >= 0)
            UserSelect(i);
    }
}
