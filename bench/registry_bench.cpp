// Reading the add-in's settings as the add-in does (a registry object per read, the key opened by
// its full path) from a store holding only its values and from one holding 10,000 other values
// as well. The two should cost about the same: the store is parsed once, not for every call.

#include "platform/registry/regfile.h"
#include "platform/registry/registry.h"

#include "ratio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

const std::string kRoot = "\\Software\\Vozuz Zezovo's soft\\Zivuzed";
const char* const kTypes[] = {
    "String", "Smallint",  "Integer",    "Word",     "Boolean",    "Float",    "Currency",
    "BCD",    "Date",      "Time",       "DateTime", "Bytes",      "VarBytes", "AutoInc",
    "Blob",   "Memo",      "Graphic",    "FmtMemo",  "ParadoxOle", "DBaseOle", "TypedBinary",
    "Cursor", "FixedChar", "WideString", "Largeint", "ADT",        "Array"};
const char* const kLayout[] = {"CTRL_FH_SPACE", "CTRL_FW_SPACE", "CTRL_H_SPACE",
                               "CTRL_W_SPACE",  "CTRL_RW_SPACE", "B"};
const char* const kPosition[] = {"Top", "Left", "Width", "Height"};

void WriteAddInSettings() {
    TRegistry reg;
    reg.OpenKey(kRoot, true);
    reg.WriteString("ComboText", "Default\r\nTDBEdit\r\nTDBLookupComboBox\r\nTDBMemo");
    for (const char* name : kLayout)
        reg.WriteInteger(name, 5);
    reg.WriteString("A", "1");
    reg.OpenKey(kRoot + "\\LabelOptions", true);
    reg.WriteString("LabelControl", "TLabel");
    reg.OpenKey(kRoot + "\\Position", true);
    for (const char* name : kPosition)
        reg.WriteInteger(name, 100);
    const unsigned char block[16] = {2, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    for (const char* type : kTypes) {
        reg.OpenKey(kRoot + "\\FieldDefaults\\" + type, true);
        reg.WriteString("controlClass", "TDBEdit");
        reg.WriteString("LookupClass", "TDBLookupComboBox");
        reg.WriteBinaryData("DefSize", block, sizeof block);
    }
}

RegValue Dword(uint32_t n) {
    std::string bytes;
    for (int k = 0; k < 4; ++k)
        bytes += static_cast<char>(n >> (8 * k));
    return RegValue{REG_DWORD, bytes, false};
}

// Other programs' settings: 400 keys of 20 values, and one key of 2,000.
void AddOtherValues(RegKey& root) {
    RegKey& software = root.Ensure("HKEY_CURRENT_USER").Ensure("Software");
    for (int vendor = 0; vendor < 400; ++vendor) {
        RegKey& key = software.Ensure("Vendor " + std::to_string(vendor))
                          .Ensure("Application")
                          .Ensure("Settings");
        for (int i = 0; i < 20; ++i) {
            std::string name = "Setting" + std::to_string(i);
            key.Values[name] = i % 2 ? Dword(static_cast<uint32_t>(i))
                                     : RegValue{REG_SZ, "some text for " + name, true};
        }
    }
    RegKey& big = software.Ensure("Classes").Ensure("Many");
    for (int i = 0; i < 2000; ++i)
        big.Values["Entry" + std::to_string(i)] = RegValue{REG_BINARY, std::string(24, 'x'), false};
}

struct Stores {
    std::string Dir;
    std::map<int, std::string> ByOthers; // store file by the number of other values

    Stores() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zvregbench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        Dir = pattern;
        std::string small = Dir + "/small.reg";
        ::setenv("ZIVUZED_REGISTRY", small.c_str(), 1);
        WriteAddInSettings();
        ByOthers[0] = small;

        std::ifstream in(small, std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        auto root = ParseRegFile(text, small);
        AddOtherValues(*root);
        std::string large = Dir + "/large.reg";
        std::ofstream(large, std::ios::binary) << FormatRegFile(*root);
        ByOthers[10000] = large;
        // Both stores as the add-in leaves them: last written through a registry object.
        ::setenv("ZIVUZED_REGISTRY", large.c_str(), 1);
        TRegistry reg;
        reg.OpenKey(kRoot, false);
        reg.WriteString("A", "1.0");
        reg.WriteString("A", "1");
    }
    ~Stores() {
        std::error_code ec;
        std::filesystem::remove_all(Dir, ec);
    }
};

Stores& TheStores() {
    static Stores stores;
    return stores;
}

template <class Read> void ReadOne(const std::string& key, Read read) {
    TRegistry reg;
    if (reg.OpenKey(key, false))
        read(reg);
}

// About 40 reads across 30 keys: the window's load, its position and the field defaults.
void ReadSettings() {
    for (const char* name : kLayout)
        ReadOne(kRoot, [&](TRegistry& r) { benchmark::DoNotOptimize(r.ReadInteger(name)); });
    ReadOne(kRoot, [](TRegistry& r) { benchmark::DoNotOptimize(r.ReadString("ComboText")); });
    ReadOne(kRoot, [](TRegistry& r) { benchmark::DoNotOptimize(r.ReadString("A")); });
    ReadOne(kRoot + "\\LabelOptions",
            [](TRegistry& r) { benchmark::DoNotOptimize(r.ReadString("LabelControl")); });
    for (const char* name : kPosition)
        ReadOne(kRoot + "\\Position",
                [&](TRegistry& r) { benchmark::DoNotOptimize(r.ReadInteger(name)); });
    for (const char* type : kTypes)
        ReadOne(kRoot + "\\FieldDefaults\\" + type,
                [](TRegistry& r) { benchmark::DoNotOptimize(r.ReadString("controlClass")); });
}

void BM_ReadSettings(benchmark::State& state) {
    const std::string& path = TheStores().ByOthers.at(static_cast<int>(state.range(0)));
    ::setenv("ZIVUZED_REGISTRY", path.c_str(), 1);
    ReadSettings(); // the first read of a store parses it
    for (auto _ : state)
        ReadSettings();
}
BENCHMARK(BM_ReadSettings)->ArgName("others")->Arg(0)->Arg(10000);

} // namespace

int main(int argc, char** argv) {
    TheStores();
    return zvbench::RunWithRatios(
        argc, argv,
        {
            {"reads among 10,000 other values against the add-in's values alone",
             "BM_ReadSettings/others:10000", "BM_ReadSettings/others:0", 2.0},
        });
}
