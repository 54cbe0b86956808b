/*
 * Shows the framework's menus, menu items and menu bar as GTK widgets and brings the user's choice
 * back to the framework. Each imp holds its own reference to its widget, so the widget survives
 * being taken out of a parent. An activated item goes one of two ways: normally it is chosen at
 * once, but while a popup is tracked it is only noted in gChosen, and Popup, waiting in its own
 * loop, returns it. A GtkMenu hangs on one widget at a time, so it is detached before it is
 * attached elsewhere.
 */
#include "gui/gtk/PGtkMenuImps.h"

#include <algorithm>

#include "gui/core/NimUIApplication.h"
#include "gui/gtk/PGtkApplicationImp.h"
#include "gui/gtk/PGtkLoops.h"
#include "gui/gtk/PGtkText.h"
#include "gui/gtk/PGtkWindowImp.h"
#include "gui/menu/NimUIMenu.h"
#include "gui/menu/NimUIMenuBar.h"
#include "gui/menu/NimUIMenuItem.h"
#include "gui/text/NimUIFrameworkTexts.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
// The popup being tracked and the item chosen in it.
PGtkMenuImp* gTracking = nullptr;
NimUIMenuItem* gChosen = nullptr;

// For example 17 and 165 put a check beside the item, while 0 and 21 leave it unmarked.
bool IsCheckMark(uint16_t mark) { return (mark >= 17 && mark <= 20) || mark == 165; }

// A check menu item draws an empty box while it is off, but a menu shows a check only beside an
// item that is marked: the check of an unmarked item is drawn as nothing (it keeps its place, so
// the texts of a menu stay in one column).
constexpr const char* kUnmarkedClass = "nimui-unmarked";

// The style is added once for the default screen. Without a screen the flag stays false, so the
// next item made tries again.
void EnsureUnmarkedStyle() {
  static bool installed = false;
  GdkScreen* screen = gdk_screen_get_default();
  if (installed || screen == nullptr) return;
  installed = true;
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider,
                                  "menuitem.nimui-unmarked check {"
                                  " -gtk-icon-source: none; background-image: none; background-color: transparent;"
                                  " border-color: transparent; border-style: none; box-shadow: none; outline-style: none; }",
                                  -1, nullptr);
  gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // The screen keeps its own reference to the provider, so this one can go.
  g_object_unref(provider);
}

// Searches depth first through the submenus too, so a command counts as held at any level. The
// menu must not be null.
bool HoldsCommand(const NimUIMenu* menu, uint32_t command) {
  for (int32_t i = 0; i < menu->CountItems(); ++i) {
    const NimUIMenuItem* item = menu->GetItem(i);
    if (item->GetCommand() == command) return true;
    if (item->GetSubMenu() != nullptr && HoldsCommand(item->GetSubMenu(), command)) return true;
  }
  return false;
}
}  // namespace

PGtkMenuImp::PGtkMenuImp(NimUIMenu* menu)
    : NimUIMenuImp(menu), mGtkMenu(gtk_menu_new()), mBarItem(nullptr), mPopupLoop(nullptr) {
  // Turns the floating reference into one the imp owns until its destructor gives it back.
  g_object_ref_sink(mGtkMenu);
  g_signal_connect(mGtkMenu, "show", G_CALLBACK(HandleShow), this);
  g_signal_connect(mGtkMenu, "selection-done", G_CALLBACK(HandleSelectionDone), this);
}

PGtkMenuImp::~PGtkMenuImp() {
  if (gTracking == this) gTracking = nullptr;
  if (mPopupLoop != nullptr) g_main_loop_quit(mPopupLoop);
  // The handlers carry this imp as their data, so they go before the widget is destroyed and can
  // signal again.
  g_signal_handlers_disconnect_matched(mGtkMenu, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
  // A menu attached as a submenu or to a bar item is detached first, or GTK keeps showing it.
  if (gtk_menu_get_attach_widget(GTK_MENU(mGtkMenu)) != nullptr) gtk_menu_detach(GTK_MENU(mGtkMenu));
  gtk_widget_destroy(mGtkMenu);
  g_object_unref(mGtkMenu);
}

// Null for a null menu and for a menu whose imp is of another kind; callers test for it.
PGtkMenuImp* PGtkMenuImp::FromMenu(const NimUIMenu* menu) {
  return menu != nullptr ? dynamic_cast<PGtkMenuImp*>(menu->GetImp()) : nullptr;
}

GtkMenu* PGtkMenuImp::GetShownPopup() { return gTracking != nullptr ? GTK_MENU(gTracking->mGtkMenu) : nullptr; }

void PGtkMenuImp::InsertItem(int32_t index, NimUIMenuItem* item) {
  PGtkMenuItemImp* imp = PGtkMenuItemImp::FromItem(item);
  if (imp == nullptr) return;
  GtkWidget* parent = gtk_widget_get_parent(imp->GetWidget());
  // GTK refuses a widget that still has a parent. The imp's own reference keeps the widget alive
  // between the two calls.
  if (parent != nullptr) gtk_container_remove(GTK_CONTAINER(parent), imp->GetWidget());
  gtk_menu_shell_insert(GTK_MENU_SHELL(mGtkMenu), imp->GetWidget(), index);
}

void PGtkMenuImp::RemoveItem(int32_t index) {
  GList* children = gtk_container_get_children(GTK_CONTAINER(mGtkMenu));
  // A negative index is taken as 0; one past the end finds nothing and removes nothing. The
  // removed widget lives on through its item imp's reference.
  GList* at = g_list_nth(children, static_cast<guint>(std::max(0, index)));
  if (at != nullptr) gtk_container_remove(GTK_CONTAINER(mGtkMenu), GTK_WIDGET(at->data));
  g_list_free(children);
}

void PGtkMenuImp::SetTitle(const std::u16string& title) {
  // Kept even while the menu has no bar item, so the title is there when it gets one.
  mTitle = title;
  if (mBarItem != nullptr) gtk_menu_item_set_label(GTK_MENU_ITEM(mBarItem), PGtkText::ToMnemonic(title).c_str());
}

void PGtkMenuImp::SetBarItem(GtkWidget* barItem) { mBarItem = barItem; }

// Shows the menu and does not return until it is done with, running a nested loop meanwhile. The
// answer is the item activated, or null when the user dismissed the menu, when this menu is
// already up or when there is no root window. Choosing the returned item is left to the caller.
NimUIMenuItem* PGtkMenuImp::Popup(int32_t v, int32_t h) {
  if (mPopupLoop != nullptr) return nullptr;
  GdkWindow* root = gdk_get_default_root_window();
  if (root == nullptr) return nullptr;
  // A popup may open while another is tracked; the outer one is put back at the end.
  PGtkMenuImp* previous = gTracking;
  gTracking = this;
  gChosen = nullptr;
  // For a GtkMenu this shows the items but not the menu itself, which comes up with the popup call
  // below. gTracking is already set by then, so HandleShow leaves the items alone.
  gtk_widget_show_all(mGtkMenu);
  // The vertical position comes first in the parameters but second in the rectangle: Popup(40,
  // 100) puts the menu's top left corner at x 100, y 40 of the root window.
  const GdkRectangle at{h, v, 1, 1};
  // GTK takes the pointer and the time of the grab from the event that asked for the menu; a menu
  // asked for by the program rather than by a click gets a stand-in at the pointer.
  GdkEvent* trigger = gtk_get_current_event();
  if (trigger == nullptr) {
    GdkDisplay* display = gdk_window_get_display(root);
    GdkSeat* seat = display != nullptr ? gdk_display_get_default_seat(display) : nullptr;
    trigger = gdk_event_new(GDK_BUTTON_RELEASE);
    // gdk_event_free releases the event's window, so the event needs a reference of its own.
    trigger->button.window = GDK_WINDOW(g_object_ref(root));
    trigger->button.time = gtk_get_current_event_time();
    if (seat != nullptr) gdk_event_set_device(trigger, gdk_seat_get_pointer(seat));
  }
  gtk_menu_popup_at_rect(GTK_MENU(mGtkMenu), root, &at, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, trigger);
  gdk_event_free(trigger);
  mPopupLoop = g_main_loop_new(nullptr, FALSE);
  // A menu that did not come up would never report the end of a selection, and the loop would wait
  // for good.
  if (gtk_widget_get_visible(mGtkMenu)) g_main_loop_run(mPopupLoop);
  g_main_loop_unref(mPopupLoop);
  mPopupLoop = nullptr;
  gtk_menu_popdown(GTK_MENU(mGtkMenu));
  NimUIMenuItem* chosen = gChosen;
  gChosen = nullptr;
  gTracking = previous;
  return chosen;
}

void PGtkMenuImp::HandleShow(GtkWidget*, gpointer data) {
  auto* self = static_cast<PGtkMenuImp*>(data);
  // A popup's owner has set its items up itself.
  if (gTracking == self) return;
  // Reached for menus opened from the bar and for submenus, also those of a tracked popup, so
  // their items are brought up to date each time they are shown. What UpdateItems throws is
  // parked, as it must not pass through GTK.
  PGtkLoops::GuardedVoid([&] { self->GetMenu()->UpdateItems(); });
}

void PGtkMenuImp::HandleSelectionDone(GtkMenuShell*, gpointer data) {
  auto* self = static_cast<PGtkMenuImp*>(data);
  // A menu opened from the bar has no loop of its own, so there is nothing to end. In a popup GTK
  // activates the item before it sends this signal, so gChosen is set by the time the loop ends.
  if (self->mPopupLoop != nullptr) g_main_loop_quit(self->mPopupLoop);
}

PGtkMenuItemImp::PGtkMenuItemImp(NimUIMenuItem* item, bool separator)
    : NimUIMenuItemImp(item),
      mSeparator(separator),
      mWidget(nullptr),
      mTextLabel(nullptr),
      mShortcutLabel(nullptr),
      mMark(0),
      mActivateHandler(0) {
  // A separator gets no labels and no activate handler; the other methods test mSeparator or the
  // label pointers before they use them.
  if (separator) {
    mWidget = gtk_separator_menu_item_new();
  } else {
    mWidget = gtk_check_menu_item_new();
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    mTextLabel = gtk_label_new("");
    mShortcutLabel = gtk_label_new("");
    gtk_label_set_xalign(GTK_LABEL(mTextLabel), 0.0f);
    gtk_style_context_add_class(gtk_widget_get_style_context(mShortcutLabel), "accelerator");
    gtk_box_pack_start(GTK_BOX(box), mTextLabel, TRUE, TRUE, 0);
    gtk_box_pack_end(GTK_BOX(box), mShortcutLabel, FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(mWidget), box);
    // The handler's id is kept so that SetMark can block just this handler.
    mActivateHandler = g_signal_connect(mWidget, "activate", G_CALLBACK(HandleActivate), this);
    EnsureUnmarkedStyle();
    // A new item has mark 0, so it starts out with its check hidden.
    gtk_style_context_add_class(gtk_widget_get_style_context(mWidget), kUnmarkedClass);
    atk_object_set_role(gtk_widget_get_accessible(mWidget), ATK_ROLE_MENU_ITEM);
  }
  g_object_ref_sink(mWidget);
  gtk_widget_show_all(mWidget);
}

PGtkMenuItemImp::~PGtkMenuItemImp() {
  g_signal_handlers_disconnect_matched(mWidget, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
  if (!mSeparator && gtk_menu_item_get_submenu(GTK_MENU_ITEM(mWidget)) != nullptr) {
    // Destroying a GTK menu item destroys the submenu still set on it, but that widget belongs to
    // the submenu's own imp. Unsetting it first only detaches it.
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(mWidget), nullptr);
  }
  GtkWidget* parent = gtk_widget_get_parent(mWidget);
  if (parent != nullptr) gtk_container_remove(GTK_CONTAINER(parent), mWidget);
  gtk_widget_destroy(mWidget);
  g_object_unref(mWidget);
}

PGtkMenuItemImp* PGtkMenuItemImp::FromItem(const NimUIMenuItem* item) {
  return item != nullptr ? dynamic_cast<PGtkMenuItemImp*>(item->GetImp()) : nullptr;
}

// The names come in a fixed order, whatever the bits: key 'S' with modifiers 0x3 gives
// "Ctrl+Shift+S", and with 0x9 "Alt+Ctrl+S". Key 0 means no shortcut and gives an empty text even
// when modifiers are set.
std::u16string PGtkMenuItemImp::ShortcutText(uint16_t key, uint32_t modifiers) {
  if (key == 0) return std::u16string();
  std::u16string text;
  if ((modifiers & 0x8) != 0) text += u"Alt+";
  if ((modifiers & 0x1) != 0) text += u"Ctrl+";
  if ((modifiers & 0x2) != 0) text += u"Shift+";
  text.push_back(static_cast<char16_t>(key));
  return text;
}

void PGtkMenuItemImp::SetText(const std::u16string& text) {
  if (mTextLabel != nullptr)
    gtk_label_set_text_with_mnemonic(GTK_LABEL(mTextLabel), PGtkText::ToMnemonic(text).c_str());
}

// This only writes the label; no key is bound to the item here.
void PGtkMenuItemImp::SetShortcut(uint16_t key, uint32_t modifiers) {
  if (mShortcutLabel != nullptr) {
    gtk_label_set_text(GTK_LABEL(mShortcutLabel), PGtkText::ToUtf8(ShortcutText(key, modifiers)).c_str());
  }
}

void PGtkMenuItemImp::SetMark(uint16_t mark) {
  // Remembered because HandleActivate applies it again after GTK has toggled the check.
  mMark = mark;
  if (mSeparator) return;
  const bool checked = IsCheckMark(mark);
  // Setting the active state emits "activate" when it changes. Unblocked, that would run
  // HandleActivate and choose the item as if the user had clicked it.
  g_signal_handler_block(mWidget, mActivateHandler);
  gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(mWidget), checked ? TRUE : FALSE);
  g_signal_handler_unblock(mWidget, mActivateHandler);
  // Every item is a check menu item so that its text keeps its column; to assistive technology
  // it is the plain command it is unless it carries a check.
  AtkObject* accessible = gtk_widget_get_accessible(mWidget);
  if (accessible != nullptr) atk_object_set_role(accessible, checked ? ATK_ROLE_CHECK_MENU_ITEM : ATK_ROLE_MENU_ITEM);
  GtkStyleContext* style = gtk_widget_get_style_context(mWidget);
  if (checked) {
    gtk_style_context_remove_class(style, kUnmarkedClass);
  } else {
    gtk_style_context_add_class(style, kUnmarkedClass);
  }
}

void PGtkMenuItemImp::SetSubMenu(NimUIMenu* subMenu) {
  if (mSeparator) return;
  PGtkMenuImp* imp = PGtkMenuImp::FromMenu(subMenu);
  // A null submenu leaves this null, which takes the present submenu off the item.
  GtkWidget* menu = imp != nullptr ? imp->GetGtkMenu() : nullptr;
  if (gtk_menu_item_get_submenu(GTK_MENU_ITEM(mWidget)) == menu) return;
  // The menu may still hang on another item or on the bar, and GTK does not attach it a second
  // time.
  if (menu != nullptr && gtk_menu_get_attach_widget(GTK_MENU(menu)) != nullptr) gtk_menu_detach(GTK_MENU(menu));
  gtk_menu_item_set_submenu(GTK_MENU_ITEM(mWidget), menu);
}

void PGtkMenuItemImp::SetEnabled(bool enabled) { gtk_widget_set_sensitive(mWidget, enabled ? TRUE : FALSE); }

// The text as the user reads it, with the mnemonic underscores already taken out; empty for a
// separator.
std::string PGtkMenuItemImp::GetShownText() const {
  return mTextLabel != nullptr ? gtk_label_get_text(GTK_LABEL(mTextLabel)) : std::string();
}

std::string PGtkMenuItemImp::GetShownShortcut() const {
  return mShortcutLabel != nullptr ? gtk_label_get_text(GTK_LABEL(mShortcutLabel)) : std::string();
}

bool PGtkMenuItemImp::ShowsCheck() const {
  return !mSeparator && gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(mWidget));
}

void PGtkMenuItemImp::HandleActivate(GtkMenuItem*, gpointer data) {
  auto* self = static_cast<PGtkMenuItemImp*>(data);
  // The check shows the item's mark, not GTK's toggling.
  self->SetMark(self->mMark);
  NimUIMenuItem* item = self->GetItem();
  // An item that opens a submenu is not chosen itself.
  if (item->GetSubMenu() != nullptr) return;
  // Popup's caller gets the item as the return value, so choosing it here too would run its
  // command twice if the caller chooses it.
  if (gTracking != nullptr) {
    gChosen = item;
    return;
  }
  // No popup is tracked, so the item acts at once. Choose may run any handler of the program,
  // hence the guard.
  PGtkLoops::GuardedVoid([&] {
    if (item->IsEnabled()) item->Choose();
  });
}

PGtkMenuBarImp::PGtkMenuBarImp(NimUIMenuBar* bar)
    : NimUIMenuBarImp(bar), mWidget(gtk_menu_bar_new()), mHelpMenu(nullptr) {
  g_object_ref_sink(mWidget);
}

PGtkMenuBarImp::~PGtkMenuBarImp() {
  for (const Entry& entry : mEntries) {
    PGtkMenuImp* imp = PGtkMenuImp::FromMenu(entry.menu);
    // The menu's imp can outlive the bar, and a later SetTitle would otherwise relabel a destroyed
    // item.
    if (imp != nullptr) imp->SetBarItem(nullptr);
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(entry.item), nullptr);
  }
  GtkWidget* parent = gtk_widget_get_parent(mWidget);
  if (parent != nullptr) {
    PGtkWindowImp* window = PGtkWindowImp::FromGtkWindow(GTK_WINDOW(gtk_widget_get_toplevel(mWidget)));
    // When the window holds this widget as its menu bar, the removal goes through the window so
    // that it does not keep a pointer to it. In any other parent the widget is simply taken out.
    if (window != nullptr && window->GetMenuBarWidget() == mWidget) {
      window->SetMenuBarWidget(nullptr);
    } else {
      gtk_container_remove(GTK_CONTAINER(parent), mWidget);
    }
  }
  gtk_widget_destroy(mWidget);
  g_object_unref(mWidget);
}

// Bit 0x1 asks for a help menu with an about item, bit 0x2 for the help menu alone. With both set
// (0x3) the first branch wins and the about item is there; with neither, nothing is made.
void PGtkMenuBarImp::Create(uint32_t flags) {
  if ((flags & 0x1) != 0) {
    MakeHelpMenu();
    AddAboutItem();
  } else if ((flags & 0x2) != 0) {
    MakeHelpMenu();
  }
}

void PGtkMenuBarImp::MakeHelpMenu() {
  // A bar has at most one help menu of this making; after RemoveMenu has cleared the pointer a new
  // one can be made.
  if (mHelpMenu != nullptr) return;
  auto* help = new NimUIMenu(NimUIFrameworkTexts::Get(NimUIFrameworkTexts::kHelpMenu));
  mHelpMenu = help;
  GetBar()->AppendMenu(help);
}

void PGtkMenuBarImp::AddAboutItem() {
  // An about command anywhere in the help menu, even in a submenu, is enough, so calling this
  // again adds no second one.
  if (mHelpMenu == nullptr || HoldsCommand(mHelpMenu, FourCharCode("abou"))) return;
  // The separator sets the about item apart from what precedes it; an empty menu needs none.
  if (mHelpMenu->CountItems() > 0) new NimUIMenuItemSeparator(mHelpMenu);
  auto* about = new NimUIMenuItem(NimUIFrameworkTexts::Get(NimUIFrameworkTexts::kAboutItem), mHelpMenu);
  about->SetCommand(FourCharCode("abou"));
}

void PGtkMenuBarImp::InsertMenu(int32_t index, NimUIMenu* menu) {
  PGtkMenuImp* imp = PGtkMenuImp::FromMenu(menu);
  if (imp == nullptr) return;
  // The bar's own order may differ from the portable one (the help menu stays last), so the menu
  // goes before the one that follows it there.
  NimUIMenu* before = GetBar()->GetMenu(index + 1);
  // The index counts in the portable bar, which must already hold the new menu, so its follower is
  // at index + 1. If the follower has no entry here, the search ends at the end of the list and
  // the menu goes last.
  auto at = std::find_if(mEntries.begin(), mEntries.end(), [&](const Entry& entry) { return entry.menu == before; });
  int32_t position = static_cast<int32_t>(at - mEntries.begin());
  // With File, Edit and Help shown, a menu appended gets position 3; the entry before it is Help,
  // so it moves to 2 and the bar reads File, Edit, the new menu, Help.
  if (mHelpMenu != nullptr && mHelpMenu != menu && position > 0 && mEntries[position - 1].menu == mHelpMenu) --position;
  GtkWidget* item = gtk_menu_item_new_with_mnemonic(PGtkText::ToMnemonic(imp->GetTitle()).c_str());
  if (gtk_menu_get_attach_widget(GTK_MENU(imp->GetGtkMenu())) != nullptr) gtk_menu_detach(GTK_MENU(imp->GetGtkMenu()));
  gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), imp->GetGtkMenu());
  imp->SetBarItem(item);
  gtk_menu_shell_insert(GTK_MENU_SHELL(mWidget), item, position);
  gtk_widget_show(item);
  // The entries must stay in step with the widget's children, so both insertions use the same
  // position.
  mEntries.insert(mEntries.begin() + position, Entry{menu, item});
}

void PGtkMenuBarImp::RemoveMenu(int32_t index) {
  // The menu must still be in the portable bar when this is called. Its entry is then found by
  // pointer, as its position here may be another.
  NimUIMenu* menu = GetBar()->GetMenu(index);
  auto found = std::find_if(mEntries.begin(), mEntries.end(), [&](const Entry& entry) { return entry.menu == menu; });
  if (found == mEntries.end()) return;
  PGtkMenuImp* imp = PGtkMenuImp::FromMenu(menu);
  if (imp != nullptr) imp->SetBarItem(nullptr);
  // Unset before the item is destroyed, or the menu's widget would be destroyed with it.
  gtk_menu_item_set_submenu(GTK_MENU_ITEM(found->item), nullptr);
  gtk_widget_destroy(found->item);
  // Otherwise InsertMenu would go on comparing against a menu that has left the bar.
  if (menu == mHelpMenu) mHelpMenu = nullptr;
  mEntries.erase(found);
}

// Puts the bar into the application's frame window. Without an application, a GTK application imp
// or a frame window it does nothing, so it has to be called again once there is one.
void PGtkMenuBarImp::Install() {
  NimUIApplication* application = NimUIApplication::Get();
  auto* applicationImp = application != nullptr ? dynamic_cast<PGtkApplicationImp*>(application->GetImp()) : nullptr;
  PGtkWindowImp* frame =
      applicationImp != nullptr ? PGtkWindowImp::FromWindow(applicationImp->GetFrameWindow()) : nullptr;
  if (frame != nullptr) frame->SetMenuBarWidget(mWidget);
}

void PGtkMenuBarImp::Refresh() {
  for (const Entry& entry : mEntries) {
    PGtkMenuImp* imp = PGtkMenuImp::FromMenu(entry.menu);
    if (imp != nullptr)
      gtk_menu_item_set_label(GTK_MENU_ITEM(entry.item), PGtkText::ToMnemonic(imp->GetTitle()).c_str());
  }
  gtk_widget_queue_draw(mWidget);
}

// The menus in the order shown, which can differ from the portable bar's order.
std::vector<NimUIMenu*> PGtkMenuBarImp::GetShownMenus() const {
  std::vector<NimUIMenu*> menus;
  for (const Entry& entry : mEntries) menus.push_back(entry.menu);
  return menus;
}
