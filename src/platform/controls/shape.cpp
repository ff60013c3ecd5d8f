#include "platform/controls/shape.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"

namespace {

// The names must stand in the order of TShapeType, since no numbers are passed with them: stCircle
// is the sixth in both. The static is built on the first call and reused afterwards.
const TTypeInfo* ShapeTypeInfo() {
    static const TTypeInfo* t =
        EnumTypeInfo("TShapeType", {"stRectangle", "stSquare", "stRoundRect", "stRoundSquare",
                                    "stEllipse", "stCircle"});
    return t;
}

const TTypeInfo* PenStyleInfo() {
    static const TTypeInfo* t =
        EnumTypeInfo("TPenStyle", {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot",
                                   "psClear", "psInsideFrame"});
    return t;
}

const TTypeInfo* BrushStyleInfo() {
    static const TTypeInfo* t =
        EnumTypeInfo("TBrushStyle", {"bsSolid", "bsClear", "bsHorizontal", "bsVertical",
                                     "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"});
    return t;
}

} // namespace

ZV_IMPLEMENT_CLASS(TPen, [](auto& b) {
    using T = TPen;
    b.Int("Color", &T::Color, &T::SetColor, clBlack);
    b.Enum("Style", PenStyleInfo(), &T::Style, &T::SetStyle, psSolid);
    b.Int("Width", &T::Width, &T::SetWidth, 1);
})

void TPen::Assign(TPersistent* Source) {
    // The cast gives null for a null source or one of another class, and both then go to the base
    // class. The width needs no clamping, as the source's SetWidth already kept it at 0 or more.
    if (auto* pen = dynamic_cast<TPen*>(Source)) {
        FColor = pen->FColor;
        FStyle = pen->FStyle;
        FWidth = pen->FWidth;
        return;
    }
    TPersistent::Assign(Source);
}

ZV_IMPLEMENT_CLASS(TBrush, [](auto& b) {
    using T = TBrush;
    b.Int("Color", &T::Color, &T::SetColor, clWhite);
    b.Enum("Style", BrushStyleInfo(), &T::Style, &T::SetStyle, bsSolid);
})

void TBrush::Assign(TPersistent* Source) {
    // Works as in TPen: anything but a brush is left to the base class.
    if (auto* brush = dynamic_cast<TBrush*>(Source)) {
        FColor = brush->FColor;
        FStyle = brush->FStyle;
        return;
    }
    TPersistent::Assign(Source);
}

ZV_IMPLEMENT_CLASS(TShape, [](auto& b) {
    using T = TShape;
    PublishAlign(b);
    PublishAnchors(b);
    b.template Object<TBrush>("Brush", &T::Brush, &T::SetBrush);
    PublishEnabled(b);
    PublishHints(b);
    b.template Object<TPen>("Pen", &T::Pen, &T::SetPen);
    b.Enum("Shape", ShapeTypeInfo(), &T::Shape, &T::SetShape, stRectangle);
    PublishVisible(b);
    PublishMouseEvents(b);
})

TShape::TShape(TComponent* AOwner)
    : TGraphicControl(AOwner), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()) {
    SetControlStyle(ControlStyle() & ~csSetCaption);
    FPen->SetShownBy(this);
    FBrush->SetShownBy(this);
    constexpr TDefaultSize size = DefaultSizeOf("TShape");
    SetBounds(0, 0, size.Width, size.Height);
}

TShape::~TShape() = default;
