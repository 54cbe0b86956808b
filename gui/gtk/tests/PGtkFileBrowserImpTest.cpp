/*
 * Runs the GTK file chooser as a user would and checks what it answers, then checks the name
 * filters and the standard cursors without a chooser. A chooser test first starts a timer with
 * PlayUser and then calls ShowChooser, which returns only when the chooser has been answered; the
 * timer fires inside that call and presses the buttons. The order matters, since the test itself
 * can do nothing more once the call has begun. The acts capture locals of the test by reference
 * and leave their findings there.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "gui/gtk/PGtkCursorImp.h"
#include "gui/gtk/PGtkFileBrowserImp.h"
#include "gui/gtk/PGtkText.h"
#include "gui/gtk/testing/PGtkTestFixture.h"
#include "testing/TempFolder.h"

namespace {
// Shows the chooser directly, as the browser's Run does once it built the request.
class ChooserProbe : public PGtkFileBrowserImp {
 public:
  ChooserProbe() : PGtkFileBrowserImp(nullptr) {}
  using PGtkFileBrowserImp::ShowChooser;
};

// Plays the user: acts on the chooser each time it is checked while it is shown (the chooser reads
// its folder in the background, so an act may have to wait for it), until the chooser is gone.
struct User {
  std::function<void(GtkFileChooser*)> act;
  // Null until a chooser was met; after that, no shown chooser means that it was closed, not that
  // it has yet to open.
  GtkFileChooser* seen = nullptr;
};

void PlayUser(std::function<void(GtkFileChooser*)> act) {
  auto* user = new User{std::move(act)};
  // The timer source owns the User: the destroy function deletes it once the callback returns
  // G_SOURCE_REMOVE, so no path in the callback may delete it.
  g_timeout_add_full(
      G_PRIORITY_DEFAULT, 50,
      [](gpointer data) -> gboolean {
        auto* user = static_cast<User*>(data);
        GtkFileChooser* chooser = PGtkFileBrowserImp::GetShownChooser();
        if (chooser == nullptr) return user->seen != nullptr ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
        // A user plays through one chooser only.
        if (user->seen != nullptr && chooser != user->seen) return G_SOURCE_REMOVE;
        user->seen = chooser;
        // Runs again every 50 ms until the chooser is gone, so an act must bear being repeated.
        user->act(chooser);
        return G_SOURCE_CONTINUE;
      },
      user, [](gpointer data) { delete static_cast<User*>(data); });
}

// Presses the chooser's button that gives the response, as the user would.
void Press(GtkFileChooser* chooser, gint response) {
  GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(chooser), response);
  if (button != nullptr) gtk_button_clicked(GTK_BUTTON(button));
}

class PGtkFileBrowserImpTest : public PGtkTestFixture {
 protected:
  TempFolder mFolder{"qx-gtk-chooser"};
};

TEST_F(PGtkFileBrowserImpTest, ASaveChooserAnswersTheTypedNameInItsFolderAndTheChosenType) {
  NimUIFileBrowserImp::Request request;
  request.kind = NimUIFileBrowserImp::kSaveFile;
  request.title = u"Save the report";
  request.initialFolder = PGtkText::FromUtf8(mFolder.Path());
  request.initialName = u"draft";
  request.types = {{u"Comma separated (*.csv)", u"*.csv"}, {u"Text (*.txt; *.log)", u"*.txt;*.log"}};
  // Counts from 0, so this is the text type; the user leaves it alone and typeIndex must come back
  // as 1.
  request.initialType = 1;
  std::string shownName;
  PlayUser([&](GtkFileChooser* chooser) {
    // Only the first check reads the proposed name and types another one. A null name is stored as
    // "?", which ends this step too and then fails the comparison with "draft".
    if (shownName.empty()) {
      gchar* name = gtk_file_chooser_get_current_name(chooser);
      shownName = name != nullptr ? name : "?";
      g_free(name);
      gtk_file_chooser_set_current_name(chooser, "report");
    }
    Press(chooser, GTK_RESPONSE_ACCEPT);
  });
  ChooserProbe probe;
  const NimUIFileBrowserImp::Answer answer = probe.ShowChooser(request);
  EXPECT_EQ("draft", shownName);
  ASSERT_TRUE(answer.confirmed);
  ASSERT_EQ(1u, answer.paths.size());
  // The typed name comes back as it is: the text type is chosen, yet no ".txt" is added to
  // "report".
  EXPECT_EQ(PGtkText::FromUtf8(mFolder.File("report")), answer.paths[0]);
  EXPECT_EQ(1, answer.typeIndex);
  EXPECT_EQ(nullptr, PGtkFileBrowserImp::GetShownChooser());
}

TEST_F(PGtkFileBrowserImpTest, AMultipleSelectionAnswersEveryChosenFileAndACancelNothing) {
  for (const char* name : {"a.pdf", "b.pdf", "c.pdf"}) std::ofstream(mFolder.File(name)) << "x";
  NimUIFileBrowserImp::Request request;
  request.kind = NimUIFileBrowserImp::kOpenFiles;
  request.multipleSelection = true;
  request.initialFolder = PGtkText::FromUtf8(mFolder.Path());
  // Counts the checks with the chooser shown. Five pass unused, so at 50 ms apart the selection
  // starts about 250 ms after the first.
  int checks = 0;
  PlayUser([&](GtkFileChooser* chooser) {
    // Selecting all before the chooser has read the folder only earns GTK's complaints.
    if (++checks < 6) return;
    gtk_file_chooser_select_all(chooser);
    GSList* chosen = gtk_file_chooser_get_filenames(chooser);
    const guint count = g_slist_length(chosen);
    g_slist_free_full(chosen, g_free);
    if (count == 3) Press(chooser, GTK_RESPONSE_ACCEPT);
  });
  ChooserProbe probe;
  NimUIFileBrowserImp::Answer answer = probe.ShowChooser(request);
  ASSERT_TRUE(answer.confirmed);
  ASSERT_EQ(3u, answer.paths.size());
  EXPECT_EQ(PGtkText::FromUtf8(mFolder.File("b.pdf")), answer.paths[1]);

  // A second play with a User of its own. If the first timer has not yet noticed that its chooser
  // is gone, it ends when it meets a different one.
  PlayUser([](GtkFileChooser* chooser) { Press(chooser, GTK_RESPONSE_CANCEL); });
  answer = probe.ShowChooser(request);
  EXPECT_FALSE(answer.confirmed);
  EXPECT_TRUE(answer.paths.empty());
}

TEST_F(PGtkFileBrowserImpTest, AnOpenChooserWithoutAStartFolderOpensInAFolder) {
  // GTK would open such a chooser on its recently used files, where a key the user types reaches
  // a widget that is not realized (a GTK critical): it starts in a folder, where a chosen file
  // is answered.
  const std::string file = mFolder.File("chosen.pdf");
  std::ofstream(file) << "x";
  NimUIFileBrowserImp::Request request;
  request.kind = NimUIFileBrowserImp::kOpenFiles;
  // "?" means not read yet. A chooser without a folder gives null, which is stored as an empty
  // string and rejected after the run.
  std::string folder = "?";
  int checks = 0;
  PlayUser([&](GtkFileChooser* chooser) {
    // The chooser reads its folder in the background first.
    if (++checks < 6) return;
    if (folder == "?") {
      gchar* current = gtk_file_chooser_get_current_folder(chooser);
      folder = current != nullptr ? current : "";
      g_free(current);
      gtk_file_chooser_set_filename(chooser, file.c_str());
      return;
    }
    Press(chooser, GTK_RESPONSE_ACCEPT);
  });
  ChooserProbe probe;
  const NimUIFileBrowserImp::Answer answer = probe.ShowChooser(request);
  EXPECT_FALSE(folder.empty()) << "the chooser shows no folder";
  ASSERT_TRUE(answer.confirmed);
  ASSERT_EQ(1u, answer.paths.size());
  EXPECT_EQ(PGtkText::FromUtf8(file), answer.paths[0]);
}

TEST_F(PGtkFileBrowserImpTest, AllFilesTakesEveryNameAndExtensionsMatchInEitherCase) {
  struct Case {
    const char16_t* patterns;
    const char* name;
    bool shown;
  };
  // The patterns are split at semicolons, with or without a space after them. "*.*" takes README
  // although it has no dot, "*.pdf" must match up to the end and so refuses "report.pdfx", and
  // case is ignored beyond ASCII too: "Ü*.chf" takes "über.chf".
  const Case cases[] = {
      {u"*.*", "README", true},         {u"*.*", "report.pdf", true},     {u"*", ".hidden", true},
      {u"*.pdf", "REPORT.PDF", true},   {u"*.pdf", "Report.Pdf", true},   {u"*.pdf", "report.pdfx", false},
      {u"*.pdf", "README", false},      {u"*.txt; *.LOG", "run.log", true}, {u"*.chf", "Über.CHF", true},
      {u"Ü*.chf", "über.chf", true},    {u"*.txt;*.log", "run.csv", false},
  };
  for (const Case& c : cases) {
    GtkFileFilter* filter = g_object_ref_sink(PGtkFileBrowserImp::MakeFilter(u"Files", c.patterns));
    GtkFileFilterInfo info{};
    info.contains = static_cast<GtkFileFilterFlags>(GTK_FILE_FILTER_DISPLAY_NAME | GTK_FILE_FILTER_FILENAME);
    const std::string path = "/tmp/" + std::string(c.name);
    info.filename = path.c_str();
    info.display_name = c.name;
    EXPECT_EQ(c.shown, gtk_file_filter_filter(filter, &info) != FALSE) << c.name << " with " << PGtkText::ToUtf8(c.patterns);
    g_object_unref(filter);
  }
}

TEST_F(PGtkFileBrowserImpTest, StandardCursorsFollowTheirNumbersAndApplyToTheTargetWindow) {
  struct Case {
    int32_t number;
    const char* name;
  };
  const Case cases[] = {{5, "text"},  {6, "crosshair"},  {8, "pointer"},    {9, "pointer"}, {10, "pointer"},
                        {11, "wait"}, {12, "ew-resize"}, {13, "ns-resize"}, {4, "default"}, {1, "default"}};
  for (const Case& c : cases) EXPECT_STREQ(c.name, PGtkCursorImp::StandardName(c.number)) << c.number;

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_widget_show(window);
  Pump();
  PGtkCursorImp hand;
  hand.LoadStandard(9);
  ASSERT_NE(nullptr, hand.GetCursor());
  // The target is static and would outlast the window, so it is cleared before the window is
  // destroyed. The cursor stays set on the window after that, which is what the next checks read.
  PGtkCursorImp::SetTarget(gtk_widget_get_window(window));
  hand.Apply();
  PGtkCursorImp::SetTarget(nullptr);
  EXPECT_EQ(hand.GetCursor(), gdk_window_get_cursor(gtk_widget_get_window(window)));
  EXPECT_EQ(hand.GetCursor(), PGtkCursorImp::GetApplied());
  gtk_widget_destroy(window);
}
}  // namespace
