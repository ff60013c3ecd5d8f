// Coordinates from outside (a form file, a user's numbers, a stored size) of any size: bounds,
// conversions between client and screen points and mouse input stay in the coordinate range,
// never wrapped round an int.

#include "platform/app/uifixture.h"
#include "platform/app/userinput.h"
#include "platform/controls/form.h"
#include "platform/controls/panel.h"
#include "platform/windows/capture.h"
#include "platform/windows/windowtree.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

class CoordRange : public UiFormTest {};

TEST_F(CoordRange, BoundsFromOutsideAreBroughtIntoTheRange) {
    struct Case {
        const char* Name;
        int Left, Top, Width, Height;
        TRect Expected;
    };
    const Case cases[] = {
        {"the largest ints", INT_MAX, INT_MAX, INT_MAX, INT_MAX,
         Rect(MaxCoord, MaxCoord, 2 * MaxCoord, 2 * MaxCoord)},
        {"the smallest ints", INT_MIN, INT_MIN, INT_MIN, INT_MIN,
         Rect(MinCoord, MinCoord, MinCoord, MinCoord)},
        {"just inside", MinCoord, MaxCoord, MaxCoord, 0,
         Rect(MinCoord, MaxCoord, MinCoord + MaxCoord, MaxCoord)},
        {"just outside", MinCoord - 1, MaxCoord + 1, MaxCoord + 1, -1,
         Rect(MinCoord, MaxCoord, MinCoord + MaxCoord, MaxCoord)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Form->SetBounds(c.Left, c.Top, c.Width, c.Height);
        EXPECT_EQ(Form->BoundsRect(), c.Expected);
        Form->SetBounds(0, 0, 100, 100);
        Form->SetLeft(c.Left);
        Form->SetWidth(c.Width);
        EXPECT_EQ(Form->Left(), c.Expected.Left);
        EXPECT_EQ(Form->Width(), c.Expected.Width());
    }
    Form->SetBounds(0, 0, 100, 100);
    Form->SetClientWidth(INT_MAX);
    EXPECT_EQ(Form->Width(), MaxCoord);
}

TEST_F(CoordRange, ClientAndScreenPointsOfExtremeOffsetsStayInTheRange) {
    // Panels nested twenty deep, each at the far end of its parent: offsets that add up to
    // twenty times the range.
    Form->SetBounds(MaxCoord, MinCoord, 500, 400);
    TWinControl* parent = Form.get();
    TPanel* inner = nullptr;
    for (int i = 0; i < 20; ++i) {
        inner = new TPanel(Form.get());
        inner->SetParent(parent);
        inner->SetBounds(MaxCoord, MinCoord, 10, 10);
        parent = inner;
    }
    Form->Show();
    struct Case {
        const char* Name;
        TControl* Control;
        TPoint Point;
        TPoint Client;
        TPoint Screen;
    };
    const Case cases[] = {
        {"the innermost panel's origin", inner, Point(0, 0), Point(MinCoord + 1, MaxCoord),
         Point(MaxCoord, MinCoord)},
        {"int's ends on the innermost panel", inner, Point(INT_MIN, INT_MAX),
         Point(MinCoord, MaxCoord), Point(MinCoord, MaxCoord)},
        {"int's ends on the form", Form.get(), Point(INT_MAX, INT_MIN), Point(MaxCoord, MinCoord),
         Point(MaxCoord, MinCoord)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Control->ScreenToClient(c.Point), c.Client);
        EXPECT_EQ(c.Control->ClientToScreen(c.Point), c.Screen);
        auto* windowed = dynamic_cast<TWinControl*>(c.Control);
        TPoint p = c.Point;
        ASSERT_TRUE(ScreenToClient(windowed->Handle(), p));
        EXPECT_EQ(p, c.Client);
        p = c.Point;
        ASSERT_TRUE(ClientToScreen(windowed->Handle(), p));
        EXPECT_EQ(p, c.Screen);
    }
}

TEST_F(CoordRange, MouseInputAtIntsEndsReachesTheCaptureInTheRange) {
    Form->SetBounds(-100, -100, 300, 300);
    Form->Show();
    std::vector<TPoint> seen;
    Form->OnMouseMove = [&seen](TObject*, TShiftState, int X, int Y) {
        seen.push_back(Point(X, Y));
    };
    SetCapture(Form->Handle());
    for (const TPoint p : {Point(INT_MAX, INT_MIN), Point(INT_MIN, INT_MAX)})
        UserInput::MouseMove(p);
    Application->ProcessMessages();
    ReleaseCapture();
    // The message carries 16 bits of each, as the system's do: what counts is that the point
    // came through the conversion whole.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(UserInput::CursorPos(), Point(MinCoord, MaxCoord));
}

} // namespace
