#include "platform/controls/editbutton.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"

namespace {

// What every edit with a button publishes; each adds what it chooses.
template <class T> void PublishEditButton(TClassBuilder<T>& b) {
    PublishEditCommon(b);
    PublishAlign(b);
    b.Str("ButtonCaption", &T::ButtonCaption, &T::SetButtonCaption);
    b.Int("ButtonWidth", &T::ButtonWidth, &T::SetButtonWidth, 23);
    b.Bool("Flat", &T::Flat, &T::SetFlat, false);
    b.template Object<TPicture>("Glyph", &T::Glyph, &T::SetGlyph);
    b.Int("NumGlyphs", &T::NumGlyphs, &T::SetNumGlyphs, 1);
    b.template Event<TNotifyEvent>("OnButtonClick", "TNotifyEvent", &T::OnButtonClick);
}

} // namespace

ZV_IMPLEMENT_CLASS(TCustomEditButton)

TCustomEditButton::TCustomEditButton(TComponent* AOwner)
    : TCustomEdit(AOwner), FGlyph(std::make_unique<TPicture>()) {
    constexpr TDefaultSize size = DefaultSizeOf("TEditButton");
    SetBounds(0, 0, size.Width, size.Height);
    FGlyph->OnChange = [this](TObject*) { Invalidate(); };
}

TCustomEditButton::~TCustomEditButton() = default;

ZV_IMPLEMENT_CLASS(TEditButton, [](auto& b) { PublishEditButton(b); })

ZV_IMPLEMENT_CLASS(TFileNameEdit, [](auto& b) {
    using T = TFileNameEdit;
    PublishEditButton(b);
    b.Str("DefaultExt", &T::DefaultExt, &T::SetDefaultExt);
    b.Str("DialogTitle", &T::DialogTitle, &T::SetDialogTitle);
    b.Str("FileName", &T::FileName, &T::SetFileName);
    b.Str("Filter", &T::Filter, &T::SetFilter);
    b.Int("FilterIndex", &T::FilterIndex, &T::SetFilterIndex, 0);
    b.Str("InitialDir", &T::InitialDir, &T::SetInitialDir);
})

ZV_IMPLEMENT_CLASS(TDirectoryEdit, [](auto& b) {
    using T = TDirectoryEdit;
    PublishEditButton(b);
    b.Str("DialogTitle", &T::DialogTitle, &T::SetDialogTitle);
    b.Str("Directory", &T::Directory, &T::SetDirectory);
    b.Str("RootDir", &T::RootDir, &T::SetRootDir);
})
