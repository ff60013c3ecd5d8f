/*
 * Makes a uniquely named folder with mkdtemp, which fills in the pattern in place, and deletes it
 * with its contents on destruction, ignoring errors.
 */
#include "support/paths.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace testsupport {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zivuzed-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    FPath = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(FPath, ec);
}

} // namespace testsupport
