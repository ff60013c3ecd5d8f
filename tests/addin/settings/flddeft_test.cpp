/*
 * Checks how the table of field type defaults is rebuilt from the registry, how an entry is found
 * by field class name, when an entry counts as built-in, and how control classes are told apart by
 * the properties they publish. Most tests write keys into the private store, run SetFieldDefaults
 * and compare the global fieldDefaults with entries made by BuiltIn. That table outlives a single
 * test, so each test that reads it rebuilds it first.
 */
#include "addin/settings/flddeft.h"

#include "addin/settings/regkeys.h"
#include "platform/classes/component.h"
#include "platform/classes/published.h"
#include "platform/db/field.h"
#include "platform/registry/registry.h"

#include "regenv.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Written out here rather than taken from the list, so that a slip in the list shows.
constexpr const char* kTypeNames[FieldTypeCount] = {
    "String",     "Smallint", "Integer",     "Word",      "Boolean",   "Float",
    "Currency",   "BCD",      "Date",        "Time",      "DateTime",  "Bytes",
    "VarBytes",   "AutoInc",  "Blob",        "Memo",      "Graphic",   "FmtMemo",
    "ParadoxOle", "DBaseOle", "TypedBinary", "Cursor",    "FixedChar", "WideString",
    "Largeint",   "ADT",      "Array",       "Reference", "DataSet"};

// Positions in kTypeNames, counted from 0, which serve as indexes into fieldDefaults too. Memo is
// the sixteenth name, hence 15.
constexpr int kString = 0, kInteger = 2, kWord = 3, kMemo = 15;

// The entry expected for a type with nothing stored: a copy of fldDefault with just the two names
// filled in. Index 2 gives the type name "Integer" and the field class "TIntegerField".
fieldDefault BuiltIn(int index) {
    fieldDefault e = fldDefault;
    e.TypeName = kTypeNames[index];
    e.FieldClass = "T" + e.TypeName + "Field";
    return e;
}

// Takes ints so that the cases can list plain numbers without a cast for each. Values must lie in
// 0 to 255, because the cast keeps only the low eight bits.
std::vector<uint8_t> Bytes(std::initializer_list<int> list) {
    std::vector<uint8_t> v;
    for (int b : list)
        v.push_back(static_cast<uint8_t>(b));
    return v;
}

// Writes values into the stored defaults of a type, creating its key.
void StoreType(const char* typeName, const std::function<void(TRegistry&)>& write) {
    TRegistry reg;
    // A failed assertion leaves only this helper. The calling test is marked as failed but goes
    // on, without the values having been written.
    ASSERT_TRUE(reg.OpenKey(FieldDefaultsKeyOf(typeName), true));
    write(reg);
}

// An empty vector stores a value that exists but holds no bytes, which is a different case from a
// missing value.
void WriteBinary(TRegistry& reg, const char* name, const std::vector<uint8_t>& bytes) {
    reg.WriteBinaryData(name, bytes.data(), static_cast<int>(bytes.size()));
}

using FieldDefaultsTest = RegistryStoreTest;

TEST_F(FieldDefaultsTest, EmptyRegistryGivesTheBuiltInValuesForAll29TypesInOrder) {
    SetFieldDefaults();
    // Checks the order as well as the content, since entry i must carry the name at position i.
    for (int i = 0; i < FieldTypeCount; ++i) {
        SCOPED_TRACE(kTypeNames[i]);
        EXPECT_EQ(fieldDefaults[static_cast<size_t>(i)], BuiltIn(i));
        EXPECT_TRUE(IsBuiltInDefault(i));
    }
    // Spelled out in full, so that this check does not depend on how BuiltIn joins the name.
    EXPECT_EQ(fieldDefaults[kMemo].FieldClass, "TMemoField");
    EXPECT_EQ(fldDefault.ControlClass, "TDBEdit");
    EXPECT_EQ(fldDefault.LookupClass, "TDBLookupComboBox");
    EXPECT_EQ(fldDefault.Kind(), eDisplaySize);
    EXPECT_TRUE(fldDefault.NeedLabel);
    EXPECT_TRUE(fldDefault.TypeName.empty() && fldDefault.FieldClass.empty());
}

TEST_F(FieldDefaultsTest, FindFieldTypeMatchesExactClassNamesOnly) {
    // Makes the String entry differ from its built-in form, so that the end of the test can tell a
    // lookup in the current table from one that returns built-in values.
    StoreType("String", [](TRegistry& r) { r.WriteString("controlClass", "TDBMemo"); });
    SetFieldDefaults();
    struct Case {
        const char* ClassName;
        const char* TypeName; // "" for fldDefault
    };
    const Case cases[] = {
        {"TStringField", "String"},
        {"TDataSetField", "DataSet"},
        {"TMemoField", "Memo"},
        {"tstringfield", ""},   // case counts
        {"TMyStringField", ""}, // a descendant under its own name is not looked through
        {"TStringField ", ""},  // whole strings only
        {"String", ""},         // the type name is not the class name
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ClassName);
        fieldDefault found = FindFieldType(c.ClassName);
        EXPECT_EQ(found.TypeName, c.TypeName);
        // An empty type name means no match. The whole entry is compared then, because the name
        // alone would not show a fallback with other members changed.
        if (*c.TypeName == '\0') {
            EXPECT_EQ(found, fldDefault);
        }
    }
    // The current entry, not the built-in one, and a copy of it.
    fieldDefault found = FindFieldType("TStringField");
    EXPECT_EQ(found.ControlClass, "TDBMemo");
    found.ControlClass = "TDBCheckBox";
    EXPECT_EQ(fieldDefaults[kString].ControlClass, "TDBMemo");
}

// Every field class of the data classes finds the entry of its own type, by name alone: a
// TSmallintField is no TIntegerField here, and the parents that belong to no type find none.
TEST_F(FieldDefaultsTest, RealFieldClassesFindTheirOwnType) {
    SetFieldDefaults();
    const TClass classes[] = {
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
    };
    int typed = 0;
    for (TClass cls : classes) {
        SCOPED_TRACE(cls->ClassName());
        // Created without an owner, so the unique_ptr is what frees the field.
        std::unique_ptr<TObject> object(cls->Create(nullptr));
        auto* field = dynamic_cast<TField*>(object.get());
        ASSERT_NE(field, nullptr);
        const fieldDefault found = FindFieldType(field->ClassName());
        const int type = field->DataType();
        // Data types from ftString to ftDataSet are consecutive and in table order, so subtracting
        // ftString gives the index. TField, TNumericField, TBinaryField and TObjectField fall
        // outside that range and must get fldDefault.
        if (type >= ftString && type <= ftDataSet) {
            EXPECT_EQ(found.TypeName, kTypeNames[type - ftString]);
            ++typed;
        } else {
            EXPECT_EQ(found, fldDefault);
        }
    }
    // Shows that the list above leaves no type out: 33 classes less the 4 parents make 29. Without
    // this count, a class whose data type fell out of the range would slip through the else
    // branch.
    EXPECT_EQ(typed, FieldTypeCount);
}

// One stored form of the Memo key and the entry that it must give. Expect edits a copy of
// BuiltIn(kMemo), so a case states only what differs. BuiltInDefault is given separately because
// not every difference counts: IsBuiltInDefault ignores PixWidth and the reserved bytes.
struct StoredCase {
    const char* Name;
    std::function<void(TRegistry&)> Write;
    std::function<void(fieldDefault&)> Expect; // applied to the built-in entry
    bool BuiltInDefault;
    enDefSize Kind; // the rule that sizing applies
};

TEST_F(FieldDefaultsTest, StoredFormIsReadValueByValue) {
    const StoredCase cases[] = {
        {"all three values",
         [](TRegistry& r) {
             r.WriteString("controlClass", "TDBMemo");
             r.WriteString("LookupClass", "TDBLookupListBox");
             // The block holds three little-endian 32-bit numbers, SizeKind, Size and PixWidth,
             // then one byte for NeedLabel and three reserved bytes. Here they read as 3, 21, 200,
             // false and AA BB CC.
             WriteBinary(r, "DefSize",
                         Bytes({3, 0, 0, 0, 21, 0, 0, 0, 200, 0, 0, 0, 0, 0xAA, 0xBB, 0xCC}));
         },
         [](fieldDefault& e) {
             e.ControlClass = "TDBMemo";
             e.LookupClass = "TDBLookupListBox";
             e.SizeKind = eFixedPix;
             e.Size = 21;
             e.PixWidth = 200;
             e.NeedLabel = false;
             e.Reserved = {0xAA, 0xBB, 0xCC};
         },
         false, eFixedPix},
        {"a key without values", [](TRegistry&) {}, [](fieldDefault& e) { e.ControlClass = ""; },
         false, eDisplaySize},
        {"only DefSize",
         [](TRegistry& r) {
             // These sixteen bytes equal the built-in block, so the only difference comes from the
             // absent controlClass. Once a type's key exists, a missing controlClass gives an
             // empty ControlClass, not "TDBEdit".
             WriteBinary(r, "DefSize", Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
         },
         [](fieldDefault& e) { e.ControlClass = ""; }, false, eDisplaySize},
        {"an empty LookupClass",
         [](TRegistry& r) {
             // Stored here and in the cases below because leaving it out would blank ControlClass
             // and hide what the case is about. An empty LookupClass keeps the built-in lookup
             // class.
             r.WriteString("controlClass", "TDBEdit");
             r.WriteString("LookupClass", "");
         },
         [](fieldDefault&) {}, true, eDisplaySize},
        {"a LookupClass of another type",
         [](TRegistry& r) {
             r.WriteString("controlClass", "TDBEdit");
             // A LookupClass of the wrong type is passed over without an error. A controlClass of
             // the wrong type is not: it ends the rebuild, as ReadErrorEndsTheRebuildAtThatType
             // shows.
             r.WriteInteger("LookupClass", 7);
         },
         [](fieldDefault&) {}, true, eDisplaySize},
        {"a short DefSize replaces its leading bytes only",
         [](TRegistry& r) {
             r.WriteString("controlClass", "TDBEdit");
             // Eight bytes cover SizeKind, here 2, and Size, here 10. PixWidth, NeedLabel and the
             // reserved bytes keep their built-in values.
             WriteBinary(r, "DefSize", Bytes({2, 0, 0, 0, 10, 0, 0, 0}));
         },
         [](fieldDefault& e) {
             e.SizeKind = eFixedChar;
             e.Size = 10;
         },
         false, eFixedChar},
        {"an empty DefSize replaces nothing",
         [](TRegistry& r) {
             r.WriteString("controlClass", "TDBEdit");
             WriteBinary(r, "DefSize", {});
         },
         [](fieldDefault&) {}, true, eDisplaySize},
        {"a SizeKind of 256 sizes by display size yet is no built-in value",
         [](TRegistry& r) {
             r.WriteString("controlClass", "TDBEdit");
             // The first four bytes, 0 1 0 0, read as 256. Kind() still gives eDisplaySize for it,
             // while IsBuiltInDefault compares the full number with 0 and answers false.
             WriteBinary(r, "DefSize", Bytes({0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
         },
         [](fieldDefault& e) { e.SizeKind = 256; }, false, eDisplaySize},
        {"a PixWidth alone does not count against the built-in value",
         [](TRegistry& r) {
             r.WriteString("controlClass", "TDBEdit");
             WriteBinary(r, "DefSize", Bytes({1, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 1, 0, 0, 0}));
         },
         [](fieldDefault& e) {
             e.SizeKind = eControlDefault;
             e.PixWidth = 9;
         },
         false, eControlDefault},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.Name);
        {
            TRegistry reg;
            // Clears what the previous case stored, which would otherwise mix with this one. The
            // result is not checked because there is no key yet in the first round. The inner
            // scope ends this TRegistry before StoreType opens its own.
            reg.DeleteKey(FieldDefaultsKey);
        }
        StoreType("Memo", c.Write);
        SetFieldDefaults();
        fieldDefault expected = BuiltIn(kMemo);
        c.Expect(expected);
        EXPECT_EQ(fieldDefaults[kMemo], expected);
        EXPECT_EQ(IsBuiltInDefault(kMemo), c.BuiltInDefault);
        EXPECT_EQ(fieldDefaults[kMemo].Kind(), c.Kind);
        // The neighbours, Blob at 14 and Graphic at 16, must be untouched, so that a value stored
        // at a wrong index shows.
        EXPECT_EQ(fieldDefaults[kMemo - 1], BuiltIn(kMemo - 1));
        EXPECT_EQ(fieldDefaults[kMemo + 1], BuiltIn(kMemo + 1));
    }
}

TEST_F(FieldDefaultsTest, StoredBlockIsWrittenBackAsRead) {
    // Values that a careless conversion would change: four FF bytes are a Size of -1, 2C 01 is
    // 0x012C and so a PixWidth of 300, and the reserved bytes 7, 8 and 9 have to survive although
    // they carry no setting.
    const auto stored = Bytes({3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x2C, 1, 0, 0, 1, 7, 8, 9});
    StoreType("Word", [&](TRegistry& r) {
        r.WriteString("controlClass", "TDBEdit");
        WriteBinary(r, "DefSize", stored);
    });
    SetFieldDefaults();
    EXPECT_EQ(fieldDefaults[kWord].Size, -1);
    EXPECT_EQ(fieldDefaults[kWord].PixWidth, 300);
    const TDefSizeBlock block = DefSizeBlock(fieldDefaults[kWord]);
    // With both ends given, std::equal compares the lengths too, so a block that is too short or
    // too long fails.
    EXPECT_TRUE(std::equal(block.begin(), block.end(), stored.begin(), stored.end()));
    // In the built-in block only the byte at offset 12, NeedLabel, is not zero.
    EXPECT_EQ(DefSizeBlock(fldDefault),
              (TDefSizeBlock{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
}

TEST_F(FieldDefaultsTest, KeyNamesMatchWithoutRegardToCase) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(std::string(FieldDefaultsKey) + "\\MEMO", true));
        reg.WriteString("controlClass", "TDBMemo");
    }
    SetFieldDefaults();
    EXPECT_EQ(fieldDefaults[kMemo].ControlClass, "TDBMemo");
    // The type name comes from the list, not from the spelling of the key that was found.
    EXPECT_EQ(fieldDefaults[kMemo].TypeName, "Memo");
}

// Covers two kinds of leftover, a value whose key has since been deleted and a change made only in
// memory. Both have to be gone after the second run.
TEST_F(FieldDefaultsTest, EveryRunStartsAgainFromTheBuiltInValues) {
    StoreType("String", [](TRegistry& r) { r.WriteString("controlClass", "TDBMemo"); });
    SetFieldDefaults();
    fieldDefaults[kInteger].ControlClass = "TDBCheckBox"; // as the dialog changes an entry
    {
        TRegistry reg;
        // Asserted here, unlike in the case loops, because the test means nothing unless the key
        // was there and is now deleted.
        ASSERT_TRUE(reg.DeleteKey(FieldDefaultsKeyOf("String")));
    }
    SetFieldDefaults();
    EXPECT_EQ(fieldDefaults[kString], BuiltIn(kString));
    EXPECT_EQ(fieldDefaults[kInteger], BuiltIn(kInteger));
}

// The types are read in list order, so the damaged Integer key lies between String, which is
// loaded by then, and Word, whose stored value must not be reached. After the exception the table
// holds the entries read so far and built-in values for the rest.
TEST_F(FieldDefaultsTest, ReadErrorEndsTheRebuildAtThatType) {
    struct Case {
        const char* Name;
        std::function<void(TRegistry&)> Damage;
        // True when the error comes at DefSize, which is read after both class names, so these are
        // already in the entry. False when controlClass itself fails: it is read first, and the
        // stored LookupClass is then not taken either.
        bool ControlClassRead;
    };
    // Twenty bytes are more than the sixteen of the block and raise an error, whereas a shorter
    // DefSize is accepted.
    const Case cases[] = {
        {"a DefSize of 20 bytes",
         [](TRegistry& r) { WriteBinary(r, "DefSize", std::vector<uint8_t>(20, 2)); }, true},
        {"a DefSize that is a string", [](TRegistry& r) { r.WriteString("DefSize", "x"); }, true},
        {"a DefSize that is an integer", [](TRegistry& r) { r.WriteInteger("DefSize", 2); }, true},
        {"a controlClass that is an integer",
         [](TRegistry& r) { r.WriteInteger("controlClass", 1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        {
            TRegistry reg;
            reg.DeleteKey(FieldDefaultsKey);
        }
        StoreType("String", [](TRegistry& r) { r.WriteString("controlClass", "TDBMemo"); });
        StoreType("Integer", [&](TRegistry& r) {
            r.WriteString("controlClass", "TDBComboBox");
            r.WriteString("LookupClass", "TDBLookupListBox");
            // Runs last, so that a case can overwrite the valid controlClass written above with a
            // value of another type.
            c.Damage(r);
        });
        StoreType("Word", [](TRegistry& r) { r.WriteString("controlClass", "TDBCheckBox"); });
        EXPECT_THROW(SetFieldDefaults(), ERegistryException);

        EXPECT_EQ(fieldDefaults[kString].ControlClass, "TDBMemo");
        fieldDefault integer = BuiltIn(kInteger);
        if (c.ControlClassRead) {
            integer.ControlClass = "TDBComboBox";
            integer.LookupClass = "TDBLookupListBox";
        }
        EXPECT_EQ(fieldDefaults[kInteger], integer);
        EXPECT_EQ(fieldDefaults[kWord], BuiltIn(kWord));
        // The end of the table is checked as well, to show that the entries far behind the error
        // are filled with built-in values and not left empty.
        EXPECT_EQ(fieldDefaults[FieldTypeCount - 1], BuiltIn(FieldTypeCount - 1));
    }
}

// The comparison leaves out the type and field class names, PixWidth and the reserved bytes. Class
// names are compared with regard to case, and SizeKind as a full number, so 0x100 and -1 both
// count as changes.
TEST_F(FieldDefaultsTest, IsBuiltInDefaultComparesClassesKindSizeAndLabel) {
    struct Case {
        const char* Name;
        std::function<void(fieldDefault&)> Change;
        bool BuiltInDefault;
    };
    const Case cases[] = {
        {"unchanged", [](fieldDefault&) {}, true},
        {"names", [](fieldDefault& e) { e.TypeName = e.FieldClass = "x"; }, true},
        {"PixWidth", [](fieldDefault& e) { e.PixWidth = 120; }, true},
        {"reserved bytes",
         [](fieldDefault& e) {
             e.Reserved = {1, 2, 3};
         },
         true},
        {"ControlClass", [](fieldDefault& e) { e.ControlClass = "TDBMemo"; }, false},
        {"ControlClass case", [](fieldDefault& e) { e.ControlClass = "TDBEDIT"; }, false},
        {"LookupClass", [](fieldDefault& e) { e.LookupClass = "TDBLookupListBox"; }, false},
        {"SizeKind", [](fieldDefault& e) { e.SizeKind = eFixedChar; }, false},
        {"SizeKind above the low byte", [](fieldDefault& e) { e.SizeKind = 0x100; }, false},
        {"SizeKind -1", [](fieldDefault& e) { e.SizeKind = -1; }, false},
        {"Size", [](fieldDefault& e) { e.Size = 1; }, false},
        {"NeedLabel", [](fieldDefault& e) { e.NeedLabel = false; }, false},
    };
    SetFieldDefaults();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Starts each case from the built-in entry, so that changes do not add up from case to
        // case.
        fieldDefaults[kWord] = BuiltIn(kWord);
        c.Change(fieldDefaults[kWord]);
        EXPECT_EQ(IsBuiltInDefault(kWord), c.BuiltInDefault);
    }
    // The nearest indexes outside the valid range of 0 to 28. Both must raise an error and not
    // read beside the table.
    EXPECT_THROW(IsBuiltInDefault(-1), EListError);
    EXPECT_THROW(IsBuiltInDefault(FieldTypeCount), EListError);
}

// Classes that publish some of the properties the tests look for.
class TSourceOwner : public TComponent {
    ZV_CLASS(TSourceOwner, TComponent)
    using TComponent::TComponent;
    TComponent* Source() const { return FSource; }
    // Keeps the bare pointer and takes no ownership of the component.
    void SetSource(TComponent* c) { FSource = c; }

private:
    TComponent* FSource = nullptr;
};
// No property is registered here, so the accessors stay invisible to a search by property name.
// The descendants publish the same pair under different names.
ZV_IMPLEMENT_CLASS(TSourceOwner)

class TDataAware : public TSourceOwner {
    ZV_CLASS(TDataAware, TSourceOwner)
    using TSourceOwner::TSourceOwner;
};
// Publishing the inherited accessors as DataSource is what makes this class data-aware.
ZV_IMPLEMENT_CLASS(TDataAware, [](auto& b) {
    b.template Object<TComponent>("DataSource", &TDataAware::Source, &TDataAware::SetSource);
})

class TDerivedDataAware : public TDataAware {
    ZV_CLASS(TDerivedDataAware, TDataAware)
    using TDataAware::TDataAware;
};
// Publishes nothing itself, so it counts as data-aware only if inherited properties are searched
// too.
ZV_IMPLEMENT_CLASS(TDerivedDataAware)

class TListOnly : public TSourceOwner {
    ZV_CLASS(TListOnly, TSourceOwner)
    using TSourceOwner::TSourceOwner;
};
ZV_IMPLEMENT_CLASS(TListOnly, [](auto& b) {
    b.template Object<TComponent>("ListSource", &TListOnly::Source, &TListOnly::SetSource);
})

class TLookupOnly : public TSourceOwner {
    ZV_CLASS(TLookupOnly, TSourceOwner)
    using TSourceOwner::TSourceOwner;
};
// Either name, ListSource or LookupSource, is enough for a lookup class. This class and TListOnly
// each publish one of them, so that each name is tested alone.
ZV_IMPLEMENT_CLASS(TLookupOnly, [](auto& b) {
    b.template Object<TComponent>("LookupSource", &TLookupOnly::Source, &TLookupOnly::SetSource);
})

class TDataAwareLookup : public TDataAware {
    ZV_CLASS(TDataAwareLookup, TDataAware)
    using TDataAware::TDataAware;
};
// Adds ListSource to the DataSource inherited from TDataAware, so both answers are true: being a
// lookup class does not rule out being data-aware.
ZV_IMPLEMENT_CLASS(TDataAwareLookup, [](auto& b) {
    b.template Object<TComponent>("ListSource", &TDataAwareLookup::Source,
                                  &TDataAwareLookup::SetSource);
})

// Named like the property, yet a string: the name is what counts.
class TNamedSource : public TSourceOwner {
    ZV_CLASS(TNamedSource, TSourceOwner)
    using TSourceOwner::TSourceOwner;
    const std::string& Text() const { return FText; }
    void SetText(const std::string& s) { FText = s; }

private:
    std::string FText;
};
ZV_IMPLEMENT_CLASS(TNamedSource, [](auto& b) {
    b.Str("DataSource", &TNamedSource::Text, &TNamedSource::SetText);
})

TEST(ControlClassTests, DataAwareAndLookupByPublishedProperties) {
    struct Case {
        TClass Class;
        bool DataAware, Lookup;
    };
    const Case cases[] = {
        {TComponent::ClassInfo(), false, false},
        {TSourceOwner::ClassInfo(), false, false}, // a C++ member that is not published
        {TDataAware::ClassInfo(), true, false},
        {TDerivedDataAware::ClassInfo(), true, false},
        {TListOnly::ClassInfo(), false, true},
        {TLookupOnly::ClassInfo(), false, true},
        {TDataAwareLookup::ClassInfo(), true, true},
        {TNamedSource::ClassInfo(), true, false},
        {nullptr, false, false},
    };
    for (const Case& c : cases) {
        // The null class is a valid argument for both functions, which answer false for it, but it
        // has no name to ask for.
        SCOPED_TRACE(c.Class ? c.Class->ClassName() : "no class");
        EXPECT_EQ(IsDataAwareClass(c.Class), c.DataAware);
        EXPECT_EQ(IsLookupClass(c.Class), c.Lookup);
    }
}

} // namespace
