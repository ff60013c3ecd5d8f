// A placeholder control that its file stores with no height or no width (a ribbon that sizes
// itself at run time) still stands in the designer where its real class stands, and its
// neighbours stay where the file has them.

#include "host/formfile/loadedform.h"
#include "host/formfile/placeholder.h"

#include "platform/controls/form.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using TLoaded = formtest::TLoadedForm;

using formtest::LoadForm;

constexpr const char* kRibbon = "object Form1: TForm1\n"
                                "  Left = 10\n"
                                "  Top = 10\n"
                                "  ClientHeight = 300\n"
                                "  ClientWidth = 400\n"
                                "  object dxRibbon1: TdxRibbon\n"
                                "    Left = 0\n"
                                "    Top = 0\n"
                                "    Width = 400\n"
                                "    Height = 0\n"
                                "    Align = alTop\n"
                                "  end\n"
                                "  object Side1: TdxSideBar\n"
                                "    Left = 400\n"
                                "    Top = 126\n"
                                "    Width = 0\n"
                                "    Height = 150\n"
                                "    Align = alRight\n"
                                "  end\n"
                                "  object Panel1: TPanel\n"
                                "    Left = 0\n"
                                "    Top = 126\n"
                                "    Width = 340\n"
                                "    Height = 150\n"
                                "    Align = alClient\n"
                                "  end\n"
                                "  object Status1: TdxStatusBar\n"
                                "    Left = 0\n"
                                "    Top = 300\n"
                                "    Width = 400\n"
                                "    Height = 0\n"
                                "    Align = alBottom\n"
                                "  end\n"
                                "  object Mark1: TdxMark\n"
                                "    Left = 20\n"
                                "    Top = 20\n"
                                "    Width = 0\n"
                                "    Height = 0\n"
                                "  end\n"
                                "end\n";

TEST(EmptyPlaceholders, TakeTheRoomTheirNeighboursLeaveOrEnoughToBeSeen) {
    struct TCase {
        const char* Name;
        TRect Bounds;
    };
    {
        TLoaded l = LoadForm(kRibbon, "Unit1.dfm");
        const int client = l.Form()->ClientHeight();
        // The ribbon down to the panel, the side bar from the panel's right side, the status
        // bar up from the panel's bottom; the unaligned mark as much as shows it.
        for (const TCase& c : {TCase{"dxRibbon1", Bounds(0, 0, 400, 126)},
                               TCase{"Side1", Bounds(340, 126, 60, client - 126 - 24)},
                               TCase{"Panel1", Bounds(0, 126, 340, client - 126 - 24)},
                               TCase{"Status1", Bounds(0, client - 24, 400, 24)},
                               TCase{"Mark1", Bounds(20, 20, 16, 16)}}) {
            SCOPED_TRACE(c.Name);
            TControl* control = l.Find<TControl>(c.Name);
            ASSERT_NE(control, nullptr);
            EXPECT_TRUE(c.Name == std::string("Panel1") || IsPlaceholder(control));
            EXPECT_EQ(control->BoundsRect(), c.Bounds);
        }
        // A click in it finds it.
        EXPECT_EQ(l.Form()->ControlAtPos(Point(200, 60), false, true),
                  l.Find<TControl>("dxRibbon1"));
        EXPECT_EQ(l.Form()->ControlAtPos(Point(25, 25), false, true), l.Find<TControl>("Mark1"));
        // The file keeps the sizes it stores.
        EXPECT_EQ(l.Written(), kRibbon);
    }
}

} // namespace
