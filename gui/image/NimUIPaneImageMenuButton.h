#pragma once

#include <cstdint>
#include <string>

#include "gui/image/NimUIPaneImagePushButton.h"

class NimUIPopupMenu;

// An image push button with a menu indicator ('immb') whose menu opens on a click, or, unless it
// opens on click, once the button has been held for 0.3 seconds; a shorter press is a plain
// click. Without a menu of its own it asks its listeners for one ('pops' with a new empty menu)
// at every opening; a chosen command completes the button's click and is broadcast ('pope').
// Its state images carry the "ForegroundMenuButton" indicator in their bottom-right corner.
class NimUIPaneImageMenuButton : public NimUIPaneImagePushButton {
 public:
  NimUIPaneImageMenuButton(NimUIPane* superPane, uint32_t id, const std::string& name, const std::string& group);
  NimUIPaneImageMenuButton(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description);
  ~NimUIPaneImageMenuButton() override;

  uint32_t GetPaneKind() const override;
  void LoadImages(const std::string& name, const std::string& group) override;
  void ClickAction(const NimUIClickRecord& click) override;
  void HitAction(const NimUIHitRecord& hit) override;
  void MouseExit(uint8_t buttonHeld, uint32_t modifiers) override;
  // Broadcasts 'pops' with the menu, for listeners to fill.
  virtual void SetupMenu(NimUIPopupMenu* menu);
  // Broadcasts 'pope' with the command.
  virtual void MenuCommandChosen(uint32_t command);

  // The button owns the menu; a previous one goes.
  void SetMenu(NimUIPopupMenu* menu);
  NimUIPopupMenu* GetMenu() const { return mMenu; }
  void SetOpensOnClick(bool opens) { mOpensOnClick = opens; }
  bool OpensOnClick() const { return mOpensOnClick; }
  void ShowMenu();
  uint32_t GetChosenCommand() const { return mChosenCommand; }
  bool IsHoldPending() const { return mHoldPending; }

 private:
  void StopTimer();

  NimUIPopupMenu* mMenu;
  NimUIPopupMenu* mShownMenu;
  uint32_t mChosenCommand;
  bool mHoldPending;
  bool mOpensOnClick;
};
