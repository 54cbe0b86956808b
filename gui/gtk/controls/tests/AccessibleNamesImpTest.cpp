#include <gtest/gtest.h>

#include <string>

#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneLabelledGroup.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/gtk/controls/tests/ControlTestSupport.h"
#include "gui/model/NimUIStringListModel.h"
#include "gui/view/NimUIPaneListView.h"
#include "gui/view/NimUIPaneListViewFrame.h"
#include "gui/view/NimUIStringModelRenderer.h"

namespace {
using AccessibleNamesImpTest = ControlTest;

// A list without a header reads as the words that stand for it on the screen: the label above it
// (past a spacer that shows no words), else the title of the group it stands in.
TEST_F(AccessibleNamesImpTest, AListWithoutAHeaderIsNamedByTheWordsBeforeIt) {
  struct Case {
    const char* what;
    bool grouped;
    const char* label;
    const char* name;
  };
  for (const Case& c : {Case{"a label above the list", false, "Font Folders:", "Font Folders"},
                        Case{"a group's title, a spacer above the list", true, "", "Selected Action Lists"},
                        Case{"a label in a group", true, "Folders:", "Folders"}}) {
    NimUIWindow* window = MakeWindow(400, 300);
    NimUIPane* holder = window->GetRootPane();
    if (c.grouped) {
      holder = new NimUIPaneLabelledGroup(holder, 0, u"Selected Action Lists");
      holder->SetFrame(NimUIRect{0, 0, 300, 400});
      holder->Show();
    }
    std::u16string label;
    for (const char* letter = c.label; *letter != '\0'; ++letter) label += static_cast<char16_t>(*letter);
    auto* text = new NimUIPaneStaticText(holder, 0, label, 0);
    text->SetFrame(NimUIRect{30, 10, 50, 200});
    text->Show();
    NimUIStringListModel model;
    model.AppendString(u"Fonts");
    auto* list = new NimUIPaneListView(holder, 0);
    list->SetFrame(NimUIRect{55, 10, 200, 300});
    list->SetColumnRenderer(0, new NimUIStringModelRenderer(2, 2));
    list->SetModel(&model);
    ASSERT_TRUE(ShowPane(window, list)) << c.what;
    const char* name = atk_object_get_name(gtk_widget_get_accessible(WidgetOf(list->GetListFrame())));
    EXPECT_STREQ(c.name, name) << c.what;
    delete window;
  }
}

// A control disabled while it holds the keyboard leaves the keyboard with another control, not
// with none.
TEST_F(AccessibleNamesImpTest, ADisabledControlHandsTheKeyboardOn) {
  NimUIWindow* window = MakeWindow();
  auto* next = new NimUIPaneButton(window->GetRootPane(), 0, u"Next");
  next->SetFrame(NimUIRect{20, 20, 50, 120});
  auto* cancel = new NimUIPaneButton(window->GetRootPane(), 0, u"Cancel");
  cancel->SetFrame(NimUIRect{20, 140, 50, 240});
  cancel->Show();
  ASSERT_TRUE(ShowPane(window, next));
  ASSERT_TRUE(FocusForKeys(WidgetOf(next)));
  next->Disable();
  GtkWindow* toplevel = GTK_WINDOW(gtk_widget_get_toplevel(WidgetOf(next)));
  EXPECT_TRUE(WaitUntil([&] { return gtk_window_get_focus(toplevel) == WidgetOf(cancel); }));
  delete window;
}
}  // namespace
