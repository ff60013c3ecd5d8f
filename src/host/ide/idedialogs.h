#pragma once
// The IDE's own small dialogs: a file name to save under, and a list to choose one entry of
// (View|Units..., View|Forms...). Each runs modally and is gone when it returns.

#include <optional>
#include <string>
#include <vector>

class TComponent;

namespace host {

// The dialog "dlgFileName" (an edit edFileName with the name given, btnOK, btnCancel). The name
// typed, trimmed; none when cancelled or left empty. With names offered, a list lbFiles below
// the edit holds them: clicking one puts it in the edit, a double click chooses it.
std::optional<std::string> RunFileNameDialog(TComponent* owner, const std::string& caption,
                                             const std::string& fileName,
                                             const std::vector<std::string>& offered = {});

// The dialog named name (a list lbItems, btnOK, btnCancel) with the entries, the first chosen.
// The entry chosen; none when cancelled or nothing is chosen.
std::optional<int> RunListDialog(TComponent* owner, const std::string& name,
                                 const std::string& caption,
                                 const std::vector<std::string>& entries);

// The designer's dialogs, as the original's: each gives back what the user chose, none when
// cancelled. "dlgAlign": the radio groups rgHorizontal and rgVertical, each item an alignment
// in the order of arrange::TAlign.
struct TAlignChoice {
    int Horizontal = 0;
    int Vertical = 0;
};
std::optional<TAlignChoice> RunAlignDialog(TComponent* owner);
// "dlgSize": rgWidth and rgHeight (No change, Shrink to smallest, Grow to largest, a value),
// the values in edWidth and edHeight. A value that is no whole number from 1 up says so and
// counts as a cancel.
struct TSizeChoice {
    int Width = 0;
    int WidthValue = 0;
    int Height = 0;
    int HeightValue = 0;
};
std::optional<TSizeChoice> RunSizeDialog(TComponent* owner, int width, int height);
// "dlgScale": the factor in percent in edFactor, 25 to 400; another says so and counts as a
// cancel.
std::optional<int> RunScaleDialog(TComponent* owner);
// A dialog named name whose list lbItems the user reorders with btnUp and btnDown: the new
// order as the entries' first indexes.
std::optional<std::vector<int>> RunOrderDialog(TComponent* owner, const std::string& name,
                                               const std::string& caption,
                                               const std::vector<std::string>& entries);

} // namespace host
