#pragma once
// The published properties of the memo classes (TMemo, TRichEdit and their data-aware kin).

#include "platform/controls/memo.h"
#include "platform/controls/publishing.h"

// Lines only when asked: the data-aware memos take their text from the field.
template <class T> void PublishMemoProperties(TClassBuilder<T>& b, bool WithLines) {
    PublishAlign(b);
    b.Enum("Alignment", zv_types::Alignment(), &T::Alignment, &T::SetAlignment, taLeftJustify);
    PublishAnchors(b);
    b.Enum("BorderStyle", zv_types::BorderStyle(), &T::BorderStyle, &T::SetBorderStyle, bsSingle);
    PublishColor(b, clWindow);
    PublishEnabled(b);
    PublishFont(b);
    if (WithLines)
        b.template Object<TStrings>("Lines", &T::Lines, &T::SetLines);
    b.Int("MaxLength", &T::MaxLength, &T::SetMaxLength, 0);
    PublishParentColor(b, false);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Bool("ReadOnly", &T::ReadOnly, &T::SetReadOnly, false);
    b.Enum("ScrollBars", zv_types::ScrollStyle(), &T::ScrollBars, &T::SetScrollBars, ssNone);
    PublishTabs(b, true);
    PublishVisible(b);
    b.Bool("WantReturns", &T::WantReturns, &T::SetWantReturns, true);
    b.Bool("WantTabs", &T::WantTabs, &T::SetWantTabs, false);
    b.Bool("WordWrap", &T::WordWrap, &T::SetWordWrap, true);
    b.template Event<TNotifyEvent>("OnChange", "TNotifyEvent", &T::OnChange);
    PublishClickEvents(b);
    PublishKeyEvents(b);
    PublishMouseEvents(b);
}
