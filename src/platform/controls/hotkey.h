#pragma once
// A caption's accelerator marks: an "&" marks the next character as the one Alt types, and "&&"
// shows one "&". Menus, labels, buttons and their drawing all read captions this way.

#include <string>
#include <string_view>

// The caption as it is shown, without its accelerator marks ("&Field list" reads "Field list",
// "Save && Close" reads "Save & Close").
std::string StripHotkey(std::string_view Caption);
