#include "host/project/fileaccess.h"

namespace host {

void CheckFileAccess(const TFileFilter& filter, const std::filesystem::path& file,
                     const std::string& why) {
    if (filter && !filter(file))
        throw EFileAccessError("Cannot use file \"" + file.string() + "\": " +
                               (why.empty() ? "it lies outside the folder the IDE may use" : why));
}

} // namespace host
