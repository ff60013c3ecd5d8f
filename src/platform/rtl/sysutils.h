#pragma once
// String and number helpers with the library's names and behaviour.

#include <cstdint>
#include <string>
#include <string_view>

std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
std::string UpperCase(std::string_view s); // ASCII letters only, like the library
std::string LowerCase(std::string_view s);
bool SameText(std::string_view a, std::string_view b);
// Case-insensitive ordering of the library's AnsiCompareText for ASCII text: <0, 0, >0.
int CompareText(std::string_view a, std::string_view b);

std::string IntToStr(int64_t value);
std::string IntToHex(uint64_t value, int digits);
// Decimal (optionally signed) or "$" hexadecimal; surrounding blanks are allowed.
// Raises EConvertError ("'x' is not a valid integer value") for anything else.
int StrToInt(std::string_view s);
int64_t StrToInt64(std::string_view s);
int StrToIntDef(std::string_view s, int def);
bool TryStrToInt(std::string_view s, int& value);

// The user's number format: the decimal separator of the program's global C++ locale when the
// program installed one of its own (std::locale::global), else of the environment's locale
// (LC_ALL, LC_NUMERIC, LANG), read once.
char DecimalSeparator();
// Parses text in the user's number format (the decimal separator above; an exponent is allowed).
// Raises EConvertError ("'x' is not a valid floating point value") for anything else.
double StrToFloat(std::string_view s);
bool TryStrToFloat(std::string_view s, double& value);
// Shortest text that reads back as the same value, with the user's decimal separator.
std::string FloatToStr(double value);

// A valid Pascal identifier: a letter or "_" first, then letters, digits and "_" (ASCII).
bool IsValidIdent(std::string_view s);

std::string StringReplaceAll(std::string_view s, std::string_view from, std::string_view to);
