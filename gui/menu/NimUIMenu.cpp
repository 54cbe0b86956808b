/*
 * Keeps a menu's items in order and passes insertions, removals and the title on to the platform
 * menu in mImp. Adding an item sets its back pointer, through which the item takes itself out
 * again when it is deleted. Commands and state updates that an item does not settle itself come
 * back here, go to the menu's own virtual handler and then to the application. A change of an
 * item's state refreshes the current menu bar.
 */
#include "gui/menu/NimUIMenu.h"

#include <algorithm>

#include "gui/core/NimUIApplication.h"
#include "gui/menu/NimUIMenuBar.h"
#include "gui/menu/NimUIMenuImp.h"
#include "gui/menu/NimUIMenuImpFactory.h"
#include "gui/menu/NimUIMenuItem.h"
#include "gui/text/NimUIStrings.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

// Leaves mImp null until the subclass calls SetImp. Until then GetTitle answers an empty string
// and SetTitle has no effect, as the title is kept in the platform menu alone.
NimUIMenu::NimUIMenu(NoImpTag) : mDefaultEnabled(false), mLocalizationCode(FourCharCode("null")) {}

// Delegating first means that the members are set before the factory sees this menu. Get throws
// when no back end is installed.
NimUIMenu::NimUIMenu() : NimUIMenu(NoImpTag()) { mImp.reset(NimUIMenuImpFactory::Get()->CreateMenuImp(this)); }

NimUIMenu::NimUIMenu(const std::u16string& title) : NimUIMenu() { SetTitle(title); }

NimUIMenu::~NimUIMenu() {
  // Any bar that holds the menu lets it go, the current one or not, so that no bar keeps a
  // deleted menu.
  if (mMenuBar != nullptr) mMenuBar->RemoveMenu(this);
  // The items go while mImp is still there, because each one's destructor calls RemoveItem, which
  // takes it out of the platform menu too.
  DeleteAllItems();
  mImp.reset();
}

// Takes ownership and deletes the previous platform menu. Items already in the list are not
// inserted into the new one, so this belongs before the first AddItem.
void NimUIMenu::SetImp(NimUIMenuImp* imp) { mImp.reset(imp); }

bool NimUIMenu::HandleCommand(NimUIMenuItem*) { return false; }

bool NimUIMenu::UpdateItem(NimUIMenuItem*) { return false; }

bool NimUIMenu::UpdateItems() {
  bool any = false;
  // An update may add or remove items; a copy keeps the walk safe.
  const std::vector<NimUIMenuItem*> items = mItems;
  for (NimUIMenuItem* item : items) {
    // Only the pointer is compared, so an item deleted by an earlier update is skipped without
    // being touched. Items added during the walk wait for the next call.
    if (std::find(mItems.begin(), mItems.end(), item) == mItems.end()) continue;
    if (item->Update()) any = true;
  }
  return any;
}

void NimUIMenu::AddItem(NimUIMenuItem* item, NimUIMenuItem* before) {
  if (item == nullptr) return;
  // An item belongs to one menu at a time; the old menu must let go of it before the back pointer
  // changes.
  if (item->GetMenu() != nullptr && item->GetMenu() != this) item->GetMenu()->RemoveItem(item);
  auto existing = std::find(mItems.begin(), mItems.end(), item);
  if (existing != mItems.end()) mItems.erase(existing);
  item->SetMenu(this);
  if (mDefaultEnabled) item->Enable();
  // A null or unknown item is not found and gives the end. With items A, B, C, inserting before B
  // gives index 1, and before null index 3.
  auto position = std::find(mItems.begin(), mItems.end(), before);
  // Taken before the insertion, which invalidates the iterator.
  const int32_t index = static_cast<int32_t>(position - mItems.begin());
  mItems.insert(position, item);
  if (mImp != nullptr) mImp->InsertItem(index, item);
  // The item's constructors do not send its text to the platform item; this call does, once the
  // item is in the platform menu.
  item->ApplyToPlatform();
}

void NimUIMenu::RemoveItem(NimUIMenuItem* item) {
  auto found = std::find(mItems.begin(), mItems.end(), item);
  if (found == mItems.end()) return;
  const int32_t index = static_cast<int32_t>(found - mItems.begin());
  // The platform menu is addressed by position, so it goes first, while both lists still agree.
  if (mImp != nullptr) mImp->RemoveItem(index);
  mItems.erase(found);
  if (item->GetMenu() == this) item->SetMenu(nullptr);
}

// The loop ends because each item's destructor calls RemoveItem, which shortens mItems. That needs
// the item's back pointer to name this menu, as AddItem sets it.
void NimUIMenu::DeleteAllItems() {
  while (!mItems.empty()) delete mItems.back();
}

// The new item inserts itself into this menu and then owns the submenu. Its text is the submenu's
// title at this moment; later title changes do not reach it.
NimUIMenuItem* NimUIMenu::AppendSubMenu(NimUIMenu* subMenu, NimUIMenuItem* before) {
  auto* item = new NimUIMenuItem(subMenu != nullptr ? subMenu->GetTitle() : std::u16string(), this, before);
  item->SetSubMenu(subMenu);
  return item;
}

NimUIMenuItem* NimUIMenu::FindItem(uint32_t command) const {
  for (NimUIMenuItem* item : mItems) {
    if (item->GetSubMenu() != nullptr) {
      NimUIMenuItem* found = item->GetSubMenu()->FindItem(command);
      if (found != nullptr) return found;
    } else if (item->GetCommand() == command) {
      return item;
    }
  }
  return nullptr;
}

bool NimUIMenu::HasEnabledItem() const {
  return std::any_of(mItems.begin(), mItems.end(), [](const NimUIMenuItem* item) { return item->IsEnabled(); });
}

NimUIMenuItem* NimUIMenu::GetItem(int32_t index) const {
  if (index < 0 || index >= CountItems()) return nullptr;
  return mItems[static_cast<size_t>(index)];
}

int32_t NimUIMenu::IndexOf(const NimUIMenuItem* item) const {
  auto found = std::find(mItems.begin(), mItems.end(), item);
  return found == mItems.end() ? -1 : static_cast<int32_t>(found - mItems.begin());
}

std::u16string NimUIMenu::GetTitle() const { return mImp != nullptr ? mImp->GetTitle() : std::u16string(); }

void NimUIMenu::SetTitle(const std::u16string& title) {
  if (mImp != nullptr) mImp->SetTitle(title);
}

// Affects later lookups only: items already built from a key keep their text, so this must come
// before they are created. The second argument is ignored.
void NimUIMenu::SetLocalization(uint32_t code, int32_t, const char* stringTable) {
  mLocalizationCode = code;
  mStringTable = stringTable != nullptr ? stringTable : "";
}

std::u16string NimUIMenu::LocalizedText(const std::string& key) const {
  return GetLocalizedString(FourCharCode("menu"), mLocalizationCode, key, mStringTable);
}

bool NimUIMenu::DispatchCommand(NimUIMenuItem* item) {
  // The menu's own handler also receives a null item; only the way through the application needs a
  // real one.
  if (HandleCommand(item)) return true;
  NimUIApplication* application = NimUIApplication::Get();
  if (application == nullptr || item == nullptr) return false;
  NimUICommand command;
  command.code = item->GetCommand();
  command.item = item;
  return application->DispatchEvent(command);
}

bool NimUIMenu::UpdateItemThroughChain(NimUIMenuItem* item) {
  if (UpdateItem(item)) return true;
  NimUIApplication* application = NimUIApplication::Get();
  if (application != nullptr && application->DispatchMenuItemUpdate(item)) return true;
  // Nobody claimed the item, so it is disabled, whatever its state was before.
  item->SetEnabled(mDefaultEnabled);
  return false;
}

// Refreshes the current bar, whether or not that bar holds this menu.
void NimUIMenu::ItemChanged(NimUIMenuItem*) { RefreshMenuBar(); }

void NimUIMenu::RefreshMenuBar() { NimUIMenuBar::RefreshCurrent(); }
