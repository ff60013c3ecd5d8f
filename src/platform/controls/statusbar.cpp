/*
 * Publishes the properties and events of two bars and sets up new ones: the status bar aligned to
 * the bottom, the header to the top. In both, the alignment and colour set by the constructor and
 * the field initialisers in the class agree with the defaults given in the table, and have to be
 * kept in step with them.
 */
#include "platform/controls/statusbar.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"

ZV_IMPLEMENT_CLASS(TStatusBar, [](auto& b) {
    using T = TStatusBar;
    b.Enum("Align", zv_types::Align(), &T::Align, &T::SetAlign, alBottom);
    PublishAnchors(b);
    PublishColor(b, clBtnFace);
    PublishEnabled(b);
    PublishFont(b);
    // The default is false, and the constructor sets a colour of the bar's own without turning
    // ParentColor on.
    PublishParentColor(b, false);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Bool("SimplePanel", &T::SimplePanel, &T::SetSimplePanel, false);
    // Unlike the flags around it, the text is listed without a default value.
    b.Str("SimpleText", &T::SimpleText, &T::SetSimpleText);
    b.Bool("SizeGrip", &T::SizeGrip, &T::SetSizeGrip, true);
    PublishVisible(b);
    PublishClickEvents(b);
    PublishMouseEvents(b);
    b.template Event<TNotifyEvent>("OnResize", "TNotifyEvent", &T::OnResize);
})

TStatusBar::TStatusBar(TComponent* AOwner) : TWinControl(AOwner) {
    SetControlStyle(csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque);
    constexpr TDefaultSize size = DefaultSizeOf("TStatusBar");
    SetBounds(0, 0, size.Width, size.Height);
    SetColor(clBtnFace);
    SetAlign(alBottom);
}

ZV_IMPLEMENT_CLASS(THeaderControl, [](auto& b) {
    using T = THeaderControl;
    b.Enum("Align", zv_types::Align(), &T::Align, &T::SetAlign, alTop);
    PublishAnchors(b);
    b.Bool("DragReorder", &T::DragReorder, &T::SetDragReorder, false);
    PublishEnabled(b);
    PublishFont(b);
    b.Bool("FullDrag", &T::FullDrag, &T::SetFullDrag, true);
    b.Bool("HotTrack", &T::HotTrack, &T::SetHotTrack, false);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    PublishVisible(b);
    PublishMouseEvents(b);
    b.template Event<TNotifyEvent>("OnResize", "TNotifyEvent", &T::OnResize);
})

THeaderControl::THeaderControl(TComponent* AOwner) : TWinControl(AOwner) {
    // Replaces the whole inherited style, so a flag left out here is off.
    SetControlStyle(csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque);
    constexpr TDefaultSize size = DefaultSizeOf("THeaderControl");
    SetBounds(0, 0, size.Width, size.Height);
    SetColor(clBtnFace);
    SetAlign(alTop);
}
