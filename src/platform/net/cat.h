#pragma once
// Joins pieces of text with one allocation. It also keeps GCC 12 quiet: chains like
// "<" + s + ">" set off its false -Wrestrict warning, which -Werror makes fatal.

#include <string>
#include <string_view>

namespace zv::net {

template <typename... Parts> std::string Cat(const Parts&... parts) {
    std::string out;
    out.reserve((std::string_view(parts).size() + ...));
    (out.append(std::string_view(parts)), ...);
    return out;
}

} // namespace zv::net
