#pragma once
// How each class of control looks, as a table from class to painter: a control is drawn by the
// painter of its class, or of the nearest ancestor class that has one. A new control class
// needs one painter and its row in the table, and nothing elsewhere; one that has none looks
// like its nearest ancestor that has (every control at least as a TControl: a dashed frame with
// its class name).

#include "app/web/svg/svgrender.h"
#include "app/web/svg/svgwriter.h"

#include "platform/classes/object.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

class TComponent;
class TControl;
class TCustomListBox;
struct TRect;

namespace app::web {

// What a painter draws with: the markup and the picture's options.
struct TPaintContext {
    TSvg& Svg;
    const TRenderOptions& Options;

    // Marks the element being opened as a part the page finds by its role ("dropdown", "tab",
    // ...), when the picture carries identities.
    void Role(std::string_view role) const {
        if (Options.Identities)
            Svg.Attr("data-role", role);
    }
    // Whether the control shows its caret or focus rectangle: on the screen, while it has the
    // focus.
    bool ShowsFocus(const TControl& control) const;
};

// Draws a control in its own window coordinates, Width by Height, inside a viewport that clips
// to them; the renderer draws its children afterwards.
using TPainter = void (*)(TPaintContext& Paint, TControl& Control, int Width, int Height);

class TPainterRegistry {
public:
    // The painter of a class; a second one for the same class replaces the first.
    void Add(TClass Class, TPainter Painter) { FPainters[Class] = Painter; }
    // The painter of the class or of its nearest ancestor that has one; none when no class in
    // its ancestry has one.
    TPainter Find(TClass Class) const;

private:
    std::unordered_map<TClass, TPainter> FPainters;
};

// Helpers the painter files share.
// Whether the component is being designed, which draws it with the designer's marks.
bool Designing(const TComponent& component);
// The colour of a control's text: its font's, grey while it or a parent is disabled.
std::string TextColor(const TControl& control);
// A dashed outline just inside w by h.
void DashedOutline(TPaintContext& p, int w, int h);
// The dashed outline the designer gives a control that draws nothing of its own there.
void DesignOutline(TPaintContext& p, const TControl& control, int w, int h);
// The items a list box shows, from its top one down to the one that its client height cuts off,
// each in a group that the page finds by its index; Item draws one in the rectangle where the
// list takes a press for it.
void ListItems(TPaintContext& p, TCustomListBox& list, int clientHeight,
               const std::function<void(int Index, const TRect& Rect)>& Item);

// The drop-down button of a combo box, Button wide at its right, as a part the page finds; Arrow
// is the arrow's fill, the default black when none.
void DropDownButton(TPaintContext& p, int button, int w, int h, const char* arrow = nullptr);

// A tab of a row of tabs, its face where the control takes a press for it, in a group that the
// page finds by its index; Caption draws what the tab shows on its face.
void TabLook(TPaintContext& p, int index, const TRect& tab, const std::function<void()>& Caption);

// A push button's raised face, inside a black frame when it is the form's default button.
void ButtonFace(TPaintContext& p, bool isDefault, int w, int h);

// A painter as the table holds it, of one that takes the control as its own class. The registry
// finds a painter only for a control of that class or a descendant, so the cast holds.
template <class T, void (*Look)(TPaintContext&, T&, int, int)>
void As(TPaintContext& p, TControl& control, int w, int h) {
    Look(p, static_cast<T&>(control), w, h);
}

// The painters of the platform's controls.
const TPainterRegistry& ControlPainters();
// Adds those of the common controls and of placeholder controls (commonpainters.cpp).
void AddCommonControlPainters(TPainterRegistry& Registry);
// Adds those of the further classes of both libraries (librarypainters.cpp).
void AddLibraryControlPainters(TPainterRegistry& Registry);

} // namespace app::web
