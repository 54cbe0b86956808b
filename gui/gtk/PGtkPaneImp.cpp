/*
 * Ties a framework pane to a GTK widget: it places the widget, turns GTK signals into the
 * framework's records and lets the pane draw into the widget's cairo context. AdoptWidget takes a
 * reference and Connect stores the imp on the widget and hooks the signals; from then on the
 * static Handle functions find the imp, check that the event is its own and call the matching On
 * method, which informs the pane, window or application. DestroyWindow undoes this. The last
 * reported pointer position, the last press and the last offered key are shared by all panes,
 * since one gesture or key can pass through several widgets. Points and rectangles name the
 * vertical coordinate first, unlike GTK.
 */
#include "gui/gtk/PGtkPaneImp.h"

#include <gdk/gdkkeysyms.h>

#include <cmath>

#include "gui/core/NimUIApplication.h"
#include "gui/core/NimUIEvent.h"
#include "gui/cursor/NimUICursorManager.h"
#include "gui/dragdrop/NimUIDragSource.h"
#include "gui/drawing/NimUIDrawingImage.h"
#include "gui/gtk/PGtkAccessibleNames.h"
#include "gui/gtk/PGtkCursorImp.h"
#include "gui/gtk/PGtkLoops.h"
#include "gui/gtk/PGtkPaneAccessible.h"
#include "gui/gtk/PGtkPaneBox.h"
#include "gui/gtk/PGtkText.h"
#include "gui/gtk/PGtkThemeImp.h"
#include "gui/pane/NimUIPane.h"
#include "gui/theme/NimUITheme.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
// The object-data key under which Connect stores the imp on a widget. FromWidget reads it, and
// teardown clears it so that a dying widget no longer leads to its pane.
constexpr const char* kImpKey = "nimui-pane-imp";

// The last client point a move was reported at, shared by every pane widget: GTK repeats a move
// when the pointer crosses into another widget without moving.
NimUIPoint gRememberedPoint;

// The application gets the event first when there is one; otherwise the pane handles it directly.
// The event lives on this stack frame, so no receiver may keep a pointer to it.
void SendPaneEvent(uint32_t code, NimUIPane* pane) {
  NimUIPointerEvent<NimUIPane> event(code, pane);
  NimUIApplication* application = NimUIApplication::Get();
  if (application != nullptr) {
    application->HandleEvent(&event);
  } else {
    pane->HandleEvent(&event);
  }
}

// Several symbols can share one code. GDK reports the symbol after Shift, while a virtual-key code
// names the key, so semicolon and colon both give 186.
struct KeyMap {
  guint keyval;
  uint32_t code;
};

// GDK key symbols and the virtual-key codes the framework was written against.
const KeyMap kKeyMap[] = {
    {GDK_KEY_BackSpace, 8},    {GDK_KEY_Tab, 9},           {GDK_KEY_ISO_Left_Tab, 9},  {GDK_KEY_Return, 13},
    {GDK_KEY_KP_Enter, 253},   {GDK_KEY_Shift_L, 16},      {GDK_KEY_Shift_R, 16},      {GDK_KEY_Control_L, 17},
    {GDK_KEY_Control_R, 17},   {GDK_KEY_Alt_L, 18},        {GDK_KEY_Alt_R, 18},        {GDK_KEY_Pause, 19},
    {GDK_KEY_Caps_Lock, 20},   {GDK_KEY_Escape, 27},       {GDK_KEY_space, 32},        {GDK_KEY_Page_Up, 33},
    {GDK_KEY_KP_Page_Up, 33},  {GDK_KEY_Page_Down, 34},    {GDK_KEY_KP_Page_Down, 34}, {GDK_KEY_End, 35},
    {GDK_KEY_KP_End, 35},      {GDK_KEY_Home, 36},         {GDK_KEY_KP_Home, 36},      {GDK_KEY_Left, 37},
    {GDK_KEY_KP_Left, 37},     {GDK_KEY_Up, 38},           {GDK_KEY_KP_Up, 38},        {GDK_KEY_Right, 39},
    {GDK_KEY_KP_Right, 39},    {GDK_KEY_Down, 40},         {GDK_KEY_KP_Down, 40},      {GDK_KEY_Insert, 45},
    {GDK_KEY_KP_Insert, 45},   {GDK_KEY_Delete, 46},       {GDK_KEY_KP_Delete, 46},    {GDK_KEY_KP_Multiply, 106},
    {GDK_KEY_KP_Add, 107},     {GDK_KEY_KP_Subtract, 109}, {GDK_KEY_KP_Decimal, 110},  {GDK_KEY_KP_Divide, 111},
    {GDK_KEY_Menu, 93},        {GDK_KEY_semicolon, 186},   {GDK_KEY_colon, 186},       {GDK_KEY_equal, 187},
    {GDK_KEY_plus, 187},       {GDK_KEY_comma, 188},       {GDK_KEY_less, 188},        {GDK_KEY_minus, 189},
    {GDK_KEY_underscore, 189}, {GDK_KEY_period, 190},      {GDK_KEY_greater, 190},     {GDK_KEY_slash, 191},
    {GDK_KEY_question, 191},   {GDK_KEY_grave, 192},       {GDK_KEY_asciitilde, 192},  {GDK_KEY_bracketleft, 219},
    {GDK_KEY_braceleft, 219},  {GDK_KEY_backslash, 220},   {GDK_KEY_bar, 220},         {GDK_KEY_bracketright, 221},
    {GDK_KEY_braceright, 221}, {GDK_KEY_apostrophe, 222},  {GDK_KEY_quotedbl, 222},
};

// Ranges are computed and the rest is looked up: 'b' and 'B' both give 66, keypad 3 gives 99 and
// F5 gives 116. A symbol found in neither way gives 0.
uint32_t KeyCodeOf(guint keyval) {
  if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) return 'A' + (keyval - GDK_KEY_a);
  if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) return 'A' + (keyval - GDK_KEY_A);
  if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return '0' + (keyval - GDK_KEY_0);
  if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9) return 96 + (keyval - GDK_KEY_KP_0);
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24) return 112 + (keyval - GDK_KEY_F1);
  for (const KeyMap& entry : kKeyMap) {
    if (entry.keyval == keyval) return entry.code;
  }
  return 0;
}

// The unshifted character a key code stands for: letters in capitals, digits, and the space,
// return, tab, backspace and escape controls; 0 for keys without one.
uint32_t CharacterOf(uint32_t code, guint keyval) {
  // Works from the code, not the symbol, so 'a' and 'A' both give 65.
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return code;
  // Keypad digits become plain digits: code 99 gives '3'.
  if (code >= 96 && code <= 105) return '0' + (code - 96);
  switch (code) {
    case 8:
    case 9:
    case 13:
    case 27:
    case 32:
      return code;
    // Keypad Enter has a code of its own but yields the same character as Return.
    case 253:
      return 13;
    default:
      break;
  }
  // Keys left over, such as punctuation, take their character from GDK: semicolon gives 59. A
  // character outside ASCII, such as an accented letter, gives 0.
  const gunichar unicode = gdk_keyval_to_unicode(keyval);
  return unicode < 0x80 ? unicode : 0;
}
}  // namespace

PGtkPaneImp::PGtkPaneImp(NimUIPane* pane)
    : NimUIPaneImp(pane),
      mWidget(nullptr),
      mDoubleBuffered(true),
      mCaptureMouse(false),
      mDragArmed(false),
      mPaintContext(nullptr) {}

// A virtual call made in a destructor does not reach a subclass's override, so only this class's
// DestroyWindow runs here. It does nothing if the widget has already been given up.
PGtkPaneImp::~PGtkPaneImp() { DestroyWindow(); }

// Connect stored the pointer as a PGtkPaneImp*, and it must be read back as that same type: a
// void* carries no adjustment for subclasses with several bases. Widgets that were never
// connected, such as the parts inside a combo box, give null.
PGtkPaneImp* PGtkPaneImp::FromWidget(GtkWidget* widget) {
  if (widget == nullptr) return nullptr;
  return static_cast<PGtkPaneImp*>(g_object_get_data(G_OBJECT(widget), kImpKey));
}

PGtkPaneImp* PGtkPaneImp::FromPane(const NimUIPane* pane) {
  return pane != nullptr ? dynamic_cast<PGtkPaneImp*>(pane->GetImp()) : nullptr;
}

// The next move is then compared with a default point instead of the last one reported.
void PGtkPaneImp::ResetRememberedPoint() { gRememberedPoint = NimUIPoint{}; }

uint32_t PGtkPaneImp::ModifiersFromState(guint state) {
  uint32_t modifiers = 0;
  if ((state & GDK_CONTROL_MASK) != 0) modifiers |= kNimUIModifierControl;
  if ((state & GDK_SHIFT_MASK) != 0) modifiers |= kNimUIModifierShift;
  if ((state & GDK_MOD1_MASK) != 0) modifiers |= kNimUIModifierAlt;
  return modifiers;
}

// GDK counts the middle button as 2 and the right one as 3.
uint32_t PGtkPaneImp::ButtonsFromState(guint state) {
  uint32_t buttons = 0;
  if ((state & GDK_BUTTON1_MASK) != 0) buttons |= kNimUIButtonBitLeft;
  if ((state & GDK_BUTTON3_MASK) != 0) buttons |= kNimUIButtonBitRight;
  if ((state & GDK_BUTTON2_MASK) != 0) buttons |= kNimUIButtonBitMiddle;
  return buttons;
}

// For a press of the left Shift key the code is 16 and the state still lacks the Shift bit, so the
// bit is added from the code. Other modifiers come from the state as it was when the event
// occurred.
NimUIKeyRecord PGtkPaneImp::KeyRecordFromEvent(const GdkEventKey* event) {
  NimUIKeyRecord key;
  key.keyCode = KeyCodeOf(event->keyval);
  key.modifiers = ModifiersFromState(event->state);
  // A modifier key's own press does not show in its state yet.
  if (key.keyCode == 16) key.modifiers |= kNimUIModifierShift;
  if (key.keyCode == 17) key.modifiers |= kNimUIModifierControl;
  if (key.keyCode == 18) key.modifiers |= kNimUIModifierAlt;
  key.character = CharacterOf(key.keyCode, event->keyval) & 0xFF;
  return key;
}

// A widget without its own window returns its parent's from gtk_widget_get_window, so its
// allocation must be added: a parent window at (100, 200) and an allocation at (10, 5) give (110,
// 205). A widget that has no window yet gives (0, 0).
void PGtkPaneImp::WidgetScreenOrigin(GtkWidget* widget, int* x, int* y) {
  *x = 0;
  *y = 0;
  GdkWindow* window = gtk_widget_get_window(widget);
  if (window == nullptr) return;
  gdk_window_get_origin(window, x, y);
  if (!gtk_widget_get_has_window(widget)) {
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    *x += allocation.x;
    *y += allocation.y;
  }
}

bool PGtkPaneImp::CreateBox(NimUIPane* superPane, const NimUIRect& rect) {
  if (superPane == nullptr) return false;
  return AdoptWidget(PGtkPaneBoxNew(), superPane, rect);
}

// Takes over the widget's floating reference, which DestroyWindow releases. When a super-pane is
// given but has no container for children, the reference is dropped and the call fails. Without a
// super-pane the widget is connected but placed nowhere.
bool PGtkPaneImp::AdoptWidget(GtkWidget* widget, NimUIPane* superPane, const NimUIRect& rect) {
  if (widget == nullptr) return false;
  g_object_ref_sink(widget);
  PGtkPaneImp* superImp = FromPane(superPane);
  GtkWidget* container = superImp != nullptr ? superImp->GetChildContainer() : nullptr;
  if (superPane != nullptr && container == nullptr) {
    g_object_unref(widget);
    return false;
  }
  // Must be set before Connect, which compares against it to decide whether to hook drawing,
  // mapping and tooltips.
  mWidget = widget;
  // The widget shows only when SetVisible asks for it, not because an ancestor is shown with all
  // its children.
  gtk_widget_set_no_show_all(widget, TRUE);
  Connect(widget);
  if (container != nullptr) {
    PGtkPaneBoxPlace(container, widget, rect.left, rect.top, rect.Width(), rect.Height());
    mCachedBounds = rect;
  }
  return true;
}

// Gives a widget inside the pane's own one the same input handlers and the same way back to the
// imp, but no drawing, map or tooltip handlers.
void PGtkPaneImp::AdoptInnerWidget(GtkWidget* widget) {
  if (widget == nullptr || widget == mWidget) return;
  Connect(widget);
}

// Handlers connected here run before the widget's default handling of an input event, so the pane
// sees it first and returning TRUE keeps it from the control. The imp is the data of each
// connection, and teardown finds them by that pointer; a handler connected with other data would
// outlive the pane.
void PGtkPaneImp::Connect(GtkWidget* widget) {
  g_object_set_data(G_OBJECT(widget), kImpKey, this);
  gtk_widget_add_events(widget, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                    GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK |
                                    GDK_ENTER_NOTIFY_MASK | GDK_SCROLL_MASK);
  g_signal_connect(widget, "button-press-event", G_CALLBACK(HandleButtonPress), this);
  g_signal_connect(widget, "button-release-event", G_CALLBACK(HandleButtonRelease), this);
  g_signal_connect(widget, "motion-notify-event", G_CALLBACK(HandleMotion), this);
  g_signal_connect(widget, "key-press-event", G_CALLBACK(HandleKeyPress), this);
  g_signal_connect(widget, "key-release-event", G_CALLBACK(HandleKeyRelease), this);
  g_signal_connect(widget, "scroll-event", G_CALLBACK(HandleScroll), this);
  g_signal_connect(widget, "focus-in-event", G_CALLBACK(HandleFocusIn), this);
  g_signal_connect(widget, "focus-out-event", G_CALLBACK(HandleFocusOut), this);
  g_signal_connect(widget, "enter-notify-event", G_CALLBACK(HandleEnter), this);
  g_signal_connect(widget, "popup-menu", G_CALLBACK(HandlePopupMenu), this);
  g_signal_connect(widget, "destroy", G_CALLBACK(HandleDestroy), this);
  if (widget == mWidget) {
    // A box is focusable only for a pane that holds the keyboard, decided before the window
    // picks its first focus among what it maps.
    g_signal_connect(
        widget, "map", G_CALLBACK(+[](GtkWidget* mapped, gpointer data) {
          auto* self = static_cast<PGtkPaneImp*>(data);
          if (PGtkIsPaneBox(mapped) && self->GetFocusWidget() == mapped && NimUIWindow::TakesFocus(self->GetPane()))
            gtk_widget_set_can_focus(mapped, TRUE);
        }),
        this);
    // Connected to run after the handler above.
    g_signal_connect_after(widget, "map", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                             PGtkAccessibleNames::NameFromNearbyText(static_cast<PGtkPaneImp*>(data));
                           }),
                           this);
    g_signal_connect(widget, "draw", G_CALLBACK(HandleDraw), this);
    g_signal_connect(widget, "query-tooltip", G_CALLBACK(HandleQueryTooltip), this);
    WatchInnerFocus(widget);
  }
}

// Uses forall, not foreach, because the focusable part of a composite control is often an internal
// child that foreach leaves out. A child that already belongs to an imp is skipped with everything
// below it. The others are not marked, so watching the same widget twice would report each focus
// change twice.
void PGtkPaneImp::WatchInnerFocus(GtkWidget* widget) {
  // A composite control (a combo box) gives the keyboard focus to a widget inside it, which GTK
  // tells of the focus; the control's pane holds the focus while it does.
  if (!GTK_IS_CONTAINER(widget)) return;
  gtk_container_forall(
      GTK_CONTAINER(widget),
      [](GtkWidget* child, gpointer data) {
        auto* self = static_cast<PGtkPaneImp*>(data);
        if (FromWidget(child) != nullptr) return;
        if (gtk_widget_get_can_focus(child)) {
          gtk_widget_add_events(child, GDK_FOCUS_CHANGE_MASK);
          g_signal_connect(child, "focus-in-event", G_CALLBACK(HandleFocusIn), self);
          g_signal_connect(child, "focus-out-event", G_CALLBACK(HandleFocusOut), self);
          g_signal_connect(child, "destroy", G_CALLBACK(HandleDestroy), self);
        }
        self->WatchInnerFocus(child);
      },
      this);
}

// Covers widgets that GTK destroys along with a parent, before DestroyWindow is called. The imp's
// mWidget stays set; the reference from AdoptWidget keeps that object's memory valid until
// DestroyWindow drops it.
void PGtkPaneImp::HandleDestroy(GtkWidget* widget, gpointer data) {
  // A container's widget takes its children down with it; their panes must hear nothing more.
  g_signal_handlers_disconnect_matched(widget, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, data);
  g_object_set_data(G_OBJECT(widget), kImpKey, nullptr);
}

// A plain pane has no room for sub-panes, so AdoptWidget fails for a pane created under it.
// Containers override this.
GtkWidget* PGtkPaneImp::GetChildContainer() const { return nullptr; }

// Decides what most input handlers return: a native control must still receive the event, so they
// return false, while a pane box has nothing more to do with it and the event ends there.
bool PGtkPaneImp::IsNativeControl() const { return !PGtkIsPaneBox(mWidget); }

void PGtkPaneImp::Attach() {
  if (mWidget == nullptr) return;
  // GTK emits "query-tooltip" only for widgets with this property set; HandleQueryTooltip then
  // decides whether there is any text.
  gtk_widget_set_has_tooltip(mWidget, TRUE);
}

// The order matters. Clearing mWidget first makes a nested call return at once and stops handlers
// that check it; disconnecting before the destroy keeps GTK's teardown signals from reaching the
// pane. The reference goes last, as the widget must live through the destroy call.
void PGtkPaneImp::DestroyWindow() {
  if (mWidget == nullptr) return;
  GtkWidget* widget = mWidget;
  mWidget = nullptr;
  g_signal_handlers_disconnect_matched(widget, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
  g_object_set_data(G_OBJECT(widget), kImpKey, nullptr);
  gtk_widget_destroy(widget);
  g_object_unref(widget);
}

// Only keeps the text with the widget, in UTF-8, for GetText to return; nothing here displays it.
// GLib frees the old copy when a new one replaces it or the widget is finalized.
void PGtkPaneImp::SetText(const std::u16string& text) {
  if (mWidget == nullptr) return;
  g_object_set_data_full(G_OBJECT(mWidget), "nimui-text", g_strdup(PGtkText::ToUtf8(text).c_str()), g_free);
}

void PGtkPaneImp::SetAccessibleName(const std::u16string& name) {
  // The base is told even when there is no widget yet.
  NimUIPaneImp::SetAccessibleName(name);
  if (mWidget != nullptr) PGtkAccessibleNames::NameWithInner(mWidget, PGtkText::ToUtf8(name));
}

void PGtkPaneImp::SelectionChanged(bool selected) {
  AtkObject* accessible = mWidget != nullptr ? gtk_widget_get_accessible(mWidget) : nullptr;
  if (accessible == nullptr) return;
  // A row says so; its cells, which take the row's drawing state, are not what is selected.
  const AtkRole role = atk_object_get_role(accessible);
  if (role == ATK_ROLE_TABLE_ROW || role == ATK_ROLE_LIST_ITEM || role == ATK_ROLE_TREE_ITEM)
    atk_object_notify_state_change(accessible, ATK_STATE_SELECTED, selected ? TRUE : FALSE);
}

void PGtkPaneImp::TextChanged() { PGtkPaneAccessibleTextChanged(GetPane()); }

void PGtkPaneImp::GetText(std::u16string* text) const {
  text->clear();
  if (mWidget == nullptr) return;
  const char* stored = static_cast<const char*>(g_object_get_data(G_OBJECT(mWidget), "nimui-text"));
  if (stored != nullptr) *text = PGtkText::FromUtf8(stored);
}

// An unchanged rectangle costs nothing, which is why DetachFromParent has to reset the cached one.
// In a pane box the widget gets both position and size; in any other parent only its size is
// requested, and the parent decides where it goes.
void PGtkPaneImp::SetBounds(const NimUIRect& rect) {
  if (mWidget == nullptr || rect == mCachedBounds) return;
  GtkWidget* container = gtk_widget_get_parent(mWidget);
  // A pane taken out of one container and put into another is placed in its new one's widget.
  if (container == nullptr) {
    PGtkPaneImp* superImp = FromPane(GetPane()->GetSuperPane());
    container = superImp != nullptr ? superImp->GetChildContainer() : nullptr;
  }
  if (container != nullptr && PGtkIsPaneBox(container)) {
    PGtkPaneBoxPlace(container, mWidget, rect.left, rect.top, rect.Width(), rect.Height());
  } else {
    gtk_widget_set_size_request(mWidget, rect.Width(), rect.Height());
  }
  mCachedBounds = rect;
}

void PGtkPaneImp::GetPlatformInsets(NimUIRect* insets) const { *insets = NimUIRect{}; }

void PGtkPaneImp::GetContentInsets(NimUIRect* insets) const { *insets = NimUIRect{}; }

void PGtkPaneImp::DetachFromParent(NimUIPane* subPane) {
  PGtkPaneImp* imp = FromPane(subPane);
  if (imp == nullptr || imp->mWidget == nullptr) return;
  GtkWidget* parent = gtk_widget_get_parent(imp->mWidget);
  // The pane keeps its widget (by its own reference) until it is destroyed or placed again.
  if (parent != nullptr) gtk_container_remove(GTK_CONTAINER(parent), imp->mWidget);
  // Otherwise SetBounds with the same rectangle would return early and never put the widget into
  // its new container.
  imp->mCachedBounds = NimUIRect{};
}

void PGtkPaneImp::Invalidate(const NimUIRect* rect) {
  if (mWidget == nullptr) return;
  if (rect == nullptr) {
    gtk_widget_queue_draw(mWidget);
  } else {
    gtk_widget_queue_draw_area(mWidget, rect->left, rect->top, rect->Width(), rect->Height());
  }
}

// GTK paints every widget through an off-screen buffer itself, and a native control draws its own
// face after the pane's draw handler; nothing is left for this step.
void PGtkPaneImp::Paint(const NimUIRect&) {}

void PGtkPaneImp::SetEnabled(bool enabled) {
  if (mWidget == nullptr) return;
  // GTK leaves a window with no focused control when the one that holds the keyboard is disabled,
  // and a keyboard or screen reader user with nothing to work on: the keyboard moves on to the
  // first control Tab reaches.
  GtkWidget* toplevel = gtk_widget_get_toplevel(mWidget);
  GtkWindow* window = GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr;
  GtkWidget* focus = window != nullptr ? gtk_window_get_focus(window) : nullptr;
  // Has to be found out before the widget is made insensitive, because GTK clears the window's
  // focus then. A focused widget deeper inside this one counts too.
  const bool held = !enabled && focus != nullptr && (focus == mWidget || gtk_widget_is_ancestor(focus, mWidget));
  gtk_widget_set_sensitive(mWidget, enabled ? TRUE : FALSE);
  // Focus moves on only if nothing has it now; if something else took it in the meantime, it stays
  // there.
  if (held && gtk_window_get_focus(window) == nullptr) gtk_widget_child_focus(toplevel, GTK_DIR_TAB_FORWARD);
}

// Tells only this widget's own setting; a disabled ancestor does not show here. IsVisible, in
// contrast, takes the ancestors into account.
bool PGtkPaneImp::IsEnabled() const { return mWidget != nullptr && gtk_widget_get_sensitive(mWidget); }

void PGtkPaneImp::SetFocus(bool take) {
  if (mWidget == nullptr) return;
  if (take) {
    // A pane of the framework's drawing that the program gives the keyboard holds it, whatever its
    // kind.
    GtkWidget* focus = GetFocusWidget();
    // A box starts out unable to take focus, and grabbing would then have no effect.
    if (PGtkIsPaneBox(focus)) gtk_widget_set_can_focus(focus, TRUE);
    gtk_widget_grab_focus(focus);
    return;
  }
  // Releasing leaves the window with no focused control at all, rather than handing the keys to
  // some other pane the portable side did not choose.
  if (!HasFocus()) return;
  GtkWidget* toplevel = gtk_widget_get_toplevel(mWidget);
  if (GTK_IS_WINDOW(toplevel)) gtk_window_set_focus(GTK_WINDOW(toplevel), nullptr);
}

// True only while the pane's window is the active one. The walk goes up from the focused widget
// and ends at the first widget of another pane, so a container does not claim the focus that one
// of its sub-panes holds.
bool PGtkPaneImp::HasFocus() const {
  if (mWidget == nullptr || GetPane()->GetWindow() == nullptr) return false;
  GtkWidget* toplevel = gtk_widget_get_toplevel(mWidget);
  if (!GTK_IS_WINDOW(toplevel) || !gtk_window_has_toplevel_focus(GTK_WINDOW(toplevel))) return false;
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(toplevel));
  // An inner widget of a composite control holds the focus for the control.
  for (GtkWidget* walk = focus; walk != nullptr; walk = gtk_widget_get_parent(walk)) {
    if (walk == mWidget) return true;
    if (FromWidget(walk) != nullptr && FromWidget(walk) != this) return false;
  }
  return false;
}

void PGtkPaneImp::SetVisible(bool visible) {
  if (mWidget == nullptr) return;
  gtk_widget_set_visible(mWidget, visible ? TRUE : FALSE);
}

bool PGtkPaneImp::IsVisible() const { return mWidget != nullptr && gtk_widget_is_visible(mWidget); }

void PGtkPaneImp::GetBestRect(NimUIRect* rect) const { *rect = NimUIRect{}; }

// Draws the widget with its children into a memory surface of the frame's size. The caller owns
// the returned image. Null comes back when the widget is not realized, the frame is empty or the
// image refuses the pixels.
NimUIDrawingImage* PGtkPaneImp::CaptureImage() {
  if (mWidget == nullptr || !gtk_widget_get_realized(mWidget)) return nullptr;
  const NimUIRect& frame = GetPane()->GetFrame();
  const int width = frame.Width();
  const int height = frame.Height();
  if (width <= 0 || height <= 0) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  gtk_widget_draw(mWidget, cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  // Cairo keeps premultiplied 32-bit words (A in the high byte); the image wants A, R, G, B bytes.
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  // A surface row may be longer than width * 4 bytes, so rows are found by the stride while the
  // output is packed tightly.
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      uint8_t* out = &pixels[(static_cast<size_t>(y) * width + x) * 4];
      // Shifting the word's value gives the same order on any machine: 0x80402010 becomes the
      // bytes 80, 40, 20, 10.
      out[0] = static_cast<uint8_t>(row[x] >> 24);
      out[1] = static_cast<uint8_t>(row[x] >> 16);
      out[2] = static_cast<uint8_t>(row[x] >> 8);
      out[3] = static_cast<uint8_t>(row[x]);
    }
  }
  cairo_surface_destroy(surface);
  auto* image = new NimUIDrawingImage();
  if (!image->SetPixels(pixels.data(), pixels.size(), NimUIDrawingImage::kFormatPremultipliedARGB, width, height)) {
    delete image;
    return nullptr;
  }
  return image;
}

void PGtkPaneImp::DrawPane(const NimUIRect& rect) { GetPane()->Draw(rect); }

// GTK passes an unhandled event from the inner widget up through its containers, so each pane on
// the way would act on it. The first connected widget at or above the target settles whose it is,
// and the others let it pass. With no focused widget, a key belongs to no pane.
bool PGtkPaneImp::OwnsEvent(const GdkEvent* event) const {
  GtkWidget* target = gtk_get_event_widget(const_cast<GdkEvent*>(event));
  // Keys go to the window and from there to its focused widget.
  if (event->type == GDK_KEY_PRESS || event->type == GDK_KEY_RELEASE) {
    GtkWidget* toplevel = mWidget != nullptr ? gtk_widget_get_toplevel(mWidget) : nullptr;
    target = GTK_IS_WINDOW(toplevel) ? gtk_window_get_focus(GTK_WINDOW(toplevel)) : nullptr;
  }
  for (GtkWidget* walk = target; walk != nullptr; walk = gtk_widget_get_parent(walk)) {
    PGtkPaneImp* owner = FromWidget(walk);
    if (owner != nullptr) return owner == this;
  }
  return false;
}

// Starts from screen coordinates because an event's own x and y are relative to the window it
// occurred in, which may be a child's. A pointer at 110.7 over a widget starting at 100 gives 10.
NimUIPoint PGtkPaneImp::WidgetPointFromRoot(double rootX, double rootY) const {
  int x = 0;
  int y = 0;
  WidgetScreenOrigin(mWidget, &x, &y);
  return NimUIPoint{std::floor(rootY) - y, std::floor(rootX) - x};
}

// The nearest pane, from this one outward, that is enabled, visible and accepts focus on a click
// takes it. If there is none, the focus stays where it was.
void PGtkPaneImp::GiveFocusOnPress() {
  if (HasFocus()) return;
  for (NimUIPane* walk = GetPane(); walk != nullptr; walk = walk->GetSuperPane()) {
    if (walk->IsEnabled() && walk->IsVisible() && (walk->GetFocusFlags() & NimUIPane::kFocusOnClick) != 0) {
      walk->TakeFocus();
      return;
    }
  }
}

// The click record carries the pane's local coordinates and the mouse record those of the root.
// Button 0 is the left one and 1 the right.
void PGtkPaneImp::ReportPress(const NimUIPoint& client, uint32_t modifiers, int32_t button, int32_t clickCount) {
  NimUIPane* pane = GetPane();
  const NimUIPoint local = pane->FrameToLocal(client);
  const NimUIPoint root = pane->LocalToRoot(local);
  NimUIClickRecord click;
  click.v = local.v;
  click.h = local.h;
  click.modifiers = modifiers;
  click.clickCount = clickCount;
  NimUIMouseRecord mouse;
  mouse.pressed = 1;
  mouse.v = root.v;
  mouse.h = root.h;
  mouse.modifiers = modifiers;
  mouse.button = button;
  mouse.clickCount = clickCount;
  NimUIWindow* window = pane->GetWindow();
  // Only a single left press moves the focus and arms a drag. The press point is kept in local
  // coordinates, the same ones OnMotion measures its distance in.
  if (button == 0 && clickCount == 1) {
    GiveFocusOnPress();
    mPressPoint = local;
    mDragArmed = true;
    if (window != nullptr) window->DispatchMouseButton(mouse);
    pane->DispatchClickAction(click);
    return;
  }
  // A double click and a right press report the click before the window sees the press.
  pane->DispatchClickAction(click);
  if (window != nullptr) window->DispatchMouseButton(mouse);
}

// Disarms the drag before the window hears of the release, so later moves cannot start one from an
// old press point.
void PGtkPaneImp::ReportRelease(const NimUIPoint& client, uint32_t modifiers, int32_t button) {
  NimUIPane* pane = GetPane();
  const NimUIPoint root = pane->LocalToRoot(pane->FrameToLocal(client));
  if (button == 0) mDragArmed = false;
  NimUIMouseRecord mouse;
  mouse.pressed = 0;
  mouse.v = root.v;
  mouse.h = root.h;
  mouse.modifiers = modifiers;
  mouse.button = button;
  mouse.clickCount = 1;
  if (pane->GetWindow() != nullptr) pane->GetWindow()->DispatchMouseUp(mouse);
}

// Left and right presses are reported and others are not, though IsSecondPress records each press.
// It must be called once per press, since asking it changes what it remembers. A right press
// always counts as one click.
bool PGtkPaneImp::OnButtonPress(const GdkEventButton* event, double v, double h) {
  // GDK reports a second press and then a double press; the framework wants the second press as
  // the double click itself, and a third press as a new single one.
  if (event->type != GDK_BUTTON_PRESS) return !IsNativeControl();
  const uint32_t modifiers = ModifiersFromState(event->state);
  const NimUIPoint client{v, h};
  const int32_t count = IsSecondPress(event) ? 2 : 1;
  if (event->button == 1) {
    ReportPress(client, modifiers, 0, count);
  } else if (event->button == 3) {
    ReportPress(client, modifiers, 1, 1);
  }
  return !IsNativeControl();
}

// A press counts as second if it follows a first one on the same pane and button, soon and near
// enough. With a limit of 400 ms, presses at 1000, 1200, 1350 and 1500 give no, yes, no, yes,
// because a second press cannot begin another pair.
bool PGtkPaneImp::IsSecondPress(const GdkEventButton* event) {
  struct LastPress {
    const PGtkPaneImp* imp = nullptr;
    guint button = 0;
    guint32 time = 0;
    double x = 0.0;
    double y = 0.0;
    bool wasSecond = false;
  };
  static LastPress last;
  gint doubleTime = 400;
  gint doubleDistance = 5;
  g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &doubleTime, "gtk-double-click-distance",
               &doubleDistance, nullptr);
  // The unsigned subtraction stays right when the 32-bit event time wraps around. The stored imp
  // is only compared, never followed, so it may belong to a pane that is gone.
  const bool second = !last.wasSecond && last.imp == this && last.button == event->button &&
                      event->time - last.time <= static_cast<guint32>(doubleTime) &&
                      std::fabs(event->x_root - last.x) <= doubleDistance &&
                      std::fabs(event->y_root - last.y) <= doubleDistance;
  last = LastPress{this, event->button, event->time, event->x_root, event->y_root, second};
  return second;
}

// The release is reported before the context menu is requested. If the window runs a menu, the
// event ends here even for a native control.
bool PGtkPaneImp::OnButtonRelease(const GdkEventButton* event, double v, double h) {
  const uint32_t modifiers = ModifiersFromState(event->state);
  if (event->button == 1) {
    ReportRelease(NimUIPoint{v, h}, modifiers, 0);
  } else if (event->button == 3) {
    ReportRelease(NimUIPoint{v, h}, modifiers, 1);
    // The platform's context-menu request follows the right button's release.
    if (RunContextMenu(v, h, static_cast<int>(event->y_root), static_cast<int>(event->x_root))) return true;
  }
  return !IsNativeControl();
}

// Without the left button held, a move goes to the window and then to the application's tracking.
// With it held, a drag is tried first, and the move is reported only if the pane captures the
// mouse.
bool PGtkPaneImp::OnMotion(const GdkEventMotion* event, double v, double h) {
  if (v == gRememberedPoint.v && h == gRememberedPoint.h) return !IsNativeControl();
  gRememberedPoint = NimUIPoint{v, h};
  SetCursorIfOwn();
  NimUIPane* pane = GetPane();
  const uint32_t modifiers = ModifiersFromState(event->state);
  const uint32_t buttons = ButtonsFromState(event->state);
  const NimUIPoint local = pane->FrameToLocal(NimUIPoint{v, h});
  const NimUIPoint root = pane->LocalToRoot(local);
  NimUIMouseRecord mouse;
  mouse.v = root.v;
  mouse.h = root.h;
  mouse.modifiers = modifiers;
  NimUIApplication* application = NimUIApplication::Get();
  if ((buttons & kNimUIButtonBitLeft) == 0) {
    mouse.pressed = 0;
    mouse.button = 0;
    if (pane->GetWindow() != nullptr) pane->GetWindow()->HandleMouseMoved(mouse);
    if (application != nullptr) application->TrackMouse(mouse);
    return !IsNativeControl();
  }
  // The larger of the two axis distances counts, not their sum: from (10, 10) to (13, 18) it is 8.
  const double distance = std::max(std::fabs(local.v - mPressPoint.v), std::fabs(local.h - mPressPoint.h));
  if (mDragArmed && distance > NimUIDragSource::kDragThreshold && TryDragStart(local)) return true;
  if (mCaptureMouse) {
    mouse.pressed = 1;
    // While the left button is held this field carries the set of held buttons, not a button
    // number as in a press record.
    mouse.button = static_cast<int32_t>(buttons);
    if (pane->GetWindow() != nullptr) pane->GetWindow()->HandleMouseMoved(mouse);
    if (application != nullptr) application->TrackMouseButtonDown(mouse);
  }
  return !IsNativeControl();
}

// The drag stays armed when the pane offers nothing, so the next move beyond the threshold asks
// again.
bool PGtkPaneImp::TryDragStart(const NimUIPoint&) {
  // The offer starts at the press point, as the pane saw the press.
  int32_t performed = 0;
  NimUIPane* pane = GetPane();
  if (!NimUIDragSource::StartFromPane(pane, mPressPoint, &performed)) return false;
  mDragArmed = false;
  return true;
}

// A cursor ID of 0 leaves the cursor alone. The target is set just around the cursor manager's
// call and cleared after it, so that this widget's window does not remain the target for later
// changes.
void PGtkPaneImp::SetCursorIfOwn() {
  const int32_t cursor = GetPane()->GetCursorID();
  if (cursor == 0 || mWidget == nullptr) return;
  PGtkCursorImp::SetTarget(gtk_widget_get_window(mWidget));
  NimUICursorManager::Get()->SetCursorByID(cursor);
  PGtkCursorImp::SetTarget(nullptr);
}

namespace {
// The last key press the framework's chain took, by its time and key (GTK reuses event objects).
struct TakenKey {
  guint32 time = 0;
  guint keyval = 0;
  // Tells a key the chain has seen and declined from one it has not seen; the second flag holds
  // its answer.
  bool offered = false;
  bool taken = false;
} gTakenKey;
}  // namespace

// OnKeyPress does not return whether the chain took a key, since its result depends only on the
// kind of widget. Code that runs later asks here, with the same event.
bool PGtkPaneImp::WasKeyTaken(const GdkEventKey* event) {
  return gTakenKey.taken && gTakenKey.time == event->time && gTakenKey.keyval == event->keyval;
}

void PGtkPaneImp::ForgetOfferedKey() { gTakenKey = TakenKey{}; }

bool PGtkPaneImp::OnKeyPress(const GdkEventKey* event) {
  NimUIApplication* application = NimUIApplication::Get();
  const NimUIKeyRecord key = KeyRecordFromEvent(event);
  // A key that a control inside this pane's box offered to the chain already bubbles up through
  // the box (a button on a tab's page): offering it again would act on it twice, and Tab would
  // move the focus two stops on.
  const bool offered = gTakenKey.offered && gTakenKey.time == event->time && gTakenKey.keyval == event->keyval;
  bool taken = offered ? gTakenKey.taken : application != nullptr && application->HandleKeyDown(key);
  // A pane of the framework's own drawing that holds the keyboard (a container a click focused)
  // and the chain above it left the key alone: the window still answers its own keys, as when
  // none of its controls holds the keyboard (Enter and Escape press its default and cancel
  // buttons, Tab moves on to the next control). A native control first has its own say; the
  // window asks its window after it (PGtkWindowImp).
  NimUIWindow* window = GetPane()->GetWindow();
  if (!taken && !IsNativeControl() && window != nullptr && !window->IsBlocked()) taken = window->HandleKey(key);
  // Stored after both the chain and the window have answered, so the record covers either of them
  // taking the key.
  gTakenKey = TakenKey{event->time, event->keyval, true, taken};
  // The control sees every key press, as a native control would.
  return !IsNativeControl();
}

// Unlike a press, a release that the application takes is kept from a native control.
bool PGtkPaneImp::OnKeyRelease(const GdkEventKey* event) {
  NimUIApplication* application = NimUIApplication::Get();
  const bool taken = application != nullptr && application->HandleKeyUp(KeyRecordFromEvent(event));
  return taken || !IsNativeControl();
}

// Up and left count as positive notches, down and right as negative. GDK's smooth deltas grow
// downwards and to the right, hence the minus sign: a delta_y of -2 gives 2 notches. The larger
// axis wins.
bool PGtkPaneImp::OnScroll(const GdkEventScroll* event) {
  NimUIWindow* window = GetPane()->GetWindow();
  if (window == nullptr) return false;
  NimUIWheelRecord wheel;
  wheel.v = event->y_root;
  wheel.h = event->x_root;
  wheel.modifiers = ModifiersFromState(event->state);
  switch (event->direction) {
    case GDK_SCROLL_UP:
      wheel.notches = 1;
      break;
    case GDK_SCROLL_DOWN:
      wheel.notches = -1;
      break;
    case GDK_SCROLL_LEFT:
      wheel.orientation = 0;
      wheel.notches = 1;
      break;
    case GDK_SCROLL_RIGHT:
      wheel.orientation = 0;
      wheel.notches = -1;
      break;
    case GDK_SCROLL_SMOOTH:
      if (std::fabs(event->delta_x) > std::fabs(event->delta_y)) wheel.orientation = 0;
      wheel.notches = -static_cast<int32_t>(std::lround(wheel.orientation == 0 ? event->delta_x : event->delta_y));
      break;
  }
  // A small smooth delta such as 0.3 rounds to 0 notches; the event is then left for others.
  if (wheel.notches == 0) return false;
  return window->DispatchWheel(wheel);
}

void PGtkPaneImp::OnFocusIn() { SendPaneEvent(FourCharCode("foin"), GetPane()); }

// A loss of focus is passed on only while the application has a target pane.
void PGtkPaneImp::OnFocusOut() {
  NimUIApplication* application = NimUIApplication::Get();
  if (application != nullptr && application->GetTargetPane() != nullptr) SendPaneEvent(FourCharCode("foou"), GetPane());
}

// Without a theme for the pane nothing is painted.
void PGtkPaneImp::PaintThemeBackground(cairo_t* cr, const NimUIRect& rect) {
  PGtkThemeImp* theme = PGtkThemeImp::OfPane(GetPane());
  if (theme == nullptr) return;
  const GdkRGBA color = theme->GetBackgroundColor(GetPane());
  cairo_save(cr);
  gdk_cairo_set_source_rgba(cr, &color);
  cairo_rectangle(cr, rect.left, rect.top, rect.Width(), rect.Height());
  cairo_fill(cr);
  cairo_restore(cr);
}

// Runs before the widget's own drawing and returns FALSE so that this still follows. Only the part
// inside the current clip is painted; if that is empty, the pane is not asked to draw.
bool PGtkPaneImp::OnDraw(cairo_t* cr) {
  const int width = gtk_widget_get_allocated_width(mWidget);
  const int height = gtk_widget_get_allocated_height(mWidget);
  // The pane paints its own rectangle only: the context GTK hands over may reach further (over
  // the siblings drawn before it), and a background filled there would wipe them out.
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_clip(cr);
  GdkRectangle clip;
  if (!gdk_cairo_get_clip_rectangle(cr, &clip)) {
    cairo_restore(cr);
    return FALSE;
  }
  // Top, left, bottom, right: a clip at x 5, y 10, 20 wide and 30 high gives {10, 5, 40, 25}.
  const NimUIRect rect{clip.y, clip.x, clip.y + clip.height, clip.x + clip.width};
  if (mDoubleBuffered) PaintThemeBackground(cr, rect);
  // Drawing can nest, as when CaptureImage runs during a draw, so the outer context is put back
  // afterwards instead of null.
  cairo_t* previous = mPaintContext;
  mPaintContext = cr;
  // A second save shields the clip and state set above from whatever the pane's drawing changes.
  cairo_save(cr);
  DrawPane(rect);
  cairo_restore(cr);
  cairo_restore(cr);
  mPaintContext = previous;
  // The widget's own drawing (a native control's face, a container's children) follows.
  return FALSE;
}

// Takes the point twice: relative to the widget, from which the pane's local point is made and cut
// to whole units, and on the screen. Returns whether the window ran a menu; a pane outside a
// window has none.
bool PGtkPaneImp::RunContextMenu(double v, double h, int screenV, int screenH) {
  NimUIPane* pane = GetPane();
  NimUIWindow* window = pane->GetWindow();
  if (window == nullptr) return false;
  const NimUIPoint local = pane->FrameToLocal(NimUIPoint{v, h});
  const NimUIPoint point{std::trunc(local.v), std::trunc(local.h)};
  return window->RunContextMenu(pane, point, screenV, screenH) != 0 || false;
}

// The button, motion, key and scroll handlers share this shape: an event that comes after the
// widget was given up or that belongs to another pane returns FALSE, so GTK passes it on;
// otherwise the On method's answer decides.
gboolean PGtkPaneImp::HandleButtonPress(GtkWidget*, GdkEventButton* event, gpointer data) {
  return PGtkLoops::Guarded(
      [&]() -> gboolean {
        auto* self = static_cast<PGtkPaneImp*>(data);
        if (self->mWidget == nullptr || !self->OwnsEvent(reinterpret_cast<GdkEvent*>(event))) return FALSE;
        const NimUIPoint client = self->WidgetPointFromRoot(event->x_root, event->y_root);
        return self->OnButtonPress(event, client.v, client.h) ? TRUE : FALSE;
      },
      TRUE);
}

gboolean PGtkPaneImp::HandleButtonRelease(GtkWidget*, GdkEventButton* event, gpointer data) {
  return PGtkLoops::Guarded(
      [&]() -> gboolean {
        auto* self = static_cast<PGtkPaneImp*>(data);
        if (self->mWidget == nullptr || !self->OwnsEvent(reinterpret_cast<GdkEvent*>(event))) return FALSE;
        const NimUIPoint client = self->WidgetPointFromRoot(event->x_root, event->y_root);
        return self->OnButtonRelease(event, client.v, client.h) ? TRUE : FALSE;
      },
      TRUE);
}

gboolean PGtkPaneImp::HandleMotion(GtkWidget*, GdkEventMotion* event, gpointer data) {
  return PGtkLoops::Guarded(
      [&]() -> gboolean {
        auto* self = static_cast<PGtkPaneImp*>(data);
        if (self->mWidget == nullptr || !self->OwnsEvent(reinterpret_cast<GdkEvent*>(event))) return FALSE;
        const NimUIPoint client = self->WidgetPointFromRoot(event->x_root, event->y_root);
        return self->OnMotion(event, client.v, client.h) ? TRUE : FALSE;
      },
      TRUE);
}

gboolean PGtkPaneImp::HandleKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
  return PGtkLoops::Guarded(
      [&]() -> gboolean {
        auto* self = static_cast<PGtkPaneImp*>(data);
        if (self->mWidget == nullptr || !self->OwnsEvent(reinterpret_cast<GdkEvent*>(event))) return FALSE;
        return self->OnKeyPress(event) ? TRUE : FALSE;
      },
      TRUE);
}

gboolean PGtkPaneImp::HandleKeyRelease(GtkWidget*, GdkEventKey* event, gpointer data) {
  return PGtkLoops::Guarded(
      [&]() -> gboolean {
        auto* self = static_cast<PGtkPaneImp*>(data);
        if (self->mWidget == nullptr || !self->OwnsEvent(reinterpret_cast<GdkEvent*>(event))) return FALSE;
        return self->OnKeyRelease(event) ? TRUE : FALSE;
      },
      TRUE);
}

gboolean PGtkPaneImp::HandleScroll(GtkWidget*, GdkEventScroll* event, gpointer data) {
  return PGtkLoops::Guarded(
      [&]() -> gboolean {
        auto* self = static_cast<PGtkPaneImp*>(data);
        if (self->mWidget == nullptr || !self->OwnsEvent(reinterpret_cast<GdkEvent*>(event))) return FALSE;
        return self->OnScroll(event) ? TRUE : FALSE;
      },
      TRUE);
}

// Also connected to the focusable parts inside a composite control, so it does not check which
// widget got the focus. FALSE lets the control do its own focus handling, such as drawing a focus
// ring.
gboolean PGtkPaneImp::HandleFocusIn(GtkWidget*, GdkEventFocus*, gpointer data) {
  return PGtkLoops::Guarded(
      [&]() -> gboolean {
        auto* self = static_cast<PGtkPaneImp*>(data);
        if (self->mWidget != nullptr) self->OnFocusIn();
        return FALSE;
      },
      TRUE);
}

gboolean PGtkPaneImp::HandleFocusOut(GtkWidget*, GdkEventFocus*, gpointer data) {
  return PGtkLoops::Guarded(
      [&]() -> gboolean {
        auto* self = static_cast<PGtkPaneImp*>(data);
        if (self->mWidget != nullptr) self->OnFocusOut();
        return FALSE;
      },
      TRUE);
}

// Sets the cursor as soon as the pointer comes in, without waiting for a move, and leaves the
// event to the widget.
gboolean PGtkPaneImp::HandleEnter(GtkWidget*, GdkEventCrossing* event, gpointer data) {
  return PGtkLoops::Guarded(
      [&]() -> gboolean {
        auto* self = static_cast<PGtkPaneImp*>(data);
        if (self->mWidget != nullptr && self->OwnsEvent(reinterpret_cast<GdkEvent*>(event))) self->SetCursorIfOwn();
        return FALSE;
      },
      TRUE);
}

gboolean PGtkPaneImp::HandleDraw(GtkWidget*, cairo_t* cr, gpointer data) {
  return PGtkLoops::Guarded(
      [&]() -> gboolean {
        auto* self = static_cast<PGtkPaneImp*>(data);
        if (self->mWidget == nullptr) return FALSE;
        return self->OnDraw(cr) ? TRUE : FALSE;
      },
      TRUE);
}

gboolean PGtkPaneImp::HandlePopupMenu(GtkWidget* widget, gpointer data) {
  return PGtkLoops::Guarded(
      [&]() -> gboolean {
        auto* self = static_cast<PGtkPaneImp*>(data);
        if (self->mWidget == nullptr) return FALSE;
        // From the keyboard the menu opens at the widget's top-left corner.
        int x = 0;
        int y = 0;
        // The widget may be an adopted inner one, and the screen position is then that widget's
        // corner, while the pane's point is (0, 0) either way.
        WidgetScreenOrigin(widget, &x, &y);
        return self->RunContextMenu(0, 0, y, x) ? TRUE : FALSE;
      },
      TRUE);
}

// GTK asks this when a tooltip may be due. FALSE shows none, which is the answer when the pane
// shows no tips or its text is empty.
gboolean PGtkPaneImp::HandleQueryTooltip(GtkWidget*, gint, gint, gboolean, GtkTooltip* tooltip, gpointer data) {
  return PGtkLoops::Guarded(
      [&]() -> gboolean {
        auto* self = static_cast<PGtkPaneImp*>(data);
        if (self->mWidget == nullptr || !self->GetPane()->ShowsToolTip()) return FALSE;
        self->mToolTipText = self->GetPane()->GetToolTipText();
        if (self->mToolTipText.empty()) return FALSE;
        gtk_tooltip_set_text(tooltip, PGtkText::ToUtf8(self->mToolTipText).c_str());
        return TRUE;
      },
      TRUE);
}
