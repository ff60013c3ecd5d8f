#include "host/designer/designinput.h"

#include "host/designer/designchange.h"
#include "host/designer/designer.h"
#include "host/designer/undohistory.h"
#include "host/project/idesite.h"
#include "host/project/module.h"

#include "platform/classes/object.h"
#include "platform/controls/form.h"
#include "platform/controls/pagecontrol.h"
#include "platform/controls/shiftstate.h"
#include "platform/controls/shortcut.h"
#include "platform/rtl/exceptions.h"
#include "platform/windows/capture.h"
#include "platform/windows/keystate.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace host {

namespace {

// How far the mouse moves with the button held before a press becomes a drag.
constexpr int kDragThreshold = 3;

// Left and top are inside, right and bottom outside, so two controls side by side do not both
// claim the pixel at their common edge.
bool Contains(const TRect& r, TPoint p) {
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

// Rectangles that merely share an edge do not touch: with a from 0 to 10 and b from 10 to 20,
// b.Left < a.Right is 10 < 10.
bool Touches(const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// The corners come in either order, since a band can be pulled up or to the left. The added 1
// takes in the far corner's own pixel: 10 and 13 give 10 to 14, four wide.
TRect Normalized(TPoint a, TPoint b) {
    return Rect(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X) + 1,
                std::max(a.Y, b.Y) + 1);
}

// At design time hidden controls are drawn and taken like the others; only a page control's
// pages other than its active one are out of sight.
bool SeenInDesigner(const TControl* c) {
    if (auto* sheet = ClassCast<TTabSheet>(c))
        if (auto* pages = ClassCast<TPageControl>(sheet->Parent()))
            return pages->ActivePage() == sheet;
    return true;
}

TControl* Deepest(const TWinControl* container, TPoint screen, const TComponent& root) {
    for (int i = container->ControlCount() - 1; i >= 0; --i) {
        TControl* c = container->Controls(i);
        if (!SeenInDesigner(c) || c->Owner() != &root || !Contains(ScreenBounds(c), screen))
            continue;
        if (auto* w = ClassCast<TWinControl>(c))
            if (TControl* deeper = Deepest(w, screen, root))
                return deeper;
        return c;
    }
    return nullptr;
}

} // namespace

// A control without a parent gives its client area, leaving out frame and caption; a child gives
// its whole bounds, border included.
TRect ScreenBounds(const TControl* control) {
    if (!control->Parent()) {
        const TPoint origin = control->ClientToScreen(Point(0, 0));
        return Bounds(origin.X, origin.Y, control->ClientRect().Width(),
                      control->ClientRect().Height());
    }
    const TPoint origin = control->Parent()->ClientToScreen(Point(control->Left(), control->Top()));
    return Bounds(origin.X, origin.Y, control->Width(), control->Height());
}

TDesignerInput::TDesignerInput(TFormDesigner& designer) : FDesigner(designer), FIcons(designer) {}

TDesignerInput::~TDesignerInput() = default;

TControl* TDesignerInput::ControlAt(TPoint screen) const {
    auto* root = ClassCast<TWinControl>(&FDesigner.Root());
    if (!root)
        return nullptr;
    TControl* hit = Deepest(root, screen, FDesigner.Root());
    return hit ? hit : root;
}

int TDesignerInput::Snap(int value, int grid) const {
    if (!SnapToGrid || grid <= 1)
        return value;
    // Rounds down to a grid line for negative values too, where plain division would round towards
    // zero. With grid 8, 11 gives 8 and, being 3 past it, stays there; 12 is 4 past and goes up to
    // 16; -3 gives -8, is 5 past and goes up to 0.
    const int down = (value >= 0 ? value : value - grid + 1) / grid * grid;
    return value - down >= (grid + 1) / 2 ? down + grid : down;
}

std::vector<TDesignerInput::THandles> TDesignerInput::Handles() const {
    std::vector<THandles> handles;
    for (TComponent* c : FDesigner.Selection()) {
        auto* control = ClassCast<TControl>(c);
        if (!control || c == &FDesigner.Root() || !control->Parent())
            continue;
        const TRect r = ScreenBounds(control);
        const int h = kHandleSize / 2;
        const int xs[3] = {r.Left, (r.Left + r.Right) / 2, r.Right - 1};
        const int ys[3] = {r.Top, (r.Top + r.Bottom) / 2, r.Bottom - 1};
        // Clockwise from the top-left corner.
        const int at[8][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}};
        THandles entry{control, {}};
        for (int i = 0; i < 8; ++i)
            entry.Squares[i] = Rect(xs[at[i][0]] - h, ys[at[i][1]] - h,
                                    xs[at[i][0]] - h + kHandleSize, ys[at[i][1]] - h + kHandleSize);
        handles.push_back(entry);
    }
    return handles;
}

// Counts controls that have handles, not the selection: one control selected together with a
// component that is no control gives false.
bool TDesignerInput::HandlesGrey() const {
    return Handles().size() > 1;
}

TRect TDesignerInput::RubberBand() const {
    const bool dragged = std::abs(FNow.X - FPress.X) >= kDragThreshold ||
                         std::abs(FNow.Y - FPress.Y) >= kDragThreshold;
    return FDrag == TDrag::Band || (FDrag == TDrag::Create && dragged) ? Normalized(FPress, FNow)
                                                                       : TRect{};
}

void TDesignerInput::ValidateRename(TComponent* AComponent, const std::string&,
                                    const std::string& NewName) {
    if (AComponent && !AComponent->HasState(csLoading))
        FDesigner.ValidateName(AComponent, NewName);
}

bool TDesignerInput::IsDesignMsg(TControl* Sender, TMessage& Message) {
    const TShiftState shift = KeyboardShiftState();
    std::uint32_t msg = Message.Msg;
    TPoint screen{};
    if (msg >= WM_NCMOUSEMOVE && msg <= WM_NCRBUTTONUP) {
        // The form's own frame and caption stay the window's; a control's border is the
        // control's.
        if (Sender == &FDesigner.Root())
            return false;
        msg = msg - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
        screen = PointFromLParam(Message.LParam);
    } else if (IsMouseMessage(msg)) {
        screen = Sender->ClientToScreen(PointFromLParam(Message.LParam));
    }
    if (IsMouseMessage(msg)) {
        switch (msg) {
        case WM_LBUTTONDOWN:
            MouseDown(screen, shift);
            break;
        case WM_MOUSEMOVE:
            MouseMove(screen);
            break;
        case WM_LBUTTONUP:
            MouseUp(screen, shift);
            break;
        case WM_RBUTTONDOWN:
            // A right click selects what is under it, as a left one without dragging.
            // One copy of the selection: each call makes another.
            if (TControl* hit = ControlAt(screen)) {
                const std::vector<TComponent*> selection = FDesigner.Selection();
                if (std::find(selection.begin(), selection.end(), hit) == selection.end())
                    FDesigner.Select(hit);
            }
            break;
        case WM_LBUTTONDBLCLK:
            // The press before it selected the control; the form itself has its own editor too.
            if (TComponent* icon = FDesigner.IconAt(screen))
                FDesigner.Module().Ide().EditComponent(&FDesigner, icon);
            else if (TControl* hit = ControlAt(screen))
                FDesigner.Module().Ide().EditComponent(&FDesigner, hit);
            break;
        case WM_RBUTTONUP:
            FDesigner.Module().Ide().DesignerContextMenu(&FDesigner, ControlAt(screen), screen);
            break;
        default:
            break; // the other buttons do nothing to designed controls
        }
        return true;
    }
    if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN)
        KeyDown(static_cast<int>(Message.WParam), shift);
    Message.Result = 1;
    return true;
}

bool TDesignerInput::ClickTab(TControl* hit, TPoint screen) {
    auto* pages = ClassCast<TPageControl>(hit);
    if (!pages)
        return false;
    const TPoint p = pages->ScreenToClient(screen);
    for (int i = 0; i < pages->PageCount(); ++i) {
        if (!Contains(pages->TabRect(i), p))
            continue;
        TTabSheet* page = pages->Pages(i);
        if (pages->ActivePage() != page) {
            TPropValue value;
            value.Kind = tkClass;
            value.Object = FDesigner.InterfaceOf(page);
            FDesigner.SetProperty(pages, "ActivePage", value);
        }
        FDesigner.Select(page);
        return true;
    }
    return false;
}

void TDesignerInput::MouseDown(TPoint screen, TShiftState shift) {
    FPress = FNow = screen;
    FDrag = TDrag::None;
    FHandle = -1;
    auto* rootControl = ClassCast<TWinControl>(&FDesigner.Root());
    if (!rootControl)
        return;
    SetCapture(rootControl->Handle());
    // With a class chosen on the palette, the press makes one of it.
    if (std::string chosen = FDesigner.Module().Ide().PaletteChoice(); !chosen.empty()) {
        FCreating = std::move(chosen);
        FDrag = TDrag::Create;
        return;
    }
    // A handle of the one selected control sizes it.
    const auto handles = Handles();
    if (handles.size() == 1 && !(shift & ssShift))
        for (int i = 0; i < 8; ++i)
            if (Contains(handles[0].Squares[i], screen)) {
                FPressed = handles[0].Control;
                FHandle = i;
                FDrag = TDrag::Pending;
                return;
            }
    if (FIcons.MouseDown(screen, shift)) {
        FDrag = TDrag::Icon;
        return;
    }
    TControl* hit = ControlAt(screen);
    FPressed = hit;
    if (ClickTab(hit, screen)) {
        FPressed = nullptr;
        return;
    }
    auto* container = ClassCast<TWinControl>(hit);
    const bool isContainer = container && (container->ControlStyle() & csAcceptsControls);
    if (hit == rootControl || (isContainer && (shift & ssCtrl))) {
        // On the form's own area, or with Ctrl on a container: a rubber band inside it.
        FBandContainer = container;
        FDrag = TDrag::Band;
        if (!(shift & ssShift))
            FDesigner.Select(hit);
        return;
    }
    const auto selection = FDesigner.Selection();
    const bool selected = std::find(selection.begin(), selection.end(), hit) != selection.end();
    if (shift & ssShift) {
        if (selected)
            FDesigner.RemoveFromSelection(hit);
        else
            FDesigner.AddToSelection(hit);
        FPressed = nullptr;
        return;
    }
    if (!selected)
        FDesigner.Select(hit);
    FDrag = TDrag::Pending;
}

void TDesignerInput::BeginChanges() {
    try {
        FDesigner.CheckChangeable();
    } catch (...) {
        // Refused before anything moves, and the gesture is over.
        FDrag = TDrag::None;
        FPressed = nullptr;
        throw;
    }
    FMoved.clear();
    FStart.clear();
    FChanges.clear();
    auto take = [this](TControl* c) {
        FMoved.push_back(c);
        FStart.push_back(c->BoundsRect());
        FChanges.push_back(std::make_unique<TPropertyChange>(FDesigner, c));
    };
    if (FHandle >= 0) {
        take(FPressed);
        return;
    }
    for (TComponent* c : FDesigner.Selection())
        if (auto* control = ClassCast<TControl>(c); control && c != &FDesigner.Root())
            take(control);
}

void TDesignerInput::EndChanges() {
    FMoved.clear();
    FStart.clear();
    RecordPropertyChanges(FDesigner, FChanges);
}

void TDesignerInput::MouseMove(TPoint screen) {
    FNow = screen;
    if (FDrag == TDrag::Icon) {
        FIcons.MouseMove(screen);
        return;
    }
    if (FDrag == TDrag::Pending) {
        // Both distances must be under the threshold for the press to stay a click. Once it is
        // passed, this same message already moves or sizes.
        if (std::abs(screen.X - FPress.X) < kDragThreshold &&
            std::abs(screen.Y - FPress.Y) < kDragThreshold)
            return;
        FDrag = FHandle >= 0 ? TDrag::Sizing : TDrag::Moving;
        BeginChanges();
    }
    // Measured from the press and applied to the starting bounds, not the current ones, so
    // rounding to the grid does not add up from one message to the next.
    const int dx = screen.X - FPress.X, dy = screen.Y - FPress.Y;
    if (FDrag == TDrag::Moving && !FMoved.empty()) {
        // The first control lands on the grid; the others keep their places around it.
        const TRect& lead = FStart.front();
        // With grid 8, a lead at 13 dragged by 6 snaps from 19 to 16, so mx is 3 and a second
        // control at 21 goes to 24. A purely vertical drag can shift sideways too: dx 0 still
        // brings 13 to 16.
        const int mx = Snap(lead.Left + dx, GridX) - lead.Left;
        const int my = Snap(lead.Top + dy, GridY) - lead.Top;
        for (size_t i = 0; i < FMoved.size(); ++i)
            FMoved[i]->SetBounds(FStart[i].Left + mx, FStart[i].Top + my, FStart[i].Width(),
                                 FStart[i].Height());
    } else if (FDrag == TDrag::Sizing && !FMoved.empty()) {
        TRect r = FStart.front();
        // Handles clockwise from the top-left: which edges each one takes along.
        const bool left = FHandle == 0 || FHandle == 6 || FHandle == 7;
        const bool right = FHandle >= 2 && FHandle <= 4;
        const bool top = FHandle <= 2;
        const bool bottom = FHandle >= 4 && FHandle <= 6;
        if (left)
            r.Left = std::min(Snap(r.Left + dx, GridX), r.Right);
        if (right)
            r.Right = std::max(Snap(r.Right + dx, GridX), r.Left);
        if (top)
            r.Top = std::min(Snap(r.Top + dy, GridY), r.Bottom);
        if (bottom)
            r.Bottom = std::max(Snap(r.Bottom + dy, GridY), r.Top);
        FMoved.front()->SetBoundsRect(r);
    }
}

void TDesignerInput::MouseUp(TPoint screen, TShiftState shift) {
    FNow = screen;
    ReleaseCapture();
    const TDrag drag = std::exchange(FDrag, TDrag::None);
    if (drag == TDrag::Create) {
        CreateChosen(screen);
    } else if (drag == TDrag::Icon) {
        FIcons.MouseUp(screen, shift);
    } else if (drag == TDrag::Moving || drag == TDrag::Sizing) {
        EndChanges();
    } else if (drag == TDrag::Band && FBandContainer) {
        const TRect band = Normalized(FPress, screen);
        const bool moved = band.Width() > kDragThreshold || band.Height() > kDragThreshold;
        if (moved) {
            std::vector<TControl*> touched;
            for (int i = 0; i < FBandContainer->ControlCount(); ++i) {
                TControl* c = FBandContainer->Controls(i);
                if (SeenInDesigner(c) && c->Owner() == &FDesigner.Root() &&
                    Touches(ScreenBounds(c), band))
                    touched.push_back(c);
            }
            if (!touched.empty()) {
                if (!(shift & ssShift))
                    FDesigner.ClearSelection();
                for (TControl* c : touched)
                    FDesigner.AddToSelection(c);
            }
        }
    } else if (drag == TDrag::Pending && FPressed && FHandle < 0 && !(shift & ssShift) &&
               FDesigner.Holds(FPressed)) {
        // A click on one control of a multiple selection selects that one alone.
        FDesigner.Select(FPressed);
    }
    FPressed = nullptr;
    FBandContainer = nullptr;
    FHandle = -1;
}

void TDesignerInput::CreateChosen(TPoint release) {
    const std::string className = std::exchange(FCreating, {});
    TClass cls = GetClass(className);
    if (!cls)
        throw EComponentError("The class " + className + " is not registered");
    const bool control = cls->InheritsFrom(TControl::ClassInfo());
    // Into the container under the press: the control there when it takes controls, else the
    // one holding it. What is no control lies on the form itself.
    auto* root = ClassCast<TWinControl>(&FDesigner.Root());
    TControl* hit = ControlAt(FPress);
    auto* container = ClassCast<TWinControl>(hit);
    if (!control || !container || !(container->ControlStyle() & csAcceptsControls))
        container = control && hit->Parent() ? hit->Parent() : root;
    if (!control)
        container = root;
    const TRect band = Normalized(FPress, release);
    const bool sized = band.Width() > kDragThreshold || band.Height() > kDragThreshold;
    const TPoint from = container->ScreenToClient(sized ? Point(band.Left, band.Top) : FPress);
    const int left = Snap(from.X, GridX), top = Snap(from.Y, GridY);
    int width = -1, height = -1;
    if (sized && control) {
        const TPoint to = container->ScreenToClient(Point(band.Right, band.Bottom));
        width = std::max(Snap(to.X, GridX) - left, GridX);
        height = std::max(Snap(to.Y, GridY) - top, GridY);
    }
    // The placement follows the selection: the container first, so that the new component
    // goes where the user pointed.
    FDesigner.Select(container);
    TComponent* made = FDesigner.CreateComponent(className, container, left, top, width, height);
    if (!made)
        throw EComponentError("A " + className + " cannot be placed on " + FDesigner.Root().Name());
    FDesigner.Select(made);
    FDesigner.Module().Ide().PaletteUsed();
}

// Moves by dx, dy and resizes by dw, dh in pixels, without the grid; width and height stop at
// zero.
void TDesignerInput::Nudge(int dx, int dy, int dw, int dh) {
    BeginChanges();
    if (FMoved.empty())
        return;
    for (size_t i = 0; i < FMoved.size(); ++i)
        FMoved[i]->SetBounds(FStart[i].Left + dx, FStart[i].Top + dy,
                             std::max(0, FStart[i].Width() + dw),
                             std::max(0, FStart[i].Height() + dh));
    EndChanges();
}

void TDesignerInput::SelectNeighbour(int dx, int dy) {
    const auto selection = FDesigner.Selection();
    auto* current = ClassCast<TControl>(selection.front());
    if (!current || !current->Parent() || selection.front() == &FDesigner.Root())
        return;
    const TRect from = current->BoundsRect();
    const int cx = (from.Left + from.Right) / 2, cy = (from.Top + from.Bottom) / 2;
    TControl* best = nullptr;
    long bestDistance = LONG_MAX;
    TWinControl* parent = current->Parent();
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (c == current || c->Owner() != &FDesigner.Root())
            continue;
        const TRect r = c->BoundsRect();
        const int ox = (r.Left + r.Right) / 2 - cx, oy = (r.Top + r.Bottom) / 2 - cy;
        // Only what lies that way: further along the direction than across it.
        const int along = ox * dx + oy * dy, across = std::abs(ox * dy) + std::abs(oy * dx);
        if (along <= 0 || across > along)
            continue;
        const long distance = long{ox} * ox + long{oy} * oy;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = c;
        }
    }
    if (best)
        FDesigner.Select(best);
}

void TDesignerInput::KeyDown(int key, TShiftState shift) {
    int dx = 0, dy = 0;
    switch (key) {
    case VK_LEFT:
        dx = -1;
        break;
    case VK_RIGHT:
        dx = 1;
        break;
    case VK_UP:
        dy = -1;
        break;
    case VK_DOWN:
        dy = 1;
        break;
    default:
        break;
    }
    if (dx || dy) {
        if (shift & ssCtrl) {
            Nudge(dx, dy, 0, 0);
            FIcons.Nudge(dx, dy);
        } else if (shift & ssShift)
            Nudge(0, 0, dx, dy);
        else
            SelectNeighbour(dx, dy);
        return;
    }
    switch (key) {
    case VK_DELETE:
        if (!(shift & (ssCtrl | ssShift | ssAlt))) {
            FDesigner.DeleteComponents(FDesigner.Selection());
            return;
        }
        break;
    case VK_ESCAPE: {
        // A class chosen on the palette is let go first, as both IDEs do.
        if (!FDesigner.Module().Ide().PaletteChoice().empty()) {
            FDesigner.Module().Ide().PaletteCancel();
            return;
        }
        // Up to the container of the selection.
        TComponent* first = FDesigner.Selection().front();
        if (auto* c = dynamic_cast<TControl*>(first);
            c && c->Parent() && first != &FDesigner.Root())
            FDesigner.Select(c->Parent());
        return;
    }
    case VK_TAB: {
        // The next component in creation order (Shift: the one before), round to the root.
        TComponent& root = FDesigner.Root();
        const int n = root.ComponentCount();
        if (n == 0)
            return;
        TComponent* first = FDesigner.Selection().front();
        int i = first == &root ? -1 : first->ComponentIndex();
        i = (shift & ssShift) ? (i <= 0 ? n - 1 : i - 1) : (i + 1) % n;
        FDesigner.Select(root.Components(i));
        return;
    }
    default:
        break;
    }
    // Everything else is the IDE's: its menus' shortcuts work over a designed form.
    FDesigner.Module().Ide().RunShortCut(ShortCut(key, shift));
}

} // namespace host
