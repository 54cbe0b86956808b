#include "gui/gtk/PGtkPaneAccessible.h"

#include <gtk/gtk-a11y.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/gtk/PGtkAccessibleNames.h"
#include "gui/gtk/PGtkPaneBox.h"
#include "gui/gtk/PGtkPaneImp.h"
#include "gui/gtk/PGtkSubclass.h"
#include "gui/gtk/PGtkText.h"
#include "gui/pane/NimUIPane.h"
#include "gui/view/NimUIPaneColumnViewFrame.h"
#include "gui/view/NimUIPaneListHeader.h"
#include "gui/view/NimUIPaneTreeViewFrame.h"
#include "gui/view/TreeDisclosureButton.h"

namespace {
struct PGtkPaneAccessibleObject {
  GtkContainerAccessible parent;
};

struct PGtkPaneAccessibleClass {
  GtkContainerAccessibleClass parentClass;
};

AtkObjectClass* gParentClass = nullptr;
constexpr const char* kDerivedName = "nimui-derived-name";
// On a pane box's widget: its accessible exists, so a change of the pane's name may be told
// without making one for a widget nobody reads.
constexpr const char* kHasAccessible = "nimui-has-accessible";
// On a row's or cell's widget: its name may have changed, and the widget is in gChangedNames.
constexpr const char* kNameChanging = "nimui-name-changing";

NimUIPane* PaneOf(AtkObject* accessible) {
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible));
  PGtkPaneImp* imp = PGtkPaneImp::FromWidget(widget);
  return imp != nullptr && imp->GetWidget() == widget ? imp->GetPane() : nullptr;
}

// The rows part of a list or tree view, when the pane is one.
NimUIPaneColumnViewFrame* AsFrame(NimUIPane* pane) { return dynamic_cast<NimUIPaneColumnViewFrame*>(pane); }

// A tree whose shown rows none opens reads as the list it is to its user.
bool OpensRows(NimUIPaneColumnViewFrame* frame) {
  auto* tree = dynamic_cast<NimUIPaneTreeViewFrame*>(frame);
  if (tree == nullptr) return false;
  for (int32_t slot = 0; slot < tree->CountRowSlots(); ++slot) {
    TreeDisclosureButton* button = tree->GetDisclosureButton(slot);
    if (button != nullptr && button->GetVisibleFlag()) return true;
  }
  return false;
}

AtkRole FrameRole(NimUIPaneColumnViewFrame* frame) {
  if (OpensRows(frame)) return ATK_ROLE_TREE;
  return frame->GetColumnCount() > 1 ? ATK_ROLE_TABLE : ATK_ROLE_LIST;
}

// The frame whose row the pane is, null for a pane that is no row.
NimUIPaneColumnViewFrame* FrameOfRow(NimUIPane* pane) {
  NimUIPaneColumnViewFrame* frame = AsFrame(pane->GetSuperPane());
  if (frame == nullptr) return nullptr;
  for (int32_t slot = 0; frame->GetRowPane(slot) != nullptr; ++slot) {
    if (frame->GetRowPane(slot) == pane) return frame;
  }
  return nullptr;
}

bool IsCell(NimUIPane* pane) { return pane->GetSuperPane() != nullptr && FrameOfRow(pane->GetSuperPane()) != nullptr; }

AtkRole RowRole(NimUIPaneColumnViewFrame* frame) {
  switch (FrameRole(frame)) {
    case ATK_ROLE_TREE:
      return ATK_ROLE_TREE_ITEM;
    case ATK_ROLE_TABLE:
      return ATK_ROLE_TABLE_ROW;
    default:
      return ATK_ROLE_LIST_ITEM;
  }
}

// The words a pane and the panes in it show, in their order, each shown part once.
void CollectText(NimUIPane* pane, std::u16string* words) {
  if (pane == nullptr || !pane->GetVisibleFlag()) return;
  std::u16string own;
  pane->GetTextInto(&own);
  if (own.empty()) {
    // A native control's own words: the name GTK gives it.
    PGtkPaneImp* imp = PGtkPaneImp::FromPane(pane);
    GtkWidget* widget = imp != nullptr ? imp->GetWidget() : nullptr;
    if (widget != nullptr && !PGtkIsPaneBox(widget)) {
      const char* name = atk_object_get_name(gtk_widget_get_accessible(widget));
      if (name != nullptr) own = PGtkText::FromUtf8(name);
    }
  }
  if (!own.empty()) {
    if (!words->empty()) *words += u", ";
    *words += own;
  }
  for (int32_t index = 0; index < pane->CountSubPanes(); ++index) CollectText(pane->GetSubPane(index), words);
}

// The name is kept also when it is empty: a later change is told against what was read last.
const gchar* KeepName(AtkObject* accessible, const std::u16string& words) {
  gchar* kept = g_strdup(PGtkText::ToUtf8(words).c_str());
  g_object_set_data_full(G_OBJECT(accessible), kDerivedName, kept, g_free);
  return words.empty() ? nullptr : kept;
}

const gchar* GetName(AtkObject* accessible) {
  const gchar* set = gParentClass->get_name(accessible);
  if (set != nullptr && *set != '\0') return set;
  NimUIPane* pane = PaneOf(accessible);
  if (pane == nullptr) return set;
  std::u16string words;
  if (NimUIPaneColumnViewFrame* frame = AsFrame(pane)) {
    // The rows part holds the keyboard for its view, and answers to the view's name; a view
    // without one is named by the columns its header shows.
    PGtkPaneImp* view = PGtkPaneImp::FromPane(pane->GetSuperPane());
    if (view != nullptr) words = view->GetAccessibleName();
    NimUIPaneListHeader* header = words.empty() ? frame->GetHeader() : nullptr;
    for (int32_t column = 0; header != nullptr && column < header->GetColumnCount(); ++column) {
      const std::u16string title = header->IsColumnVisible(column) ? header->GetColumnTitle(column) : u"";
      if (title.empty()) continue;
      if (!words.empty()) words += u", ";
      words += title;
    }
    // A list without a header is named by the words that stand before it, as a field is.
    if (words.empty()) words = PGtkAccessibleNames::WordsBefore(pane->GetSuperPane());
  } else if (FrameOfRow(pane) != nullptr || IsCell(pane)) {
    CollectText(pane, &words);
  }
  return KeepName(accessible, words);
}

AtkRole GetRole(AtkObject* accessible) {
  NimUIPane* pane = PaneOf(accessible);
  if (pane != nullptr) {
    if (NimUIPaneColumnViewFrame* frame = AsFrame(pane)) return FrameRole(frame);
    if (NimUIPaneColumnViewFrame* frame = FrameOfRow(pane)) return RowRole(frame);
    if (IsCell(pane)) return ATK_ROLE_TABLE_CELL;
  }
  return gParentClass->get_role(accessible);
}

AtkStateSet* RefStateSet(AtkObject* accessible) {
  AtkStateSet* states = gParentClass->ref_state_set(accessible);
  NimUIPane* pane = PaneOf(accessible);
  if (pane != nullptr && FrameOfRow(pane) != nullptr) {
    atk_state_set_add_state(states, ATK_STATE_SELECTABLE);
    if (pane->GetHiliteState().IsSelected()) atk_state_set_add_state(states, ATK_STATE_SELECTED);
  }
  return states;
}

void Initialize(AtkObject* accessible, gpointer data) {
  gParentClass->initialize(accessible, data);
  if (GTK_IS_WIDGET(data)) g_object_set_data(G_OBJECT(data), kHasAccessible, GINT_TO_POINTER(1));
}

void ClassInit(gpointer klass, gpointer) {
  gParentClass = ATK_OBJECT_CLASS(g_type_class_peek_parent(klass));
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->initialize = Initialize;
  atk->get_name = GetName;
  atk->get_role = GetRole;
  atk->ref_state_set = RefStateSet;
}

// The widgets of the rows and cells whose names may have changed since the last idle, each held
// until then.
std::vector<GtkWidget*> gChangedNames;
guint gTellSource = 0;

// The widget of the pane, where its accessible exists.
GtkWidget* ReadWidget(NimUIPane* pane) {
  PGtkPaneImp* imp = PGtkPaneImp::FromPane(pane);
  GtkWidget* widget = imp != nullptr ? imp->GetWidget() : nullptr;
  return widget != nullptr && g_object_get_data(G_OBJECT(widget), kHasAccessible) != nullptr ? widget : nullptr;
}

gboolean TellChangedNames(gpointer) {
  gTellSource = 0;
  std::vector<GtkWidget*> changed;
  changed.swap(gChangedNames);
  std::vector<GtkWidget*> lists;
  for (GtkWidget* widget : changed) {
    g_object_set_data(G_OBJECT(widget), kNameChanging, nullptr);
    // A row taken down since is told of no more.
    PGtkPaneImp* imp = PGtkPaneImp::FromWidget(widget);
    if (imp != nullptr && imp->GetWidget() == widget && !gtk_widget_in_destruction(widget)) {
      AtkObject* accessible = gtk_widget_get_accessible(widget);
      const char* kept = static_cast<const char*>(g_object_get_data(G_OBJECT(accessible), kDerivedName));
      const std::string before = kept != nullptr ? kept : "";
      const char* now = atk_object_get_name(accessible);
      if (kept != nullptr && before != (now != nullptr ? now : "")) {
        g_object_notify(G_OBJECT(accessible), "accessible-name");
        NimUIPane* pane = imp->GetPane();
        NimUIPaneColumnViewFrame* frame = FrameOfRow(pane);
        if (frame == nullptr && pane->GetSuperPane() != nullptr) frame = FrameOfRow(pane->GetSuperPane());
        GtkWidget* list = frame != nullptr ? ReadWidget(frame) : nullptr;
        if (list != nullptr && std::find(lists.begin(), lists.end(), list) == lists.end()) lists.push_back(list);
      }
    }
    g_object_unref(widget);
  }
  for (GtkWidget* list : lists) g_signal_emit_by_name(gtk_widget_get_accessible(list), "visible-data-changed");
  return G_SOURCE_REMOVE;
}

void NameMayChange(NimUIPane* pane) {
  GtkWidget* widget = ReadWidget(pane);
  if (widget == nullptr || g_object_get_data(G_OBJECT(widget), kNameChanging) != nullptr) return;
  g_object_set_data(G_OBJECT(widget), kNameChanging, GINT_TO_POINTER(1));
  gChangedNames.push_back(GTK_WIDGET(g_object_ref(widget)));
  if (gTellSource == 0) gTellSource = g_idle_add(TellChangedNames, nullptr);
}
}  // namespace

void PGtkPaneAccessibleTextChanged(NimUIPane* pane) {
  // The pane is a row's cell, or lies inside one: a tree's cell holds its renderer's pane, which
  // holds the text.
  NimUIPane* cell = nullptr;
  for (int depth = 0; pane != nullptr && depth < 4; ++depth, cell = pane, pane = pane->GetSuperPane()) {
    if (FrameOfRow(pane) == nullptr) continue;
    NameMayChange(pane);
    if (cell != nullptr) NameMayChange(cell);
    return;
  }
}

GType PGtkPaneAccessibleGetType() {
  static const GType type = PGtkSubclass(GTK_TYPE_CONTAINER_ACCESSIBLE, "PGtkPaneAccessible",
                                         sizeof(PGtkPaneAccessibleClass), ClassInit, sizeof(PGtkPaneAccessibleObject));
  return type;
}

namespace {
struct PGtkChoiceBoxWidget {
  GtkComboBox parent;
};
struct PGtkChoiceBoxClass {
  GtkComboBoxClass parentClass;
};
struct PGtkChoiceAccessibleObject {
  GtkComboBoxAccessible parent;
};
struct PGtkChoiceAccessibleClass {
  GtkComboBoxAccessibleClass parentClass;
};

AtkObjectClass* gChoiceParentClass = nullptr;

// The window's keyboard is on the widget or on one inside it.
bool HoldsKeyboard(GtkWidget* widget) {
  GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
  if (!GTK_IS_WINDOW(toplevel) || !gtk_window_is_active(GTK_WINDOW(toplevel))) return false;
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(toplevel));
  return focus != nullptr && (focus == widget || gtk_widget_is_ancestor(focus, widget));
}

AtkStateSet* ChoiceStates(AtkObject* accessible) {
  AtkStateSet* states = gChoiceParentClass->ref_state_set(accessible);
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible));
  if (widget != nullptr && gtk_widget_get_sensitive(widget)) atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
  if (widget != nullptr && HoldsKeyboard(widget)) atk_state_set_add_state(states, ATK_STATE_FOCUSED);
  return states;
}

void ChoiceAccessibleClassInit(gpointer klass, gpointer) {
  gChoiceParentClass = ATK_OBJECT_CLASS(g_type_class_peek_parent(klass));
  ATK_OBJECT_CLASS(klass)->ref_state_set = ChoiceStates;
}

GType ChoiceAccessibleType() {
  static const GType type =
      PGtkSubclass(GTK_TYPE_COMBO_BOX_ACCESSIBLE, "PGtkChoiceAccessible", sizeof(PGtkChoiceAccessibleClass),
                   ChoiceAccessibleClassInit, sizeof(PGtkChoiceAccessibleObject));
  return type;
}

void ChoiceBoxClassInit(gpointer klass, gpointer) {
  gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), ChoiceAccessibleType());
}

GType ChoiceBoxType() {
  static const GType type = PGtkSubclass(GTK_TYPE_COMBO_BOX, "PGtkChoiceBox", sizeof(PGtkChoiceBoxClass),
                                         ChoiceBoxClassInit, sizeof(PGtkChoiceBoxWidget));
  return type;
}

// The inner button took or left the keyboard: the choice says so, as a focused widget does.
void FocusChildChanged(GtkContainer* box, GtkWidget* child, gpointer) {
  atk_object_notify_state_change(gtk_widget_get_accessible(GTK_WIDGET(box)), ATK_STATE_FOCUSED, child != nullptr);
}
}  // namespace

GtkWidget* PGtkChoiceBoxNew(GtkTreeModel* model) {
  GtkWidget* box = GTK_WIDGET(g_object_new(ChoiceBoxType(), "model", model, nullptr));
  g_signal_connect_after(box, "set-focus-child", G_CALLBACK(FocusChildChanged), nullptr);
  return box;
}

namespace {
struct PGtkLinkBoxWidget {
  GtkEventBox parent;
};
struct PGtkLinkBoxClass {
  GtkEventBoxClass parentClass;
};
struct PGtkLinkAccessibleObject {
  GtkContainerAccessible parent;
};
struct PGtkLinkAccessibleClass {
  GtkContainerAccessibleClass parentClass;
};

GtkWidgetClass* gLinkBoxParentClass = nullptr;
AtkObjectClass* gLinkParentClass = nullptr;
constexpr const char* kClickAction = "click";

void LinkInitialize(AtkObject* accessible, gpointer data) {
  gLinkParentClass->initialize(accessible, data);
  accessible->role = ATK_ROLE_LINK;
}

// The link's words, as a link button is named by its label; a name set for it comes first.
const gchar* LinkName(AtkObject* accessible) {
  const gchar* set = gLinkParentClass->get_name(accessible);
  if (set != nullptr && *set != '\0') return set;
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible));
  GtkWidget* label = widget != nullptr ? gtk_bin_get_child(GTK_BIN(widget)) : nullptr;
  return label != nullptr && GTK_IS_LABEL(label) ? gtk_label_get_text(GTK_LABEL(label)) : set;
}

// The label is the link's name, not a part of its own: a screen reader would read the words twice.
gint LinkChildren(AtkObject*) { return 0; }
AtkObject* LinkChild(AtkObject*, gint) { return nullptr; }

void LinkAccessibleClassInit(gpointer klass, gpointer) {
  gLinkParentClass = ATK_OBJECT_CLASS(g_type_class_peek_parent(klass));
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->initialize = LinkInitialize;
  atk->get_name = LinkName;
  atk->get_n_children = LinkChildren;
  atk->ref_child = LinkChild;
}

gboolean LinkDoAction(AtkAction* action, gint index) {
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(action));
  if (index != 0 || widget == nullptr || !gtk_widget_is_sensitive(widget) || !gtk_widget_get_visible(widget))
    return FALSE;
  gtk_widget_activate(widget);
  return TRUE;
}
gint LinkActionCount(AtkAction*) { return 1; }
const gchar* LinkActionName(AtkAction*, gint index) { return index == 0 ? kClickAction : nullptr; }

void LinkActionInit(gpointer iface, gpointer) {
  auto* action = static_cast<AtkActionIface*>(iface);
  action->do_action = LinkDoAction;
  action->get_n_actions = LinkActionCount;
  action->get_name = LinkActionName;
  action->get_localized_name = LinkActionName;
}

GType LinkAccessibleType() {
  static const GType type = [] {
    const GType registered =
        PGtkSubclass(GTK_TYPE_CONTAINER_ACCESSIBLE, "PGtkLinkAccessible", sizeof(PGtkLinkAccessibleClass),
                     LinkAccessibleClassInit, sizeof(PGtkLinkAccessibleObject));
    const GInterfaceInfo action{LinkActionInit, nullptr, nullptr};
    g_type_add_interface_static(registered, ATK_TYPE_ACTION, &action);
    return registered;
  }();
  return type;
}

// Where the keys go shows as the theme draws a focused control's ring, around the link's words as
// GTK's own label draws it around a focused link.
gboolean LinkDraw(GtkWidget* widget, cairo_t* cr) {
  const gboolean done = gLinkBoxParentClass->draw(widget, cr);
  if (gtk_widget_has_visible_focus(widget)) {
    gtk_render_focus(gtk_widget_get_style_context(widget), cr, 0, 0, gtk_widget_get_allocated_width(widget),
                     gtk_widget_get_allocated_height(widget));
  }
  return done;
}

void LinkBoxClassInit(gpointer klass, gpointer) {
  gLinkBoxParentClass = GTK_WIDGET_CLASS(g_type_class_peek_parent(klass));
  GtkWidgetClass* widget = GTK_WIDGET_CLASS(klass);
  widget->draw = LinkDraw;
  widget->activate_signal =
      g_signal_new("activate", G_TYPE_FROM_CLASS(klass), static_cast<GSignalFlags>(G_SIGNAL_RUN_FIRST | G_SIGNAL_ACTION),
                   0, nullptr, nullptr, nullptr, G_TYPE_NONE, 0);
  gtk_widget_class_set_accessible_type(widget, LinkAccessibleType());
}

void LinkBoxInit(GTypeInstance* instance, gpointer) { gtk_widget_set_can_focus(GTK_WIDGET(instance), TRUE); }

GType LinkBoxType() {
  static const GType type = PGtkSubclass(GTK_TYPE_EVENT_BOX, "PGtkLinkBox", sizeof(PGtkLinkBoxClass),
                                         LinkBoxClassInit, sizeof(PGtkLinkBoxWidget), LinkBoxInit);
  return type;
}
}  // namespace

GtkWidget* PGtkLinkBoxNew() { return GTK_WIDGET(g_object_new(LinkBoxType(), nullptr)); }
