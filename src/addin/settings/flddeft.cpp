/*
 * Builds the table of control defaults per field type and answers lookups in it. SetFieldDefaults
 * first resets every entry from fldDefault and the type list, then lays the stored registry values
 * over them, with the sizing fields passing through a 16-byte block. FindFieldType and
 * IsBuiltInDefault read the same shared table, so they find the types only after SetFieldDefaults
 * has run.
 */
#include "addin/settings/flddeft.h"

#include "addin/settings/regkeys.h"
#include "platform/classes/typinfo.h"
#include "platform/registry/registry.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>

const fieldDefault fldDefault{
    .TypeName = {},
    .FieldClass = {},
    .ControlClass = "TDBEdit",
    .LookupClass = "TDBLookupComboBox",
    .SizeKind = eDisplaySize,
    .Size = 0,
    .PixWidth = 0,
    .NeedLabel = true,
    .Reserved = {},
};

std::array<fieldDefault, FieldTypeCount> fieldDefaults;

namespace {

// Shifting an unsigned copy gives the same bytes on any host: 300 is stored as 2C 01 00 00, and -1
// as four FF bytes.
void PutLE32(TDefSizeBlock& block, size_t at, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (size_t k = 0; k < 4; ++k)
        block[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

int32_t GetLE32(const TDefSizeBlock& block, size_t at) {
    uint32_t v = 0;
    // Runs from the highest byte down, so 2C 01 00 00 gives 300 again. The test comes before the
    // decrement, which lets the unsigned k stop after 0.
    for (size_t k = 4; k-- > 0;)
        v = (v << 8) | block[at + k];
    return static_cast<int32_t>(v);
}

} // namespace

TDefSizeBlock DefSizeBlock(const fieldDefault& entry) {
    TDefSizeBlock block{};
    PutLE32(block, 0, entry.SizeKind);
    PutLE32(block, 4, entry.Size);
    PutLE32(block, 8, entry.PixWidth);
    block[12] = entry.NeedLabel ? 1 : 0;
    std::copy(entry.Reserved.begin(), entry.Reserved.end(), block.begin() + 13);
    return block;
}

void SetDefSizeBlock(fieldDefault& entry, const TDefSizeBlock& block) {
    entry.SizeKind = GetLE32(block, 0);
    entry.Size = GetLE32(block, 4);
    entry.PixWidth = GetLE32(block, 8);
    entry.NeedLabel = block[12] != 0;
    std::copy(block.begin() + 13, block.end(), entry.Reserved.begin());
}

std::string FieldDefaultsKeyOf(std::string_view typeName) {
    std::string key(FieldDefaultsKey);
    key += '\\';
    key += typeName;
    return key;
}

void SetFieldDefaults() {
    std::string_view rest = FieldTypeList;
    for (fieldDefault& entry : fieldDefaults) {
        const size_t eol = rest.find("\r\n");
        // The last name has no CR LF after it: eol is then npos, substr takes all that is left,
        // and rest becomes empty.
        const std::string_view line = rest.substr(0, eol);
        rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 2);
        entry = fldDefault;
        entry.TypeName = line;
        entry.FieldClass = "T" + entry.TypeName + "Field";
    }

    TRegistry reg;
    // A second pass, so that an exception from one type's key finds the later entries already
    // filled with their built-in values.
    for (fieldDefault& entry : fieldDefaults) {
        if (!reg.OpenKey(FieldDefaultsKeyOf(entry.TypeName), false))
            continue;
        entry.ControlClass = reg.ReadString(ControlClassValue);
        try {
            entry.LookupClass = reg.ReadString(LookupClassValue);
        } catch (const Exception&) {
            // A mistyped value is passed over on purpose: the built-in lookup class stays.
        }
        // A lookup class read as empty also falls back to the built-in one.
        if (entry.LookupClass.empty())
            entry.LookupClass = fldDefault.LookupClass;
        // A shorter value replaces only the leading bytes; the rest keep what the entry holds.
        TDefSizeBlock block = DefSizeBlock(entry);
        reg.ReadBinaryData(DefSizeValue, block.data(), static_cast<int>(block.size()));
        SetDefSizeBlock(entry, block);
        reg.CloseKey();
    }
}

fieldDefault FindFieldType(std::string_view className) {
    // FieldClass values differ from type to type, so at most one entry matches once the table is
    // filled.
    auto it = std::ranges::find(fieldDefaults, className, &fieldDefault::FieldClass);
    return it != fieldDefaults.end() ? *it : fldDefault;
}

bool IsDataAwareClass(TClass cls) {
    return GetPropInfo(cls, "DataSource") != nullptr;
}

bool IsLookupClass(TClass cls) {
    return GetPropInfo(cls, "ListSource") != nullptr || GetPropInfo(cls, "LookupSource") != nullptr;
}

bool IsBuiltInDefault(int index) {
    // Tested while index is still signed: -1 cast to size_t would be a huge subscript.
    if (index < 0 || index >= FieldTypeCount)
        throw EListError("Field type index out of bounds (" + std::to_string(index) + ")");
    const fieldDefault& e = fieldDefaults[static_cast<size_t>(index)];
    return e.ControlClass == fldDefault.ControlClass && e.LookupClass == fldDefault.LookupClass &&
           e.SizeKind == fldDefault.SizeKind && e.Size == fldDefault.Size &&
           e.NeedLabel == fldDefault.NeedLabel;
}
