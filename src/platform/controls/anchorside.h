#pragma once
// TAnchorSide: the Lazarus library's tie of one side of a control to a side of a sibling or of
// its parent, with the control's BorderSpacing as the gap between them. A control has one for
// each of its four sides; only a side that is in the control's Anchors ties it.

#include "platform/classes/typinfo.h"
#include "platform/controls/controlspacing.h"
#include "platform/controls/controltypes.h"

class TControl;

// asrTop is the left side too, asrBottom the right: the library names them by the vertical
// sides only.
enum TAnchorSideReference { asrTop, asrBottom, asrCenter };
constexpr TAnchorSideReference asrLeft = asrTop;
constexpr TAnchorSideReference asrRight = asrBottom;

namespace zv_types {
const TTypeInfo* AnchorSideReference();
} // namespace zv_types

class TAnchorSide : public TControlPart {
    ZV_CLASS(TAnchorSide, TControlPart)

    TAnchorSide() = default;
    ~TAnchorSide() override;
    TAnchorSide(const TAnchorSide&) = delete;
    TAnchorSide& operator=(const TAnchorSide&) = delete;

    TAnchorKind Kind() const { return FKind; }
    // The sibling or parent the side is tied to; none when the side keeps its place.
    TControl* Control() const { return FTarget; }
    void SetControl(TControl* Value);
    TAnchorSideReference Side() const { return FSide; }
    void SetSide(TAnchorSideReference Value);

    void Assign(TPersistent* Source) override;

private:
    friend class TControl;
    // The target is going: the link is dropped without touching it.
    void TargetGone() { FTarget = nullptr; }

    TControl* FOwner = nullptr;
    TAnchorKind FKind = akLeft;
    TControl* FTarget = nullptr;
    TAnchorSideReference FSide = asrTop;
};
