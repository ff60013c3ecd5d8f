/*
 * Picks a field's defaults by its class name first and by its data type second. ListedType folds
 * later data types into listed ones, and the result indexes fieldDefaults.
 */
#include "addin/settings/fldtypes.h"

namespace {

// The listed type that a later type is used as.
TFieldType ListedType(TFieldType type) {
    switch (type) {
    case ftWideMemo:
        return ftMemo;
    case ftFMTBcd:
        return ftBCD;
    case ftTimeStamp:
        return ftDateTime;
    case ftGuid:
        return ftString;
    case ftLongWord:
        return ftLargeint; // its values pass an Integer's
    case ftShortint:
        return ftSmallint;
    case ftByte:
        return ftWord;
    case ftExtended:
    case ftSingle:
        return ftFloat;
    default:
        return type;
    }
}

} // namespace

fieldDefault FindFieldTypeOfDataType(TFieldType DataType) {
    const TFieldType listed = ListedType(DataType);
    if (listed < ftString || listed > ftDataSet)
        return fldDefault;
    // Needs the enumerators from ftString to ftDataSet to run in the order of FieldTypeList:
    // ftString is entry 0, ftSmallint entry 1.
    return fieldDefaults[static_cast<size_t>(listed - ftString)];
}

fieldDefault FieldDefaultsOf(const TField& Field) {
    fieldDefault found = FindFieldType(Field.ClassName());
    // An empty FieldClass marks fldDefault, which is how FindFieldType reports that no entry
    // matched.
    if (!found.FieldClass.empty())
        return found;
    return FindFieldTypeOfDataType(Field.DataType());
}
