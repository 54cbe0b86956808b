// Panes, windows and menu bars go in the order the framework and the programs delete them; none
// of them may then reach a GTK object that went with another one's widget.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/control/NimUIPaneScrollBar.h"
#include "gui/gtk/PGtkMenuImps.h"
#include "gui/gtk/testing/PGtkTestFixture.h"
#include "gui/menu/NimUIMenu.h"
#include "gui/menu/NimUIMenuBar.h"
#include "gui/menu/NimUIMenuItem.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {

// Records GTK's and GObject's criticals and warnings while it lives.
class GtkComplaints {
 public:
  GtkComplaints() {
    for (const char* domain : {"Gtk", "GLib-GObject", "GLib"}) {
      mHandlers.emplace_back(
          domain, g_log_set_handler(domain, static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING),
                                    Record, this));
    }
  }
  ~GtkComplaints() {
    for (const auto& handler : mHandlers) g_log_remove_handler(handler.first, handler.second);
  }
  std::string Text() const {
    std::string text;
    for (const std::string& message : mMessages) text += message + "\n";
    return text;
  }

 private:
  static void Record(const gchar*, GLogLevelFlags, const gchar* message, gpointer data) {
    static_cast<GtkComplaints*>(data)->mMessages.emplace_back(message);
  }
  std::vector<std::pair<const char*, guint>> mHandlers;
  std::vector<std::string> mMessages;
};

// A list-like pane that resets its scroll bar as it goes, as views do when they drop their model.
class ScrollingPane : public NimUIPaneContaining {
 public:
  explicit ScrollingPane(NimUIPane* superPane) : NimUIPaneContaining(superPane, NimUIRect{0, 0, 100, 100}) {
    mBar = new NimUIPaneScrollBar(this, 0, 1);
    mBar->SetFrame(NimUIRect{0, 84, 100, 100});
    mBar->SetState(400, 100, 50);
  }
  ~ScrollingPane() override { mBar->SetState(0, 100, 0); }

 private:
  NimUIPaneScrollBar* mBar;
};

class PGtkTearDownTest : public PGtkTestFixture {};

TEST_F(PGtkTearDownTest, AScrollBarStillTakesValuesWhileTheWidgetsAboveItAreGone) {
  auto* window = new NimUIWindow(0x1000, FourCharCode("test"));
  window->SetContentSize(200, 200);
  auto* outer = new NimUIPaneContaining(window->GetRootPane(), NimUIRect{0, 0, 150, 150});
  new ScrollingPane(outer);
  ASSERT_TRUE(ShowAndWait(window));
  GtkComplaints complaints;
  // The outer pane's widget goes first, with every widget inside it; the scrolling pane's own
  // deletion follows.
  delete window;
  Pump();
  EXPECT_EQ("", complaints.Text());
}

TEST_F(PGtkTearDownTest, AMenuBarOutlivesTheWindowItShowedIn) {
  auto* frame = new NimUIWindow(0x1000, FourCharCode("fram"));
  frame->SetContentSize(300, 200);
  mApplication->RegisterWindow(frame);
  auto* bar = new NimUIMenuBar(0);
  auto* file = new NimUIMenu(u"File");
  new NimUIMenuItem(u"Open", file);
  bar->AppendMenu(file);
  NimUIMenuBar::SetCurrent(bar);
  ASSERT_TRUE(ShowAndWait(frame));
  GtkWidget* barWidget = dynamic_cast<PGtkMenuBarImp*>(bar->GetImp())->GetWidget();
  GtkComplaints complaints;
  // A program's shut-down deletes its windows before its menu bar.
  delete frame;
  Pump();
  EXPECT_EQ(nullptr, gtk_widget_get_parent(barWidget));
  NimUIMenuBar::SetCurrent(nullptr);
  delete bar;
  Pump();
  EXPECT_EQ("", complaints.Text());
}

}  // namespace
