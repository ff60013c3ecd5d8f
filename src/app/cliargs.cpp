/*
 * Matches options with a value and words usage errors in one way for the command parsers.
 */
#include "app/cliargs.h"

#include <ostream>

namespace app {

bool OptionValue(std::span<char*> args, std::size_t& i, std::string_view name,
                 std::optional<std::string>& value, bool& missing) {
    const std::string_view arg = args[i];
    if (arg == name) {
        // The next argument is taken whatever it looks like: "--registry --keep-going" makes
        // "--keep-going" the value.
        if (i + 1 >= args.size())
            missing = true;
        else
            value = args[++i];
        return true;
    }
    // The length test comes first, so that arg[name.size()] exists. "--registry=a" gives "a",
    // "--registry=" gives an empty value without setting missing, and "--registryX" does not
    // match.
    if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
        value = std::string(arg.substr(name.size() + 1));
        return true;
    }
    return false;
}

int UsageError(std::ostream& err, std::string_view command, std::string_view message) {
    const std::string program = command.empty() ? "zivuzed" : "zivuzed " + std::string(command);
    err << program << ": " << message << "\nTry '" << program << " --help'.\n";
    return kBadUsage;
}

} // namespace app
