/*
 * Carries out registry operations as lookups and changes on a key tree held by a shared store. An
 * object keeps just its position: the open key's names, the same path as text, and a read-only
 * flag. Reads pass a callback to the store's Read and walk down from the root by name again on
 * each call, so no tree pointer outlives a call. Changes go through Modify, whose callback returns
 * true if the tree must be written to disk. Typed reads and writes convert between C++ values and
 * a value's type code and raw bytes.
 */
#include "platform/registry/registry.h"

#include "platform/registry/regstore.h"
#include "platform/registry/regtree.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/unicode.h"

#include <bit>
#include <cstring>
#include <span>

namespace {

// The one hive this class reaches; paths never contain its name, and other top-level keys in the
// file are not touched.
constexpr std::string_view kRootName = "HKEY_CURRENT_USER";

[[noreturn]] void GetDataFailed(std::string_view name) {
    throw ERegistryException("Failed to get data for '" + std::string(name) + "'");
}

[[noreturn]] void InvalidType(std::string_view name) {
    throw ERegistryException("Invalid data type for '" + std::string(name) + "'");
}

[[noreturn]] void InvalidSize(std::string_view name) {
    throw ERegistryException("Invalid data size for '" + std::string(name) + "'");
}

[[noreturn]] void SetDataFailed(std::string_view name, std::string_view why) {
    throw ERegistryException("Failed to set data for '" + std::string(name) +
                             "': " + std::string(why));
}

// The store's text format has no way to write a line break or NUL inside a name.
bool Storable(std::string_view name) {
    // The explicit length 3 is needed: without it the literal would end at its NUL, and a NUL in a
    // name would pass.
    return name.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// path: the names below the root, each a std::string or std::string_view.
template <class Path> const RegKey* FindKey(const RegKey& root, const Path& path) {
    // Stands in for a hive the file does not have, so that the root key of a new, empty store
    // reads as existing and empty. A non-empty path then gives null.
    static const RegKey emptyRoot;
    const RegKey* key = root.Find(kRootName);
    if (!key)
        return std::empty(path) ? &emptyRoot : nullptr;
    for (std::string_view name : path) {
        key = key->Find(name);
        if (!key)
            return nullptr;
    }
    return key;
}

// Starts at the last byte, the most significant: 01 02 00 00 gives 0x0201 = 513. More than 8 bytes
// would push the high ones out, so callers check the size first.
uint64_t LittleEndian(std::string_view bytes) {
    uint64_t n = 0;
    for (size_t k = bytes.size(); k-- > 0;)
        n = (n << 8) | static_cast<unsigned char>(bytes[k]);
    return n;
}

// The inverse of LittleEndian: 513 with size 4 gives 01 02 00 00. Shifting rather than copying
// memory keeps the stored order the same on any machine.
std::string LittleEndianBytes(uint64_t n, int size) {
    std::string bytes(static_cast<size_t>(size), '\0');
    for (int k = 0; k < size; ++k)
        bytes[static_cast<size_t>(k)] = static_cast<char>((n >> (8 * k)) & 0xFF);
    return bytes;
}

// Data is UTF-8 if IsText is set, otherwise UTF-16LE. The cut at the first NUL comes after the
// conversion, because in UTF-16LE even plain letters contain zero bytes.
std::string StringText(const RegValue& v) {
    std::string text = v.IsText ? v.Data : Utf16LEToUtf8(v.Data);
    if (size_t nul = text.find('\0'); nul != std::string::npos)
        text.resize(nul);
    return text;
}

TRegDataType DataType(const RegValue& v) {
    switch (v.Type) {
    case REG_SZ:
        return rdString;
    case REG_EXPAND_SZ:
        return rdExpandString;
    case REG_DWORD:
        return rdInteger;
    case REG_BINARY:
        return rdBinary;
    default:
        return rdUnknown;
    }
}

// Strings are measured as ReadString would return them, plus one for a terminator, not by their
// stored bytes: "abc" gives 4 in either encoding. Other types give their raw byte count.
int DataSize(const RegValue& v) {
    if (v.Type == REG_SZ || v.Type == REG_EXPAND_SZ)
        return static_cast<int>(StringText(v).size()) + 1;
    return static_cast<int>(v.Data.size());
}

// Ends the text with a two-byte NUL, so "A" is stored as 41 00 00 00. IsText is false because Data
// then holds UTF-16LE, which StringText must convert.
RegValue Utf16String(uint32_t type, std::string_view text) {
    return RegValue{type, Utf8ToUtf16LE(text) + std::string(2, '\0'), false};
}

} // namespace

// The store belongs to ForFile, which keeps one per path for the whole process, so objects on the
// same file share its loaded tree and the destructor must not free it.
TRegistry::TRegistry() : FStore(&RegStore::ForFile(RegStore::DefaultPath())) {}

TRegistry::~TRegistry() {
    CloseKey();
}

// Turns a path into names below the root. With A\B open, "C" gives A, B, C and "\C" gives C alone;
// empty parts from doubled or trailing backslashes are dropped. The views point into Key and FKey,
// so the result must not be used once either changes.
std::vector<std::string_view> TRegistry::Resolve(std::string_view Key) const {
    std::vector<std::string_view> path;
    if (!Key.empty() && Key.front() == '\\')
        Key.remove_prefix(1);
    else
        path.assign(FKey.begin(), FKey.end());
    while (!Key.empty()) {
        size_t sep = Key.find('\\');
        std::string_view name = Key.substr(0, sep);
        if (!name.empty())
            path.push_back(name);
        Key = sep == std::string_view::npos ? std::string_view() : Key.substr(sep + 1);
    }
    return path;
}

const RegKey* TRegistry::FindCurrent(const RegKey& root) const {
    return FindKey(root, FKey);
}

// Calls f with the named value of the current key, or with null if the key or the value is
// missing. The pointer is good only during the call, as a reload replaces the whole tree, so f
// must return copies.
template <class F> decltype(auto) TRegistry::WithValue(std::string_view Name, F&& f) {
    return FStore->Read([&](const RegKey& root) {
        const RegValue* value = nullptr;
        if (const RegKey* key = FindCurrent(root)) {
            auto it = key->Values.find(Name);
            if (it != key->Values.end())
                value = &it->second;
        }
        return f(value);
    });
}

bool TRegistry::OpenKey(std::string_view Key, bool CanCreate) {
    std::vector<std::string_view> path = Resolve(Key);
    // Looking first through Read means that opening an existing key never takes the lock file.
    bool exists = FStore->Read([&](const RegKey& root) { return FindKey(root, path) != nullptr; });
    if (!exists) {
        if (!CanCreate)
            return false;
        for (std::string_view name : path)
            if (!Storable(name))
                return false;
        // The walk starts afresh under the lock, as another process may have made some or all of
        // the keys since the check above. If none had to be created, the callback returns false
        // and the file is not written.
        FStore->Modify([&](RegKey& root) {
            RegKey* key = &root.Ensure(kRootName);
            bool created = false;
            for (std::string_view name : path) {
                RegKey* sub = key->Find(name);
                created = created || !sub;
                key = sub ? sub : &key->Ensure(name);
            }
            return created;
        });
    }
    // The names are copied before any member changes: path may hold views into FKey, and also into
    // FCurrentPath when the caller passes CurrentPath() as Key.
    std::vector<std::string> next(path.begin(), path.end());
    FKey = std::move(next);
    // Each successful open starts out writable, so OpenKeyReadOnly must set its flag after this
    // call. A failed open changes neither the key nor the flag.
    FReadOnly = false;
    FCurrentPath.clear();
    for (const std::string& name : FKey) {
        if (!FCurrentPath.empty())
            FCurrentPath += '\\';
        FCurrentPath += name;
    }
    return true;
}

bool TRegistry::OpenKeyReadOnly(std::string_view Key) {
    if (!OpenKey(Key, false))
        return false;
    FReadOnly = true;
    return true;
}

// Nothing needs flushing, since each change was committed within its own Modify call. The root key
// becomes current again, and writable.
void TRegistry::CloseKey() {
    FKey.clear();
    FCurrentPath.clear();
    FReadOnly = false;
}

bool TRegistry::KeyExists(std::string_view Key) {
    std::vector<std::string_view> path = Resolve(Key);
    return FStore->Read([&](const RegKey& root) { return FindKey(root, path) != nullptr; });
}

bool TRegistry::DeleteKey(std::string_view Key) {
    std::vector<std::string_view> path = Resolve(Key);
    // An empty path is the root. An empty Key while a key is open resolves to that open key, which
    // can be deleted; FKey then still names it, and reads find nothing.
    if (path.empty() || !KeyExists(Key))
        return false;
    bool deleted = false;
    FStore->Modify([&](RegKey& root) {
        // Finds the parent by all names but the last, because the entry has to be erased from the
        // parent's SubKeys. The lookup is repeated as the key may have gone since KeyExists.
        auto parent = const_cast<RegKey*>(FindKey(root, std::span(path).first(path.size() - 1)));
        if (parent) {
            auto it = parent->SubKeys.find(path.back());
            if (it != parent->SubKeys.end()) {
                parent->SubKeys.erase(it);
                deleted = true;
            }
        }
        return deleted;
    });
    return deleted;
}

bool TRegistry::HasSubKeys() {
    return FStore->Read([&](const RegKey& root) {
        const RegKey* key = FindCurrent(root);
        return key && !key->SubKeys.empty();
    });
}

std::vector<std::string> TRegistry::GetKeyNames() {
    return FStore->Read([&](const RegKey& root) {
        std::vector<std::string> names;
        if (const RegKey* key = FindCurrent(root))
            for (const auto& entry : key->SubKeys)
                names.push_back(entry.first);
        return names;
    });
}

std::vector<std::string> TRegistry::GetValueNames() {
    return FStore->Read([&](const RegKey& root) {
        std::vector<std::string> names;
        if (const RegKey* key = FindCurrent(root))
            for (const auto& entry : key->Values)
                names.push_back(entry.first);
        return names;
    });
}

bool TRegistry::ValueExists(std::string_view Name) {
    return WithValue(Name, [](const RegValue* v) { return v != nullptr; });
}

bool TRegistry::DeleteValue(std::string_view Name) {
    // The early existence check spares the lock for a missing value; the callback searches again
    // because the value may vanish before the lock is held.
    if (FReadOnly || !ValueExists(Name))
        return false;
    bool deleted = false;
    FStore->Modify([&](RegKey& root) {
        if (auto key = const_cast<RegKey*>(FindCurrent(root))) {
            auto it = key->Values.find(Name);
            deleted = it != key->Values.end();
            if (deleted)
                key->Values.erase(it);
        }
        return deleted;
    });
    return deleted;
}

bool TRegistry::GetDataInfo(std::string_view ValueName, TRegDataInfo& Value) {
    return WithValue(ValueName, [&](const RegValue* v) {
        // A missing value resets the caller's struct to rdUnknown and 0, so no earlier result
        // stays in it.
        Value = v ? TRegDataInfo{DataType(*v), DataSize(*v)} : TRegDataInfo{};
        return v != nullptr;
    });
}

int TRegistry::GetDataSize(std::string_view ValueName) {
    return WithValue(ValueName, [](const RegValue* v) { return v ? DataSize(*v) : -1; });
}

TRegDataType TRegistry::GetDataType(std::string_view ValueName) {
    return WithValue(ValueName, [](const RegValue* v) { return v ? DataType(*v) : rdUnknown; });
}

std::string TRegistry::ReadString(std::string_view Name) {
    // The return type is spelled out because the empty braces below give the compiler nothing to
    // deduce it from.
    return WithValue(Name, [&](const RegValue* v) -> std::string {
        if (!v)
            return {};
        if (v->Type != REG_SZ && v->Type != REG_EXPAND_SZ)
            InvalidType(Name);
        return StringText(*v);
    });
}

// Kept as UTF-8 with IsText set and no terminator, unlike WriteExpandString, which stores UTF-16LE
// bytes.
void TRegistry::WriteString(std::string_view Name, std::string_view Value) {
    PutValue(Name, RegValue{REG_SZ, std::string(Value), true});
}

void TRegistry::WriteExpandString(std::string_view Name, std::string_view Value) {
    PutValue(Name, Utf16String(REG_EXPAND_SZ, Value));
}

int TRegistry::ReadInteger(std::string_view Name) {
    return WithValue(Name, [&](const RegValue* v) {
        if (!v)
            GetDataFailed(Name);
        if (v->Type != REG_DWORD)
            InvalidType(Name);
        if (v->Data.size() != 4)
            InvalidSize(Name);
        // Going through uint32_t keeps the bit pattern, so FE FF FF FF reads back as -2.
        return static_cast<int>(static_cast<uint32_t>(LittleEndian(v->Data)));
    });
}

void TRegistry::WriteInteger(std::string_view Name, int Value) {
    PutValue(Name, RegValue{REG_DWORD, LittleEndianBytes(static_cast<uint32_t>(Value), 4), false});
}

bool TRegistry::ReadBool(std::string_view Name) {
    return ReadInteger(Name) != 0;
}

void TRegistry::WriteBool(std::string_view Name, bool Value) {
    WriteInteger(Name, Value ? 1 : 0);
}

TDateTime TRegistry::ReadDateTime(std::string_view Name) {
    return WithValue(Name, [&](const RegValue* v) {
        if (!v)
            GetDataFailed(Name);
        if (v->Type != REG_BINARY)
            InvalidType(Name);
        // A shorter value would leave part of the double undefined.
        if (v->Data.size() != sizeof(TDateTime))
            InvalidSize(Name);
        return std::bit_cast<TDateTime>(LittleEndian(v->Data));
    });
}

// Stores the double's bit pattern, least significant byte first: 1.0 becomes six zero bytes, then
// F0 3F.
void TRegistry::WriteDateTime(std::string_view Name, TDateTime Value) {
    PutValue(Name,
             RegValue{REG_BINARY, LittleEndianBytes(std::bit_cast<uint64_t>(Value), 8), false});
}

int TRegistry::ReadBinaryData(std::string_view Name, void* Buffer, int BufSize) {
    return WithValue(Name, [&](const RegValue* v) {
        if (!v)
            return 0;
        if (v->Type != REG_BINARY)
            InvalidType(Name);
        // A negative BufSize counts as 0, so it accepts only an empty value. Nothing is copied
        // when the value does not fit.
        if (v->Data.size() > static_cast<size_t>(std::max(BufSize, 0)))
            InvalidSize(Name);
        // An empty value leaves Buffer untouched, which may then be null; the result 0 is the same
        // as for a missing value.
        if (!v->Data.empty())
            std::memcpy(Buffer, v->Data.data(), v->Data.size());
        return static_cast<int>(v->Data.size());
    });
}

void TRegistry::WriteBinaryData(std::string_view Name, const void* Buffer, int BufSize) {
    // A null Buffer is accepted only with size 0, which stores an empty value.
    if (BufSize < 0 || (BufSize > 0 && !Buffer))
        SetDataFailed(Name, "no data");
    std::string data;
    if (BufSize > 0)
        data.assign(static_cast<const char*>(Buffer), static_cast<size_t>(BufSize));
    PutValue(Name, RegValue{REG_BINARY, std::move(data), false});
}

void TRegistry::PutValue(std::string_view Name, RegValue Value) {
    // Both checks come before Modify, so a refused write neither takes the lock nor creates the
    // lock file.
    if (FReadOnly)
        SetDataFailed(Name, "the key is open read-only");
    if (!Storable(Name))
        SetDataFailed(Name, "a name cannot hold a line break");
    FStore->Modify([&](RegKey& root) {
        auto key = const_cast<RegKey*>(FindCurrent(root));
        if (!key && FKey.empty())
            key = &root.Ensure(kRootName);
        // Throwing inside the callback leaves the file as it was: Modify marks its tree as not
        // loaded, passes the exception on and lets go of the lock.
        if (!key)
            SetDataFailed(Name, "the key no longer exists");
        auto it = key->Values.find(Name);
        if (it == key->Values.end()) {
            key->Values.emplace(std::string(Name), std::move(Value));
            return true;
        }
        if (it->second == Value)
            return false; // nothing to write
        // Only the value is replaced; the map entry keeps its name, and so the case it was created
        // with.
        it->second = std::move(Value);
        return true;
    });
}
