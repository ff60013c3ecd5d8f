/*
 * Turns a filter's refusal into an exception, testing for an empty filter first because calling
 * one would throw std::bad_function_call.
 */
#include "host/project/fileaccess.h"

namespace host {

void CheckFileAccess(const TFileFilter& filter, const std::filesystem::path& file) {
    if (filter && !filter(file))
        throw EFileAccessError("Cannot use file \"" + file.string() +
                               "\": it lies outside the folder the IDE may use");
}

} // namespace host
