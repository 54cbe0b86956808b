/*
 * Checks the GTK side of the text panes: the one-line entry, static text, the multi-line editor
 * and the hyperlink, along with the RTF decoder the editor loads through. The pane tests show a
 * pane in a window, drive it through its Imp object or by simulated clicks and keys, and compare
 * the native widget's state with the codes a MessageLog collects, where "vale" marks a changed
 * text and "phit" a hit link. A log keeps growing until it is cleared, so the order of clearing,
 * acting and reading matters. Link tests hold a RecordedOpens, which takes the place of the real
 * opener while it lives.
 */
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/control/NimUIPaneEditText.h"
#include "gui/control/NimUIPaneHyperlink.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/gtk/controls/PGtkPaneDataEntryImp.h"
#include "gui/gtk/controls/PGtkPaneEditTextImp.h"
#include "gui/gtk/controls/PGtkPaneHyperlinkImp.h"
#include "gui/gtk/controls/PGtkPaneStaticTextImp.h"
#include "gui/gtk/controls/PGtkRichText.h"
#include "gui/gtk/PGtkText.h"
#include "gui/gtk/controls/tests/ControlTestSupport.h"
#include "sysframework/file/NoxFileSpec.h"
#include "testing/TempFolder.h"
#include "testing/TextFiles.h"

namespace {
using TextImpTest = ControlTest;

// What links opened while it stands: the desktop is never asked, so a test starts no browser.
class RecordedOpens {
 public:
  // The list outlives the object, so it is emptied first; otherwise a link opened in an earlier
  // test would count in this one. There is one list and one opener for the whole process, so only
  // one of these may stand at a time.
  RecordedOpens() {
    Opened().clear();
    PGtkPaneHyperlinkImp::SetOpener([](const std::u16string& target) { Opened().push_back(target); });
  }
  ~RecordedOpens() { PGtkPaneHyperlinkImp::SetOpener(nullptr); }
  // A copy's destructor would take the opener away while the first object still counts on it.
  RecordedOpens(const RecordedOpens&) = delete;
  RecordedOpens& operator=(const RecordedOpens&) = delete;
  // A function's static and not a member, so the opener can reach the list without capturing the
  // object.
  static std::vector<std::u16string>& Opened() {
    static std::vector<std::u16string> opened;
    return opened;
  }
};

// The words and the target differ, so a test can tell which of the two a name or an opened link
// came from.
NimUIPaneHyperlink* NewLink(NimUIWindow* window) {
  auto* link = new NimUIPaneHyperlink(window->GetRootPane(), 0u, u"quarrix.example", u"https://quarrix.example/");
  link->SetFrame(NimUIRect{20, 20, 40, 200});
  return link;
}

TEST_F(TextImpTest, DataEntryReportsTypingButNotProgramTextAndKeepsTabReturnEscapeOut) {
  NimUIWindow* window = MakeWindow();
  auto* entry = new NimUIPaneDataEntry(window->GetRootPane(), 0u);
  entry->SetFrame(NimUIRect{20, 20, 50, 220});
  ASSERT_TRUE(ShowPane(window, entry));
  GtkWidget* widget = WidgetOf(entry);
  MessageLog log(entry);

  // Text set by the program must stay unreported; only typing counts as a change by the user.
  entry->GetImp()->SetText(u"job");
  EXPECT_EQ("", log.Text());
  ClickWidget(widget);
  ASSERT_TRUE(WaitUntil([&] { return gtk_widget_has_focus(widget) != FALSE; }));
  auto* imp = dynamic_cast<PGtkPaneDataEntryImp*>(entry->GetImp());
  // The click may have put the caret anywhere, so it is set behind the three letters of "job"; the
  // typed "s" then has to make "jobs". The log is cleared after that, to drop whatever the click
  // and the focus reported.
  imp->SetSelection(3, 3);
  log.Clear();
  TypeKey(GDK_KEY_s);
  std::u16string text;
  // A loaded display may deliver the key after the helper's round trip.
  EXPECT_TRUE(WaitUntil([&] {
    imp->GetText(&text);
    return text == u"jobs" && !log.Text().empty();
  }));
  EXPECT_EQ(u"jobs", text);
  EXPECT_EQ("vale", log.Text());

  log.Clear();
  // These three belong to the window around the field: they may neither alter the text nor move
  // the focus away. Other codes may turn up in the log, so only "vale" is ruled out below.
  for (guint key : {GDK_KEY_Tab, GDK_KEY_Return, GDK_KEY_Escape}) TypeKey(key);
  imp->GetText(&text);
  EXPECT_EQ(u"jobs", text);
  EXPECT_TRUE(gtk_widget_has_focus(widget));
  EXPECT_EQ(std::string::npos, log.Text().find("vale")) << log.Text();

  imp->SetFontWeight(1);
  PangoAttrList* attributes = gtk_entry_get_attributes(GTK_ENTRY(widget));
  ASSERT_NE(nullptr, attributes);
  // A fresh iterator stands on the first stretch of the text. The attribute it hands out stays the
  // list's own; only the iterator has to be destroyed.
  PangoAttrIterator* iterator = pango_attr_list_get_iterator(attributes);
  auto* weight = reinterpret_cast<PangoAttrInt*>(pango_attr_iterator_get(iterator, PANGO_ATTR_WEIGHT));
  ASSERT_NE(nullptr, weight);
  EXPECT_EQ(PANGO_WEIGHT_BOLD, weight->value);
  pango_attr_iterator_destroy(iterator);

  // An end of -1 means the end of the text, so it reads back as 4, the length of "jobs".
  imp->SetSelection(1, -1);
  int32_t start = 0;
  int32_t end = 0;
  imp->GetSelection(&start, &end);
  EXPECT_EQ(1, start);
  EXPECT_EQ(4, end);
}

TEST_F(TextImpTest, PasswordFieldHidesItsCharacters) {
  NimUIWindow* window = MakeWindow();
  // The third argument turns the entry into a password field.
  auto* entry = new NimUIPaneDataEntry(window->GetRootPane(), 0u, true);
  entry->SetFrame(NimUIRect{20, 20, 50, 220});
  ASSERT_TRUE(ShowPane(window, entry));
  EXPECT_FALSE(gtk_entry_get_visibility(GTK_ENTRY(WidgetOf(entry))));
}

// Where the label's text starts, down from the top of its window.
int LabelTextTop(GtkWidget* label) {
  int x = 0;
  int y = 0;
  // Measured from the toplevel window, as the field's text line is in the test below, so the two
  // can be compared directly.
  gtk_widget_translate_coordinates(label, gtk_widget_get_toplevel(label), 0, 0, &x, &y);
  int width = 0;
  int height = 0;
  pango_layout_get_pixel_size(gtk_label_get_layout(GTK_LABEL(label)), &width, &height);
  // The height left over is shared out by the label's vertical alignment: 45 pixels for a text of
  // 17 leave 28, and an alignment of 0.5 puts the text 14 down. The fraction is cut off.
  const int room = gtk_widget_get_allocated_height(label) - height;
  return y + static_cast<int>(room * gtk_label_get_yalign(GTK_LABEL(label)));
}

TEST_F(TextImpTest, AOneLineCaptionStandsOnTheTextLineOfTheFieldBesideItAndLongerTextsStartAtTheTop) {
  NimUIWindow* window = MakeWindow();
  auto* field = new NimUIPaneDataEntry(window->GetRootPane(), 0u);
  field->SetFrame(NimUIRect{20, 100, 50, 300});
  field->GetImp()->SetText(u"Generic Gray");
  ASSERT_TRUE(ShowPane(window, field));
  GtkWidget* entry = WidgetOf(field);
  // The height the widget really got is read back and made the frame's height, so the captions'
  // rows are measured against the real field and not against the 30 asked for at first.
  const int fieldHeight = gtk_widget_get_allocated_height(entry);
  field->SetFrame(NimUIRect{20, 100, 20 + fieldHeight, 300});
  // Captions as a form's layout places them: a row as high as the field, a column of two rows,
  // and a text of two lines in the same column.
  const std::pair<std::u16string, int32_t> captions[] = {
      {u"Gray:", fieldHeight}, {u"Source:", 2 * fieldHeight + 5}, {u"Source of\nthe colours:", 2 * fieldHeight + 5}};
  // With a field 34 high, the second and third captions would be 2 * 34 + 5 = 73 high. Each label
  // is deleted at the end of its round, because the next one takes the same corner.
  for (const auto& caption : captions) {
    SCOPED_TRACE(PGtkText::ToUtf8(caption.first));
    auto* label = new NimUIPaneStaticText(window->GetRootPane(), 0u);
    label->GetImp()->SetText(caption.first);
    label->SetFrame(NimUIRect{20, 10, 20 + caption.second, 90});
    ASSERT_TRUE(ShowPane(window, label));
    GtkWidget* native = WidgetOf(label);
    Pump();
    int x = 0;
    int fieldTop = 0;
    gtk_widget_translate_coordinates(entry, gtk_widget_get_toplevel(entry), 0, 0, &x, &fieldTop);
    GdkRectangle area;
    gtk_entry_get_text_area(GTK_ENTRY(entry), &area);
    int width = 0;
    int lineHeight = 0;
    pango_layout_get_pixel_size(gtk_entry_get_layout(GTK_ENTRY(entry)), &width, &lineHeight);
    // The line is centred in the entry's text area: with the field at 20, an area starting at 6
    // and 22 high, and a line of 17, the text starts at 20 + 6 + 2 = 28.
    const int fieldText = fieldTop + area.y + (area.height - lineHeight) / 2;
    if (caption.first.find(u'\n') == std::u16string::npos) {
      // Both tops are rounded down on their own, so they may differ by a pixel without being out
      // of line.
      EXPECT_LE(std::abs(LabelTextTop(native) - fieldText), 1) << LabelTextTop(native) << " beside " << fieldText;
    } else {
      // 20 is the top of the label's frame: a text of several lines gets no shift at all.
      EXPECT_EQ(20, LabelTextTop(native));
    }
    delete label;
  }
}

TEST_F(TextImpTest, StaticTextKeepsItsFullTextAndShortensOnlyWhatItShows) {
  NimUIWindow* window = MakeWindow();
  auto* label = new NimUIPaneStaticText(window->GetRootPane(), 0u);
  label->SetFrame(NimUIRect{20, 20, 40, 120});
  ASSERT_TRUE(ShowPane(window, label));
  auto* imp = dynamic_cast<PGtkPaneStaticTextImp*>(label->GetImp());
  GtkLabel* native = GTK_LABEL(WidgetOf(label));
  // Far too long for the label's 100 pixels, so every shortening mode has something to cut.
  const std::u16string path = u"/var/spool/quarrix/hotfolders/incoming/customer-a/very-long-job-name.pdf";
  imp->SetText(path);

  const std::pair<int32_t, PangoEllipsizeMode> modes[] = {
      {1, PANGO_ELLIPSIZE_MIDDLE}, {2, PANGO_ELLIPSIZE_END}, {0, PANGO_ELLIPSIZE_NONE}};
  for (const auto& mode : modes) {
    // The table ends on 0, so shortening is off again before the wrapping and measuring below.
    imp->SetTruncation(mode.first);
    EXPECT_EQ(mode.second, gtk_label_get_ellipsize(native));
    std::u16string text;
    imp->GetText(&text);
    EXPECT_EQ(path, text);
  }

  // Selectable text stays the same label, with the pane's input handling kept.
  imp->SetSelectable(true);
  EXPECT_TRUE(gtk_label_get_selectable(native));
  EXPECT_EQ(GTK_WIDGET(native), WidgetOf(label));
  imp->SetSelectable(false);

  imp->SetText(u"one two three four five six seven eight nine ten");
  imp->SetWordWrap(true);
  // Ten words need more lines at 60 pixels than at 600, which shows that the height is worked out
  // for the width asked about and not for the present frame.
  EXPECT_GT(imp->HeightForWidth(60), imp->HeightForWidth(600));
  NimUIRect best;
  imp->GetBestRect(&best);
  // Wrapped text has no width of its own to ask for, so it keeps the frame's and lets the height
  // follow.
  EXPECT_EQ(label->GetFrame().Width(), best.Width());
  imp->SetText(u"");
  imp->GetBestRect(&best);
  // An empty label still keeps a width of 1 and some height, so its best size never falls to
  // nothing.
  EXPECT_EQ(1, best.Width());
  EXPECT_GT(best.Height(), 0);
}

TEST_F(TextImpTest, EditTextReportsEveryChangeOnceAndNoneForTheSameText) {
  NimUIWindow* window = MakeWindow();
  auto* editor = new NimUIPaneEditText(window->GetRootPane(), 0u, true);
  editor->SetFrame(NimUIRect{20, 20, 200, 300});
  ASSERT_TRUE(ShowPane(window, editor));
  auto* imp = dynamic_cast<PGtkPaneEditTextImp*>(editor->GetImp());
  ASSERT_NE(nullptr, imp);
  // Starts from a value other than the expected one, so the check cannot pass unless the call has
  // filled it in.
  GtkPolicyType horizontal = GTK_POLICY_ALWAYS;
  gtk_scrolled_window_get_policy(GTK_SCROLLED_WINDOW(WidgetOf(editor)), &horizontal, nullptr);
  EXPECT_EQ(GTK_POLICY_NEVER, horizontal);

  MessageLog log(editor);
  // Unlike the one-line entry, the editor does report a text set by the program, but only if it
  // differs from the one it holds.
  imp->SetText(u"first line\nsecond");
  EXPECT_EQ("vale", log.Text());
  imp->SetText(u"first line\nsecond");
  EXPECT_EQ("vale", log.Text());
  imp->SetSelection(0, 5);
  // Five characters go out and three come in, yet only one further report may follow.
  imp->ReplaceSelection(u"1st");
  EXPECT_EQ("vale vale", log.Text());
  std::u16string text;
  imp->GetText(&text);
  EXPECT_EQ(u"1st line\nsecond", text);
  int32_t start = 0;
  int32_t end = 0;
  imp->GetSelection(&start, &end);
  // The caret ends up behind the inserted "1st", with nothing selected.
  EXPECT_EQ(3, start);
  EXPECT_EQ(3, end);
}

TEST_F(TextImpTest, EditTextLoadsRichTextAsItsTextAndIgnoresAMissingFile) {
  NimUIWindow* window = MakeWindow();
  auto* editor = new NimUIPaneEditText(window->GetRootPane(), 0u, false);
  editor->SetFrame(NimUIRect{20, 20, 200, 300});
  ASSERT_TRUE(ShowPane(window, editor));
  auto* imp = dynamic_cast<PGtkPaneEditTextImp*>(editor->GetImp());
  TempFolder folder("gtk-rtf");
  WriteFile(folder.File("licence.rtf"),
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\*\\generator Writer;}\\f0 Licen\\'e7e \\b terms\\b0\\par "
            "Caf\\u233?\\tab end}");
  imp->LoadRichTextFile(NimSys::NoxFileSpec(folder.File("licence.rtf").c_str()));
  std::u16string text;
  imp->GetText(&text);
  EXPECT_EQ(u"Licen\u00e7e terms\nCaf\u00e9\tend", text);
  // A file that cannot be found leaves the loaded text as it was, rather than emptying the editor.
  imp->LoadRichTextFile(NimSys::NoxFileSpec(folder.File("missing.rtf").c_str()));
  imp->GetText(&text);
  EXPECT_EQ(u"Licen\u00e7e terms\nCaf\u00e9\tend", text);
}

TEST(RichTextTest, DecodesEscapesAndSkipsTablesAndPictures) {
  const std::pair<const char*, const char*> cases[] = {
      {"{\\rtf1 a\\{b\\}c\\\\d}", "a{b}c\\d"},
      {"{\\rtf1{\\colortbl;\\red0\\green0\\blue0;}{\\info{\\title T}}x}", "x"},
      {"{\\rtf1\\uc1\\u8364?\\u-10179?\\u-8704? \\'80}", "\xE2\x82\xAC\xF0\x9F\x98\x80 \xE2\x82\xAC"},
      {"{\\rtf1 one\\line two{\\pict 0123abcd}three}", "one\ntwothree"},
      {"{\\rtf1\r\nsplit\r\nline}", "splitline"},
  };
  for (const auto& row : cases) EXPECT_EQ(row.second, PGtkRichText::ToPlainText(row.first)) << row.first;
}

TEST_F(TextImpTest, HyperlinkIsUnderlinedInTheLinkColourAndReportsAClick) {
  RecordedOpens opens;
  NimUIWindow* window = MakeWindow();
  NimUIPaneHyperlink* link = NewLink(window);
  ASSERT_TRUE(ShowPane(window, link));
  auto* imp = dynamic_cast<PGtkPaneHyperlinkImp*>(link->GetImp());
  ASSERT_NE(nullptr, imp);
  EXPECT_EQ(u"https://quarrix.example/", imp->GetTarget());
  PangoAttrList* attributes = gtk_label_get_attributes(imp->GetLabel());
  ASSERT_NE(nullptr, attributes);
  PangoAttrIterator* iterator = pango_attr_list_get_iterator(attributes);
  auto* underline = reinterpret_cast<PangoAttrInt*>(pango_attr_iterator_get(iterator, PANGO_ATTR_UNDERLINE));
  auto* color = reinterpret_cast<PangoAttrColor*>(pango_attr_iterator_get(iterator, PANGO_ATTR_FOREGROUND));
  ASSERT_NE(nullptr, underline);
  ASSERT_NE(nullptr, color);
  EXPECT_EQ(PANGO_UNDERLINE_SINGLE, underline->value);
  // Without a colour of its own: blue 192.
  EXPECT_EQ(0, color->color.red);
  EXPECT_EQ(0, color->color.green);
  // Pango's channels have 16 bits: times 257 stretches 0..255 exactly over 0..65535, so 192
  // becomes 49344.
  EXPECT_EQ(192 * 257, color->color.blue);
  pango_attr_iterator_destroy(iterator);

  MessageLog log(link);
  ClickWidget(WidgetOf(link), 10);
  EXPECT_TRUE(WaitUntil([&] { return log.Text().find("phit") != std::string::npos; })) << log.Text();
  // The whole list is compared, so a click that opened the target twice would fail too.
  EXPECT_EQ((std::vector<std::u16string>{u"https://quarrix.example/"}), opens.Opened());
}

// A screen reader meets a link as GTK's own link button: a link named by its words (read once, not
// again as a label inside it), focusable and focused as it is, whose one action opens it through
// the pane's hit as a click does; a disabled link's action opens nothing.
TEST_F(TextImpTest, AHyperlinkReadsAsALinkWhoseClickActionOpensIt) {
  RecordedOpens opens;
  NimUIWindow* window = MakeWindow();
  NimUIPaneHyperlink* link = NewLink(window);
  ASSERT_TRUE(ShowPane(window, link));
  GtkWidget* widget = WidgetOf(link);
  AtkObject* accessible = gtk_widget_get_accessible(widget);
  EXPECT_EQ(ATK_ROLE_LINK, atk_object_get_role(accessible));
  EXPECT_STREQ("quarrix.example", atk_object_get_name(accessible));
  EXPECT_EQ(0, atk_object_get_n_accessible_children(accessible));
  const auto hasState = [&](AtkStateType state) {
    // The state set comes with a reference of its own, which has to be dropped after each look.
    AtkStateSet* states = atk_object_ref_state_set(accessible);
    const bool has = atk_state_set_contains_state(states, state) != FALSE;
    g_object_unref(states);
    return has;
  };
  EXPECT_TRUE(hasState(ATK_STATE_FOCUSABLE));
  ASSERT_TRUE(FocusForKeys(widget));
  EXPECT_TRUE(WaitUntil([&] { return hasState(ATK_STATE_FOCUSED); }));
  // Takes the focus from the link again: the state has to follow the focus both ways, not merely
  // be set once.
  gtk_window_set_focus(GTK_WINDOW(gtk_widget_get_toplevel(widget)), nullptr);
  EXPECT_TRUE(WaitUntil([&] { return !hasState(ATK_STATE_FOCUSED); }));

  ASSERT_TRUE(ATK_IS_ACTION(accessible));
  AtkAction* action = ATK_ACTION(accessible);
  ASSERT_EQ(1, atk_action_get_n_actions(action));
  EXPECT_STREQ("click", atk_action_get_name(action, 0));
  MessageLog log(link);
  // The action does its work before it returns, so the opened link and the log are read at once,
  // without the wait a click needs.
  EXPECT_TRUE(atk_action_do_action(action, 0));
  EXPECT_EQ(std::vector<std::u16string>{u"https://quarrix.example/"}, opens.Opened());
  EXPECT_EQ("phit", log.Text());

  link->Disable();
  EXPECT_FALSE(atk_action_do_action(action, 0));
  // Still the one link from before, so the refused action added nothing.
  EXPECT_EQ(1u, opens.Opened().size());
}

// The About box's links were dark blue on the dark theme's dark grey (1.03:1).
TEST_F(TextImpTest, OnADarkThemeAHyperlinkTakesTheThemesReadableLinkColour) {
  // The user's desktop runs Adwaita's dark variant.
  GtkCssProvider* dark = gtk_css_provider_get_named("Adwaita", "dark");
  GdkScreen* screen = gdk_screen_get_default();
  // The provider applies to the whole screen, not just to this window, and stays until it is
  // removed below. It belongs to GTK and is not released here.
  gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(dark), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  NimUIWindow* window = MakeWindow();
  NimUIPaneHyperlink* link = NewLink(window);
  // The result is kept and asserted only after the theme is removed: an assertion that failed here
  // would leave the test at once, with the dark theme still on for those that follow.
  const bool shown = ShowPane(window, link);
  auto* imp = dynamic_cast<PGtkPaneHyperlinkImp*>(link->GetImp());
  imp->Redraw();
  PangoAttrIterator* iterator = pango_attr_list_get_iterator(gtk_label_get_attributes(imp->GetLabel()));
  // Copied by value, since the attribute belongs to the label's list.
  const PangoColor color =
      reinterpret_cast<PangoAttrColor*>(pango_attr_iterator_get(iterator, PANGO_ATTR_FOREGROUND))->color;
  pango_attr_iterator_destroy(iterator);
  GdkRGBA background{};
  // Has to be looked up while the dark provider is still in place.
  gtk_style_context_lookup_color(gtk_widget_get_style_context(GTK_WIDGET(imp->GetLabel())), "theme_bg_color",
                                 &background);
  gtk_style_context_remove_provider_for_screen(screen, GTK_STYLE_PROVIDER(dark));
  ASSERT_TRUE(shown);
  // Shows first that the dark theme took effect, without which the colour check would prove
  // nothing. The bound there is 3 * 65535 / 2 = 98302 over the three channels; the fixed blue
  // reaches only 49344 and would fail.
  EXPECT_LT(background.red, 0.4) << "the dark theme shows";
  // Lighter than the dark background by far: the dark blue's 0 of 255 in red and green is gone.
  EXPECT_GT(color.red + color.green + color.blue, 3 * 65535 / 2) << color.red << " " << color.green << " " << color.blue;
}
}  // namespace
