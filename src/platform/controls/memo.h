#pragma once
// Memos: several lines of text. Lines and Text are two views of one text: Text joins the lines
// with CR LF (no line break after the last), and setting either changes the other.

#include "platform/classes/strings.h"
#include "platform/controls/edit.h"

#include <memory>

class TMemoLines;

class TCustomMemo : public TCustomEdit {
    ZV_CLASS(TCustomMemo, TCustomEdit)

    explicit TCustomMemo(TComponent* AOwner);
    ~TCustomMemo() override;

    TStrings* Lines() const;
    void SetLines(TStrings* Value);
    bool WantReturns() const { return FWantReturns; }
    void SetWantReturns(bool Value) { ChangeShown(FWantReturns, Value); }
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool Value) { ChangeShown(FWantTabs, Value); }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value) { ChangeShown(FWordWrap, Value); }
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value) { ChangeShown(FScrollBars, Value); }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value) { ChangeShown(FAlignment, Value); }

    using TControl::SetText;
    using TControl::Text;

protected:
    void TextChanged() override;
    void TextReplaced(std::size_t Start, std::string_view Removed,
                      std::string_view Inserted) override;
    void CharTyped(char Key) override;
    bool WantsKey(int Key) const override;

private:
    // A place in the text and the line and column it is at; never between the CR and the LF of
    // a line break.
    struct TTextPlace {
        std::size_t Offset = 0;
        int Line = 0;
        std::size_t Column = 0;
    };

    void LinesChanged();
    void SplitIntoLines();
    bool FollowReplacement(std::size_t Start, std::string_view Removed, std::string_view Inserted);
    bool Locate(std::size_t Offset, std::string_view Removed, TTextPlace& Place) const;

    std::unique_ptr<TMemoLines> FLines;
    // Where the last edit ended: the next one, typically at the same place, is found from here.
    TTextPlace FLastEdit;
    bool FSyncing = false;
    bool FWantReturns = true;
    bool FWantTabs = false;
    bool FWordWrap = true;
    TScrollStyle FScrollBars = ssNone;
    TAlignment FAlignment = taLeftJustify;
};

class TMemo : public TCustomMemo {
    ZV_CLASS(TMemo, TCustomMemo)
    using TCustomMemo::TCustomMemo;
};

// Rich edits: memos whose text may carry formatting; here they keep plain text.
class TCustomRichEdit : public TCustomMemo {
    ZV_CLASS(TCustomRichEdit, TCustomMemo)
    using TCustomMemo::TCustomMemo;
};

class TRichEdit : public TCustomRichEdit {
    ZV_CLASS(TRichEdit, TCustomRichEdit)
    using TCustomRichEdit::TCustomRichEdit;
};
