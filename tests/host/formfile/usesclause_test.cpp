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

namespace {

// Taking back what an add put in, in any order, gives the text it had.
TEST(UsesClause, RemovingTheAddedUnitsGivesBackTheText) {
    const std::string wide = "unit A;\ninterface\nuses\n  Windows, Messages, SysUtils, Classes, "
                             "Graphics, Controls, Forms, Dialogs,\n  StdCtrls;\ntype\nend.\n";
    const std::string narrow =
        "interface\nuses\n    "
        "Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
        "aaaaaaa;\n";
    const std::string texts[] = {wide, narrow, "interface\r\nuses Forms;\r\n",
                                 "unit A;\ninterface\ntype\nend.\n"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const std::vector<std::string> units = {"DBCtrls", "DB", "DBGrids"};
        const std::string added = usesclause::AddUsedUnits(text, units);
        ASSERT_NE(added, text);
        EXPECT_EQ(usesclause::RemoveUsedUnits(added, units), text);
        const std::vector<std::string> backwards(units.rbegin(), units.rend());
        EXPECT_EQ(usesclause::RemoveUsedUnits(added, backwards), text);
        // One of them only: the others stay as they were added.
        EXPECT_EQ(usesclause::RemoveUsedUnits(added, std::vector<std::string>{"DBGrids"}),
                  usesclause::AddUsedUnits(text, std::vector<std::string>{"DBCtrls", "DB"}));
    }
    EXPECT_EQ(usesclause::RemoveUsedUnits(wide, std::vector<std::string>{"DB"}), wide);
}

} // namespace
