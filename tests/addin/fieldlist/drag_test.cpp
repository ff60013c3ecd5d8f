// Dragging fields from the window's field list onto designed forms, driven only by the mouse at
// screen points: press on the list, moves, release.

#include "fieldlistenv.h"

#include "platform/controls/dbcheckbox.h"
#include "platform/controls/dbedit.h"
#include "platform/controls/dblookup.h"
#include "platform/controls/dbtext.h"
#include "platform/controls/screen.h"
#include "platform/controls/textmetrics.h"
#include "platform/windows/capture.h"

namespace {

using namespace fieldlist_test;

// The window at its designed place (176, 285; 224 x 380); frmOrders to its right with a panel
// and an edit; a data module dmData with the orders table listed.
class Drag : public FieldListTest {
protected:
    // In the form's client area the outer panel covers 10 to 310 by 10 to 210, the inner one
    // starts at about 160, 110, and the edit at 20, 250 lies below both. Points used by the tests
    // depend on these numbers. The form owns the panels and the edit, whatever their parent, so
    // one search by name on the form reaches them.
    void SetUp() override {
        FieldListTest::SetUp();
        StartShown();
        auto form = NewForm("frmOrders", Bounds(450, 100, 420, 400));
        auto* f = static_cast<TForm*>(form.get());
        Panel = new TPanel(f);
        Panel->SetName("pnlTop");
        Panel->SetParent(f);
        Panel->SetBounds(10, 10, 300, 200);
        Inner = new TPanel(f);
        Inner->SetName("pnlInner");
        Inner->SetParent(Panel);
        Inner->SetBounds(150, 100, 100, 80);
        Edit = new TEdit(f);
        Edit->SetName("edName");
        Edit->SetParent(f);
        Edit->SetBounds(20, 250, 120, 21);
        FormModule = Open(std::move(form), "Orders");

        auto dm = NewDataModule("dmData");
        TTable* orders = AddTable(dm.get(), "tblOrders", {"ORDER_NO", "ITEM", "AMOUNT"});
        AddSource(dm.get(), "dsOrders", orders);
        DataModule = Open(std::move(dm), "Data");

        // The form becomes the target and dmData the listed module; the window is raised last so
        // that presses at screen points reach its list and not something lying over it.
        FormModule->Designer()->Activate();
        ChooseModule("dmData");
        Window->BringToFront();
        ASSERT_EQ(Window->lsFieldList->Items()->Count(), 3);
    }

    TForm* Form() const { return static_cast<TForm*>(FormModule->Root()); }
    TListBox* List() const { return Window->lsFieldList; }
    // The screen point on the list's item Index.
    TPoint OnItem(int Index) const {
        // Six pixels below the top of the row, so item 2 is hit at twice the item height plus 6.
        // This holds while the list is not scrolled, which three items do not need.
        return List()->ClientToScreen(Point(10, Index * List()->ItemHeight() + 6));
    }
    std::vector<int> Selected() const {
        std::vector<int> s;
        for (int i = 0; i < List()->Items()->Count(); ++i)
            if (List()->Selected(i))
                s.push_back(i);
        return s;
    }
    // Press on Index, N moves along the way to To (the last one at To), no release.
    void PressAndMove(int Index, int Moves, TPoint To, TShiftState Shift = 0) {
        // The start is fixed before the press, and the moves divide the way from it evenly: 60
        // pixels in 6 moves gives steps of 10. Multiplying before dividing makes the last move
        // land on To exactly, with no rounding left over.
        const TPoint from = OnItem(Index);
        UserInput::MouseDown(from, mbLeft, Shift);
        for (int i = 1; i <= Moves; ++i)
            UserInput::MouseMove(
                Point(from.X + (To.X - from.X) * i / Moves, from.Y + (To.Y - from.Y) * i / Moves));
        Application->ProcessMessages();
    }
    void Release(TPoint At, TMouseButton Button = mbLeft) {
        UserInput::MouseUp(At, Button);
        Application->ProcessMessages();
    }
    // Six moves are two more than the four that already count as a drag, so this is a full drag
    // and drop and not a click.
    void DragTo(int Index, TPoint To) {
        PressAndMove(Index, 6, To);
        Release(To);
    }
    template <class T = TComponent> T* Find(const std::string& Name) const {
        return dynamic_cast<T*>(Form()->FindComponent(Name));
    }

    host::TModule* FormModule = nullptr;
    host::TModule* DataModule = nullptr;
    TPanel* Panel = nullptr;
    TPanel* Inner = nullptr;
    TEdit* Edit = nullptr;
};

// --- Clicks and drags -------------------------------------------------------------------------

TEST_F(Drag, APressAndReleaseWithoutMovesIsAClickAtRelease) {
    // Before is selected by real clicks, then Pressed goes down and up with Shift held as given.
    // With item 0 selected, Ctrl on item 2 gives 0 and 2, while Shift fills the range 0 to 2.
    struct Case {
        const char* Name;
        std::vector<int> Before;
        int Pressed;
        TShiftState Shift;
        std::vector<int> After;
    };
    const Case cases[] = {
        {"nothing selected", {}, 1, 0, {1}},
        {"a plain click", {0}, 2, 0, {2}},
        {"with Ctrl", {0}, 2, ssCtrl, {0, 2}},
        {"with Shift", {0}, 2, ssShift, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ClearSelection(List());
        for (int i : c.Before) { // clicked, so that the list's anchor is there too
            UserInput::Click(OnItem(i));
            Application->ProcessMessages();
        }
        ASSERT_EQ(Selected(), c.Before);
        UserInput::MouseDown(OnItem(c.Pressed), mbLeft, c.Shift);
        Application->ProcessMessages();
        EXPECT_EQ(Selected(), c.Before) << "the press was held back";
        UserInput::MouseUp(OnItem(c.Pressed), mbLeft, c.Shift);
        Application->ProcessMessages();
        EXPECT_EQ(Selected(), c.After);
        // A finished click must leave no trace of the press: a capture or a mouse handler that
        // stayed behind would take the next mouse message for a drag.
        EXPECT_EQ(GetCapture(), 0u);
        EXPECT_FALSE(Window->OnMouseMove);
        EXPECT_FALSE(Window->OnMouseUp);
    }
}

// Pins the threshold on both sides. After three moves the capture is held but the cursor has not
// changed, and the release still selects item 2 in place of item 0. The fourth move turns the
// press into a drag, and its release neither selects nor adds.
TEST_F(Drag, ThreeMovesAreStillAClickAndFourADragThatEndsOverTheListDoingNothing) {
    List()->SetSelected(0, true);
    PressAndMove(2, 3, Point(OnItem(2).X + 3, OnItem(2).Y));
    EXPECT_EQ(GetCapture(), Window->Handle());
    EXPECT_EQ(Screen->Cursor(), crDefault);
    Release(Point(OnItem(2).X + 3, OnItem(2).Y));
    EXPECT_EQ(Selected(), (std::vector<int>{2}));

    // Item 0 is pressed while item 2 is the selected one, so a click wrongly carried out at the
    // release would show as a changed selection.
    const int before = Form()->ComponentCount();
    PressAndMove(0, 4, OnItem(1));
    EXPECT_EQ(Screen->Cursor(), crNoDrop);
    Release(OnItem(1));
    EXPECT_EQ(Selected(), (std::vector<int>{2})); // no click
    EXPECT_EQ(Form()->ComponentCount(), before);  // no add
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_EQ(GetCapture(), 0u);
    EXPECT_FALSE(Window->OnMouseMove);
}

TEST_F(Drag, TheCursorTellsWhetherTheFieldsCanBeDroppedThere) {
    // The first point is below the panel, which ends at 210, and below the edit. The second is
    // right of the form's edge at 870 and below its bottom at 500, and so over neither the form
    // nor the window.
    const TPoint overForm = Form()->ClientToScreen(Point(50, 300));
    const TPoint away = Point(1000, 700);
    struct Case {
        std::vector<int> Fields;
        TCursor OverForm;
    };
    for (const Case& c : {Case{{0}, crDrag}, Case{{0, 2}, crMultiDrag}}) {
        SCOPED_TRACE(c.Fields.size());
        ClearSelection(List());
        for (int i : c.Fields)
            List()->SetSelected(i, true);
        // The pressed item is itself among the selected ones. One selected field gives the single
        // drag cursor, two give the multiple one.
        PressAndMove(c.Fields.front(), 5, overForm);
        EXPECT_EQ(Screen->Cursor(), c.OverForm);
        UserInput::MouseMove(away);
        Application->ProcessMessages();
        EXPECT_EQ(Screen->Cursor(), crNoDrop);
        UserInput::MouseMove(OnItem(1)); // the list's own client area never counts
        Application->ProcessMessages();
        EXPECT_EQ(Screen->Cursor(), crNoDrop);
        Release(away);
        EXPECT_EQ(Screen->Cursor(), crDefault);
    }
}

TEST_F(Drag, AReleaseOfAnotherButtonIsIgnored) {
    List()->SetSelected(0, true);
    const TPoint target = Panel->ClientToScreen(Point(40, 30));
    PressAndMove(0, 5, target);
    // The right button goes down and up in the middle of a left drag. Capture, cursor and form
    // must be unchanged until the left button is released, which then makes the drop at the same
    // point.
    UserInput::MouseDown(target, mbRight);
    Release(target, mbRight);
    EXPECT_EQ(GetCapture(), Window->Handle());
    EXPECT_EQ(Screen->Cursor(), crDrag);
    EXPECT_EQ(Find("ed_dsOrders_ORDER_NO"), nullptr);
    Release(target);
    EXPECT_NE(Find("ed_dsOrders_ORDER_NO"), nullptr);
}

// --- Drops ------------------------------------------------------------------------------------

TEST_F(Drag, ADropGoesIntoTheDeepestWindowedControlUnderThePointer) {
    struct Case {
        const char* Name;
        TWinControl* Under;     // what the pointer is over
        TPoint At;              // in Under's client coordinates
        TWinControl* Container; // where the controls land
    };
    // The last case tells the pointer's control from the container: an edit holds no controls, so
    // the fields land on its parent, the form, at the same screen point.
    const Case cases[] = {
        {"a panel", Panel, Point(40, 30), Panel},
        {"a panel inside a panel", Inner, Point(20, 10), Inner},
        {"the form itself", Form(), Point(200, 300), Form()},
        {"an edit", Edit, Point(5, 5), Form()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ClearSelection(List());
        List()->SetSelected(0, true);
        List()->SetSelected(1, true);
        const TPoint screen = c.Under->ClientToScreen(c.At);
        const int before = Form()->ComponentCount();
        DragTo(0, screen);
        // Two fields add four components, a control and a label for each.
        ASSERT_EQ(Form()->ComponentCount(), before + 4);
        auto* first = Find<TDBEdit>("ed_dsOrders_ORDER_NO");
        auto* label = Find<TLabel>("lb_dsOrders_ORDER_NO");
        auto* second = Find<TDBEdit>("ed_dsOrders_ITEM");
        ASSERT_TRUE(first && label && second);
        EXPECT_EQ(first->Parent(), c.Container);
        // The screen point is converted to the container's own coordinates. The controls' left
        // edge and the first row's top lie on it, and the labels end 5 pixels before it.
        const TPoint p = c.Container->ScreenToClient(screen);
        EXPECT_EQ(first->Left(), p.X);
        EXPECT_EQ(first->Top(), p.Y);
        EXPECT_EQ(label->Left() + label->Width(), p.X - 5);
        EXPECT_EQ(second->Left(), p.X);
        EXPECT_EQ(FormModule->Designer()->Selection(), (std::vector<TComponent*>{second}));
        // Runs from the last component down, because a deletion moves the later indexes. Removing
        // the controls also frees their names; otherwise the next case would get names with a
        // suffix and find nothing.
        for (int i = Form()->ComponentCount(); i-- > before;)
            FormModule->Designer()->DeleteComponent(Form()->Components(i));
    }
}

TEST_F(Drag, AFormThatAnotherWindowCoversStillTakesTheDrop) {
    auto* cover = new TForm(nullptr);
    cover->SetBounds(460, 110, 200, 200);
    cover->Show();
    const TPoint target = Panel->ClientToScreen(Point(40, 30));
    // Makes sure the case is real: at this point the system reports the covering form, which is no
    // designed module, so the drop target cannot come from the topmost window alone.
    ASSERT_EQ(WindowFromPoint(target), cover->Handle());
    List()->SetSelected(0, true);
    DragTo(0, target);
    auto* edit = Find<TDBEdit>("ed_dsOrders_ORDER_NO");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Parent(), Panel);
    delete cover;
}

TEST_F(Drag, OverTheWindowsTitleBarTheFormBehindTakesTheDropOverItsClientAreaNothing) {
    // The form now spans 100 to 600 by 200 to 650 and so lies under the whole width of the window
    // and most of its height. Activating it could put it in front, hence the raise of the window
    // that follows.
    Form()->SetBounds(100, 200, 500, 450); // behind the field list window
    FormModule->Designer()->Activate();
    Window->BringToFront();
    const TPoint titleBar = Point(Window->Left() + 60, Window->Top() + 8);
    const TPoint clientArea = Window->ClientToScreen(Point(60, 200));
    // Proves that the form does lie under this point, so that a drop adding nothing is due to the
    // window's client area in front of it and not to a miss.
    ASSERT_TRUE(TfrFieldList::InClientRect(Form(), clientArea));

    List()->SetSelected(0, true);
    DragTo(0, clientArea);
    EXPECT_EQ(Find("ed_dsOrders_ORDER_NO"), nullptr);

    // The title bar lies over the form's panel, which takes the fields at that point.
    ASSERT_TRUE(TfrFieldList::InClientRect(Panel, titleBar));
    DragTo(0, titleBar);
    auto* edit = Find<TDBEdit>("ed_dsOrders_ORDER_NO");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Parent(), Panel);
    // The new edit's position is turned back into screen coordinates, which shows that the panel's
    // offset was taken out exactly once.
    EXPECT_EQ(Panel->ClientToScreen(Point(edit->Left(), edit->Top())), titleBar);
}

TEST_F(Drag, OverADataModuleOrTheEmptyDesktopNothingIsAdded) {
    // Right of the form's edge at 870 and above its top at 100, so no designed form is under it.
    // With the data module active as well, neither the point nor the active designer offers a
    // target.
    const TPoint empty = Point(1010, 20);
    List()->SetSelected(0, true);
    const int formCount = Form()->ComponentCount();
    const int dmCount = DataModule->Root()->ComponentCount();
    DataModule->Designer()->Activate();
    DragTo(0, empty);
    EXPECT_EQ(Form()->ComponentCount(), formCount);
    EXPECT_EQ(DataModule->Root()->ComponentCount(), dmCount);
    EXPECT_EQ(Window->DropNotifier, nullptr);
    EXPECT_EQ(GetCapture(), 0u);
}

TEST_F(Drag, AHiddenFormTakesNoDrop) {
    const TPoint target = Panel->ClientToScreen(Point(40, 30));
    // The target was worked out while the form still showed; the drop then goes to the very point
    // where the panel was. The form is still open, only not visible.
    Form()->Hide();
    List()->SetSelected(0, true);
    const int before = Form()->ComponentCount();
    PressAndMove(0, 5, target);
    EXPECT_EQ(Screen->Cursor(), crNoDrop);
    Release(target);
    EXPECT_EQ(Form()->ComponentCount(), before);
    EXPECT_EQ(Window->DropNotifier, nullptr);
}

TEST_F(Drag, ADropOnAnotherFormBringsItForwardAndMakesItTheSelectionNotifier) {
    // Lies from 550 down, below frmOrders, which ends at 500, so the two forms do not overlap and
    // the drop point belongs to one of them.
    auto other = NewForm("frmOther", Bounds(500, 550, 300, 180));
    host::TModule* otherModule = Open(std::move(other), "Other");
    FormModule->Designer()->Activate();
    // The starting state is asserted so that the change of notifier seen after the drop can only
    // be the work of the drop.
    ASSERT_EQ(Window->GetSelNotifier(), NotifierOf(FormModule));
    auto* otherForm = static_cast<TForm*>(otherModule->Root());
    List()->SetSelected(1, true);
    DragTo(1, otherForm->ClientToScreen(Point(30, 40)));
    EXPECT_EQ(Window->GetSelNotifier(), NotifierOf(otherModule));
    EXPECT_EQ(Ide->ActiveDesigner(), otherModule->Designer());
    auto* edit = dynamic_cast<TDBEdit*>(otherForm->FindComponent("ed_dsOrders_ITEM"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Left(), 30);
    EXPECT_EQ(edit->Top(), 40);
    EXPECT_EQ(Find("ed_dsOrders_ITEM"), nullptr);
    EXPECT_EQ(GetTopWindow(HWND_DESKTOP), Window->Handle()); // stays on top
}

} // namespace
