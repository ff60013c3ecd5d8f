/*
 * Hands out device-context handles and keeps a table from each one to its window until ReleaseDC
 * is called. Handles count up from 0x5000, and releasing one does not bring its number back.
 */
#include "platform/windows/devicecontext.h"

#include "platform/windows/windowtree.h"

#include <unordered_map>

namespace {

struct TDCTable {
    std::unordered_map<HDC, HWND> Owners;
    HDC Next = 0x5000;
};

TDCTable& Table() {
    static TDCTable table;
    return table;
}

} // namespace

HDC GetDC(HWND Wnd) {
    if (Wnd != 0 && !IsWindow(Wnd))
        return 0;
    TDCTable& t = Table();
    HDC dc = t.Next++;
    t.Owners.emplace(dc, Wnd);
    return dc;
}

int ReleaseDC(HWND Wnd, HDC DC) {
    TDCTable& t = Table();
    auto it = t.Owners.find(DC);
    // The window must be the one given to GetDC; a screen context is released with 0.
    if (it == t.Owners.end() || it->second != Wnd)
        return 0;
    t.Owners.erase(it);
    return 1;
}

bool IsDeviceContext(HDC DC) {
    return Table().Owners.contains(DC);
}

HWND WindowFromDC(HDC DC) {
    auto it = Table().Owners.find(DC);
    return it == Table().Owners.end() ? 0 : it->second;
}
