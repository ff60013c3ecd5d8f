/*
 * Checks how unit names are added to the uses clause of a Pascal unit's interface section. A table
 * gives a source text, the names wanted and the whole text expected, and one loop sends each row
 * through AddUsedUnits, so spacing, line breaks and comments count as much as the names. A text
 * without an interface section comes back unchanged.
 */
#include "host/formfile/usesclause.h"

#include <gtest/gtest.h>

namespace {

TEST(UsesClause, AddsWhatIsMissingAtTheEndInTheClausesLayout) {
    struct TCase {
        const char* What;
        std::string Text;
        std::vector<std::string> Units;
        std::string Expected;
    };
    // The last line holds only StdCtrls, so new names fit behind it although the line above is
    // long.
    const std::string wide = "unit A;\ninterface\nuses\n  Windows, Messages, SysUtils, Classes, "
                             "Graphics, Controls, Forms, Dialogs,\n  StdCtrls;\ntype\nend.\n";
    // A dotted name counts by its last part, so Vcl.DBCtrls covers DBCtrls. Mask inside the braces
    // does not count and is the one name added there. An empty name is passed over, and a missing
    // clause is made under interface, after a blank line.
    const TCase cases[] = {
        {"on the last line",
         wide,
         {"DBCtrls", "DB"},
         "unit A;\ninterface\nuses\n  Windows, Messages, SysUtils, Classes, Graphics, Controls, "
         "Forms, Dialogs,\n  StdCtrls, DBCtrls, DB;\ntype\nend.\n"},
        {"a name past the width goes on a line of its own, indented like the clause",
         "interface\nuses\n    "
         "Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
         "aaaaaaa;\n",
         {"DBCtrls"},
         "interface\nuses\n    "
         "Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
         "aaaaaaa,\n    DBCtrls;\n"},
        {"on the uses line, CR LF kept",
         "interface\r\nuses Forms;\r\n",
         {"DB"},
         "interface\r\nuses Forms, DB;\r\n"},
        {"names known in any case, dotted or not, and comments and strings are passed over",
         "interface\nuses Vcl.DBCtrls, db { , Mask } in 'x;y.pas' (* Grids; *), Buttons;\n",
         {"DBCtrls", "DB", "Mask", "Buttons"},
         "interface\nuses Vcl.DBCtrls, db { , Mask } in 'x;y.pas' (* Grids; *), Buttons, "
         "Mask;\n"},
        {"the implementation's clause is not the interface's",
         "interface\ntype\nimplementation\nuses DB;\n",
         {"DB"},
         "interface\n\nuses\n  DB;\ntype\nimplementation\nuses DB;\n"},
        {"nothing missing, nothing changes", wide, {"stdctrls", ""}, wide},
        {"no interface section, nothing changes",
         "program P;\nbegin\nend.\n",
         {"DB"},
         "program P;\nbegin\nend.\n"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(usesclause::AddUsedUnits(c.Text, c.Units), c.Expected) << c.What;
}

} // namespace
