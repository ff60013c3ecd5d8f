#pragma once
// The page's static files, compiled into the program (the build turns src/app/web/assets/
// into a table of bytes), so that serving it needs no files and no network at run time.

#include <span>
#include <string_view>

namespace app::web {

struct TAsset {
    std::string_view Path; // "/index.html"
    std::string_view ContentType;
    std::string_view Bytes;
};

std::span<const TAsset> Assets();
// None for a path that names no file of the page.
const TAsset* FindAsset(std::string_view path);

} // namespace app::web
