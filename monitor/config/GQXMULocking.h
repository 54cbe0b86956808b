#pragma once

#include <cstdint>

#include "monitor/config/GQXMUModalWindow.h"

class NimUICardLayout;
class NimUIPane;
class NimUIPaneButton;
class NimUIPaneContaining;
class NimUIPaneDataEntry;
class NimUIPaneRadioButton;
class NimUIPaneStaticText;

// The settings lock of the monitor's windows. A window takes part by registering its root pane:
// while the server's lock password is set and this monitor has not been unlocked with it, the
// lockable controls inside the window are disabled. One observer of the preferences tool keeps
// every registered pane's lock flag in step with the password.
void RegisterLockedReceiver(NimUIPane* pane);
// Also clears a pane that was never registered from the lock.
void UnregisterLockedReceiver(NimUIPane* pane);
// The registered panes, in registration order.
int32_t CountLockedReceivers();
NimUIPane* GetLockedReceiver(int32_t index);
// Builds the "Lock Settings" window, runs it application-modal and returns when it has closed.
void ShowLockSettingsWindow();

// The "Lock Settings" window: on its unlocked card the user sets or clears the password, on its
// locked card the user enters it to unlock this monitor until the password changes.
class GQXMULocking : public GQXMUModalWindow {
 public:
  // Pane ids of the buttons of the two cards.
  static constexpr uint32_t kUnlockedOK = 0x6f6b5520;      // 'okU '
  static constexpr uint32_t kUnlockedCancel = 0x636e5520;  // 'cnU '
  static constexpr uint32_t kLockedOK = 0x6f6b4c20;        // 'okL '
  static constexpr uint32_t kLockedCancel = 0x636e4c20;    // 'cnL '

  GQXMULocking();
  ~GQXMULocking() override;

  // Chooses the card and fills it from the password and the lock state; hides both messages.
  void UpdateState();
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  int32_t GetCardIndex() const;
  NimUIPaneRadioButton* GetUnlockedRadio() const { return mUnlockedRadio; }
  NimUIPaneRadioButton* GetLockedRadio() const { return mLockedRadio; }
  NimUIPaneDataEntry* GetPasswordEntry() const { return mPasswordEntry; }
  NimUIPaneDataEntry* GetConfirmEntry() const { return mConfirmEntry; }
  NimUIPaneDataEntry* GetUnlockEntry() const { return mUnlockEntry; }
  NimUIPaneStaticText* GetMismatchText() const { return mMismatchText; }
  NimUIPaneStaticText* GetIncorrectText() const { return mIncorrectText; }

 private:
  void BuildUnlockedCard(NimUIPaneContaining* card);
  void BuildLockedCard(NimUIPaneContaining* card);
  void HandleUnlockedOK();
  void HandleLockedOK();

  NimUICardLayout* mCards = nullptr;
  NimUIPaneRadioButton* mUnlockedRadio = nullptr;
  NimUIPaneRadioButton* mLockedRadio = nullptr;
  NimUIPaneDataEntry* mPasswordEntry = nullptr;
  NimUIPaneDataEntry* mConfirmEntry = nullptr;
  NimUIPaneStaticText* mMismatchText = nullptr;
  NimUIPaneButton* mUnlockedOK = nullptr;
  NimUIPaneButton* mUnlockedCancel = nullptr;
  NimUIPaneDataEntry* mUnlockEntry = nullptr;
  NimUIPaneStaticText* mIncorrectText = nullptr;
  NimUIPaneButton* mLockedOK = nullptr;
  NimUIPaneButton* mLockedCancel = nullptr;
};
