#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "gui/core/NimUIApplication.h"

class NimUIPane;
class NimUIWindow;

// A test with the GTK back end installed on the test display and an application built on it;
// windows still listed at the end are deleted before the application goes. Real windows show and
// take input only once the X server and GTK have handled what the test asked, so tests wait for
// the state they expect (with a generous limit, never a time to meet).
class PGtkTestFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Handles what is pending in GTK and the posted-event queue.
  static void Pump();
  // Handles events until the condition holds; false when it did not within many seconds.
  static bool WaitUntil(const std::function<bool()>& condition);
  // Shows the window and waits until it is on the screen and drawn.
  static bool ShowAndWait(NimUIWindow* window);
  // A copy of what the X server shows of the window's content (owned by the caller), read back
  // from the screen after everything pending was drawn: one pixel for each of the screen's, so
  // at a window scale above 1 (GDK_SCALE) larger than the content in GTK's coordinates.
  static cairo_surface_t* Screenshot(NimUIWindow* window);
  // The 0xRRGGBB colour of a screenshot's pixel.
  static uint32_t PixelAt(cairo_surface_t* shot, int x, int y);
  // Writes the screenshot as a PNG into the test's output folder (named after the test), so that
  // a failing test can be looked at; answers the file's path.
  static std::string SavePng(cairo_surface_t* shot, const std::string& name);
  // The GtkWidget of a pane.
  static GtkWidget* WidgetOf(NimUIPane* pane);
  // Synthesises pointer and key input on the X server, as a user would give it (points in GTK's
  // coordinates). A button, or a key's press, returns once GTK has dispatched its event, as the X
  // server may deliver input a while after the request that made it; input that reaches none of
  // this program's windows returns after a short bound, and a button given outside them
  // (toProgram false) returns at once.
  static void MovePointer(int x, int y);
  static void PressButton(int button, bool press, bool toProgram = true);
  static void ClickAt(int x, int y, int button = 1);
  // A click that must not pair with the click before it into a double click: the server takes
  // its press later than the display's double-click time after the call.
  static void ClickAtAlone(int x, int y, int button = 1);
  static void PressKey(guint keyval, bool press);
  // Takes the keyboard focus from every window, as a click into another program's window would.
  static void FocusNothing();

  std::unique_ptr<NimUIApplication> mApplication;
};
