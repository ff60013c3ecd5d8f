#pragma once
// What the zivuzed commands share on their command lines: the exit codes, options with a
// value, and the message for bad usage.

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace app {

inline constexpr int kSuccess = 0;
inline constexpr int kBadUsage = 2;

// Takes the value of an option given as "--name VALUE" or "--name=VALUE", stepping i past a
// separate value; false when args[i] is not that option. missing: the option came last, with
// no value after it.
bool OptionValue(std::span<char*> args, std::size_t& i, std::string_view name,
                 std::optional<std::string>& value, bool& missing);

// "zivuzed COMMAND: MESSAGE" and where to find help, on err; gives kBadUsage. An empty command
// stands for the program itself.
int UsageError(std::ostream& err, std::string_view command, std::string_view message);

} // namespace app
