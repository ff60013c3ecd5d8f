#include "platform/controls/memo.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/memoproperties.h"

#include <iterator>
#include <string_view>
#include <vector>

ZV_IMPLEMENT_CLASS(TCustomMemo)
ZV_IMPLEMENT_CLASS(TMemo, [](auto& b) { PublishMemoProperties(b, true); })
ZV_IMPLEMENT_CLASS(TCustomRichEdit)
ZV_IMPLEMENT_CLASS(TRichEdit, [](auto& b) { PublishMemoProperties(b, true); })

// The memo's lines, which typing edits in place.
class TMemoLines : public TStringList {
public:
    // Replaces Length bytes at Column of line Index with With.
    void ReplaceInLine(int Index, std::size_t Column, std::size_t Length, std::string_view With) {
        FItems[static_cast<std::size_t>(Index)].Text.replace(Column, Length, With);
        Changed();
    }
    // Cuts line Index at Column; what followed is the last line of Lines, which are inserted
    // after it, the first of them appended to the line itself.
    void SplitLine(int Index, std::size_t Column, std::vector<std::string> Pieces) {
        std::string& line = FItems[static_cast<std::size_t>(Index)].Text;
        Pieces.back() += std::string_view(line).substr(Column);
        line.resize(Column);
        line += Pieces.front();
        std::vector<Item> added;
        added.reserve(Pieces.size() - 1);
        for (std::size_t i = 1; i < Pieces.size(); ++i)
            added.push_back(Item{std::move(Pieces[i]), nullptr});
        FItems.insert(FItems.begin() + Index + 1, std::make_move_iterator(added.begin()),
                      std::make_move_iterator(added.end()));
        Changed();
    }
};

namespace {

// The lines of a text broken at CR LF, LF or CR: at least one, and an empty last line when the
// text ends in a line break.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (true) {
        std::size_t e = text.find_first_of("\r\n", pos);
        if (e == std::string_view::npos) {
            lines.emplace_back(text.substr(pos));
            return lines;
        }
        lines.emplace_back(text.substr(pos, e - pos));
        pos = e + 1;
        if (text[e] == '\r' && pos < text.size() && text[pos] == '\n')
            ++pos;
    }
}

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
    : TCustomEdit(AOwner), FLines(std::make_unique<TMemoLines>()) {
    SetMultiLine(true);
    InitAutoSize(false);
    constexpr TDefaultSize size = DefaultSizeOf("TMemo");
    SetBounds(0, 0, size.Width, size.Height);
    FLines->SetShownBy(this);
    FLines->OnChange = [this](TObject*) { LinesChanged(); };
}

TCustomMemo::~TCustomMemo() {
    FLines->OnChange = nullptr;
}

TStrings* TCustomMemo::Lines() const {
    return FLines.get();
}

void TCustomMemo::SetLines(TStrings* Value) {
    Invalidate();
    FLines->Assign(Value);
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

void TCustomMemo::SplitIntoLines() {
    FLastEdit = TTextPlace{};
    if (FSyncing)
        return;
    // Lines from the text; a text that ends in a line break has an empty last line.
    FSyncing = true;
    FLines->BeginUpdate();
    FLines->Clear();
    if (!HeldText().empty())
        for (std::string& line : SplitLines(HeldText()))
            FLines->Add(line);
    FLines->EndUpdate();
    FSyncing = false;
}

void TCustomMemo::TextChanged() {
    SplitIntoLines();
    TCustomEdit::TextChanged();
}

void TCustomMemo::TextReplaced(std::size_t Start, std::string_view Removed,
                               std::string_view Inserted) {
    if (FSyncing || !FollowReplacement(Start, Removed, Inserted))
        SplitIntoLines();
    TCustomEdit::TextChanged();
}

// Finds the place of Offset, which the last change left as it was (or at most Removed's length
// past Start), walking from the last edit's end rather than from the start of the text.
bool TCustomMemo::Locate(std::size_t Offset, std::string_view Removed, TTextPlace& Place) const {
    const std::string& text = HeldText();
    Place = FLastEdit;
    if (Place.Offset > Offset && Place.Offset <= Offset + Removed.size()) {
        // Within the removed bytes, which hold no line break.
        const std::size_t back = Place.Offset - Offset;
        if (back > Place.Column)
            return false;
        Place.Offset = Offset;
        Place.Column -= back;
        return true;
    }
    if (Place.Offset > Offset)
        Place = TTextPlace{};
    for (std::size_t i = Place.Offset; i < Offset; ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && !(i + 1 < Offset && text[i + 1] == '\n'))) {
            ++Place.Line;
            Place.Column = 0;
        } else if (text[i] != '\r') {
            ++Place.Column;
        }
    }
    Place.Offset = Offset;
    return true;
}

// Edits the lines as the text was edited, when the change stays within one line of the old
// text and makes no line break out of the bytes around it; false for anything else, which the
// caller splits anew.
bool TCustomMemo::FollowReplacement(std::size_t Start, std::string_view Removed,
                                    std::string_view Inserted) {
    const std::string& text = HeldText();
    const std::size_t end = Start + Inserted.size(); // in the new text
    const char before = Start > 0 ? text[Start - 1] : '\0';
    const char after = end < text.size() ? text[end] : '\0';
    const char oldFirst = Removed.empty() ? after : Removed.front();
    const char newFirst = Inserted.empty() ? after : Inserted.front();
    const char newLast = Inserted.empty() ? before : Inserted.back();
    if (Removed.find_first_of("\r\n") != std::string_view::npos ||
        (before == '\r' && (oldFirst == '\n' || newFirst == '\n')) ||
        (newLast == '\r' && after == '\n'))
        return false;
    TTextPlace place;
    if (!Locate(Start, Removed, place) || place.Line >= FLines->Count() ||
        place.Column + Removed.size() > (*FLines)[place.Line].size())
        return false;

    FSyncing = true;
    if (Inserted.find_first_of("\r\n") == std::string_view::npos) {
        FLines->ReplaceInLine(place.Line, place.Column, Removed.size(), Inserted);
        FLastEdit = TTextPlace{end, place.Line, place.Column + Inserted.size()};
    } else {
        std::vector<std::string> pieces = SplitLines(Inserted);
        const int lastLine = place.Line + static_cast<int>(pieces.size()) - 1;
        const std::size_t lastColumn = pieces.back().size();
        FLines->ReplaceInLine(place.Line, place.Column, Removed.size(), {});
        FLines->SplitLine(place.Line, place.Column, std::move(pieces));
        FLastEdit = TTextPlace{end, lastLine, lastColumn};
    }
    FSyncing = false;
    return true;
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
