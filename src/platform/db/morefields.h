#pragma once
// The field classes of the later libraries, beyond the types of the add-in's list: what
// datasets of other libraries write in their form files.
//
// | class              | parent         | DataType    | Size | DisplayWidth when none is set |
// |--------------------|----------------|-------------|------|-------------------------------|
// | TWideMemoField     | TBlobField     | ftWideMemo  | 0    | 10                            |
// | TFMTBCDField       | TNumericField  | ftFMTBcd    | 8    | Precision + 1; 10 without one |
// | TSQLTimeStampField | TField         | ftTimeStamp | 0    | 18                            |
// | TGuidField         | TStringField   | ftGuid      | 38   | Size                          |
// | TLongintField      | TIntegerField  | ftInteger   | 0    | 10                            |
// | TLongWordField     | TNumericField  | ftLongWord  | 0    | 10                            |
// | TShortintField     | TIntegerField  | ftShortint  | 0    | 10                            |
// | TByteField         | TIntegerField  | ftByte      | 0    | 10                            |
// | TExtendedField     | TNumericField  | ftExtended  | 0    | 10                            |
// | TSingleField       | TFloatField    | ftSingle    | 0    | 10                            |

#include "platform/db/field.h"

class TWideMemoField : public TBlobField {
    ZV_CLASS(TWideMemoField, TBlobField)
    using TBlobField::TBlobField;
    TFieldType DataType() const override { return ftWideMemo; }
};

class TFMTBCDField : public TNumericField {
    ZV_CLASS(TFMTBCDField, TNumericField)
    explicit TFMTBCDField(TComponent* AOwner);
    TFieldType DataType() const override { return ftFMTBcd; }

    bool Currency() const { return FCurrency; }
    void SetCurrency(bool Value) { FCurrency = Value; }
    int Precision() const { return FPrecision; }
    void SetPrecision(int Value) { FPrecision = Value; }

protected:
    int GetDefaultWidth() const override { return FPrecision > 0 ? FPrecision + 1 : 10; }
    // The digits after the point, as the library's BCD fields keep them in Size.
    void CheckTypeSize(int Value) const override;

private:
    bool FCurrency = false;
    int FPrecision = 15;
};

class TSQLTimeStampField : public TField {
    ZV_CLASS(TSQLTimeStampField, TField)
    using TField::TField;
    TFieldType DataType() const override { return ftTimeStamp; }

    const std::string& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const std::string& Value) { FDisplayFormat = Value; }

protected:
    int GetDefaultWidth() const override { return 18; }

private:
    std::string FDisplayFormat;
};

class TGuidField : public TStringField {
    ZV_CLASS(TGuidField, TStringField)
    explicit TGuidField(TComponent* AOwner);
    TFieldType DataType() const override { return ftGuid; }
};

class TLongintField : public TIntegerField {
    ZV_CLASS(TLongintField, TIntegerField)
    using TIntegerField::TIntegerField;
};

class TLongWordField : public TNumericField {
    ZV_CLASS(TLongWordField, TNumericField)
    using TNumericField::TNumericField;
    TFieldType DataType() const override { return ftLongWord; }
};

class TShortintField : public TIntegerField {
    ZV_CLASS(TShortintField, TIntegerField)
    using TIntegerField::TIntegerField;
    TFieldType DataType() const override { return ftShortint; }
};

class TByteField : public TIntegerField {
    ZV_CLASS(TByteField, TIntegerField)
    using TIntegerField::TIntegerField;
    TFieldType DataType() const override { return ftByte; }
};

class TExtendedField : public TNumericField {
    ZV_CLASS(TExtendedField, TNumericField)
    using TNumericField::TNumericField;
    TFieldType DataType() const override { return ftExtended; }

    int Precision() const { return FPrecision; }
    void SetPrecision(int Value) { FPrecision = Value; }

private:
    int FPrecision = 19;
};

class TSingleField : public TFloatField {
    ZV_CLASS(TSingleField, TFloatField)
    explicit TSingleField(TComponent* AOwner);
    TFieldType DataType() const override { return ftSingle; }
};
