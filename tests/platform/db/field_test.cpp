/*
 * Checks the field classes one by one: that they can be created by name, which parent and data
 * type they have, and how their widths, labels and other properties behave by default and once
 * set. Tables of expected values drive the checks that apply to many classes, with a trace that
 * names the class at fault. Properties are mostly set through the run-time type information and
 * read back through the getters, so the two routes must agree. Whether a property counts as
 * default gets its own checks, because that decides what a form file has to store. Each test
 * creates its fields under a local owner, which frees them at the end.
 */
#include "platform/classes/published.h"
#include "platform/db/datasource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Makes a field of the named class through the class registry, as a form file does.
TField* MakeField(const std::string& className, TComponent* owner) {
    // An unknown class name gives null here, which the callers assert on before they use the
    // field.
    TClass cls = GetClass(className);
    if (!cls)
        return nullptr;
    // Also gives null when the class exists but is not a field class. The created object then
    // stays with its owner, which frees it.
    return dynamic_cast<TField*>(cls->Create(owner));
}

// One row of expected facts about a field class. DataType is ftUnknown for the classes that only
// serve as a base for others, such as TNumericField and TObjectField.
struct ClassCase {
    const char* Name;
    const char* Parent;
    TFieldType DataType;
};

// Every field class with its parent; the 29 of the field-type list come first, in its order.
constexpr ClassCase FieldClasses[] = {
    {"TStringField", "TField", ftString},
    {"TSmallintField", "TIntegerField", ftSmallint},
    {"TIntegerField", "TNumericField", ftInteger},
    {"TWordField", "TIntegerField", ftWord},
    {"TBooleanField", "TField", ftBoolean},
    {"TFloatField", "TNumericField", ftFloat},
    {"TCurrencyField", "TFloatField", ftCurrency},
    {"TBCDField", "TNumericField", ftBCD},
    {"TDateField", "TDateTimeField", ftDate},
    {"TTimeField", "TDateTimeField", ftTime},
    {"TDateTimeField", "TField", ftDateTime},
    {"TBytesField", "TBinaryField", ftBytes},
    {"TVarBytesField", "TBytesField", ftVarBytes},
    {"TAutoIncField", "TIntegerField", ftAutoInc},
    {"TBlobField", "TField", ftBlob},
    {"TMemoField", "TBlobField", ftMemo},
    {"TGraphicField", "TBlobField", ftGraphic},
    {"TFmtMemoField", "TBlobField", ftFmtMemo},
    {"TParadoxOleField", "TBlobField", ftParadoxOle},
    {"TDBaseOleField", "TBlobField", ftDBaseOle},
    {"TTypedBinaryField", "TBlobField", ftTypedBinary},
    {"TCursorField", "TField", ftCursor},
    {"TFixedCharField", "TStringField", ftFixedChar},
    {"TWideStringField", "TStringField", ftWideString},
    {"TLargeintField", "TNumericField", ftLargeint},
    {"TADTField", "TObjectField", ftADT},
    {"TArrayField", "TObjectField", ftArray},
    {"TReferenceField", "TDataSetField", ftReference},
    {"TDataSetField", "TObjectField", ftDataSet},
    {"TWideMemoField", "TBlobField", ftWideMemo},
    {"TFMTBCDField", "TNumericField", ftFMTBcd},
    {"TSQLTimeStampField", "TField", ftTimeStamp},
    {"TGuidField", "TStringField", ftGuid},
    {"TLongintField", "TIntegerField", ftInteger},
    {"TLongWordField", "TNumericField", ftLongWord},
    {"TShortintField", "TIntegerField", ftShortint},
    {"TByteField", "TIntegerField", ftByte},
    {"TExtendedField", "TNumericField", ftExtended},
    {"TSingleField", "TFloatField", ftSingle},
    {"TNumericField", "TField", ftUnknown},
    {"TBinaryField", "TField", ftUnknown},
    {"TObjectField", "TField", ftUnknown},
    {"TField", "TComponent", ftUnknown},
};

TEST(FieldClasses, AreRegisteredWithTheLibrarysInheritance) {
    TComponent owner(nullptr);
    for (const ClassCase& c : FieldClasses) {
        SCOPED_TRACE(c.Name);
        TClass cls = GetClass(c.Name);
        // A failed assertion ends the whole test and not just this row, so the classes further
        // down the table are then not checked.
        ASSERT_NE(cls, nullptr);
        ASSERT_NE(cls->ClassParent(), nullptr);
        // Compares the direct parent, not just any ancestor: TCurrencyField must come straight
        // from TFloatField, although it also descends from TNumericField.
        EXPECT_EQ(cls->ClassParent()->ClassName(), c.Parent);
        TField* field = MakeField(c.Name, &owner);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->ClassName(), c.Name);
        EXPECT_EQ(field->Owner(), &owner);
        // A derived class reports its own type and not its parent's: TSmallintField gives
        // ftSmallint while its parent TIntegerField gives ftInteger.
        EXPECT_EQ(field->DataType(), c.DataType);
        EXPECT_EQ(field->DataSet(), nullptr);
    }
}

TEST(FieldClasses, EveryTypeOfTheFieldTypeListNamesAClassOfThatType) {
    // The order matters, because the position of a name is compared with the number of its field
    // type. A new name must go where its type stands in the enumeration.
    static const char* const TypeNames[] = {
        "String",     "Smallint", "Integer",     "Word",      "Boolean",   "Float",
        "Currency",   "BCD",      "Date",        "Time",      "DateTime",  "Bytes",
        "VarBytes",   "AutoInc",  "Blob",        "Memo",      "Graphic",   "FmtMemo",
        "ParadoxOle", "DBaseOle", "TypedBinary", "Cursor",    "FixedChar", "WideString",
        "Largeint",   "ADT",      "Array",       "Reference", "DataSet"};
    static_assert(std::size(TypeNames) == 29);
    TComponent owner(nullptr);
    for (size_t i = 0; i < std::size(TypeNames); ++i) {
        // "BCD" becomes "TBCDField", so the type names must be spelled as they appear inside the
        // class names.
        const std::string className = std::string("T") + TypeNames[i] + "Field";
        SCOPED_TRACE(className);
        TField* field = MakeField(className, &owner);
        ASSERT_NE(field, nullptr);
        // "String" at position 0 must have the type number 1, and "DataSet" at position 28 the
        // number 29.
        EXPECT_EQ(static_cast<size_t>(field->DataType()), i + 1); // ftUnknown comes first
        EXPECT_TRUE(field->InheritsFrom(TField::ClassInfo()));
    }
}

TEST(FieldClasses, DatasetAndDataSourceClassesAreCreatableByName) {
    TComponent owner(nullptr);
    for (const char* name : {"TDataSet", "TTable", "TQuery", "TClientDataSet", "TDataSource"}) {
        SCOPED_TRACE(name);
        TClass cls = GetClass(name);
        ASSERT_NE(cls, nullptr);
        // Created through the class reference alone, so the test also shows that each of these
        // classes can be made without knowing its C++ type.
        TObject* made = cls->Create(&owner);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->ClassName(), name);
        EXPECT_TRUE(made->InheritsFrom(TComponent::ClassInfo()));
    }
    EXPECT_TRUE(GetClass("TTable")->InheritsFrom(TDataSet::ClassInfo()));
    EXPECT_TRUE(GetClass("TQuery")->InheritsFrom(TDataSet::ClassInfo()));
    EXPECT_TRUE(GetClass("TClientDataSet")->InheritsFrom(TDataSet::ClassInfo()));
    // The counterpart to the three checks above: a data source refers to a dataset but is not one
    // itself.
    EXPECT_FALSE(GetClass("TDataSource")->InheritsFrom(TDataSet::ClassInfo()));
}

// The display width expected of a field that was just created, before its size, precision or
// display values are set.
struct WidthCase {
    const char* Name;
    int Width;
};

// Covers the 29 classes of the field-type list. The 20 of the string classes is their default
// Size; the next test shows that such a width moves when the size does.
constexpr WidthCase DefaultWidths[] = {
    {"TStringField", 20},     {"TSmallintField", 10},  {"TIntegerField", 10},
    {"TWordField", 10},       {"TBooleanField", 5},    {"TFloatField", 10},
    {"TCurrencyField", 10},   {"TBCDField", 10},       {"TDateField", 18},
    {"TTimeField", 18},       {"TDateTimeField", 18},  {"TBytesField", 10},
    {"TVarBytesField", 10},   {"TAutoIncField", 10},   {"TBlobField", 10},
    {"TMemoField", 10},       {"TGraphicField", 10},   {"TFmtMemoField", 10},
    {"TParadoxOleField", 10}, {"TDBaseOleField", 10},  {"TTypedBinaryField", 10},
    {"TCursorField", 10},     {"TFixedCharField", 20}, {"TWideStringField", 20},
    {"TLargeintField", 15},   {"TADTField", 10},       {"TArrayField", 10},
    {"TReferenceField", 10},  {"TDataSetField", 10},
};

TEST(FieldDisplayWidth, EachClassHasItsDefaultAndASetValueWins) {
    TComponent owner(nullptr);
    for (const WidthCase& c : DefaultWidths) {
        SCOPED_TRACE(c.Name);
        TField* field = MakeField(c.Name, &owner);
        ASSERT_NE(field, nullptr);
        const TPropInfo* prop = GetPropInfo(field, "DisplayWidth");
        ASSERT_NE(prop, nullptr);
        EXPECT_EQ(field->DisplayWidth(), c.Width);
        // Reading through the property gives the effective width, even while none has been set.
        EXPECT_EQ(GetOrdProp(field, prop), c.Width);
        EXPECT_TRUE(IsDefaultPropertyValue(field, prop)); // a default width is not streamed
        SetOrdProp(field, prop, c.Width);                 // even the default, once set, is kept
        EXPECT_FALSE(IsDefaultPropertyValue(field, prop));
        // From here the set value differs from the default, so reading 3 proves that the set value
        // is the one returned.
        SetOrdProp(field, prop, 3);
        EXPECT_EQ(field->DisplayWidth(), 3);
        // Zero is not a width but takes the set value back, so the default of the class shows
        // again.
        field->SetDisplayWidth(0);
        EXPECT_EQ(field->DisplayWidth(), c.Width);
    }
}

TEST(FieldDisplayWidth, DefaultFollowsWhatItDependsOn) {
    TComponent owner(nullptr);
    auto* name = new TStringField(&owner);
    // While no width is set, a string field is as wide as its Size.
    name->SetSize(35);
    EXPECT_EQ(name->DisplayWidth(), 35);
    name->SetDisplayWidth(12);
    // The width set just before wins over the new size: it stays 12 and does not become 50.
    name->SetSize(50);
    EXPECT_EQ(name->DisplayWidth(), 12);

    auto* amount = new TBCDField(&owner);
    // The default width is one more than the precision, so 8 gives 9.
    amount->SetPrecision(8);
    EXPECT_EQ(amount->DisplayWidth(), 9);

    auto* flag = new TBooleanField(&owner);
    // The part before the semicolon is the text for true, the part after it the text for false.
    // The width is that of the longer one: "Yes" has 3 characters and "No" has 2, so 3.
    flag->SetDisplayValues("Yes;No");
    EXPECT_EQ(flag->TrueText(), "Yes");
    EXPECT_EQ(flag->FalseText(), "No");
    EXPECT_EQ(flag->DisplayWidth(), 3);
    // Without a semicolon the whole text stands for true and the text for false is empty, which
    // leaves the 7 characters of "Checked" as the width.
    flag->SetDisplayValues("Checked");
    EXPECT_EQ(flag->FalseText(), "");
    EXPECT_EQ(flag->DisplayWidth(), 7);
    // Empty display values bring back the default width of 5.
    flag->SetDisplayValues("");
    EXPECT_EQ(flag->DisplayWidth(), 5);
}

TEST(FieldDisplayLabel, ReadsAsFieldNameUntilSetAndOnlyASetLabelIsStored) {
    TComponent owner(nullptr);
    auto* field = new TIntegerField(&owner);
    const TPropInfo* label = GetPropInfo(field, "displaylabel");
    ASSERT_NE(label, nullptr);
    // With neither a label nor a field name there is nothing to fall back on, so the label is
    // empty.
    EXPECT_EQ(field->DisplayLabel(), "");
    SetStrProp(field, "FieldName", "OrderNo");
    EXPECT_EQ(field->DisplayLabel(), "OrderNo");
    EXPECT_EQ(GetStrProp(field, label), "OrderNo");
    // Default means here that no label was set, not that the text is empty: the property reads
    // "OrderNo" and still does not need to be stored.
    EXPECT_TRUE(IsDefaultPropertyValue(field, label));
    SetStrProp(field, label, "Order number");
    EXPECT_EQ(field->DisplayLabel(), "Order number");
    EXPECT_EQ(field->FieldName(), "OrderNo");
    EXPECT_FALSE(IsDefaultPropertyValue(field, label));
    // Once a label is set, renaming the field no longer changes it.
    field->SetFieldName("OrderId");
    EXPECT_EQ(field->DisplayLabel(), "Order number");
    // An empty label takes the set one back. The field then shows its current name, OrderId, and
    // not the name it had when the label was set.
    SetStrProp(field, label, "");
    EXPECT_EQ(field->DisplayLabel(), "OrderId");
    EXPECT_TRUE(IsDefaultPropertyValue(field, label));
}

TEST(FieldProperties, AreReachableThroughRunTimeTypeInformation) {
    TComponent owner(nullptr);
    auto* customers = new TTable(&owner);
    auto* field = new TStringField(&owner);

    SetOrdProp(field, "FieldKind", fkLookup);
    EXPECT_EQ(field->FieldKind(), fkLookup);
    EXPECT_TRUE(field->Lookup());
    EXPECT_EQ(GetOrdProp(field, "Lookup"), 1);
    // Lookup has no state of its own but is another view of FieldKind: it is true for fkLookup,
    // and setting it to 0 turns such a field into fkData.
    SetOrdProp(field, "Lookup", 0);
    EXPECT_EQ(field->FieldKind(), fkData);
    EXPECT_EQ(GetEnumProp(field, GetPropInfo(field, "FieldKind")), "fkData");
    SetEnumProp(field, GetPropInfo(field, "FieldKind"), "fkInternalCalc");
    EXPECT_EQ(field->FieldKind(), fkInternalCalc);
    // A number outside the enumeration is refused during conversion, before it can reach the
    // field.
    EXPECT_THROW(SetOrdProp(field, "FieldKind", 4), EPropertyConvertError);

    SetOrdProp(field, "LookupDataSet", static_cast<int64_t>(reinterpret_cast<intptr_t>(customers)));
    EXPECT_EQ(field->LookupDataSet(), customers);
    SetStrProp(field, "LookupKeyFields", "CustNo");
    SetStrProp(field, "LookupResultField", "Company");
    SetStrProp(field, "KeyFields", "CustNo");
    EXPECT_EQ(field->LookupKeyFields(), "CustNo");
    EXPECT_EQ(field->LookupResultField(), "Company");
    EXPECT_EQ(field->KeyFields(), "CustNo");
    auto* notADataSet = new TDataSource(&owner);
    // The pointer is checked against the class of the property: a data source is a component but
    // not a dataset, so it is refused.
    EXPECT_THROW(SetObjectProp(field, GetPropInfo(field, "LookupDataSet"), notADataSet),
                 EPropertyConvertError);

    SetOrdProp(field, "Required", 1);
    SetOrdProp(field, "ReadOnly", 1);
    SetOrdProp(field, "Visible", 0);
    EXPECT_TRUE(field->Required());
    EXPECT_TRUE(field->ReadOnly());
    EXPECT_FALSE(field->Visible());
    SetEnumProp(field, GetPropInfo(field, "Alignment"), "taCenter");
    EXPECT_EQ(field->Alignment(), taCenter);

    SetOrdProp(field, "Size", 40);
    EXPECT_EQ(field->Size(), 40);
    // Size is limited at both ends. These errors come from the field's own rule, hence
    // EDatabaseError and not the EPropertyConvertError of a failed conversion.
    EXPECT_THROW(SetOrdProp(field, "Size", -1), EDatabaseError);
    EXPECT_THROW(SetOrdProp(field, "Size", 100000), EDatabaseError);
    auto* count = new TIntegerField(&owner);
    // An integer field has no adjustable size. Even a plausible value such as 4 is refused, and
    // Size stays 0.
    EXPECT_THROW(SetOrdProp(count, "Size", 4), EDatabaseError);
    EXPECT_EQ(count->Size(), 0);
}

TEST(FieldProperties, DefaultsMatchWhatFormFilesLeaveOut) {
    TComponent owner(nullptr);
    auto* text = new TStringField(&owner);
    auto* count = new TIntegerField(&owner);
    auto* blob = new TBytesField(&owner);
    auto* money = new TCurrencyField(&owner);
    auto* table = new TTable(&owner);
    // Linked and named so that DataSet and Index hold real values. Otherwise the checks at the end
    // would pass merely because these properties were empty.
    text->SetDataSet(table);
    text->SetFieldName("Name");

    // Reports an unknown property by name and returns false, so that a null property is not passed
    // on. The check is an EXPECT because a fatal assertion cannot be used in a function that
    // returns a value.
    const auto isDefault = [](TObject* o, const char* name) {
        const TPropInfo* prop = GetPropInfo(o, name);
        EXPECT_NE(prop, nullptr) << name;
        return prop && IsDefaultPropertyValue(o, prop);
    };
    EXPECT_TRUE(isDefault(text, "Size")); // 20
    text->SetSize(30);
    EXPECT_FALSE(isDefault(text, "Size"));
    EXPECT_TRUE(isDefault(blob, "Size")); // 16
    EXPECT_EQ(count->Alignment(), taRightJustify);
    // The default alignment depends on the class: right for the integer field, left for the string
    // field. Each counts as default although the two values differ.
    EXPECT_TRUE(isDefault(count, "Alignment"));
    EXPECT_TRUE(isDefault(text, "Alignment")); // taLeftJustify
    EXPECT_TRUE(money->Currency());
    // True is the default of this class, so a currency field that was never changed stores nothing
    // for it.
    EXPECT_TRUE(isDefault(money, "Currency"));
    EXPECT_TRUE(isDefault(text, "Visible"));
    // Taken from the nesting of the form file or from FieldKind, never written as properties.
    EXPECT_TRUE(isDefault(text, "DataSet"));
    // The field has the index 0 in its table, and it still counts as default because the position
    // is not stored as a property.
    EXPECT_TRUE(isDefault(text, "Index"));
    EXPECT_TRUE(isDefault(text, "Lookup"));
    // Counting as default affects only what is stored; the property still returns the linked
    // table.
    EXPECT_EQ(GetObjectProp(text, "DataSet"), table);
}

} // namespace
