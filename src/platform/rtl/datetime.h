#pragma once
// TDateTime: days since 30 December 1899, the fraction being the time of day.

#include <cstdint>

using TDateTime = double;

struct TSystemTime {
    uint16_t wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
};

// The current time in UTC, from the system clock.
void GetSystemTime(TSystemTime& st);
TDateTime SystemTimeToDateTime(const TSystemTime& st);
TDateTime NowUTC();
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int ms);
void DecodeDate(TDateTime dt, int& year, int& month, int& day);
