#pragma once
// Value types and event signatures shared by the controls.

#include "platform/classes/alignment.h"
#include "platform/classes/events.h"
#include "platform/windows/cursors.h"
#include "platform/windows/wintypes.h"

#include <cstdint>
#include <functional>

class TObject;

// Shift state: a set of these flags.
enum TShiftStateFlag : unsigned {
    ssShift = 1u << 0,
    ssAlt = 1u << 1,
    ssCtrl = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
    ssDouble = 1u << 6,
};
using TShiftState = unsigned;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Anchors: a set, bit i standing for element i.
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = unsigned;
constexpr TAnchors AnchorBit(TAnchorKind k) {
    return 1u << k;
}
constexpr TAnchors DefaultAnchors = (1u << akLeft) | (1u << akTop);

enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
// A form's border; a control's border (TBorderStyle) takes only the first two values.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

// What a class is and does, as the library's ControlStyle set.
enum TControlStyleFlag : unsigned {
    csAcceptsControls = 1u << 0,
    csCaptureMouse = 1u << 1,
    csClickEvents = 1u << 2,
    csFramed = 1u << 3,
    // The caption (or text) follows the name while both are equal.
    csSetCaption = 1u << 4,
    csOpaque = 1u << 5,
    csDoubleClicks = 1u << 6,
    csFixedWidth = 1u << 7,
    csFixedHeight = 1u << 8,
    csNoDesignVisible = 1u << 9,
    csReplicatable = 1u << 10,
    csNoStdEvents = 1u << 11,
};
using TControlStyle = unsigned;

// TColor: an RGB value, or a system colour with the high bit set.
using TColor = std::int32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clScrollBar = static_cast<TColor>(0x80000000u);
constexpr TColor clWindow = static_cast<TColor>(0x80000005u);
constexpr TColor clWindowText = static_cast<TColor>(0x80000008u);
constexpr TColor clBtnFace = static_cast<TColor>(0x8000000Fu);
constexpr TColor clBtnText = static_cast<TColor>(0x80000012u);
constexpr TColor clInfoBk = static_cast<TColor>(0x80000018u);

// Modal results; the values are those of the system's message box answers.
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;

using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
// Key is a virtual key code; setting it to 0 ends its processing.
using TKeyEvent = std::function<void(TObject* Sender, int& Key, TShiftState Shift)>;
// Key is the typed character; setting it to '\0' discards it. Compare it as unsigned char.
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
