#include "platform/controls/checklistbox.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"
#include "platform/rtl/sysutils.h"

ZV_IMPLEMENT_CLASS(TCheckListBox, [](auto& b) {
    using T = TCheckListBox;
    PublishAlign(b);
    b.Bool("AllowGrayed", &T::AllowGrayed, &T::SetAllowGrayed, false);
    PublishAnchors(b);
    b.Enum("BorderStyle", zv_types::BorderStyle(), &T::BorderStyle, &T::SetBorderStyle, bsSingle);
    PublishColor(b, clWindow);
    b.Int("Columns", &T::Columns, &T::SetColumns, 0);
    PublishEnabled(b);
    b.Bool("Flat", &T::Flat, &T::SetFlat, true);
    PublishFont(b);
    b.Bool("IntegralHeight", &T::IntegralHeight, &T::SetIntegralHeight, false);
    b.Int("ItemHeight", &T::ItemHeight, &T::SetItemHeight, 16);
    b.template Object<TStrings>("Items", &T::Items, &T::SetItems);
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

TCheckListBox::TCheckListBox(TComponent* AOwner) : TCustomListBox(AOwner) {
    constexpr TDefaultSize size = DefaultSizeOf("TCheckListBox");
    SetBounds(0, 0, size.Width, size.Height);
}

TCheckBoxState TCheckListBox::State(int Index) const {
    return Index >= 0 && static_cast<size_t>(Index) < FStates.size()
               ? FStates[static_cast<size_t>(Index)]
               : cbUnchecked;
}

void TCheckListBox::SetState(int Index, TCheckBoxState Value) {
    if (Index < 0 || Index >= Items()->Count() || State(Index) == Value)
        return;
    if (FStates.size() <= static_cast<size_t>(Index))
        FStates.resize(static_cast<size_t>(Index) + 1, cbUnchecked);
    FStates[static_cast<size_t>(Index)] = Value;
    ShownChanged();
}

bool TCheckListBox::ReadDefinedData(std::string_view Name, std::string Bytes) {
    if (!SameText(Name, "Data"))
        return false;
    // The count of states, then a byte for each.
    if (Bytes.size() < 4)
        return true;
    const auto* b = reinterpret_cast<const unsigned char*>(Bytes.data());
    const uint32_t count =
        uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
    std::vector<TCheckBoxState> states;
    for (size_t i = 0; i < count && 4 + i < Bytes.size(); ++i)
        states.push_back(b[4 + i] <= cbGrayed ? static_cast<TCheckBoxState>(b[4 + i])
                                              : cbUnchecked);
    if (states != FStates) {
        FStates = std::move(states);
        ShownChanged();
    }
    return true;
}
