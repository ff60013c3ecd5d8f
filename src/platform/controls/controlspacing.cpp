#include "platform/controls/controlspacing.h"

#include "platform/classes/published.h"
#include "platform/controls/control.h"

ZV_IMPLEMENT_CLASS(TControlPart)

ZV_IMPLEMENT_CLASS(TControlBorderSpacing, [](auto& b) {
    using T = TControlBorderSpacing;
    b.Int("Left", &T::Left, &T::SetLeft);
    b.Int("Top", &T::Top, &T::SetTop);
    b.Int("Right", &T::Right, &T::SetRight);
    b.Int("Bottom", &T::Bottom, &T::SetBottom);
    b.Int("Around", &T::Around, &T::SetAround);
    b.Int("InnerBorder", &T::InnerBorder, &T::SetInnerBorder);
})

ZV_IMPLEMENT_CLASS(TMargins, [](auto& b) {
    using T = TMargins;
    b.Int("Left", &T::Left, &T::SetLeft, T::DefaultMargin);
    b.Int("Top", &T::Top, &T::SetTop, T::DefaultMargin);
    b.Int("Right", &T::Right, &T::SetRight, T::DefaultMargin);
    b.Int("Bottom", &T::Bottom, &T::SetBottom, T::DefaultMargin);
})

ZV_IMPLEMENT_CLASS(TSizeConstraints, [](auto& b) {
    using T = TSizeConstraints;
    b.Int("MaxHeight", &T::MaxHeight, &T::SetMaxHeight);
    b.Int("MaxWidth", &T::MaxWidth, &T::SetMaxWidth);
    b.Int("MinHeight", &T::MinHeight, &T::SetMinHeight);
    b.Int("MinWidth", &T::MinWidth, &T::SetMinWidth);
})

void TControlPart::Changed() {
    if (FControl)
        FControl->PartChanged(this);
}

void TControlBorderSpacing::SetInnerBorder(int Value) {
    const int old = FInnerBorder;
    if (!ChangeField(FInnerBorder, Value))
        return;
    if (TControl* control = PartControl())
        control->InnerBorderChanged(old);
    Changed();
}

void TControlBorderSpacing::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TControlBorderSpacing*>(Source);
    if (!s)
        return TControlPart::Assign(Source);
    const bool same = FLeft == s->FLeft && FTop == s->FTop && FRight == s->FRight &&
                      FBottom == s->FBottom && FAround == s->FAround &&
                      FInnerBorder == s->FInnerBorder;
    if (same)
        return;
    FLeft = s->FLeft;
    FTop = s->FTop;
    FRight = s->FRight;
    FBottom = s->FBottom;
    FAround = s->FAround;
    const int old = FInnerBorder;
    FInnerBorder = s->FInnerBorder;
    if (TControl* control = PartControl(); control && old != FInnerBorder)
        control->InnerBorderChanged(old);
    Changed();
}

void TMargins::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TMargins*>(Source);
    if (!s)
        return TControlPart::Assign(Source);
    if (FLeft == s->FLeft && FTop == s->FTop && FRight == s->FRight && FBottom == s->FBottom)
        return;
    FLeft = s->FLeft;
    FTop = s->FTop;
    FRight = s->FRight;
    FBottom = s->FBottom;
    Changed();
}

void TSizeConstraints::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TSizeConstraints*>(Source);
    if (!s)
        return TControlPart::Assign(Source);
    if (FMinWidth == s->FMinWidth && FMinHeight == s->FMinHeight && FMaxWidth == s->FMaxWidth &&
        FMaxHeight == s->FMaxHeight)
        return;
    FMinWidth = s->FMinWidth;
    FMinHeight = s->FMinHeight;
    FMaxWidth = s->FMaxWidth;
    FMaxHeight = s->FMaxHeight;
    Changed();
}
