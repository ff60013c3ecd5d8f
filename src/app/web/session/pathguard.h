#pragma once
// The folder a client may name files in: the opened project's. A name is taken relative to
// it and resolved as the file system will resolve it (".." and symbolic links followed), and
// refused when the result lies outside the folder, so that no spelling reaches another file.

#include <filesystem>
#include <optional>
#include <string_view>

namespace app::web {

class TPathGuard {
public:
    TPathGuard() = default;
    // The folder must exist; it is kept in its canonical form.
    explicit TPathGuard(const std::filesystem::path& folder);

    const std::filesystem::path& Folder() const { return FFolder; }
    // The file a client's relative name stands for; none for an empty or absolute name, a name
    // with a NUL, or one that resolves outside the folder. The file itself need not exist.
    std::optional<std::filesystem::path> Resolve(std::string_view name) const;
    // Whether an absolute path lies in the folder once resolved.
    bool Contains(const std::filesystem::path& path) const;
    // The path relative to the folder, in generic form ("sub/Unit1.pas").
    std::string Relative(const std::filesystem::path& path) const;

private:
    std::filesystem::path FFolder;
};

} // namespace app::web
