#include "app/web/session/pathguard.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace app::web {

TPathGuard::TPathGuard(const fs::path& folder) : FFolder(fs::canonical(folder)) {}

bool TPathGuard::Contains(const fs::path& path) const {
    std::error_code ec;
    const fs::path resolved = fs::weakly_canonical(path, ec);
    if (ec || FFolder.empty())
        return false;
    // Component by component: "/srv/shop2" does not lie in "/srv/shop".
    auto [folderEnd, pathAt] =
        std::mismatch(FFolder.begin(), FFolder.end(), resolved.begin(), resolved.end());
    return folderEnd == FFolder.end();
}

std::optional<fs::path> TPathGuard::Resolve(std::string_view name) const {
    if (name.empty() || name.find('\0') != std::string_view::npos)
        return std::nullopt;
    const fs::path relative{std::string(name)};
    if (relative.is_absolute() || relative.has_root_name())
        return std::nullopt;
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(FFolder / relative, ec);
    if (ec || !Contains(resolved))
        return std::nullopt;
    return resolved;
}

std::string TPathGuard::Relative(const fs::path& path) const {
    return path.lexically_relative(FFolder).generic_string();
}

} // namespace app::web
