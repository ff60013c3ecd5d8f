#pragma once
// Which files the IDE may read and write for its projects: project files, units and their form
// files. A front end that lets others drive the IDE confines it to one folder this way, so that
// a project file naming '../elsewhere/Unit1.pas' reaches nothing outside.

#include "platform/rtl/exceptions.h"

#include <filesystem>
#include <functional>
#include <string>

namespace host {

ZV_DECLARE_EXCEPTION(EFileAccessError, EInOutError);

// True when the IDE may read and write the (absolute) file; none lets every file through.
using TFileFilter = std::function<bool(const std::filesystem::path& file)>;

// Raises EFileAccessError, naming the file, when the filter refuses it; why says why after the
// name (else: that it lies outside the folder the IDE may use).
void CheckFileAccess(const TFileFilter& filter, const std::filesystem::path& file,
                     const std::string& why = {});

} // namespace host
