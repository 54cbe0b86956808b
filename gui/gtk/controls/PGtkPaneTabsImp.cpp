#include "gui/gtk/controls/PGtkPaneTabsImp.h"

#include <algorithm>

#include "gui/control/NimUIPaneTabs.h"
#include "gui/gtk/PGtkPaneBox.h"
#include "gui/gtk/PGtkText.h"
#include "gui/pane/NimUIPane.h"

namespace {
// The notebook's frame around the content area.
constexpr int32_t kFrame = 2;
}  // namespace

void PGtkPaneTabsImp::Create(NimUIPane* superPane, const NimUIRect&) {
  // The control covers the pane's own frame.
  const NimUIRect frame = GetPane()->GetFrame();
  if (!CreateBox(superPane, frame)) return;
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
  }
  return tabs->NewPage();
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
