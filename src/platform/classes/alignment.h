#pragma once
// Horizontal alignment of text, shared by controls and dataset fields.

#include "platform/classes/typinfo.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

inline const TTypeInfo* TypeInfoAlignment() {
    static const TTypeInfo* const type =
        EnumTypeInfo("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
    return type;
}
