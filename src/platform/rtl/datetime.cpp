/*
 * Turns calendar dates and clock times into day counts with a fraction, and day counts back into
 * dates. Both date directions go through a day number relative to 1970 and count years from March,
 * which puts the leap day at the end of the year. The current time is read as separate UTC fields
 * first and then encoded from them, so it has millisecond resolution.
 */
#include "platform/rtl/datetime.h"

#include "platform/rtl/exceptions.h"

#include <chrono>
#include <cmath>

namespace {

// Days from 1970-01-01 of a civil date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February belong to the year before. For 1970-01-01, y is 1969, era 4, yoe 369,
    // doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// 1899-12-30 is 25569 days before 1970-01-01.
constexpr int64_t kUnixEpochInDelphiDays = 25569;

} // namespace

TDateTime EncodeDate(int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1 || year > 9999)
        throw EConvertError("Invalid argument to date encode");
    return static_cast<double>(DaysFromCivil(year, month, day) + kUnixEpochInDelphiDays);
}

TDateTime EncodeTime(int hour, int minute, int second, int ms) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || ms < 0 ||
        ms > 999)
        throw EConvertError("Invalid argument to time encode");
    // 06:00 gives 21600000 / 86400000 = 0.25; the largest accepted time stays below 1, so it never
    // spills into the next day.
    return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + ms) / 86400000.0;
}

void DecodeDate(TDateTime dt, int& year, int& month, int& day) {
    // Floor, not truncation, matches the sum of date and time for days before the epoch: -0.75 is
    // 06:00 on day -1.
    int64_t z = static_cast<int64_t>(std::floor(dt)) - kUnixEpochInDelphiDays + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out leap days before dividing; without them the last day of an era,
    // 146096, would give year 400 instead of 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

void GetSystemTime(TSystemTime& st) {
    using namespace std::chrono;
    // One clock reading supplies all fields, so date and time cannot disagree around midnight.
    const auto now = time_point_cast<milliseconds>(system_clock::now());
    const auto days = floor<std::chrono::days>(now);
    const year_month_day ymd{days};
    const auto ms = (now - days).count();
    st.wYear = static_cast<uint16_t>(static_cast<int>(ymd.year()));
    st.wMonth = static_cast<uint16_t>(static_cast<unsigned>(ymd.month()));
    st.wDay = static_cast<uint16_t>(static_cast<unsigned>(ymd.day()));
    st.wDayOfWeek = static_cast<uint16_t>(weekday{days}.c_encoding());
    st.wHour = static_cast<uint16_t>(ms / 3600000);
    st.wMinute = static_cast<uint16_t>(ms / 60000 % 60);
    st.wSecond = static_cast<uint16_t>(ms / 1000 % 60);
    st.wMilliseconds = static_cast<uint16_t>(ms % 1000);
}

TDateTime SystemTimeToDateTime(const TSystemTime& st) {
    return EncodeDate(st.wYear, st.wMonth, st.wDay) +
           EncodeTime(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
}

TDateTime NowUTC() {
    TSystemTime st;
    GetSystemTime(st);
    return SystemTimeToDateTime(st);
}
