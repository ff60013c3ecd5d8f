#include "platform/controls/anchorlayout.h"

#include "platform/controls/control.h"
#include "platform/controls/wincontrol.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// As the library counts a control in its layout: the form designer shows hidden ones too.
bool InLayout(const TControl* c) {
    return c->Visible() || (c->HasState(csDesigning) && !(c->ControlStyle() & csNoDesignVisible));
}

int Space(const TControl& c, TAnchorKind k) {
    const TControlBorderSpacing* s = c.BorderSpacing();
    const int side = k == akLeft    ? s->Left()
                     : k == akTop   ? s->Top()
                     : k == akRight ? s->Right()
                                    : s->Bottom();
    return s->Around() + side;
}

TAnchorKind Opposite(TAnchorKind k) {
    switch (k) {
    case akLeft:
        return akRight;
    case akRight:
        return akLeft;
    case akTop:
        return akBottom;
    default:
        return akTop;
    }
}

bool Horizontal(TAnchorKind k) {
    return k == akLeft || k == akRight;
}

// The near side of a control: its left or top.
bool Near(TAnchorKind k) {
    return k == akLeft || k == akTop;
}

class TTies {
public:
    TTies(const TWinControl& Parent, const TRect& Client) : FParent(Parent), FClient(Client) {}

    // Where the side Kind of Owner goes, or none when it is tied to nothing that places it.
    std::optional<int> SidePosition(const TControl& Owner, TAnchorKind Kind) const {
        const TAnchorSide* start = Owner.AnchorSide(Kind);
        const TControl* current = start->Control();
        TAnchorSideReference side = start->Side();
        std::optional<int> found;
        int links = 0;
        while (current) {
            // A circle, or a chain longer than the siblings are many, ties nothing.
            if (current == &Owner || ++links > FParent.ControlCount())
                return std::nullopt;
            if (current != &FParent && current->Parent() != &FParent)
                return std::nullopt;
            // A hidden control passes the tie on to what its own side is tied to.
            if (!found && (current == &FParent || InLayout(current)))
                found = Position(Owner, Kind, *current, side);
            const TAnchorSide* next = nullptr;
            if (current != &FParent) {
                const TAnchors anchors = current->Anchors();
                auto tied = [&](TAnchorKind k) -> const TAnchorSide* {
                    return (anchors & AnchorBit(k)) ? current->AnchorSide(k) : nullptr;
                };
                const TAnchorKind opposite = Opposite(Kind);
                if (side == asrCenter) {
                    // A centre passes on only to another centre.
                    const TAnchorKind sides[2] = {Horizontal(Kind) ? akLeft : akTop,
                                                  Horizontal(Kind) ? akRight : akBottom};
                    for (TAnchorKind k : sides)
                        if (const TAnchorSide* s = tied(k);
                            !next && s && s->Control() && s->Side() == asrCenter)
                            next = s;
                } else if ((side == asrTop) == Near(Kind)) {
                    next = tied(Kind) ? tied(Kind) : tied(opposite);
                } else {
                    next = tied(opposite) ? tied(opposite) : tied(Kind);
                }
            }
            if (!next)
                break;
            if (next == start) {
                current = start->Control();
                side = start->Side();
            } else {
                current = next->Control();
                side = next->Side();
            }
        }
        return found;
    }

private:
    int Position(const TControl& Owner, TAnchorKind Kind, const TControl& To,
                 TAnchorSideReference Side) const {
        const bool horizontal = Horizontal(Kind);
        const bool parent = &To == &FParent;
        int spacing = Space(Owner, Kind);
        if (Side == asrCenter) {
            int at;
            if (horizontal)
                at = parent ? (FClient.Left + FClient.Right) / 2 : To.Left() + To.Width() / 2;
            else
                at = parent ? FParent.ClientHeight() / 2 : To.Top() + To.Height() / 2;
            const int half = (horizontal ? Owner.Width() : Owner.Height()) / 2;
            return Near(Kind) ? at - half : at + half;
        }
        const bool toNear = Side == asrTop;
        int at;
        if (parent)
            at = horizontal ? (toNear ? FClient.Left : FClient.Right)
                            : (toNear ? FClient.Top : FClient.Bottom);
        else if (horizontal)
            at = toNear ? To.Left() : To.Left() + To.Width();
        else
            at = toNear ? To.Top() : To.Top() + To.Height();
        // Sides that face each other keep the larger of both controls' spacings and the
        // parent's room between children; a side tied to the parent's keeps its room from it.
        const TControlChildSizing* room = FParent.ChildSizingIfMade();
        if (parent && room)
            spacing =
                std::max(spacing, horizontal ? room->LeftRightSpacing() : room->TopBottomSpacing());
        else if (!parent && toNear != Near(Kind))
            spacing = std::max(
                {spacing, Space(To, Opposite(Kind)),
                 room ? (horizontal ? room->HorizontalSpacing() : room->VerticalSpacing()) : 0});
        return Near(Kind) ? at + spacing : at - spacing;
    }

    const TWinControl& FParent;
    TRect FClient;
};

} // namespace

void LayOutAnchoredControls(TWinControl& Parent, const TRect& Client) {
    std::vector<TControl*> tied;
    for (int i = 0; i < Parent.ControlCount(); ++i) {
        TControl* c = Parent.Controls(i);
        if (c->Align() == alNone && InLayout(c) && c->AnchoredToControls())
            tied.push_back(c);
    }
    if (tied.empty())
        return;
    const TTies ties(Parent, Client);
    // A control tied to one placed later in the list settles a round later.
    for (int round = 0; round <= Parent.ControlCount(); ++round) {
        bool moved = false;
        for (TControl* c : tied) {
            const TAnchors anchors = c->Anchors();
            auto at = [&](TAnchorKind k) {
                return (anchors & AnchorBit(k)) ? ties.SidePosition(*c, k) : std::nullopt;
            };
            int left = c->Left(), top = c->Top(), width = c->Width(), height = c->Height();
            if (anchors & AnchorBit(akLeft)) {
                left = at(akLeft).value_or(left);
                if (anchors & AnchorBit(akRight))
                    width = at(akRight).value_or(c->Left() + c->Width()) - left;
            } else if (anchors & AnchorBit(akRight)) {
                left = at(akRight).value_or(left + width) - width;
            }
            if (anchors & AnchorBit(akTop)) {
                top = at(akTop).value_or(top);
                if (anchors & AnchorBit(akBottom))
                    height = at(akBottom).value_or(c->Top() + c->Height()) - top;
            } else if (anchors & AnchorBit(akBottom)) {
                top = at(akBottom).value_or(top + height) - height;
            }
            const TRect before = c->BoundsRect();
            c->SetBounds(left, top, std::max(0, width), std::max(0, height));
            moved = moved || c->BoundsRect() != before;
        }
        if (!moved)
            break;
    }
}
