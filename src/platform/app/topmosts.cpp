// The stay-on-top windows stepping aside while a dialog is up.

#include "platform/app/application.h"

#include "platform/controls/form.h"
#include "platform/windows/windowtree.h"

#include <algorithm>

void TApplication::NormalizeTopMosts() {
    if (FTopMostLevel++ > 0)
        return;
    // Hidden ones too: one shown while the dialog is up would otherwise cover it.
    std::vector<HWND> top = ChildWindowsTopFirst(HWND_DESKTOP);
    FTopMostList.clear();
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        if (*it != FHandle && IsWindowTopMost(*it))
            FTopMostList.push_back(*it);
    // Bottom first: each goes to the top of the normal band, so their order is kept.
    for (HWND h : FTopMostList)
        SetWindowTopMost(h, false);
}

void TApplication::RestoreTopMosts() {
    if (FTopMostLevel == 0 || --FTopMostLevel > 0)
        return;
    const std::vector<HWND> list = std::exchange(FTopMostList, {});
    for (HWND h : list) {
        // A window may have gone while the dialog was up, or its form may have stopped asking
        // to stay on top.
        if (!IsWindow(h))
            continue;
        if (auto* form = dynamic_cast<TCustomForm*>(FindControl(h)))
            if (form->FormStyle() != fsStayOnTop)
                continue;
        SetWindowTopMost(h, true);
    }
}
