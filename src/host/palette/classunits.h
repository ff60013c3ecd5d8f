#pragma once
// The unit that declares each component class, kept with the classes as the palette registers
// them: what a unit's uses clause needs for a component of that class. Lazarus's library names
// some units differently (MaskEdit for Mask); a class without its own name there uses the
// other's.

#include <string>
#include <string_view>

namespace host {

enum class TUnitFlavour { Delphi, Lazarus };

// The declaring unit of the class; empty for a class the table does not know.
std::string DeclaringUnit(std::string_view className, TUnitFlavour flavour);

// Registers or replaces the declaring units of a class; lazarusUnit empty: the same as
// delphiUnit.
void RegisterDeclaringUnit(std::string_view className, std::string delphiUnit,
                           std::string lazarusUnit = {});

} // namespace host
