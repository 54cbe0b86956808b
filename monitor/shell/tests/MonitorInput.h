#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

// A user's hands on the test display: pointer and keys given through the X test extension to
// another program's windows, found by their X ids (PGtkTestScreen), and what those windows show.
// Each call opens a connection of its own, so the test holds nothing between calls.
namespace MonitorInput {
struct Geometry {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The whole screen (the root window).
unsigned long ScreenWindow();
// The window's place on the screen and its size; false when it is gone.
bool GetGeometry(unsigned long window, Geometry& geometry);
// Gives the window the keyboard, as a window manager does when the user clicks its frame, and
// moves the pointer over it.
void Focus(unsigned long window);
// Clicks (or double-clicks) at a point of the window's content, and returns once the clicks were
// handed on to the window, as a window manager may hold them a while.
void ClickAt(unsigned long window, int x, int y, int clicks = 1);
// Presses and releases a key with modifiers, written as "ctrl+alt+k", "Return", "Down", "Delete"
// (X key names; "ctrl", "alt" and "shift" for the modifiers).
void Key(const std::string& keys);
// Types the text character by character (shift where the character needs it).
void Type(const std::string& text);

// The 0xRRGGBB colour of a screenshot's pixel.
uint32_t Pixel(cairo_surface_t* shot, int x, int y);
// How many distinct colours a rectangle of a screenshot shows (1 for uniform background).
size_t CountColours(cairo_surface_t* shot, int x, int y, int width, int height);
// What the window shows now, as the bytes of its screenshot, to be compared with another; empty
// when it is gone.
std::string Picture(unsigned long window);
}  // namespace MonitorInput
