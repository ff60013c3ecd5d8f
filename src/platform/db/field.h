#pragma once
// Dataset fields: TField and the field classes, one per field type.
//
// Fields are components owned by the form or data module (the dataset's owner), not by their
// dataset; SetDataSet links a field into its dataset's field list. A form file writes a field as
// a child object of its dataset, but the field's Owner is the form.
//
// The field classes, their parents and the defaults that the library gives them:
//
// | class             | parent         | DataType      | Size | DisplayWidth when none is set  |
// |-------------------|----------------|---------------|------|--------------------------------|
// | TField            | TComponent     | ftUnknown     | 0    | 10                             |
// | TStringField      | TField         | ftString      | 20   | Size                           |
// | TNumericField     | TField         | ftUnknown     | 0    | 10 (right-justified)           |
// | TIntegerField     | TNumericField  | ftInteger     | 0    | 10                             |
// | TSmallintField    | TIntegerField  | ftSmallint    | 0    | 10                             |
// | TWordField        | TIntegerField  | ftWord        | 0    | 10                             |
// | TAutoIncField     | TIntegerField  | ftAutoInc     | 0    | 10                             |
// | TLargeintField    | TNumericField  | ftLargeint    | 0    | 15                             |
// | TFloatField       | TNumericField  | ftFloat       | 0    | 10                             |
// | TCurrencyField    | TFloatField    | ftCurrency    | 0    | 10                             |
// | TBCDField         | TNumericField  | ftBCD         | 4    | Precision + 1; 10 without one  |
// | TBooleanField     | TField         | ftBoolean     | 0    | longer of its texts (False): 5 |
// | TDateTimeField    | TField         | ftDateTime    | 0    | 18                             |
// | TDateField        | TDateTimeField | ftDate        | 0    | 18                             |
// | TTimeField        | TDateTimeField | ftTime        | 0    | 18                             |
// | TBinaryField      | TField         | ftUnknown     | 16   | 10                             |
// | TBytesField       | TBinaryField   | ftBytes       | 16   | 10                             |
// | TVarBytesField    | TBytesField    | ftVarBytes    | 16   | 10                             |
// | TBlobField        | TField         | ftBlob        | 0    | 10                             |
// | TMemoField        | TBlobField     | ftMemo        | 0    | 10                             |
// | TGraphicField     | TBlobField     | ftGraphic     | 0    | 10                             |
// | TFmtMemoField     | TBlobField     | ftFmtMemo     | 0    | 10   (*)                       |
// | TParadoxOleField  | TBlobField     | ftParadoxOle  | 0    | 10   (*)                       |
// | TDBaseOleField    | TBlobField     | ftDBaseOle    | 0    | 10   (*)                       |
// | TTypedBinaryField | TBlobField     | ftTypedBinary | 0    | 10   (*)                       |
// | TCursorField      | TField         | ftCursor      | 0    | 10   (*)                       |
// | TFixedCharField   | TStringField   | ftFixedChar   | 20   | Size (*)                       |
// | TWideStringField  | TStringField   | ftWideString  | 20   | Size                           |
// | TObjectField      | TField         | ftUnknown     | 0    | 10                             |
// | TADTField         | TObjectField   | ftADT         | 0    | 10                             |
// | TArrayField       | TObjectField   | ftArray       | 0    | 10                             |
// | TDataSetField     | TObjectField   | ftDataSet     | 0    | 10                             |
// | TReferenceField   | TDataSetField  | ftReference   | 0    | 10                             |
//
// (*) The library has no class of its own for these types: it makes a field of the parent class
// for them, and none at all for a cursor. The classes exist here so that every type's name
// "T" + type + "Field" names a class.

#include "platform/classes/alignment.h"
#include "platform/classes/component.h"

#include <cstdint>
#include <string>
#include <string_view>

class TDataSet;

// The field types in the library's order; ftString .. ftDataSet are the 29 types of the add-in's
// field-type list.
enum TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftParadoxOle,
    ftDBaseOle,
    ftTypedBinary,
    ftCursor,
    ftFixedChar,
    ftWideString,
    ftLargeint,
    ftADT,
    ftArray,
    ftReference,
    ftDataSet,
    // The later libraries' types (morefields.h), past the add-in's list.
    ftWideMemo,
    ftFMTBcd,
    ftTimeStamp,
    ftGuid,
    ftLongWord,
    ftShortint,
    ftByte,
    ftExtended,
    ftSingle,
};

enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc };

const TTypeInfo* TypeInfoFieldKind();

// Raises EDatabaseError; the message starts with "Name: " when Component has a name, as the
// library's errors do.
[[noreturn]] void DatabaseError(const std::string& Message, const TComponent* Component = nullptr);

class TField : public TComponent {
    ZV_CLASS(TField, TComponent)

    explicit TField(TComponent* AOwner);
    // Leaves the dataset's field list.
    ~TField() override;

    virtual TFieldType DataType() const { return ftUnknown; }

    // Can be none. Setting it moves the field into that dataset's field list, at its end;
    // EDatabaseError when that dataset already has a field of the same name.
    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* ADataSet);
    // Position in the dataset's field list; -1 without a dataset. SetIndex moves it there
    // (clamped to the list).
    int Index() const;
    void SetIndex(int Value);

    const std::string& FieldName() const { return FFieldName; }
    // EDatabaseError when another field of the dataset has that name (without regard to case).
    void SetFieldName(const std::string& Value);
    // The display label, or the field name while none is set.
    const std::string& DisplayLabel() const {
        return FDisplayLabel.empty() ? FFieldName : FDisplayLabel;
    }
    const std::string& DisplayName() const { return DisplayLabel(); }
    void SetDisplayLabel(const std::string& Value) { FDisplayLabel = Value; }
    // Only a label that was set is streamed; the fallback to the field name is not.
    bool IsDisplayLabelStored() const { return !FDisplayLabel.empty(); }
    // In characters; the class's default (see the table above) until one is set. Values below
    // 1 return to the default.
    int DisplayWidth() const { return FDisplayWidth > 0 ? FDisplayWidth : GetDefaultWidth(); }
    void SetDisplayWidth(int Value) { FDisplayWidth = Value > 0 ? Value : 0; }
    bool IsDisplayWidthStored() const { return FDisplayWidth > 0; }

    TFieldKind FieldKind() const { return FFieldKind; }
    void SetFieldKind(TFieldKind Value) { FFieldKind = Value; }
    // The older spelling of FieldKind == fkLookup; setting false makes a data field.
    bool Lookup() const { return FFieldKind == fkLookup; }
    void SetLookup(bool Value) { FFieldKind = Value ? fkLookup : fkData; }
    bool Calculated() const { return FFieldKind == fkCalculated; }

    // Can be none; cleared when that dataset is destroyed.
    TDataSet* LookupDataSet() const { return FLookupDataSet; }
    void SetLookupDataSet(TDataSet* Value);
    const std::string& LookupKeyFields() const { return FLookupKeyFields; }
    void SetLookupKeyFields(const std::string& Value) { FLookupKeyFields = Value; }
    const std::string& LookupResultField() const { return FLookupResultField; }
    void SetLookupResultField(const std::string& Value) { FLookupResultField = Value; }
    const std::string& KeyFields() const { return FKeyFields; }
    void SetKeyFields(const std::string& Value) { FKeyFields = Value; }

    int Size() const { return FSize; }
    // EDatabaseError ("Invalid field size") for a size the field's type cannot have.
    void SetSize(int Value);
    bool Required() const { return FRequired; }
    void SetRequired(bool Value) { FRequired = Value; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value) { FAlignment = Value; }

protected:
    virtual int GetDefaultWidth() const { return 10; }
    virtual void CheckTypeSize(int Value) const;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    int FSize = 0;
    TAlignment FAlignment = taLeftJustify;

private:
    friend class TDataSet;

    TDataSet* FDataSet = nullptr;
    TDataSet* FLookupDataSet = nullptr;
    std::string FFieldName;
    std::string FDisplayLabel;
    std::string FLookupKeyFields;
    std::string FLookupResultField;
    std::string FKeyFields;
    int FDisplayWidth = 0; // 0: the class's default
    TFieldKind FFieldKind = fkData;
    bool FRequired = false;
    bool FReadOnly = false;
    bool FVisible = true;
};

class TStringField : public TField {
    ZV_CLASS(TStringField, TField)
    explicit TStringField(TComponent* AOwner);
    TFieldType DataType() const override { return ftString; }

protected:
    int GetDefaultWidth() const override { return Size(); }
    void CheckTypeSize(int Value) const override;
};

class TNumericField : public TField {
    ZV_CLASS(TNumericField, TField)
    explicit TNumericField(TComponent* AOwner);

    const std::string& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const std::string& Value) { FDisplayFormat = Value; }
    const std::string& EditFormat() const { return FEditFormat; }
    void SetEditFormat(const std::string& Value) { FEditFormat = Value; }

protected:
    void CheckTypeSize(int Value) const override;

private:
    std::string FDisplayFormat;
    std::string FEditFormat;
};

class TIntegerField : public TNumericField {
    ZV_CLASS(TIntegerField, TNumericField)
    using TNumericField::TNumericField;
    TFieldType DataType() const override { return ftInteger; }

    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int Value) { FMaxValue = Value; }
    int MinValue() const { return FMinValue; }
    void SetMinValue(int Value) { FMinValue = Value; }

private:
    int FMaxValue = 0;
    int FMinValue = 0;
};

class TSmallintField : public TIntegerField {
    ZV_CLASS(TSmallintField, TIntegerField)
    using TIntegerField::TIntegerField;
    TFieldType DataType() const override { return ftSmallint; }
};

class TWordField : public TIntegerField {
    ZV_CLASS(TWordField, TIntegerField)
    using TIntegerField::TIntegerField;
    TFieldType DataType() const override { return ftWord; }
};

class TAutoIncField : public TIntegerField {
    ZV_CLASS(TAutoIncField, TIntegerField)
    using TIntegerField::TIntegerField;
    TFieldType DataType() const override { return ftAutoInc; }
};

class TLargeintField : public TNumericField {
    ZV_CLASS(TLargeintField, TNumericField)
    using TNumericField::TNumericField;
    TFieldType DataType() const override { return ftLargeint; }

    int64_t MaxValue() const { return FMaxValue; }
    void SetMaxValue(int64_t Value) { FMaxValue = Value; }
    int64_t MinValue() const { return FMinValue; }
    void SetMinValue(int64_t Value) { FMinValue = Value; }

protected:
    int GetDefaultWidth() const override { return 15; }

private:
    int64_t FMaxValue = 0;
    int64_t FMinValue = 0;
};

class TFloatField : public TNumericField {
    ZV_CLASS(TFloatField, TNumericField)
    using TNumericField::TNumericField;
    TFieldType DataType() const override { return ftFloat; }

    bool Currency() const { return FCurrency; }
    void SetCurrency(bool Value) { FCurrency = Value; }
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double Value) { FMaxValue = Value; }
    double MinValue() const { return FMinValue; }
    void SetMinValue(double Value) { FMinValue = Value; }
    // Significant digits of the display text.
    int Precision() const { return FPrecision; }
    void SetPrecision(int Value) { FPrecision = Value < 2 ? 2 : (Value > 15 ? 15 : Value); }

protected:
    bool FCurrency = false;

private:
    double FMaxValue = 0;
    double FMinValue = 0;
    int FPrecision = 15;
};

class TCurrencyField : public TFloatField {
    ZV_CLASS(TCurrencyField, TFloatField)
    explicit TCurrencyField(TComponent* AOwner);
    TFieldType DataType() const override { return ftCurrency; }
};

class TBCDField : public TNumericField {
    ZV_CLASS(TBCDField, TNumericField)
    explicit TBCDField(TComponent* AOwner);
    TFieldType DataType() const override { return ftBCD; }

    bool Currency() const { return FCurrency; }
    void SetCurrency(bool Value) { FCurrency = Value; }
    // Total digits; 0 when unknown.
    int Precision() const { return FPrecision; }
    void SetPrecision(int Value) { FPrecision = Value > 0 ? Value : 0; }

protected:
    int GetDefaultWidth() const override { return FPrecision > 0 ? FPrecision + 1 : 10; }
    void CheckTypeSize(int Value) const override;

private:
    bool FCurrency = false;
    int FPrecision = 0;
};

class TBooleanField : public TField {
    ZV_CLASS(TBooleanField, TField)
    using TField::TField;
    TFieldType DataType() const override { return ftBoolean; }

    // "TrueText;FalseText"; empty means "True" and "False".
    const std::string& DisplayValues() const { return FDisplayValues; }
    void SetDisplayValues(const std::string& Value);
    const std::string& TrueText() const { return FTrueText; }
    const std::string& FalseText() const { return FFalseText; }

protected:
    int GetDefaultWidth() const override;
    void CheckTypeSize(int Value) const override;

private:
    std::string FDisplayValues;
    std::string FTrueText = "True";
    std::string FFalseText = "False";
};

class TDateTimeField : public TField {
    ZV_CLASS(TDateTimeField, TField)
    using TField::TField;
    TFieldType DataType() const override { return ftDateTime; }

    const std::string& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const std::string& Value) { FDisplayFormat = Value; }

protected:
    int GetDefaultWidth() const override { return 18; }
    void CheckTypeSize(int Value) const override;

private:
    std::string FDisplayFormat;
};

class TDateField : public TDateTimeField {
    ZV_CLASS(TDateField, TDateTimeField)
    using TDateTimeField::TDateTimeField;
    TFieldType DataType() const override { return ftDate; }
};

class TTimeField : public TDateTimeField {
    ZV_CLASS(TTimeField, TDateTimeField)
    using TDateTimeField::TDateTimeField;
    TFieldType DataType() const override { return ftTime; }
};

class TBinaryField : public TField {
    ZV_CLASS(TBinaryField, TField)
    explicit TBinaryField(TComponent* AOwner);
};

class TBytesField : public TBinaryField {
    ZV_CLASS(TBytesField, TBinaryField)
    using TBinaryField::TBinaryField;
    TFieldType DataType() const override { return ftBytes; }
};

class TVarBytesField : public TBytesField {
    ZV_CLASS(TVarBytesField, TBytesField)
    using TBytesField::TBytesField;
    TFieldType DataType() const override { return ftVarBytes; }
};

class TBlobField : public TField {
    ZV_CLASS(TBlobField, TField)
    using TField::TField;
    TFieldType DataType() const override { return ftBlob; }
};

class TMemoField : public TBlobField {
    ZV_CLASS(TMemoField, TBlobField)
    using TBlobField::TBlobField;
    TFieldType DataType() const override { return ftMemo; }
};

class TGraphicField : public TBlobField {
    ZV_CLASS(TGraphicField, TBlobField)
    using TBlobField::TBlobField;
    TFieldType DataType() const override { return ftGraphic; }
};

class TFmtMemoField : public TBlobField {
    ZV_CLASS(TFmtMemoField, TBlobField)
    using TBlobField::TBlobField;
    TFieldType DataType() const override { return ftFmtMemo; }
};

class TParadoxOleField : public TBlobField {
    ZV_CLASS(TParadoxOleField, TBlobField)
    using TBlobField::TBlobField;
    TFieldType DataType() const override { return ftParadoxOle; }
};

class TDBaseOleField : public TBlobField {
    ZV_CLASS(TDBaseOleField, TBlobField)
    using TBlobField::TBlobField;
    TFieldType DataType() const override { return ftDBaseOle; }
};

class TTypedBinaryField : public TBlobField {
    ZV_CLASS(TTypedBinaryField, TBlobField)
    using TBlobField::TBlobField;
    TFieldType DataType() const override { return ftTypedBinary; }
};

class TCursorField : public TField {
    ZV_CLASS(TCursorField, TField)
    using TField::TField;
    TFieldType DataType() const override { return ftCursor; }
};

class TFixedCharField : public TStringField {
    ZV_CLASS(TFixedCharField, TStringField)
    using TStringField::TStringField;
    TFieldType DataType() const override { return ftFixedChar; }
};

class TWideStringField : public TStringField {
    ZV_CLASS(TWideStringField, TStringField)
    using TStringField::TStringField;
    TFieldType DataType() const override { return ftWideString; }
};

class TObjectField : public TField {
    ZV_CLASS(TObjectField, TField)
    using TField::TField;
};

class TADTField : public TObjectField {
    ZV_CLASS(TADTField, TObjectField)
    using TObjectField::TObjectField;
    TFieldType DataType() const override { return ftADT; }
};

class TArrayField : public TObjectField {
    ZV_CLASS(TArrayField, TObjectField)
    using TObjectField::TObjectField;
    TFieldType DataType() const override { return ftArray; }
};

class TDataSetField : public TObjectField {
    ZV_CLASS(TDataSetField, TObjectField)
    using TObjectField::TObjectField;
    TFieldType DataType() const override { return ftDataSet; }
};

class TReferenceField : public TDataSetField {
    ZV_CLASS(TReferenceField, TDataSetField)
    using TDataSetField::TDataSetField;
    TFieldType DataType() const override { return ftReference; }

    const std::string& ReferenceTableName() const { return FReferenceTableName; }
    void SetReferenceTableName(const std::string& Value) { FReferenceTableName = Value; }

private:
    std::string FReferenceTableName;
};
