#include "platform/registry/regfile.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/unicode.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view kLegacyHeader = "REGEDIT4";

struct Hive {
    std::string_view Name, Short;
};
constexpr std::array<Hive, 5> kHives{{
    {"HKEY_CLASSES_ROOT", "HKCR"},
    {"HKEY_CURRENT_USER", "HKCU"},
    {"HKEY_LOCAL_MACHINE", "HKLM"},
    {"HKEY_USERS", "HKU"},
    {"HKEY_CURRENT_CONFIG", "HKCC"},
}};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    return s;
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool StartsWithText(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && SameRegName(s.substr(0, prefix.size()), prefix);
}

bool ParseHex(std::string_view digits, uint32_t& value) {
    if (digits.empty() || digits.size() > 8)
        return false;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    return ec == std::errc() && end == digits.data() + digits.size();
}

// A REG_SZ held as UTF-16LE becomes text when that loses nothing: well-formed, one terminator at
// the end and none inside.
void PreferText(RegValue& v) {
    std::string_view bytes = v.Data;
    if (v.Type != REG_SZ || bytes.size() < 2 || bytes.size() % 2 != 0 ||
        bytes.substr(bytes.size() - 2) != std::string_view("\0\0", 2))
        return;
    bytes.remove_suffix(2);
    std::string text = Utf16LEToUtf8(bytes);
    if (text.find('\0') != std::string::npos || Utf8ToUtf16LE(text) != bytes)
        return;
    v.Data = std::move(text);
    v.IsText = true;
}

class Parser {
public:
    Parser(std::string_view text, std::string_view fileName) : Text(text), FileName(fileName) {}

    std::unique_ptr<RegKey> Run() {
        auto root = std::make_unique<RegKey>();
        Root = root.get();
        std::string_view line, eol;
        do {
            if (!NextLine(line, eol))
                return root;
        } while (TrimLeft(TrimRight(line)).empty());
        std::string_view header = TrimLeft(TrimRight(line));
        if (header == kLegacyHeader)
            Legacy = true;
        else if (header != kHeader)
            Fail(LineNo, "the first line is neither \"Windows Registry Editor Version 5.00\" nor "
                         "\"REGEDIT4\"");
        while (NextLine(line, eol)) {
            line = TrimLeft(line);
            if (TrimRight(line).empty() || line.front() == ';')
                continue;
            if (line.front() == '[')
                KeyLine(TrimRight(line));
            else if (line.front() == '"' || line.front() == '@')
                ValueLine(line);
            else
                Fail(LineNo, "neither a key nor a value");
        }
        return root;
    }

private:
    std::string_view Text;
    std::string_view FileName;
    size_t Pos = 0;
    int LineNo = 0;
    bool Legacy = false; // REGEDIT4 writes string types in hex as 8-bit text, not UTF-16
    RegKey* Root = nullptr;
    RegKey* Current = nullptr;

    bool NextLine(std::string_view& line, std::string_view& eol) {
        if (Pos >= Text.size())
            return false;
        size_t nl = Text.find('\n', Pos);
        size_t end = nl == std::string_view::npos ? Text.size() : nl;
        line = Text.substr(Pos, end - Pos);
        eol = nl == std::string_view::npos ? "" : "\n";
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
            eol = "\r\n";
        }
        Pos = nl == std::string_view::npos ? Text.size() : nl + 1;
        ++LineNo;
        return true;
    }

    [[noreturn]] void Fail(int line, std::string_view why) const {
        throw ERegistryException("Registry file '" + std::string(FileName) + "', line " +
                                 std::to_string(line) + ": " + std::string(why));
    }

    void KeyLine(std::string_view line) {
        if (line.back() != ']')
            Fail(LineNo, "a key line must end with ']'");
        std::string_view path = line.substr(1, line.size() - 2);
        bool remove = !path.empty() && path.front() == '-';
        if (remove)
            path.remove_prefix(1);

        RegKey* parent = nullptr;
        RegKey* key = Root;
        std::string_view last;
        bool first = true;
        while (!path.empty() && key) {
            size_t sep = path.find('\\');
            std::string_view name = path.substr(0, sep);
            path = sep == std::string_view::npos ? std::string_view() : path.substr(sep + 1);
            if (name.empty())
                continue;
            if (first) {
                name = HiveName(name);
                first = false;
            }
            parent = key;
            last = name;
            key = remove ? key->Find(name) : &key->Ensure(name);
        }
        if (first)
            Fail(LineNo, "the key line names no key");
        if (remove) {
            if (key && parent)
                parent->SubKeys.erase(parent->SubKeys.find(last));
            Current = nullptr;
        } else {
            Current = key;
        }
    }

    std::string_view HiveName(std::string_view name) const {
        for (const Hive& h : kHives)
            if (SameRegName(name, h.Name) || SameRegName(name, h.Short))
                return h.Name;
        Fail(LineNo, "unknown root key '" + std::string(name) + "'");
    }

    // A quoted string starting at s[i], which is the opening quote; i ends after the closing one.
    // Only a string that is value data may run on over line ends, as exports write line breaks.
    void Quoted(std::string_view& s, size_t& i, std::string& out, bool multiLine) {
        int start = LineNo;
        for (size_t k = i + 1;; ++k) {
            if (k >= s.size()) {
                std::string_view eol;
                if (!multiLine || !NextLine(s, eol))
                    Fail(start, "unterminated string");
                out += eol;
                k = 0;
                if (s.empty())
                    continue;
            }
            char c = s[k];
            if (c == '"') {
                i = k + 1;
                return;
            }
            if (c == '\\') {
                if (k + 1 >= s.size() || (s[k + 1] != '\\' && s[k + 1] != '"'))
                    Fail(LineNo, "a backslash in a string must be followed by '\\' or '\"'");
                c = s[++k];
            }
            out += c;
        }
    }

    void ValueLine(std::string_view line) {
        int start = LineNo;
        if (!Current)
            Fail(start, "a value outside a key");
        std::string name;
        size_t i = 0;
        if (line.front() == '@')
            i = 1;
        else
            Quoted(line, i, name, false);
        std::string_view rest = TrimLeft(line.substr(i));
        if (rest.empty() || rest.front() != '=')
            Fail(start, "'=' expected after the value name");
        rest = TrimLeft(rest.substr(1));

        RegValue v;
        if (!rest.empty() && rest.front() == '"') {
            size_t j = 0;
            Quoted(rest, j, v.Data, true);
            if (!TrimRight(rest.substr(j)).empty())
                Fail(LineNo, "unexpected text after the string");
            v.Type = REG_SZ;
            v.IsText = true;
        } else if (TrimRight(rest) == "-") {
            Current->Values.erase(name);
            return;
        } else if (StartsWithText(rest, "dword:")) {
            uint32_t n;
            if (!ParseHex(TrimRight(rest.substr(6)), n))
                Fail(start, "dword: must be followed by up to 8 hexadecimal digits");
            v.Type = REG_DWORD;
            for (int k = 0; k < 4; ++k)
                v.Data += static_cast<char>((n >> (8 * k)) & 0xFF);
        } else if (StartsWithText(rest, "hex")) {
            HexData(rest.substr(3), start, v);
        } else {
            Fail(start, "unknown kind of value data");
        }
        auto it = Current->Values.find(name);
        if (it == Current->Values.end())
            Current->Values.emplace(std::move(name), std::move(v));
        else
            it->second = std::move(v);
    }

    void HexData(std::string_view rest, int start, RegValue& v) {
        v.Type = REG_BINARY;
        if (!rest.empty() && rest.front() == '(') {
            size_t close = rest.find(')');
            if (close == std::string_view::npos || !ParseHex(rest.substr(1, close - 1), v.Type))
                Fail(start, "hex( must be followed by a hexadecimal type number and ')'");
            rest.remove_prefix(close + 1);
        }
        if (rest.empty() || rest.front() != ':')
            Fail(start, "':' expected after hex");
        rest.remove_prefix(1);

        std::string joined;
        for (;;) {
            std::string_view part = TrimRight(rest);
            if (part.empty() || part.back() != '\\') {
                joined += part;
                break;
            }
            part.remove_suffix(1);
            joined += part;
            std::string_view eol;
            if (!NextLine(rest, eol))
                Fail(start, "the file ends inside continued hex data");
        }

        std::string_view items = TrimLeft(TrimRight(joined));
        while (!items.empty()) {
            size_t comma = items.find(',');
            std::string_view item = TrimLeft(TrimRight(items.substr(0, comma)));
            uint32_t byte;
            if (item.size() > 2 || !ParseHex(item, byte))
                Fail(start, "hex data must be two-digit hexadecimal bytes separated by commas");
            v.Data += static_cast<char>(byte);
            if (comma == std::string_view::npos)
                break;
            items.remove_prefix(comma + 1);
            if (TrimLeft(items).empty())
                Fail(start, "hex data ends with a comma");
        }
        if (Legacy && (v.Type == REG_SZ || v.Type == REG_EXPAND_SZ || v.Type == REG_MULTI_SZ))
            v.Data = Utf8ToUtf16LE(v.Data);
        PreferText(v);
    }
};

void AppendQuoted(std::string& out, std::string_view s) {
    out += '"';
    for (char c : s) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    out += '"';
}

void AppendHex(std::string& out, uint32_t type, std::string_view bytes) {
    constexpr char kDigits[] = "0123456789abcdef";
    size_t lineStart = out.rfind('\n') + 1;
    if (type == REG_BINARY) {
        out += "hex:";
    } else {
        char buf[8];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, type, 16);
        (void)ec;
        out += "hex(";
        out.append(buf, end);
        out += "):";
    }
    for (size_t i = 0; i < bytes.size(); ++i) {
        auto b = static_cast<unsigned char>(bytes[i]);
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
        if (i + 1 == bytes.size())
            break;
        out += ',';
        // Exports keep lines within 80 columns.
        if (out.size() - lineStart > 76) {
            out += "\\\r\n  ";
            lineStart = out.size() - 2;
        }
    }
}

void AppendValue(std::string& out, const std::string& name, const RegValue& v) {
    if (name.empty())
        out += '@';
    else
        AppendQuoted(out, name);
    out += '=';
    if (v.IsText) {
        // A line break cannot stand inside a quoted string of this format; NUL is not text.
        if (v.Data.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos)
            AppendQuoted(out, v.Data);
        else
            AppendHex(out, REG_SZ, Utf8ToUtf16LE(v.Data) + std::string(2, '\0'));
    } else if (v.Type == REG_DWORD && v.Data.size() == 4) {
        char buf[16];
        uint32_t n = 0;
        for (int k = 3; k >= 0; --k)
            n = (n << 8) | static_cast<unsigned char>(v.Data[k]);
        std::snprintf(buf, sizeof buf, "dword:%08x", n);
        out += buf;
    } else {
        AppendHex(out, v.Type, v.Data);
    }
    out += "\r\n";
}

void AppendKey(std::string& out, std::string& path, const RegKey& key) {
    out += '[';
    out += path;
    out += "]\r\n";
    for (const auto& [name, value] : key.Values)
        AppendValue(out, name, value);
    out += "\r\n";
    for (const auto& [name, sub] : key.SubKeys) {
        size_t n = path.size();
        path += '\\';
        path += name;
        AppendKey(out, path, *sub);
        path.resize(n);
    }
}

} // namespace

std::unique_ptr<RegKey> ParseRegFile(std::string_view content, std::string_view fileName) {
    using namespace std::literals;
    if (content.starts_with("\xFF\xFE"sv)) {
        std::string text = Utf16LEToUtf8(content.substr(2));
        return Parser(text, fileName).Run();
    }
    if (content.starts_with("\xEF\xBB\xBF"sv))
        content.remove_prefix(3);
    return Parser(content, fileName).Run();
}

std::string FormatRegFile(const RegKey& root) {
    std::string out;
    out.reserve(4096);
    out += kHeader;
    out += "\r\n\r\n";
    std::string path;
    for (const auto& [name, hive] : root.SubKeys) {
        path = name;
        AppendKey(out, path, *hive);
    }
    return out;
}
