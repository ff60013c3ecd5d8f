#pragma once
// The registry's contents in memory: keys holding subkeys and values. Names are found without
// regard to case and keep the case they were created with.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

// Value types, numbered as the registry numbers them.
inline constexpr uint32_t REG_NONE = 0;
inline constexpr uint32_t REG_SZ = 1;
inline constexpr uint32_t REG_EXPAND_SZ = 2;
inline constexpr uint32_t REG_BINARY = 3;
inline constexpr uint32_t REG_DWORD = 4;
inline constexpr uint32_t REG_MULTI_SZ = 7;
inline constexpr uint32_t REG_QWORD = 11;

// Orders names without regard to the case of ASCII letters; other characters compare as bytes.
struct RegNameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept;
};

bool SameRegName(std::string_view a, std::string_view b) noexcept;

// The deepest a key may lie below its hive, as on Windows. A deeper key in a file refuses the
// file; TRegistry does not create one.
inline constexpr int kMaxRegKeyDepth = 512;

struct RegValue {
    uint32_t Type = REG_NONE;
    // IsText: the UTF-8 text of a REG_SZ value, without terminator. Otherwise the bytes as the
    // registry holds them: 4 little-endian bytes for REG_DWORD, UTF-16LE for string types.
    std::string Data;
    bool IsText = false;

    bool operator==(const RegValue&) const = default;
};

struct RegKey {
    RegKey() = default;
    // Takes the subtree apart without recursion, however deep it is.
    ~RegKey();
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;

    // Keyed by each name as created.
    std::map<std::string, std::unique_ptr<RegKey>, RegNameLess> SubKeys;
    std::map<std::string, RegValue, RegNameLess> Values;

    // None when there is no such subkey.
    RegKey* Find(std::string_view name) const;
    // The subkey, created when missing.
    RegKey& Ensure(std::string_view name);
};
