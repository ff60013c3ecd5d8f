#pragma once
// The system's basic value types: window and device-context handles, points, sizes, rectangles.

#include <cstdint>

// A window handle: an opaque number, never reused within a process; 0 is no window (and, where
// a function takes a parent, the desktop).
using HWND = std::uint32_t;
// A device context handle; 0 is none.
using HDC = std::uint32_t;

constexpr HWND HWND_DESKTOP = 0;

struct TPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;
    bool operator==(const TSize&) const = default;
};

// Left and Top are inside, Right and Bottom just outside, as in the system's RECT.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TRect&) const = default;
};

constexpr TPoint Point(int X, int Y) {
    return TPoint{X, Y};
}
constexpr TRect Rect(int Left, int Top, int Right, int Bottom) {
    return TRect{Left, Top, Right, Bottom};
}
constexpr TRect Bounds(int Left, int Top, int Width, int Height) {
    return TRect{Left, Top, Left + Width, Top + Height};
}
constexpr bool PtInRect(const TRect& R, const TPoint& P) {
    return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}
constexpr TRect OffsetRect(const TRect& R, int DX, int DY) {
    return TRect{R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY};
}
