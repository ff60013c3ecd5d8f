#pragma once
// The library's event types and the parameter lists their handlers are declared with, as both
// IDEs write them into a form's class.

#include <string>
#include <string_view>

namespace host {

// "Sender: TObject" for TNotifyEvent; lazarus picks the names the LCL's declarations use where
// they differ from the VCL's. Empty for a type the table does not know.
std::string EventParams(std::string_view eventType, bool lazarus);

// Whether a method declared with these parameters can handle an event of the type: the same
// parameter kinds and types in the same order, their names and letter case aside.
bool ParamsFit(std::string_view eventType, std::string_view params);

} // namespace host
