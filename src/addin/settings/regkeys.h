#pragma once
// The add-in's keys in the current user's registry, as full paths from the root.

#include <string_view>

inline constexpr std::string_view ZivuzedKey = "\\Software\\Vozuz Zezovo's soft\\Zivuzed";
// One subkey per field type whose defaults the user changed, named by the type's name.
inline constexpr std::string_view FieldDefaultsKey =
    "\\Software\\Vozuz Zezovo's soft\\Zivuzed\\FieldDefaults";
inline constexpr std::string_view LabelOptionsKey =
    "\\Software\\Vozuz Zezovo's soft\\Zivuzed\\LabelOptions";
inline constexpr std::string_view PositionKey =
    "\\Software\\Vozuz Zezovo's soft\\Zivuzed\\Position";
