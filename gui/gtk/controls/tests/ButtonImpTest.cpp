#include <algorithm>
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneCheckBox.h"
#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/control/NimUIPaneEditText.h"
#include "gui/control/NimUIPaneLabelledGroup.h"
#include "gui/control/NimUIPanePopup.h"
#include "gui/control/NimUIPaneDisclosureButton.h"
#include "gui/control/NimUIPaneRadioButton.h"
#include "gui/image/NimUIPaneImagePushButton.h"
#include "gui/gtk/PGtkPaneBox.h"
#include "gui/gtk/controls/PGtkPaneCheckBoxImp.h"
#include "gui/gtk/controls/PGtkPaneDisclosureButtonImp.h"
#include "gui/gtk/controls/PGtkPaneRadioButtonImp.h"
#include "gui/gtk/controls/tests/ControlTestSupport.h"

namespace {
using ButtonImpTest = ControlTest;

// The messages a click gives end with these, after the press's own ('pclc' and the like).
bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

size_t CountOf(const std::string& text, const std::string& code) {
  size_t count = 0;
  for (size_t at = text.find(code); at != std::string::npos; at = text.find(code, at + 1)) ++count;
  return count;
}

TEST_F(ButtonImpTest, PushButtonShowsAmpersandsAsTheyAreAndReportsAClickAsOneHit) {
  NimUIWindow* window = MakeWindow();
  auto* button = new NimUIPaneButton(window->GetRootPane(), 0u, u"Save && Close & go");
  button->SetFrame(NimUIRect{20, 20, 50, 200});
  MessageLog log(button);
  ASSERT_TRUE(ShowPane(window, button));
  GtkWidget* widget = WidgetOf(button);
  EXPECT_STREQ("Save && Close & go", gtk_button_get_label(GTK_BUTTON(widget)));
  std::u16string text;
  button->GetImp()->GetText(&text);
  EXPECT_EQ(u"Save && Close & go", text);

  ClickWidget(widget);
  EXPECT_TRUE(WaitUntil([&] { return CountOf(log.Text(), "phit") >= 1; })) << log.Text();
  EXPECT_TRUE(EndsWith(log.Text(), "phit")) << log.Text();
  EXPECT_EQ(1u, CountOf(log.Text(), "phit"));
  NimUIRect best;
  button->GetImp()->GetBestRect(&best);
  EXPECT_GT(best.Width(), 0);
  EXPECT_GT(best.Height(), 0);

  button->SetDefault(true);
  EXPECT_TRUE(gtk_style_context_has_class(gtk_widget_get_style_context(widget), GTK_STYLE_CLASS_DEFAULT));
  button->SetDefault(false);
  EXPECT_FALSE(gtk_style_context_has_class(gtk_widget_get_style_context(widget), GTK_STYLE_CLASS_DEFAULT));
}

TEST_F(ButtonImpTest, ImageButtonIsAPaneBoxThatTakesThePointer) {
  NimUIWindow* window = MakeWindow();
  auto* button = new NimUIPaneImagePushButton(window->GetRootPane(), 0u, "Missing", "NimUI");
  button->SetFrame(NimUIRect{20, 20, 52, 52});
  ASSERT_TRUE(ShowPane(window, button));
  EXPECT_TRUE(PGtkIsPaneBox(WidgetOf(button)));
  EXPECT_TRUE(PGtkPaneImp::FromPane(button)->CapturesMouse());
}

TEST_F(ButtonImpTest, AnImageButtonWithoutImagesIsAButtonOfItsTitleThatTheMouseAndTheKeysReach) {
  NimUIWindow* window = MakeWindow();
  auto* button = new NimUIPaneImagePushButton(window->GetRootPane(), 0u, "Add", "NoSuchGroup");
  int32_t width = 0;
  int32_t height = 0;
  button->GetMinimumSize(&width, &height);
  EXPECT_GE(width, NimUIPaneImageButton::kStandardSize);
  EXPECT_GE(height, NimUIPaneImageButton::kStandardSize);
  button->SetFrame(NimUIRect{20, 20, 20 + height, 20 + width});
  MessageLog log(button);
  ASSERT_TRUE(ShowPane(window, button));
  GtkWidget* widget = WidgetOf(button);

  // Its face shows: not one colour all over.
  cairo_surface_t* shot = Screenshot(window);
  SavePng(shot, "image-button-without-images");
  const uint32_t corner = PixelAt(shot, 20 + width / 2, 20 + height / 2);
  bool drawn = false;
  for (int y = 20; y < 20 + height && !drawn; ++y) {
    for (int x = 20; x < 20 + width && !drawn; ++x) drawn = PixelAt(shot, x, y) != corner;
  }
  cairo_surface_destroy(shot);
  EXPECT_TRUE(drawn);

  // Named for the user and for assistive technology.
  EXPECT_EQ(u"Add", button->GetToolTipText());
  AtkObject* accessible = gtk_widget_get_accessible(widget);
  EXPECT_STREQ("Add", atk_object_get_name(accessible));
  EXPECT_EQ(ATK_ROLE_PUSH_BUTTON, atk_object_get_role(accessible));

  ClickWidget(widget);
  EXPECT_EQ(1u, CountOf(log.Text(), "pvlu")) << log.Text();
  log.Clear();
  ASSERT_TRUE(FocusForKeys(widget));
  TypeKey(GDK_KEY_space);
  EXPECT_EQ(1u, CountOf(log.Text(), "pvlu")) << log.Text();
}

TEST_F(ButtonImpTest, ControlsNotLaidOutYetShowWithTheRoomGtkNeedsForThem) {
  // Panes shown before their window's layout gave them a size: GTK must not lay the native
  // controls out at negative sizes (it complains, and a critical ends a program run strictly).
  NimUIWindow* window = MakeWindow();
  NimUIPane* root = window->GetRootPane();
  NimUIPane* controls[] = {new NimUIPaneRadioButton(root, 0u, u"Simple"), new NimUIPaneDataEntry(root, 0u),
                           new NimUIPaneLabelledGroup(root, 0u, u"Folders"), new NimUIPaneEditText(root, 0u, true)};
  for (NimUIPane* control : controls) control->Show();
  ASSERT_TRUE(ShowAndWait(window));
  for (NimUIPane* control : controls) {
    GtkWidget* widget = WidgetOf(control);
    ASSERT_TRUE(WaitUntil([&] { return gtk_widget_get_mapped(widget) != FALSE; }));
    gint minimum = 0;
    gtk_widget_get_preferred_width(widget, &minimum, nullptr);
    // A text field scrolls its text in any width beyond its frame.
    if (GTK_IS_ENTRY(widget)) minimum = std::min(minimum, 32);
    EXPECT_GE(gtk_widget_get_allocated_width(widget), minimum) << G_OBJECT_TYPE_NAME(widget);
  }
}

TEST_F(ButtonImpTest, AControlStretchedAcrossItsRowStillAsksForItsOwnWidth) {
  // A layout that stretched a control once must be able to make it narrower again: were the
  // width it was given its new minimum, a page laid out wide would stay too wide for its window.
  NimUIWindow* window = MakeWindow(600, 300);
  NimUIPane* root = window->GetRootPane();
  auto* popup = new NimUIPanePopup(root, 0u);
  popup->AppendItem(u"Millimeters", 1);
  NimUIPane* controls[] = {new NimUIPaneRadioButton(root, 0u, u"with low priority"),
                           new NimUIPaneCheckBox(root, 0u, u"Archive"), new NimUIPaneButton(root, 0u, u"Browse..."),
                           popup};
  std::vector<int32_t> before;
  int32_t top = 10;
  for (NimUIPane* control : controls) {
    int32_t width = 0;
    int32_t height = 0;
    control->GetMinimumSize(&width, &height);
    before.push_back(width);
    control->SetFrame(NimUIRect{top, 10, top + height, 560});
    control->Show();
    top += height + 5;
  }
  ASSERT_TRUE(ShowAndWait(window));
  for (size_t index = 0; index < before.size(); ++index) {
    GtkWidget* widget = WidgetOf(controls[index]);
    ASSERT_TRUE(WaitUntil([&] { return gtk_widget_get_allocated_width(widget) >= 500; })) << G_OBJECT_TYPE_NAME(widget);
    int32_t width = 0;
    controls[index]->GetMinimumSize(&width, nullptr);
    EXPECT_EQ(before[index], width) << G_OBJECT_TYPE_NAME(widget);
    EXPECT_LT(width, 500) << G_OBJECT_TYPE_NAME(widget);
  }
}

TEST_F(ButtonImpTest, CheckBoxClickAdvancesItsOwnStateBeforeTheHit) {
  NimUIWindow* window = MakeWindow();
  auto* box = new NimUIPaneCheckBox(window->GetRootPane(), 0u, u"Archive");
  box->SetFrame(NimUIRect{20, 20, 50, 200});
  ASSERT_TRUE(ShowPane(window, box));
  GtkToggleButton* toggle = GTK_TOGGLE_BUTTON(WidgetOf(box));
  MessageLog log(box);

  // Set by the program: shown, never a hit.
  box->SetState(2);
  EXPECT_TRUE(gtk_toggle_button_get_inconsistent(toggle));
  EXPECT_EQ("pval", log.Text());

  // Mixed goes off, off goes on, on goes off; every click is one hit after the value messages.
  const int32_t expected[] = {0, 1, 0};
  for (int32_t state : expected) {
    log.Clear();
    ClickWidget(WidgetOf(box), 8);
    // A loaded display may hand the click over a little later than the round trip.
    EXPECT_TRUE(WaitUntil([&] { return CountOf(log.Text(), "phit") >= 1; })) << log.Text();
    EXPECT_EQ(state, box->GetState());
    EXPECT_EQ(state == 1, gtk_toggle_button_get_active(toggle) != FALSE);
    EXPECT_FALSE(gtk_toggle_button_get_inconsistent(toggle));
    EXPECT_TRUE(EndsWith(log.Text(), "pvlu pval phit")) << log.Text();
    EXPECT_EQ(1u, CountOf(log.Text(), "phit"));
  }
}

TEST_F(ButtonImpTest, RadioButtonTurnsOffByProgramAndOnByClick) {
  NimUIWindow* window = MakeWindow();
  auto* radio = new NimUIPaneRadioButton(window->GetRootPane(), 0u, u"Colour");
  radio->SetFrame(NimUIRect{20, 20, 50, 200});
  ASSERT_TRUE(ShowPane(window, radio));
  auto* imp = dynamic_cast<PGtkPaneRadioButtonImp*>(radio->GetImp());
  ASSERT_NE(nullptr, imp);
  GtkToggleButton* toggle = GTK_TOGGLE_BUTTON(WidgetOf(radio));

  imp->SetState(1);
  EXPECT_TRUE(gtk_toggle_button_get_active(toggle));
  // A lone GTK radio button refuses to go off; this one must.
  imp->SetState(0);
  EXPECT_FALSE(gtk_toggle_button_get_active(toggle));
  imp->SetState(2);
  EXPECT_EQ(2, imp->GetState());
  EXPECT_FALSE(gtk_toggle_button_get_active(toggle));
  imp->SetState(5);
  EXPECT_EQ(2, imp->GetState());

  MessageLog log(radio);
  ClickWidget(WidgetOf(radio), 8);
  EXPECT_TRUE(WaitUntil([&] { return log.Text().find("phit") != std::string::npos; })) << log.Text();
  EXPECT_EQ(1, imp->GetState());
  EXPECT_TRUE(gtk_toggle_button_get_active(toggle));
  EXPECT_NE(std::string::npos, log.Text().find("phit")) << log.Text();
}

TEST_F(ButtonImpTest, DisclosureButtonTogglesOnPressAndReportsTheHit) {
  NimUIWindow* window = MakeWindow();
  auto* disclosure = new NimUIPaneDisclosureButton(window->GetRootPane(), 0u);
  disclosure->SetFrame(NimUIRect{20, 20, 36, 36});
  ASSERT_TRUE(ShowPane(window, disclosure));
  auto* imp = dynamic_cast<PGtkPaneDisclosureButtonImp*>(disclosure->GetImp());
  ASSERT_NE(nullptr, imp);
  NimUIRect best;
  imp->GetBestRect(&best);
  // No images in the resources: the fallback size.
  EXPECT_EQ((NimUIRect{0, 0, 8, 8}), best);

  MessageLog log(disclosure);
  ClickWidget(WidgetOf(disclosure));
  EXPECT_TRUE(WaitUntil([&] { return imp->IsDisclosed(); }));
  EXPECT_NE(std::string::npos, log.Text().find("phit")) << log.Text();
  // A second click, not a double click.
  ClickWidget(WidgetOf(disclosure), -1, -1, true);
  EXPECT_TRUE(WaitUntil([&] { return !imp->IsDisclosed(); }));
}
}  // namespace
