#include "platform/controls/image.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"

ZV_IMPLEMENT_CLASS(TImage, [](auto& b) {
    using T = TImage;
    PublishAlign(b);
    PublishAnchors(b);
    b.Bool("AutoSize", &T::AutoSize, &T::SetAutoSize, false);
    b.Bool("Center", &T::Center, &T::SetCenter, false);
    PublishEnabled(b);
    PublishHints(b);
    b.template Object<TPicture>("Picture", &T::Picture, &T::SetPicture);
    PublishPopupMenu(b);
    b.Bool("Proportional", &T::Proportional, &T::SetProportional, false);
    b.Bool("Stretch", &T::Stretch, &T::SetStretch, false);
    b.Bool("Transparent", &T::Transparent, &T::SetTransparent, false);
    PublishVisible(b);
    PublishClickEvents(b);
    PublishMouseEvents(b);
})

TImage::TImage(TComponent* AOwner)
    : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>()) {
    SetControlStyle(ControlStyle() & ~csSetCaption);
    constexpr TDefaultSize size = DefaultSizeOf("TImage");
    SetBounds(0, 0, size.Width, size.Height);
    FPicture->SetShownBy(this);
    FPicture->OnChange = [this](TObject*) { AdjustSize(); };
}

TImage::~TImage() = default;

void TImage::AdjustSize() {
    // A picture read from a form file has no size until it is decoded: the file's bounds stay.
    if (AutoSize() && FPicture->Width() > 0 && FPicture->Height() > 0)
        SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
}
