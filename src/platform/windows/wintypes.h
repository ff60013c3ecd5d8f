#pragma once
// The system's basic value types: window and device-context handles, points, sizes, rectangles.

#include <cstdint>
#include <type_traits>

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

// The range of a coordinate or an extent, as the system's graphics take them: within it, a
// position plus a size, or a point plus the offsets of a few windows, cannot overflow an int.
constexpr int MinCoord = -(1 << 27);
constexpr int MaxCoord = (1 << 27) - 1;

// A coordinate computed from outside values (a stored size, a user's number), brought into the
// range; a NaN becomes 0. The value is computed in 64 bits or in floating point, where the sum
// or product of ints cannot overflow.
template <class T> constexpr int ClampCoord(T Value) {
    static_assert(std::is_signed_v<T> && sizeof(T) >= sizeof(int64_t),
                  "compute in 64 bits or in floating point before clamping");
    if constexpr (std::is_floating_point_v<T>)
        if (Value != Value)
            return 0;
    if (Value < static_cast<T>(MinCoord))
        return MinCoord;
    if (Value > static_cast<T>(MaxCoord))
        return MaxCoord;
    return static_cast<int>(Value);
}

// Whether a number given from outside is a coordinate of the range.
constexpr bool InCoordRange(int64_t Value) {
    return Value >= MinCoord && Value <= MaxCoord;
}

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
