// What the page draws is where a press lands. Each part that a picture of a window draws for the
// page to find (a form's caption bar, close box and menu bar commands, the items of a radio group
// and of a list box, the tabs of a page control) is read back from the picture itself and pressed
// there through the platform's own routing of the mouse, which must find the same part.

#include "app/web/svg/svgrender.h"

#include "platform/app/uifixture.h"
#include "platform/controls/font.h"
#include "platform/controls/form.h"
#include "platform/controls/formframe.h"
#include "platform/controls/hotkey.h"
#include "platform/controls/listbox.h"
#include "platform/controls/menu.h"
#include "platform/controls/pagecontrol.h"
#include "platform/controls/radiogroup.h"
#include "platform/controls/scrollbox.h"
#include "platform/controls/textmetrics.h"
#include "platform/windows/messages.h"

#include <map>
#include <memory>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

namespace {

// An element of a picture where it lands in the window: a <rect>'s area, a <circle>'s centre;
// with its attributes and the data-* attributes of the groups it is drawn in.
struct TDrawnPart {
    std::string Tag;
    std::map<std::string, std::string> Attrs;
    TRect Bounds;

    bool Has(const std::string& name, const std::string& value) const {
        auto it = Attrs.find(name);
        return it != Attrs.end() && it->second == value;
    }
};

int Number(const std::map<std::string, std::string>& attrs, const std::string& name) {
    auto it = attrs.find(name);
    return it == attrs.end() ? 0 : static_cast<int>(std::stod(it->second));
}

// Follows the offsets of nested viewports and translated groups down to each shape.
std::vector<TDrawnPart> PartsOf(const std::string& svg) {
    struct TFrame {
        TPoint Origin;
        std::map<std::string, std::string> Data;
    };
    std::vector<TFrame> stack{{}};
    std::vector<TDrawnPart> parts;
    static const std::regex tag(R"re(<(/?)([a-zA-Z]+)((?:\s+[\w:-]+="[^"]*")*)\s*(/?)>)re");
    static const std::regex attr(R"re(([\w:-]+)="([^"]*)")re");
    static const std::regex translate(R"re(translate\((-?\d+),(-?\d+)\))re");
    for (std::sregex_iterator it(svg.begin(), svg.end(), tag), end; it != end; ++it) {
        const std::smatch& m = *it;
        const std::string name = m[2];
        if (m[1] == "/") {
            if (name == "svg" || name == "g")
                stack.pop_back();
            continue;
        }
        std::map<std::string, std::string> attrs;
        const std::string text = m[3];
        for (std::sregex_iterator a(text.begin(), text.end(), attr); a != end; ++a)
            attrs[(*a)[1]] = (*a)[2];
        TFrame frame = stack.back();
        for (const auto& [key, value] : attrs)
            if (key.starts_with("data-"))
                frame.Data[key] = value;
        if (name == "svg" || name == "g") {
            if (name == "svg") {
                frame.Origin.X += Number(attrs, "x");
                frame.Origin.Y += Number(attrs, "y");
            } else if (std::smatch t; std::regex_search(attrs["transform"], t, translate)) {
                frame.Origin.X += std::stoi(t[1]);
                frame.Origin.Y += std::stoi(t[2]);
            }
            if (m[4] != "/")
                stack.push_back(std::move(frame));
            continue;
        }
        const TPoint o = frame.Origin;
        for (const auto& [key, value] : attrs)
            frame.Data[key] = value;
        if (name == "rect")
            parts.push_back({name, frame.Data,
                             Bounds(o.X + Number(attrs, "x"), o.Y + Number(attrs, "y"),
                                    Number(attrs, "width"), Number(attrs, "height"))});
        else if (name == "circle" && attrs["r"] == "5.5")
            parts.push_back({name, frame.Data,
                             Bounds(o.X + Number(attrs, "cx"), o.Y + Number(attrs, "cy"), 1, 1)});
    }
    return parts;
}

// The first part drawn with that data attribute.
const TDrawnPart* Find(const std::vector<TDrawnPart>& parts, const std::string& name,
                       const std::string& value, const char* tag = "rect") {
    for (const TDrawnPart& p : parts)
        if (p.Tag == tag && p.Has(name, value))
            return &p;
    return nullptr;
}

TPoint Centre(const TRect& r) {
    return Point(r.Left + r.Width() / 2, r.Top + r.Height() / 2);
}

class DrawnParts : public UiFormTest {
protected:
    void SetUp() override {
        UiFormTest::SetUp();
        Form->SetBounds(100, 80, 360, 260);
        Form->Show();
    }

    std::vector<TDrawnPart> Picture() {
        app::web::TRenderOptions options;
        options.Identities = true;
        options.Active = Form->Active();
        return PartsOf(app::web::RenderWindowSvg(*Form, options));
    }

    // A click at a point of the form's window, routed as the system routes the mouse.
    void ClickAt(TPoint windowPoint) {
        UserInput::Click(Point(Form->Left() + windowPoint.X, Form->Top() + windowPoint.Y));
        Run();
    }
};

TEST_F(DrawnParts, TheFramesPartsAnswerWhereTheyAreDrawn) {
    auto* menu = new TMainMenu(Form.get());
    for (const char* caption : {"&File", "&Edit", "Help && Info"}) {
        auto* item = new TMenuItem(Form.get());
        item->SetCaption(caption);
        menu->Items()->Add(item);
    }
    Form->SetMenu(menu);
    std::vector<std::int32_t> hits;
    const TWndMethod old = Form->WindowProc;
    Form->WindowProc = [&hits, old](TMessage& m) {
        if (m.Msg == WM_NCLBUTTONDOWN)
            hits.push_back(m.WParam);
        old(m);
    };
    bool closed = false;
    Form->OnClose = [&closed](TObject*, TCloseAction&) { closed = true; };
    const std::vector<TDrawnPart> picture = Picture();

    // Beside the close box the caption bar moves the window: a press there is the caption's,
    // and closes nothing.
    const TDrawnPart* caption = Find(picture, "data-role", "caption");
    ASSERT_TRUE(caption);
    ClickAt(Point(caption->Bounds.Left + 10, Centre(caption->Bounds).Y));
    EXPECT_EQ(hits, std::vector<std::int32_t>{HTCAPTION});
    EXPECT_FALSE(closed);

    // Each command of the menu bar, where it is drawn.
    int commands = 0;
    for (int i = 0; i < menu->Items()->Count(); ++i) {
        TMenuItem* item = menu->Items()->Items(i);
        const TDrawnPart* drawn = Find(picture, "data-menu", std::to_string(item->LiveId()));
        ASSERT_TRUE(drawn) << item->Caption();
        for (const TPoint at : {Point(drawn->Bounds.Left, drawn->Bounds.Top),
                                Point(drawn->Bounds.Right - 1, drawn->Bounds.Bottom - 1)}) {
            hits.clear();
            ClickAt(at);
            EXPECT_EQ(hits, std::vector<std::int32_t>{HTMENU}) << item->Caption();
            EXPECT_EQ(MenuBarItemAt(*Form, at), item) << item->Caption();
        }
        ++commands;
    }
    EXPECT_EQ(commands, 3);
    // The client area begins right under the drawn bar.
    const TDrawnPart* bar =
        Find(picture, "data-menu", std::to_string(menu->Items()->Items(0)->LiveId()));
    EXPECT_EQ(Form->ClientAreaInWindow().Top, bar->Bounds.Bottom);

    // The close box: a press and release on it closes the form, as the system's does.
    const TDrawnPart* close = Find(picture, "data-role", "close");
    ASSERT_TRUE(close);
    hits.clear();
    ClickAt(Centre(close->Bounds));
    EXPECT_EQ(hits, std::vector<std::int32_t>{HTCLOSE});
    EXPECT_TRUE(closed);
    EXPECT_FALSE(Form->Visible());
    Form->WindowProc = old;
}

TEST_F(DrawnParts, ARadioGroupsItemIsChosenWhereItIsDrawn) {
    struct TCase {
        int Items;
        int Columns;
        int Width;
        int Height;
        int FontHeight;
    };
    const TCase cases[] = {
        {3, 1, 185, 105, -11}, {7, 3, 300, 90, -11},
        {4, 4, 120, 60, -11},                        // columns narrower than their captions
        {5, 2, 200, 150, -16}, {2, 5, 250, 50, -11}, // more columns than items
    };
    for (const TCase& c : cases) {
        auto* group = new TRadioGroup(Form.get());
        group->SetParent(Form.get());
        group->SetBounds(12, 10, c.Width, c.Height);
        group->Font()->SetHeight(c.FontHeight);
        group->SetCaption("Kind");
        for (int i = 0; i < c.Items; ++i)
            group->Items()->Add("Choice &" + std::to_string(i));
        group->SetColumns(c.Columns);
        const std::string id = std::to_string(group->LiveId());
        std::vector<TRect> drawn;
        for (const TDrawnPart& p : Picture())
            if (p.Tag == "circle" && p.Has("data-id", id))
                drawn.push_back(p.Bounds);
        ASSERT_EQ(static_cast<int>(drawn.size()), c.Items) << c.Items << "x" << c.Columns;
        // From the last to the first, so that each click changes the choice.
        for (int i = c.Items - 1; i >= 0; --i) {
            ClickAt(Point(drawn[static_cast<std::size_t>(i)].Left,
                          drawn[static_cast<std::size_t>(i)].Top));
            EXPECT_EQ(group->ItemIndex(), i) << c.Items << " items in " << c.Columns << " columns";
        }
        delete group;
    }
}

TEST_F(DrawnParts, AListsItemIsChosenAcrossTheWholeRowItIsDrawnIn) {
    for (const TBorderStyle border : {bsSingle, bsNone}) {
        auto* list = new TListBox(Form.get());
        list->SetParent(Form.get());
        list->SetBounds(20, 20, 140, 120);
        list->SetBorderStyle(border);
        for (const char* item : {"Orders", "Customers", "Parts", "Vendors", "Employees"})
            list->Items()->Add(item);
        const std::string id = std::to_string(list->LiveId());
        for (int i = 0; i < list->Items()->Count(); ++i) {
            // The highlight of the chosen item shows its row.
            list->SetItemIndex(i);
            const std::vector<TDrawnPart> picture = Picture();
            const TDrawnPart* row = nullptr;
            for (const TDrawnPart& p : picture)
                if (p.Has("data-id", id) && p.Has("data-item", std::to_string(i)) &&
                    p.Has("fill", "#0a246a"))
                    row = &p;
            ASSERT_TRUE(row) << i;
            list->SetItemIndex(-1);
            for (const int y : {row->Bounds.Top, row->Bounds.Bottom - 1}) {
                ClickAt(Point(Centre(row->Bounds).X, y));
                EXPECT_EQ(list->ItemIndex(), i)
                    << (border == bsNone ? "without a border" : "with a border") << ", row " << y;
                list->SetItemIndex(-1);
            }
        }
        delete list;
    }
}

TEST_F(DrawnParts, APageControlsTabSelectsItsPageWhereItIsDrawn) {
    auto* pages = new TPageControl(Form.get());
    pages->SetParent(Form.get());
    pages->SetBounds(8, 8, 300, 200);
    for (const char* caption : {"&Fields", "Hidden", "Data && more", "Options"}) {
        auto* sheet = new TTabSheet(Form.get());
        sheet->SetCaption(caption);
        sheet->SetPageControl(pages);
    }
    pages->Pages(1)->SetTabVisible(false);
    int changes = 0;
    pages->OnChange = [&changes](TObject*) { ++changes; };
    for (const int i : {3, 2, 0, 2}) {
        const std::vector<TDrawnPart> picture = Picture();
        const TDrawnPart* tab = Find(picture, "data-tab", std::to_string(i));
        ASSERT_TRUE(tab) << i;
        ClickAt(Centre(tab->Bounds));
        EXPECT_EQ(pages->ActivePageIndex(), i);
    }
    EXPECT_EQ(changes, 4);
    EXPECT_FALSE(Find(Picture(), "data-tab", "1")) << "a hidden tab is not drawn";
    // (Find's answer points into the picture, gone by now: only whether it found one counts.)
}

TEST_F(DrawnParts, APageControlWithoutTabsDrawsNone) {
    auto* pages = new TPageControl(Form.get());
    pages->SetParent(Form.get());
    pages->SetBounds(8, 8, 300, 200);
    for (const char* caption : {"First", "Second"}) {
        auto* sheet = new TTabSheet(Form.get());
        sheet->SetCaption(caption);
        sheet->SetPageControl(pages);
    }
    ASSERT_TRUE(Find(Picture(), "data-tab", "1"));
    pages->SetShowTabs(false);
    EXPECT_FALSE(Find(Picture(), "data-tab", "0"));
    EXPECT_FALSE(Find(Picture(), "data-tab", "1"));
    EXPECT_EQ(pages->Pages(0)->BoundsRect(), Rect(4, 4, 296, 196));
}

// Each tab as drawn: its rectangle and its caption's start and drawn length, both in the
// tab's own group.
struct TDrawnTab {
    TRect Tab;
    int TextLeft = 0, TextLength = 0;
};

std::vector<TDrawnTab> TabsOf(const std::string& svg) {
    static const std::regex tab(
        R"re(<g data-tab="\d+"[^>]*><rect x="(-?\d+)" y="(-?\d+)" width="(\d+)" height="(\d+)"[^>]*/>.*?<text x="(-?\d+)"[^>]*textLength="(\d+)")re");
    std::vector<TDrawnTab> tabs;
    for (std::sregex_iterator it(svg.begin(), svg.end(), tab), end; it != end; ++it) {
        const std::smatch& m = *it;
        tabs.push_back({Bounds(std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])),
                        std::stoi(m[5]), std::stoi(m[6])});
    }
    return tabs;
}

// The Lazarus library's tabs are made for captions in its own, wider font: the caption is
// drawn to that width and the tab holds it whole, so a long caption is never cut off by its
// neighbour. Delphi's tabs and captions keep the table's width.
TEST_F(DrawnParts, ATabHoldsItsCaptionAsDrawnWhole) {
    const std::vector<std::string> captions{"PaginaGrid", "Dados Complementares", "&Principal"};
    for (const bool lcl : {false, true})
        for (const bool pageControl : {true, false})
            for (const TTabPosition position : {tpTop, tpLeft}) {
                // Delphi turns side captions on end, across tabs as narrow as a row is high.
                if (!lcl && position != tpTop)
                    continue;
                SCOPED_TRACE(std::string(lcl ? "Lazarus " : "Delphi ") +
                             (pageControl ? "page control " : "tab control ") +
                             (position == tpTop ? "top" : "left"));
                TWinControl* control = nullptr;
                if (pageControl) {
                    auto* pages = new TPageControl(Form.get());
                    for (const std::string& caption : captions) {
                        auto* sheet = new TTabSheet(Form.get());
                        sheet->SetCaption(caption);
                        sheet->SetPageControl(pages);
                    }
                    pages->SetTabPosition(position);
                    control = pages;
                } else {
                    auto* tabs = new TTabControl(Form.get());
                    for (const std::string& caption : captions)
                        tabs->Tabs()->Add(caption);
                    tabs->SetTabPosition(position);
                    control = tabs;
                }
                control->SetLclLayout(lcl);
                control->SetParent(Form.get());
                control->SetBounds(8, 8, 340, 200);
                app::web::TRenderOptions options;
                options.Identities = true;
                const std::vector<TDrawnTab> drawn =
                    TabsOf(app::web::RenderWindowSvg(*Form, options));
                ASSERT_EQ(drawn.size(), captions.size());
                for (std::size_t i = 0; i < drawn.size(); ++i) {
                    const TDrawnTab& t = drawn[i];
                    const int measured = TextWidthOf(*control->Font(), StripHotkey(captions[i]));
                    EXPECT_EQ(t.TextLength, lcl ? measured * 27 / 20 : measured) << i;
                    EXPECT_GE(t.TextLeft, t.Tab.Left) << i;
                    EXPECT_LE(t.TextLeft + t.TextLength, t.Tab.Right) << i;
                    if (position == tpTop && i + 1 < drawn.size()) {
                        EXPECT_LE(t.TextLeft + t.TextLength, drawn[i + 1].Tab.Left) << i;
                    }
                }
                delete control;
            }
}

} // namespace
