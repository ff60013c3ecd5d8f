#pragma once
// The zivuzed program's command line: `zivuzed script`, `zivuzed demo`, their help and exit
// codes (0 success, 1 a failed command, 2 bad usage).

#include <iosfwd>

namespace app {

int ZivuzedMain(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err);

} // namespace app
