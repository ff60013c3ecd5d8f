#include "addin/internet/wwwreg.h"

#include "addin/internet/gohome.h"
#include "addin/settings/globals.h"
#include "addin/settings/regkeys.h"
#include "platform/net/nmhttp.h"
#include "platform/registry/registry.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/unicode.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

namespace {

constexpr std::string_view kDefaultNewsUrl = "http://news.zivuzed.example/cgi-bin/qlonnews.pl";
constexpr std::string_view kNewsDate = "NewsDate";
constexpr std::size_t kMaxHomeUrl = 500;

// The first count characters of text, so that no cut splits one: a well-formed UTF-8 sequence
// is one character, and so is each byte that is not part of one.
std::string_view FirstChars(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (; count > 0 && end < text.size(); --count) {
        char32_t code = 0;
        const int length = DecodeUtf8(text, end, code);
        end += length > 0 ? static_cast<std::size_t>(length) : 1;
    }
    return text.substr(0, end);
}

// Runs f and reports whether it completed; its failure is dropped on purpose (the news check
// never disturbs the start-up).
template <class F> bool Quietly(F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// yyyymmddhhnn of a stored check time, seconds dropped; empty for a value that is no date of
// the calendar's years 1 to 9999, which only a damaged store can hold.
std::string CheckTimeText(TDateTime Time) {
    constexpr double kFirstDay = -693593.0; // 1 January 1
    constexpr double kEndDay = 2958466.0;   // 1 January 10000
    constexpr int64_t kMsPerDay = 86400000;
    if (!(Time >= kFirstDay && Time < kEndDay))
        return {};
    // Rounded to the millisecond first, as the library decodes, so that a time stored as
    // 14:06:59.9999999 reads as 14:07. Before 1899 the fraction counts forward from the day too.
    const int64_t total = std::llround(Time * static_cast<double>(kMsPerDay));
    const int64_t days = total / kMsPerDay;
    const int64_t ms = std::llabs(total % kMsPerDay);
    int year = 0, month = 0, day = 0;
    DecodeDate(static_cast<double>(days), year, month, day);
    if (year < 1 || year > 9999)
        return {};
    const int minutes = static_cast<int>(ms / 60000);
    char text[16];
    std::snprintf(text, sizeof text, "%4.4d%2.2d%2.2d%2.2d%2.2d", year, month, day, minutes / 60,
                  minutes % 60);
    return text;
}

// The add-in's key, created when missing. None when the store cannot be reached: without the
// key open, reads and writes would fall on the root of the user's registry, so the check then
// runs as a first one and stores nothing.
std::unique_ptr<TRegistry> OpenAddInKey() {
    try {
        auto reg = std::make_unique<TRegistry>();
        if (reg->OpenKey(ZivuzedKey, true))
            return reg;
    } catch (const std::exception&) {
        // An unreadable store: as above.
    }
    return nullptr;
}

} // namespace

std::string NewsScriptUrl() {
    const char* url = std::getenv("ZIVUZED_NEWS_URL");
    return url && *url ? std::string(url) : std::string(kDefaultNewsUrl);
}

std::string PercentEncode(std::string_view Text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(Text.size());
    for (const char c : Text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
            u == '-' || u == '.' || u == '_' || u == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0x0F];
        }
    }
    return out;
}

std::optional<std::string> NewsHomeUrl(std::string_view Reply) {
    if (!Reply.starts_with("news"))
        return std::nullopt;
    Reply.remove_prefix(4);
    Reply.remove_prefix(FirstChars(Reply, 1).size()); // the separator, whatever it is
    std::string_view url = FirstChars(Reply, kMaxHomeUrl);
    // A script's reply usually ends its line; the line end and blanks before it are no part of
    // the address, which would not pass for a web address with them.
    while (!url.empty() &&
           (url.back() == ' ' || url.back() == '\t' || url.back() == '\r' || url.back() == '\n'))
        url.remove_suffix(1);
    return std::string(url);
}

void NewsStep() {
    bool wanted = true;
    Quietly([&] {
        TRegistry reg;
        if (reg.OpenKeyReadOnly(ZivuzedKey))
            wanted = reg.ReadBool(LookingForUpdatesValue);
    });
    NoWWW = !wanted;
    GetNews();
}

void SetNewsCheck(bool Wanted) {
    NoWWW = !Wanted;
    if (const auto reg = OpenAddInKey())
        Quietly([&] { reg->WriteBool(LookingForUpdatesValue, Wanted); });
}

void GetWww(const std::string& Query, std::string& Reply) {
    if (NoWWW)
        return;
    TNMHTTP http;
    http.HeaderField("X-Product-Code", "IYXZ0");
    http.Get(NewsScriptUrl() + Query);
    Reply = std::move(http.Body);
}

void GetNews() {
    std::string reply;
    {
        const auto reg = OpenAddInKey();
        std::string dateText;
        if (reg) {
            Quietly([&] { dateText = CheckTimeText(reg->ReadDateTime(kNewsDate)); });
            // The address goes into the query encoded, so that no stored text can change the
            // request.
            if (!dateText.empty())
                Quietly([&] { dateText += PercentEncode(reg->ReadString(UserEmailValue)); });
        }
        Quietly([&] {
            GetWww("?news=" + dateText, reply);
            if (reg)
                reg->WriteDateTime(kNewsDate, NowUTC());
        });
    }
    if (const auto homeUrl = NewsHomeUrl(reply))
        OfferHomePage(*homeUrl);
}
