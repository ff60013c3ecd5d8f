#pragma once
// What the designer's context menu, its dialogs and the Alignment Palette do to the selected
// controls: align them to each other or in their container, make them one size, scale them,
// and put a container's tab order and the root's creation order. Each call is one undo step,
// and one that changes nothing records none.

#include <vector>

class TComponent;
class TControl;
class TWinControl;

namespace host {

class TFormDesigner;

namespace arrange {

// The horizontal or vertical part of an alignment, as the Alignment dialog offers it: the
// first selected control is the one the others align with; "in window" centres the group in
// its container; "space equally" spreads the group between its outer two.
enum class TAlign { NoChange, LeftTop, Centers, RightBottom, SpaceEqually, CenterInWindow };
// Sizes: shrink to the smallest, grow to the largest, or a given value.
enum class TSize { NoChange, Smallest, Largest, Value };

// The selected controls, never the root, in the order selected.
std::vector<TControl*> SelectedControls(const TFormDesigner& designer);

// Each returns whether anything changed.
bool Align(TFormDesigner& designer, TAlign horizontal, TAlign vertical);
bool Size(TFormDesigner& designer, TSize width, int widthValue, TSize height, int heightValue);
// Positions and sizes of the selected controls (of every control on the form when the root is
// selected), and of the controls inside them, in percent; fonts scale with them.
bool Scale(TFormDesigner& designer, int percent);
// The container whose tab order the Tab Order dialog shows: the selected container itself when
// one is selected alone (the root included), else the parent of the first selected control.
TWinControl* TabOrderContainer(const TFormDesigner& designer);
// Its windowed controls that the root owns, in tab order.
std::vector<TWinControl*> TabOrderOf(const TFormDesigner& designer, const TWinControl& container);
bool SetTabOrder(TFormDesigner& designer, const std::vector<TWinControl*>& order);
// The root's components that are no controls, in creation order.
std::vector<TComponent*> CreationOrderOf(const TFormDesigner& designer);
// Puts them in that order among the root's components, the controls keeping their places.
bool SetCreationOrder(TFormDesigner& designer, const std::vector<TComponent*>& order);

} // namespace arrange

} // namespace host
