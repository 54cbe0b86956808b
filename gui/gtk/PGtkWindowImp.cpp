#include "gui/gtk/PGtkWindowImp.h"

#include <algorithm>
#include <cstdint>

#include "gui/core/NimUIApplication.h"
#include "gui/core/NimUIEvent.h"
#include "gui/gtk/PGtkApplicationIcons.h"
#include "gui/gtk/PGtkApplicationImp.h"
#include "gui/gtk/PGtkLoops.h"
#include "gui/gtk/PGtkPaneImp.h"
#include "gui/gtk/PGtkText.h"
#include "gui/pane/NimUIPane.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/window/BroadcastMoveWindowParameters.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
constexpr const char* kWindowImpKey = "nimui-window-imp";

void SendWindowEvent(uint32_t code, NimUIWindow* window) {
  NimUIPointerEvent<NimUIWindow> event(code, window);
  NimUIApplication* application = NimUIApplication::Get();
  if (application != nullptr) {
    application->HandleEvent(&event);
  } else {
    window->HandleEvent(&event);
  }
}

PGtkApplicationImp* ApplicationImp() {
  NimUIApplication* application = NimUIApplication::Get();
  return application != nullptr ? dynamic_cast<PGtkApplicationImp*>(application->GetImp()) : nullptr;
}

PGtkWindowImp* FrameWindowImp() {
  PGtkApplicationImp* imp = ApplicationImp();
  return imp != nullptr ? PGtkWindowImp::FromWindow(imp->GetFrameWindow()) : nullptr;
}

// The thickness of the decoration the window manager last gave a decorated window of the program
// (title bar and borders). A window that is not shown yet has none to measure, but the manager
// gives it the same: it is counted in the frame from the first size and place on, so that the
// frame, not only the content, fits the work area as the window comes up.
NimUIRect gKnownDecoration;

// Whether the program is the active one is judged once GTK has settled: when the focus goes from
// one of its windows to another, the first loses it before the second gets it, and the program
// must not hear that it was left and came back.
guint gActivationJudgement = 0;

gboolean JudgeActivation(gpointer) {
  gActivationJudgement = 0;
  PGtkLoops::GuardedVoid([] {
    PGtkApplicationImp* imp = ApplicationImp();
    if (imp == nullptr) return;
    bool active = false;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* walk = toplevels; walk != nullptr; walk = walk->next) {
      if (gtk_window_is_active(GTK_WINDOW(walk->data))) active = true;
    }
    g_list_free(toplevels);
    if (active == imp->IsActive()) return;
    imp->SetActive(active);
    NimUIEvent event(FourCharCode(active ? "acta" : "daca"));
    NimUIApplication::Get()->HandleEvent(&event);
  });
  return G_SOURCE_REMOVE;
}

void ScheduleActivationJudgement() {
  if (gActivationJudgement != 0) g_source_remove(gActivationJudgement);
  gActivationJudgement = g_timeout_add_full(G_PRIORITY_LOW, 50, JudgeActivation, nullptr, nullptr);
}
}  // namespace

PGtkWindowImp::PGtkWindowImp(NimUIWindow* window)
    : NimUIWindowImp(window),
      mGtkWindow(nullptr),
      mGuard(nullptr),
      mBox(nullptr),
      mMenuBar(nullptr),
      mContent(nullptr),
      mAttributes(0),
      mModified(false),
      mEnabled(true),
      mReleased(false),
      mWasActive(false),
      mModalOwner(nullptr),
      mOwnerDisabled(false),
      mGesture(0),
      mGestureCheck(0),
      mResizePending(false),
      mStaleWidth(0),
      mStaleHeight(0),
      mRelayout(0) {}

PGtkWindowImp::~PGtkWindowImp() {
  if (mGestureCheck != 0) g_source_remove(mGestureCheck);
  if (mRelayout != 0) g_source_remove(mRelayout);
  EndModal();
  if (mGtkWindow == nullptr) return;
  // A modal window whose owner this was (a splash screen, say, active when it began) must not
  // reach back to it when it ends.
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* walk = toplevels; walk != nullptr; walk = walk->next) {
    PGtkWindowImp* imp = FromGtkWindow(GTK_WINDOW(walk->data));
    if (imp != nullptr && imp != this && imp->mModalOwner == this) {
      imp->mModalOwner = nullptr;
      imp->mOwnerDisabled = false;
    }
  }
  g_list_free(toplevels);
  GtkWidget* widget = GTK_WIDGET(mGtkWindow);
  // The program may have lost its last active window.
  if (mWasActive) ScheduleActivationJudgement();
  mGtkWindow = nullptr;
  g_signal_handlers_disconnect_matched(widget, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
  if (mContent != nullptr)
    g_signal_handlers_disconnect_matched(mContent, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
  mContent = nullptr;
  // The menu bar shown here belongs to its bar imp, which outlives the window: destroying the
  // window with the bar inside would destroy the bar's items under it.
  if (mMenuBar != nullptr && mBox != nullptr) gtk_container_remove(GTK_CONTAINER(mBox), mMenuBar);
  mMenuBar = nullptr;
  g_object_set_data(G_OBJECT(widget), kWindowImpKey, nullptr);
  gtk_widget_destroy(widget);
}

PGtkWindowImp* PGtkWindowImp::FromWindow(const NimUIWindow* window) {
  return window != nullptr ? dynamic_cast<PGtkWindowImp*>(window->GetImp()) : nullptr;
}

PGtkWindowImp* PGtkWindowImp::FromGtkWindow(GtkWindow* window) {
  if (window == nullptr) return nullptr;
  return static_cast<PGtkWindowImp*>(g_object_get_data(G_OBJECT(window), kWindowImpKey));
}

bool PGtkWindowImp::IsDocumentKind() const { return (mAttributes & 0xF) == 1; }
bool PGtkWindowImp::IsModalClass() const { return !IsDocumentKind() && (mAttributes & 0xF00) == 0x300; }
bool PGtkWindowImp::IsFloatingClass() const { return !IsDocumentKind() && (mAttributes & 0xF00) == 0x200; }

void PGtkWindowImp::Create(uint32_t attributes, int32_t top, int32_t left, int32_t bottom, int32_t right) {
  if (mGtkWindow != nullptr) return;
  mAttributes = attributes;
  mContentRect = NimUIRect{top, left, bottom, right};
  PGtkInstallApplicationIcons();
  mGtkWindow = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  g_object_set_data(G_OBJECT(mGtkWindow), kWindowImpKey, this);
  const uint32_t kind = attributes & 0xF;
  // Kinds 3 to 5 are tool windows, 6 to 8 dialogs, 9 a bare pop-up; kind 5 stays above the rest.
  if (kind >= 3 && kind <= 5) gtk_window_set_type_hint(mGtkWindow, GDK_WINDOW_TYPE_HINT_UTILITY);
  if (kind >= 6 && kind <= 8) gtk_window_set_type_hint(mGtkWindow, GDK_WINDOW_TYPE_HINT_DIALOG);
  if (kind == 5) gtk_window_set_keep_above(mGtkWindow, TRUE);
  if (kind == 9 || kind == 5) gtk_window_set_decorated(mGtkWindow, FALSE);
  if (IsModalClass()) gtk_window_set_type_hint(mGtkWindow, GDK_WINDOW_TYPE_HINT_DIALOG);
  gtk_window_set_resizable(mGtkWindow, (attributes & 0x1000) != 0 ? TRUE : FALSE);
  // Windows other than the frame window belong to it, as owned windows do.
  PGtkWindowImp* frame = FrameWindowImp();
  if (frame != nullptr && frame != this) gtk_window_set_transient_for(mGtkWindow, frame->mGtkWindow);

  mGuard = gtk_event_box_new();
  gtk_event_box_set_visible_window(GTK_EVENT_BOX(mGuard), FALSE);
  g_signal_connect(mGuard, "button-press-event", G_CALLBACK(SwallowInput), this);
  g_signal_connect(mGuard, "button-release-event", G_CALLBACK(SwallowInput), this);
  g_signal_connect(mGuard, "motion-notify-event", G_CALLBACK(SwallowInput), this);
  g_signal_connect(mGuard, "scroll-event", G_CALLBACK(SwallowInput), this);
  mBox = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_container_add(GTK_CONTAINER(mGuard), mBox);
  gtk_container_add(GTK_CONTAINER(mGtkWindow), mGuard);
  gtk_widget_show(mBox);
  gtk_widget_show(mGuard);

  g_signal_connect(mGtkWindow, "delete-event", G_CALLBACK(HandleDelete), this);
  g_signal_connect(mGtkWindow, "configure-event", G_CALLBACK(HandleConfigure), this);
  g_signal_connect(mGtkWindow, "map-event", G_CALLBACK(HandleMap), this);
  g_signal_connect_after(mGtkWindow, "show", G_CALLBACK(HandleShown), this);
  // The manager may tell the decoration (_NET_FRAME_EXTENTS) after it mapped the window.
  gtk_widget_add_events(GTK_WIDGET(mGtkWindow), GDK_PROPERTY_CHANGE_MASK);
  g_signal_connect(mGtkWindow, "property-notify-event",
                   G_CALLBACK(+[](GtkWidget*, GdkEventProperty*, gpointer data) -> gboolean {
                     PGtkLoops::GuardedVoid([&] { static_cast<PGtkWindowImp*>(data)->DecorationMayHaveChanged(); });
                     return FALSE;
                   }),
                   this);
  g_signal_connect(mGtkWindow, "notify::is-active", G_CALLBACK(HandleActiveChanged), this);
  g_signal_connect(mGtkWindow, "key-press-event", G_CALLBACK(HandleKeyPress), this);
  g_signal_connect(mGtkWindow, "key-release-event", G_CALLBACK(HandleKeyRelease), this);
  gtk_window_set_default_size(mGtkWindow, std::max(1, mContentRect.Width()), std::max(1, mContentRect.Height()));
  gtk_window_move(mGtkWindow, mContentRect.left, mContentRect.top);
}

void PGtkWindowImp::ReleaseWindow() { mReleased = true; }

void PGtkWindowImp::SetContentWidget(GtkWidget* content) {
  if (mBox == nullptr || content == nullptr) return;
  mContent = content;
  gtk_box_pack_end(GTK_BOX(mBox), content, TRUE, TRUE, 0);
  g_signal_connect(content, "size-allocate", G_CALLBACK(HandleContentAllocate), this);
  // The root pane goes before its window; the window must not touch its box afterwards.
  g_signal_connect(
      content, "destroy",
      G_CALLBACK(+[](GtkWidget*, gpointer data) { static_cast<PGtkWindowImp*>(data)->mContent = nullptr; }), this);
}

void PGtkWindowImp::SetMenuBarWidget(GtkWidget* menuBar) {
  if (mBox == nullptr || menuBar == mMenuBar) return;
  const NimUIRect content = mContentRect;
  if (mMenuBar != nullptr) gtk_container_remove(GTK_CONTAINER(mBox), mMenuBar);
  mMenuBar = menuBar;
  if (mMenuBar != nullptr) {
    gtk_box_pack_start(GTK_BOX(mBox), mMenuBar, FALSE, FALSE, 0);
    gtk_widget_show_all(mMenuBar);
  }
  // The content keeps its place and size; the window grows around the bar, inside the screen's
  // work area.
  mPlacingMenuBar = true;
  SetContentRect(content);
  mPlacingMenuBar = false;
}

NimUIRect PGtkWindowImp::ContentInWindow() const {
  // Where the content lies inside the window: below the menu bar.
  NimUIRect inside;
  if (mMenuBar != nullptr) {
    GtkRequisition bar;
    gtk_widget_get_preferred_size(mMenuBar, nullptr, &bar);
    inside.top = bar.height;
  }
  return inside;
}

NimUIRect PGtkWindowImp::GetContentRect() const { return mContentRect; }

NimUIRect PGtkWindowImp::GetDecoration(bool roundUp) const {
  if (mGtkWindow == nullptr) return NimUIRect{};
  // The window manager tells the thickness of its decoration on the window itself
  // (_NET_FRAME_EXTENTS: left, right, top, bottom), in the screen's pixels. Measuring the frame
  // window instead would mix the frame's old size with the content's new one while a resize is
  // under way.
  GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(mGtkWindow));
  if (gdkWindow != nullptr) {
    GdkAtom type = GDK_NONE;
    gint format = 0;
    gint length = 0;
    guchar* data = nullptr;
    const bool told = gdk_property_get(gdkWindow, gdk_atom_intern_static_string("_NET_FRAME_EXTENTS"),
                                       gdk_atom_intern_static_string("CARDINAL"), 0, 4 * sizeof(long), FALSE, &type,
                                       &format, &length, &data) &&
                      data != nullptr && format == 32 && length >= static_cast<gint>(4 * sizeof(long));
    NimUIRect decoration;
    if (told) {
      const long* sides = reinterpret_cast<const long*>(data);
      // At a scale above 1 a side may not be a whole number of GTK's units. Where the frame must fit
      // the work area it counts as the next one, or the frame would reach a pixel beyond it.
      const long scale = std::max(1, gdk_window_get_scale_factor(gdkWindow));
      const auto units = [&](long pixels) {
        return static_cast<int32_t>(roundUp ? (pixels + scale - 1) / scale : pixels / scale);
      };
      decoration = NimUIRect{units(sides[2]), units(sides[0]), units(sides[3]), units(sides[1])};
    }
    g_free(data);
    if (told) return decoration;
  }
  const bool shown = gdkWindow != nullptr && gtk_widget_get_mapped(GTK_WIDGET(mGtkWindow));
  return !shown && gtk_window_get_decorated(mGtkWindow) ? gKnownDecoration : NimUIRect{};
}

NimUIRect PGtkWindowImp::GetFrameRect() const {
  const NimUIRect inside = ContentInWindow();
  const NimUIRect decoration = GetDecoration();
  return NimUIRect{mContentRect.top - inside.top - decoration.top, mContentRect.left - decoration.left,
                   mContentRect.bottom + decoration.bottom, mContentRect.right + decoration.right};
}

void PGtkWindowImp::DecorationMayHaveChanged() {
  if (mGtkWindow == nullptr || mReleased || !gtk_widget_get_mapped(GTK_WIDGET(mGtkWindow))) return;
  const NimUIRect decoration = GetDecoration();
  if (decoration == mDecoration) return;
  mDecoration = decoration;
  if (decoration != NimUIRect{}) gKnownDecoration = decoration;
  // The window was sized and placed before the manager told its decoration: with it, the frame
  // may reach beyond the work area (a title bar under the panel, OK and Cancel below the screen's
  // edge). The content gives way and its root pane scrolls what no longer fits.
  int32_t largestWidth = 0;
  int32_t largestHeight = 0;
  NimUIRect place;
  if (!LargestFit(mContentRect, &largestWidth, &largestHeight, &place)) return;
  NimUIRect rect = mContentRect;
  rect.right = rect.left + std::min(rect.Width(), largestWidth);
  rect.bottom = rect.top + std::min(rect.Height(), largestHeight);
  if (rect.right > place.right) rect.Offset(0, place.right - rect.right);
  if (rect.left < place.left) rect.Offset(0, place.left - rect.left);
  if (rect.bottom > place.bottom) rect.Offset(place.bottom - rect.bottom, 0);
  if (rect.top < place.top) rect.Offset(place.top - rect.top, 0);
  if (rect == mContentRect) return;
  SetContentRect(rect);
  // The framework lays the panes out for the size it asked of a window itself; this one the
  // window took on its own.
  GetWindow()->UpdateContentFrame();
}

bool PGtkWindowImp::LargestFit(const NimUIRect& content, int32_t* width, int32_t* height, NimUIRect* place) const {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr || mGtkWindow == nullptr) return false;
  // The monitor under the content's middle, or the one nearest to it.
  GdkMonitor* monitor = gdk_display_get_monitor_at_point(display, content.left + content.Width() / 2,
                                                         content.top + content.Height() / 2);
  if (monitor == nullptr) return false;
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  if (area.width <= 0 || area.height <= 0) return false;
  // The frame's decoration and the menu bar take their part of the area.
  const NimUIRect inside = ContentInWindow();
  const NimUIRect decoration = GetDecoration(true);
  const NimUIRect frame{mContentRect.top - inside.top - decoration.top, mContentRect.left - decoration.left,
                        mContentRect.bottom + decoration.bottom, mContentRect.right + decoration.right};
  *width = std::max(1, area.width - (frame.Width() - mContentRect.Width()));
  *height = std::max(1, area.height - (frame.Height() - mContentRect.Height()));
  GdkRectangle screen;
  gdk_monitor_get_geometry(monitor, &screen);
  const auto onScreen = [&](int32_t x, int32_t y) {
    return screen.x <= x && x < screen.x + screen.width && screen.y <= y && y < screen.y + screen.height;
  };
  if (place != nullptr && !onScreen(content.left, content.top) &&
      !onScreen(content.left + content.Width() / 2, content.top + content.Height() / 2)) {
    // A window put off every monitor (restored beyond the screen's edge) is left where it was put.
    *place = NimUIRect{INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2};
  } else if (place != nullptr) {
    // Where the content may lie for the whole frame to be inside the area.
    place->top = area.y + (mContentRect.top - frame.top);
    place->left = area.x + (mContentRect.left - frame.left);
    place->bottom = area.y + area.height - (frame.bottom - mContentRect.bottom);
    place->right = area.x + area.width - (frame.right - mContentRect.right);
  }
  return true;
}

void PGtkWindowImp::SetContentRect(const NimUIRect& asked) {
  NimUIRect rect = asked;
  // A shown window never grows larger than the work area of its screen, whatever its content asks:
  // the window's root pane scrolls what does not fit. (A window is cut to the screen as it shows;
  // until then it may be sized to its content, and the program may read that size.)
  int32_t largestWidth = 0;
  int32_t largestHeight = 0;
  NimUIRect place;
  // A move alone goes where it was asked (a window dragged partly beyond the screen's edge).
  const bool moveOnly =
      asked.Width() == mContentRect.Width() && asked.Height() == mContentRect.Height() && !mPlacingMenuBar;
  if (mGtkWindow != nullptr && gtk_widget_get_visible(GTK_WIDGET(mGtkWindow)) &&
      LargestFit(asked, &largestWidth, &largestHeight, &place)) {
    rect.right = rect.left + std::min(rect.Width(), largestWidth);
    rect.bottom = rect.top + std::min(rect.Height(), largestHeight);
    // A window that grows (or gains a menu bar) stays inside the area it was shown in.
    if (!moveOnly) {
      if (rect.right > place.right) rect.Offset(0, place.right - rect.right);
      if (rect.left < place.left) rect.Offset(0, place.left - rect.left);
      if (rect.bottom > place.bottom) rect.Offset(place.bottom - rect.bottom, 0);
      if (rect.top < place.top) rect.Offset(place.top - rect.top, 0);
    }
  }
  mContentRect = rect;
  if (mGtkWindow == nullptr) return;
  // A shown window keeps its old size until the display grants the new one, and GTK lays the
  // content out at the old size meanwhile; that allocation is not a change the framework should
  // follow, or the panes would be laid out again at the size just left.
  if (mContent != nullptr && gtk_widget_get_mapped(GTK_WIDGET(mGtkWindow))) {
    GtkAllocation now;
    gtk_widget_get_allocation(mContent, &now);
    mResizePending = now.width != rect.Width() || now.height != rect.Height();
    mStaleWidth = now.width;
    mStaleHeight = now.height;
  }
  const NimUIRect inside = ContentInWindow();
  const NimUIRect frame = GetFrameRect();
  // GTK places the decorated frame; the content is kept where it was asked to be.
  const int32_t decorationTop = (mContentRect.top - inside.top) - frame.top;
  const int32_t decorationLeft = mContentRect.left - frame.left;
  gtk_window_move(mGtkWindow, rect.left - decorationLeft, rect.top - inside.top - decorationTop);
  ApplySizeLimits();
  const int width = std::max(1, rect.Width());
  const int height = std::max(1, rect.Height() + inside.top);
  // GTK never makes a window of fixed size smaller than its default size: the size first given at
  // creation would stay a floor for every size asked later.
  gtk_window_set_default_size(mGtkWindow, width, height);
  gtk_window_resize(mGtkWindow, width, height);
  if (mContent != nullptr) gtk_widget_set_size_request(mContent, -1, -1);
}

void PGtkWindowImp::SetFrameRect(const NimUIRect& rect) {
  const NimUIRect frame = GetFrameRect();
  SetContentRect(NimUIRect{rect.top + (mContentRect.top - frame.top), rect.left + (mContentRect.left - frame.left),
                           rect.bottom - (frame.bottom - mContentRect.bottom),
                           rect.right - (frame.right - mContentRect.right)});
}

void PGtkWindowImp::ApplySizeLimits() {
  if (mGtkWindow == nullptr) return;
  int32_t minWidth = 0;
  int32_t minHeight = 0;
  int32_t maxWidth = 0;
  int32_t maxHeight = 0;
  GetWindow()->GetSizeLimits(&minWidth, &minHeight, &maxWidth, &maxHeight);
  const int32_t extra = ContentInWindow().top;
  // A minimum larger than the screen's work area gives way to it: the content scrolls instead.
  int32_t largestWidth = 0;
  int32_t largestHeight = 0;
  if (LargestFit(mContentRect, &largestWidth, &largestHeight, nullptr)) {
    minWidth = std::min(minWidth, largestWidth);
    minHeight = std::min(minHeight, largestHeight);
  }
  GdkGeometry geometry{};
  int hints = 0;
  if (minWidth > 0 || minHeight > 0) {
    geometry.min_width = std::max(1, minWidth);
    geometry.min_height = std::max(1, minHeight + extra);
    hints |= GDK_HINT_MIN_SIZE;
  }
  if (maxWidth > 0 || maxHeight > 0) {
    geometry.max_width = maxWidth > 0 ? maxWidth : G_MAXSHORT;
    geometry.max_height = maxHeight > 0 ? maxHeight + extra : G_MAXSHORT;
    hints |= GDK_HINT_MAX_SIZE;
  }
  gtk_window_set_geometry_hints(mGtkWindow, nullptr, hints != 0 ? &geometry : nullptr,
                                static_cast<GdkWindowHints>(hints));
}

void PGtkWindowImp::Show() {
  if (mGtkWindow == nullptr) return;
  ApplySizeLimits();
  if (IsModalClass()) BeginModal();
  // The window manager puts the frame's corner where the window is moved to.
  const NimUIRect frame = GetFrameRect();
  gtk_window_move(mGtkWindow, frame.left, frame.top);
  // A modal window takes the keyboard as it comes up, and so does a window that was asked to be
  // the active one before it showed: its keys (Enter, Escape, Tab) must reach it at once. The
  // display gives the focus only to a window it shows, so the window asks again once it is.
  if (IsModalClass() || mActivateOnShow) {
    mActivateOnShow = false;
    mPresentOnMap = !gtk_widget_get_mapped(GTK_WIDGET(mGtkWindow));
    gtk_window_present(mGtkWindow);
    return;
  }
  gtk_widget_show(GTK_WIDGET(mGtkWindow));
}

void PGtkWindowImp::HandleShown(GtkWidget*, gpointer data) {
  PGtkLoops::GuardedVoid([&] {
    // GTK gives a shown window's first focus to its first control. When that is a push button
    // other than the window's default button, a link, or a text only to be read, Enter would press
    // that button, open the link or go into the text instead of pressing the default (a folder
    // button or a list of folders before OK): the default button takes the first focus instead.
    auto* self = static_cast<PGtkWindowImp*>(data);
    NimUIWindow* window = self->GetWindow();
    GtkWidget* focus = gtk_window_get_focus(self->mGtkWindow);
    if (window == nullptr || window->GetDefaultButtonID() == 0 || focus == nullptr) return;
    PGtkPaneImp* focusImp = PGtkPaneImp::FromWidget(focus);
    const uint32_t kind = focusImp != nullptr ? focusImp->GetPane()->GetPaneKind() : 0;
    const bool pushButton = (GTK_IS_BUTTON(focus) && !GTK_IS_TOGGLE_BUTTON(focus)) || kind == FourCharCode("impb") ||
                            kind == FourCharCode("immb") || kind == FourCharCode("hype");
    const bool readOnly = GTK_IS_TEXT_VIEW(focus) && !gtk_text_view_get_editable(GTK_TEXT_VIEW(focus));
    if ((!pushButton && !readOnly) || window->GetRootPane() == nullptr) return;
    PGtkPaneImp* button = PGtkPaneImp::FromPane(window->GetRootPane()->FindPaneByID(window->GetDefaultButtonID()));
    GtkWidget* widget = button != nullptr ? button->GetFocusWidget() : nullptr;
    if (widget != nullptr && widget != focus && gtk_widget_get_can_focus(widget) && gtk_widget_is_visible(widget) &&
        gtk_widget_is_sensitive(widget))
      gtk_window_set_focus(self->mGtkWindow, widget);
  });
}

gboolean PGtkWindowImp::HandleMap(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<PGtkWindowImp*>(data);
  PGtkLoops::GuardedVoid([&] { self->DecorationMayHaveChanged(); });
  if (self->mPresentOnMap && self->mGtkWindow != nullptr) {
    self->mPresentOnMap = false;
    gtk_window_present(self->mGtkWindow);
  }
  return FALSE;
}

void PGtkWindowImp::Hide() {
  if (mGtkWindow == nullptr) return;
  mActivateOnShow = false;
  mPresentOnMap = false;
  const bool wasActive = IsModalClass() && gtk_window_is_active(mGtkWindow);
  gtk_widget_hide(GTK_WIDGET(mGtkWindow));
  if (!IsModalClass()) return;
  PGtkWindowImp* owner = mModalOwner;
  EndModal();
  if (owner != nullptr && wasActive) owner->Activate();
}

void PGtkWindowImp::BeginModal() {
  EndModal();
  // The owner is the window the user was working in.
  PGtkWindowImp* owner = nullptr;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* walk = toplevels; walk != nullptr; walk = walk->next) {
    PGtkWindowImp* imp = FromGtkWindow(GTK_WINDOW(walk->data));
    if (imp != nullptr && imp != this && gtk_window_is_active(imp->mGtkWindow)) owner = imp;
  }
  g_list_free(toplevels);
  if (owner == nullptr) {
    GtkWindow* parent = gtk_window_get_transient_for(mGtkWindow);
    owner = FromGtkWindow(parent);
  }
  mModalOwner = owner;
  mOwnerDisabled = owner != nullptr && owner->IsEnabled();
  if (mOwnerDisabled) owner->SetEnabled(false);
  if (owner != nullptr) gtk_window_set_transient_for(mGtkWindow, owner->mGtkWindow);
  gtk_window_set_modal(mGtkWindow, TRUE);
}

void PGtkWindowImp::EndModal() {
  if (mGtkWindow != nullptr) gtk_window_set_modal(mGtkWindow, FALSE);
  // An owner that was unusable before the modal window came stays so.
  if (mModalOwner != nullptr && mOwnerDisabled) mModalOwner->SetEnabled(true);
  mModalOwner = nullptr;
  mOwnerDisabled = false;
}

bool PGtkWindowImp::IsVisible() const {
  return mGtkWindow != nullptr && gtk_widget_get_visible(GTK_WIDGET(mGtkWindow));
}

void PGtkWindowImp::Activate() {
  if (mGtkWindow == nullptr) return;
  if (gtk_widget_get_visible(GTK_WIDGET(mGtkWindow))) {
    gtk_window_present(mGtkWindow);
  } else {
    mActivateOnShow = true;
  }
}

void PGtkWindowImp::SetTitle(const std::u16string& title) {
  if (mGtkWindow == nullptr) return;
  std::u16string shown = title;
  if (mModified) shown += u"*";
  gtk_window_set_title(mGtkWindow, PGtkText::ToUtf8(shown).c_str());
}

std::u16string PGtkWindowImp::GetTitle() const {
  if (mGtkWindow == nullptr) return std::u16string();
  const char* title = gtk_window_get_title(mGtkWindow);
  std::u16string text = title != nullptr ? PGtkText::FromUtf8(title) : std::u16string();
  if (mModified && !text.empty() && text.back() == u'*') text.pop_back();
  return text;
}

void PGtkWindowImp::SetModified(bool modified) {
  if (modified == mModified) return;
  const std::u16string title = GetTitle();
  mModified = modified;
  SetTitle(title);
}

bool PGtkWindowImp::IsActive() const {
  if (IsFloatingClass()) return true;
  return mGtkWindow != nullptr && gtk_window_is_active(mGtkWindow);
}

void PGtkWindowImp::SetEnabled(bool enabled) {
  mEnabled = enabled;
  // The guard lies above the content while the window takes no input, and swallows it.
  if (mGuard != nullptr) gtk_event_box_set_above_child(GTK_EVENT_BOX(mGuard), enabled ? FALSE : TRUE);
}

bool PGtkWindowImp::ContainsScreenPoint(int32_t v, int32_t h) const {
  if (!IsVisible()) return false;
  const NimUIRect frame = GetFrameRect();
  return frame.top <= v && v < frame.bottom && frame.left <= h && h < frame.right;
}

void PGtkWindowImp::ContentMayHaveMoved() {
  if (mContent == nullptr || mReleased || !gtk_widget_get_realized(mContent)) return;
  int x = 0;
  int y = 0;
  PGtkPaneImp::WidgetScreenOrigin(mContent, &x, &y);
  GtkAllocation allocation;
  gtk_widget_get_allocation(mContent, &allocation);
  const NimUIRect now{y, x, y + allocation.height, x + allocation.width};
  if (mResizePending) {
    if (allocation.width == mStaleWidth && allocation.height == mStaleHeight) return;
    mResizePending = false;
  }
  if (now == mContentRect) return;
  const NimUIRect frameBefore = GetFrameRect();
  const bool sized = now.Width() != mContentRect.Width() || now.Height() != mContentRect.Height();
  mContentRect = now;
  // What the framework asked for was recorded before GTK did it; anything else the user did.
  if (gtk_widget_get_mapped(GTK_WIDGET(mGtkWindow)) && PointerButtonHeld()) {
    ReportUserChange(frameBefore, GetFrameRect(), sized);
  }
  GetWindow()->UpdateContentFrame();
  // The panes took their new places while GTK was allocating the content: GTK forgets the resizes
  // asked of widgets inside the one being allocated, so they are asked again once it is done.
  if (sized && mRelayout == 0) mRelayout = g_idle_add(Relayout, this);
}

namespace {
void QueueResizeOfPaneBoxes(GtkWidget* widget) {
  if (!GTK_IS_CONTAINER(widget)) return;
  gtk_widget_queue_resize(widget);
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* walk = children; walk != nullptr; walk = walk->next) QueueResizeOfPaneBoxes(GTK_WIDGET(walk->data));
  g_list_free(children);
}
}  // namespace

gboolean PGtkWindowImp::Relayout(gpointer data) {
  auto* self = static_cast<PGtkWindowImp*>(data);
  self->mRelayout = 0;
  if (self->mContent != nullptr && !self->mReleased) QueueResizeOfPaneBoxes(self->mContent);
  return G_SOURCE_REMOVE;
}

bool PGtkWindowImp::PointerButtonHeld() {
  GdkDisplay* display = gdk_display_get_default();
  GdkSeat* seat = display != nullptr ? gdk_display_get_default_seat(display) : nullptr;
  GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
  if (pointer == nullptr) return false;
  GdkModifierType mask = static_cast<GdkModifierType>(0);
  gdk_window_get_device_position(gdk_get_default_root_window(), pointer, nullptr, nullptr, &mask);
  return (mask & GDK_BUTTON1_MASK) != 0;
}

void PGtkWindowImp::ReportUserChange(const NimUIRect& frameBefore, const NimUIRect& frameNow, bool sized) {
  NimUIWindow* window = GetWindow();
  if (mGesture == 0) {
    mGesture = sized ? 2 : 1;
    mCorrection = NimUIRect{};
    BroadcastMoveWindowParameters start(window, frameBefore);
    window->BroadcastMessage(FourCharCode(sized ? "mwss" : "mwis"), &start);
    mGestureCheck = g_timeout_add(50, CheckGestureEnd, this);
  }
  const NimUIRect corrected{frameNow.top + mCorrection.top, frameNow.left + mCorrection.left,
                            frameNow.bottom + mCorrection.bottom, frameNow.right + mCorrection.right};
  BroadcastMoveWindowParameters step(window, corrected);
  window->BroadcastMessage(FourCharCode(mGesture == 2 ? "mwsi" : "mwim"), &step);
  const NimUIRect& wanted = step.GetRect();
  mCorrection = NimUIRect{wanted.top - frameNow.top, wanted.left - frameNow.left, wanted.bottom - frameNow.bottom,
                          wanted.right - frameNow.right};
  if (wanted != frameNow) SetFrameRect(wanted);
}

gboolean PGtkWindowImp::CheckGestureEnd(gpointer data) {
  auto* self = static_cast<PGtkWindowImp*>(data);
  if (PointerButtonHeld()) return G_SOURCE_CONTINUE;
  self->mGestureCheck = 0;
  const int gesture = self->mGesture;
  self->mGesture = 0;
  PGtkLoops::GuardedVoid([&] {
    BroadcastMoveWindowParameters end(self->GetWindow(), NimUIRect{});
    self->GetWindow()->BroadcastMessage(FourCharCode(gesture == 2 ? "mwse" : "mwie"), &end);
  });
  return G_SOURCE_REMOVE;
}

gboolean PGtkWindowImp::HandleDelete(GtkWidget*, GdkEvent*, gpointer data) {
  return PGtkLoops::Guarded(
      [&]() -> gboolean {
        auto* self = static_cast<PGtkWindowImp*>(data);
        if (self->mReleased || !self->mEnabled) return TRUE;
        // The frame window asks the program to quit, any other window closes itself; the
        // framework deletes a window itself, so GTK must not destroy it.
        self->GetWindow()->HandleCloseBox();
        return TRUE;
      },
      TRUE);
}

gboolean PGtkWindowImp::HandleConfigure(GtkWidget*, GdkEventConfigure*, gpointer data) {
  return PGtkLoops::Guarded(
      [&]() -> gboolean {
        auto* self = static_cast<PGtkWindowImp*>(data);
        self->DecorationMayHaveChanged();
        self->ContentMayHaveMoved();
        return FALSE;
      },
      TRUE);
}

void PGtkWindowImp::HandleContentAllocate(GtkWidget*, GdkRectangle*, gpointer data) {
  PGtkLoops::GuardedVoid([&] { static_cast<PGtkWindowImp*>(data)->ContentMayHaveMoved(); });
}

void PGtkWindowImp::HandleActiveChanged(GObject*, GParamSpec*, gpointer data) {
  PGtkLoops::GuardedVoid([&] {
    auto* self = static_cast<PGtkWindowImp*>(data);
    if (self->mReleased || self->mGtkWindow == nullptr) return;
    const bool active = gtk_window_is_active(self->mGtkWindow);
    if (active == self->mWasActive) return;
    self->mWasActive = active;
    ScheduleActivationJudgement();
    if (active) {
      SendWindowEvent(FourCharCode("actw"), self->GetWindow());
      return;
    }
    NimUIApplication* application = NimUIApplication::Get();
    if (application != nullptr && application->GetTargetPane() != nullptr) {
      NimUIPointerEvent<NimUIPane> focusOut(FourCharCode("foou"), application->GetTargetPane());
      application->HandleEvent(&focusOut);
    }
    SendWindowEvent(FourCharCode("dacw"), self->GetWindow());
  });
}

bool PGtkWindowImp::IsEditingKeyOfField(const GdkEventKey* event) const {
  GtkWidget* focus = gtk_window_get_focus(mGtkWindow);
  if (focus == nullptr || !(GTK_IS_EDITABLE(focus) || GTK_IS_TEXT_VIEW(focus))) return false;
  const GdkModifierType state =
      static_cast<GdkModifierType>(event->state & (GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_MOD1_MASK));
  const guint key = gdk_keyval_to_lower(event->keyval);
  // Select all, copy, cut, paste, undo and redo, and the older clipboard keys.
  if (state == GDK_CONTROL_MASK || state == (GDK_CONTROL_MASK | GDK_SHIFT_MASK)) {
    if (key == GDK_KEY_a || key == GDK_KEY_c || key == GDK_KEY_v || key == GDK_KEY_x || key == GDK_KEY_z ||
        key == GDK_KEY_y || key == GDK_KEY_Insert) {
      return true;
    }
  }
  return state == GDK_SHIFT_MASK && (key == GDK_KEY_Insert || key == GDK_KEY_Delete);
}

bool PGtkWindowImp::OpensMenuBar(const GdkEventKey* event) const {
  if (mMenuBar == nullptr || !gtk_widget_is_visible(mMenuBar)) return false;
  const GdkModifierType state =
      static_cast<GdkModifierType>(event->state & gtk_accelerator_get_default_mod_mask());
  // The bar's own key (F10 unless the user set another one) is handled by the bar itself.
  gchar* accel = nullptr;
  g_object_get(gtk_widget_get_settings(mMenuBar), "gtk-menu-bar-accel", &accel, nullptr);
  guint barKey = 0;
  GdkModifierType barModifiers = static_cast<GdkModifierType>(0);
  if (accel != nullptr && *accel != '\0') gtk_accelerator_parse(accel, &barKey, &barModifiers);
  g_free(accel);
  return barKey != 0 && event->keyval == barKey &&
         state == (barModifiers & gtk_accelerator_get_default_mod_mask());
}

bool PGtkWindowImp::FocusIsInPane() const {
  // The focus may be on a widget inside a pane's control (a combo box's button): the pane has seen
  // the key on its way up.
  for (GtkWidget* walk = gtk_window_get_focus(mGtkWindow); walk != nullptr; walk = gtk_widget_get_parent(walk)) {
    if (PGtkPaneImp::FromWidget(walk) != nullptr) return true;
  }
  return false;
}

gboolean PGtkWindowImp::HandleKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
  return PGtkLoops::Guarded(
      [&]() -> gboolean {
        auto* self = static_cast<PGtkWindowImp*>(data);
        if (self->mReleased || !self->mEnabled) return TRUE;
        PGtkPaneImp::ForgetOfferedKey();
        // The menu bar's key opens the bar: GTK's handler for it follows this one.
        if (self->OpensMenuBar(event)) return FALSE;
        // The main loop offers a key to the menu bar's shortcuts first; a modal loop does not. A
        // text field keeps its own editing keys (select all, the clipboard, undo), as the native
        // field would.
        NimUIApplication* application = NimUIApplication::Get();
        if (application != nullptr && PGtkLoops::CountRunning() <= 1 && !self->IsEditingKeyOfField(event) &&
            application->TranslateAccelerator(PGtkPaneImp::KeyRecordFromEvent(event))) {
          return TRUE;
        }
        // Alt with a letter opens the menu whose title marks that letter.
        const GdkModifierType held =
            static_cast<GdkModifierType>(event->state & gtk_accelerator_get_default_mod_mask());
        if (held == GDK_MOD1_MASK && gtk_window_mnemonic_activate(self->mGtkWindow, event->keyval, GDK_MOD1_MASK)) {
          return TRUE;
        }
        // The focused control and the panes above it see the key first.
        if (gtk_window_propagate_key_event(self->mGtkWindow, event)) return TRUE;
        // The space bar presses a focused button (a push button, a check box, a choice's button),
        // which GTK's own handling of the window would have done.
        GtkWidget* focused = gtk_window_get_focus(self->mGtkWindow);
        if (held == 0 && (event->keyval == GDK_KEY_space || event->keyval == GDK_KEY_KP_Space) &&
            focused != nullptr && GTK_IS_BUTTON(focused) && gtk_widget_is_sensitive(focused)) {
          gtk_widget_activate(focused);
          return TRUE;
        }
        if (!self->FocusIsInPane()) {
          NimUIKeyRecord key = PGtkPaneImp::KeyRecordFromEvent(event);
          key.character = 0;
          if (application != nullptr && application->HandleKeyDown(key)) return TRUE;
          // A window none of whose controls holds the keyboard (a question shown over the main
          // window, before the user clicked into it) still answers its own keys: Enter and Escape
          // press its default and cancel buttons, Tab reaches its first control.
          NimUIWindow* window = self->GetWindow();
          if (window != nullptr && !window->IsBlocked() && window->HandleKey(key)) return TRUE;
        } else if (!PGtkPaneImp::WasKeyTaken(event)) {
          // A native control holds the keyboard and neither it nor the chain took the key (Escape
          // on a push button or a choice, Tab where no control moved on): the window answers it.
          NimUIKeyRecord key = PGtkPaneImp::KeyRecordFromEvent(event);
          key.character = 0;
          NimUIWindow* window = self->GetWindow();
          if (window != nullptr && !window->IsBlocked() && window->HandleKey(key)) return TRUE;
        }
        // The key went through the focus chain once; GTK's own handling of the window (its Tab
        // navigation among others) would act on it a second time, beside the framework's.
        return TRUE;
      },
      TRUE);
}

gboolean PGtkWindowImp::HandleKeyRelease(GtkWidget*, GdkEventKey* event, gpointer data) {
  return PGtkLoops::Guarded(
      [&]() -> gboolean {
        auto* self = static_cast<PGtkWindowImp*>(data);
        if (self->mReleased || !self->mEnabled) return TRUE;
        if (gtk_window_propagate_key_event(self->mGtkWindow, event)) return TRUE;
        if (self->FocusIsInPane()) return TRUE;
        NimUIApplication* application = NimUIApplication::Get();
        NimUIKeyRecord key = PGtkPaneImp::KeyRecordFromEvent(event);
        key.character = 0;
        return application != nullptr && application->HandleKeyUp(key) ? TRUE : FALSE;
      },
      TRUE);
}

gboolean PGtkWindowImp::SwallowInput(GtkWidget*, GdkEvent*, gpointer data) {
  return static_cast<PGtkWindowImp*>(data)->mEnabled ? FALSE : TRUE;
}
