#pragma once
// The add-in's keys in the current user's registry, as full paths from the root, and the names of
// the values that more than one unit reads or writes. Stored files name them so: a name changed
// here is a setting lost.

#include <string_view>

// The subkeys are spelt from the root key's literal, so the root is written once.
#define ZV_ROOT_KEY "\\Software\\Vozuz Zezovo's soft\\Zivuzed"
inline constexpr std::string_view ZivuzedKey = ZV_ROOT_KEY;
// One subkey per field type whose defaults the user changed, named by the type's name.
inline constexpr std::string_view FieldDefaultsKey = ZV_ROOT_KEY "\\FieldDefaults";
inline constexpr std::string_view LabelOptionsKey = ZV_ROOT_KEY "\\LabelOptions";
inline constexpr std::string_view PositionKey = ZV_ROOT_KEY "\\Position";
#undef ZV_ROOT_KEY

// Under ZivuzedKey: the control types list, lines joined by CR LF.
inline constexpr std::string_view ComboTextValue = "ComboText";
// Under ZivuzedKey: whether the news check is on (a boolean).
inline constexpr std::string_view LookingForUpdatesValue = "LookingForUpdates";
// Under LabelOptionsKey: the class of caption labels.
inline constexpr std::string_view LabelControlValue = "LabelControl";
// Under a field type's key below FieldDefaultsKey. "controlClass" is lower-case in stored files.
inline constexpr std::string_view ControlClassValue = "controlClass";
inline constexpr std::string_view LookupClassValue = "LookupClass";
inline constexpr std::string_view DefSizeValue = "DefSize";
// Under ZivuzedKey: the user's mail address, proposed by the mail dialog and sent with the news
// check.
inline constexpr std::string_view UserEmailValue = "UserEmail";
