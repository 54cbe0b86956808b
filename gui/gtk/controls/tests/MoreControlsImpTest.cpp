/*
 * Tests a range of GTK controls from both ends: calls on the pane must show in the native widget,
 * and real pointer and key input must come back as pane state and broadcasts. A test puts a pane
 * in a window, shows it, attaches a log as listener, and then compares what the log heard with the
 * pane's values. Input reaches the pane by way of GTK's main loop, so its effects are awaited
 * before they are checked. Where a log is attached or cleared matters, because it decides which
 * messages a check counts.
 */
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gui/control/NimUIPaneBusyIndicator.h"
#include "gui/control/NimUIPaneColumnHeader.h"
#include "gui/control/NimUIPaneComboBox.h"
#include "gui/control/NimUIPaneFileBrowserPane.h"
#include "gui/control/NimUIPaneGroup.h"
#include "gui/control/NimUIPanePopupMenu.h"
#include "gui/control/NimUIPaneSearchField.h"
#include "gui/control/NimUIPaneSegmentedButton.h"
#include "gui/control/NimUIPaneSeparator.h"
#include "gui/control/NimUIPaneSlider.h"
#include "gui/control/NimUIPaneSpinButton.h"
#include "gui/drawing/NimUIDrawingImage.h"
#include "gui/gtk/PGtkPaneBox.h"
#include "gui/gtk/controls/PGtkPaneBusyIndicatorImp.h"
#include "gui/gtk/controls/PGtkPaneColumnHeaderImp.h"
#include "gui/gtk/controls/PGtkPaneComboBoxImp.h"
#include "gui/gtk/controls/PGtkPaneFileBrowserPaneImp.h"
#include "gui/gtk/controls/PGtkPaneGroupImp.h"
#include "gui/gtk/controls/PGtkPanePopupMenuImp.h"
#include "gui/gtk/controls/PGtkPaneSearchFieldImp.h"
#include "gui/gtk/controls/PGtkPaneSegmentedButtonImp.h"
#include "gui/gtk/controls/PGtkPaneSeparatorImp.h"
#include "gui/gtk/controls/PGtkPaneSliderImp.h"
#include "gui/gtk/controls/PGtkPaneSpinButtonImp.h"
#include "gui/gtk/controls/tests/ControlTestSupport.h"
#include "gui/pane/NimUIPaneContaining.h"

namespace {
class MoreControlsImpTest : public ControlTest {
 protected:
  // Waits until the widget shows and has its place: it maps before the box gives it its rectangle.
  static bool WaitPlaced(GtkWidget* widget) {
    return WaitUntil([&] {
      // A GTK widget that was never allocated reports position -1, -1 and size 1 by 1, so x >= 0
      // and width > 1 tell a real place from that. Clicks are aimed by the allocation and would
      // miss without this wait.
      GtkAllocation place;
      gtk_widget_get_allocation(widget, &place);
      return gtk_widget_get_mapped(widget) != FALSE && place.x >= 0 && place.width > 1;
    });
  }
};

// The hits a pane reported, by item.
class HitLog : public NimSys::Listener {
 public:
  explicit HitLog(NimSys::Broadcaster* sender) { sender->AddListener(this); }
  bool ListenToMessage(NimSys::Broadcaster*, uint32_t message, NimSys::BroadcastParameter* parameter) override {
    // The test for 'phit' must come before the cast below, which is valid only for the parameter
    // type that message carries.
    if (message != NimSys::FourCharCode("phit")) return true;
    mItems.push_back(static_cast<NimUIPane::BroadcastHitActionParameters*>(parameter)->item);
    return true;
  }
  // In order of arrival with repeats kept, so a test can check the order as well as the number of
  // hits.
  std::vector<int32_t> mItems;
};

// Counts how often a code occurs in a MessageLog text: "pvlu pval pvlu" holds "pvlu" twice, at 0
// and at 10. The spaces between the codes keep a match from running across two of them.
size_t CountOf(const std::string& text, const std::string& code) {
  size_t count = 0;
  for (size_t at = text.find(code); at != std::string::npos; at = text.find(code, at + 1)) ++count;
  return count;
}

// Every new kind comes from the GTK factory as its own imp, with the widget its kind shows (none
// for the busy indicator).
TEST_F(MoreControlsImpTest, EachKindIsMadeByTheFactoryWithItsWidget) {
  // One row per kind: how to make the pane, which imp class it must get and which widget type it
  // must show. The type check accepts subclasses, so GTK_TYPE_CONTAINER stands for any container.
  struct Case {
    uint32_t kind;
    std::function<NimUIPane*(NimUIPane*)> make;
    std::function<bool(NimUIPaneImp*)> isGtkImp;
    GType widgetType;  // 0: no widget
  };
  const Case cases[] = {
      {NimSys::FourCharCode("segb"), [](NimUIPane* s) { return new NimUIPaneSegmentedButton(s, 0u); },
       [](NimUIPaneImp* i) { return dynamic_cast<PGtkPaneSegmentedButtonImp*>(i) != nullptr; }, GTK_TYPE_CONTAINER},
      {NimSys::FourCharCode("srch"), [](NimUIPane* s) { return new NimUIPaneSearchField(s, 0u); },
       [](NimUIPaneImp* i) { return dynamic_cast<PGtkPaneSearchFieldImp*>(i) != nullptr; }, GTK_TYPE_CONTAINER},
      {NimSys::FourCharCode("popm"), [](NimUIPane* s) { return new NimUIPanePopupMenu(s, 0u); },
       [](NimUIPaneImp* i) { return dynamic_cast<PGtkPanePopupMenuImp*>(i) != nullptr; }, GTK_TYPE_COMBO_BOX},
      {NimSys::FourCharCode("comb"), [](NimUIPane* s) { return new NimUIPaneComboBox(s, 0u); },
       [](NimUIPaneImp* i) { return dynamic_cast<PGtkPaneComboBoxImp*>(i) != nullptr; }, GTK_TYPE_COMBO_BOX_TEXT},
      {NimSys::FourCharCode("slid"), [](NimUIPane* s) { return new NimUIPaneSlider(s, 0u, true); },
       [](NimUIPaneImp* i) { return dynamic_cast<PGtkPaneSliderImp*>(i) != nullptr; }, GTK_TYPE_SCALE},
      {NimSys::FourCharCode("spin"), [](NimUIPane* s) { return new NimUIPaneSpinButton(s, 0u); },
       [](NimUIPaneImp* i) { return dynamic_cast<PGtkPaneSpinButtonImp*>(i) != nullptr; }, GTK_TYPE_CONTAINER},
      {NimSys::FourCharCode("busy"), [](NimUIPane* s) { return new NimUIPaneBusyIndicator(s, 0u); },
       [](NimUIPaneImp* i) { return dynamic_cast<PGtkPaneBusyIndicatorImp*>(i) != nullptr; }, 0},
      {NimSys::FourCharCode("grup"), [](NimUIPane* s) { return new NimUIPaneGroup(s, 0u); },
       [](NimUIPaneImp* i) { return dynamic_cast<PGtkPaneGroupImp*>(i) != nullptr; }, GTK_TYPE_FRAME},
      {NimSys::FourCharCode("sepr"), [](NimUIPane* s) { return new NimUIPaneSeparator(s, 0u); },
       [](NimUIPaneImp* i) { return dynamic_cast<PGtkPaneSeparatorImp*>(i) != nullptr; }, GTK_TYPE_CONTAINER},
      {NimSys::FourCharCode("colh"), [](NimUIPane* s) { return new NimUIPaneColumnHeader(s, 0u); },
       [](NimUIPaneImp* i) { return dynamic_cast<PGtkPaneColumnHeaderImp*>(i) != nullptr; }, GTK_TYPE_TREE_VIEW},
      {NimSys::FourCharCode("fibp"), [](NimUIPane* s) { return new NimUIPaneFileBrowserPane(s, 0u); },
       [](NimUIPaneImp* i) { return dynamic_cast<PGtkPaneFileBrowserPaneImp*>(i) != nullptr; }, GTK_TYPE_CONTAINER},
  };
  NimUIWindow* window = MakeWindow();
  // The window is already on the screen when the panes are made, so each gets its imp and widget
  // inside a live window.
  ASSERT_TRUE(ShowAndWait(window));
  for (const Case& c : cases) {
    NimUIPane* pane = c.make(window->GetRootPane());
    EXPECT_EQ(c.kind, pane->GetPaneKind()) << c.kind;
    EXPECT_TRUE(c.isGtkImp(pane->GetImp())) << c.kind;
    GtkWidget* widget = WidgetOf(pane);
    if (c.widgetType == 0) {
      EXPECT_EQ(nullptr, widget) << c.kind;
    } else {
      ASSERT_NE(nullptr, widget) << c.kind;
      EXPECT_TRUE(G_TYPE_CHECK_INSTANCE_TYPE(widget, c.widgetType)) << c.kind;
    }
    // Showing and hiding the pane works whatever the kind has.
    pane->SetFrame(NimUIRect{10, 10, 40, 170});
    pane->Show();
    Pump();
    // A pane without a widget reports itself invisible even after Show, so the expected value
    // follows from the widget type.
    EXPECT_EQ(c.widgetType != 0, pane->GetImp()->IsVisible()) << c.kind;
    // The panes all use the same rectangle, so each is hidden before the next one is shown there.
    pane->Hide();
    Pump();
  }
}

TEST_F(MoreControlsImpTest, SegmentsReportClicksAndKeepTheirRadioGroups) {
  NimUIWindow* window = MakeWindow();
  auto* segments = new NimUIPaneSegmentedButton(window->GetRootPane(), 0u);
  segments->SetFrame(NimUIRect{20, 20, 50, 380});
  // Kinds 1, 1, 0, 1: the push segment ends the first radio group, the last radio starts another.
  const int32_t kinds[] = {1, 1, 0, 1};
  // No call adds a segment as such: once kinds and labels are set for 0 to 3, the count is 4.
  for (int32_t i = 0; i < 4; ++i) segments->SetSegmentKind(i, kinds[i]);
  const char16_t* labels[] = {u"List", u"Icons", u"Refresh", u"Details"};
  for (int32_t i = 0; i < 4; ++i) segments->SetSegmentLabel(i, labels[i]);
  ASSERT_TRUE(ShowPane(window, segments));
  auto* imp = dynamic_cast<PGtkPaneSegmentedButtonImp*>(segments->GetImp());
  ASSERT_NE(nullptr, imp);
  ASSERT_EQ(4, segments->GetSegmentCount());
  // The segments share the width, side by side.
  for (int32_t i = 0; i < 4; ++i) {
    ASSERT_TRUE(WaitPlaced(imp->GetSegmentWidget(i))) << i;
  }
  int total = 0;
  for (int32_t i = 0; i < 4; ++i) total += gtk_widget_get_allocated_width(imp->GetSegmentWidget(i));
  // The frame is 380 - 20 = 360 wide. The four widths may fall up to 4 short of that together, but
  // must not exceed it.
  EXPECT_GE(total, 360 - 4);
  EXPECT_LE(total, 360);

  // A choice by program reports nothing.
  HitLog hits(segments);
  segments->SetSegmentSelected(0, true);
  // Segments 0 and 3 can be selected together because the push segment at 2 puts them in different
  // groups.
  segments->SetSegmentSelected(3, true);
  // Gives a hit that was wrongly queued the chance to arrive before the log is found empty.
  Pump();
  EXPECT_TRUE(hits.mItems.empty());

  // A click on 1 clears 0, its partner in the first group. HitLog carries the segment's index as
  // the item.
  ClickWidget(imp->GetSegmentWidget(1));
  ASSERT_TRUE(WaitUntil([&] { return !hits.mItems.empty(); }));
  EXPECT_EQ(std::vector<int32_t>{1}, hits.mItems);
  EXPECT_TRUE(segments->IsSegmentSelected(1));
  EXPECT_FALSE(segments->IsSegmentSelected(0));
  // The other group is untouched.
  EXPECT_TRUE(segments->IsSegmentSelected(3));

  // A push segment reports its hit but takes no selection, so 1 stays selected. Waiting for two
  // hits also makes the read of mItems[1] valid.
  ClickWidget(imp->GetSegmentWidget(2));
  ASSERT_TRUE(WaitUntil([&] { return hits.mItems.size() == 2; }));
  EXPECT_EQ(2, hits.mItems[1]);
  EXPECT_TRUE(segments->IsSegmentSelected(1));

  // A disabled segment takes no click.
  segments->SetSegmentEnabled(2, false);
  EXPECT_FALSE(segments->IsSegmentEnabled(2));
  ClickWidget(imp->GetSegmentWidget(2));
  // An event that must not happen cannot be awaited, so the loop is run and the count has to be
  // the same as before.
  Pump();
  EXPECT_EQ(2u, hits.mItems.size());
  // A segment's image shows on its button.
  NimUIDrawingImage image;
  image.Create(NimUIDrawingImage::kFormatARGB, 8, 8);
  // With every byte 0xFF, each ARGB pixel is opaque white.
  std::fill(image.GetPixels(), image.GetPixels() + image.GetSize(), uint8_t{0xFF});
  segments->SetSegmentImage(1, &image);
  EXPECT_NE(nullptr, gtk_button_get_image(GTK_BUTTON(imp->GetSegmentWidget(1))));
  // Indexes past the end are no segments.
  segments->SetSegmentEnabled(9, false);
  // Asking about a segment that does not exist answers false, and the call above must not have
  // created one.
  EXPECT_FALSE(segments->IsSegmentSelected(9));
  EXPECT_EQ(4, segments->GetSegmentCount());
}

TEST_F(MoreControlsImpTest, SearchFieldTakesTypingReturnCancelAndItsMenuButton) {
  NimUIWindow* window = MakeWindow();
  auto* field = new NimUIPaneSearchField(window->GetRootPane(), 0u);
  field->SetFrame(NimUIRect{20, 20, 46, 260});
  field->SetPrompt(u"Search");
  // Attached before the pane is shown, so that the 'sfum' of the first menu update is not missed.
  MessageLog log(field);
  ASSERT_TRUE(ShowPane(window, field));
  auto* imp = dynamic_cast<PGtkPaneSearchFieldImp*>(field->GetImp());
  ASSERT_NE(nullptr, imp);
  // The first menu update after creation finds an empty menu: no menu button.
  ASSERT_TRUE(WaitUntil([&] { return log.Text().find("sfum") != std::string::npos; }));
  EXPECT_FALSE(gtk_widget_get_visible(imp->GetMenuButton()));
  EXPECT_STREQ("Search", gtk_entry_get_placeholder_text(GTK_ENTRY(imp->GetEntry())));

  // Drops the messages of the set-up, so that the count of 'vale' below is that of the two keys.
  log.Clear();
  ClickWidget(imp->GetEntry());
  ASSERT_TRUE(FocusForKeys(imp->GetEntry()));
  TypeKey(GDK_KEY_a);
  TypeKey(GDK_KEY_b);
  // One 'vale' for each key typed. The text is read only after both have arrived.
  ASSERT_TRUE(WaitUntil([&] { return CountOf(log.Text(), "vale") == 2; })) << log.Text();
  std::u16string text;
  field->GetTextInto(&text);
  EXPECT_EQ(u"ab", text);
  EXPECT_TRUE(imp->IsEditing());
  // Return is reported as a hit, 'phit'.
  TypeKey(GDK_KEY_Return);
  ASSERT_TRUE(WaitUntil([&] { return log.Text().find("phit") != std::string::npos; })) << log.Text();

  // The cancel button drops the text without an edit.
  field->ShowCancelButton(true);
  // The button exists only while it is switched on, and GetCancelButton is null again after
  // ShowCancelButton(false). Its pointer is therefore fetched afresh and not kept.
  ASSERT_NE(nullptr, imp->GetCancelButton());
  ASSERT_TRUE(WaitPlaced(imp->GetCancelButton()));
  // The typing above left two 'vale' in the log; without this the check that cancelling sends none
  // would fail.
  log.Clear();
  ClickWidget(imp->GetCancelButton());
  // Cancelling also ends the editing state that the typing began, which serves here as the sign
  // that the click has arrived.
  ASSERT_TRUE(WaitUntil([&] { return !imp->IsEditing(); })) << log.Text();
  field->GetTextInto(&text);
  EXPECT_EQ(u"", text);
  EXPECT_EQ(std::string::npos, log.Text().find("vale")) << log.Text();
  field->ShowCancelButton(false);
  EXPECT_EQ(nullptr, imp->GetCancelButton());

  // A menu with items shows the button, whose press is 'vala'.
  field->SetSearchMenuItems({u"Name", u"Date"});
  field->RefreshSearchMenu();
  // The button was hidden while the menu was empty, so it needs a place of its own before it can
  // be clicked.
  ASSERT_TRUE(WaitPlaced(imp->GetMenuButton()));
  log.Clear();
  ClickWidget(imp->GetMenuButton());
  ASSERT_TRUE(WaitUntil([&] { return log.Text().find("vala") != std::string::npos; })) << log.Text();

  NimUIRect best;
  imp->GetBestRect(&best);
  EXPECT_GT(best.Width(), 52);
  // Without a prompt the best width is exactly 100. With "Search" it only has to be above 52.
  field->SetPrompt(u"");
  imp->GetBestRect(&best);
  EXPECT_EQ(100, best.Width());
}

TEST_F(MoreControlsImpTest, PopupMenuStepsOverSeparatorsAndIgnoresUnknownEntries) {
  NimUIWindow* window = MakeWindow();
  auto* menu = new NimUIPanePopupMenu(window->GetRootPane(), 0u);
  menu->SetFrame(NimUIRect{20, 20, 50, 220});
  ASSERT_TRUE(ShowPane(window, menu));
  // An empty text makes a separator, which counts as an entry: "A4" has index 2, and index 1 is
  // disabled.
  menu->SetItems({u"Letter", u"", u"A4"});
  EXPECT_FALSE(menu->IsItemEnabled(1));
  // With three entries, 3 is the first index past the end. Like -1, it is ignored without an
  // exception.
  EXPECT_NO_THROW(menu->SetItemEnabled(3, true));
  EXPECT_NO_THROW(menu->SetItemEnabled(-1, true));
  // Attached after the entries are set, so the log holds only what the selections below send.
  MessageLog log(menu);
  // A separator cannot be selected: the index stays -1 and nothing is sent. The single 'pval' in
  // the log comes from the choice of index 0 that follows.
  menu->SetSelectedIndex(1);
  EXPECT_EQ(-1, menu->GetSelectedIndex());
  menu->SetSelectedIndex(0);
  EXPECT_EQ("pval", log.Text());

  log.Clear();
  ASSERT_TRUE(FocusForKeys(WidgetOf(menu)));
  TypeKey(GDK_KEY_Down);
  // One press goes from 0 straight to 2, over the separator.
  ASSERT_TRUE(WaitUntil([&] { return menu->GetSelectedIndex() == 2; }));
  // The control takes the framework's focus with the keyboard's ('pgfo'), whenever GTK tells it.
  std::string heard = log.Text();
  // Each cut takes five characters, the code and the space after it, so "pgfo pvlu pval" becomes
  // "pvlu pval".
  for (size_t at; (at = heard.find("pgfo ")) != std::string::npos;) heard.erase(at, 5);
  // The user's choice sends 'pvlu' before 'pval', while the choice by program above sent 'pval'
  // alone. This is how a listener can tell them apart.
  EXPECT_EQ("pvlu pval", heard);
}

TEST_F(MoreControlsImpTest, ComboBoxTellsTypingFromAPickFromItsList) {
  NimUIWindow* window = MakeWindow();
  auto* combo = new NimUIPaneComboBox(window->GetRootPane(), 0u);
  combo->SetFrame(NimUIRect{20, 20, 54, 260});
  ASSERT_TRUE(ShowPane(window, combo));
  auto* imp = dynamic_cast<PGtkPaneComboBoxImp*>(combo->GetImp());
  ASSERT_NE(nullptr, imp);
  combo->SetItems({u"Red", u"Green", u"Blue"});
  // Attached after the entries are set, so that the checks for 'vale' and 'vala' concern the two
  // SetText calls.
  MessageLog log(combo);

  // A text equal to an entry selects it; another goes into the field. Neither is the user's.
  combo->SetText(u"Green");
  EXPECT_EQ(1, gtk_combo_box_get_active(imp->GetComboBox()));
  // "Cyan" is not among the entries, so no entry is active (-1) and the text stands in the field
  // alone.
  combo->SetText(u"Cyan");
  EXPECT_EQ(-1, gtk_combo_box_get_active(imp->GetComboBox()));
  std::u16string text;
  combo->GetTextInto(&text);
  EXPECT_EQ(u"Cyan", text);
  EXPECT_EQ(std::string::npos, log.Text().find("vale")) << log.Text();
  EXPECT_EQ(std::string::npos, log.Text().find("vala")) << log.Text();

  // New entries keep the typed text.
  combo->SetItems({u"Red", u"Cyan"});
  // The kept text "Cyan" now equals the entry at index 1, so that entry becomes the active one.
  EXPECT_EQ(1, gtk_combo_box_get_active(imp->GetComboBox()));
  combo->GetTextInto(&text);
  EXPECT_EQ(u"Cyan", text);

  ASSERT_TRUE(FocusForKeys(GTK_WIDGET(imp->GetEntry())));
  // Taking the focus can select an entry's whole text, and a typed key would then replace it.
  // Position -1 puts the cursor at the end, so that "s" turns "Cyan" into "Cyans".
  gtk_editable_set_position(GTK_EDITABLE(imp->GetEntry()), -1);
  // Cleared after the focus change, just before the key, so that exactly one 'vale' is expected.
  log.Clear();
  TypeKey(GDK_KEY_s);
  ASSERT_TRUE(WaitUntil([&] { return CountOf(log.Text(), "vale") == 1; })) << log.Text();
  combo->GetTextInto(&text);
  EXPECT_EQ(u"Cyans", text);

  // The list opens from its button; Down and Return pick an entry.
  log.Clear();
  GtkWidget* entry = GTK_WIDGET(imp->GetEntry());
  // The arrow button lies to the right of the entry inside the combo box, so a point 8 past the
  // entry's width falls on it.
  const int buttonX = gtk_widget_get_allocated_width(entry) + 8;
  ClickWidget(WidgetOf(combo), buttonX, -1);
  // The keys must wait until the list is open, or they would go to the text field instead.
  ASSERT_TRUE(WaitUntil([&] {
    gboolean shown = FALSE;
    g_object_get(imp->GetComboBox(), "popup-shown", &shown, nullptr);
    return shown != FALSE;
  }));
  TypeKey(GDK_KEY_Down);
  TypeKey(GDK_KEY_Return);
  // A pick from the list sends 'vala' and no 'vale', although it changes the text in the field
  // too. That is the difference between a pick and typing.
  ASSERT_TRUE(WaitUntil([&] { return log.Text().find("vala") != std::string::npos; })) << log.Text();
  EXPECT_EQ(std::string::npos, log.Text().find("vale")) << log.Text();
  // Which entry the keys reach is left open; the check is that one of them is active.
  EXPECT_GE(gtk_combo_box_get_active(imp->GetComboBox()), 0);
}

TEST_F(MoreControlsImpTest, SliderReportsEveryMoveAndAcceptsAtTheEnd) {
  NimUIWindow* window = MakeWindow();
  auto* slider = new NimUIPaneSlider(window->GetRootPane(), 0u, true);
  slider->SetFrame(NimUIRect{40, 20, 70, 320});
  ASSERT_TRUE(ShowPane(window, slider));
  MessageLog log(slider);
  // Values set by program are stored without any broadcast, unlike the popup menu's selection,
  // which sends 'pval'.
  slider->SetValues(NimUISliderValues{0, 100, 0});
  EXPECT_EQ((NimUISliderValues{0, 100, 0}), slider->GetValues());
  EXPECT_EQ("", log.Text());

  // A drag of the thumb from the left end to the right.
  GtkWidget* scale = WidgetOf(slider);
  int left = 0;
  int top = 0;
  PGtkPaneImp::WidgetScreenOrigin(scale, &left, &top);
  // The thumb sits at the left end of the track.
  const int thumbX = left + 12;
  const int y = top + gtk_widget_get_allocated_height(scale) / 2;
  // The pointer has to be on the thumb before the button goes down, since the press decides what
  // is dragged.
  MovePointer(thumbX, y);
  PressButton(1, true);
  // Moves 5 * 30 = 150 in steps, so that GTK sees a drag and not a single jump. That is half the
  // frame's width of 300, and the wait asks only for a position above 20, as the track's exact
  // length depends on the theme.
  for (int step = 1; step <= 5; ++step) MovePointer(thumbX + step * 30, y);
  ASSERT_TRUE(WaitUntil([&] { return slider->GetValues().position > 20; })) << log.Text();
  // Moves while the button is held are edits, not yet accepted.
  EXPECT_EQ(std::string::npos, log.Text().find("vala")) << log.Text();
  // GTK may merge pointer motions, so the number of moves reported is not fixed and only a lower
  // bound is checked.
  EXPECT_GE(CountOf(log.Text(), "pvlu"), 1u) << log.Text();
  PressButton(1, false);
  ASSERT_TRUE(WaitUntil([&] { return log.Text().find("vala") != std::string::npos; })) << log.Text();
  // However many moves the drag had, its end is accepted once.
  EXPECT_EQ(1u, CountOf(log.Text(), "vala"));
  // Equal counts show that each 'pvlu' has its 'pval', without fixing how many there were.
  EXPECT_EQ(CountOf(log.Text(), "pvlu"), CountOf(log.Text(), "pval"));

  // A key step is a move and its acceptance at once.
  const int32_t before = slider->GetValues().position;
  log.Clear();
  ASSERT_TRUE(FocusForKeys(scale));
  TypeKey(GDK_KEY_Left);
  ASSERT_TRUE(WaitUntil([&] { return slider->GetValues().position == before - 1; }));
  const std::string text = log.Text();
  // The three codes must follow each other directly. They are searched for within the text because
  // taking the focus can add messages of its own.
  EXPECT_NE(std::string::npos, text.find("pvlu pval vala")) << text;
  EXPECT_EQ(1u, CountOf(text, "pvlu")) << text;
}

TEST_F(MoreControlsImpTest, SpinButtonStepsUpAndDown) {
  NimUIWindow* window = MakeWindow();
  auto* spin = new NimUIPaneSpinButton(window->GetRootPane(), 0u);
  spin->SetFrame(NimUIRect{20, 20, 60, 44});
  ASSERT_TRUE(ShowPane(window, spin));
  auto* imp = dynamic_cast<PGtkPaneSpinButtonImp*>(spin->GetImp());
  ASSERT_NE(nullptr, imp);
  // The clicks are aimed by the buttons' allocations, so the buttons need their places first.
  ASSERT_TRUE(WaitPlaced(imp->GetDownButton()));
  HitLog hits(spin);
  ClickWidget(imp->GetUpButton());
  ClickWidget(imp->GetUpButton());
  ClickWidget(imp->GetDownButton());
  ASSERT_TRUE(WaitUntil([&] { return hits.mItems.size() == 3; })) << hits.mItems.size();
  // The hit's item is the direction here, 1 for up and -1 for down, and not an index. The order of
  // the clicks is kept.
  EXPECT_EQ((std::vector<int32_t>{1, 1, -1}), hits.mItems);
}

TEST_F(MoreControlsImpTest, DecorationsSizeThemselvesAndTheBrowserHoldsPanes) {
  NimUIWindow* window = MakeWindow();
  auto* header = new NimUIPaneColumnHeader(window->GetRootPane(), 0u);
  header->SetFrame(NimUIRect{10, 10, 44, 150});
  auto* separator = new NimUIPaneSeparator(window->GetRootPane(), 0u);
  separator->SetFrame(NimUIRect{40, 10, 46, 210});
  auto* browser = new NimUIPaneFileBrowserPane(window->GetRootPane(), 0u);
  browser->SetFrame(NimUIRect{60, 10, 200, 300});
  auto* inner = new NimUIPaneContaining(browser, NimUIRect{5, 5, 25, 45});
  ASSERT_TRUE(ShowPane(window, header));
  // ShowPane shows the window and the header only; the other panes are shown one by one
  // afterwards.
  separator->Show();
  browser->Show();
  inner->Show();

  NimUIRect best;
  header->GetImp()->GetBestRect(&best);
  // Without a text the header offers its own size: 44 - 10 = 34 high and 150 - 10 = 140 wide,
  // moved to the origin.
  EXPECT_EQ((NimUIRect{0, 0, 34, 140}), best);
  // The ampersand must come back from GetTextInto as it went in.
  header->SetText(u"Name & Size");
  std::u16string text;
  header->GetTextInto(&text);
  EXPECT_EQ(u"Name & Size", text);
  header->GetImp()->GetBestRect(&best);
  // With a text the width follows the title and no longer the frame, so it is less than 140.
  EXPECT_GT(best.Width(), 20);
  EXPECT_LT(best.Width(), 140);

  separator->GetImp()->GetBestRect(&best);
  // A separator answers with the size of its frame, 46 - 40 = 6 by 210 - 10 = 200.
  EXPECT_EQ((NimUIRect{0, 0, 6, 200}), best);

  // False means that the browser pane does not take the 'open' command.
  EXPECT_FALSE(browser->OfferCommand(NimSys::FourCharCode("open")));
  ASSERT_TRUE(WaitUntil([&] { return gtk_widget_get_mapped(WidgetOf(inner)) != FALSE; }));
  // The inner pane's widget sits directly in the browser's own widget, which shows that the
  // browser works as a native container for other panes.
  EXPECT_EQ(WidgetOf(browser), gtk_widget_get_parent(WidgetOf(inner)));
}
}  // namespace
