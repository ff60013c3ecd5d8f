#include "platform/controls/memo.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/memoproperties.h"

ZV_IMPLEMENT_CLASS(TCustomMemo)
ZV_IMPLEMENT_CLASS(TMemo, [](auto& b) { PublishMemoProperties(b, true); })
ZV_IMPLEMENT_CLASS(TCustomRichEdit)
ZV_IMPLEMENT_CLASS(TRichEdit, [](auto& b) { PublishMemoProperties(b, true); })

namespace {

std::string JoinLines(const TStrings& Lines) {
    std::string r;
    for (int i = 0; i < Lines.Count(); ++i) {
        if (i)
            r += "\r\n";
        r += Lines[i];
    }
    return r;
}

} // namespace

TCustomMemo::TCustomMemo(TComponent* AOwner)
    : TCustomEdit(AOwner), FLines(std::make_unique<TStringList>()) {
    SetMultiLine(true);
    InitAutoSize(false);
    constexpr TDefaultSize size = DefaultSizeOf("TMemo");
    SetBounds(0, 0, size.Width, size.Height);
    FLines->OnChange = [this](TObject*) { LinesChanged(); };
}

TCustomMemo::~TCustomMemo() {
    FLines->OnChange = nullptr;
}

void TCustomMemo::LinesChanged() {
    if (FSyncing)
        return;
    FSyncing = true;
    try {
        TControl::SetText(JoinLines(*FLines));
    } catch (...) {
        FSyncing = false;
        throw;
    }
    FSyncing = false;
}

void TCustomMemo::TextChanged() {
    if (!FSyncing) {
        // Lines from the text; a text that ends in a line break has an empty last line.
        FSyncing = true;
        const std::string text = GetText();
        FLines->BeginUpdate();
        FLines->Clear();
        if (!text.empty()) {
            std::size_t pos = 0;
            while (true) {
                std::size_t e = text.find_first_of("\r\n", pos);
                if (e == std::string::npos) {
                    FLines->Add(text.substr(pos));
                    break;
                }
                FLines->Add(text.substr(pos, e - pos));
                pos = e + 1;
                if (text[e] == '\r' && pos < text.size() && text[pos] == '\n')
                    ++pos;
            }
        }
        FLines->EndUpdate();
        FSyncing = false;
    }
    TCustomEdit::TextChanged();
}

void TCustomMemo::CharTyped(char Key) {
    if ((Key == '\r' || Key == '\t') && ReadOnly())
        return;
    if (Key == '\r') {
        if (FWantReturns)
            SetSelText("\r\n");
        return;
    }
    if (Key == '\t') {
        if (FWantTabs)
            SetSelText("\t");
        return;
    }
    TCustomEdit::CharTyped(Key);
}

bool TCustomMemo::WantsKey(int Key) const {
    if (Key == VK_RETURN)
        return FWantReturns;
    if (Key == VK_TAB)
        return FWantTabs;
    return TCustomEdit::WantsKey(Key);
}
