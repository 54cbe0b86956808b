#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sysframework/broadcast/CallBackAware.h"

class NimUIMenu;
class NimUIMenuItemImp;
namespace NimSys {
class MessageCallBack;
}

// An item of a menu: a four-character command, a text, a shortcut, a check mark and an enabled
// state. Choosing it runs its execute handler, or sends its command down the command chain; before
// its menu opens it asks its state handler, or the chain, whether it is enabled.
class NimUIMenuItem : public NimSys::CallBackAware {
 public:
  // Handler kinds: the execute handler runs the item, the state handler decides its state.
  static constexpr uint32_t kExecuteHandler = 0x6D696578;  // 'miex'
  static constexpr uint32_t kStateHandler = 0x6D697376;    // 'misv'
  // The marks that show as a check; 18 is the one the framework sets.
  static constexpr uint16_t kCheckMark = 18;

  NimUIMenuItem();
  // Inserts the item before `before` (at the end when it is null or not in the menu).
  NimUIMenuItem(const std::u16string& text, NimUIMenu* menu, NimUIMenuItem* before = nullptr);
  // The text is looked up by key in the menu's string table.
  NimUIMenuItem(const char* key, NimUIMenu* menu, NimUIMenuItem* before = nullptr);
  // Takes the given platform item over.
  NimUIMenuItem(const std::u16string& text, NimUIMenu* menu, NimUIMenuItem* before, NimUIMenuItemImp* imp);
  NimUIMenuItem(const NimUIMenuItem&) = delete;
  NimUIMenuItem& operator=(const NimUIMenuItem&) = delete;
  // Deletes the handlers, leaves its menu, deletes its submenu, an owned attached object and
  // the platform item.
  ~NimUIMenuItem() override;

  // Handlers are message callbacks whose message is their kind: 'miex' replaces the execute
  // handler, 'misv' the state handler; a handler of any other kind is deleted at once.
  virtual void AttachHandler(NimSys::MessageCallBack* handler);
  virtual void DetachHandler(NimSys::MessageCallBack* handler);
  // Runs the execute handler; false without one.
  virtual bool Execute();
  // Asks the state handler; else an item with an execute handler is enabled. False without either.
  virtual bool UpdateState();

  void AddCallBack(NimSys::MessageCallBack* callBack) override { AttachHandler(callBack); }
  void RemoveCallBack(NimSys::MessageCallBack* callBack) override { DetachHandler(callBack); }

  // Before its menu opens: the submenu, the state handler, the menu, then the command chain; an
  // item nobody claims takes the menu's default state.
  bool Update();
  // The user chose the item: Execute, else the menu's handling, else the command chain.
  bool Choose();

  void SetText(const std::u16string& text);
  const std::u16string& GetText() const { return mText; }
  void SetCommand(uint32_t command) { mCommand = command; }
  uint32_t GetCommand() const { return mCommand; }
  void SetShortcut(uint16_t key, uint32_t modifiers);
  // Key 0 means none.
  void GetShortcut(uint16_t* key, uint32_t* modifiers) const;
  void SetMarkCharacter(uint16_t mark);
  uint16_t GetMarkCharacter() const { return mMark; }
  bool IsChecked() const;
  // Deletes a previous submenu.
  void SetSubMenu(NimUIMenu* subMenu);
  NimUIMenu* GetSubMenu() const { return mSubMenu; }
  void Enable() { SetEnabled(true); }
  void Disable() { SetEnabled(false); }
  void SetEnabled(bool enabled);
  bool IsEnabled() const { return mEnabled; }
  NimUIMenu* GetMenu() const { return mMenu; }
  void SetMenu(NimUIMenu* menu) { mMenu = menu; }
  NimUIMenuItemImp* GetImp() const { return mImp.get(); }
  // Passes every state to the platform item (after its menu inserted it).
  void ApplyToPlatform();

 protected:
  struct SeparatorTag {};
  // A separator: its platform item is the factory's separator, and it starts disabled.
  explicit NimUIMenuItem(SeparatorTag);

 private:
  void Insert(NimUIMenu* menu, NimUIMenuItem* before);

  uint32_t mCommand = 0;
  NimSys::MessageCallBack* mExecuteHandler = nullptr;
  NimSys::MessageCallBack* mStateHandler = nullptr;
  std::u16string mText;
  uint16_t mMark = 0;
  uint16_t mShortcutKey = 0;
  uint32_t mShortcutModifiers = 1;
  bool mEnabled = true;
  NimUIMenu* mMenu = nullptr;
  NimUIMenu* mSubMenu = nullptr;
  std::unique_ptr<NimUIMenuItemImp> mImp;
};

// An item shown as a separator: no text, disabled.
class NimUIMenuItemSeparator : public NimUIMenuItem {
 public:
  explicit NimUIMenuItemSeparator(NimUIMenu* menu = nullptr, NimUIMenuItem* before = nullptr);
};
