#include "platform/app/uifixture.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/label.h"
#include "platform/controls/menu.h"
#include "platform/controls/panel.h"
#include "platform/windows/windowtree.h"

#include <memory>
#include <string>

namespace {

class ZOrder : public UiTest {};

// The form has no owner, so the returned pointer alone controls its life. The name is what the
// walks below print.
std::unique_ptr<TForm> MakeForm(const char* Name, int Left, int Top, int Width = 300,
                                int Height = 200) {
    auto f = std::make_unique<TForm>(nullptr);
    f->SetName(Name);
    f->SetBounds(Left, Top, Width, Height);
    return f;
}

// The forms among the top-level windows, from the topmost down, as a walk with
// GetTopWindow and GetWindow(GW_HWNDNEXT) sees them.
std::string WalkForms() {
    std::string r;
    for (HWND w = GetTopWindow(0); w; w = GetWindow(w, GW_HWNDNEXT))
        if (auto* f = dynamic_cast<TCustomForm*>(FindControl(w)))
            r += (r.empty() ? "" : " ") + f->Name();
    return r;
}

std::string WalkChildren(TWinControl* Parent) {
    std::string r;
    // Unlike WalkForms, this uses the control without a check, so each child window of Parent must
    // belong to a control.
    for (HWND w = GetTopWindow(Parent->Handle()); w; w = GetWindow(w, GW_HWNDNEXT))
        r += (r.empty() ? "" : " ") + FindControl(w)->Name();
    return r;
}

TEST_F(ZOrder, TopLevelWalkFollowsShowingAndBringToFrontWithStayOnTopAbove) {
    auto a = MakeForm("A", 0, 0), b = MakeForm("B", 50, 50), c = MakeForm("C", 100, 100);
    a->Show();
    b->Show();
    c->Show();
    EXPECT_EQ(WalkForms(), "C B A");
    a->BringToFront();
    EXPECT_EQ(WalkForms(), "A C B");
    EXPECT_EQ(Screen->ActiveForm(), c.get()) << "bringing to front does not activate";

    auto tool = MakeForm("Tool", 20, 20);
    tool->SetFormStyle(fsStayOnTop);
    tool->Show();
    b->Show();
    b->BringToFront();
    // B moves above A and C but stops under Tool, so "A C B" becomes "B A C" with Tool in front.
    EXPECT_EQ(WalkForms(), "Tool B A C") << "a normal form never passes a stay-on-top one";
    b->Hide(); // hidden windows keep their place in the walk, as the system's do
    EXPECT_EQ(WalkForms(), "Tool B A C");
    // Losing the stay-on-top style does not move the form; it only lets others pass it from now
    // on.
    tool->SetFormStyle(fsNormal);
    EXPECT_EQ(WalkForms(), "Tool B A C");
    b->Show();
    // Showing the hidden B raises it to the top, and it can now pass Tool, which has become a
    // normal form.
    EXPECT_EQ(WalkForms(), "B Tool A C");
}

TEST_F(ZOrder, ChildWalkListsWindowedChildrenTopFirstAndSkipsGraphicControls) {
    auto f = MakeForm("F", 0, 0);
    auto* p1 = new TPanel(f.get());
    p1->SetName("P1");
    p1->SetParent(f.get());
    auto* label = new TLabel(f.get());
    label->SetName("L1");
    label->SetParent(f.get());
    auto* p2 = new TPanel(f.get());
    p2->SetName("P2");
    p2->SetParent(f.get());
    auto* inner = new TEdit(f.get());
    inner->SetName("E1");
    inner->SetParent(p2);
    // Later children lie on top, so P2 comes before P1. L1 has no window and E1 is a child of P2,
    // so neither appears.
    EXPECT_EQ(WalkChildren(f.get()), "P2 P1");
    EXPECT_EQ(WalkChildren(p2), "E1");
    p1->BringToFront();
    EXPECT_EQ(WalkChildren(f.get()), "P1 P2");
    // The index runs the other way from the walk: the last entry in Controls is the topmost child.
    EXPECT_EQ(f->Controls(f->ControlCount() - 1), p1) << "Controls[] keeps the same order";
    p1->SendToBack();
    EXPECT_EQ(WalkChildren(f.get()), "P2 P1");
    inner->SetParent(p1); // a new parent puts it on top of its new siblings
    EXPECT_EQ(WalkChildren(p1), "E1");
    EXPECT_EQ(GetTopWindow(p2->Handle()), 0u);
    EXPECT_EQ(GetParent(inner->Handle()), p1->Handle());
    delete p1; // takes its child with it
    EXPECT_EQ(WalkChildren(f.get()), "P2");
    // The edit was owned by the form but had P1 as its parent. Deleting the parent destroys it,
    // and it must also leave the owner's list.
    EXPECT_EQ(f->FindComponent("E1"), nullptr);
}

// A child put at a place among its kind in one move: the windows' walk and Controls[] agree,
// and the other kind keeps its order.
TEST_F(ZOrder, AChildPutAtAPlaceAmongItsKindMovesThereInTheWalkAndInControls) {
    struct Case {
        const char* Moved;
        int Index;
        const char* Walk;     // the windows, top first
        const char* Controls; // Controls[], bottom first
    };
    const Case cases[] = {
        {"E3", 0, "E2 E1 E3", "L1 L2 E3 E1 E2"},
        {"E1", 1, "E3 E1 E2", "L1 L2 E2 E1 E3"},
        {"E1", 2, "E1 E3 E2", "L1 L2 E2 E3 E1"},
        {"E1", 9, "E1 E3 E2", "L1 L2 E2 E3 E1"}, // past the top: the top
        {"L2", 0, "E3 E2 E1", "L2 L1 E1 E2 E3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Moved) + " to " + std::to_string(c.Index));
        auto f = MakeForm("F", 0, 0);
        for (const char* name : {"E1", "L1", "E2", "L2", "E3"}) {
            TControl* made = name[0] == 'E' ? static_cast<TControl*>(new TEdit(f.get()))
                                            : static_cast<TControl*>(new TLabel(f.get()));
            made->SetName(name);
            made->SetParent(f.get());
        }
        f->SetChildZIndex(static_cast<TControl*>(f->FindComponent(c.Moved)), c.Index);
        EXPECT_EQ(WalkChildren(f.get()), c.Walk);
        std::string controls;
        for (int i = 0; i < f->ControlCount(); ++i)
            controls += (controls.empty() ? "" : " ") + f->Controls(i)->Name();
        EXPECT_EQ(controls, c.Controls);
    }
}

TEST_F(ZOrder, WindowFromPointFindsTheDeepestVisibleEnabledWindowOfTheTopmostForm) {
    auto back = MakeForm("Back", 0, 0, 400, 300);
    auto front = MakeForm("Front", 100, 100, 300, 200);
    auto* panel = new TPanel(front.get());
    panel->SetParent(front.get());
    panel->SetBounds(10, 10, 200, 100);
    auto* edit = new TEdit(front.get());
    edit->SetParent(panel);
    edit->SetBounds(20, 20, 100, 21);
    back->Show();
    front->Show();
    // The front form's client area starts at 104,123; the panel's at 114,133.
    const TPoint overEdit = Point(114 + 30, 133 + 25);
    EXPECT_EQ(WindowFromPoint(overEdit), edit->Handle());
    // A disabled or hidden edit is passed over and the panel behind it is found, not the form
    // underneath the panel.
    edit->SetEnabled(false);
    EXPECT_EQ(WindowFromPoint(overEdit), panel->Handle());
    edit->SetEnabled(true);
    edit->Hide();
    EXPECT_EQ(WindowFromPoint(overEdit), panel->Handle());
    edit->Show();
    // The point 150,105 is above the client top at 123 but inside the form's bounds, so the frame
    // belongs to the form's window too.
    EXPECT_EQ(WindowFromPoint(Point(150, 105)), front->Handle()) << "the caption bar";
    EXPECT_EQ(WindowFromPoint(Point(50, 50)), back->Handle());
    back->BringToFront();
    EXPECT_EQ(WindowFromPoint(overEdit), back->Handle());
    EXPECT_EQ(WindowFromPoint(Point(900, 700)), 0u);
    // A child reaching past its parent's client area is only found inside it.
    edit->SetBounds(150, 20, 100, 21);
    front->BringToFront();
    // The edit now spans x 150 to 250 in a panel 200 wide. At 195 it is still visible; 205 is
    // within its bounds but cut off by the panel, so the form is found.
    EXPECT_EQ(WindowFromPoint(Point(114 + 195, 133 + 25)), edit->Handle());
    EXPECT_EQ(WindowFromPoint(Point(114 + 205, 133 + 25)), front->Handle());
}

// One border style and the client area expected for a form at 100,50 sized 300 by 200. ClientLeft
// and ClientTop are screen coordinates; the width and height are what the frame leaves over.
struct FrameCase {
    TFormBorderStyle Style;
    bool WithMenu;
    int ClientLeft, ClientTop, ClientWidth, ClientHeight;
};

class FormFrames : public UiTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FormFrames, ClientAreaStartsAfterBorderCaptionAndMenu) {
    const FrameCase c = GetParam();
    TForm form(nullptr);
    form.SetBorderStyle(c.Style);
    form.SetBounds(100, 50, 300, 200);
    auto* menu = new TMainMenu(&form);
    // The menu object exists in each case, but only SetMenu attaches it, so the cases without a
    // menu also show that an unattached one takes no height.
    if (c.WithMenu) {
        auto* item = new TMenuItem(&form);
        item->SetCaption("&File");
        menu->Items()->Add(item);
        form.SetMenu(menu);
    }
    EXPECT_EQ(form.ClientOrigin(), Point(c.ClientLeft, c.ClientTop));
    EXPECT_EQ(form.ClientWidth(), c.ClientWidth);
    EXPECT_EQ(form.ClientHeight(), c.ClientHeight);
    TPoint p = Point(0, 0);
    ASSERT_TRUE(ClientToScreen(form.Handle(), p));
    EXPECT_EQ(p, Point(c.ClientLeft, c.ClientTop)) << "the window manager agrees";
    EXPECT_EQ(form.ScreenToClient(Point(c.ClientLeft + 7, c.ClientTop + 9)), Point(7, 9));
    form.SetClientWidth(250);
    form.SetClientHeight(150);
    EXPECT_EQ(form.ClientWidth(), 250);
    EXPECT_EQ(form.ClientHeight(), 150);
    // Resizing by client size must leave the frame as it was: for bsSizeable 300 - 292 is 8, so a
    // client width of 250 needs a form width of 258.
    EXPECT_EQ(form.Width() - 250, 300 - c.ClientWidth);
}

// For bsSizeable the sides take 4 each and the top 23, leaving 292 by 173. The menu takes 19 more
// from the height, which moves the top from 73 to 92 and leaves 154.
INSTANTIATE_TEST_SUITE_P(BorderStyles, FormFrames,
                         ::testing::Values(FrameCase{bsNone, false, 100, 50, 300, 200},
                                           FrameCase{bsSingle, false, 103, 72, 294, 175},
                                           FrameCase{bsSizeable, false, 104, 73, 292, 173},
                                           FrameCase{bsSizeable, true, 104, 92, 292, 154},
                                           FrameCase{bsDialog, false, 103, 72, 294, 175},
                                           FrameCase{bsToolWindow, false, 103, 68, 294, 179},
                                           FrameCase{bsSizeToolWin, false, 104, 69, 292, 177}));

TEST_F(ZOrder, ChildClientOriginsAddUpThroughPanelsAndSunkenEdges) {
    TForm form(nullptr);
    form.SetBounds(100, 50, 400, 300); // client at 104,73
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(10, 20, 200, 100);
    auto* edit = new TEdit(&form);
    edit->SetParent(panel);
    edit->SetBounds(5, 6, 121, 21);
    auto* label = new TLabel(&form);
    label->SetParent(panel);
    label->SetBounds(30, 40, 50, 13);
    // The panel adds no edge of its own: 104 + 10 is 114 and 73 + 20 is 93. The edit has an edge
    // on both sides, so its client width is 121 - 4, or 117.
    EXPECT_EQ(panel->ClientOrigin(), Point(114, 93));
    EXPECT_EQ(edit->ClientOrigin(), Point(114 + 5 + 2, 93 + 6 + 2)) << "2-pixel client edge";
    EXPECT_EQ(edit->ClientWidth(), 117);
    EXPECT_EQ(edit->ClientHeight(), 17);
    // The label has no window, so its own position is added to the panel's origin: 114 + 30 + 1 is
    // 145 and 93 + 40 + 1 is 134.
    EXPECT_EQ(label->ClientToScreen(Point(1, 1)), Point(114 + 31, 93 + 41));
    TPoint p = Point(0, 0);
    ClientToScreen(edit->Handle(), p);
    EXPECT_EQ(p, edit->ClientOrigin());
    TRect r;
    GetWindowRect(edit->Handle(), r);
    // The window rectangle includes the edge, so it starts at 119,99, two pixels before the client
    // origin at 121,101.
    EXPECT_EQ(r, Bounds(119, 99, 121, 21));
}

} // namespace
