// The store's file format: exports from Windows, the older REGEDIT4 syntax, what is kept as read,
// line wrapping, and parse errors.

#include "platform/registry/regfile.h"
#include "platform/registry/registry.h"
#include "platform/rtl/exceptions.h"
#include "regtestenv.h"

#include <gmock/gmock.h>

#include <cstring>
#include <sstream>

using ::testing::HasSubstr;

namespace {

// Feeds hand-written registry text to the store and to ParseRegFile, and checks what comes back
// through TRegistry or straight from the key tree. The fixture tests write a file at StorePath
// first and then open it, so a read there covers decoding, parsing and lookup together. The
// RegFileParse and RegFileFormat tests work in memory: ParseRegFile turns text into a tree of
// RegKey nodes, and FormatRegFile turns such a tree into text. Several tests write, reopen and
// read again, since what the writer puts out must be accepted by the parser. This path starts with
// a backslash, so it is taken from the root key whichever key is open.
const std::string kRoot = "\\Software\\Vozuz Zezovo's soft\\Zivuzed";

// What regedit writes: a byte-order mark, then UTF-16LE.
std::string AsUtf16File(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    // UTF-16LE puts the low byte first: U+00EB becomes EB 00, and a plain 'W' becomes 57 00.
    // Splitting by hand gives the same bytes on a machine of either byte order.
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

// An export of the add-in's settings as regedit on Windows writes it, with a few other types.
const char16_t kWindowsExport[] =
    u"Windows Registry Editor Version 5.00\r\n"
    u"\r\n"
    u"[HKEY_CURRENT_USER\\Software\\Vozuz Zezovo's soft\\Zivuzed]\r\n"
    u"\"CTRL_FH_SPACE\"=dword:0000001e\r\n"
    u"\"B\"=dword:00000004\r\n"
    u"\"A\"=\"1\"\r\n"
    u"\"LookingForUpdates\"=dword:00000001\r\n"
    u"\"NewsDate\"=hex:00,00,00,00,00,00,f8,3f\r\n"
    u"\"UserName\"=\"Zo\u00eb \u00c5str\u00f6m\"\r\n"
    u"\"ComboText\"=hex(1):44,00,65,00,66,00,61,00,75,00,6c,00,74,00,0d,00,0a,00,54,00,44,\\\r\n"
    u"  00,42,00,45,00,64,00,69,00,74,00,00,00\r\n"
    u"\r\n"
    u"[HKEY_CURRENT_USER\\Software\\Vozuz Zezovo's soft\\Zivuzed\\FieldDefaults]\r\n"
    u"\r\n"
    u"[HKEY_CURRENT_USER\\Software\\Vozuz Zezovo's soft\\Zivuzed\\FieldDefaults\\String]\r\n"
    u"\"controlClass\"=\"TDBEdit\"\r\n"
    u"\"LookupClass\"=\"TDBLookupComboBox\"\r\n"
    u"\"DefSize\"=hex:02,00,00,00,14,00,00,00,00,00,00,00,01,00,00,00\r\n"
    u"\r\n"
    u"[HKEY_CURRENT_USER\\Software\\Vozuz Zezovo's soft\\Zivuzed\\LabelOptions]\r\n"
    u"@=\"the default value\"\r\n"
    u"\"LabelControl\"=\"TLabel\"\r\n"
    u"\"Path\"=\"C:\\\\Program Files\\\\Zivuzed\"\r\n"
    u"\"Quoted\"=\"say \\\"hi\\\"\"\r\n"
    u"\"Expand\"=hex(2):25,00,55,00,53,00,45,00,52,00,50,00,52,00,4f,00,46,00,49,00,4c,00,\\\r\n"
    u"  45,00,25,00,00,00\r\n"
    u"\"Multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
    u"\"Quad\"=hex(b):01,02,03,04,05,06,07,08\r\n"
    u"\"None\"=hex(0):\r\n"
    u"\r\n";

// StorePath, WriteText, ReadText and ReopenFromDisk come from the base fixture. The tests declared
// with plain TEST need none of them because they never touch a store file.
class RegFileTest : public RegistryTest {};

TEST_F(RegFileTest, AWindowsExportReads) {
    WriteText(StorePath, AsUtf16File(kWindowsExport));
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kRoot, false));
    // The digits after dword: are hexadecimal, so 0000001e is 30.
    EXPECT_EQ(reg.ReadInteger("CTRL_FH_SPACE"), 30);
    EXPECT_EQ(reg.ReadInteger("B"), 4);
    EXPECT_EQ(reg.ReadString("A"), "1");
    EXPECT_TRUE(reg.ReadBool("LookingForUpdates"));
    // A date-time is the eight bytes of a double, lowest byte first: 00 00 00 00 00 00 f8 3f is
    // 0x3FF8000000000000, which is exactly 1.5, so comparing with == is sound.
    EXPECT_EQ(reg.ReadDateTime("NewsDate"), 1.5);
    // The file holds UTF-16 but strings are handed out as UTF-8, so the single unit 00EB arrives
    // as the two bytes C3 AB.
    EXPECT_EQ(reg.ReadString("UserName"), "Zo\xC3\xAB \xC3\x85str\xC3\xB6m");
    // hex(1) is an ordinary string spelled as UTF-16LE bytes, the form used here because the text
    // contains a line break. The backslash at the end of the line joins the next one to it, and
    // the closing 00,00 is the terminator, which is not part of the result.
    EXPECT_EQ(reg.ReadString("ComboText"), "Default\r\nTDBEdit");
    EXPECT_EQ(reg.GetDataType("ComboText"), rdString);

    // Without a leading backslash the path is followed from the key already open, here kRoot.
    ASSERT_TRUE(reg.OpenKey("FieldDefaults\\String", false));
    EXPECT_EQ(reg.ReadString("controlClass"), "TDBEdit");
    unsigned char block[16] = {};
    // The three bytes checked below are the low bytes of little-endian 32-bit fields, and hex 14
    // at offset 4 is 20.
    ASSERT_EQ(reg.ReadBinaryData("DefSize", block, sizeof block), 16);
    EXPECT_EQ(block[0], 2);
    EXPECT_EQ(block[4], 20);
    EXPECT_EQ(block[12], 1);

    ASSERT_TRUE(reg.OpenKey(kRoot + "\\LabelOptions", false));
    // The empty name stands for the key's default value, which the file writes as @ without
    // quotes.
    EXPECT_EQ(reg.ReadString(""), "the default value");
    EXPECT_EQ(reg.ReadString("LabelControl"), "TLabel");
    EXPECT_EQ(reg.ReadString("Path"), "C:\\Program Files\\Zivuzed");
    EXPECT_EQ(reg.ReadString("Quoted"), "say \"hi\"");
    // The variable reference comes back as written; reading does not expand it.
    EXPECT_EQ(reg.ReadString("Expand"), "%USERPROFILE%");
    EXPECT_EQ(reg.GetDataType("Expand"), rdExpandString);
    // A type outside the known ones is still loaded with its bytes. Its size can be asked for, but
    // reading it as a string raises an error and does not return raw data.
    EXPECT_EQ(reg.GetDataType("Multi"), rdUnknown);
    EXPECT_EQ(reg.GetDataSize("Quad"), 8);
    EXPECT_THROW(reg.ReadString("Quad"), ERegistryException);
}

TEST_F(RegFileTest, AWriteKeepsTypesItDoesNotKnowAsRead) {
    WriteText(StorePath, AsUtf16File(kWindowsExport));
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kRoot, false));
        // One added value makes the store write its file anew, so values this code cannot
        // interpret have to pass through the tree and come out again with their type number and
        // bytes.
        reg.WriteInteger("CTRL_H_SPACE", 5);
    }
    std::string text = ReadText(StorePath);
    // The input began with a byte-order mark in UTF-16. The output begins directly with the
    // header, one byte per character.
    EXPECT_TRUE(text.starts_with("Windows Registry Editor Version 5.00\r\n")) << "now UTF-8";
    // The patterns start and end with a line break, so they match whole lines and would not accept
    // extra bytes at the end of a value.
    EXPECT_THAT(text, HasSubstr("\r\n\"Multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"));
    EXPECT_THAT(text, HasSubstr("\r\n\"Quad\"=hex(b):01,02,03,04,05,06,07,08\r\n"));
    EXPECT_THAT(text, HasSubstr("\r\n\"None\"=hex(0):\r\n"));
    EXPECT_THAT(text, HasSubstr("\r\n\"CTRL_H_SPACE\"=dword:00000005\r\n"));

    ReopenFromDisk();
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kRoot, false));
    // The rewritten file must give the same texts as the UTF-16 one, including the string with a
    // line break and the non-ASCII name.
    EXPECT_EQ(reg.ReadString("ComboText"), "Default\r\nTDBEdit");
    EXPECT_EQ(reg.ReadString("UserName"), "Zo\xC3\xAB \xC3\x85str\xC3\xB6m");
    ASSERT_TRUE(reg.OpenKey("LabelOptions", false));
    EXPECT_EQ(reg.ReadString("Expand"), "%USERPROFILE%");
}

TEST_F(RegFileTest, TheOlderSyntaxReads) {
    // REGEDIT4 writes string types in hex as 8-bit text, and LF line ends are read alike.
    WriteText(StorePath, "REGEDIT4\n"
                         "\n"
                         "[HKEY_CURRENT_USER\\Software\\Vozuz Zezovo's soft\\Zivuzed]\n"
                         "\"CTRL_W_SPACE\"=dword:00000005\n"
                         "\"Expand\"=hex(2):25,54,45,4d,50,25,00\n"
                         "; a comment line\n"
                         "\"LabelControl\"=\"TLabel\"\n");
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kRoot, false));
    EXPECT_EQ(reg.ReadInteger("CTRL_W_SPACE"), 5);
    // The header decides how hex(2) is read. Here 25,54,45,4d,50,25,00 is one byte per character,
    // "%TEMP%" and its terminator; under the version 5 header the same kind of value is read in
    // byte pairs.
    EXPECT_EQ(reg.ReadString("Expand"), "%TEMP%");
    // This value follows the comment line, so it is found only if the parser skips that line and
    // goes on.
    EXPECT_EQ(reg.ReadString("LabelControl"), "TLabel");
}

TEST_F(RegFileTest, AStringWrittenOverSeveralLinesKeepsItsLineBreaks) {
    WriteText(StorePath, "Windows Registry Editor Version 5.00\r\n\r\n"
                         "[HKEY_CURRENT_USER\\Software\\Vozuz Zezovo's soft\\Zivuzed]\r\n"
                         "\"ComboText\"=\"Default\r\n"
                         "TDBEdit\r\n"
                         "\"\r\n"
                         "\"A\"=\"1\"\r\n");
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kRoot, false));
    // The closing quote stands on a line of its own, so the break before it belongs to the value
    // and the text ends in CR LF.
    EXPECT_EQ(reg.ReadString("ComboText"), "Default\r\nTDBEdit\r\n");
    // Shows that the parser picks up again at the right place after a string spanning three lines.
    EXPECT_EQ(reg.ReadString("A"), "1");
}

TEST_F(RegFileTest, DeletionsOfAnImportFileApply) {
    // Entries take effect in file order: "dropped" is set and then removed by =-, and the last
    // line removes Gone, which exists by then, together with Deep below it.
    WriteText(StorePath, "Windows Registry Editor Version 5.00\r\n\r\n"
                         "[HKEY_CURRENT_USER\\Software\\Z\\Gone\\Deep]\r\n"
                         "\"x\"=dword:00000001\r\n"
                         "[HKEY_CURRENT_USER\\Software\\Z]\r\n"
                         "\"kept\"=\"1\"\r\n"
                         "\"dropped\"=\"1\"\r\n"
                         "\"dropped\"=-\r\n"
                         "[-HKEY_CURRENT_USER\\Software\\Z\\Gone]\r\n");
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Z", false));
    EXPECT_FALSE(reg.HasSubKeys());
    EXPECT_EQ(reg.GetValueNames(), std::vector<std::string>{"kept"});
}

TEST_F(RegFileTest, ABlankFileIsAnEmptyRegistry) {
    // White space alone needs no header line and raises no error, unlike other text without a
    // valid header.
    WriteText(StorePath, "\r\n  \r\n");
    TRegistry reg;
    EXPECT_FALSE(reg.KeyExists("\\Software"));
    ASSERT_TRUE(reg.OpenKey(kRoot, true));
    reg.WriteString("A", "1");
    EXPECT_THAT(ReadText(StorePath), HasSubstr("\"A\"=\"1\""));
}

TEST_F(RegFileTest, LongBinaryDataWrapsWithinEightyColumns) {
    std::string bytes;
    // Since 7 is odd, the first 256 products taken modulo 256 are all different, so the data holds
    // each byte value at least once, zero and the values above 127 included.
    for (int i = 0; i < 300; ++i)
        bytes += static_cast<char>(i * 7);
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kRoot, true));
        reg.WriteBinaryData("Blob", bytes.data(), static_cast<int>(bytes.size()));
        // Quoted as it stands, this text would make lines of over 200 characters and break the
        // limit checked below, so it has to be stored in the wrapped hex form.
        reg.WriteString("Long", std::string(200, 'x') + "\n" + std::string(200, 'y'));
    }
    std::istringstream lines(ReadText(StorePath));
    int continued = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("  "))
            ++continued;
        // getline removes the LF but leaves the CR, so 80 columns show up as 81 characters.
        EXPECT_LE(line.size(), 81u) << line; // with the CR
    }
    // Guards against a pass without wrapping. At three characters a byte, the 300 bytes alone take
    // about 900 characters, or some twelve lines.
    EXPECT_GT(continued, 10);

    ReopenFromDisk();
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kRoot, false));
    std::string back(300, '\0');
    ASSERT_EQ(reg.ReadBinaryData("Blob", back.data(), 300), 300);
    // Joining the wrapped lines must neither lose nor repeat a byte at the seams.
    EXPECT_EQ(back, bytes);
    EXPECT_EQ(reg.ReadString("Long"), std::string(200, 'x') + "\n" + std::string(200, 'y'));
}

TEST(RegFileParse, ErrorsNameTheFileAndTheLine) {
    const std::string header = "Windows Registry Editor Version 5.00\r\n\r\n";
    const std::string key = "[HKEY_CURRENT_USER\\Software\\Z]\r\n";
    struct Case {
        std::string text;
        int line;
    };
    const Case cases[] = {
        {"\r\nRegistry Editor 5\r\n", 2},
        {header + "\"a\"=\"1\"\r\n", 3},
        {header + key + "\"a\"=dword:1234567890\r\n", 4},
        {header + key + "\"a\"=dword:xyz\r\n", 4},
        {header + key + "\"a\"=\"unterminated\r\n", 4},
        {header + key + "\"a\"=\"bad \\n escape\"\r\n", 4},
        {header + key + "\"a\"=\"1\" trailing\r\n", 4},
        {header + key + "\"a\"=hex:01,zz\r\n", 4},
        {header + key + "\"a\"=hex:01,\r\n", 4},
        {header + key + "\"a\"=hex:01,100\r\n", 4},
        {header + key + "\"a\"=hex(q):01\r\n", 4},
        {header + key + "\"b\"=\"1\"\r\n\"a\"=hex:01,02,\\\r\n", 5},
        {header + key + "\"a\"=float:1.5\r\n", 4},
        {header + key + "\"a\" \"1\"\r\n", 4},
        {header + key + "\"a\r\n", 4},
        {header + "[HKEY_NOWHERE\\Software]\r\n", 3},
        {header + "[HKEY_CURRENT_USER\\Software\r\n", 3},
        {header + "[\\\\]\r\n", 3},
        {header + key + "a=1\r\n", 4},
        {header + "[-HKEY_CURRENT_USER\\Software\\Z]\r\n\"a\"=\"1\"\r\n", 4},
    };
    for (const Case& c : cases) {
        try {
            // The text is passed in directly, so the path serves as the name to be quoted in the
            // message.
            ParseRegFile(c.text, "/some/where/user.reg");
            // ADD_FAILURE does not leave the test, so the remaining cases still run and a single
            // run shows each one that wrongly parsed.
            ADD_FAILURE() << "parsed: " << c.text;
        } catch (const ERegistryException& e) {
            EXPECT_THAT(e.what(), HasSubstr("/some/where/user.reg"));
            EXPECT_THAT(e.what(), HasSubstr("line " + std::to_string(c.line) + ":"))
                << "for: " << c.text;
        }
    }
}

TEST(RegFileParse, HivesAndRepeatedKeysMerge) {
    auto root = ParseRegFile("Windows Registry Editor Version 5.00\n\n"
                             "[hkey_current_user\\Software\\Z]\n\"a\"=\"1\"\n"
                             "[HKCU\\SOFTWARE\\z]\n\"A\"=\"2\"\n\"b\"=dword:00000003\n"
                             "[HKEY_LOCAL_MACHINE\\Software]\n",
                             "user.reg");
    // hkey_current_user and HKCU lead to the same hive, which leaves two at the top: that one and
    // HKEY_LOCAL_MACHINE.
    ASSERT_EQ(root->SubKeys.size(), 2u);
    const RegKey* z = root->Find("HKEY_CURRENT_USER")->Find("Software")->Find("Z");
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->Values.size(), 2u);
    // "A" in the second block is the same value as "a" in the first. The first spelling stays as
    // the name while the later data wins, giving "a" with "2".
    EXPECT_EQ(z->Values.find("a")->first, "a");
    EXPECT_EQ(z->Values.find("a")->second.Data, "2");
    // Other hives stay in the file.
    EXPECT_THAT(FormatRegFile(*root), HasSubstr("\r\n[HKEY_LOCAL_MACHINE\\Software]\r\n"));
    // The hive is written under its full upper-case name although the input used lower case and
    // the short form. The keys below keep the spelling they were first given.
    EXPECT_THAT(FormatRegFile(*root), HasSubstr("\r\n[HKEY_CURRENT_USER\\Software\\Z]\r\n"));
}

// "[HKEY_CURRENT_USER\k\k...]" with depth names below the hive.
std::string DeepPath(int depth) {
    // The hive is not counted in the depth: DeepPath(2) gives HKEY_CURRENT_USER\k\k.
    std::string path = "HKEY_CURRENT_USER";
    for (int i = 0; i < depth; ++i)
        path += "\\k";
    return path;
}

RegKey& DeepChain(RegKey& root, int depth) {
    // Walks with a pointer because a reference cannot be moved on to the child. Ensure adds a
    // missing key and returns it, so the result is the deepest key, still owned by root and valid
    // only as long as root is.
    RegKey* key = &root.Ensure("HKEY_CURRENT_USER");
    for (int i = 0; i < depth; ++i)
        key = &key->Ensure("k");
    return *key;
}

size_t CountOf(const std::string& text, std::string_view what) {
    size_t n = 0;
    // The search resumes one character after the last hit, so overlapping matches count
    // separately: "aa" is found twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(RegFileParse, AKeyDeeperThanTheLimitRefusesTheFileWithItsLine) {
    const std::string header = "Windows Registry Editor Version 5.00\r\n\r\n";
    // A key exactly at the limit must still load; the refusal starts one level further down.
    const std::string allowed = header + "[" + DeepPath(kMaxRegKeyDepth) + "]\r\n\"a\"=\"1\"\r\n";
    auto root = ParseRegFile(allowed, "user.reg");
    const RegKey* key = root->Find("HKEY_CURRENT_USER");
    // The null check ends the walk at the first missing level, and the assertion below then
    // reports it.
    for (int i = 0; key && i < kMaxRegKeyDepth; ++i)
        key = key->Find("k");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->Values.at("a").Data, "1");

    // A deletion of such a key deletes nothing: it stops at the first key that does not exist.
    for (int depth : {kMaxRegKeyDepth + 1, 100000}) {
        const std::string text =
            header + "[HKEY_CURRENT_USER\\Software]\r\n\r\n[" + DeepPath(depth) + "]\r\n";
        try {
            ParseRegFile(text, "/some/where/user.reg");
            ADD_FAILURE() << "a key of " << depth << " levels parsed";
        } catch (const ERegistryException& e) {
            EXPECT_THAT(e.what(), HasSubstr("/some/where/user.reg', line 5:"));
            // The number is spelled out here while the paths are built from kMaxRegKeyDepth, so a
            // changed limit has to be carried into this text as well.
            EXPECT_THAT(e.what(), HasSubstr("more than 512 levels"));
        }
    }
}

TEST(RegFileFormat, EachKeyIsWrittenOnceAndOnlyWhereItIsNeeded) {
    RegKey root;
    RegKey& software = root.Ensure("HKEY_CURRENT_USER").Ensure("Software");
    software.Ensure("Empty"); // a leaf: needs its line
    software.Ensure("Vendor").Ensure("App").Values["v"] = {REG_SZ, "1", true}; // parents implied
    software.Values["s"] = {REG_SZ, "2", true}; // values and subkeys: needs its line
    DeepChain(root, kMaxRegKeyDepth).Values["deep"] = {REG_SZ, "3", true};

    const std::string text = FormatRegFile(root);
    // The k chain comes before Software although it was added last: siblings are ordered without
    // regard to case. By plain character codes 'S' (53 hex) would precede 'k' (6b hex). The hive
    // and Vendor get no line, as longer paths imply them.
    EXPECT_EQ(text, "Windows Registry Editor Version 5.00\r\n\r\n[" + DeepPath(kMaxRegKeyDepth) +
                        "]\r\n\"deep\"=\"3\"\r\n\r\n"
                        "[HKEY_CURRENT_USER\\Software]\r\n\"s\"=\"2\"\r\n\r\n"
                        "[HKEY_CURRENT_USER\\Software\\Empty]\r\n\r\n"
                        "[HKEY_CURRENT_USER\\Software\\Vendor\\App]\r\n\"v\"=\"1\"\r\n\r\n");
    // With a line for each level of the chain this would be 512.
    EXPECT_EQ(CountOf(text, "[HKEY_CURRENT_USER\\k"), 1u);

    // The same tree back, implied keys included.
    auto back = ParseRegFile(text, "user.reg");
    // Parsing creates the implied keys again, so a second pass through the writer must give
    // identical text.
    EXPECT_EQ(FormatRegFile(*back), text);
    const RegKey* vendor = back->Find("HKEY_CURRENT_USER")->Find("Software")->Find("Vendor");
    ASSERT_NE(vendor, nullptr);
    EXPECT_TRUE(vendor->Values.empty());
    EXPECT_NE(vendor->Find("App"), nullptr);
    // An empty hive keeps its line.
    RegKey bare;
    bare.Ensure("HKEY_LOCAL_MACHINE");
    EXPECT_THAT(FormatRegFile(bare), HasSubstr("\r\n[HKEY_LOCAL_MACHINE]\r\n"));
}

TEST(RegFileFormat, AKeyFarDeeperThanAFileMayHoldIsWrittenAndFreedWithoutRecursion) {
    // Too deep to read back, but a tree built in memory may be so deep: its writer and its
    // destructor must not exhaust the stack.
    constexpr int depth = 100000;
    auto root = std::make_unique<RegKey>();
    // The data is four raw zero bytes. They need the count constructor, since a literal of NULs
    // would be cut at the first one and leave the string empty.
    DeepChain(*root, depth).Values["v"] = {REG_DWORD, std::string(4, '\0'), false};
    const std::string text = FormatRegFile(*root);
    // Besides needing no recursion, the path must be written once. A line for each of the 100000
    // levels would add up to about ten thousand million characters.
    EXPECT_EQ(CountOf(text, "["), 1u);
    EXPECT_THAT(text, HasSubstr(DeepPath(depth) + "]\r\n\"v\"=dword:00000000\r\n"));
    // Frees the chain as a step of its own, after the text checks, so a stack overflow in the
    // destructor can be told from one in the writer.
    root.reset();
}

} // namespace
