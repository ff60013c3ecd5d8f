// The defaults of fields whose classes the field-type list does not name: each takes the entry
// of the listed type that stands for its data type, with what the user stored for that type.

#include "addin/settings/fldtypes.h"

#include "addin/settings/regkeys.h"
#include "platform/classes/component.h"
#include "platform/classes/published.h"
#include "platform/db/morefields.h"
#include "platform/registry/registry.h"

#include "regenv.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using FieldTypeDefaultsTest = RegistryStoreTest;

TEST_F(FieldTypeDefaultsTest, LaterFieldClassesTakeTheEntryOfTheTypeTheyStandFor) {
    {
        // What the user chose for memos and floats goes for wide memos and singles too.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(FieldDefaultsKeyOf("Memo"), true));
        reg.WriteString("controlClass", "TDBMemo");
        ASSERT_TRUE(reg.OpenKey(FieldDefaultsKeyOf("Float"), true));
        reg.WriteString("controlClass", "TDBText");
    }
    SetFieldDefaults();
    struct TCase {
        const char* ClassName;
        const char* TypeName;
    };
    const TCase cases[] = {
        {"TWideMemoField", "Memo"},
        {"TFMTBCDField", "BCD"},
        {"TSQLTimeStampField", "DateTime"},
        {"TGuidField", "String"},
        {"TLongintField", "Integer"},
        {"TLongWordField", "Largeint"},
        {"TShortintField", "Smallint"},
        {"TByteField", "Word"},
        {"TExtendedField", "Float"},
        {"TSingleField", "Float"},
        // The listed classes keep their own entries.
        {"TWideStringField", "WideString"},
        {"TMemoField", "Memo"},
    };
    TComponent owner(nullptr);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.ClassName);
        std::unique_ptr<TObject> made(GetClass(c.ClassName)->Create(&owner));
        auto* field = dynamic_cast<TField*>(made.get());
        ASSERT_NE(field, nullptr);
        const fieldDefault found = FieldDefaultsOf(*field);
        EXPECT_EQ(found.TypeName, c.TypeName);
        EXPECT_EQ(found.FieldClass, std::string("T") + c.TypeName + "Field");
    }
    TComponent holder(nullptr);
    auto* wide = new TWideMemoField(&holder);
    EXPECT_EQ(FieldDefaultsOf(*wide).ControlClass, "TDBMemo");
    auto* single = new TSingleField(&holder);
    EXPECT_EQ(FieldDefaultsOf(*single).ControlClass, "TDBText");
}

TEST_F(FieldTypeDefaultsTest, AFieldOfNoKnownTypeHasTheBuiltInValues) {
    SetFieldDefaults();
    EXPECT_EQ(FindFieldTypeOfDataType(ftUnknown), fldDefault);
    TComponent owner(nullptr);
    auto* field = new TField(&owner);
    EXPECT_EQ(FieldDefaultsOf(*field), fldDefault);
    // The class name alone still decides for the listed classes, as before.
    EXPECT_EQ(FindFieldType("TWideMemoField"), fldDefault);
}

} // namespace
