#pragma once
// Buttons with a picture: TBitBtn (a windowed push button with a glyph and a kind) and
// TSpeedButton (a graphic control, often in groups that stay down). The glyph is kept as the
// file has it, for the front ends to decode.

#include "platform/controls/button.h"
#include "platform/controls/graphiccontrol.h"
#include "platform/controls/imagelist.h"
#include "platform/controls/picture.h"

#include <memory>

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TBitBtnKind {
    bkCustom,
    bkOK,
    bkCancel,
    bkHelp,
    bkYes,
    bkNo,
    bkClose,
    bkAbort,
    bkRetry,
    bkIgnore,
    bkAll,
    // Lazarus's own kinds.
    bkNoToAll,
    bkYesToAll
};

namespace zv_types {
const TTypeInfo* ButtonLayout();
const TTypeInfo* BitBtnKind();
} // namespace zv_types

// What both kinds of picture button have.
struct TGlyphLayout {
    std::unique_ptr<TPicture> Glyph = std::make_unique<TPicture>();
    TButtonLayout Layout = blGlyphLeft;
    int Margin = -1;
    int NumGlyphs = 1;
    int Spacing = 4;
    // The Lazarus library's: an image of a list in place of the glyph, when both are set.
    TCustomImageList* Images = nullptr;
    int ImageIndex = -1;
    int ImageWidth = 0;
};

// Base, a button class, with a picture: the glyph and where it goes, or an image of a list.
template <class Base> class TGlyphButton : public Base {
public:
    using Base::Base;
    TPicture* Glyph() const { return FGlyph.Glyph.get(); }
    void SetGlyph(TPicture* Value) {
        this->Invalidate();
        FGlyph.Glyph->Assign(Value);
    }
    TButtonLayout Layout() const { return FGlyph.Layout; }
    void SetLayout(TButtonLayout Value) { this->ChangeShown(FGlyph.Layout, Value); }
    int Margin() const { return FGlyph.Margin; }
    void SetMargin(int Value) { this->ChangeShown(FGlyph.Margin, Value); }
    int NumGlyphs() const { return FGlyph.NumGlyphs; }
    void SetNumGlyphs(int Value) { this->ChangeShown(FGlyph.NumGlyphs, Value); }
    int Spacing() const { return FGlyph.Spacing; }
    void SetSpacing(int Value) { this->ChangeShown(FGlyph.Spacing, Value); }
    TCustomImageList* Images() const { return FGlyph.Images; }
    // The button follows the list while it lives; a list that goes takes its images with it.
    void SetImages(TCustomImageList* Value) {
        if (this->ChangeReference(FGlyph.Images, Value))
            this->ShownChanged();
    }
    int ImageIndex() const { return FGlyph.ImageIndex; }
    void SetImageIndex(int Value) { this->ChangeShown(FGlyph.ImageIndex, Value); }
    int ImageWidth() const { return FGlyph.ImageWidth; }
    void SetImageWidth(int Value) { this->ChangeShown(FGlyph.ImageWidth, Value); }
    const TGlyphLayout& GlyphLook() const { return FGlyph; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        Base::Notification(AComponent, Operation);
        if (Operation == opRemove && AComponent == FGlyph.Images)
            FGlyph.Images = nullptr;
    }

private:
    TGlyphLayout FGlyph;
};

class TBitBtn : public TGlyphButton<TButton> {
    ZV_CLASS(TBitBtn, TGlyphButton<TButton>)

    explicit TBitBtn(TComponent* AOwner);
    TBitBtnKind Kind() const { return FKind; }
    void SetKind(TBitBtnKind Value) { ChangeShown(FKind, Value); }

private:
    TBitBtnKind FKind = bkCustom;
};

class TSpeedButton : public TGlyphButton<TGraphicControl> {
    ZV_CLASS(TSpeedButton, TGlyphButton<TGraphicControl>)

    explicit TSpeedButton(TComponent* AOwner);
    using TControl::Caption;
    using TControl::SetCaption;
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value) { ChangeShown(FAllowAllUp, Value); }
    bool Down() const { return FDown; }
    void SetDown(bool Value) { ChangeShown(FDown, Value); }
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value) { ChangeShown(FFlat, Value); }
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value) { ChangeShown(FGroupIndex, Value); }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value) { ChangeShown(FTransparent, Value); }

private:
    bool FAllowAllUp = false;
    bool FDown = false;
    bool FFlat = false;
    int FGroupIndex = 0;
    // Starts true, and the published default in speedbutton.cpp says the same.
    bool FTransparent = true;
};
