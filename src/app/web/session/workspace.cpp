#include "app/web/session/workspace.h"

#include "app/web/session/pathguard.h"

#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace app::web {

fs::path WorkspaceOf(const fs::path& project, const std::optional<fs::path>& given) {
    std::error_code ec;
    const fs::path full = fs::absolute(project).lexically_normal();
    const fs::path folder = fs::is_directory(full, ec) ? full : full.parent_path();
    if (given) {
        const fs::path root = fs::absolute(*given).lexically_normal();
        if (!fs::is_directory(root, ec))
            throw std::invalid_argument("the workspace '" + given->string() + "' is no folder");
        if (!TPathGuard(root).Contains(full))
            throw std::invalid_argument("the project '" + project.string() +
                                        "' is not inside the workspace '" + given->string() + "'");
        return fs::canonical(root, ec);
    }
    for (fs::path at = fs::weakly_canonical(folder, ec); !at.empty(); at = at.parent_path()) {
        for (const char* metadata : {".git", ".hg", ".svn"})
            if (fs::exists(at / metadata, ec))
                return at;
        if (at == at.root_path())
            break;
    }
    return fs::weakly_canonical(folder, ec);
}

std::string OutsideWorkspace(const fs::path& workspace) {
    return "it lies outside the workspace " + workspace.string() +
           " (zivuzed serve --root DIR names another)";
}

} // namespace app::web
