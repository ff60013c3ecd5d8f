// What the designer's context menu and the Alignment Palette do to the selection, on a form
// open in the real IDE: each arrangement one undo step, the creation order of what is no
// control changed among the controls that keep their places.

#include "host/designer/arrange.h"
#include "host/designer/designer.h"
#include "host/designer/undohistory.h"
#include "host/ide/ide.h"

#include "platform/controls/button.h"
#include "platform/controls/form.h"
#include "platform/db/datasource.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using host::arrange::TAlign;
using host::arrange::TSize;

class ArrangeTest : public testing::Test {
protected:
    void SetUp() override {
        auto form = std::make_unique<TForm>(nullptr);
        form->SetName("frmMain");
        form->SetBounds(100, 100, 408, 327);
        form->SetClientWidth(400);
        const TRect places[] = {Bounds(10, 10, 50, 20), Bounds(100, 40, 80, 30),
                                Bounds(300, 90, 60, 25)};
        for (int i = 0; i < 3; ++i) {
            auto* button = new TButton(form.get());
            button->SetName("btn" + std::to_string(i + 1));
            button->SetParent(form.get());
            button->SetBoundsRect(places[i]);
            auto* source = new TDataSource(form.get());
            source->SetName("ds" + std::to_string(i + 1));
        }
        Ide->OpenModule({"Main", "Main.pas", "frmMain", ""}, std::move(form));
        Designer = Ide->FindModule("Main.pas")->Designer();
    }
    TControl* Button(int n) const {
        return static_cast<TControl*>(Designer->FindComponent("btn" + std::to_string(n)));
    }
    void SelectButtons(std::initializer_list<int> numbers) {
        Designer->ClearSelection();
        for (int n : numbers)
            Designer->AddToSelection(Button(n));
    }
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (int i = 0; i < Designer->Root().ComponentCount(); ++i)
            names.push_back(Designer->Root().Components(i)->Name());
        return names;
    }
    host::TUndoHistory& History() { return Ide->UndoHistory(); }

    std::optional<host::TIde> Ide{
        std::in_place, host::TIdeOptions{.ShowMainWindow = false, .Packages = {}, .FormStore = {}}};
    host::TFormDesigner* Designer = nullptr;
};

TEST_F(ArrangeTest, AlignmentsFollowTheFirstSelectedAndAreOneStepEach) {
    struct Case {
        const char* Name;
        TAlign Horizontal, Vertical;
        TRect First, Second, Third;
    };
    const Case cases[] = {
        {"left sides and bottoms", TAlign::LeftTop, TAlign::RightBottom, Bounds(100, 40, 80, 30),
         Bounds(100, 50, 50, 20), Bounds(100, 45, 60, 25)},
        {"centres", TAlign::Centers, TAlign::Centers, Bounds(100, 40, 80, 30),
         Bounds(115, 45, 50, 20), Bounds(110, 42, 60, 25)},
        {"spaced equally across, the outer two stay", TAlign::SpaceEqually, TAlign::NoChange,
         Bounds(100, 40, 80, 30), Bounds(10, 10, 50, 20), Bounds(300, 90, 60, 25)},
        {"centred in the window as a group", TAlign::CenterInWindow, TAlign::NoChange,
         Bounds(115, 40, 80, 30), Bounds(25, 10, 50, 20), Bounds(315, 90, 60, 25)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SelectButtons({2, 1, 3});
        const std::size_t steps = History().UndoCount();
        ASSERT_TRUE(host::arrange::Align(*Designer, c.Horizontal, c.Vertical));
        if (c.Horizontal == TAlign::SpaceEqually)
            // 10..360 holds 190 of buttons: 160 spread over two gaps.
            EXPECT_EQ(Button(2)->Left(), 140);
        else
            EXPECT_EQ(Button(2)->BoundsRect(), c.First);
        EXPECT_EQ(Button(1)->BoundsRect(), c.Second);
        EXPECT_EQ(Button(3)->BoundsRect(), c.Third);
        EXPECT_EQ(History().UndoCount(), steps + 1);
        History().Undo();
        EXPECT_EQ(Button(1)->BoundsRect(), Bounds(10, 10, 50, 20));
        EXPECT_EQ(Button(2)->BoundsRect(), Bounds(100, 40, 80, 30));
    }
    // What changes nothing records nothing.
    SelectButtons({1});
    const std::size_t steps = History().UndoCount();
    EXPECT_FALSE(host::arrange::Align(*Designer, TAlign::LeftTop, TAlign::LeftTop));
    EXPECT_EQ(History().UndoCount(), steps);
}

TEST_F(ArrangeTest, SizesScaleAndTheTabOrder) {
    SelectButtons({1, 2, 3});
    ASSERT_TRUE(host::arrange::Size(*Designer, TSize::Smallest, 0, TSize::Value, 40));
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(Button(n)->BoundsRect().Width(), 50);
    EXPECT_EQ(Button(3)->Height(), 40);
    History().Undo();
    EXPECT_EQ(Button(2)->Width(), 80);

    SelectButtons({2});
    ASSERT_TRUE(host::arrange::Scale(*Designer, 50));
    EXPECT_EQ(Button(2)->BoundsRect(), Bounds(50, 20, 40, 15));
    EXPECT_EQ(Button(1)->BoundsRect(), Bounds(10, 10, 50, 20)) << "only the selection";
    History().Undo();

    auto* first = static_cast<TWinControl*>(Button(3));
    auto* form = static_cast<TWinControl*>(&Designer->Root());
    std::vector<TWinControl*> order = host::arrange::TabOrderOf(*Designer, *form);
    ASSERT_EQ(order.size(), 3u);
    order.insert(order.begin(), first);
    order.pop_back();
    ASSERT_TRUE(host::arrange::SetTabOrder(*Designer, order));
    EXPECT_EQ(first->TabOrder(), 0);
    EXPECT_EQ(static_cast<TWinControl*>(Button(1))->TabOrder(), 1);
    History().Undo();
    EXPECT_EQ(first->TabOrder(), 2);
}

TEST_F(ArrangeTest, TheCreationOrderMovesOnlyWhatIsNoControl) {
    ASSERT_EQ(Order(), (std::vector<std::string>{"btn1", "ds1", "btn2", "ds2", "btn3", "ds3"}));
    std::vector<TComponent*> order = host::arrange::CreationOrderOf(*Designer);
    ASSERT_EQ(order.size(), 3u);
    std::swap(order[0], order[2]);
    ASSERT_TRUE(host::arrange::SetCreationOrder(*Designer, order));
    EXPECT_EQ(Order(), (std::vector<std::string>{"btn1", "ds3", "btn2", "ds2", "btn3", "ds1"}));
    History().Undo();
    EXPECT_EQ(Order(), (std::vector<std::string>{"btn1", "ds1", "btn2", "ds2", "btn3", "ds3"}));
    History().Redo();
    EXPECT_EQ(Order(), (std::vector<std::string>{"btn1", "ds3", "btn2", "ds2", "btn3", "ds1"}));
    EXPECT_FALSE(
        host::arrange::SetCreationOrder(*Designer, host::arrange::CreationOrderOf(*Designer)));
}

} // namespace
