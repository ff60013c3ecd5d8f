#include "platform/controls/childsizing.h"

#include "platform/classes/published.h"
#include "platform/controls/control.h"
#include "platform/controls/wincontrol.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace zv_types {
const TTypeInfo* ChildControlResizeStyle() {
    static const TTypeInfo* t = EnumTypeInfo(
        "TChildControlResizeStyle", {"crsAnchorAligning", "crsScaleChilds",
                                     "crsHomogenousChildResize", "crsHomogenousSpaceResize"});
    return t;
}

const TTypeInfo* ControlChildrenLayout() {
    static const TTypeInfo* t =
        EnumTypeInfo("TControlChildrenLayout",
                     {"cclNone", "cclLeftToRightThenTopToBottom", "cclTopToBottomThenLeftToRight"});
    return t;
}
} // namespace zv_types

ZV_IMPLEMENT_CLASS(TControlChildSizing, [](auto& b) {
    using T = TControlChildSizing;
    b.Int("LeftRightSpacing", &T::LeftRightSpacing, &T::SetLeftRightSpacing);
    b.Int("TopBottomSpacing", &T::TopBottomSpacing, &T::SetTopBottomSpacing);
    b.Int("HorizontalSpacing", &T::HorizontalSpacing, &T::SetHorizontalSpacing);
    b.Int("VerticalSpacing", &T::VerticalSpacing, &T::SetVerticalSpacing);
    const TTypeInfo* style = zv_types::ChildControlResizeStyle();
    b.Enum("EnlargeHorizontal", style, &T::EnlargeHorizontal, &T::SetEnlargeHorizontal);
    b.Enum("EnlargeVertical", style, &T::EnlargeVertical, &T::SetEnlargeVertical);
    b.Enum("ShrinkHorizontal", style, &T::ShrinkHorizontal, &T::SetShrinkHorizontal);
    b.Enum("ShrinkVertical", style, &T::ShrinkVertical, &T::SetShrinkVertical);
    b.Enum("Layout", zv_types::ControlChildrenLayout(), &T::Layout, &T::SetLayout);
    b.Int("ControlsPerLine", &T::ControlsPerLine, &T::SetControlsPerLine);
})

void TControlChildSizing::SetLayout(TControlChildrenLayout Value) {
    if (ChangeField(FLayout, Value))
        Changed();
}

void TControlChildSizing::SetStyle(int Index, TChildControlResizeStyle Value) {
    if (ChangeField(FStyles[Index], Value))
        Changed();
}

void TControlChildSizing::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TControlChildSizing*>(Source);
    if (!s)
        return TControlPart::Assign(Source);
    const bool same =
        FLeftRightSpacing == s->FLeftRightSpacing && FTopBottomSpacing == s->FTopBottomSpacing &&
        FHorizontalSpacing == s->FHorizontalSpacing && FVerticalSpacing == s->FVerticalSpacing &&
        FControlsPerLine == s->FControlsPerLine && FLayout == s->FLayout &&
        std::equal(std::begin(FStyles), std::end(FStyles), std::begin(s->FStyles));
    if (same)
        return;
    FLeftRightSpacing = s->FLeftRightSpacing;
    FTopBottomSpacing = s->FTopBottomSpacing;
    FHorizontalSpacing = s->FHorizontalSpacing;
    FVerticalSpacing = s->FVerticalSpacing;
    FControlsPerLine = s->FControlsPerLine;
    FLayout = s->FLayout;
    std::copy(std::begin(s->FStyles), std::end(s->FStyles), std::begin(FStyles));
    Changed();
}

namespace {

// 0 across (widths, lefts), 1 down (heights, tops).
constexpr int H = 0, V = 1;

// A cell of the table, or a whole column or row of cells: what it prefers, its limits (a
// largest size of 0 is none), the room it keeps before and after itself, and where it starts.
struct TBox {
    TControl* Control = nullptr;
    int Preferred[2] = {}, Least[2] = {}, Most[2] = {}, Before[2] = {}, After[2] = {};
    int Start[2] = {};
};

bool InLayout(const TControl* c) {
    return c->Visible() || (c->HasState(csDesigning) && !(c->ControlStyle() & csNoDesignVisible));
}

// As a column takes the widths of its cells, or a row their heights: the largest of each.
void TakeAcross(TBox& line, const std::vector<TBox*>& cells, int o) {
    const TBox& first = *cells.front();
    line.Preferred[o] = first.Preferred[o];
    line.Least[o] = first.Least[o];
    line.Most[o] = first.Most[o];
    line.Before[o] = first.Before[o];
    line.After[o] = first.After[o];
    for (const TBox* c : cells) {
        if (line.Most[o] > 0)
            line.Most[o] = c->Most[o] > 0 ? std::max(line.Most[o], c->Most[o]) : 0;
        line.Least[o] = std::max(line.Least[o], c->Least[o]);
        line.Preferred[o] = std::max(line.Preferred[o], c->Preferred[o]);
        line.Before[o] = std::max(line.Before[o], c->Before[o]);
        line.After[o] = std::max(line.After[o], c->After[o]);
    }
}

// What a line of cells needs in all: the first one's room before it, each one's size and the
// larger of two neighbours' rooms between them, the last one's room after it.
int TotalSize(std::vector<TBox>& lines, int o) {
    int total = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        TBox& b = lines[i];
        if (i == 0)
            total += b.Before[o];
        b.Preferred[o] = std::max(b.Preferred[o], 1);
        total += b.Preferred[o];
        total += i + 1 < lines.size() ? std::max(b.After[o], lines[i + 1].Before[o]) : b.After[o];
    }
    return total;
}

struct TFactor {
    double Scale = 0;
    int Offset = 0;
};

// The library's growing and shrinking of the columns (or rows) to the target size, step by
// step until it fits or nothing more can change.
void Resize(std::vector<TBox>& lines, int o, int target, TChildControlResizeStyle enlarge,
            TChildControlResizeStyle shrink) {
    int current = TotalSize(lines, o);
    const int count = static_cast<int>(lines.size());
    for (int step = 0; target > current && step < 1000; ++step) {
        TFactor most;
        int resizable = 0;
        if (enlarge == crsScaleChilds || enlarge == crsHomogenousChildResize) {
            for (const TBox& b : lines) {
                if (b.Most[o] > 0 && b.Preferred[o] >= b.Most[o])
                    continue;
                ++resizable;
                const double scale =
                    b.Most[o] == 0 ? double(target) : double(b.Most[o]) / b.Preferred[o];
                const int offset = b.Most[o] == 0 ? target : b.Most[o] - b.Preferred[o];
                if (most.Offset == 0 || most.Offset > offset)
                    most = {scale, offset};
            }
        } else if (enlarge == crsHomogenousSpaceResize && count > 0) {
            most = {double(target), target};
            resizable = count + 1;
        }
        if (resizable == 0 || most.Offset == 0)
            break;
        TFactor by{double(target) / current, (target - current - 1) / resizable + 1};
        if (most.Scale > 0 && most.Scale < by.Scale)
            by.Scale = most.Scale;
        if (most.Offset > 0 && most.Offset < by.Offset)
            by.Offset = most.Offset;
        for (int i = 0; i < count && current != target; ++i) {
            TBox& b = lines[static_cast<std::size_t>(i)];
            const int room = target - current;
            if (enlarge == crsScaleChilds) {
                const int old = b.Preferred[o];
                const int now =
                    std::min(old + room, std::max(old + 1, int(std::lround(old * by.Scale))));
                current += now - old;
                b.Preferred[o] = now;
            } else if (enlarge == crsHomogenousChildResize) {
                const int old = b.Preferred[o];
                const int now = std::min(old + by.Offset, old + room);
                current += now - old;
                b.Preferred[o] = now;
            } else {
                if (i == 0) {
                    const int old = b.Before[o];
                    const int now = std::min(old + by.Offset, old + (target - current));
                    current += now - old;
                    b.Before[o] = now;
                }
                const int old = b.After[o];
                const int now = std::min(old + by.Offset, old + (target - current));
                current += now - old;
                b.After[o] = now;
                if (i + 1 < count)
                    b.Before[o] = now;
            }
        }
    }
    for (int step = 0; target < current && step < 1000; ++step) {
        TFactor least;
        int resizable = 0;
        if (shrink == crsScaleChilds || shrink == crsHomogenousChildResize) {
            for (const TBox& b : lines) {
                if (b.Preferred[o] <= b.Least[o] || b.Preferred[o] <= 1)
                    continue;
                ++resizable;
                const double scale = double(b.Least[o]) / b.Preferred[o];
                const int offset = b.Preferred[o] - b.Least[o];
                const bool take = shrink == crsScaleChilds
                                      ? least.Offset == 0 || least.Scale < scale
                                      : least.Offset == 0 || least.Offset > offset;
                if (take)
                    least = {scale, offset};
            }
        } else if (shrink == crsHomogenousSpaceResize) {
            for (std::size_t i = 0; i < lines.size(); ++i) {
                for (int room : {i == 0 ? lines[i].Before[o] : 0, lines[i].After[o]})
                    if (room > 0) {
                        ++resizable;
                        if (least.Offset == 0 || least.Offset > room)
                            least = {double(target), room};
                    }
            }
        }
        if (resizable == 0 || least.Offset == 0)
            break;
        TFactor by{double(target) / current, (current - target - 1) / resizable + 1};
        if (least.Scale > 0 && least.Scale > by.Scale)
            by.Scale = least.Scale;
        if (least.Offset > 0 && least.Offset > by.Offset)
            by.Offset = least.Offset;
        for (int i = 0; i < count; ++i) {
            TBox& b = lines[static_cast<std::size_t>(i)];
            if (b.Preferred[o] <= 1 || b.Preferred[o] <= b.Least[o])
                continue;
            if (shrink == crsScaleChilds) {
                const int old = b.Preferred[o];
                int now = std::min(int(std::lround(old * by.Scale)), old - 1);
                now = std::max(std::max(1, now), old - (current - target));
                current -= old - now;
                b.Preferred[o] = now;
            } else if (shrink == crsHomogenousChildResize) {
                const int old = b.Preferred[o];
                const int now = std::max(std::max(old - by.Offset, 1), old - (current - target));
                current -= old - now;
                b.Preferred[o] = now;
            } else {
                if (i == 0) {
                    const int old = b.Before[o];
                    const int now =
                        std::max(std::max(0, old - by.Offset), old - (current - target));
                    current -= old - now;
                    b.Before[o] = now;
                }
                const int old = b.After[o];
                const int now = std::max(std::max(0, old - by.Offset), old - (current - target));
                current -= old - now;
                b.After[o] = now;
                if (i + 1 < count)
                    b.Before[o] = now;
            }
        }
    }
    int at = 0;
    for (int i = 0; i < count; ++i) {
        TBox& b = lines[static_cast<std::size_t>(i)];
        if (i == 0)
            at += b.Before[o];
        b.Start[o] = at;
        at += b.Preferred[o];
        at += i + 1 < count ? std::max(b.After[o], lines[static_cast<std::size_t>(i) + 1].Before[o])
                            : b.After[o];
    }
}

} // namespace

void LayOutChildTable(TWinControl& Parent) {
    const TControlChildSizing& sizing = *Parent.ChildSizing();
    if (sizing.Layout() == cclNone)
        return;
    std::vector<TControl*> members;
    for (int i = 0; i < Parent.ControlCount(); ++i) {
        TControl* c = Parent.Controls(i);
        if (c->Align() == alNone && c->Anchors() == DefaultAnchors && InLayout(c) &&
            !c->AnchorSide(akLeft)->Control() && !c->AnchorSide(akTop)->Control())
            members.push_back(c);
    }
    if (members.empty())
        return;
    // The library keeps one list of children, in the order they were made (a form file's
    // order), where Controls lists the windowless ones first.
    std::vector<std::pair<int, TControl*>> made;
    for (TControl* c : members)
        made.emplace_back(c->Owner() ? c->ComponentIndex() : -1, c);
    std::stable_sort(made.begin(), made.end(), [](const auto& a, const auto& b) {
        if (a.second->Owner() != b.second->Owner())
            return std::less<const TComponent*>()(a.second->Owner(), b.second->Owner());
        return a.first < b.first;
    });
    for (std::size_t i = 0; i < made.size(); ++i)
        members[i] = made[i].second;
    const int n = static_cast<int>(members.size());
    const int perLine = std::max(1, std::min(sizing.ControlsPerLine(), n));
    const bool rows = sizing.Layout() == cclLeftToRightThenTopToBottom;
    const int columnCount = rows ? perLine : (n - 1) / perLine + 1;
    const int rowCount = rows ? (n - 1) / perLine + 1 : perLine;
    std::vector<TBox> cells(static_cast<std::size_t>(columnCount * rowCount));
    auto cell = [&](int x, int y) -> TBox& {
        return cells[static_cast<std::size_t>(y * columnCount + x)];
    };
    for (int i = 0; i < n; ++i) {
        const int x = rows ? i % perLine : i / perLine;
        const int y = rows ? i / perLine : i % perLine;
        TBox& b = cell(x, y);
        TControl* c = members[static_cast<std::size_t>(i)];
        b.Control = c;
        const TSizeConstraints* limits = c->Constraints();
        b.Least[H] = limits->MinWidth();
        b.Least[V] = limits->MinHeight();
        b.Most[H] = limits->MaxWidth();
        b.Most[V] = limits->MaxHeight();
        b.Preferred[H] = std::max(c->Width(), b.Least[H]);
        b.Preferred[V] = std::max(c->Height(), b.Least[V]);
        const TControlBorderSpacing* s = c->BorderSpacing();
        b.Before[H] = std::max(s->Left() + s->Around(),
                               x == 0 ? sizing.LeftRightSpacing() : sizing.HorizontalSpacing());
        b.After[H] =
            std::max(s->Right() + s->Around(),
                     x == columnCount - 1 ? sizing.LeftRightSpacing() : sizing.HorizontalSpacing());
        b.Before[V] = std::max(s->Top() + s->Around(),
                               y == 0 ? sizing.TopBottomSpacing() : sizing.VerticalSpacing());
        b.After[V] =
            std::max(s->Bottom() + s->Around(),
                     y == rowCount - 1 ? sizing.TopBottomSpacing() : sizing.VerticalSpacing());
    }
    std::vector<TBox> columns(static_cast<std::size_t>(columnCount));
    std::vector<TBox> lines(static_cast<std::size_t>(rowCount));
    // What a column holds in all, down: the library compares a cell's height with it.
    std::vector<int> columnHeights(static_cast<std::size_t>(columnCount));
    for (int x = 0; x < columnCount; ++x) {
        std::vector<TBox*> in;
        for (int y = 0; y < rowCount; ++y)
            in.push_back(&cell(x, y));
        TakeAcross(columns[static_cast<std::size_t>(x)], in, H);
        int total = in.front()->Preferred[V];
        for (int y = 0; y < rowCount; ++y)
            total += (y > 0 ? std::max(in[y - 1]->After[V], in[y]->Before[V]) : in[y]->Before[V]) +
                     in[y]->Preferred[V];
        columnHeights[static_cast<std::size_t>(x)] = total;
    }
    for (int y = 0; y < rowCount; ++y) {
        std::vector<TBox*> in;
        for (int x = 0; x < columnCount; ++x)
            in.push_back(&cell(x, y));
        TakeAcross(lines[static_cast<std::size_t>(y)], in, V);
    }
    const TRect client = Parent.ClientRect();
    Resize(columns, H, client.Width(), sizing.EnlargeHorizontal(), sizing.ShrinkHorizontal());
    Resize(lines, V, client.Height(), sizing.EnlargeVertical(), sizing.ShrinkVertical());
    const bool fillWidth = sizing.ShrinkHorizontal() == crsScaleChilds ||
                           sizing.ShrinkHorizontal() == crsHomogenousChildResize;
    const bool fillHeight = sizing.ShrinkVertical() == crsScaleChilds ||
                            sizing.ShrinkVertical() == crsHomogenousChildResize;
    for (int y = 0; y < rowCount; ++y)
        for (int x = 0; x < columnCount; ++x) {
            const TBox& b = cell(x, y);
            if (!b.Control)
                continue;
            const TBox& column = columns[static_cast<std::size_t>(x)];
            const TBox& row = lines[static_cast<std::size_t>(y)];
            int width = b.Preferred[H], height = b.Preferred[V];
            // A cell larger than its control is filled; a smaller one cuts it only where the
            // parent shrinks its children.
            if (width < column.Preferred[H] || (width > column.Preferred[H] && fillWidth))
                width = column.Preferred[H];
            // The library measures a cell's height against its whole column's here.
            const int down = columnHeights[static_cast<std::size_t>(x)];
            if (height < down || (height > down && fillHeight))
                height = row.Preferred[V];
            b.Control->SetBounds(column.Start[H], row.Start[V], width, height);
        }
}
