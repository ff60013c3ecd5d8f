#include "platform/rtl/sysutils.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/unicode.h"

#include <cctype>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>

namespace {

// The unsigned cast matters: where char is signed, bytes from 0x80 up would be negative, and UTF-8
// letters at either end would be trimmed as blanks.
bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

char ToUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char LocaleDecimalSeparator() {
    // The user's number format as the environment gives it (LC_ALL, LC_NUMERIC, LANG).
    try {
        // The constructor throws when the environment names a locale the system does not have; the
        // result is then a point.
        std::locale user("");
        return std::use_facet<std::numpunct<char>>(user).decimal_point();
    } catch (const std::exception&) {
        return '.';
    }
}

char EnvironmentSeparator() {
    // Initialised on the first call only, so later changes to the environment have no effect.
    static const char separator = LocaleDecimalSeparator();
    return separator;
}

} // namespace

std::string TrimLeft(std::string_view s) {
    size_t b = 0;
    while (b < s.size() && IsBlank(s[b]))
        ++b;
    return std::string(s.substr(b));
}

std::string TrimRight(std::string_view s) {
    size_t e = s.size();
    while (e > 0 && IsBlank(s[e - 1]))
        --e;
    return std::string(s.substr(0, e));
}

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return std::string(s.substr(b, e - b));
}

std::string UpperCase(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = ToUpper(c);
    return r;
}

std::string LowerCase(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return r;
}

// Folds both sides to upper case, so "_" (95) sorts after the letters: "a_" comes after "ab". When
// one text is a prefix of the other, the shorter comes first.
int CompareText(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(ToUpper(a[i]));
        unsigned char cb = static_cast<unsigned char>(ToUpper(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareText(a, b) == 0;
}

std::string IntToStr(int64_t value) {
    return std::to_string(value);
}

// Pads with zeros up to the given width but keeps all digits of a longer number: 255 gives "00FF"
// for 4 and "FF" for 1.
std::string IntToHex(uint64_t value, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*llX", digits, static_cast<unsigned long long>(value));
    return buf;
}

bool TryStrToInt64(std::string_view text, int64_t& value) {
    std::string s = Trim(text);
    if (s.empty())
        return false;
    size_t i = 0;
    bool neg = false;
    // The sign comes before the base prefix, so "-$10" reads as -16.
    if (s[i] == '+' || s[i] == '-') {
        neg = s[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= s.size())
        return false;
    uint64_t mag = 0;
    auto [p, ec] = std::from_chars(s.data() + i, s.data() + s.size(), mag, base);
    // Parsing must reach the end of the text, which rejects "12a"; a magnitude beyond 64 bits
    // fails through ec.
    if (ec != std::errc() || p != s.data() + s.size())
        return false;
    // Unsigned hexadecimal is taken as a 64-bit pattern, so "$FFFFFFFFFFFFFFFF" gives -1 instead
    // of failing the range check below.
    if (base == 16 && !neg) {
        value = static_cast<int64_t>(mag);
        return true;
    }
    if (neg) {
        // The negative range reaches one further than the positive one, so "-9223372036854775808"
        // is accepted.
        if (mag > static_cast<uint64_t>(INT64_MAX) + 1)
            return false;
        // Negating while still unsigned avoids the signed overflow that the lowest value would
        // cause.
        value = static_cast<int64_t>(0 - mag);
    } else {
        if (mag > static_cast<uint64_t>(INT64_MAX))
            return false;
        value = static_cast<int64_t>(mag);
    }
    return true;
}

bool TryStrToInt(std::string_view s, int& value) {
    int64_t v;
    if (!TryStrToInt64(s, v))
        return false;
    // "$FFFFFFFF" reads as -1, as the library's 32-bit conversion does.
    if (v > INT32_MAX && v <= static_cast<int64_t>(UINT32_MAX) &&
        Trim(s).find('$') != std::string::npos)
        v = static_cast<int32_t>(static_cast<uint32_t>(v));
    // Decimal "4294967295" is still too large here and fails, while "$FFFFFFFF" has already become
    // -1.
    if (v < INT32_MIN || v > INT32_MAX)
        return false;
    value = static_cast<int>(v);
    return true;
}

int StrToInt(std::string_view s) {
    int v;
    if (!TryStrToInt(s, v))
        throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
    return v;
}

int64_t StrToInt64(std::string_view s) {
    int64_t v;
    if (!TryStrToInt64(s, v))
        throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
    return v;
}

// Out-of-range numbers give the default too, not just malformed text.
int StrToIntDef(std::string_view s, int def) {
    int v;
    return TryStrToInt(s, v) ? v : def;
}

char DecimalSeparator() {
    // Locales compare by name, and one made of another's facets by identity: any global locale
    // but the classic one was installed on purpose.
    const std::locale global;
    if (global != std::locale::classic())
        return std::use_facet<std::numpunct<char>>(global).decimal_point();
    return EnvironmentSeparator();
}

bool TryStrToFloat(std::string_view text, double& value) {
    std::string s = Trim(text);
    if (s.empty())
        return false;
    const char sep = DecimalSeparator();
    // Only the user's separator is a decimal point; the other punctuation makes the text invalid.
    std::string canon;
    canon.reserve(s.size());
    // With "," as the separator, "1,5" becomes "1.5" for from_chars, while "1.5" is refused.
    for (char c : s) {
        if (c == sep)
            canon += '.';
        else if (c == '.' || c == ',')
            return false;
        else
            canon += c;
    }
    // from_chars does not accept a leading plus sign.
    if (!canon.empty() && canon[0] == '+')
        canon.erase(0, 1);
    double v = 0;
    auto [p, ec] = std::from_chars(canon.data(), canon.data() + canon.size(), v);
    // from_chars also reads "inf" and "nan", which the isfinite test turns into failures.
    if (ec != std::errc() || p != canon.data() + canon.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

double StrToFloat(std::string_view s) {
    double v;
    if (!TryStrToFloat(s, v))
        throw EConvertError("'" + std::string(s) + "' is not a valid floating point value");
    return v;
}

std::string FloatToStr(double value) {
    char buf[64];
    // Without a precision argument, to_chars writes the shortest text that restores the same
    // double, using a point whatever the locale.
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
    std::string r(buf, ec == std::errc() ? p : buf);
    const char sep = DecimalSeparator();
    for (char& c : r)
        if (c == '.')
            c = sep;
    return r;
}

bool IsValidIdent(std::string_view s) {
    if (s.empty())
        return false;
    // Explicit ranges keep the test independent of the locale and refuse every byte of a non-ASCII
    // letter.
    auto alpha = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    };
    if (!alpha(s[0]))
        return false;
    for (char c : s.substr(1))
        if (!alpha(c) && !(c >= '0' && c <= '9'))
            return false;
    return true;
}

std::string StringReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
    // An empty pattern matches everywhere without advancing pos, so the loop would never end.
    if (from.empty())
        return std::string(s);
    std::string r;
    size_t pos = 0;
    while (true) {
        size_t hit = s.find(from, pos);
        if (hit == std::string_view::npos)
            break;
        r.append(s.substr(pos, hit - pos));
        r.append(to);
        // The search resumes behind the match and never looks at inserted text: replacing "aa" by
        // "b" in "aaa" gives "ba".
        pos = hit + from.size();
    }
    r.append(s.substr(pos));
    return r;
}

std::string EscapeControlBytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    auto escape = [&out](unsigned code) { out.append("#").append(std::to_string(code)); };
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            escape(c);
            ++i;
            continue;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        char32_t cp = 0;
        const int length = DecodeUtf8(text, i, cp);
        if (length == 0) {
            // A lone byte of 0x80 to 0x9F is a control of an eight-bit terminal.
            escape(c);
            ++i;
        } else if (cp < 0xA0) {
            escape(static_cast<unsigned>(cp));
            i += static_cast<std::size_t>(length);
        } else {
            out.append(text.substr(i, static_cast<std::size_t>(length)));
            i += static_cast<std::size_t>(length);
        }
    }
    return out;
}
