#include "host/designer/arrange.h"

#include "host/designer/designchange.h"
#include "host/designer/designer.h"
#include "host/designer/undohistory.h"

#include "platform/classes/component.h"
#include "platform/controls/control.h"
#include "platform/controls/font.h"
#include "platform/controls/wincontrol.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace host::arrange {

namespace {

using TChanges = std::vector<std::unique_ptr<TPropertyChange>>;

// Runs change on the controls as one step: each one's values before and after, recorded when
// they differ. Whether any did.
bool ChangeBounds(TFormDesigner& designer, const std::vector<TControl*>& controls,
                  const std::function<void()>& change) {
    std::vector<TRect> before;
    TChanges changes;
    for (TControl* c : controls) {
        before.push_back(c->BoundsRect());
        changes.push_back(std::make_unique<TPropertyChange>(designer, c));
    }
    change();
    bool moved = false;
    for (std::size_t i = 0; i < controls.size(); ++i)
        moved = moved || controls[i]->BoundsRect() != before[i];
    RecordPropertyChanges(designer, changes);
    return moved;
}

int Start(const TRect& r, bool across) {
    return across ? r.Left : r.Top;
}
int Extent(const TRect& r, bool across) {
    return across ? r.Width() : r.Height();
}

// One axis of an alignment: across is the horizontal one.
void AlignAxis(const std::vector<TControl*>& controls, TAlign how, bool across) {
    if (how == TAlign::NoChange || controls.empty())
        return;
    auto place = [across](TControl* c, int start) {
        const TRect r = c->BoundsRect();
        if (across)
            c->SetBounds(start, r.Top, r.Width(), r.Height());
        else
            c->SetBounds(r.Left, start, r.Width(), r.Height());
    };
    const TRect first = controls.front()->BoundsRect();
    const int firstStart = Start(first, across), firstExtent = Extent(first, across);
    switch (how) {
    case TAlign::LeftTop:
        for (TControl* c : controls)
            place(c, firstStart);
        break;
    case TAlign::Centers:
        for (TControl* c : controls)
            place(c, firstStart + (firstExtent - Extent(c->BoundsRect(), across)) / 2);
        break;
    case TAlign::RightBottom:
        for (TControl* c : controls)
            place(c, firstStart + firstExtent - Extent(c->BoundsRect(), across));
        break;
    case TAlign::SpaceEqually: {
        if (controls.size() < 3)
            break;
        std::vector<TControl*> sorted = controls;
        std::stable_sort(sorted.begin(), sorted.end(), [across](TControl* a, TControl* b) {
            return Start(a->BoundsRect(), across) < Start(b->BoundsRect(), across);
        });
        const int from = Start(sorted.front()->BoundsRect(), across);
        const TRect last = sorted.back()->BoundsRect();
        int extents = 0;
        for (TControl* c : sorted)
            extents += Extent(c->BoundsRect(), across);
        const int room = Start(last, across) + Extent(last, across) - from - extents;
        const int gaps = static_cast<int>(sorted.size()) - 1;
        int at = from;
        for (int i = 0; i <= gaps; ++i) {
            place(sorted[static_cast<std::size_t>(i)], at + room * i / gaps);
            at += Extent(sorted[static_cast<std::size_t>(i)]->BoundsRect(), across);
        }
        break;
    }
    case TAlign::CenterInWindow: {
        const TWinControl* parent = controls.front()->Parent();
        if (!parent)
            break;
        int low = INT32_MAX, high = INT32_MIN;
        for (TControl* c : controls) {
            const TRect r = c->BoundsRect();
            low = std::min(low, Start(r, across));
            high = std::max(high, Start(r, across) + Extent(r, across));
        }
        const int room = across ? parent->ClientWidth() : parent->ClientHeight();
        const int shift = (room - (high - low)) / 2 - low;
        for (TControl* c : controls)
            place(c, Start(c->BoundsRect(), across) + shift);
        break;
    }
    case TAlign::NoChange:
        break;
    }
}

int Scaled(int value, int percent) {
    return static_cast<int>(std::lround(static_cast<double>(value) * percent / 100.0));
}

// The control and every control inside it, holders first.
void CollectControls(TControl* control, std::vector<TControl*>& out) {
    out.push_back(control);
    if (auto* w = dynamic_cast<TWinControl*>(control))
        for (int i = 0; i < w->ControlCount(); ++i)
            CollectControls(w->Controls(i), out);
}

// The root's components in creation order as names: what an undo or a redo puts back.
class TCreationOrderChange : public TUndoAction {
public:
    TCreationOrderChange(TFormDesigner& designer, std::vector<std::string> before,
                         std::vector<std::string> after)
        : FDesigner(&designer), FBefore(std::move(before)), FAfter(std::move(after)) {}
    void Undo() override { Put(FBefore); }
    void Redo() override { Put(FAfter); }
    bool Involves(const TFormDesigner* designer) const override { return designer == FDesigner; }
    std::size_t Bytes() const override {
        std::size_t bytes = sizeof(*this);
        for (const auto* names : {&FBefore, &FAfter})
            for (const std::string& n : *names)
                bytes += sizeof(n) + n.size();
        return bytes;
    }

private:
    void Put(const std::vector<std::string>& names) {
        int at = 0;
        for (const std::string& name : names)
            if (TComponent* c = FDesigner->FindComponent(name))
                c->SetComponentIndex(at++);
        FDesigner->Modified();
    }
    TFormDesigner* FDesigner;
    std::vector<std::string> FBefore, FAfter;
};

std::vector<std::string> ComponentNames(const TComponent& root) {
    std::vector<std::string> names;
    for (int i = 0; i < root.ComponentCount(); ++i)
        names.push_back(root.Components(i)->Name());
    return names;
}

} // namespace

std::vector<TControl*> SelectedControls(const TFormDesigner& designer) {
    std::vector<TControl*> controls;
    for (TComponent* c : designer.Selection())
        if (auto* control = dynamic_cast<TControl*>(c); control && c != &designer.Root())
            controls.push_back(control);
    return controls;
}

bool Align(TFormDesigner& designer, TAlign horizontal, TAlign vertical) {
    const std::vector<TControl*> controls = SelectedControls(designer);
    return ChangeBounds(designer, controls, [&] {
        AlignAxis(controls, horizontal, true);
        AlignAxis(controls, vertical, false);
    });
}

bool Size(TFormDesigner& designer, TSize width, int widthValue, TSize height, int heightValue) {
    const std::vector<TControl*> controls = SelectedControls(designer);
    if (controls.empty())
        return false;
    auto wanted = [&controls](TSize how, int value, bool across) -> int {
        int smallest = INT32_MAX, largest = 0;
        for (TControl* c : controls) {
            smallest = std::min(smallest, Extent(c->BoundsRect(), across));
            largest = std::max(largest, Extent(c->BoundsRect(), across));
        }
        return how == TSize::Smallest ? smallest : how == TSize::Largest ? largest : value;
    };
    const int w = wanted(width, widthValue, true), h = wanted(height, heightValue, false);
    return ChangeBounds(designer, controls, [&] {
        for (TControl* c : controls)
            c->SetBounds(c->Left(), c->Top(), width == TSize::NoChange ? c->Width() : w,
                         height == TSize::NoChange ? c->Height() : h);
    });
}

bool Scale(TFormDesigner& designer, int percent) {
    std::vector<TControl*> tops = SelectedControls(designer);
    if (tops.empty())
        if (auto* root = dynamic_cast<TWinControl*>(&designer.Root()))
            for (int i = 0; i < root->ControlCount(); ++i)
                if (root->Controls(i)->Owner() == &designer.Root())
                    tops.push_back(root->Controls(i));
    std::vector<TControl*> all;
    for (TControl* c : tops)
        CollectControls(c, all);
    std::erase_if(all, [&designer](TControl* c) { return c->Owner() != &designer.Root(); });
    // Holders first: each one's controls are then placed inside its new size.
    std::vector<int> fonts;
    for (TControl* c : all)
        fonts.push_back(c->Font()->Size());
    bool scaled = false;
    TChanges changes;
    for (TControl* c : all)
        changes.push_back(std::make_unique<TPropertyChange>(designer, c));
    for (std::size_t i = 0; i < all.size(); ++i) {
        TControl* c = all[i];
        const TRect r = c->BoundsRect();
        c->SetBounds(Scaled(r.Left, percent), Scaled(r.Top, percent), Scaled(r.Width(), percent),
                     Scaled(r.Height(), percent));
        if (!c->ParentFont())
            c->Font()->SetSize(std::max(1, Scaled(fonts[i], percent)));
        scaled = scaled || c->BoundsRect() != r;
    }
    RecordPropertyChanges(designer, changes);
    return scaled;
}

TWinControl* TabOrderContainer(const TFormDesigner& designer) {
    const std::vector<TComponent*> selection = designer.Selection();
    if (selection.size() == 1)
        if (auto* w = dynamic_cast<TWinControl*>(selection.front());
            w && (w->ControlStyle() & csAcceptsControls))
            return w;
    for (TComponent* c : selection)
        if (auto* control = dynamic_cast<TControl*>(c); control && control->Parent())
            return control->Parent();
    return dynamic_cast<TWinControl*>(&designer.Root());
}

std::vector<TWinControl*> TabOrderOf(const TFormDesigner& designer, const TWinControl& container) {
    std::vector<TWinControl*> order;
    container.GetTabOrderList(order);
    // Only the container's own controls, not those further inside.
    std::erase_if(order, [&](TWinControl* c) {
        return c->Parent() != &container || c->Owner() != &designer.Root();
    });
    return order;
}

bool SetTabOrder(TFormDesigner& designer, const std::vector<TWinControl*>& order) {
    if (order.empty())
        return false;
    TWinControl* parent = order.front()->Parent();
    std::vector<TControl*> siblings;
    if (parent)
        for (TWinControl* c : TabOrderOf(designer, *parent))
            siblings.push_back(c);
    TChanges changes;
    std::vector<int> before;
    for (TControl* c : siblings) {
        changes.push_back(std::make_unique<TPropertyChange>(designer, c));
        before.push_back(static_cast<TWinControl*>(c)->TabOrder());
    }
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i]->SetTabOrder(static_cast<int>(i));
    bool changed = false;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        changed = changed || static_cast<TWinControl*>(siblings[i])->TabOrder() != before[i];
    RecordPropertyChanges(designer, changes);
    return changed;
}

std::vector<TComponent*> CreationOrderOf(const TFormDesigner& designer) {
    std::vector<TComponent*> order;
    const TComponent& root = designer.Root();
    for (int i = 0; i < root.ComponentCount(); ++i)
        if (!dynamic_cast<TControl*>(root.Components(i)))
            order.push_back(root.Components(i));
    return order;
}

bool SetCreationOrder(TFormDesigner& designer, const std::vector<TComponent*>& order) {
    TComponent& root = designer.Root();
    const std::vector<std::string> before = ComponentNames(root);
    // The places the listed ones have among all components, taken by them in the new order.
    std::vector<int> places;
    for (TComponent* c : order)
        places.push_back(c->ComponentIndex());
    std::sort(places.begin(), places.end());
    std::vector<TComponent*> wanted;
    for (int i = 0; i < root.ComponentCount(); ++i)
        wanted.push_back(root.Components(i));
    for (std::size_t i = 0; i < order.size(); ++i)
        wanted[static_cast<std::size_t>(places[i])] = order[i];
    // From the front: each one moves forward past only those still to be placed.
    for (std::size_t i = 0; i < wanted.size(); ++i)
        wanted[i]->SetComponentIndex(static_cast<int>(i));
    const std::vector<std::string> after = ComponentNames(root);
    if (after == before)
        return false;
    designer.History().Record(std::make_unique<TCreationOrderChange>(designer, before, after));
    designer.Modified();
    return true;
}

} // namespace host::arrange
