// A caption's accelerator marks, as menus, labels and buttons show the caption.

#include "platform/controls/hotkey.h"

#include <gtest/gtest.h>

namespace {

TEST(Hotkey, AnAmpersandMarksTheNextCharacterAndTwoShowOne) {
    struct TCase {
        const char* Caption;
        const char* Shown;
    } cases[] = {
        {"&Field list", "Field list"},
        {"Field list", "Field list"},
        {"Save && Close", "Save & Close"},
        {"&&&Edit", "&Edit"},
        {"A&&&&B", "A&&B"},
        {"Ends in &", "Ends in "},
        {"&", ""},
        {"", ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(StripHotkey(c.Caption), c.Shown) << c.Caption;
}

} // namespace
