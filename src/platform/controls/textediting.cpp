/*
 * Works out what a typed character, an inserted text or an editing key does to a UTF-8 text,
 * without touching that text. Each entry point gets the selection inside the text before using its
 * offsets, then either moves the caret or records one replacement in Change. The caller applies
 * Change when the result is true and takes over the selection, which is already the one after the
 * change. Offsets are bytes; only the length limit counts characters.
 */
#include "platform/controls/textediting.h"

#include "platform/windows/messages.h"

#include <algorithm>
#include <cctype>

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx: 0xA9 & 0xC0 is 0x80, while the lead byte 0xC3
// gives 0xC0.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Steps back one byte, then over continuation bytes to the lead byte. With the bytes C3 A9,
// position 2 goes to 1 and then to 0.
int PrevBoundary(std::string_view s, int pos) {
    if (pos <= 0)
        return 0;
    --pos;
    while (pos > 0 && IsContinuation(s[static_cast<std::size_t>(pos)]))
        --pos;
    return pos;
}

int NextBoundary(std::string_view s, int pos) {
    const int n = static_cast<int>(s.size());
    if (pos >= n)
        return n;
    ++pos;
    while (pos < n && IsContinuation(s[static_cast<std::size_t>(pos)]))
        ++pos;
    return pos;
}

int CountCodePoints(std::string_view s) {
    int n = 0;
    for (char c : s)
        if (!IsContinuation(c))
            ++n;
    return n;
}

// Text still shows the old content afterwards, while SelStart counts in the new one. Replacing 2
// bytes at 1 with "X" records {1, 2, "X"} and puts the caret at 2.
void ReplaceSelection(TTextEditState& S, std::string With) {
    // Taken before With is moved from.
    const auto size = static_cast<int>(With.size());
    S.Change = TTextChange{static_cast<std::size_t>(S.SelStart),
                           static_cast<std::size_t>(S.SelLength), std::move(With)};
    S.SelStart += size;
    S.SelLength = 0;
    S.Anchor = S.SelStart;
}

// Works byte by byte, so the length never changes. The casts keep negative char values away from
// toupper and tolower, where they are undefined.
std::string Cased(std::string Text, TEditCharCase Case) {
    if (Case == ecUpperCase)
        for (char& c : Text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    else if (Case == ecLowerCase)
        for (char& c : Text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return Text;
}

void MoveCaret(TTextEditState& S, int To, bool Extend) {
    if (!Extend) {
        S.SelStart = To;
        S.SelLength = 0;
        S.Anchor = To;
        return;
    }
    // The anchor stays put and the selection spans from it to the caret, on either side: anchor 5
    // and To 2 give start 2, length 3.
    S.SelStart = std::min(S.Anchor, To);
    S.SelLength = std::abs(S.Anchor - To);
}

int Caret(const TTextEditState& S) {
    // The caret sits at the end of the selection away from the anchor.
    return S.SelStart == S.Anchor ? S.SelStart + S.SelLength : S.SelStart;
}

} // namespace

void ClampSelection(TTextSelection& S, int Length) {
    // The start goes first, because the room left for the length depends on it.
    S.SelStart = std::clamp(S.SelStart, 0, Length);
    S.SelLength = std::clamp(S.SelLength, 0, Length - S.SelStart);
    S.Anchor = std::clamp(S.Anchor, 0, Length);
}

void ClampSelection(TTextEditState& S) {
    ClampSelection(S, static_cast<int>(S.Text.size()));
}

bool InsertText(TTextEditState& S, const std::string& Text, const TTextEditRules& Rules) {
    if (Rules.ReadOnly)
        return false;
    ClampSelection(S);
    std::string add = Cased(Text, Rules.CharCase);
    // A text has no more characters than bytes: only a text near the limit is counted, so that
    // typing into a long text without a limit near costs no count of it.
    if (Rules.MaxLength > 0 && S.Text.size() - static_cast<std::size_t>(S.SelLength) + add.size() >
                                   static_cast<std::size_t>(Rules.MaxLength)) {
        std::string_view selected = S.Text.substr(static_cast<std::size_t>(S.SelStart),
                                                  static_cast<std::size_t>(S.SelLength));
        // The selected characters are about to go, so they free room: limit 5, four characters and
        // two of them selected leave 5 - (4 - 2) = 3.
        int room = Rules.MaxLength - (CountCodePoints(S.Text) - CountCodePoints(selected));
        if (room <= 0)
            return false;
        // Cut at a character boundary.
        int taken = 0;
        std::size_t end = 0;
        while (end < add.size() && taken < room) {
            end = static_cast<std::size_t>(NextBoundary(add, static_cast<int>(end)));
            ++taken;
        }
        add.resize(end);
    }
    // An empty text still deletes a selection; only with neither is there nothing to do.
    if (add.empty() && S.SelLength == 0)
        return false;
    ReplaceSelection(S, std::move(add));
    return true;
}

bool TypeCharacter(TTextEditState& S, char Key, const TTextEditRules& Rules) {
    ClampSelection(S);
    const auto code = static_cast<unsigned char>(Key);
    if (code == '\b') {
        if (Rules.ReadOnly)
            return false;
        // With no selection, the character before the caret is selected first, so both cases end
        // in the same replacement.
        if (S.SelLength == 0) {
            if (S.SelStart == 0)
                return false;
            int from = PrevBoundary(S.Text, S.SelStart);
            S.SelLength = S.SelStart - from;
            S.SelStart = from;
        }
        ReplaceSelection(S, {});
        return true;
    }
    if (code < 32 || code == 127)
        return false;
    return InsertText(S, std::string(1, Key), Rules);
}

// Caret moves return false although they change the selection, so the caller has to keep the
// selection whatever the result.
bool EditKey(TTextEditState& S, int Key, TShiftState Shift, const TTextEditRules& Rules) {
    ClampSelection(S);
    const bool extend = (Shift & ssShift) != 0;
    const int n = static_cast<int>(S.Text.size());
    switch (Key) {
    case VK_DELETE:
        if (Rules.ReadOnly)
            return false;
        if (S.SelLength == 0) {
            if (S.SelStart >= n)
                return false;
            S.SelLength = NextBoundary(S.Text, S.SelStart) - S.SelStart;
        }
        ReplaceSelection(S, {});
        return true;
    case VK_HOME:
        MoveCaret(S, 0, extend);
        return false;
    case VK_END:
        MoveCaret(S, n, extend);
        return false;
    case VK_LEFT:
        // Without Shift, a selection collapses to its left edge instead of the caret moving one
        // character.
        if (!extend && S.SelLength > 0)
            MoveCaret(S, S.SelStart, false);
        else
            MoveCaret(S, PrevBoundary(S.Text, Caret(S)), extend);
        return false;
    case VK_RIGHT:
        if (!extend && S.SelLength > 0)
            MoveCaret(S, S.SelStart + S.SelLength, false);
        else
            MoveCaret(S, NextBoundary(S.Text, Caret(S)), extend);
        return false;
    default:
        return false;
    }
}
