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

} // namespace host
