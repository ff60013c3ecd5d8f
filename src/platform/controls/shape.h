#pragma once
// TShape: a rectangle, square, ellipse or circle drawn on the parent with its pen and brush.

#include "platform/classes/changegeneration.h"
#include "platform/classes/persistent.h"
#include "platform/controls/graphiccontrol.h"

#include <memory>

// The order of these three enums is repeated in the name lists of shape.cpp, so change both
// together.
enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TBrushStyle {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

class TPen : public TPersistent {
    ZV_CLASS(TPen, TPersistent)
    TPen() = default;
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) {
        if (ChangeField(FColor, Value))
            NoteShownChange();
    }
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle Value) {
        if (ChangeField(FStyle, Value))
            NoteShownChange();
    }
    int Width() const { return FWidth; }
    void SetWidth(int Value) {
        if (ChangeField(FWidth, Value < 0 ? 0 : Value))
            NoteShownChange();
    }
    void Assign(TPersistent* Source) override;

private:
    TColor FColor = clBlack;
    TPenStyle FStyle = psSolid;
    int FWidth = 1;
};

class TBrush : public TPersistent {
    ZV_CLASS(TBrush, TPersistent)
    TBrush() = default;
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) {
        if (ChangeField(FColor, Value))
            NoteShownChange();
    }
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle Value) {
        if (ChangeField(FStyle, Value))
            NoteShownChange();
    }
    void Assign(TPersistent* Source) override;

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
};

class TShape : public TGraphicControl {
    ZV_CLASS(TShape, TGraphicControl)

    explicit TShape(TComponent* AOwner);
    ~TShape() override;
    TPen* Pen() const { return FPen.get(); }
    void SetPen(TPen* Value) {
        Invalidate();
        FPen->Assign(Value);
    }
    TBrush* Brush() const { return FBrush.get(); }
    void SetBrush(TBrush* Value) {
        Invalidate();
        FBrush->Assign(Value);
    }
    TShapeType Shape() const { return FShape; }
    void SetShape(TShapeType Value) { ChangeShown(FShape, Value); }

private:
    // Both are created in the constructor and not replaced later, so Pen() and Brush() do not
    // return null.
    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TBrush> FBrush;
    TShapeType FShape = stRectangle;
};
