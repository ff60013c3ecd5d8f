/*
 * Hands the class descriptors of the fields, datasets, connections, transaction and data source to
 * the class registry in a single call. It keeps no state of its own.
 */
#include "platform/db/dbreg.h"

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"

// The list is written by hand and nothing derives it from the class declarations, so a new field
// class needs its own line here besides its ZV_CLASS and ZV_IMPLEMENT_CLASS.
void RegisterDbClasses() {
    // Among the fields each class stands after its parent, for example TBinaryField, TBytesField,
    // TVarBytesField. Base classes without a data type of their own, such as TNumericField and
    // TObjectField, are listed as well.
    RegisterClasses({
        TField::ClassInfo(),
        TStringField::ClassInfo(),
        TNumericField::ClassInfo(),
        TIntegerField::ClassInfo(),
        TSmallintField::ClassInfo(),
        TWordField::ClassInfo(),
        TAutoIncField::ClassInfo(),
        TLargeintField::ClassInfo(),
        TFloatField::ClassInfo(),
        TCurrencyField::ClassInfo(),
        TBCDField::ClassInfo(),
        TBooleanField::ClassInfo(),
        TDateTimeField::ClassInfo(),
        TDateField::ClassInfo(),
        TTimeField::ClassInfo(),
        TBinaryField::ClassInfo(),
        TBytesField::ClassInfo(),
        TVarBytesField::ClassInfo(),
        TBlobField::ClassInfo(),
        TMemoField::ClassInfo(),
        TGraphicField::ClassInfo(),
        TFmtMemoField::ClassInfo(),
        TParadoxOleField::ClassInfo(),
        TDBaseOleField::ClassInfo(),
        TTypedBinaryField::ClassInfo(),
        TCursorField::ClassInfo(),
        TFixedCharField::ClassInfo(),
        TWideStringField::ClassInfo(),
        TObjectField::ClassInfo(),
        TADTField::ClassInfo(),
        TArrayField::ClassInfo(),
        TDataSetField::ClassInfo(),
        TReferenceField::ClassInfo(),
        TDataSet::ClassInfo(),
        TDBDataSet::ClassInfo(),
        TTable::ClassInfo(),
        TQuery::ClassInfo(),
        TSQLQuery::ClassInfo(),
        TClientDataSet::ClassInfo(),
        TDatabase::ClassInfo(),
        TSQLite3Connection::ClassInfo(),
        TPQConnection::ClassInfo(),
        TSQLTransaction::ClassInfo(),
        TDataSource::ClassInfo(),
    });
}
