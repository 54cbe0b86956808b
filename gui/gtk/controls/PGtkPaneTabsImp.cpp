#include "gui/gtk/controls/PGtkPaneTabsImp.h"

#include <gtk/gtk-a11y.h>

#include <algorithm>
#include <string>

#include "gui/control/NimUIPaneTabs.h"
#include "gui/gtk/PGtkPaneBox.h"
#include "gui/gtk/PGtkText.h"
#include "gui/pane/NimUIPane.h"

namespace {
// The notebook's frame around the content area.
constexpr int32_t kFrame = 2;

// GTK's tab reads its name and states from its notebook's label of the page, and the notebook
// no longer knows the page while it takes it away or goes with its window: an assistive technology
// that asks then raises a critical, which ends a program that treats criticals as fatal. A tab
// whose page is gone reads as gone instead.
AtkObjectClass* gTabClass = nullptr;
const gchar* (*gTabName)(AtkObject*) = nullptr;
AtkStateSet* (*gTabStates)(AtkObject*) = nullptr;

const gchar* TabName(AtkObject* tab) {
  if (atk_object_get_index_in_parent(tab) < 0) return tab->name;
  return gTabName(tab);
}

AtkStateSet* TabStates(AtkObject* tab) {
  if (atk_object_get_index_in_parent(tab) < 0) {
    AtkStateSet* states = atk_state_set_new();
    atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
    return states;
  }
  return gTabStates(tab);
}

void GuardTabs() {
  if (gTabClass != nullptr) return;
  gTabClass = ATK_OBJECT_CLASS(g_type_class_ref(GTK_TYPE_NOTEBOOK_PAGE_ACCESSIBLE));
  gTabName = gTabClass->get_name;
  gTabStates = gTabClass->ref_state_set;
  gTabClass->get_name = TabName;
  gTabClass->ref_state_set = TabStates;
}
}  // namespace

void PGtkPaneTabsImp::Create(NimUIPane* superPane, const NimUIRect&) {
  // The control covers the pane's own frame.
  const NimUIRect frame = GetPane()->GetFrame();
  if (!CreateBox(superPane, frame)) return;
  GuardTabs();
  mNotebook = GTK_NOTEBOOK(gtk_notebook_new());
  gtk_notebook_set_scrollable(mNotebook, TRUE);
  // The first child of the box is drawn first, under the pages placed later.
  PGtkPaneBoxPlace(GetWidget(), GTK_WIDGET(mNotebook), 0, 0, frame.Width(), frame.Height());
  gtk_widget_show(GTK_WIDGET(mNotebook));
  gtk_widget_set_can_focus(GTK_WIDGET(mNotebook), TRUE);
  // The notebook came after the box was watched: its focus is the control's too.
  WatchInnerFocus(GetWidget());
  g_signal_connect_after(mNotebook, "switch-page", G_CALLBACK(HandleSwitched), this);
}

void PGtkPaneTabsImp::SetFocus(bool take) {
  if (take && mNotebook != nullptr) {
    gtk_widget_grab_focus(GTK_WIDGET(mNotebook));
    return;
  }
  PGtkPaneImp::SetFocus(take);
}

void PGtkPaneTabsImp::SetBounds(const NimUIRect& rect) {
  PGtkPaneImp::SetBounds(rect);
  if (mNotebook != nullptr) PGtkPaneBoxPlace(GetWidget(), GTK_WIDGET(mNotebook), 0, 0, rect.Width(), rect.Height());
}

NimUIPaneContaining* PGtkPaneTabsImp::InsertTab(int32_t index, const std::u16string& title) {
  auto* tabs = dynamic_cast<NimUIPaneTabs*>(GetPane());
  if (tabs == nullptr) return nullptr;
  if (mNotebook != nullptr) {
    GtkWidget* page = gtk_drawing_area_new();
    gtk_widget_show(page);
    g_signal_handlers_block_by_func(mNotebook, reinterpret_cast<gpointer>(HandleSwitched), this);
    gtk_notebook_insert_page(mNotebook, page, gtk_label_new(PGtkText::ToUtf8(title).c_str()), index);
    g_signal_handlers_unblock_by_func(mNotebook, reinterpret_cast<gpointer>(HandleSwitched), this);
    NameByTabs();
  }
  return tabs->NewPage();
}

void PGtkPaneTabsImp::NameByTabs() {
  // A name the program gave the tabs stands.
  if (!GetAccessibleName().empty()) return;
  std::string words;
  for (gint page = 0; page < gtk_notebook_get_n_pages(mNotebook); ++page) {
    const gchar* title = gtk_notebook_get_tab_label_text(mNotebook, gtk_notebook_get_nth_page(mNotebook, page));
    if (title == nullptr || *title == '\0') continue;
    if (!words.empty()) words += ", ";
    words += title;
  }
  atk_object_set_name(gtk_widget_get_accessible(GTK_WIDGET(mNotebook)), words.c_str());
}

void PGtkPaneTabsImp::RemoveTab(int32_t index) {
  if (mNotebook == nullptr) return;
  const int32_t selected = gtk_notebook_get_current_page(mNotebook);
  g_signal_handlers_block_by_func(mNotebook, reinterpret_cast<gpointer>(HandleSwitched), this);
  gtk_notebook_remove_page(mNotebook, index);
  const int32_t count = gtk_notebook_get_n_pages(mNotebook);
  if (index == selected && count > 0)
    gtk_notebook_set_current_page(mNotebook, std::max(0, std::min(selected, count - 1)));
  g_signal_handlers_unblock_by_func(mNotebook, reinterpret_cast<gpointer>(HandleSwitched), this);
  NameByTabs();
}

void PGtkPaneTabsImp::SelectTab(int32_t index) {
  if (mNotebook == nullptr) return;
  g_signal_handlers_block_by_func(mNotebook, reinterpret_cast<gpointer>(HandleSwitched), this);
  gtk_notebook_set_current_page(mNotebook, index);
  g_signal_handlers_unblock_by_func(mNotebook, reinterpret_cast<gpointer>(HandleSwitched), this);
}

int32_t PGtkPaneTabsImp::GetSelectedTab() const {
  return mNotebook != nullptr ? gtk_notebook_get_current_page(mNotebook) : -1;
}

void PGtkPaneTabsImp::HandleSwitched(GtkNotebook* notebook, GtkWidget*, guint, gpointer data) {
  if (gtk_notebook_get_current_page(notebook) != -1) static_cast<PGtkPaneTabsImp*>(data)->GetPane()->ValueEdited();
}

void PGtkPaneTabsImp::GetContentInsets(NimUIRect* insets) const {
  if (mTabRowHeight == 0 && mNotebook != nullptr) {
    // A notebook with one empty page of no size is as high as its tab row and frame.
    GtkWidget* probe = gtk_notebook_new();
    g_object_ref_sink(probe);
    gtk_notebook_append_page(GTK_NOTEBOOK(probe), gtk_drawing_area_new(), gtk_label_new("Tab"));
    gtk_widget_show_all(probe);
    GtkRequisition natural;
    gtk_widget_get_preferred_size(probe, nullptr, &natural);
    gtk_widget_destroy(probe);
    g_object_unref(probe);
    mTabRowHeight = std::max(natural.height - 2 * kFrame, 1);
  }
  *insets = NimUIRect{mTabRowHeight + kFrame, kFrame, kFrame, kFrame};
}
