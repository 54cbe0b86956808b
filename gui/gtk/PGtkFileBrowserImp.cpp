#include "gui/gtk/PGtkFileBrowserImp.h"

#include <algorithm>

#include <string>
#include <vector>

#include "gui/core/NimUIApplication.h"
#include "gui/gtk/PGtkApplicationImp.h"
#include "gui/gtk/PGtkText.h"
#include "gui/gtk/PGtkWindowImp.h"

namespace {
GtkWidget* gShown = nullptr;

GtkWindow* ParentFor(NimUIWindow* owner) {
  PGtkWindowImp* imp = PGtkWindowImp::FromWindow(owner);
  if (imp == nullptr) {
    NimUIApplication* application = NimUIApplication::Get();
    auto* applicationImp = application != nullptr ? dynamic_cast<PGtkApplicationImp*>(application->GetImp()) : nullptr;
    imp = applicationImp != nullptr ? PGtkWindowImp::FromWindow(applicationImp->GetFrameWindow()) : nullptr;
  }
  return imp != nullptr ? imp->GetGtkWindow() : nullptr;
}

std::vector<std::string> SplitPatterns(const std::u16string& patterns) {
  std::vector<std::string> out;
  std::string all = PGtkText::ToUtf8(patterns);
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find(';', start);
    if (end == std::string::npos) end = all.size();
    std::string one = all.substr(start, end - start);
    const size_t first = one.find_first_not_of(' ');
    const size_t last = one.find_last_not_of(' ');
    if (first != std::string::npos) out.push_back(one.substr(first, last - first + 1));
    start = end + 1;
  }
  return out;
}

// A GTK pattern that matches what the pattern matches, in either case: every letter becomes a
// bracket of its lower and upper case forms.
std::string CaseBlindPattern(const std::string& pattern) {
  std::string out;
  for (const char* walk = pattern.c_str(); *walk != '\0'; walk = g_utf8_next_char(walk)) {
    const gunichar c = g_utf8_get_char(walk);
    const gunichar lower = g_unichar_tolower(c);
    const gunichar upper = g_unichar_toupper(c);
    char buffer[8];
    if (lower == upper) {
      out.append(buffer, static_cast<size_t>(g_unichar_to_utf8(c, buffer)));
      continue;
    }
    out.push_back('[');
    out.append(buffer, static_cast<size_t>(g_unichar_to_utf8(lower, buffer)));
    out.append(buffer, static_cast<size_t>(g_unichar_to_utf8(upper, buffer)));
    out.push_back(']');
  }
  return out;
}

// The user's documents folder, else the home folder, else the working folder.
std::string DocumentsFolder() {
  for (const char* folder : {g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS), g_get_home_dir()}) {
    if (folder != nullptr && g_file_test(folder, G_FILE_TEST_IS_DIR)) return folder;
  }
  gchar* working = g_get_current_dir();
  const std::string folder = working != nullptr ? working : "";
  g_free(working);
  return folder;
}
// GTK sizes its file chooser for forty-odd lines of text, taller than a laptop's screen: the
// chooser is kept within the work area of the screen its owner is on (of the primary one without
// an owner), and opens over its owner.
void KeepWithinWorkArea(GtkWindow* chooser, GtkWindow* owner) {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return;
  GdkWindow* native = owner != nullptr ? gtk_widget_get_window(GTK_WIDGET(owner)) : nullptr;
  GdkMonitor* monitor = native != nullptr ? gdk_display_get_monitor_at_window(display, native)
                                          : gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  if (monitor == nullptr) return;
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  // Room for a title bar and frame the window manager may add.
  constexpr int kDecoration = 40;
  GdkGeometry limits{};
  limits.max_width = std::max(200, area.width - kDecoration / 4);
  limits.max_height = std::max(200, area.height - kDecoration);
  gtk_window_set_geometry_hints(chooser, nullptr, &limits, GDK_HINT_MAX_SIZE);
  gtk_window_set_position(chooser, owner != nullptr ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
}
}  // namespace

PGtkFileBrowserImp::~PGtkFileBrowserImp() { CloseChooser(); }

GtkFileChooser* PGtkFileBrowserImp::GetShownChooser() { return gShown != nullptr ? GTK_FILE_CHOOSER(gShown) : nullptr; }

void PGtkFileBrowserImp::CloseChooser() {
  if (mDialog != nullptr) gtk_dialog_response(GTK_DIALOG(mDialog), GTK_RESPONSE_CANCEL);
}

GtkFileFilter* PGtkFileBrowserImp::MakeFilter(const std::u16string& display, const std::u16string& patterns) {
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, PGtkText::ToUtf8(display).c_str());
  for (const std::string& pattern : SplitPatterns(patterns)) {
    // "*.*" means every file, as it does in a file dialog, not only names with a dot.
    if (pattern == "*" || pattern == "*.*") {
      gtk_file_filter_add_pattern(filter, "*");
    } else {
      gtk_file_filter_add_pattern(filter, CaseBlindPattern(pattern).c_str());
    }
  }
  return filter;
}

NimUIFileBrowserImp::Answer PGtkFileBrowserImp::ShowChooser(const Request& request) {
  Answer answer;
  GtkFileChooserAction action = GTK_FILE_CHOOSER_ACTION_OPEN;
  const char* accept = "_Open";
  switch (request.kind) {
    case kOpenFiles:
    case kOpenFilesToo:
      break;
    case kSaveFile:
      action = GTK_FILE_CHOOSER_ACTION_SAVE;
      accept = "_Save";
      break;
    case kChooseFolder:
    case kChooseOrCreateFolder:
      action = GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;
      accept = "_Select";
      break;
    default:
      return answer;
  }
  const std::string title = PGtkText::ToUtf8(request.title);
  GtkWidget* dialog = gtk_file_chooser_dialog_new(title.c_str(), ParentFor(request.owner), action, "_Cancel",
                                                  GTK_RESPONSE_CANCEL, accept, GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  KeepWithinWorkArea(GTK_WINDOW(dialog), ParentFor(request.owner));
  gtk_file_chooser_set_local_only(chooser, TRUE);
  gtk_file_chooser_set_select_multiple(chooser, request.multipleSelection && action == GTK_FILE_CHOOSER_ACTION_OPEN);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, request.confirmReplacing ? TRUE : FALSE);
  gtk_file_chooser_set_create_folders(chooser, request.kind == kChooseFolder ? FALSE : TRUE);
  std::vector<GtkFileFilter*> filters;
  if (action != GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER) {
    for (const TypeChoice& type : request.types) {
      GtkFileFilter* filter = MakeFilter(type.display, type.patterns);
      gtk_file_chooser_add_filter(chooser, filter);
      filters.push_back(filter);
    }
    if (request.initialType >= 0 && request.initialType < static_cast<int32_t>(filters.size())) {
      gtk_file_chooser_set_filter(chooser, filters[static_cast<size_t>(request.initialType)]);
    }
  }
  std::string folder = PGtkText::ToUtf8(request.initialFolder);
  // Without a folder GTK opens on the recently used files, where a key the user types reaches a
  // widget that is not realized (a GTK critical) and a typed path goes nowhere: the chooser starts
  // in the user's documents folder instead, as a file dialog does.
  if (folder.empty()) folder = DocumentsFolder();
  if (!folder.empty()) gtk_file_chooser_set_current_folder(chooser, folder.c_str());
  const std::string name = PGtkText::ToUtf8(request.initialName);
  if (!name.empty()) {
    if (action == GTK_FILE_CHOOSER_ACTION_SAVE) {
      gtk_file_chooser_set_current_name(chooser, name.c_str());
    } else if (!folder.empty()) {
      gtk_file_chooser_select_filename(chooser, (folder + "/" + name).c_str());
    }
  }

  mDialog = dialog;
  gShown = dialog;
  const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
  gShown = nullptr;
  mDialog = nullptr;
  if (response == GTK_RESPONSE_ACCEPT) {
    answer.confirmed = true;
    GSList* names = gtk_file_chooser_get_filenames(chooser);
    for (GSList* walk = names; walk != nullptr; walk = walk->next) {
      answer.paths.push_back(PGtkText::FromUtf8(static_cast<const char*>(walk->data)));
    }
    g_slist_free_full(names, g_free);
    GtkFileFilter* chosen = gtk_file_chooser_get_filter(chooser);
    for (size_t i = 0; i < filters.size(); ++i) {
      if (filters[i] == chosen) answer.typeIndex = static_cast<int32_t>(i);
    }
    if (answer.paths.empty()) answer.confirmed = false;
  }
  gtk_widget_destroy(dialog);
  return answer;
}
