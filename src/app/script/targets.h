#pragma once
// Finding what a script command names: a window by its name (a form or data module: the IDE's
// AppBuilder, the field list frFieldList, a dialog, a designed form), and a component of it
// as W.C.

#include "platform/rtl/exceptions.h"

#include <string>
#include <string_view>

class TComponent;
class TControl;
class TCustomForm;

namespace host {
class TFormDesigner;
}

namespace app {

// A command that cannot be carried out; its message is what the script's error line says.
ZV_DECLARE_EXCEPTION(ECommandError, Exception);

// A form or data module by name, without regard to case; none when there is none.
TComponent* FindWindowNamed(std::string_view name);
// Raises ECommandError when there is none, or when it is a data module.
TCustomForm& RequireForm(std::string_view name);

// "W" names the window itself, "W.C" the component C that W owns. Raises ECommandError naming
// what is missing.
TComponent& RequireComponent(std::string_view path);
// As RequireComponent, and it must be a control.
TControl& RequireControl(std::string_view path);

// The designed root itself, or a component it owns, by name; raises ECommandError when there is
// none.
TComponent& RequireDesignedComponent(host::TFormDesigner& designer, std::string_view name);

// What the component is, for messages: "frFieldList.lsFieldList (TListBox)".
std::string Describe(const TComponent& component);

} // namespace app
