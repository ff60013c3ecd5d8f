#pragma once
// The interface uses clause of a unit's Pascal source, as the form designer extends it: units
// a new component needs are added at its end, as the original IDE adds them; the designer takes
// back only what it added itself.
//
//   uses
//     Windows, Messages, SysUtils, Classes, Graphics, Controls, Forms, Dialogs, StdCtrls,
//     DBCtrls, DB;                 <- a name that would pass the clause's width goes on a new
//                                     line, indented as the clause's lines are
//
// Comments ({ }, (* *), //) and strings are skipped as the compiler skips them; names are
// compared without regard to case, and a dotted name (Vcl.DBCtrls) counts as its last part.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace usesclause {

// The names the interface uses clause lists, in order; empty when it has none.
std::vector<std::string> UsedUnits(std::string_view unitText);

// The unit's text with each unit that its interface uses clause lacks added at the clause's
// end, in the given order. Lines stay within the clause's width (its longest line, at least 80
// characters). A unit without an interface uses clause gains one after "interface"; a text
// without an interface section is returned as it is.
std::string AddUsedUnits(std::string_view unitText, std::span<const std::string> units);

// The unit's text without these units in its interface uses clause, each with the separator
// that AddUsedUnits put before it, so that taking back what it added gives the text it had. A
// clause left without names goes whole when only blanks lie between it and "interface".
std::string RemoveUsedUnits(std::string_view unitText, std::span<const std::string> units);

} // namespace usesclause
