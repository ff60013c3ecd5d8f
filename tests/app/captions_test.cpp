// How a script names a menu command: by its caption as written, with or without the accelerator
// marks, or as the menu shows it.

#include "app/script/commandset.h"

#include <gtest/gtest.h>

namespace {

TEST(MatchesCaption, AsWrittenWithOrWithoutItsMarksOrAsShown) {
    struct TCase {
        const char* Caption;
        const char* Wanted;
        bool Matches;
    } cases[] = {
        {"&Field list", "&Field list", true},
        {"&Field list", "Field list", true},
        {"&Field list", "field LIST", true},
        {"&Field list", "F&ield list", true},
        {"Save && Close", "Save && Close", true},
        {"Save && Close", "Save & Close", true}, // as the menu shows it
        {"Save && Close", "&Save && Close", true},
        {"Save && Close", "Save Close", false},
        {"&Field list", "Field", false},
        {"&Options", "", false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(app::cmd::MatchesCaption(c.Caption, c.Wanted), c.Matches)
            << c.Caption << " / " << c.Wanted;
}

} // namespace
