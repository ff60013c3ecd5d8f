#pragma once
// Whole files as text, and saves that never leave half a file behind.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The file's bytes; none when it cannot be opened or read (errno then says why).
std::optional<std::string> ReadFileText(const std::filesystem::path& file);

// Writes a temporary file beside `path` through `write` (given its descriptor), makes it
// durable, and renames it over `path`, so that the file is either the old one or the new one
// whatever happens meanwhile. An existing file's permissions are kept; a symbolic link is
// followed and its target replaced. Raises EWriteError (with the system's reason), or passes on
// what `write` raises, and leaves no temporary file behind either way.
void WriteFileAtomically(const std::filesystem::path& path,
                         const std::function<void(int fd)>& write);
void WriteFileAtomically(const std::filesystem::path& path, std::string_view text);

// Writes every byte to fd; false with errno set when the system refuses.
bool WriteAll(int fd, std::string_view bytes);
