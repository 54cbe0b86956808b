#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneCheckBox.h"
#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/gtk/PGtkLayoutCheck.h"
#include "gui/gtk/controls/tests/ControlTestSupport.h"

namespace {
using LayoutCheckTest = ControlTest;

std::string Joined(const std::vector<std::string>& findings) {
  std::string text;
  for (const std::string& finding : findings) text += finding + "\n";
  return text;
}

// One fault of each kind in a window of its own, each found by the check and named by its kind,
// and a window without faults where the check finds nothing.
TEST_F(LayoutCheckTest, FindsEachFaultAUserWouldMeetAndNothingInAWellLaidOutWindow) {
  struct Case {
    const char* fault;
    NimUIRect first;
    NimUIRect second;
    bool entry;
    const char* found;
  };
  const Case cases[] = {
      {"two buttons on top of each other", {20, 20, 60, 120}, {40, 60, 80, 160}, false, "overlaps: "},
      {"a field lower than a line of text", {20, 20, 30, 200}, {80, 20, 120, 120}, true, "smaller than its minimum"},
      {"a button reaching out of the window", {20, 20, 60, 120}, {20, 330, 60, 460}, false, "outside its container"},
      {"a field nobody named", {20, 20, 60, 200}, {80, 20, 120, 120}, true, "no accessible name: GtkEntry"},
      {"nothing wrong", {20, 20, 60, 120}, {20, 130, 60, 260}, false, nullptr},
  };
  for (const Case& c : cases) {
    NimUIWindow* window = MakeWindow(400, 200);
    window->SetTitle(u"Checked");
    NimUIPane* root = window->GetRootPane();
    NimUIPane* first = c.entry ? static_cast<NimUIPane*>(new NimUIPaneDataEntry(root, 0u))
                               : static_cast<NimUIPane*>(new NimUIPaneButton(root, 0u, u"First"));
    first->SetFrame(c.first);
    auto* second = new NimUIPaneCheckBox(root, 0u, u"Second");
    second->SetFrame(c.second);
    second->Show();
    ASSERT_TRUE(ShowPane(window, first)) << c.fault;
    std::vector<std::string> findings = PGtkLayoutCheck::Check(GTK_WINDOW(gtk_widget_get_toplevel(WidgetOf(first))));
    if (c.found == nullptr) {
      EXPECT_TRUE(findings.empty()) << c.fault << ":\n" << Joined(findings);
    } else {
      ASSERT_FALSE(findings.empty()) << c.fault;
      EXPECT_NE(std::string::npos, Joined(findings).find(c.found)) << c.fault << ":\n" << Joined(findings);
      EXPECT_EQ(0u, findings[0].rfind("Checked\t", 0)) << findings[0];
    }
    delete window;
  }
}
}  // namespace
