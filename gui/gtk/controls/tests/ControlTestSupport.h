#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gui/gtk/PGtkPaneImp.h"
#include "gui/gtk/testing/PGtkTestFixture.h"
#include "gui/pane/NimUIPane.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/broadcast/Broadcaster.h"
#include "sysframework/broadcast/Listener.h"
#include "sysframework/core/NimSysFourCharCode.h"

// What a pane broadcast, in order, as four-character texts ("pvlu pval phit").
class MessageLog : public NimSys::Listener {
 public:
  explicit MessageLog(NimSys::Broadcaster* sender) { sender->AddListener(this); }
  bool ListenToMessage(NimSys::Broadcaster*, uint32_t message, NimSys::BroadcastParameter*) override {
    std::string code;
    for (int shift = 24; shift >= 0; shift -= 8) code.push_back(static_cast<char>((message >> shift) & 0xFF));
    if (!mText.empty()) mText += " ";
    mText += code;
    return true;
  }
  const std::string& Text() const { return mText; }
  void Clear() { mText.clear(); }

 private:
  std::string mText;
};

// Real windows with native controls on the test display, and the user's input on them.
class ControlTest : public PGtkTestFixture {
 protected:
  NimUIWindow* MakeWindow(int32_t width = 400, int32_t height = 300) {
    auto* window = new NimUIWindow(0x1000, NimSys::FourCharCode("ctrl"));
    window->SetContentSize(width, height);
    window->MoveTo(NimUIPoint{60.0, 60.0});
    return window;
  }
  // Clicks the middle of a widget (or a point of it) with the real pointer.
  static void ClickWidget(GtkWidget* widget, int x = -1, int y = -1, bool alone = false) {
    int left = 0;
    int top = 0;
    PGtkPaneImp::WidgetScreenOrigin(widget, &left, &top);
    if (x < 0) x = gtk_widget_get_allocated_width(widget) / 2;
    if (y < 0) y = gtk_widget_get_allocated_height(widget) / 2;
    if (alone) {
      ClickAtAlone(left + x, top + y);
    } else {
      ClickAt(left + x, top + y);
    }
    Pump();
  }
  // Gives the widget the keyboard focus in an active window, where the keys typed next arrive; a
  // click on the window's empty top-left corner activates it.
  static bool FocusForKeys(GtkWidget* widget) {
    GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
    int left = 0;
    int top = 0;
    PGtkPaneImp::WidgetScreenOrigin(toplevel, &left, &top);
    ClickAt(left + 2, top + 2);
    gtk_widget_grab_focus(widget);
    // A composite control (a combo box) keeps the focus on an inner widget.
    return WaitUntil([&] {
      GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(toplevel));
      return gtk_window_is_active(GTK_WINDOW(toplevel)) && focus != nullptr &&
             (focus == widget || gtk_widget_is_ancestor(focus, widget));
    });
  }
  static void TypeKey(guint keyval) {
    PressKey(keyval, true);
    PressKey(keyval, false);
    Pump();
  }
  // Shows the pane, then the window, and waits until the pane's widget has its size.
  bool ShowPane(NimUIWindow* window, NimUIPane* pane) {
    pane->Show();
    if (!ShowAndWait(window)) return false;
    GtkWidget* widget = WidgetOf(pane);
    return widget != nullptr && WaitUntil([&] {
             return gtk_widget_get_mapped(widget) && gtk_widget_get_allocated_width(widget) == pane->GetFrame().Width();
           });
  }
};
