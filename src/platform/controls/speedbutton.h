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

class TBitBtn : public TButton {
    ZV_CLASS(TBitBtn, TButton)

    explicit TBitBtn(TComponent* AOwner);
    TPicture* Glyph() const { return FGlyph.Glyph.get(); }
    void SetGlyph(TPicture* Value) {
        Invalidate();
        FGlyph.Glyph->Assign(Value);
    }
    TBitBtnKind Kind() const { return FKind; }
    void SetKind(TBitBtnKind Value) { ChangeShown(FKind, Value); }
    TButtonLayout Layout() const { return FGlyph.Layout; }
    void SetLayout(TButtonLayout Value) { ChangeShown(FGlyph.Layout, Value); }
    int Margin() const { return FGlyph.Margin; }
    void SetMargin(int Value) { ChangeShown(FGlyph.Margin, Value); }
    int NumGlyphs() const { return FGlyph.NumGlyphs; }
    void SetNumGlyphs(int Value) { ChangeShown(FGlyph.NumGlyphs, Value); }
    int Spacing() const { return FGlyph.Spacing; }
    void SetSpacing(int Value) { ChangeShown(FGlyph.Spacing, Value); }
    TCustomImageList* Images() const { return FGlyph.Images; }
    void SetImages(TCustomImageList* Value);
    int ImageIndex() const { return FGlyph.ImageIndex; }
    void SetImageIndex(int Value) { ChangeShown(FGlyph.ImageIndex, Value); }
    int ImageWidth() const { return FGlyph.ImageWidth; }
    void SetImageWidth(int Value) { ChangeShown(FGlyph.ImageWidth, Value); }
    const TGlyphLayout& GlyphLook() const { return FGlyph; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TGlyphLayout FGlyph;
    TBitBtnKind FKind = bkCustom;
};

class TSpeedButton : public TGraphicControl {
    ZV_CLASS(TSpeedButton, TGraphicControl)

    explicit TSpeedButton(TComponent* AOwner);
    using TControl::Caption;
    using TControl::SetCaption;
    TPicture* Glyph() const { return FGlyph.Glyph.get(); }
    void SetGlyph(TPicture* Value) {
        Invalidate();
        FGlyph.Glyph->Assign(Value);
    }
    TButtonLayout Layout() const { return FGlyph.Layout; }
    void SetLayout(TButtonLayout Value) { ChangeShown(FGlyph.Layout, Value); }
    int Margin() const { return FGlyph.Margin; }
    void SetMargin(int Value) { ChangeShown(FGlyph.Margin, Value); }
    int NumGlyphs() const { return FGlyph.NumGlyphs; }
    void SetNumGlyphs(int Value) { ChangeShown(FGlyph.NumGlyphs, Value); }
    int Spacing() const { return FGlyph.Spacing; }
    void SetSpacing(int Value) { ChangeShown(FGlyph.Spacing, Value); }
    TCustomImageList* Images() const { return FGlyph.Images; }
    void SetImages(TCustomImageList* Value);
    int ImageIndex() const { return FGlyph.ImageIndex; }
    void SetImageIndex(int Value) { ChangeShown(FGlyph.ImageIndex, Value); }
    int ImageWidth() const { return FGlyph.ImageWidth; }
    void SetImageWidth(int Value) { ChangeShown(FGlyph.ImageWidth, Value); }
    const TGlyphLayout& GlyphLook() const { return FGlyph; }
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

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TGlyphLayout FGlyph;
    bool FAllowAllUp = false;
    bool FDown = false;
    bool FFlat = false;
    int FGroupIndex = 0;
    bool FTransparent = true;
};
