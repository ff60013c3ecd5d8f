/*
 * Supplies the type descriptions that published enum and set properties refer to. Each function
 * builds its description on the first call and returns the same pointer from then on, so classes
 * can ask for it during static start-up in whatever order their files are initialized.
 */
#include "platform/controls/publishing.h"

namespace zv_types {

const TTypeInfo* Align() {
    // The list carries no numbers, so the order of the names is all that ties them to the enum's
    // values; keep the two in step.
    static const TTypeInfo* t =
        EnumTypeInfo("TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"});
    return t;
}

const TTypeInfo* Anchors() {
    static const TTypeInfo* t = SetTypeInfo(
        "TAnchors", EnumTypeInfo("TAnchorKind", {"akLeft", "akTop", "akRight", "akBottom"}));
    return t;
}

const TTypeInfo* Alignment() {
    static const TTypeInfo* t =
        EnumTypeInfo("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
    return t;
}

const TTypeInfo* TextLayout() {
    static const TTypeInfo* t = EnumTypeInfo("TTextLayout", {"tlTop", "tlCenter", "tlBottom"});
    return t;
}

const TTypeInfo* BevelCut() {
    static const TTypeInfo* t =
        EnumTypeInfo("TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"});
    return t;
}

const TTypeInfo* BorderStyle() {
    static const TTypeInfo* t = EnumTypeInfo("TBorderStyle", {"bsNone", "bsSingle"});
    return t;
}

const TTypeInfo* ScrollStyle() {
    static const TTypeInfo* t =
        EnumTypeInfo("TScrollStyle", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"});
    return t;
}

const TTypeInfo* EditCharCase() {
    static const TTypeInfo* t =
        EnumTypeInfo("TEditCharCase", {"ecNormal", "ecUpperCase", "ecLowerCase"});
    return t;
}

} // namespace zv_types
