#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <memory>

#include "gui/core/NimUIApplication.h"
#include "gui/gtk/PGtkPaneImp.h"
#include "gui/gtk/testing/PGtkTestFixture.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

namespace {
// Counts what the application hears of its activation.
class CountingApplication : public NimUIApplication {
 public:
  void Activated() override { ++mActivated; }
  void Deactivated() override { ++mDeactivated; }
  int mActivated = 0;
  int mDeactivated = 0;
};

class ApplicationActivationTest : public PGtkTestFixture {
 protected:
  void SetUp() override {
    PGtkTestFixture::SetUp();
    mApplication.reset();
    auto application = std::make_unique<CountingApplication>();
    mCounting = application.get();
    mApplication = std::move(application);
    mApplication->AppendToTargetChain(mApplication->GetFirstSideChain());
    mApplication->AppendToTargetChain(mApplication->GetSecondSideChain());
  }
  void TearDown() override {
    if (mOther != nullptr) gdk_window_destroy(mOther);
    PGtkTestFixture::TearDown();
  }
  NimUIWindow* MakeShownWindow(double left) {
    auto* window = new NimUIWindow(0x1000, NimSys::FourCharCode("actv"));
    window->SetContentSize(200, 150);
    window->MoveTo(NimUIPoint{60.0, left});
    EXPECT_TRUE(ShowAndWait(window));
    return window;
  }
  static GtkWindow* GtkWindowOf(NimUIWindow* window) {
    return GTK_WINDOW(gtk_widget_get_toplevel(WidgetOf(window->GetRootPane())));
  }
  // A click on the window's empty corner makes it the active one.
  static bool ClickActive(NimUIWindow* window) {
    GtkWindow* native = GtkWindowOf(window);
    int left = 0;
    int top = 0;
    PGtkPaneImp::WidgetScreenOrigin(GTK_WIDGET(native), &left, &top);
    ClickAt(left + 2, top + 2);
    return WaitUntil([&] { return gtk_window_is_active(native) != FALSE; });
  }

  CountingApplication* mCounting = nullptr;
  GdkWindow* mOther = nullptr;
};

TEST_F(ApplicationActivationTest, TheProgramIsActiveWhileOneOfItsWindowsIs) {
  NimUIWindow* first = MakeShownWindow(60.0);
  NimUIWindow* second = MakeShownWindow(320.0);
  ASSERT_TRUE(ClickActive(first));
  // Active once more than it was left: a busy window manager may have moved the focus away and back
  // while the windows came up, which the program hears as such.
  ASSERT_TRUE(WaitUntil([&] {
    return mCounting->mActivated >= 1 && mCounting->mActivated == mCounting->mDeactivated + 1;
  })) << mCounting->mActivated << " activations, " << mCounting->mDeactivated << " deactivations";

  // From one of its windows to another, the program stays the active one.
  ASSERT_TRUE(ClickActive(second));
  Pump();
  EXPECT_EQ(mCounting->mActivated, mCounting->mDeactivated + 1);

  // Another program's window takes the focus: the program is no longer active.
  GdkWindowAttr attributes{};
  attributes.window_type = GDK_WINDOW_TOPLEVEL;
  attributes.wclass = GDK_INPUT_OUTPUT;
  attributes.x = 600;
  attributes.y = 400;
  attributes.width = 50;
  attributes.height = 50;
  mOther = gdk_window_new(nullptr, &attributes, GDK_WA_X | GDK_WA_Y);
  gdk_window_show(mOther);
  const int before = mCounting->mDeactivated;
  gdk_window_focus(mOther, GDK_CURRENT_TIME);
  ASSERT_TRUE(WaitUntil([&] { return mCounting->mDeactivated == before + 1; }));
  EXPECT_FALSE(gtk_window_is_active(GtkWindowOf(second)));
  EXPECT_EQ(mCounting->mActivated, mCounting->mDeactivated);
}
}  // namespace
