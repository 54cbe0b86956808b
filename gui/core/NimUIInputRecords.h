#pragma once

#include <cstdint>

#include "gui/core/NimUIGeometry.h"

// Modifier bits of key and mouse records; bit 31 is set while the space bar is held.
constexpr uint32_t kNimUIModifierControl = 0x1;
constexpr uint32_t kNimUIModifierShift = 0x2;
constexpr uint32_t kNimUIModifierAlt = 0x8;
constexpr uint32_t kNimUIModifierExtra = 0x10;
constexpr uint32_t kNimUIModifierSpace = 0x80000000u;

// Held-button bits of move records.
constexpr uint32_t kNimUIButtonBitLeft = 0x1;
constexpr uint32_t kNimUIButtonBitRight = 0x2;
constexpr uint32_t kNimUIButtonBitMiddle = 0x4;

// Key codes are the platform virtual-key codes the framework was written against; a back end
// translates its own key symbols into them.
constexpr uint32_t kNimUIKeyTab = 9;
constexpr uint32_t kNimUIKeyReturn = 13;
constexpr uint32_t kNimUIKeyEscape = 27;
constexpr uint32_t kNimUIKeySpace = 32;
constexpr uint32_t kNimUIKeyPageUp = 33;
constexpr uint32_t kNimUIKeyPageDown = 34;
constexpr uint32_t kNimUIKeyEnd = 35;
constexpr uint32_t kNimUIKeyHome = 36;
constexpr uint32_t kNimUIKeyLeft = 37;
constexpr uint32_t kNimUIKeyUp = 38;
constexpr uint32_t kNimUIKeyRight = 39;
constexpr uint32_t kNimUIKeyDown = 40;
constexpr uint32_t kNimUIKeyF8 = 119;
constexpr uint32_t kNimUIKeyKeypadEnter = 253;

struct NimUIKeyRecord {
  uint32_t keyCode = 0;
  uint32_t modifiers = 0;
  uint32_t character = 0;
};

// Space, Enter or the keypad's Enter without Ctrl or Alt: the keys that activate the focused
// control of a kind that a click activates (a picture button, a link), as they press a button.
constexpr bool NimUIIsActivationKey(const NimUIKeyRecord& key) {
  return (key.keyCode == kNimUIKeySpace || key.keyCode == kNimUIKeyReturn || key.keyCode == kNimUIKeyKeypadEnter) &&
         (key.modifiers & (kNimUIModifierControl | kNimUIModifierAlt)) == 0;
}

// A press (pressed 1) or release (0) of a button, or a move (pressed tells whether a button is
// held; button then carries the held-button bits). Button 0 is the left, 1 the right button.
struct NimUIMouseRecord {
  uint8_t pressed = 0;
  double v = 0.0;
  double h = 0.0;
  uint32_t modifiers = 0;
  int32_t button = 0;
  int32_t clickCount = 1;
};

// A click in the receiving pane's local (image) coordinates.
struct NimUIClickRecord {
  double v = 0.0;
  double h = 0.0;
  uint32_t modifiers = 0;
  int32_t clickCount = 1;
};

// The activation of a control; item is the index of the activated part (0 for single-part
// controls).
struct NimUIHitRecord {
  int32_t item = 0;
  uint32_t modifiers = 0;
};

// A wheel turn at a point in screen coordinates; orientation 1 is vertical.
struct NimUIWheelRecord {
  double v = 0.0;
  double h = 0.0;
  int32_t orientation = 1;
  int32_t notches = 0;
  uint32_t modifiers = 0;
};
