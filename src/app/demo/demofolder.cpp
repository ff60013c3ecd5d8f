#include "app/demo/demofolder.h"

#include "platform/rtl/exceptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace app {

TTempDemoFolder::TTempDemoFolder() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec)
        base = "/tmp";
    std::string pattern = (base / "zivuzed-demo-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw EInOutError("Cannot create a folder in " + base.string() + ": " +
                          std::strerror(errno));
    FPath = pattern;
}

TTempDemoFolder::~TTempDemoFolder() {
    if (FKeep)
        return;
    // Quiet on purpose: the program is ending, and what cannot be removed stays in the
    // system's temporary folder, which the system clears. remove_all takes links away without
    // following them, so nothing outside the folder is touched.
    std::error_code ec;
    fs::remove_all(FPath, ec);
}

} // namespace app
