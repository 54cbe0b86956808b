#pragma once

#include <memory>

#include "base/container/GHashTable.h"
#include "base/signal/GReceiver.h"
#include "base/string/GString.h"
#include "monitor/tools/GQXMTToolBase.h"

// The states of the menu bar's commands (numbers 11 to 79). The menu bar only places items: which
// items are enabled, what they say and what choosing one does is decided here. Views tell the tool
// which commands are possible now; the settings lock disables a fixed set of commands while the
// configuration is locked. Executing a command notifies the observers with the command number as
// the event, and each observer acts on the numbers that concern it.
class GQXMTCommandStateTool : public GQXMTToolBase {
 public:
  static constexpr int kFirstCommand = 11;
  static constexpr int kLastCommand = 79;
  static constexpr int kLockSettingsCommand = 79;
  static constexpr int kProfilePanelCommand = 12;
  static constexpr int kActionListPanelCommand = 13;
  static constexpr int kPauseResumeCommand = 53;

  GQXMTCommandStateTool();
  ~GQXMTCommandStateTool() override;

  static bool IsCommand(int command) { return command >= kFirstCommand && command <= kLastCommand; }
  // The commands the settings lock disables.
  static bool IsLockableCommand(int command);

  void SetCommandText(int command, const GString& text);
  // The profile library's two panel commands say whether they show or hide their panel; any other
  // command its stored text, a single blank when none is stored (an empty item text would make the
  // platform draw a separator).
  GString GetCommandText(int command) const;

  void SetCommandEnabled(int command, bool enabled);
  // The panel commands are always enabled; others unless disabled, or lockable while locked.
  bool IsCommandEnabled(int command) const;
  void SetLocked(bool locked) { mLocked = locked; }
  bool IsLocked() const { return mLocked; }

  // Opens or closes the profile library's panel for 12 and 13, then notifies every observer with
  // the command number.
  void ExecuteCommand(int command);

  // Whether the library's manager panel is open in the mode of that panel command.
  bool IsPanelOpen(int command) const;
  // The receiver that gives the library its idle time while its panel is open (null when none).
  bool HasIdleReceiver() const { return mIdleReceiver != nullptr; }

 private:
  class PanelIdler;

  void TogglePanel(int command);
  void DeleteIdleReceiver();
  // The library's completion call: the panel closed.
  static int PanelCompleted();

  GHashTable<int, bool> mDisabled;
  GHashTable<int, GString> mTexts;
  bool mLocked;
  std::unique_ptr<PanelIdler> mIdleReceiver;
  // The panel command whose mode the panel was last opened in.
  int mPanelMode;
};
