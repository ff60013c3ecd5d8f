/*
 * Defines the message record, the numbers that go into it and the helpers that pack and unpack its
 * parameters. A mouse position goes through LParamFromPoint into one 32-bit value and comes back
 * through PointFromLParam with its signs restored.
 */
#pragma once
// Window messages: the message record, the identifiers this system uses and the packing of
// their parameters.

#include "platform/windows/wintypes.h"

#include <cstdint>

// The library's message record: an identifier, two parameters and a result, 32 bits each.
struct TMessage {
    std::uint32_t Msg = 0;
    std::int32_t WParam = 0;
    std::int32_t LParam = 0;
    // SendMessage starts this at 0 and returns it after delivery, so a handler that leaves it
    // alone answers 0.
    std::int32_t Result = 0;
    bool operator==(const TMessage&) const = default;
};

// System messages.
constexpr std::uint32_t WM_NULL = 0x0000;
constexpr std::uint32_t WM_DESTROY = 0x0002;
constexpr std::uint32_t WM_MOVE = 0x0003;
constexpr std::uint32_t WM_SIZE = 0x0005;
constexpr std::uint32_t WM_ACTIVATE = 0x0006;
constexpr std::uint32_t WM_SETFOCUS = 0x0007;
constexpr std::uint32_t WM_KILLFOCUS = 0x0008;
constexpr std::uint32_t WM_ENABLE = 0x000A;
constexpr std::uint32_t WM_SETTEXT = 0x000C;
constexpr std::uint32_t WM_PAINT = 0x000F;
constexpr std::uint32_t WM_CLOSE = 0x0010;
constexpr std::uint32_t WM_QUIT = 0x0012;
constexpr std::uint32_t WM_SHOWWINDOW = 0x0018;
constexpr std::uint32_t WM_CANCELMODE = 0x001F;
constexpr std::uint32_t WM_SETCURSOR = 0x0020;
constexpr std::uint32_t WM_CONTEXTMENU = 0x007B;
constexpr std::uint32_t WM_NCHITTEST = 0x0084;
// The WM_NC mouse messages lie below WM_MOUSEFIRST, so IsMouseMessage is false for them.
constexpr std::uint32_t WM_NCMOUSEMOVE = 0x00A0;
constexpr std::uint32_t WM_NCLBUTTONDOWN = 0x00A1;
constexpr std::uint32_t WM_NCLBUTTONUP = 0x00A2;
constexpr std::uint32_t WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr std::uint32_t WM_NCRBUTTONDOWN = 0x00A4;
constexpr std::uint32_t WM_NCRBUTTONUP = 0x00A5;
constexpr std::uint32_t WM_KEYDOWN = 0x0100;
constexpr std::uint32_t WM_KEYUP = 0x0101;
constexpr std::uint32_t WM_CHAR = 0x0102;
constexpr std::uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr std::uint32_t WM_SYSKEYUP = 0x0105;
constexpr std::uint32_t WM_COMMAND = 0x0111;
constexpr std::uint32_t WM_TIMER = 0x0113;
// WM_MOUSEFIRST and WM_MOUSELAST are bounds for IsMouseMessage and share their numbers with
// WM_MOUSEMOVE and WM_MBUTTONDBLCLK. A mouse message added above 0x0209 needs a higher
// WM_MOUSELAST.
constexpr std::uint32_t WM_MOUSEFIRST = 0x0200;
constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
constexpr std::uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
constexpr std::uint32_t WM_MBUTTONDBLCLK = 0x0209;
constexpr std::uint32_t WM_MOUSELAST = 0x0209;
constexpr std::uint32_t WM_CAPTURECHANGED = 0x0215;
constexpr std::uint32_t WM_USER = 0x0400;

// The component library's own messages.
constexpr std::uint32_t CM_BASE = 0xB000;
// The offsets are decimal: CM_DIALOGKEY is 0xB000 + 17 = 0xB011. They must stay distinct from each
// other and from the WM_ numbers, since both kinds travel in Msg.
constexpr std::uint32_t CM_ACTIVATE = CM_BASE + 0;
constexpr std::uint32_t CM_DEACTIVATE = CM_BASE + 1;
constexpr std::uint32_t CM_ENTER = CM_BASE + 10;
constexpr std::uint32_t CM_EXIT = CM_BASE + 11;
constexpr std::uint32_t CM_DIALOGKEY = CM_BASE + 17;
constexpr std::uint32_t CM_RELEASE = CM_BASE + 33;

// Key state flags carried in the WParam of mouse messages.
constexpr std::int32_t MK_LBUTTON = 0x0001;
// Each flag is a bit of its own, so they combine: the left button with Shift is 0x0001 | 0x0004 =
// 0x0005.
constexpr std::int32_t MK_RBUTTON = 0x0002;
constexpr std::int32_t MK_SHIFT = 0x0004;
constexpr std::int32_t MK_CONTROL = 0x0008;
constexpr std::int32_t MK_MBUTTON = 0x0010;

// Hit-test codes of the non-client mouse messages.
constexpr std::int32_t HTNOWHERE = 0;
constexpr std::int32_t HTCLIENT = 1;
constexpr std::int32_t HTCAPTION = 2;
constexpr std::int32_t HTMENU = 5;
constexpr std::int32_t HTBORDER = 18;
constexpr std::int32_t HTCLOSE = 20;

// Virtual key codes.
constexpr int VK_LBUTTON = 0x01;
// Mouse buttons have key codes too, which differ from the MK_ flags: the middle button is 0x04
// here but 0x0010 there.
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
// The Alt key.
constexpr int VK_MENU = 0x12;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
// VK_PRIOR is Page Up and VK_NEXT is Page Down.
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_F1 = 0x70;
// Function keys are numbered in a row, so F11 is VK_F1 + 10.
constexpr int VK_F11 = 0x7A;

// Mouse positions travel as two signed 16-bit halves of one parameter, X in the low half.
constexpr std::int32_t MakeLParam(int Low, int High) {
    // Masking Low keeps the sign bits of a negative X out of the high half. Low -5 and High 10
    // give 0x0000FFFB and 0x000A0000, together 0x000AFFFB.
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(High & 0xFFFF) << 16) |
                                     static_cast<std::uint32_t>(Low & 0xFFFF));
}
constexpr int LoWordSigned(std::int32_t L) {
    // The cast to 16 bits restores the sign: 0xFFFB becomes -5, not 65531.
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(L) & 0xFFFF);
}
constexpr int HiWordSigned(std::int32_t L) {
    // The shift is done on the unsigned value; 0x000AFFFB gives 10.
    return static_cast<std::int16_t>((static_cast<std::uint32_t>(L) >> 16) & 0xFFFF);
}
constexpr TPoint PointFromLParam(std::int32_t L) {
    return TPoint{LoWordSigned(L), HiWordSigned(L)};
}
// A point survives the round trip only while both coordinates lie in -32768 to 32767; an X of
// 40000 comes back as -25536.
constexpr std::int32_t LParamFromPoint(TPoint P) {
    return MakeLParam(P.X, P.Y);
}
constexpr bool IsMouseMessage(std::uint32_t Msg) {
    return Msg >= WM_MOUSEFIRST && Msg <= WM_MOUSELAST;
}
