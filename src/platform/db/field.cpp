#include "platform/db/field.h"

#include "platform/classes/published.h"
#include "platform/db/dataset.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>

namespace {

// A storage test for properties that can be read and set but are not written out.
bool Never(TObject*) {
    return false;
}

// The library's limits on the sizes of string and BCD fields.
constexpr int MaxStringSize = 8192;
constexpr int MaxBCDSize = 32;

} // namespace

const TTypeInfo* TypeInfoFieldKind() {
    // The names stand in the order of the TFieldKind enumerators; a change to one list needs the
    // same change in the other.
    static const TTypeInfo* const type =
        EnumTypeInfo("TFieldKind", {"fkData", "fkCalculated", "fkLookup", "fkInternalCalc"});
    return type;
}

void DatabaseError(const std::string& Message, const TComponent* Component) {
    // A component named "Orders" gives "Orders: Invalid field size"; one without a name gives the
    // bare message.
    if (Component && !Component->Name().empty())
        throw EDatabaseError(Component->Name() + ": " + Message);
    throw EDatabaseError(Message);
}

ZV_IMPLEMENT_CLASS(TField, [](auto& b) {
    b.Enum("Alignment", TypeInfoAlignment(), &TField::Alignment, &TField::SetAlignment,
           taLeftJustify);
    // The getter falls back to the field name. Writing that out would turn it into a set label,
    // which would no longer follow a renamed field.
    b.Str("DisplayLabel", &TField::DisplayLabel, &TField::SetDisplayLabel).Stored([](TObject* o) {
        return static_cast<TField*>(o)->IsDisplayLabelStored();
    });
    // An unset width is worked out by the class, for a string field from its Size; storing the
    // result would freeze it.
    b.Int("DisplayWidth", &TField::DisplayWidth, &TField::SetDisplayWidth)
        .NoDefault()
        .Stored([](TObject* o) { return static_cast<TField*>(o)->IsDisplayWidthStored(); });
    b.Enum("FieldKind", TypeInfoFieldKind(), &TField::FieldKind, &TField::SetFieldKind, fkData);
    b.Str("FieldName", &TField::FieldName, &TField::SetFieldName);
    // Position and dataset come from the form file's nesting, never from a property of it.
    b.Int("Index", &TField::Index, &TField::SetIndex).NoDefault().Stored(Never);
    b.template Object<TDataSet>("LookupDataSet", &TField::LookupDataSet, &TField::SetLookupDataSet);
    b.Str("LookupKeyFields", &TField::LookupKeyFields, &TField::SetLookupKeyFields);
    b.Str("LookupResultField", &TField::LookupResultField, &TField::SetLookupResultField);
    b.Str("KeyFields", &TField::KeyFields, &TField::SetKeyFields);
    b.Bool("ReadOnly", &TField::ReadOnly, &TField::SetReadOnly, false);
    b.Bool("Required", &TField::Required, &TField::SetRequired, false);
    // The default of 0 suits most classes; string, BCD and binary fields publish Size again with
    // their own.
    b.Int("Size", &TField::Size, &TField::SetSize, 0);
    b.Bool("Visible", &TField::Visible, &TField::SetVisible, true);
    // FieldKind carries it in form files.
    b.Bool("Lookup", &TField::Lookup, &TField::SetLookup, false).Stored(Never);
    b.template Object<TDataSet>("DataSet", &TField::DataSet, &TField::SetDataSet).Stored(Never);
})

TField::TField(TComponent* AOwner) : TComponent(AOwner) {}

TField::~TField() {
    if (FDataSet) {
        std::erase(FDataSet->FFields.FList, this);
        // The last persistent field left an open dataset: it lists its columns' fields again.
        if (Owner() != FDataSet && FDataSet->FieldCount() == 0)
            FDataSet->DesignChanged();
    }
}

void TField::SetDataSet(TDataSet* ADataSet) {
    if (ADataSet == FDataSet)
        return;
    // A persistent field joining an open dataset takes the place of the fields it made from its
    // columns, as the designer's Fields Editor makes it.
    const bool replaces = ADataSet && Owner() != ADataSet && ADataSet->HasColumnFields();
    if (replaces)
        ADataSet->CloseNow();
    if (ADataSet && !FFieldName.empty() && ADataSet->FindField(FFieldName))
        DatabaseError("Duplicate field name '" + FFieldName + "'", ADataSet);
    TDataSet* old = FDataSet;
    if (FDataSet)
        std::erase(FDataSet->FFields.FList, this);
    FDataSet = ADataSet;
    if (FDataSet)
        FDataSet->FFields.FList.push_back(this);
    if (old && Owner() != old && old->FieldCount() == 0)
        old->DesignChanged();
    if (replaces)
        ADataSet->DesignChanged();
}

int TField::Index() const {
    return FDataSet ? FDataSet->FFields.IndexOf(this) : -1;
}

void TField::SetIndex(int Value) {
    if (!FDataSet)
        return;
    auto& list = FDataSet->FFields.FList;
    const auto from = std::find(list.begin(), list.end(), this);
    // The list holds at least this field, so the upper bound is never below 0. A Value of 99 in a
    // list of four becomes 3.
    const auto to = list.begin() + std::clamp(Value, 0, static_cast<int>(list.size()) - 1);
    // Rotating shifts the fields in between by one and keeps their order. In A B C D, moving A to
    // 2 gives B C A D, and moving D to 1 gives A D B C. Equal positions change nothing.
    if (from < to)
        std::rotate(from, from + 1, to + 1);
    else if (to < from)
        std::rotate(to, from, from + 1);
}

void TField::SetFieldName(const std::string& Value) {
    if (FDataSet && !Value.empty()) {
        TField* holder = FDataSet->FindField(Value);
        // Finding the field itself is no clash, so "id" can be renamed to "ID". An empty name is
        // not checked at all.
        if (holder && holder != this)
            DatabaseError("Duplicate field name '" + Value + "'", FDataSet);
    }
    FFieldName = Value;
}

void TField::SetLookupDataSet(TDataSet* Value) {
    ChangeReference(FLookupDataSet, Value);
}

void TField::SetSize(int Value) {
    // The check throws before the assignment, so a refused size leaves the old one in place.
    CheckTypeSize(Value);
    FSize = Value;
}

void TField::CheckTypeSize(int Value) const {
    // The rule for classes without a check of their own, such as blob and binary fields: any size
    // from 0 up.
    if (Value < 0)
        DatabaseError("Invalid field size", this);
}

void TField::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // Clears the pointer when the lookup dataset goes away, so that LookupDataSet does not return
    // a destroyed object.
    if (Operation == opRemove && AComponent == FLookupDataSet)
        FLookupDataSet = nullptr;
}

// Uses the same accessors as TField and differs only in the default, which has to equal the 20 set
// in the constructor.
ZV_IMPLEMENT_CLASS(TStringField,
                   [](auto& b) { b.Int("Size", &TField::Size, &TField::SetSize, 20); })

TStringField::TStringField(TComponent* AOwner) : TField(AOwner) {
    FSize = 20;
}

void TStringField::CheckTypeSize(int Value) const {
    // Both ends are allowed, 0 and 8192. Fixed and wide string fields inherit this range.
    if (Value < 0 || Value > MaxStringSize)
        DatabaseError("Invalid field size", this);
}

ZV_IMPLEMENT_CLASS(TNumericField, [](auto& b) {
    b.Enum("Alignment", TypeInfoAlignment(), &TField::Alignment, &TField::SetAlignment,
           taRightJustify);
    b.Str("DisplayFormat", &TNumericField::DisplayFormat, &TNumericField::SetDisplayFormat);
    b.Str("EditFormat", &TNumericField::EditFormat, &TNumericField::SetEditFormat);
})

TNumericField::TNumericField(TComponent* AOwner) : TField(AOwner) {
    FAlignment = taRightJustify;
}

void TNumericField::CheckTypeSize(int Value) const {
    // Numeric types have a fixed size, so only 0 is accepted; TBCDField replaces this rule with a
    // range.
    if (Value != 0)
        DatabaseError("Invalid field size", this);
}

ZV_IMPLEMENT_CLASS(TIntegerField, [](auto& b) {
    b.Int("MaxValue", &TIntegerField::MaxValue, &TIntegerField::SetMaxValue, 0);
    b.Int("MinValue", &TIntegerField::MinValue, &TIntegerField::SetMinValue, 0);
})
ZV_IMPLEMENT_CLASS(TSmallintField)
ZV_IMPLEMENT_CLASS(TWordField)
ZV_IMPLEMENT_CLASS(TAutoIncField)

ZV_IMPLEMENT_CLASS(TLargeintField, [](auto& b) {
    b.Int64("MaxValue", &TLargeintField::MaxValue, &TLargeintField::SetMaxValue);
    b.Int64("MinValue", &TLargeintField::MinValue, &TLargeintField::SetMinValue);
})

ZV_IMPLEMENT_CLASS(TFloatField, [](auto& b) {
    b.Bool("Currency", &TFloatField::Currency, &TFloatField::SetCurrency, false);
    b.Float("MaxValue", &TFloatField::MaxValue, &TFloatField::SetMaxValue);
    b.Float("MinValue", &TFloatField::MinValue, &TFloatField::SetMinValue);
    // The setter holds the value between 2 and 15, so 0 is stored as 2 and 20 as 15.
    b.Int("Precision", &TFloatField::Precision, &TFloatField::SetPrecision, 15);
})

ZV_IMPLEMENT_CLASS(TCurrencyField, [](auto& b) {
    // Published again only for the default: this class starts with Currency on, its parent with it
    // off.
    b.Bool("Currency", &TFloatField::Currency, &TFloatField::SetCurrency, true);
})

TCurrencyField::TCurrencyField(TComponent* AOwner) : TFloatField(AOwner) {
    FCurrency = true;
}

ZV_IMPLEMENT_CLASS(TBCDField, [](auto& b) {
    b.Bool("Currency", &TBCDField::Currency, &TBCDField::SetCurrency, false);
    // 0 means that the digits are unknown, and the default display width is then 10; with a
    // precision of 12 it is 13.
    b.Int("Precision", &TBCDField::Precision, &TBCDField::SetPrecision, 0);
    b.Int("Size", &TField::Size, &TField::SetSize, 4);
})

TBCDField::TBCDField(TComponent* AOwner) : TNumericField(AOwner) {
    FSize = 4;
}

void TBCDField::CheckTypeSize(int Value) const {
    // Accepts 0 through 32, where the other numeric fields accept only 0.
    if (Value < 0 || Value > MaxBCDSize)
        DatabaseError("Invalid field size", this);
}

ZV_IMPLEMENT_CLASS(TBooleanField, [](auto& b) {
    b.Str("DisplayValues", &TBooleanField::DisplayValues, &TBooleanField::SetDisplayValues);
})

void TBooleanField::SetDisplayValues(const std::string& Value) {
    FDisplayValues = Value;
    // An empty text restores the built-in words, not two empty ones.
    if (Value.empty()) {
        FTrueText = "True";
        FFalseText = "False";
        return;
    }
    // Without a separator the whole text is the true text, and false shows as nothing.
    const size_t semicolon = Value.find(';');
    // "Yes;No" splits at position 3 into "Yes" and "No". Only the first semicolon separates, so
    // "a;b;c" gives "a" and "b;c".
    FTrueText = Value.substr(0, semicolon);
    FFalseText = semicolon == std::string::npos ? std::string() : Value.substr(semicolon + 1);
}

int TBooleanField::GetDefaultWidth() const {
    // "Yes;No" gives 3, the built-in words give 5 for "False".
    return static_cast<int>(std::max(FTrueText.size(), FFalseText.size()));
}

void TBooleanField::CheckTypeSize(int Value) const {
    if (Value != 0)
        DatabaseError("Invalid field size", this);
}

ZV_IMPLEMENT_CLASS(TDateTimeField, [](auto& b) {
    b.Str("DisplayFormat", &TDateTimeField::DisplayFormat, &TDateTimeField::SetDisplayFormat);
})

void TDateTimeField::CheckTypeSize(int Value) const {
    // Date and time fields inherit this rule and the published DisplayFormat.
    if (Value != 0)
        DatabaseError("Invalid field size", this);
}

ZV_IMPLEMENT_CLASS(TDateField)
ZV_IMPLEMENT_CLASS(TTimeField)

ZV_IMPLEMENT_CLASS(TBinaryField,
                   [](auto& b) { b.Int("Size", &TField::Size, &TField::SetSize, 16); })

TBinaryField::TBinaryField(TComponent* AOwner) : TField(AOwner) {
    // Byte fields derive from this class and start with the same 16.
    FSize = 16;
}

// These classes publish nothing beyond what they inherit; most differ from their parent just in
// the DataType they report.
ZV_IMPLEMENT_CLASS(TBytesField)
ZV_IMPLEMENT_CLASS(TVarBytesField)
ZV_IMPLEMENT_CLASS(TBlobField)
ZV_IMPLEMENT_CLASS(TMemoField)
ZV_IMPLEMENT_CLASS(TGraphicField)
ZV_IMPLEMENT_CLASS(TFmtMemoField)
ZV_IMPLEMENT_CLASS(TParadoxOleField)
ZV_IMPLEMENT_CLASS(TDBaseOleField)
ZV_IMPLEMENT_CLASS(TTypedBinaryField)
ZV_IMPLEMENT_CLASS(TCursorField)
ZV_IMPLEMENT_CLASS(TFixedCharField)
ZV_IMPLEMENT_CLASS(TWideStringField)
ZV_IMPLEMENT_CLASS(TObjectField)
ZV_IMPLEMENT_CLASS(TADTField)
ZV_IMPLEMENT_CLASS(TArrayField)
ZV_IMPLEMENT_CLASS(TDataSetField)

ZV_IMPLEMENT_CLASS(TReferenceField, [](auto& b) {
    b.Str("ReferenceTableName", &TReferenceField::ReferenceTableName,
          &TReferenceField::SetReferenceTableName);
})
