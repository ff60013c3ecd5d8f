/*
 * Checks how the window settings are loaded from the registry: missing or unusable values are
 * replaced by defaults and written back, valid ones are read without touching the store, and
 * registry errors reach the caller. Each test prepares the store, loads into a TWindowSettings and
 * compares the members, and mostly also what the registry holds afterwards. The cases of a test
 * share one store file, so the loops delete it before each case.
 */
#include "addin/settings/winsett.h"

#include "addin/settings/regkeys.h"
#include "platform/classes/strings.h"
#include "platform/registry/registry.h"
#include "platform/rtl/exceptions.h"

#include "regenv.h"
#include "support/numberformat.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace {

using WindowSettingsTest = RegistryStoreTest;

// The order must match IntMembers and the lists of expected numbers, since the tests pair them by
// position. The value named "B" is the one that loads into WidthAddend.
const char* const kIntNames[] = {"CTRL_FH_SPACE", "CTRL_FW_SPACE", "CTRL_H_SPACE",
                                 "CTRL_W_SPACE",  "CTRL_RW_SPACE", "B"};

std::vector<int> IntMembers(const TWindowSettings& s) {
    return {s.CTRL_FH_SPACE, s.CTRL_FW_SPACE, s.CTRL_H_SPACE,
            s.CTRL_W_SPACE,  s.CTRL_RW_SPACE, s.WidthAddend};
}

// Writes into the root key, creating it.
void StoreRoot(const std::function<void(TRegistry&)>& write) {
    TRegistry reg;
    // A failed assertion returns from this helper only. The test goes on, marked as failed, and
    // the values are not written.
    ASSERT_TRUE(reg.OpenKey(ZivuzedKey, true));
    write(reg);
}

// Every layout value and the label class stored valid, and the given control types list.
void StoreValidSettings(std::string_view comboText) {
    // The numbers here differ from every default: 11 is none of 30, 15, 5 or 4, the factor is 2
    // and not 1, and the label class is not "TLabel". A load that wrongly fell back to defaults
    // would show at once.
    StoreRoot([&](TRegistry& r) {
        r.WriteString("ComboText", comboText);
        for (const char* name : kIntNames)
            r.WriteInteger(name, 11);
        // The width factor is stored as text. "2" has no decimal separator, so it reads the same
        // in any number format.
        r.WriteString("A", "2");
    });
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(LabelOptionsKey, true));
    reg.WriteString("LabelControl", "TStaticText");
}

std::string RootString(std::string_view name) {
    TRegistry reg;
    // EXPECT and not ASSERT, because a fatal assertion can be used only in a function that returns
    // void.
    EXPECT_TRUE(reg.OpenKey(ZivuzedKey, false));
    EXPECT_EQ(reg.GetDataType(name), rdString) << name;
    return reg.ReadString(name);
}

TEST_F(WindowSettingsTest, FirstStartWritesExactlyTheDefaults) {
    struct Case {
        const char* Name;
        std::function<void()> Prepare;
    };
    const Case cases[] = {
        {"no store file", [] {}},
        {"a store without keys", [this] { WriteFile("Windows Registry Editor Version 5.00\r\n"); }},
        {"an empty root key", [] { StoreRoot([](TRegistry&) {}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Removing a file that does not exist is no error, so the first round needs no special
        // case.
        std::filesystem::remove(Store);
        c.Prepare();
        TWindowSettings s;
        s.CTRL_H_SPACE = -1; // the load, not the constructor, must set every member
        s.WidthFactor = 0;
        s.LabelClass.clear();
        LoadWindowSettings(s);

        EXPECT_EQ(s.ComboText, DefaultComboText);
        EXPECT_EQ(IntMembers(s), (std::vector<int>{30, 15, 5, 5, 15, 4}));
        EXPECT_EQ(s.WidthFactor, 1.0);
        EXPECT_EQ(s.LabelClass, "TLabel");

        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(ZivuzedKey, false));
        // The whole map is compared, so a value too many fails the test just as a missing one
        // does.
        std::map<std::string, std::string> values; // name -> type and content
        for (const std::string& name : reg.GetValueNames()) {
            TRegDataType type = reg.GetDataType(name);
            // The type becomes part of the text, so that an integer 5 and a string "5" do not pass
            // for each other.
            values[name] = type == rdInteger  ? "dword " + std::to_string(reg.ReadInteger(name))
                           : type == rdString ? "sz " + reg.ReadString(name)
                                              : "other";
        }
        const std::map<std::string, std::string> expected = {
            {"ComboText", "sz " + std::string(DefaultComboText)},
            {"CTRL_FH_SPACE", "dword 30"},
            {"CTRL_FW_SPACE", "dword 15"},
            {"CTRL_H_SPACE", "dword 5"},
            {"CTRL_W_SPACE", "dword 5"},
            {"CTRL_RW_SPACE", "dword 15"},
            {"B", "dword 4"},
            {"A", "sz 1"},
        };
        EXPECT_EQ(values, expected);
        // LabelOptions must be the only subkey, and the checks below then show that it holds one
        // value and no keys of its own.
        EXPECT_EQ(reg.GetKeyNames(), std::vector<std::string>{"LabelOptions"});
        ASSERT_TRUE(reg.OpenKey(LabelOptionsKey, false));
        EXPECT_EQ(reg.GetValueNames(), std::vector<std::string>{"LabelControl"});
        EXPECT_EQ(reg.ReadString("LabelControl"), "TLabel");
        EXPECT_FALSE(reg.HasSubKeys());
    }
}

// The rule under test is that the first line must begin with "Default", in exactly that case. If
// it does not, that line is put in front and the others stay as they were, so "default" becomes
// the second line. A missing or empty list is replaced by the complete default list.
TEST_F(WindowSettingsTest, ComboTextIsRepaired) {
    struct Case {
        const char* Name;
        std::function<void(TRegistry&)> Store;
        std::string Expected; // what the load gives and the registry then holds
        // Counted after splitting the text into lines. A line break at the end adds no line, so
        // the list that the dialog writes has 3 and not 4.
        int Lines;
    };
    const std::string def(DefaultComboText);
    const Case cases[] = {
        {"missing", [](TRegistry&) {}, def, 8},
        {"empty", [](TRegistry& r) { r.WriteString("ComboText", ""); }, def, 8},
        {"no Default line", [](TRegistry& r) { r.WriteString("ComboText", "TDBEdit\r\nTDBMemo"); },
         "Default\r\nTDBEdit\r\nTDBMemo", 3},
        {"Default in another case",
         [](TRegistry& r) { r.WriteString("ComboText", "default\r\nTDBEdit"); },
         "Default\r\ndefault\r\nTDBEdit", 3},
        {"a first line that begins with Default",
         [](TRegistry& r) { r.WriteString("ComboText", "Defaults\r\nTDBEdit"); },
         "Defaults\r\nTDBEdit", 2},
        {"as the control types dialog writes it",
         [](TRegistry& r) { r.WriteString("ComboText", "Default\r\nTDBEdit\r\nTDBMemo\r\n"); },
         "Default\r\nTDBEdit\r\nTDBMemo\r\n", 3},
        {"a single line without Default",
         [](TRegistry& r) { r.WriteString("ComboText", "TDBEdit"); }, "Default\r\nTDBEdit", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove(Store);
        StoreRoot(c.Store);
        TWindowSettings s;
        // Cleared first, because the constructor already fills in the default list and would hide
        // a load that set nothing.
        s.ComboText.clear();
        LoadWindowSettings(s);
        EXPECT_EQ(s.ComboText, c.Expected);
        EXPECT_EQ(RootString("ComboText"), c.Expected);
        TStringList lines;
        lines.SetText(s.ComboText);
        EXPECT_EQ(lines.Count(), c.Lines);
        // Seven is the length of "Default". Only the beginning is compared, as "Defaults" is
        // accepted too.
        EXPECT_EQ(lines[0].substr(0, 7), "Default");
    }
}

TEST_F(WindowSettingsTest, MistypedOrMissingLayoutValuesAreReplacedByTheirDefaults) {
    struct Case {
        const char* Name;
        std::function<void(TRegistry&, const char*)> Store;
        bool Repaired; // else each value reads as 7
    };
    const Case cases[] = {
        {"missing", [](TRegistry&, const char*) {}, true},
        {"stored as a string", [](TRegistry& r, const char* n) { r.WriteString(n, "7"); }, true},
        {"stored as 4 binary bytes",
         [](TRegistry& r, const char* n) {
             // The same bytes as the integer 7 in little-endian order. The value is replaced all
             // the same, because the stored type decides and not the content.
             const uint8_t bytes[4] = {7, 0, 0, 0};
             r.WriteBinaryData(n, bytes, 4);
         },
         true},
        {"stored as an integer", [](TRegistry& r, const char* n) { r.WriteInteger(n, 7); }, false},
    };
    const std::vector<int> defaults{30, 15, 5, 5, 15, 4};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove(Store);
        StoreRoot([&](TRegistry& r) {
            // A valid list, so that the cases differ only in the layout values.
            r.WriteString("ComboText", DefaultComboText);
            for (const char* name : kIntNames)
                c.Store(r, name);
        });
        TWindowSettings s;
        LoadWindowSettings(s);
        // The round brackets matter: they make six elements of 7, whereas braces would make the
        // two elements 6 and 7.
        const std::vector<int> expected = c.Repaired ? defaults : std::vector<int>(6, 7);
        EXPECT_EQ(IntMembers(s), expected);
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(ZivuzedKey, false));
        for (size_t i = 0; i < std::size(kIntNames); ++i) {
            SCOPED_TRACE(kIntNames[i]);
            // After a repair the value must have changed its type as well. This is asserted before
            // the read, which expects an integer.
            ASSERT_EQ(reg.GetDataType(kIntNames[i]), rdInteger);
            EXPECT_EQ(reg.ReadInteger(kIntNames[i]), expected[i]);
        }
    }
}

// The factor is read with the user's decimal separator, so "1.5" is valid with a point and
// unreadable with a comma. Unreadable text gives 1 and is stored again as "1". Readable text keeps
// its spelling: "2.5E-1" loads as 0.25 and stays as it is. 1e400 is beyond the range of a double
// and counts as unreadable.
TEST_F(WindowSettingsTest, WidthFactorIsReadInTheUsersNumberFormat) {
    struct Case {
        const char* Name;
        std::function<void(TRegistry&)> Store;
        char Separator;
        double Factor;
        const char* Stored; // "A" after the load
    };
    const Case cases[] = {
        {"1.5 with a point", [](TRegistry& r) { r.WriteString("A", "1.5"); }, '.', 1.5, "1.5"},
        {"1,5 with a comma", [](TRegistry& r) { r.WriteString("A", "1,5"); }, ',', 1.5, "1,5"},
        {"1.5 with a comma", [](TRegistry& r) { r.WriteString("A", "1.5"); }, ',', 1, "1"},
        {"1,5 with a point", [](TRegistry& r) { r.WriteString("A", "1,5"); }, '.', 1, "1"},
        {"an exponent", [](TRegistry& r) { r.WriteString("A", "2.5E-1"); }, '.', 0.25, "2.5E-1"},
        {"abc", [](TRegistry& r) { r.WriteString("A", "abc"); }, '.', 1, "1"},
        {"empty", [](TRegistry& r) { r.WriteString("A", ""); }, '.', 1, "1"},
        {"missing", [](TRegistry&) {}, ',', 1, "1"},
        {"too large for a double", [](TRegistry& r) { r.WriteString("A", "1e400"); }, '.', 1, "1"},
        {"an integer value", [](TRegistry& r) { r.WriteInteger("A", 2); }, '.', 1, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove(Store);
        // Must be in place before the load, which reads the text by the separator then in force.
        testsupport::TNumberFormat format(c.Separator);
        StoreRoot(c.Store);
        TWindowSettings s;
        // No case expects 0, so a load that leaves the member alone fails.
        s.WidthFactor = 0;
        LoadWindowSettings(s);
        // An exact comparison is right here, since 1.5, 0.25 and 1 have exact binary forms.
        EXPECT_EQ(s.WidthFactor, c.Factor);
        EXPECT_EQ(RootString("A"), c.Stored);
    }
}

// Once the LabelOptions key exists, its content is taken as it is: a missing or empty value gives
// an empty class name and is not repaired. The default "TLabel" applies only when the key itself
// is missing, as on the first start.
TEST_F(WindowSettingsTest, LabelClassIsTakenAsStored) {
    struct Case {
        const char* Name;
        std::function<void(TRegistry&)> Store; // into an existing LabelOptions key
        const char* LabelClass;
    };
    const Case cases[] = {
        {"a key without a value", [](TRegistry&) {}, ""},
        {"a class name", [](TRegistry& r) { r.WriteString("LabelControl", "TStaticText"); },
         "TStaticText"},
        {"an empty value", [](TRegistry& r) { r.WriteString("LabelControl", ""); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove(Store);
        // Everything outside LabelOptions is valid, so any change to the file would have to come
        // from the handling of the label class.
        StoreValidSettings(DefaultComboText);
        {
            TRegistry reg;
            // Deleting the key drops the value that StoreValidSettings wrote, and opening it again
            // creates it empty for the case to fill.
            ASSERT_TRUE(reg.DeleteKey(LabelOptionsKey));
            ASSERT_TRUE(reg.OpenKey(LabelOptionsKey, true));
            c.Store(reg);
        }
        const std::string before = FileBytes();
        TWindowSettings s;
        LoadWindowSettings(s);
        EXPECT_EQ(s.LabelClass, c.LabelClass);
        EXPECT_EQ(FileBytes(), before); // nothing written
    }
}

TEST_F(WindowSettingsTest, ValidSettingsAreReadWithoutWriting) {
    StoreValidSettings("TDBEdit\r\nDefault");
    // Replaces the list stored just above, which does not begin with "Default" and would be
    // repaired. The other values stay, so nothing in the store calls for a write.
    StoreRoot([](TRegistry& r) { r.WriteString("ComboText", "Default\r\nTDBMemo\r\n"); });
    const std::string before = FileBytes();
    TWindowSettings s;
    LoadWindowSettings(s);
    // Comparing the raw bytes also catches a store that was written again with equal values but in
    // another form.
    EXPECT_EQ(FileBytes(), before);
    EXPECT_EQ(s.ComboText, "Default\r\nTDBMemo\r\n");
    EXPECT_EQ(IntMembers(s), std::vector<int>(6, 11));
    EXPECT_EQ(s.WidthFactor, 2.0);
    EXPECT_EQ(s.LabelClass, "TStaticText");
}

TEST_F(WindowSettingsTest, RegistryErrorsReachTheCallerAndLeaveTheRestUnloaded) {
    // A store that does not parse: raised from the first access, and the file is left alone.
    const std::string broken = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\r\n";
    // The key line lacks its closing bracket, so the file cannot be parsed.
    WriteFile(broken);
    TWindowSettings s;
    s.CTRL_H_SPACE = -1;
    EXPECT_THROW(LoadWindowSettings(s), ERegistryException);
    EXPECT_EQ(FileBytes(), broken);
    // The members keep what they had before the call, the marker -1 here and the constructor's
    // list below, because the error comes before the first value is set.
    EXPECT_EQ(s.CTRL_H_SPACE, -1);
    EXPECT_EQ(s.ComboText, DefaultComboText);

    // A control types list of another type is no repair case: the load stops before the layout.
    std::filesystem::remove(Store);
    // A ComboText of the wrong type raises an error, unlike a mistyped layout value, which is
    // replaced. The valid 9 shows whether the load went on.
    StoreRoot([](TRegistry& r) {
        r.WriteInteger("ComboText", 1);
        r.WriteInteger("CTRL_H_SPACE", 9);
    });
    TWindowSettings t;
    t.ComboText = "kept";
    EXPECT_THROW(LoadWindowSettings(t), ERegistryException);
    EXPECT_EQ(t.ComboText, "kept");
    // Still the value from the constructor and not the stored 9, so the layout values were not
    // read.
    EXPECT_EQ(t.CTRL_H_SPACE, 5);
    TRegistry reg;
    // A complete load creates this key when it is missing, so its absence shows that the load
    // stopped before the label class.
    EXPECT_FALSE(reg.KeyExists(LabelOptionsKey));
}

} // namespace
