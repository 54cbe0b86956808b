/*
 * Keeps a menu item's text, shortcut, mark, submenu and enabled state and passes changes on to its
 * platform item. Choosing an item runs its execute handler or else hands the command to the menu;
 * updating it asks the submenu, then the item's handlers, then the menu's chain. The item owns its
 * handlers, its submenu and its platform item, while the menu that holds it owns the item.
 */
#include "gui/menu/NimUIMenuItem.h"

#include "gui/core/NimUIApplication.h"
#include "gui/menu/NimUIMenu.h"
#include "gui/menu/NimUIMenuImp.h"
#include "gui/menu/NimUIMenuImpFactory.h"
#include "sysframework/broadcast/MessageCallBack.h"

// A separator starts disabled, so it does not make HasEnabledItem answer true for its menu.
NimUIMenuItem::NimUIMenuItem(SeparatorTag)
    : mEnabled(false), mImp(NimUIMenuImpFactory::Get()->CreateSeparatorImp(this)) {}

NimUIMenuItem::NimUIMenuItem() : mImp(NimUIMenuImpFactory::Get()->CreateItemImp(this)) {}

NimUIMenuItem::NimUIMenuItem(const std::u16string& text, NimUIMenu* menu, NimUIMenuItem* before)
    : mText(text), mImp(NimUIMenuImpFactory::Get()->CreateItemImp(this)) {
  // Comes last, since AddItem applies the item's state to mImp. Without a menu the item stays on
  // its own and the caller keeps it.
  Insert(menu, before);
}

NimUIMenuItem::NimUIMenuItem(const char* key, NimUIMenu* menu, NimUIMenuItem* before)
    : mImp(NimUIMenuImpFactory::Get()->CreateItemImp(this)) {
  // The text is looked up through the menu, so without a menu it stays empty even if a key is
  // given.
  if (menu != nullptr && key != nullptr) mText = menu->LocalizedText(key);
  Insert(menu, before);
}

NimUIMenuItem::NimUIMenuItem(const std::u16string& text, NimUIMenu* menu, NimUIMenuItem* before, NimUIMenuItemImp* imp)
    : mText(text), mImp(imp) {
  Insert(menu, before);
}

NimUIMenuItem::~NimUIMenuItem() {
  delete mExecuteHandler;
  mExecuteHandler = nullptr;
  delete mStateHandler;
  mStateHandler = nullptr;
  // Leaves the menu while the platform item and the submenu still exist. DeleteAllItems also
  // counts on this call to shorten its list.
  if (mMenu != nullptr) mMenu->RemoveItem(this);
  delete mSubMenu;
  mSubMenu = nullptr;
  mImp.reset();
}

void NimUIMenuItem::Insert(NimUIMenu* menu, NimUIMenuItem* before) {
  if (menu != nullptr) menu->AddItem(this, before);
}

// Takes ownership and files the handler by its message. One with any other message is deleted at
// once, so the caller must not use it afterwards.
void NimUIMenuItem::AttachHandler(NimSys::MessageCallBack* handler) {
  if (handler == nullptr) return;
  NimSys::MessageCallBack** slot = nullptr;
  if (handler->GetMessage() == kExecuteHandler) slot = &mExecuteHandler;
  if (handler->GetMessage() == kStateHandler) slot = &mStateHandler;
  if (slot == nullptr) {
    handler->SetOwner(nullptr);
    delete handler;
    return;
  }
  // Without this check, attaching the same handler twice would delete the one just stored.
  if (*slot == handler) return;
  NimSys::MessageCallBack* previous = *slot;
  *slot = handler;
  handler->SetOwner(this);
  // The slot already holds the new handler, so a DetachHandler call for the old one would leave it
  // in place.
  if (previous != nullptr) {
    previous->SetOwner(nullptr);
    delete previous;
  }
}

// Gives the handler up without deleting it.
void NimUIMenuItem::DetachHandler(NimSys::MessageCallBack* handler) {
  if (handler == nullptr) return;
  if (mExecuteHandler == handler) mExecuteHandler = nullptr;
  if (mStateHandler == handler) mStateHandler = nullptr;
  if (handler->GetOwner() == this) handler->SetOwner(nullptr);
}

// The answer tells whether there was a handler, not what it did; false lets Choose go on to the
// menu.
bool NimUIMenuItem::Execute() {
  if (mExecuteHandler == nullptr) return false;
  mExecuteHandler->Invoke(nullptr);
  return true;
}

// A state handler decides alone, and the answer is true even if it disables the item. An execute
// handler by itself enables the item, as there is something to run.
bool NimUIMenuItem::UpdateState() {
  if (mStateHandler != nullptr) {
    mStateHandler->Invoke(nullptr);
    return true;
  }
  if (mExecuteHandler != nullptr) {
    Enable();
    return true;
  }
  return false;
}

bool NimUIMenuItem::Update() {
  // UpdateItems comes first, so the submenu's items are updated in any case. Its true is not
  // enough: if state handlers disabled all of them, HasEnabledItem is false and this item is
  // settled by the steps below.
  if (mSubMenu != nullptr && mSubMenu->UpdateItems() && mSubMenu->HasEnabledItem()) {
    Enable();
    return true;
  }
  if (UpdateState()) return true;
  if (mMenu == nullptr) return false;
  return mMenu->UpdateItemThroughChain(this);
}

bool NimUIMenuItem::Choose() {
  if (Execute()) return true;
  return mMenu != nullptr && mMenu->DispatchCommand(this);
}

void NimUIMenuItem::SetText(const std::u16string& text) {
  mText = text;
  if (mImp != nullptr) mImp->SetText(mText);
}

void NimUIMenuItem::SetShortcut(uint16_t key, uint32_t modifiers) {
  mShortcutKey = key;
  mShortcutModifiers = modifiers;
  if (mImp != nullptr) mImp->SetShortcut(key, modifiers);
}

void NimUIMenuItem::GetShortcut(uint16_t* key, uint32_t* modifiers) const {
  if (key != nullptr) *key = mShortcutKey;
  if (modifiers != nullptr) *modifiers = mShortcutModifiers;
}

void NimUIMenuItem::SetMarkCharacter(uint16_t mark) {
  mMark = mark;
  if (mImp != nullptr) mImp->SetMark(mark);
}

// The range includes both ends: 17 and 20 count as checked, 16 and 21 do not.
bool NimUIMenuItem::IsChecked() const { return (mMark >= 17 && mMark <= 20) || mMark == 165; }

void NimUIMenuItem::SetSubMenu(NimUIMenu* subMenu) {
  // Without this check, setting the same submenu again would delete it and keep the pointer.
  if (subMenu == mSubMenu) return;
  delete mSubMenu;
  mSubMenu = subMenu;
  if (mImp != nullptr) mImp->SetSubMenu(subMenu);
}

void NimUIMenuItem::SetEnabled(bool enabled) {
  mEnabled = enabled;
  if (mImp != nullptr) mImp->SetEnabled(enabled);
  // The platform item has its new state by now, so the bar refresh that follows shows it.
  if (mMenu != nullptr) mMenu->ItemChanged(this);
}

// Called by AddItem. It goes straight to the platform item because the setters would not do:
// SetSubMenu returns early for an unchanged submenu, and SetEnabled would refresh the bar.
void NimUIMenuItem::ApplyToPlatform() {
  if (mImp == nullptr) return;
  mImp->SetText(mText);
  mImp->SetShortcut(mShortcutKey, mShortcutModifiers);
  mImp->SetMark(mMark);
  mImp->SetSubMenu(mSubMenu);
  mImp->SetEnabled(mEnabled);
}

NimUIMenuItemSeparator::NimUIMenuItemSeparator(NimUIMenu* menu, NimUIMenuItem* before) : NimUIMenuItem(SeparatorTag()) {
  if (menu != nullptr) menu->AddItem(this, before);
}
