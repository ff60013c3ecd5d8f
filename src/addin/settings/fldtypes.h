#pragma once
// The defaults for a field whose class is none of the field-type list's: a class of a later
// library (TWideMemoField, TFMTBCDField), a dataset library's own (TIBStringField), or one
// derived under another name. Its data type decides which entry of the list it takes: its own
// type's, or that of the listed type closest to it (a wide memo is a memo, a GUID a string).

#include "addin/settings/flddeft.h"
#include "platform/db/field.h"

// The entry of the list whose type stands for DataType; fldDefault for a type that none does
// (ftUnknown).
fieldDefault FindFieldTypeOfDataType(TFieldType DataType);
// FindFieldType of the field's class; for a class that the list does not name, the entry of its
// data type.
fieldDefault FieldDefaultsOf(const TField& Field);
