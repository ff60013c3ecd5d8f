#include "platform/net/postmessage.h"

#include "platform/net/cat.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <ctime>
#include <random>

namespace zv::net {

namespace {

constexpr size_t LineGoal = 78;      // RFC 5322 "SHOULD"
constexpr size_t LongestToken = 900; // safely inside the 998 characters a line MUST stay within
// 39 bytes make 52 base64 characters, a 64-character word: "Subject: " plus one fits in 78.
constexpr size_t EncodedWordBytes = 39;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

bool IsAscii(std::string_view s) {
    return std::ranges::none_of(s, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

bool IsAtext(char c) {
    static constexpr std::string_view extra = "!#$%&'*+-/=?^_`{|}~";
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           extra.find(c) != std::string_view::npos;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Length of the well-formed UTF-8 sequence at the start of s, 0 when it is not one.
size_t Utf8SequenceLength(std::string_view s) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(0);
    if (lead < 0x80)
        return 1;
    size_t length;
    unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // overlong
        if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90; // overlong
        if (lead == 0xF4)
            high = 0x8F; // beyond U+10FFFF
    } else
        return 0;
    if (s.size() < length || b(1) < low || b(1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (b(i) < 0x80 || b(i) > 0xBF)
            return 0;
    return length;
}

std::string ValidUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    while (!s.empty()) {
        if (const size_t n = Utf8SequenceLength(s)) {
            out.append(s.substr(0, n));
            s.remove_prefix(n);
        } else {
            out += "\xEF\xBF\xBD";
            s.remove_prefix(1);
        }
    }
    return out;
}

// Header text: valid UTF-8 with every run of control characters (line breaks above all) turned
// into one space, so that nothing in it can end the header field.
std::string HeaderText(std::string_view s) {
    std::string text;
    text.reserve(s.size());
    bool inControl = false;
    for (const char c : ValidUtf8(s)) {
        const bool control = IsControl(static_cast<unsigned char>(c));
        if (!control)
            text += c;
        else if (!inControl)
            text += ' ';
        inControl = control;
    }
    return std::string(TrimBlanks(text));
}

// What an error message may quote of a rejected text: no line breaks, not too long.
std::string Shown(std::string_view s) {
    std::string text = HeaderText(s.substr(0, 100));
    if (s.size() > 100)
        text += "...";
    return text;
}

std::string Base64(std::string_view data) {
    static constexpr char digits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    const auto byte = [&](size_t k) -> uint32_t { return static_cast<unsigned char>(data[k]); };
    for (; i + 3 <= data.size(); i += 3) {
        const uint32_t v = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        for (int shift = 18; shift >= 0; shift -= 6)
            out += digits[(v >> shift) & 63];
    }
    if (const size_t rest = data.size() - i) {
        const uint32_t v = byte(i) << 16 | (rest == 2 ? byte(i + 1) << 8 : 0);
        out += digits[(v >> 18) & 63];
        out += digits[(v >> 12) & 63];
        out += rest == 2 ? digits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// RFC 2047 "B" words of at most EncodedWordBytes each, cut only between characters (a word
// must hold whole characters). text must be valid UTF-8.
std::vector<std::string> EncodedWords(std::string_view text) {
    std::vector<std::string> words;
    while (!text.empty()) {
        size_t n = std::min(text.size(), EncodedWordBytes);
        while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
        words.push_back(Cat("=?UTF-8?B?", Base64(text.substr(0, n)), "?="));
        text.remove_prefix(n);
    }
    return words;
}

std::vector<std::string_view> SplitAt(std::string_view s, char separator) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t end = s.find(separator, start);
        parts.push_back(s.substr(start, end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

bool FitsAsTokens(const std::vector<std::string_view>& tokens) {
    return std::ranges::all_of(tokens, [](std::string_view t) { return t.size() <= LongestToken; });
}

// Writes one header field, breaking the line before a token that would pass LineGoal. The
// break replaces the single space that separates tokens, so unfolding gives back the text.
class HeaderField {
public:
    HeaderField(std::string& out, std::string_view name) : FOut(out), FColumn(name.size() + 1) {
        FOut.append(name);
        FOut += ':';
    }
    ~HeaderField() { FOut += "\r\n"; }

    void Token(std::string_view token) {
        // A break before an empty token would leave a line of blanks only.
        if (FColumn + 1 + token.size() > LineGoal && !FFirst && !token.empty()) {
            FOut += "\r\n ";
            FColumn = 1;
        } else {
            FOut += ' ';
            ++FColumn;
        }
        FOut.append(token);
        FColumn += token.size();
        FFirst = false;
    }

private:
    std::string& FOut;
    size_t FColumn;
    bool FFirst = true;
};

// Unstructured text (Subject, X-Mailer). Plain ASCII stays readable; anything a reader could
// mistake for an encoded word ("=?") is encoded too, so that it comes back as it was written.
void WriteUnstructured(std::string& out, std::string_view name, std::string_view raw) {
    const std::string text = HeaderText(raw);
    HeaderField field(out, name);
    if (IsAscii(text) && text.find("=?") == std::string::npos) {
        const auto tokens = SplitAt(text, ' ');
        if (FitsAsTokens(tokens)) {
            for (const auto token : tokens)
                field.Token(token);
            return;
        }
    }
    for (const auto& word : EncodedWords(text))
        field.Token(word);
}

bool IsAtom(std::string_view word) {
    return !word.empty() && word.size() <= LongestToken && std::ranges::all_of(word, IsAtext) &&
           word.find("=?") == std::string_view::npos;
}

// The display name as a phrase: atoms when it is made of them, a quoted string when it is other
// ASCII, else atoms where they can be and encoded words for the rest.
void WritePhrase(HeaderField& field, std::string_view name) {
    const auto words = SplitAt(name, ' ');
    if (IsAscii(name) && name.find("=?") == std::string_view::npos) {
        if (std::ranges::all_of(words, IsAtom)) {
            for (const auto word : words)
                field.Token(word);
            return;
        }
        if (name.size() <= LongestToken) {
            std::string quoted = "\"";
            for (const char c : name) {
                if (c == '"' || c == '\\')
                    quoted += '\\';
                quoted += c;
            }
            field.Token(quoted + '"');
            return;
        }
    }
    // Each run of words that are not atoms becomes one encoded text, so that two encoded words
    // meet only where a run is too long for one. The blank between two encoded words is to be
    // dropped by the reader, and some readers keep it.
    std::string run;
    const auto encodeRun = [&] {
        for (const auto& word : EncodedWords(run))
            field.Token(word);
        run.clear();
    };
    for (const auto word : words) {
        if (word.empty())
            continue;
        if (IsAtom(word)) {
            if (!run.empty())
                encodeRun();
            field.Token(word);
        } else {
            if (!run.empty())
                run += ' ';
            run.append(word);
        }
    }
    if (!run.empty())
        encodeRun();
}

void WriteAddressList(std::string& out, std::string_view name,
                      const std::vector<std::string>& addresses) {
    HeaderField field(out, name);
    for (size_t i = 0; i < addresses.size(); ++i)
        field.Token(i + 1 < addresses.size() ? addresses[i] + "," : addresses[i]);
}

std::vector<std::string> CheckedAddresses(const std::vector<std::string>& addresses) {
    std::vector<std::string> checked;
    checked.reserve(addresses.size());
    for (const auto& a : addresses)
        checked.push_back(CheckedAddress(a));
    return checked;
}

// RFC 5322 date in UTC, with English names whatever the locale.
std::string DateText(std::chrono::system_clock::time_point date) {
    static constexpr std::array<const char*, 7> days = {"Sun", "Mon", "Tue", "Wed",
                                                        "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> months = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t t = std::chrono::system_clock::to_time_t(date);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", days[tm.tm_wday],
                  tm.tm_mday, months[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min,
                  tm.tm_sec);
    return text;
}

std::string MessageId(std::string_view fromAddress) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    char unique[40];
    std::snprintf(unique, sizeof unique, "%016llx%016llx",
                  static_cast<unsigned long long>(random()),
                  static_cast<unsigned long long>(random()));
    return Cat("<", unique, fromAddress.substr(fromAddress.find('@')), ">");
}

std::vector<std::string_view> BodyLines(const std::vector<std::string>& items) {
    std::vector<std::string_view> lines;
    for (const std::string_view item : items) {
        size_t start = 0;
        for (;;) {
            const size_t end = item.find_first_of("\r\n", start);
            lines.push_back(item.substr(start, end - start));
            if (end == std::string_view::npos)
                break;
            start = end + (item.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        }
    }
    return lines;
}

bool IsSevenBitLine(std::string_view line) {
    return line.size() <= LongestToken && std::ranges::all_of(line, [](char c) {
               const auto u = static_cast<unsigned char>(c);
               return c == '\t' || (u >= 0x20 && u < 0x7F);
           });
}

void QuotedPrintableLine(std::string& out, std::string_view line) {
    static constexpr char hex[] = "0123456789ABCDEF";
    size_t column = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        const bool last = i + 1 == line.size();
        // A blank at the end of a line would be lost in transport, so it is encoded there.
        const bool literal =
            (c > 0x20 && c < 0x7F && c != '=') || ((c == ' ' || c == '\t') && !last);
        const size_t width = literal ? 1 : 3;
        // Lines stay within 76 characters, keeping room for the soft break's "=".
        if (column + width > (last ? 76 : 75)) {
            out += "=\r\n";
            column = 0;
        }
        if (literal)
            out += static_cast<char>(c);
        else {
            out += '=';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
        column += width;
    }
    out += "\r\n";
}

} // namespace

std::string CheckedAddress(std::string_view address) {
    const std::string_view a = TrimBlanks(address);
    const auto invalid = [&] {
        return ESocketError(Cat("'", Shown(address), "' is not a valid e-mail address"));
    };
    const size_t at = a.find('@');
    if (at == std::string_view::npos || a.size() > 254 || a.find('@', at + 1) != a.npos)
        throw invalid();
    const std::string_view local = a.substr(0, at), domain = a.substr(at + 1);

    if (local.empty() || local.size() > 64 || local.front() == '.' || local.back() == '.' ||
        local.find("..") != local.npos ||
        !std::ranges::all_of(local, [](char c) { return c == '.' || IsAtext(c); }))
        throw invalid();
    for (const auto label : SplitAt(domain, '.')) {
        const bool good = !label.empty() && label.size() <= 63 && label.front() != '-' &&
                          label.back() != '-' && std::ranges::all_of(label, [](char c) {
                              return c == '-' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                                     (c >= 'a' && c <= 'z');
                          });
        if (!good)
            throw invalid();
    }
    return std::string(a);
}

std::string ComposeMessage(const TPostMessage& message,
                           std::chrono::system_clock::time_point date) {
    const std::string from = CheckedAddress(message.FromAddress);
    const std::vector<std::string> to = CheckedAddresses(message.ToAddress);
    const std::vector<std::string> cc = CheckedAddresses(message.ToCarbonCopy);

    std::string out;
    out.reserve(1024 + 2 * [&] {
        size_t n = 0;
        for (const auto& item : message.Body)
            n += item.size() + 2;
        return n;
    }());

    HeaderField(out, "Date").Token(DateText(date));
    {
        HeaderField field(out, "From");
        const std::string name = HeaderText(message.FromName);
        if (!name.empty()) {
            WritePhrase(field, name);
            field.Token(Cat("<", from, ">"));
        } else
            field.Token(from);
    }
    if (!to.empty())
        WriteAddressList(out, "To", to);
    if (!cc.empty())
        WriteAddressList(out, "Cc", cc);
    WriteUnstructured(out, "Subject", message.Subject);
    HeaderField(out, "Message-ID").Token(MessageId(from));
    HeaderField(out, "MIME-Version").Token("1.0");
    HeaderField(out, "Content-Type").Token("text/plain; charset=UTF-8");

    std::vector<std::string> body;
    body.reserve(message.Body.size());
    for (const auto& item : message.Body)
        body.push_back(ValidUtf8(item));
    const auto lines = BodyLines(body);
    const bool sevenBit = std::ranges::all_of(lines, IsSevenBitLine);
    HeaderField(out, "Content-Transfer-Encoding").Token(sevenBit ? "7bit" : "quoted-printable");
    if (!message.LocalProgram.empty())
        WriteUnstructured(out, "X-Mailer", message.LocalProgram);
    out += "\r\n";

    for (const auto line : lines) {
        if (sevenBit) {
            out.append(line);
            out += "\r\n";
        } else
            QuotedPrintableLine(out, line);
    }
    return out;
}

} // namespace zv::net
