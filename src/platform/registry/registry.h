#pragma once
// TRegistry: the current user's registry, with the component library's operations.
//
// The registry lives in one file per user (see RegStore). Every call sees the file as it is on
// disk at that moment, and every write is on disk, atomically, before the call returns; another
// process's writes are never lost. Key and value names match without regard to case and keep
// the case they were created with.

#include "platform/rtl/datetime.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class RegStore;
struct RegKey;
struct RegValue;

using HKEY = uintptr_t;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001;

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct TRegDataInfo {
    TRegDataType RegData = rdUnknown;
    int DataSize = 0;
};

// Key paths are relative to the open key unless they start with "\", which stands for the root
// key; while no key is open, the root key is the current key. A key that another process deletes
// while it is open reads as empty, and writes to it fail.
//
// Failing reads and writes raise ERegistryException with the value's name: a missing integer,
// Boolean or date-time value, a value of another type than the read asks for, binary data larger
// than the buffer. A store file that cannot be read or does not parse raises it from any call,
// naming the file and the line.
class TRegistry {
public:
    // Over the store at $ZIVUZED_REGISTRY, else $XDG_CONFIG_HOME/zivuzed/user.reg, else
    // $HOME/.config/zivuzed/user.reg.
    TRegistry();
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey() const { return HKEY_CURRENT_USER; }
    // The open key's path below the root, without a leading backslash; empty while none is open.
    const std::string& CurrentPath() const { return FCurrentPath; }

    // Makes the key current; with CanCreate, a missing key and its missing parents are created.
    // False when the key does not exist and is not created (among others, one deeper than
    // kMaxRegKeyDepth below the hive); the current key then stays.
    bool OpenKey(std::string_view Key, bool CanCreate);
    // As OpenKey without creating; writes to the key then fail.
    bool OpenKeyReadOnly(std::string_view Key);
    void CloseKey();
    bool KeyExists(std::string_view Key);
    // Deletes the key with all its subkeys and values. False when there is no such key; the
    // root key cannot be deleted.
    bool DeleteKey(std::string_view Key);
    bool HasSubKeys();
    // The current key's subkeys and values, each name as created, in case-insensitive order.
    // The default value's name is empty.
    std::vector<std::string> GetKeyNames();
    std::vector<std::string> GetValueNames();

    bool ValueExists(std::string_view Name);
    // False when there is no such value or the key is open read-only.
    bool DeleteValue(std::string_view Name);
    // False when there is no such value.
    bool GetDataInfo(std::string_view ValueName, TRegDataInfo& Value);
    // In bytes; a string counts its UTF-8 bytes and a terminator. -1 when there is no such value.
    int GetDataSize(std::string_view ValueName);
    // rdUnknown also when there is no such value.
    TRegDataType GetDataType(std::string_view ValueName);

    // REG_SZ or REG_EXPAND_SZ, up to the first NUL. A missing value reads as empty.
    std::string ReadString(std::string_view Name);
    void WriteString(std::string_view Name, std::string_view Value);
    void WriteExpandString(std::string_view Name, std::string_view Value);
    // REG_DWORD, 32-bit signed.
    int ReadInteger(std::string_view Name);
    void WriteInteger(std::string_view Name, int Value);
    // REG_DWORD; any value but 0 reads as true, and true is written as 1.
    bool ReadBool(std::string_view Name);
    void WriteBool(std::string_view Name, bool Value);
    // REG_BINARY of exactly 8 bytes: the double, little-endian.
    TDateTime ReadDateTime(std::string_view Name);
    void WriteDateTime(std::string_view Name, TDateTime Value);
    // REG_BINARY into Buffer; the number of bytes read, 0 for a missing value.
    int ReadBinaryData(std::string_view Name, void* Buffer, int BufSize);
    void WriteBinaryData(std::string_view Name, const void* Buffer, int BufSize);

private:
    RegStore* FStore;
    std::vector<std::string> FKey; // the open key's path below the root
    std::string FCurrentPath;
    bool FReadOnly = false;

    std::vector<std::string_view> Resolve(std::string_view Key) const;
    const RegKey* FindCurrent(const RegKey& root) const;
    template <class F> decltype(auto) WithValue(std::string_view Name, F&& f);
    void PutValue(std::string_view Name, RegValue Value);
};
