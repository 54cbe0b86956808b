#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/control/NimUIPaneEditText.h"
#include "gui/control/NimUIPaneHyperlink.h"
#include "gui/control/NimUIPanePopup.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/control/NimUIPaneTabs.h"
#include "gui/control/NimUIPaneTabsImp.h"
#include "gui/core/NimUIApplicationModalLoop.h"
#include "gui/gtk/PGtkPaneImp.h"
#include "gui/gtk/PGtkWindowImp.h"
#include "gui/gtk/controls/PGtkPaneHyperlinkImp.h"
#include "gui/gtk/testing/PGtkTestFixture.h"
#include "gui/model/NimUIListSelection.h"
#include "gui/model/NimUIStringListModel.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/view/NimUIPaneListView.h"
#include "gui/view/NimUIPaneListViewFrame.h"
#include "gui/view/NimUIStringModelRenderer.h"
#include "gui/window/NimUIWindow.h"
#include "gui/window/NimUIWindowList.h"
#include "sysframework/broadcast/Listener.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
// A modal dialog as the programs build them: a text field, a drop-down choice and the buttons
// Next, OK (the default button) and Cancel (the cancel button), in that order; it records which
// buttons were hit.
class Dialog : public NimUIWindow {
 public:
  explicit Dialog(bool withCancel = true) : NimUIWindow(0x308, FourCharCode("dlog")) {
    SetContentSize(360, 160);
    MoveTo(NimUIPoint{120.0, 120.0});
    NimUIPane* root = GetRootPane();
    field = new NimUIPaneDataEntry(root, FourCharCode("name"));
    field->SetFrame(NimUIRect{10, 10, 36, 200});
    popup = new NimUIPanePopup(root, FourCharCode("kind"));
    popup->SetFrame(NimUIRect{50, 10, 80, 200});
    popup->AppendItem(u"First", 1);
    popup->AppendItem(u"Second", 2);
    next = MakeButton(u"Next", FourCharCode("next"), 10);
    ok = MakeButton(u"OK", FourCharCode("ok  "), 120);
    SetDefaultButton(ok->GetPaneID());
    if (withCancel) {
      cancel = MakeButton(u"Cancel", FourCharCode("cncl"), 230);
      SetCancelButton(cancel->GetPaneID());
    }
    for (NimUIPane* pane : std::vector<NimUIPane*>{field, popup, next, ok, cancel}) {
      if (pane != nullptr) pane->Show();
    }
  }
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override {
    if (message != FourCharCode("phit")) return NimUIWindow::ListenToMessage(sender, message, parameter);
    NimUIPane* pane = NimUIPane::AsPane(sender);
    const char* name = pane == next ? "Next" : pane == ok ? "OK" : pane == cancel ? "Cancel" : nullptr;
    if (name != nullptr) {
      hits.push_back(name);
      if (alsoTo != nullptr) alsoTo->push_back(name);
    }
    return true;
  }
  NimUIPaneDataEntry* field = nullptr;
  NimUIPanePopup* popup = nullptr;
  NimUIPaneButton* next = nullptr;
  NimUIPaneButton* ok = nullptr;
  NimUIPaneButton* cancel = nullptr;
  std::vector<std::string> hits;
  // Where the hits are recorded too, for a dialog that may be gone before they are read.
  std::vector<std::string>* alsoTo = nullptr;

 private:
  NimUIPaneButton* MakeButton(const std::u16string& title, uint32_t id, int32_t left) {
    auto* button = new NimUIPaneButton(GetRootPane(), id, title);
    button->SetFrame(NimUIRect{110, left, 140, left + 100});
    button->AddListener(static_cast<NimUIWindow*>(this));
    return button;
  }
};

// Deletes the window at the end of the scope unless it went already; a window that shows a list
// goes before the model declared ahead of it, whatever happens in the test.
struct WindowGone {
  NimUIWindow* window;
  ~WindowGone() {
    if (NimUIWindowList::Contains(window)) delete window;
  }
};

// A list of three rows, one column, standard selection, in the pane.
NimUIPaneListView* MakeList(NimUIPane* superPane, NimUIStringListModel& model) {
  auto* list = new NimUIPaneListView(superPane, FourCharCode("lstv"));
  list->SetFrame(NimUIRect{10, 10, 190, 290});
  list->SetColumnRenderer(0, new NimUIStringModelRenderer(1, 2));
  list->SetSelectionMode(1);
  for (const char16_t* text : {u"Demo", u"Invoices", u"Letters"}) model.AppendString(text);
  list->SetModel(&model);
  return list;
}

class PGtkDialogKeysTest : public PGtkTestFixture {
 protected:
  // Shows the window, makes it the active one and clicks the list's second row, which selects it
  // and gives the list the keys.
  bool ChooseSecondRow(NimUIWindow* window, NimUIPaneListView* list) {
    if (!ShowAndWait(window)) return false;
    window->Select();
    if (!WaitUntil([&] { return window->IsActive(); })) return false;
    NimUIPaneListViewFrame* frame = list->GetListFrame();
    int left = 0;
    int top = 0;
    PGtkPaneImp::WidgetScreenOrigin(WidgetOf(frame), &left, &top);
    ClickAt(left + 20, top + frame->GetRowHeight() * 3 / 2);
    return WaitUntil([&] { return list->GetSelection()->IsSelected(1) && Focused() == frame; });
  }
  static void Type(guint keyval, guint modifier = 0) {
    if (modifier != 0) PressKey(modifier, true);
    PressKey(keyval, true);
    PressKey(keyval, false);
    if (modifier != 0) PressKey(modifier, false);
    Pump();
  }
  // Shows the dialog and makes it the active window, as it is when it comes up.
  bool ShowActive(Dialog* dialog) {
    if (!ShowAndWait(dialog)) return false;
    dialog->Select();
    return WaitUntil([&] { return dialog->IsActive(); });
  }
  NimUIPane* Focused() const { return mApplication->GetTargetPane(); }
};

TEST_F(PGtkDialogKeysTest, EnterHitsTheDefaultButtonAndEscapeTheCancelButtonWhereverTheFocusIs) {
  struct Case {
    const char* focus;
    guint key;
    const char* hit;
  };
  const Case cases[] = {
      {"nothing", GDK_KEY_Return, "OK"},   {"nothing", GDK_KEY_Escape, "Cancel"}, {"field", GDK_KEY_Return, "OK"},
      {"field", GDK_KEY_Escape, "Cancel"}, {"popup", GDK_KEY_KP_Enter, "OK"},     {"popup", GDK_KEY_Escape, "Cancel"},
      {"next", GDK_KEY_Return, "Next"},    {"next", GDK_KEY_Escape, "Cancel"},    {"next", GDK_KEY_space, "Next"},
  };
  for (const Case& c : cases) {
    auto* dialog = new Dialog();
    ASSERT_TRUE(ShowActive(dialog)) << c.focus;
    const std::string focus = c.focus;
    NimUIPane* pane = focus == "field" ? static_cast<NimUIPane*>(dialog->field)
                      : focus == "popup" ? static_cast<NimUIPane*>(dialog->popup)
                      : focus == "next"  ? static_cast<NimUIPane*>(dialog->next)
                                         : nullptr;
    if (pane != nullptr) {
      pane->TakeFocus();
      ASSERT_TRUE(WaitUntil([&] { return Focused() == pane; })) << c.focus;
    } else {
      PGtkWindowImp* imp = PGtkWindowImp::FromWindow(dialog);
      gtk_window_set_focus(imp->GetGtkWindow(), nullptr);
    }
    Type(c.key);
    EXPECT_TRUE(WaitUntil([&] { return !dialog->hits.empty(); })) << c.focus;
    EXPECT_EQ(std::vector<std::string>{c.hit}, dialog->hits) << c.focus << " " << c.key;
    delete dialog;
    Pump();
  }
}

TEST_F(PGtkDialogKeysTest, TabAndShiftTabReachEveryControlInOrder) {
  auto* dialog = new Dialog();
  ASSERT_TRUE(ShowActive(dialog));
  dialog->field->TakeFocus();
  ASSERT_TRUE(WaitUntil([&] { return Focused() == dialog->field; }));
  const std::vector<NimUIPane*> forward = {dialog->popup, dialog->next, dialog->ok, dialog->cancel, dialog->field};
  for (NimUIPane* expected : forward) {
    Type(GDK_KEY_Tab);
    ASSERT_TRUE(WaitUntil([&] { return Focused() == expected; }))
        << "expected " << expected->GetPaneID() << ", focus on "
        << (Focused() != nullptr ? Focused()->GetPaneID() : 0u);
    EXPECT_TRUE(PGtkPaneImp::FromPane(expected)->HasFocus());
  }
  const std::vector<NimUIPane*> backward = {dialog->cancel, dialog->ok, dialog->next, dialog->popup, dialog->field};
  for (NimUIPane* expected : backward) {
    Type(GDK_KEY_Tab, GDK_KEY_Shift_L);
    ASSERT_TRUE(WaitUntil([&] { return Focused() == expected; })) << expected->GetPaneID();
  }
  EXPECT_TRUE(dialog->hits.empty());
}

// A description of several lines is left by Tab, both ways, as any other field; it types no tab.
TEST_F(PGtkDialogKeysTest, TabLeavesAMultiLineTextBothWaysAndTypesNoTab) {
  auto* dialog = new Dialog();
  dialog->SetContentSize(360, 260);
  auto* text = new NimUIPaneEditText(dialog->GetRootPane(), FourCharCode("desc"), false);
  text->SetFrame(NimUIRect{150, 10, 240, 340});
  text->Show();
  ASSERT_TRUE(ShowActive(dialog));
  text->GetImp()->SetText(u"A description");
  for (const auto& step : {std::make_pair(0u, static_cast<NimUIPane*>(dialog->field)),
                           std::make_pair(static_cast<guint>(GDK_KEY_Shift_L), static_cast<NimUIPane*>(dialog->cancel))}) {
    text->TakeFocus();
    ASSERT_TRUE(WaitUntil([&] { return Focused() == text; }));
    Type(GDK_KEY_Tab, step.first);
    EXPECT_TRUE(WaitUntil([&] { return Focused() == step.second; })) << step.first;
    std::u16string typed;
    text->GetImp()->GetText(&typed);
    EXPECT_EQ(u"A description", typed);
  }
}

TEST_F(PGtkDialogKeysTest, InAModalLoopTheKeysEndTheDialogAndEscapeClosesOneWithoutACancelButton) {
  struct Case {
    bool withCancel;
    guint key;
    std::vector<std::string> hits;
    bool closed;
  };
  const Case cases[] = {
      {true, GDK_KEY_Return, {"OK"}, false},
      {true, GDK_KEY_Escape, {"Cancel"}, false},
      // A dialog without a cancel button is closed by Escape as by its close box.
      {false, GDK_KEY_Escape, {}, true},
  };
  for (const Case& c : cases) {
    auto* dialog = new Dialog(c.withCancel);
    ASSERT_TRUE(ShowActive(dialog));
    NimUIApplicationModalLoop loop(dialog);
    struct Ender : NimSys::Listener {
      NimUIApplicationModalLoop* loop;
      bool ListenToMessage(NimSys::Broadcaster*, uint32_t message, NimSys::BroadcastParameter*) override {
        if (message == FourCharCode("phit")) loop->End();
        return false;
      }
    } ender;
    ender.loop = &loop;
    dialog->ok->AddListener(&ender);
    if (dialog->cancel != nullptr) dialog->cancel->AddListener(&ender);
    // The key comes while the dialog's loop runs.
    const guint key = c.key;
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        [](gpointer data) -> gboolean {
          Type(static_cast<guint>(GPOINTER_TO_UINT(data)));
          return G_SOURCE_REMOVE;
        },
        GUINT_TO_POINTER(key), nullptr);
    // A window closed by Escape ends its loop as it goes, and is deleted soon after.
    std::vector<std::string> heard;
    dialog->alsoTo = &heard;
    const size_t before = NimUIWindowList::CountWindows();
    loop.Run();
    // A dialog that Escape closed may already be deleted here.
    EXPECT_EQ(c.hits, heard) << c.key;
    if (c.closed) {
      EXPECT_TRUE(WaitUntil([&] { return NimUIWindowList::CountWindows() == before - 1; })) << c.key;
    } else {
      EXPECT_TRUE(dialog->IsVisible());
      dialog->ok->RemoveListener(&ender);
      if (dialog->cancel != nullptr) dialog->cancel->RemoveListener(&ender);
      delete dialog;
    }
    Pump();
  }
}
// A pane above a list, as a view that removes the selected rows on Delete is.
class KeyRecorder : public NimUIPaneContaining {
 public:
  KeyRecorder(NimUIPane* superPane, const NimUIRect& frame) : NimUIPaneContaining(superPane, frame) {}
  bool HandleKey(const NimUIKeyRecord& key) override {
    keys.push_back(key.keyCode);
    return key.keyCode == 46;
  }
  std::vector<uint32_t> keys;
};

TEST_F(PGtkDialogKeysTest, DeleteInAListGoesUpItsCommandChainWithTheSelectionKept) {
  auto* window = new NimUIWindow(0x1002, FourCharCode("list"));
  window->SetContentSize(300, 200);
  window->MoveTo(NimUIPoint{100.0, 100.0});
  auto* holder = new KeyRecorder(window->GetRootPane(), NimUIRect{0, 0, 200, 300});
  NimUIStringListModel model;
  WindowGone gone{window};
  NimUIPaneListView* list = MakeList(holder, model);
  holder->Show();
  list->Show();
  ASSERT_TRUE(ChooseSecondRow(window, list));
  Type(GDK_KEY_Delete);
  ASSERT_TRUE(WaitUntil([&] { return !holder->keys.empty(); }));
  EXPECT_EQ(46u, holder->keys.back());
  EXPECT_TRUE(list->GetSelection()->IsSelected(1));
}

// A window of figures with OK alone names no default button: Enter from anywhere in it is OK's,
// a field's included; a dialog of two buttons and no default leaves Enter unanswered, and so does
// the program's main kind of window. Where Enter must go unanswered the focus is on the field,
// since a push button that holds the focus takes Enter itself.
TEST_F(PGtkDialogKeysTest, EnterPressesTheOnlyButtonOfADialogThatNamesNoDefault) {
  struct Case {
    uint32_t attributes;
    bool secondButton;
    bool withField;
    bool hit;
  };
  const Case cases[] = {
      {0x1102, false, false, true},
      {0x1102, false, true, true},
      {0x1102, true, true, false},
      {0x1001, false, true, false},
  };
  for (const Case& c : cases) {
    auto* window = new NimUIWindow(c.attributes, FourCharCode("figs"));
    window->SetContentSize(300, 160);
    window->MoveTo(NimUIPoint{120.0, 120.0});
    NimUIPane* root = window->GetRootPane();
    auto* text = new NimUIPaneStaticText(root, 0, u"Files processed: 3", 0);
    text->SetFrame(NimUIRect{10, 10, 30, 200});
    text->Show();
    NimUIPaneDataEntry* field = nullptr;
    if (c.withField) {
      field = new NimUIPaneDataEntry(root, FourCharCode("name"));
      field->SetFrame(NimUIRect{40, 10, 66, 200});
      field->Show();
    }
    std::vector<std::string> hits;
    struct Recorder : NimSys::Listener {
      std::vector<std::string>* hits;
      const char* name;
      bool ListenToMessage(NimSys::Broadcaster*, uint32_t message, NimSys::BroadcastParameter*) override {
        if (message == FourCharCode("phit")) hits->push_back(name);
        return true;
      }
    } ok, other;
    ok.hits = &hits;
    ok.name = "OK";
    other.hits = &hits;
    other.name = "Other";
    auto* okButton = new NimUIPaneButton(root, 0, u"OK");
    okButton->SetFrame(NimUIRect{110, 180, 140, 280});
    okButton->AddListener(&ok);
    okButton->Show();
    if (c.secondButton) {
      auto* button = new NimUIPaneButton(root, 0, u"Other");
      button->SetFrame(NimUIRect{110, 60, 140, 160});
      button->AddListener(&other);
      button->Show();
    }
    WindowGone gone{window};
    ASSERT_TRUE(ShowAndWait(window));
    window->Select();
    ASSERT_TRUE(WaitUntil([&] { return window->IsActive(); }));
    if (field != nullptr) {
      field->TakeFocus();
      ASSERT_TRUE(WaitUntil([&] { return Focused() == field; }));
    }
    Type(GDK_KEY_Return);
    if (c.hit) {
      EXPECT_TRUE(WaitUntil([&] { return !hits.empty(); })) << c.attributes << " " << c.withField;
      EXPECT_EQ(std::vector<std::string>{"OK"}, hits);
    } else {
      Pump();
      EXPECT_TRUE(hits.empty()) << c.attributes << " " << c.secondButton;
    }
  }
}

// Enter on a list's chosen row reports the double-click on that row, as the mouse would, and the
// selection stays; in a dialog with a default button Enter is the button's, and no double-click
// is reported.
TEST_F(PGtkDialogKeysTest, EnterOnAListRowIsItsDoubleClickWhereNoDefaultButtonTakesIt) {
  for (const bool withDefault : {false, true}) {
    auto* window = new NimUIWindow(withDefault ? 0x1102 : 0x1002, FourCharCode("list"));
    window->SetContentSize(300, 240);
    window->MoveTo(NimUIPoint{100.0, 100.0});
    NimUIStringListModel model;
    WindowGone gone{window};
    NimUIPaneListView* list = MakeList(window->GetRootPane(), model);
    std::vector<std::string> heard;
    struct Recorder : NimSys::Listener {
      NimUIPaneListView* list;
      std::vector<std::string>* heard;
      bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                           NimSys::BroadcastParameter* parameter) override {
        auto* click = dynamic_cast<NimUIPane::BroadcastClickActionParameters*>(parameter);
        if (message == FourCharCode("pclc") && click != nullptr && click->clickCount == 2 &&
            sender == static_cast<NimSys::Broadcaster*>(list)) {
          heard->push_back("double-click on row " +
                           std::to_string(list->RowAtPoint(NimUIPoint{click->v, click->h}, true)));
        } else if (message == FourCharCode("phit")) {
          heard->push_back("OK");
        }
        return true;
      }
    } recorder;
    recorder.list = list;
    recorder.heard = &heard;
    list->AddListener(&recorder);
    if (withDefault) {
      auto* ok = new NimUIPaneButton(window->GetRootPane(), FourCharCode("ok  "), u"OK");
      ok->SetFrame(NimUIRect{200, 180, 230, 280});
      ok->AddListener(&recorder);
      ok->Show();
      window->SetDefaultButton(ok->GetPaneID());
    }
    list->Show();
    ASSERT_TRUE(ChooseSecondRow(window, list));
    heard.clear();
    Type(GDK_KEY_Return);
    const std::vector<std::string> expected{withDefault ? "OK" : "double-click on row 1"};
    EXPECT_TRUE(WaitUntil([&] { return !heard.empty(); })) << withDefault;
    Pump();
    EXPECT_EQ(expected, heard);
    EXPECT_TRUE(list->GetSelection()->IsSelected(1));
    list->RemoveListener(&recorder);
  }
}

// What the links opened, instead of the desktop's handler.
std::vector<std::u16string> gOpened;

// A link stands in the Tab chain where it stands in the window, after the controls above it and
// before those below, and shows a ring while it holds the keyboard; Enter and Space open it as a
// click does (the default button takes no Enter from it), and its hit is heard as a click's.
TEST_F(PGtkDialogKeysTest, TabReachesALinkWhereItStandsAndEnterAndSpaceOpenIt) {
  gOpened.clear();
  PGtkPaneHyperlinkImp::SetOpener([](const std::u16string& target) { gOpened.push_back(target); });
  struct OpenerBack {
    ~OpenerBack() { PGtkPaneHyperlinkImp::SetOpener(nullptr); }
  } back;
  auto* dialog = new Dialog();
  WindowGone gone{dialog};
  auto* link = new NimUIPaneHyperlink(dialog->GetRootPane(), FourCharCode("link"), u"support@example.invalid",
                                      u"mailto:support@example.invalid");
  link->SetFrame(NimUIRect{84, 10, 104, 200});
  link->Show();
  int hits = 0;
  struct Recorder : NimSys::Listener {
    int* hits;
    bool ListenToMessage(NimSys::Broadcaster*, uint32_t message, NimSys::BroadcastParameter*) override {
      if (message == FourCharCode("phit")) ++*hits;
      return true;
    }
  } recorder;
  recorder.hits = &hits;
  link->AddListener(&recorder);
  ASSERT_TRUE(ShowActive(dialog));
  GtkWidget* widget = WidgetOf(link);
  // The link's part of what the screen shows, as the display's pixels.
  const int scale = gtk_widget_get_scale_factor(widget);
  const auto linkPixels = [&] {
    std::vector<uint32_t> pixels;
    cairo_surface_t* shot = Screenshot(dialog);
    if (shot == nullptr) return pixels;
    const NimUIRect& frame = link->GetFrame();
    for (int y = frame.top * scale; y < frame.bottom * scale; ++y) {
      for (int x = frame.left * scale; x < frame.right * scale; ++x) pixels.push_back(PixelAt(shot, x, y));
    }
    cairo_surface_destroy(shot);
    return pixels;
  };
  dialog->popup->TakeFocus();
  ASSERT_TRUE(WaitUntil([&] { return Focused() == dialog->popup; }));
  const std::vector<uint32_t> unfocused = linkPixels();
  ASSERT_FALSE(unfocused.empty());

  Type(GDK_KEY_Tab);
  ASSERT_TRUE(WaitUntil([&] { return Focused() == link && PGtkPaneImp::FromPane(link)->HasFocus(); }))
      << "focus on " << (Focused() != nullptr ? Focused()->GetPaneKind() : 0u);
  EXPECT_TRUE(gtk_widget_has_visible_focus(widget));
  EXPECT_TRUE(WaitUntil([&] {
    const std::vector<uint32_t> now = linkPixels();
    return !now.empty() && now != unfocused;
  })) << "no focus ring shows";

  int expectedHits = 0;
  for (guint key : {GDK_KEY_Return, GDK_KEY_space, GDK_KEY_KP_Enter}) {
    ++expectedHits;
    Type(key);
    EXPECT_TRUE(WaitUntil([&] { return gOpened.size() == static_cast<size_t>(expectedHits); }))
        << key << " opened " << gOpened.size();
    EXPECT_EQ(expectedHits, hits) << key;
  }
  for (const std::u16string& target : gOpened) EXPECT_EQ(u"mailto:support@example.invalid", target);
  EXPECT_TRUE(dialog->hits.empty()) << dialog->hits.front();
  EXPECT_EQ(Focused(), link);

  // On from the link to the buttons below it, and back.
  Type(GDK_KEY_Tab);
  ASSERT_TRUE(WaitUntil([&] { return Focused() == dialog->next; }));
  Type(GDK_KEY_Tab, GDK_KEY_Shift_L);
  ASSERT_TRUE(WaitUntil([&] { return Focused() == link; }));
  EXPECT_EQ(3u, gOpened.size());
  link->RemoveListener(&recorder);
}

// A window whose first control is a link opens with the keyboard on its default button, so that
// Enter answers the window instead of opening the link.
TEST_F(PGtkDialogKeysTest, AWindowThatBeginsWithALinkOpensOnItsDefaultButton) {
  auto* window = new NimUIWindow(0x308, FourCharCode("dlog"));
  window->SetContentSize(300, 120);
  window->MoveTo(NimUIPoint{120.0, 120.0});
  WindowGone gone{window};
  auto* link = new NimUIPaneHyperlink(window->GetRootPane(), 0, u"www.example.invalid", u"https://www.example.invalid/");
  link->SetFrame(NimUIRect{10, 10, 30, 200});
  link->Show();
  auto* ok = new NimUIPaneButton(window->GetRootPane(), FourCharCode("ok  "), u"OK");
  ok->SetFrame(NimUIRect{70, 190, 100, 290});
  ok->Show();
  window->SetDefaultButton(ok->GetPaneID());
  ASSERT_TRUE(ShowAndWait(window));
  window->Select();
  EXPECT_TRUE(WaitUntil([&] { return window->IsActive() && Focused() == ok; }))
      << "focus on " << (Focused() != nullptr ? Focused()->GetPaneKind() : 0u);
}

// A tab row holds the first focus and is reached by Tab and Shift+Tab; Left and Right pick the tab
// beside (no further than the ends), Ctrl+Page Down and Ctrl+Page Up the next and previous tab
// round the row, from the row or from a control on the page; each pick is reported as the user's.
TEST_F(PGtkDialogKeysTest, ATabRowTakesTheFocusAndSwitchesByKeys) {
  auto* window = new NimUIWindow(0x1102, FourCharCode("abou"));
  window->SetContentSize(360, 240);
  window->MoveTo(NimUIPoint{100.0, 100.0});
  auto* tabs = new NimUIPaneTabs(window->GetRootPane(), FourCharCode("tabs"));
  tabs->SetFrame(NimUIRect{10, 10, 180, 350});
  std::vector<NimUIPane*> onPages;
  for (const char16_t* title : {u"About", u"Copyrights", u"Support Info"}) {
    NimUIPaneContaining* page = tabs->AddTab(title);
    auto* button = new NimUIPaneButton(page, 0, u"Copy");
    button->SetFrame(NimUIRect{20, 20, 50, 120});
    button->Show();
    onPages.push_back(button);
  }
  NimUIPane* onPage = onPages.front();
  tabs->Show();
  auto* ok = new NimUIPaneButton(window->GetRootPane(), FourCharCode("ok  "), u"OK");
  ok->SetFrame(NimUIRect{195, 250, 225, 350});
  ok->Show();
  window->SetDefaultButton(ok->GetPaneID());
  WindowGone gone{window};
  int picks = 0;
  struct Recorder : NimSys::Listener {
    int* picks;
    bool ListenToMessage(NimSys::Broadcaster*, uint32_t message, NimSys::BroadcastParameter*) override {
      if (message == FourCharCode("pvlu")) ++*picks;
      return true;
    }
  } recorder;
  recorder.picks = &picks;
  tabs->AddListener(&recorder);
  ASSERT_TRUE(ShowAndWait(window));
  window->Select();
  ASSERT_TRUE(WaitUntil([&] { return window->IsActive(); }));
  // The window opens with the keyboard on the tab row, its first control; Tab comes round to it
  // from OK, and Shift+Tab back to it from the page.
  ASSERT_TRUE(WaitUntil([&] { return Focused() == tabs; }))
      << "focus on " << (Focused() != nullptr ? Focused()->GetPaneKind() : 0u);
  EXPECT_TRUE(PGtkPaneImp::FromPane(tabs)->HasFocus());
  for (const auto& step : {std::make_pair(static_cast<NimUIPane*>(ok), 0u),
                           std::make_pair(static_cast<NimUIPane*>(onPage), static_cast<guint>(GDK_KEY_Shift_L))}) {
    step.first->TakeFocus();
    ASSERT_TRUE(WaitUntil([&] { return Focused() == step.first && PGtkPaneImp::FromPane(step.first)->HasFocus(); }));
    Type(GDK_KEY_Tab, step.second);
    ASSERT_TRUE(WaitUntil([&] { return Focused() == tabs; }))
        << step.second << ": focus on " << (Focused() != nullptr ? Focused()->GetPaneKind() : 0u);
    EXPECT_TRUE(PGtkPaneImp::FromPane(tabs)->HasFocus());
  }
  struct Step {
    guint key;
    guint modifier;
    int32_t tab;
  };
  const Step steps[] = {
      {GDK_KEY_Right, 0, 1},
      {GDK_KEY_Right, 0, 2},
      {GDK_KEY_Right, 0, 2},
      {GDK_KEY_Left, 0, 1},
      {GDK_KEY_Page_Down, GDK_KEY_Control_L, 2},
      {GDK_KEY_Page_Down, GDK_KEY_Control_L, 0},
      {GDK_KEY_Page_Up, GDK_KEY_Control_L, 2},
  };
  int expectedPicks = 0;
  int32_t shown = 0;
  for (const Step& step : steps) {
    if (step.tab != shown) ++expectedPicks;
    shown = step.tab;
    Type(step.key, step.modifier);
    EXPECT_TRUE(WaitUntil([&] { return tabs->GetSelectedIndex() == step.tab && picks == expectedPicks; }))
        << step.key << " shows " << tabs->GetSelectedIndex() << ", picks " << picks;
    EXPECT_TRUE(tabs->GetPage(step.tab)->IsVisible());
    EXPECT_EQ(step.tab, tabs->GetTabsImp()->GetSelectedTab());
  }
  // From a control on the shown page: the keyboard goes on to the control of each page shown, so
  // that the keys go on turning the pages.
  tabs->SelectTab(0);
  onPage->TakeFocus();
  ASSERT_TRUE(WaitUntil([&] { return Focused() == onPage; }));
  for (const int32_t tab : {1, 2}) {
    Type(GDK_KEY_Page_Down, GDK_KEY_Control_L);
    EXPECT_TRUE(WaitUntil([&] { return tabs->GetSelectedIndex() == tab; })) << tabs->GetSelectedIndex();
    EXPECT_EQ(tab, tabs->GetTabsImp()->GetSelectedTab());
    ASSERT_TRUE(WaitUntil([&] { return Focused() == onPages[static_cast<size_t>(tab)]; }))
        << "focus on " << (Focused() != nullptr ? Focused()->GetPaneKind() : 0u);
  }
  tabs->RemoveListener(&recorder);
}
}  // namespace
