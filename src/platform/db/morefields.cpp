/*
 * Registers each field class under its own name, with the properties it publishes, and gives new
 * objects their starting sizes and precisions. The last argument of each property equals what a
 * new object holds, such as 38 for a TGuidField's Size, so the two have to change together.
 */
#include "platform/db/morefields.h"

#include "platform/classes/published.h"

ZV_IMPLEMENT_CLASS(TWideMemoField)

ZV_IMPLEMENT_CLASS(TFMTBCDField, [](auto& b) {
    b.Bool("Currency", &TFMTBCDField::Currency, &TFMTBCDField::SetCurrency, false);
    b.Int("Precision", &TFMTBCDField::Precision, &TFMTBCDField::SetPrecision, 15);
    b.Int("Size", &TField::Size, &TField::SetSize, 8);
})

TFMTBCDField::TFMTBCDField(TComponent* AOwner) : TNumericField(AOwner) {
    FSize = 8;
}

// Both ends are allowed: 0 and 64 pass, -1 and 65 raise.
void TFMTBCDField::CheckTypeSize(int Value) const {
    // The format's 64 digits.
    if (Value < 0 || Value > 64)
        DatabaseError("Invalid field size", this);
}

ZV_IMPLEMENT_CLASS(TSQLTimeStampField, [](auto& b) {
    b.Str("DisplayFormat", &TSQLTimeStampField::DisplayFormat,
          &TSQLTimeStampField::SetDisplayFormat);
})

ZV_IMPLEMENT_CLASS(TGuidField, [](auto& b) { b.Int("Size", &TField::Size, &TField::SetSize, 38); })

TGuidField::TGuidField(TComponent* AOwner) : TStringField(AOwner) {
    FSize = 38;
}

ZV_IMPLEMENT_CLASS(TLongintField)
ZV_IMPLEMENT_CLASS(TLongWordField)
ZV_IMPLEMENT_CLASS(TShortintField)
ZV_IMPLEMENT_CLASS(TByteField)

ZV_IMPLEMENT_CLASS(TExtendedField, [](auto& b) {
    b.Int("Precision", &TExtendedField::Precision, &TExtendedField::SetPrecision, 19);
})

ZV_IMPLEMENT_CLASS(TSingleField, [](auto& b) {
    b.Int("Precision", &TFloatField::Precision, &TFloatField::SetPrecision, 7);
})

TSingleField::TSingleField(TComponent* AOwner) : TFloatField(AOwner) {
    // Runs after the parent's constructor, so 7 replaces whatever precision that one left.
    SetPrecision(7);
}
