// TRegistry over a real store file: value types, missing values, type errors, names, keys.

#include "platform/registry/registry.h"
#include "platform/registry/regtree.h"
#include "platform/rtl/exceptions.h"
#include "regtestenv.h"

#include <gmock/gmock.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Drives TRegistry through its public calls against a store file and looks at both sides: the
// values it returns and the text it leaves on disk. A typical test opens a key with the create
// flag, writes values, lets the object go and reads again through a new one after ReopenFromDisk.
// Reads and writes act on the key opened last, so the order of OpenKey calls decides where a value
// lands. Failures come in two forms that callers must tell apart: a false or empty result for
// something absent, and ERegistryException for a wrong type or a refused write.
const std::string kRoot = "\\Software\\Vozuz Zezovo's soft\\Zivuzed";

// The base fixture supplies the store, its path and the helpers that read, write and reopen the
// file.
class TRegistryTest : public RegistryTest {};

TEST_F(TRegistryTest, EachTypeReadsBackFromTheFile) {
    // The last bytes lie above 127, so a mistake with signed characters on the way through hex
    // text would show in the comparison.
    const unsigned char block[16] = {2, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 1, 0xAB, 0xCD, 0xEF};
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kRoot, true));
        reg.WriteString("UserName", "Vozuz");
        // The extremes and -1 check that the sign survives storage as an unsigned 32-bit number.
        reg.WriteInteger("Low", INT_MIN);
        reg.WriteInteger("High", INT_MAX);
        reg.WriteInteger("Minus", -1);
        reg.WriteBool("Yes", true);
        reg.WriteBool("No", false);
        // 45123.75 has an exact binary form, so the value read back can be compared with ==.
        reg.WriteDateTime("NewsDate", 45123.75);
        reg.WriteBinaryData("DefSize", block, sizeof block);
        // A null pointer is accepted together with a size of zero and stores a value that exists
        // but has no bytes.
        reg.WriteBinaryData("Empty", nullptr, 0);
        reg.WriteExpandString("Home", "%HOME%\\zivuzed");
    }
    ReopenFromDisk();
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kRoot, false));
    EXPECT_EQ(reg.ReadString("UserName"), "Vozuz");
    EXPECT_EQ(reg.ReadInteger("Low"), INT_MIN);
    EXPECT_EQ(reg.ReadInteger("High"), INT_MAX);
    EXPECT_EQ(reg.ReadInteger("Minus"), -1);
    EXPECT_TRUE(reg.ReadBool("Yes"));
    EXPECT_FALSE(reg.ReadBool("No"));
    EXPECT_EQ(reg.ReadDateTime("NewsDate"), 45123.75);
    unsigned char back[16] = {};
    EXPECT_EQ(reg.ReadBinaryData("DefSize", back, sizeof back), 16);
    EXPECT_EQ(std::memcmp(back, block, sizeof block), 0);
    EXPECT_EQ(reg.ReadBinaryData("Empty", back, sizeof back), 0);
    // ReadBinaryData also returns 0 for a missing value, so this call is what tells an empty value
    // from an absent one.
    EXPECT_TRUE(reg.ValueExists("Empty"));
    EXPECT_EQ(reg.ReadString("Home"), "%HOME%\\zivuzed");

    EXPECT_EQ(reg.GetDataType("UserName"), rdString);
    EXPECT_EQ(reg.GetDataType("Low"), rdInteger);
    // There is no separate Boolean type: WriteBool stores an integer, just as WriteDateTime stores
    // eight bytes of binary data.
    EXPECT_EQ(reg.GetDataType("Yes"), rdInteger);
    EXPECT_EQ(reg.GetDataType("NewsDate"), rdBinary);
    EXPECT_EQ(reg.GetDataType("Home"), rdExpandString);
    // Five letters and the terminator make 6.
    EXPECT_EQ(reg.GetDataSize("UserName"), 6); // the terminator counts
    EXPECT_EQ(reg.GetDataSize("Low"), 4);
    EXPECT_EQ(reg.GetDataSize("NewsDate"), 8);
    EXPECT_EQ(reg.GetDataSize("DefSize"), 16);
    TRegDataInfo info;
    ASSERT_TRUE(reg.GetDataInfo("DefSize", info));
    EXPECT_EQ(info.RegData, rdBinary);
    EXPECT_EQ(info.DataSize, 16);
}

TEST_F(TRegistryTest, ValuesAreStoredInTheExportSyntax) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kRoot, true));
        reg.WriteInteger("CTRL_FH_SPACE", 30);
        // Negative numbers appear in two's complement, so -2 becomes fffffffe.
        reg.WriteInteger("Minus", -2);
        reg.WriteBool("LookingForUpdates", true);
        reg.WriteDateTime("NewsDate", 1.5);
        reg.WriteString("A", "1");
        // Opens a key below kRoot and makes it current, so DefSize is written there and not beside
        // the values above.
        ASSERT_TRUE(reg.OpenKey("FieldDefaults\\String", true));
        const unsigned char block[4] = {0x02, 0x00, 0x10, 0xff};
        reg.WriteBinaryData("DefSize", block, sizeof block);
    }
    std::string text = ReadText(StorePath);
    EXPECT_TRUE(text.starts_with("Windows Registry Editor Version 5.00\r\n\r\n")) << text;
    EXPECT_THAT(text, HasSubstr("[HKEY_CURRENT_USER\\Software\\Vozuz Zezovo's soft\\Zivuzed]\r\n"));
    EXPECT_THAT(text, HasSubstr("\r\n\"CTRL_FH_SPACE\"=dword:0000001e\r\n"));
    EXPECT_THAT(text, HasSubstr("\r\n\"Minus\"=dword:fffffffe\r\n"));
    EXPECT_THAT(text, HasSubstr("\r\n\"LookingForUpdates\"=dword:00000001\r\n"));
    EXPECT_THAT(text, HasSubstr("\r\n\"NewsDate\"=hex:00,00,00,00,00,00,f8,3f\r\n"));
    EXPECT_THAT(text, HasSubstr("\r\n\"A\"=\"1\"\r\n"));
    // The key line and the value are matched as one piece, which also proves that the value stands
    // under the right key.
    EXPECT_THAT(text, HasSubstr("[HKEY_CURRENT_USER\\Software\\Vozuz Zezovo's soft\\Zivuzed\\"
                                "FieldDefaults\\String]\r\n\"DefSize\"=hex:02,00,10,ff\r\n"));
}

TEST_F(TRegistryTest, MissingValuesReadAsEmptyOrRaise) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kRoot, true));
    EXPECT_EQ(reg.ReadString("ComboText"), "");
    unsigned char buf[16];
    EXPECT_EQ(reg.ReadBinaryData("DefSize", buf, sizeof buf), 0);
    // A missing value has size -1, which keeps it apart from a stored value of length 0.
    EXPECT_EQ(reg.GetDataSize("DefSize"), -1);
    EXPECT_EQ(reg.GetDataType("DefSize"), rdUnknown);
    EXPECT_FALSE(reg.ValueExists("DefSize"));
    TRegDataInfo info;
    EXPECT_FALSE(reg.GetDataInfo("DefSize", info));

    // A number, a Boolean or a date has no spare result that could mean "missing", so these three
    // raise an error where the string and binary reads return something empty.
    const std::vector<std::function<void()>> reads = {
        [&] { reg.ReadInteger("CTRL_H_SPACE"); },
        [&] { reg.ReadBool("CTRL_H_SPACE"); },
        [&] { reg.ReadDateTime("CTRL_H_SPACE"); },
    };
    for (const auto& read : reads) {
        try {
            read();
            ADD_FAILURE() << "a missing value read without error";
        } catch (const ERegistryException& e) {
            // The message has to quote the value's name, since the caller may be reading many in a
            // row.
            EXPECT_THAT(e.what(), HasSubstr("'CTRL_H_SPACE'"));
        }
    }
}

TEST_F(TRegistryTest, ReadsOfAnotherTypeRaise) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kRoot, true));
    // The array holds 17 given numbers and three zeros. The byte at index 16 is the first that a
    // 16-byte buffer cannot take.
    const unsigned char bytes[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    reg.WriteString("Str", "5");
    reg.WriteInteger("Int", 5);
    reg.WriteBinaryData("Bin4", bytes, 4);
    reg.WriteBinaryData("Bin20", bytes, 20);
    reg.WriteExpandString("Exp", "x");
    unsigned char buf[16];

    struct Case {
        const char* what;
        std::function<void()> read;
    };
    // Types are not converted: "5" is no integer, and four binary bytes are none either, despite
    // the matching size. Data too large for the buffer is refused and not cut short, and a
    // date-time needs its full eight bytes.
    const Case cases[] = {
        {"Str as integer", [&] { reg.ReadInteger("Str"); }},
        {"Str as Boolean", [&] { reg.ReadBool("Str"); }},
        {"Str as date-time", [&] { reg.ReadDateTime("Str"); }},
        {"Str as binary", [&] { reg.ReadBinaryData("Str", buf, sizeof buf); }},
        {"Int as string", [&] { reg.ReadString("Int"); }},
        {"Int as date-time", [&] { reg.ReadDateTime("Int"); }},
        {"Int as binary", [&] { reg.ReadBinaryData("Int", buf, sizeof buf); }},
        {"Bin4 as integer", [&] { reg.ReadInteger("Bin4"); }},
        {"Bin4 as string", [&] { reg.ReadString("Bin4"); }},
        {"Bin4 as date-time, too short", [&] { reg.ReadDateTime("Bin4"); }},
        {"Bin20 into 16 bytes", [&] { reg.ReadBinaryData("Bin20", buf, sizeof buf); }},
        {"Exp as integer", [&] { reg.ReadInteger("Exp"); }},
    };
    for (const Case& c : cases)
        EXPECT_THROW(c.read(), ERegistryException) << c.what;

    // An expandable string still counts as a string for ReadString, so the refusal above concerns
    // reading it as an integer.
    EXPECT_EQ(reg.ReadString("Exp"), "x");
    unsigned char big[20];
    // With enough room the same value reads in full, so the earlier error came from the buffer
    // size.
    EXPECT_EQ(reg.ReadBinaryData("Bin20", big, sizeof big), 20);
    EXPECT_EQ(big[16], 17);
}

TEST_F(TRegistryTest, AnyNonZeroIntegerReadsAsTrue) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kRoot, true));
    // 1 << 30 has zeros in its low 30 bits, so a test of only the lowest bit or byte would wrongly
    // give false.
    for (int stored : {2, -1, 1 << 30}) {
        reg.WriteInteger("Flag", stored);
        EXPECT_TRUE(reg.ReadBool("Flag")) << stored;
    }
    reg.WriteInteger("Flag", 0);
    EXPECT_FALSE(reg.ReadBool("Flag"));
    reg.WriteBool("Flag", true);
    // WriteBool stores true as 1, whatever other non-zero numbers ReadBool accepts.
    EXPECT_EQ(reg.ReadInteger("Flag"), 1);
}

TEST_F(TRegistryTest, NamesMatchWithoutCaseAndKeepTheirFirstCase) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kRoot + "\\FieldDefaults\\String", true));
        reg.WriteString("controlClass", "TDBEdit");
    }
    {
        TRegistry reg;
        // The create flag is off, so this succeeds only by matching the existing keys in spite of
        // the different case.
        ASSERT_TRUE(
            reg.OpenKey("\\SOFTWARE\\vozuz zezovo's SOFT\\zivuzed\\fielddefaults\\STRING", false));
        EXPECT_EQ(reg.ReadString("CONTROLCLASS"), "TDBEdit");
        // Writing under another spelling replaces the data of the existing value. It neither adds
        // a second value nor changes the stored name.
        reg.WriteString("CONTROLCLASS", "TDBMemo");
        EXPECT_THAT(reg.GetValueNames(), ElementsAre("controlClass"));
        ASSERT_TRUE(reg.OpenKey("sub", true));
        ASSERT_TRUE(reg.OpenKey(kRoot + "\\FIELDDEFAULTS", false));
        EXPECT_THAT(reg.GetKeyNames(), ElementsAre("String"));
        // The path is relative to FieldDefaults, opened two lines up, and each of its parts is
        // matched without case.
        EXPECT_TRUE(reg.KeyExists("string\\SUB"));
    }
    ReopenFromDisk();
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kRoot + "\\FieldDefaults\\String", false));
    EXPECT_EQ(reg.ReadString("controlclass"), "TDBMemo");
    std::string text = ReadText(StorePath);
    // The spelling given at creation must be the one on disk too, for the keys as well as the
    // value.
    EXPECT_THAT(text,
                HasSubstr("\\Zivuzed\\FieldDefaults\\String]\r\n\"controlClass\"=\"TDBMemo\""));
    EXPECT_THAT(text, HasSubstr("\\Zivuzed\\FieldDefaults\\String\\sub]"));
    EXPECT_THAT(text, Not(HasSubstr("CONTROLCLASS")));
}

TEST_F(TRegistryTest, DeleteKeyTakesItsSubkeys) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kRoot + "\\FieldDefaults\\Memo\\Deeper", true));
    reg.WriteInteger("x", 1);
    ASSERT_TRUE(reg.OpenKey(kRoot + "\\FieldDefaults\\Memo", false));
    reg.WriteString("controlClass", "TDBMemo");
    ASSERT_TRUE(reg.OpenKey(kRoot + "\\FieldDefaults\\String", true));
    // No key is open from here on, so the calls below depend on their rooted paths.
    reg.CloseKey();

    // The key is found in spite of its lower-case spelling. Deeper need not be removed first, as
    // it goes with its parent.
    EXPECT_TRUE(reg.DeleteKey(kRoot + "\\fielddefaults\\memo"));
    EXPECT_FALSE(reg.KeyExists(kRoot + "\\FieldDefaults\\Memo"));
    EXPECT_FALSE(reg.KeyExists(kRoot + "\\FieldDefaults\\Memo\\Deeper"));
    EXPECT_TRUE(reg.KeyExists(kRoot + "\\FieldDefaults\\String"));
    // The search word also occurs in the value data "TDBMemo", so this shows that the key's values
    // have left the file along with its name.
    EXPECT_THAT(ReadText(StorePath), Not(HasSubstr("Memo")));

    // Deleting what is already gone gives false and raises nothing. The root key itself cannot be
    // deleted and gives the same answer.
    EXPECT_FALSE(reg.DeleteKey(kRoot + "\\FieldDefaults\\Memo"));
    EXPECT_FALSE(reg.DeleteKey("\\"));
    ASSERT_TRUE(reg.OpenKey(kRoot + "\\FieldDefaults", false));
    // A name without a leading backslash is looked up below the open key, here FieldDefaults.
    EXPECT_TRUE(reg.DeleteKey("String"));
    EXPECT_THAT(reg.GetKeyNames(), ElementsAre());
}

TEST_F(TRegistryTest, PathsAreRelativeToTheOpenKeyUnlessRooted) {
    TRegistry reg;
    EXPECT_EQ(reg.RootKey(), HKEY_CURRENT_USER);
    EXPECT_EQ(reg.CurrentPath(), "");
    ASSERT_TRUE(reg.OpenKey(kRoot, true));
    EXPECT_EQ(reg.CurrentPath(), "Software\\Vozuz Zezovo's soft\\Zivuzed");
    ASSERT_TRUE(reg.OpenKey("Position", true));
    EXPECT_EQ(reg.CurrentPath(), "Software\\Vozuz Zezovo's soft\\Zivuzed\\Position");
    reg.WriteInteger("Top", 10);

    // A failed open leaves the previous key current, so the reads that follow still find Top under
    // Position.
    EXPECT_FALSE(reg.OpenKey("Missing", false));
    EXPECT_EQ(reg.CurrentPath(), "Software\\Vozuz Zezovo's soft\\Zivuzed\\Position");
    EXPECT_EQ(reg.ReadInteger("Top"), 10);
    EXPECT_FALSE(reg.KeyExists("Missing"));
    EXPECT_TRUE(reg.KeyExists(kRoot));
    EXPECT_FALSE(reg.KeyExists("Software")); // relative: below Position

    ASSERT_TRUE(reg.OpenKey("\\Software", false));
    EXPECT_EQ(reg.CurrentPath(), "Software");
    EXPECT_TRUE(reg.HasSubKeys());
    reg.CloseKey();
    EXPECT_EQ(reg.CurrentPath(), "");
    // After CloseKey a write goes to the root key itself, which then has a value and so gets a
    // line of its own in the file.
    reg.WriteString("AtRoot", "r");
    EXPECT_THAT(ReadText(StorePath), HasSubstr("[HKEY_CURRENT_USER]\r\n\"AtRoot\"=\"r\"\r\n"));
}

TEST_F(TRegistryTest, ReadOnlyKeyRefusesWrites) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kRoot + "\\LabelOptions", true));
        reg.WriteString("LabelControl", "TLabel");
    }
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKeyReadOnly(kRoot + "\\Missing"));
    ASSERT_TRUE(reg.OpenKeyReadOnly(kRoot + "\\LabelOptions"));
    EXPECT_EQ(reg.ReadString("LabelControl"), "TLabel");
    // A refused write raises an error while a refused DeleteValue returns false, so a caller that
    // ignores the result does not notice the latter.
    EXPECT_THROW(reg.WriteString("LabelControl", "TStaticText"), ERegistryException);
    EXPECT_FALSE(reg.DeleteValue("LabelControl"));
    EXPECT_EQ(reg.ReadString("LabelControl"), "TLabel");
    // Opening the same key again in the ordinary way restores write access on the same object.
    ASSERT_TRUE(reg.OpenKey(kRoot + "\\LabelOptions", false));
    EXPECT_TRUE(reg.DeleteValue("LabelControl"));
    // Here false means that the value no longer exists; on the read-only key above it meant that
    // the deletion was refused, with the value still in place.
    EXPECT_FALSE(reg.DeleteValue("LabelControl"));
}

TEST_F(TRegistryTest, AKeyDeletedWhileOpenReadsEmptyAndRefusesWrites) {
    TRegistry holder;
    ASSERT_TRUE(holder.OpenKey(kRoot + "\\Position", true));
    holder.WriteInteger("Top", 1);
    {
        TRegistry other;
        // The second object shares the store with the first, so holder is left with an open key
        // that has been removed beneath it.
        ASSERT_TRUE(other.DeleteKey(kRoot + "\\Position"));
    }
    EXPECT_FALSE(holder.ValueExists("Top"));
    // Writing must fail and not quietly bring the deleted key back, which the KeyExists call below
    // confirms.
    EXPECT_THROW(holder.WriteInteger("Top", 2), ERegistryException);
    EXPECT_FALSE(holder.KeyExists(kRoot + "\\Position"));
}

TEST_F(TRegistryTest, NamesWithLineBreaksAreRefused) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kRoot, true));
    // Keys and value names each have to fit on one line of the file. The write raises an error,
    // whereas OpenKey reports a bad key name by returning false.
    EXPECT_THROW(reg.WriteString("two\nlines", "x"), ERegistryException);
    EXPECT_FALSE(reg.OpenKey("two\r\nlines", true));
    // The refused open must not have created a key, not even in part.
    EXPECT_THAT(reg.GetKeyNames(), ElementsAre());
}

TEST_F(TRegistryTest, KeysDeeperThanTheLimitAreNeitherCreatedNorRead) {
    std::string deep;
    // The result starts with a backslash and so counts from the root key, reaching the greatest
    // depth allowed.
    for (int i = 0; i < kMaxRegKeyDepth; ++i)
        deep += "\\k";
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(deep, true));
        reg.WriteString("v", "1");
        // The limit applies to the full depth from the root key, so one more level is refused both
        // as a relative path and as a complete one.
        EXPECT_FALSE(reg.OpenKey("k", true));
        EXPECT_FALSE(reg.OpenKey(deep + "\\k", true));
        // CurrentPath has no leading backslash, hence substr(1). The two failed opens have left
        // the deepest key current.
        EXPECT_EQ(reg.CurrentPath(), deep.substr(1));
        EXPECT_EQ(reg.ReadString("v"), "1");
    }
    const std::string written = ReadText(StorePath);
    EXPECT_EQ(written.find("[HKEY_CURRENT_USER]"), std::string::npos);
    EXPECT_THAT(written, HasSubstr("[HKEY_CURRENT_USER" + deep + "]\r\n\"v\"=\"1\"\r\n"));
    // With a limit of 512 the bound is 1224 characters and the file takes 1096. A line for each
    // ancestor would need more than 262000.
    EXPECT_LT(written.size(), 2u * kMaxRegKeyDepth + 200u); // the path once, not each ancestor's

    // A deeper key in the file: every call reports the file and the line, and nothing is written.
    const std::string bad = written + "[HKEY_CURRENT_USER" + deep + "\\k\\k]\r\n";
    WriteText(StorePath, bad);
    TRegistry reg;
    // The second attempt must fail like the first: a store that could not be read may not pass for
    // an empty one afterwards.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            // The create flag is on, so a store that went on after the parse error could replace
            // the file's content here.
            reg.OpenKey("\\Software", true);
            ADD_FAILURE() << "a store with too deep a key was used";
        } catch (const ERegistryException& e) {
            EXPECT_THAT(e.what(), HasSubstr(StorePath + "', line 6: the key lies more than 512 "
                                                        "levels below its root key"));
        }
    }
    // The unreadable file must stay as it was, byte for byte, so that its data can still be
    // rescued by hand.
    EXPECT_EQ(ReadText(StorePath), bad);
}

TEST_F(TRegistryTest, ReadsLeaveAMissingStoreAlone) {
    // Neither the file nor the folders above it exist yet.
    UseStore(Dir + "/not/yet/user.reg");
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKey(kRoot, false));
    EXPECT_FALSE(reg.KeyExists(kRoot));
    EXPECT_FALSE(reg.DeleteKey(kRoot));
    EXPECT_EQ(reg.ReadString("ComboText"), "");
    // Not even the first folder may appear as a result of reads and a deletion that found nothing.
    EXPECT_FALSE(std::filesystem::exists(Dir + "/not"));

    ASSERT_TRUE(reg.OpenKey(kRoot, true));
    reg.WriteString("ComboText", "Default");
    // Creating the key and writing to it makes the missing folders as well as the file.
    EXPECT_TRUE(std::filesystem::is_regular_file(Dir + "/not/yet/user.reg"));
}

TEST_F(TRegistryTest, TextAndNamesSurviveTheFileUnchanged) {
    // Texts that could be mistaken for syntax: a backslash right before the closing quote, a key
    // line, a comment, an equals sign. The empty name and "@" are two different values, so the
    // second must stay in quotes in the file. The last name is split into two literals because a
    // hex escape takes in all hex digits that follow, and the "be" of "ber" would be read as part
    // of it.
    const std::vector<std::pair<std::string, std::string>> values = {
        {"Path", "C:\\Program Files\\Zivuzed\\"},
        {"Quote", "say \"hi\""},
        {"Escapes", "\\\"\\\\\"\""},
        {"ComboText", "Default\r\nTDBEdit\r\nTDBMemo\r\n"},
        {"LF", "one\ntwo"},
        {"Tab", "a\tb"},
        {"Unicode", "Z\xC3\xBCrich \xE2\x9C\x93 \xF0\x9D\x84\x9E"},
        {"Empty", ""},
        {"Comment", "; not a comment"},
        {"Key", "[HKEY_CURRENT_USER\\Software]"},
        {"", "the default value"},
        {"@", "a value named @"},
        {"back\\slash", "name with a backslash"},
        {"q\"uote", "name with a quote"},
        {"=", "name that is an equals sign"},
        {"\xC3\x9C"
         "ber",
         "non-ASCII name"},
    };
    {
        TRegistry reg;
        // The key name holds a closing bracket, quotes and an equals sign, so the parser may not
        // end a key at the first bracket it meets.
        ASSERT_TRUE(reg.OpenKey(kRoot + "\\Odd [key] = \"name\"", true));
        for (const auto& [name, text] : values)
            reg.WriteString(name, text);
    }
    ReopenFromDisk();
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kRoot + "\\Odd [key] = \"name\"", false));
    for (const auto& [name, text] : values)
        EXPECT_EQ(reg.ReadString(name), text) << "value '" << name << "'";
    // The count shows that no two names were merged and that no stray value came from misread
    // text.
    EXPECT_EQ(reg.GetValueNames().size(), values.size());
    // The size is counted in UTF-8 bytes: 7 for the first word, 3 for the check mark, 4 for the
    // last character, 2 spaces and the terminator make 17.
    EXPECT_EQ(reg.GetDataSize("Unicode"), 17);
    // Each backslash is doubled, the last one too; otherwise it would escape the closing quote and
    // the string would run on.
    EXPECT_THAT(ReadText(StorePath),
                HasSubstr("\"Path\"=\"C:\\\\Program Files\\\\Zivuzed\\\\\"\r\n"));
}

} // namespace
