#include "platform/controls/anchorside.h"

#include "platform/classes/published.h"
#include "platform/controls/control.h"
#include "platform/rtl/exceptions.h"

namespace zv_types {
const TTypeInfo* AnchorSideReference() {
    static const TTypeInfo* t =
        EnumTypeInfo("TAnchorSideReference", {"asrTop", "asrBottom", "asrCenter"});
    return t;
}
} // namespace zv_types

ZV_IMPLEMENT_CLASS(TAnchorSide, [](auto& b) {
    using T = TAnchorSide;
    // Published as a component's reference: the control's class publishes the anchor sides,
    // so that its class cannot be known yet here. What is no control is refused.
    b.template Object<TComponent>(
        "Control", [](T& s) -> TComponent* { return s.Control(); },
        [](T& s, TComponent* v) {
            auto* control = dynamic_cast<TControl*>(v);
            if (v && !control)
                throw EPropertyConvertError(
                    "Invalid property value for Control: " + v->ClassName() + " is not a TControl");
            s.SetControl(control);
        });
    b.Enum("Side", zv_types::AnchorSideReference(), &T::Side, &T::SetSide, asrTop);
})

TAnchorSide::~TAnchorSide() {
    if (FTarget)
        --FTarget->FAnchoredBy;
}

void TAnchorSide::SetControl(TControl* Value) {
    if (Value == FTarget)
        return;
    if (Value && Value == FOwner)
        throw EInvalidOperation("A control cannot be anchored to itself");
    if (FTarget)
        --FTarget->FAnchoredBy;
    FTarget = Value;
    if (Value) {
        ++Value->FAnchoredBy;
        // The link is dropped when the target goes first.
        if (FOwner)
            Value->FreeNotification(FOwner);
    }
    Changed();
}

void TAnchorSide::SetSide(TAnchorSideReference Value) {
    if (Value == FSide)
        return;
    FSide = Value;
    Changed();
}

void TAnchorSide::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TAnchorSide*>(Source);
    if (!s)
        return TControlPart::Assign(Source);
    SetControl(s->FTarget);
    SetSide(s->FSide);
}
