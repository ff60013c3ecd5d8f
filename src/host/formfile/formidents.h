#pragma once
// The names that form files give to some integer values: colours (clBtnFace), cursors
// (crHandPoint) and character sets (DEFAULT_CHARSET). The library streams these types by name
// when the value has one; which table a property uses follows from its name, as the stand-in's
// type information knows these properties only as integers.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace formidents {

// The value of a name for the property of that name (Color, Font.Color's Color, Cursor,
// Charset); none when the property takes no names or the name is not one of them. Names are
// compared without regard to case.
std::optional<int64_t> IdentToInt(std::string_view propName, std::string_view ident);

// The name the library writes for the value, or empty when it writes the number.
std::string_view IntToIdent(std::string_view propName, int64_t value);

// Every name the property takes, in the table's order; empty when it takes none.
std::vector<std::string_view> IdentNames(std::string_view propName);

} // namespace formidents
