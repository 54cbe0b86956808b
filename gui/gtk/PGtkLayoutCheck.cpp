#include "gui/gtk/PGtkLayoutCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "gui/gtk/PGtkPaneBox.h"
#include "gui/gtk/PGtkPaneImp.h"
#include "gui/gtk/PGtkWindowImp.h"
#include "gui/gtk/controls/PGtkControlSupport.h"
#include "gui/control/NimUIPaneScrollBar.h"
#include "gui/pane/NimUIPane.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/view/NimUIPaneColumnView.h"
#include "gui/view/NimUIPaneColumnViewFrame.h"
#include "gui/view/NimUIPaneListHeader.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

namespace PGtkLayoutCheck {
namespace {
using NimSys::FourCharCode;

struct Box {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool Overlaps(const Box& other) const {
    return x < other.x + other.width && other.x < x + width && y < other.y + other.height && other.y < y + height;
  }
  bool Inside(int right, int bottom) const { return x >= 0 && y >= 0 && x + width <= right && y + height <= bottom; }
};

std::string Shorten(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  if (line.size() > 40) line = line.substr(0, 37) + "...";
  return line;
}

std::string AccessibleName(GtkWidget* widget) {
  AtkObject* accessible = gtk_widget_get_accessible(widget);
  const char* name = accessible != nullptr ? atk_object_get_name(accessible) : nullptr;
  return name != nullptr ? name : "";
}

std::string TextOf(GtkWidget* widget) {
  if (GTK_IS_LABEL(widget)) return gtk_label_get_text(GTK_LABEL(widget));
  if (GTK_IS_ENTRY(widget)) {
    return gtk_entry_get_visibility(GTK_ENTRY(widget)) ? gtk_entry_get_text(GTK_ENTRY(widget)) : "(hidden)";
  }
  if (GTK_IS_BUTTON(widget) && gtk_button_get_label(GTK_BUTTON(widget)) != nullptr) {
    return gtk_button_get_label(GTK_BUTTON(widget));
  }
  if (GTK_IS_FRAME(widget) && gtk_frame_get_label(GTK_FRAME(widget)) != nullptr) {
    return gtk_frame_get_label(GTK_FRAME(widget));
  }
  if (GTK_IS_BIN(widget) && gtk_bin_get_child(GTK_BIN(widget)) != nullptr &&
      GTK_IS_LABEL(gtk_bin_get_child(GTK_BIN(widget)))) {
    return gtk_label_get_text(GTK_LABEL(gtk_bin_get_child(GTK_BIN(widget))));
  }
  return AccessibleName(widget);
}

// The widget's type, text and rectangle in its window, as a reader finds it on a screenshot.
std::string Describe(GtkWidget* widget) {
  GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
  int x = 0;
  int y = 0;
  gtk_widget_translate_coordinates(widget, toplevel, 0, 0, &x, &y);
  std::ostringstream out;
  out << G_OBJECT_TYPE_NAME(widget) << " \"" << Shorten(TextOf(widget)) << "\" at " << x << "," << y << " "
      << gtk_widget_get_allocated_width(widget) << "x" << gtk_widget_get_allocated_height(widget);
  return out.str();
}

// The size a widget's own kind needs, apart from the size the framework asked for it.
void OwnMinimum(GtkWidget* widget, int width, int* minimumWidth, int* minimumHeight) {
  GtkWidgetClass* kind = GTK_WIDGET_GET_CLASS(widget);
  gint minimum = 0;
  gint natural = 0;
  kind->get_preferred_width(widget, &minimum, &natural);
  *minimumWidth = minimum;
  if (gtk_widget_get_request_mode(widget) == GTK_SIZE_REQUEST_HEIGHT_FOR_WIDTH) {
    kind->get_preferred_height_for_width(widget, std::max(width, minimum), &minimum, &natural);
  } else {
    kind->get_preferred_height(widget, &minimum, &natural);
  }
  *minimumHeight = minimum;
}

// The framework's pane of the widget itself (not of a widget inside a pane's control).
PGtkPaneImp* OwnImp(GtkWidget* widget) {
  PGtkPaneImp* imp = PGtkPaneImp::FromWidget(widget);
  return imp != nullptr && imp->GetWidget() == widget ? imp : nullptr;
}

PGtkPaneImp* OwnerImp(GtkWidget* widget) {
  for (GtkWidget* walk = widget; walk != nullptr; walk = gtk_widget_get_parent(walk)) {
    if (PGtkPaneImp* imp = PGtkPaneImp::FromWidget(walk)) return imp;
  }
  return nullptr;
}

class Checker {
 public:
  explicit Checker(GtkWindow* window) : mWindow(window) {
    const char* title = gtk_window_get_title(window);
    mTitle = title != nullptr ? title : "";
  }

  std::vector<std::string> Run() {
    CheckScreen();
    GtkWidget* content = gtk_bin_get_child(GTK_BIN(mWindow));
    if (content != nullptr && gtk_widget_get_mapped(content)) Walk(content);
    for (PGtkPaneImp* imp : mReachable) CheckReachable(imp);
    return mFindings;
  }

 private:
  void Add(const std::string& finding) { mFindings.push_back(mTitle + "\t" + finding); }

  void CheckScreen() {
    GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(mWindow));
    if (native == nullptr) return;
    GdkRectangle frame;
    gdk_window_get_frame_extents(native, &frame);
    GdkMonitor* monitor = gdk_display_get_monitor_at_window(gdk_window_get_display(native), native);
    if (monitor == nullptr) return;
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    if (frame.x < area.x || frame.y < area.y || frame.x + frame.width > area.x + area.width ||
        frame.y + frame.height > area.y + area.height) {
      std::ostringstream out;
      out << "window outside the screen's work area (" << frame.x << "," << frame.y << " " << frame.width << "x"
          << frame.height << " on " << area.x << "," << area.y << " " << area.width << "x" << area.height << ")";
      Add(out.str());
    }
  }

  void Walk(GtkWidget* widget) {
    CheckWidget(widget);
    if (!GTK_IS_CONTAINER(widget)) return;
    std::vector<GtkWidget*> shown;
    for (GtkWidget* child : PGtkControlSupport::Children(widget)) {
      if (gtk_widget_get_mapped(child)) shown.push_back(child);
    }
    if (PGtkIsPaneBox(widget)) CheckSiblings(widget, shown);
    for (GtkWidget* child : shown) Walk(child);
  }

  // The header of a list (a tree view that shows only its titles and leaves the keyboard to the
  // list): wider than the list, it scrolls with it.
  static bool IsHeader(GtkWidget* widget) { return GTK_IS_TREE_VIEW(widget) && !gtk_widget_get_can_focus(widget); }

  // A label without text draws nothing: neither its size nor its place can hide anything.
  static bool Blank(GtkWidget* widget) {
    return GTK_IS_LABEL(widget) && *gtk_label_get_text(GTK_LABEL(widget)) == '\0';
  }

  // A list whose columns are wider than its view must offer the rest through its horizontal bar,
  // and one whose rows reach below its view through its vertical bar, or the user never reaches
  // the last columns or rows.
  void CheckListReach(GtkWidget* widget) {
    PGtkPaneImp* imp = OwnImp(widget);
    auto* view = imp != nullptr ? dynamic_cast<NimUIPaneColumnView*>(imp->GetPane()) : nullptr;
    if (view == nullptr || view->GetContainer() == nullptr) return;
    const NimUIRect& shown = view->GetContainer()->GetFrame();
    if (view->GetHeader() != nullptr && view->GetHeader()->IsVisible()) {
      const int32_t columns = view->GetHeader()->GetVisibleColumnsWidth();
      if (columns > shown.Width() && !view->GetHorizontalBar()->IsVisible()) {
        std::ostringstream out;
        out << "list content out of reach: columns " << columns << " wide in a view " << shown.Width()
            << " wide without a horizontal scroll bar: " << Describe(widget);
        Add(out.str());
      }
    }
    auto* frame = dynamic_cast<const NimUIPaneColumnViewFrame*>(view->GetContainer());
    if (frame == nullptr) return;
    const int64_t rows = static_cast<int64_t>(frame->CountDisplayedRows()) * frame->GetRowHeight();
    if (rows > shown.Height() && !view->GetVerticalBar()->IsVisible()) {
      std::ostringstream out;
      out << "list content out of reach: " << frame->CountDisplayedRows() << " rows " << rows << " high in a view "
          << shown.Height() << " high without a vertical scroll bar: " << Describe(widget);
      Add(out.str());
    }
  }

  void CheckWidget(GtkWidget* widget) {
    CheckListReach(widget);
    if (Blank(widget)) return;
    GtkWidget* parent = gtk_widget_get_parent(widget);
    const bool placed = parent != nullptr && PGtkIsPaneBox(parent);
    int width = gtk_widget_get_allocated_width(widget);
    int height = gtk_widget_get_allocated_height(widget);
    // A pane's widget is given what the framework placed it at; the box only keeps GTK content.
    if (placed) gtk_widget_get_size_request(widget, &width, &height);
    // What a scrolled window or a list header holds scrolls: its size is not bounded by the
    // room it is shown in.
    const bool scrolled = parent != nullptr && (GTK_IS_SCROLLED_WINDOW(parent) || GTK_IS_VIEWPORT(parent));
    if (!PGtkIsPaneBox(widget) && !scrolled && !IsHeader(widget)) {
      int minimumWidth = 0;
      int minimumHeight = 0;
      OwnMinimum(widget, width, &minimumWidth, &minimumHeight);
      // A text field scrolls its text in any width; its height must hold a line.
      if (GTK_IS_ENTRY(widget)) minimumWidth = 0;
      if (width < minimumWidth || height < minimumHeight) {
        std::ostringstream out;
        out << "smaller than its minimum " << minimumWidth << "x" << minimumHeight << " (given " << width << "x"
            << height << "): " << Describe(widget);
        Add(out.str());
      }
    }
    CheckText(widget);
    // The title buttons of a header that does not take the focus itself are clicked, not typed
    // into: the keyboard works on the list below the header.
    GtkWidget* header = gtk_widget_get_ancestor(widget, GTK_TYPE_TREE_VIEW);
    const bool headerTitle = header != nullptr && header != widget && !gtk_widget_get_can_focus(header);
    if (gtk_widget_get_can_focus(widget) && gtk_widget_is_sensitive(widget) && !PGtkIsPaneBox(widget) &&
        !headerTitle) {
      PGtkPaneImp* owner = OwnerImp(widget);
      if (owner != nullptr &&
          std::find(mReachable.begin(), mReachable.end(), owner) == mReachable.end()) {
        mReachable.push_back(owner);
      }
    }
  }

  void CheckText(GtkWidget* widget) {
    if (GTK_IS_LABEL(widget)) {
      PangoLayout* layout = gtk_label_get_layout(GTK_LABEL(widget));
      if (layout != nullptr && pango_layout_is_ellipsized(layout)) Add("text cut: " + Describe(widget));
      return;
    }
    if (!GTK_IS_ENTRY(widget) || !gtk_entry_get_visibility(GTK_ENTRY(widget))) return;
    // A field sized for a short value (a number, a port) shows it whole; a longer text scrolls.
    const std::string text = gtk_entry_get_text(GTK_ENTRY(widget));
    if (text.empty() || g_utf8_strlen(text.c_str(), -1) > 8) return;
    int textWidth = 0;
    int textHeight = 0;
    pango_layout_get_pixel_size(gtk_entry_get_layout(GTK_ENTRY(widget)), &textWidth, &textHeight);
    GdkRectangle area;
    gtk_entry_get_text_area(GTK_ENTRY(widget), &area);
    if (textWidth > area.width || textHeight > area.height) Add("text cut: " + Describe(widget));
  }

  // Whether the box scrolls what it holds beyond its own size.
  bool Scrolls(GtkWidget* box) const {
    PGtkPaneImp* imp = PGtkPaneImp::FromWidget(box);
    // A page that scrolls holds its sub-panes in an inner box beside its scroll bars.
    const bool page = imp == nullptr;
    if (page) imp = PGtkPaneImp::FromWidget(gtk_widget_get_parent(box));
    if (imp == nullptr) return false;
    const NimUIPane* pane = imp->GetPane();
    // A list's rows and their cells reach as far as its columns; the list scrolls them sideways.
    for (const NimUIPane* walk = pane; walk != nullptr; walk = walk->GetSuperPane()) {
      const uint32_t kind = walk->GetPaneKind();
      if (kind == FourCharCode("lstf") || kind == FourCharCode("tref")) return true;
    }
    const int32_t across = pane->GetImageRect().Width() - pane->GetFrame().Width();
    const int32_t down = pane->GetImageRect().Height() - pane->GetFrame().Height();
    if (across <= 0 && down <= 0) return false;
    // Content larger than its pane is not scrolled for that: only a page that scrolls its content
    // or a pane that a scroll bar moves lets the user reach what lies beyond its edges. Anywhere
    // else the rest is cut off (a label whose text outgrew its place after its page was laid out).
    if (!ReallyScrolls(pane)) return false;
    // A page scrolls only where its window cannot grow by what the page lacks: a window with
    // room left on the screen should show the whole page.
    return !page || !WindowCouldGrow(std::max(0, across), std::max(0, down));
  }

  bool ReallyScrolls(const NimUIPane* pane) const {
    auto* page = dynamic_cast<const NimUIPaneContaining*>(pane);
    if (page != nullptr && page->ScrollsContent()) return true;
    NimUIWindow* window = pane->GetWindow();
    if (window == nullptr || window->GetRootPane() == nullptr) return false;
    std::vector<NimUIPane*> bars;
    window->GetRootPane()->FindSubPanesOfKind(FourCharCode("scrb"), bars);
    return std::any_of(bars.begin(), bars.end(), [&](NimUIPane* bar) {
      auto* scrollBar = dynamic_cast<NimUIPaneScrollBar*>(bar);
      return scrollBar != nullptr && scrollBar->GetTarget() == pane;
    });
  }

  bool WindowCouldGrow(int32_t across, int32_t down) const {
    GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(mWindow));
    if (native == nullptr) return false;
    GdkRectangle frame;
    gdk_window_get_frame_extents(native, &frame);
    GdkMonitor* monitor = gdk_display_get_monitor_at_window(gdk_window_get_display(native), native);
    if (monitor == nullptr) return false;
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    return frame.width + across <= area.width && frame.height + down <= area.height;
  }

  void CheckSiblings(GtkWidget* box, const std::vector<GtkWidget*>& shown) {
    std::vector<std::pair<GtkWidget*, Box>> panes;
    for (GtkWidget* child : shown) {
      if (OwnImp(child) == nullptr || Blank(child)) continue;
      GtkAllocation allocation;
      gtk_widget_get_allocation(child, &allocation);
      panes.emplace_back(child, Box{allocation.x, allocation.y, allocation.width, allocation.height});
    }
    if (!Scrolls(box)) {
      const int right = gtk_widget_get_allocated_width(box);
      const int bottom = gtk_widget_get_allocated_height(box);
      for (const auto& pane : panes) {
        if (pane.second.width > 0 && pane.second.height > 0 && !pane.second.Inside(right, bottom) &&
            !IsHeader(pane.first)) {
          std::ostringstream out;
          out << "outside its container (" << right << "x" << bottom << "): " << Describe(pane.first);
          Add(out.str());
        }
      }
    }
    for (size_t first = 0; first < panes.size(); ++first) {
      for (size_t second = first + 1; second < panes.size(); ++second) {
        if (panes[first].second.Overlaps(panes[second].second)) {
          Add("overlaps: " + Describe(panes[first].first) + " and " + Describe(panes[second].first));
        }
      }
    }
  }

  // The name a screen reader gives the widget: its accessible name, or for a notebook the title
  // of the page it shows.
  static std::string NameOf(GtkWidget* widget) {
    std::string name = AccessibleName(widget);
    if (name.empty() && GTK_IS_NOTEBOOK(widget)) {
      GtkNotebook* notebook = GTK_NOTEBOOK(widget);
      GtkWidget* page = gtk_notebook_get_nth_page(notebook, gtk_notebook_get_current_page(notebook));
      const char* title = page != nullptr ? gtk_notebook_get_tab_label_text(notebook, page) : nullptr;
      if (title != nullptr) name = title;
    }
    return name;
  }

  // A pane the user reaches with the keyboard (it holds a widget that takes the focus) must be
  // a stop of Tab, or lie in one, and that stop must have a name.
  void CheckReachable(PGtkPaneImp* imp) {
    NimUIPane* pane = imp->GetPane();
    // Of a radio group only the button that is on is a stop; the others are reached by arrows.
    if (pane->GetPaneKind() == FourCharCode("radi") && !NimUIWindow::IsTabStop(pane)) return;
    NimUIPane* stop = pane;
    while (stop != nullptr && !NimUIWindow::IsTabStop(stop)) stop = stop->GetSuperPane();
    if (stop == nullptr) {
      Add("not reached by Tab: " + Describe(imp->GetWidget()));
      return;
    }
    PGtkPaneImp* stopImp = PGtkPaneImp::FromPane(stop);
    if (stopImp == nullptr || stopImp->GetWidget() == nullptr ||
        std::find(mNamed.begin(), mNamed.end(), stopImp) != mNamed.end()) {
      return;
    }
    mNamed.push_back(stopImp);
    GtkWidget* widget = stopImp->GetWidget();
    std::string name = NameOf(widget);
    if (name.empty() && GTK_IS_CONTAINER(widget)) {
      for (GtkWidget* child : PGtkControlSupport::Children(widget)) {
        if (name.empty() && gtk_widget_get_can_focus(child)) name = NameOf(child);
      }
    }
    if (name.empty()) Add("no accessible name: " + Describe(widget));
  }

  GtkWindow* mWindow;
  std::string mTitle;
  std::vector<std::string> mFindings;
  std::vector<PGtkPaneImp*> mReachable;
  std::vector<PGtkPaneImp*> mNamed;
};

std::string gFile;
guint gTimer = 0;
long gLastRequest = 0;

gboolean Poll(gpointer) {
  std::ifstream request(gFile + ".request");
  long number = 0;
  if (!(request >> number) || number == gLastRequest) return G_SOURCE_CONTINUE;
  gLastRequest = number;
  FILE* out = std::fopen(gFile.c_str(), "a");
  if (out == nullptr) return G_SOURCE_CONTINUE;
  for (const std::string& finding : CheckShownWindows()) std::fprintf(out, "%ld\t%s\n", number, finding.c_str());
  std::fprintf(out, "%ld\tdone\n", number);
  std::fclose(out);
  return G_SOURCE_CONTINUE;
}
}  // namespace

std::vector<std::string> Check(GtkWindow* window) { return Checker(window).Run(); }

std::vector<std::string> CheckShownWindows() {
  std::vector<std::string> findings;
  GList* windows = gtk_window_list_toplevels();
  for (GList* walk = windows; walk != nullptr; walk = walk->next) {
    GtkWindow* window = GTK_WINDOW(walk->data);
    // Menus and tooltips are popups; GTK's own dialogs (the file chooser) are not the framework's.
    if (gtk_window_get_window_type(window) != GTK_WINDOW_TOPLEVEL || !gtk_widget_get_mapped(GTK_WIDGET(window))) {
      continue;
    }
    if (PGtkWindowImp::FromGtkWindow(window) == nullptr) continue;
    for (std::string& finding : Check(window)) findings.push_back(std::move(finding));
  }
  g_list_free(windows);
  return findings;
}

void StartFromEnvironment() {
  const char* file = std::getenv("QX_LAYOUT_CHECK");
  if (file == nullptr || *file == '\0' || gTimer != 0) return;
  gFile = file;
  gTimer = g_timeout_add(100, Poll, nullptr);
}

void Stop() {
  if (gTimer != 0) g_source_remove(gTimer);
  gTimer = 0;
}
}  // namespace PGtkLayoutCheck
