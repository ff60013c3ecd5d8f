#pragma once
// Splitting a script line into words as a POSIX shell splits them (without expansions).

#include <string>
#include <string_view>
#include <vector>

namespace app {

// Blanks separate words; single quotes keep everything literally; double quotes keep everything
// but backslash before $, `, ", \ and newline; an unquoted backslash keeps the next character;
// a "#" at the start of a word begins a comment. Raises Exception for an unterminated quote.
std::vector<std::string> SplitWords(std::string_view line);

} // namespace app
