#pragma once

#include <set>

#include "base/container/GHashTable.h"
#include "base/string/GString.h"
#include "monitor/tools/GQXMTToolBase.h"

// The states of the menu bar's commands (numbers 11 to 78) as the tools and views set them: the
// texts they give commands, such as the pause command's "Pause" or "Resume", and which commands
// are possible now. Executing a command notifies the observers with the command's number, and
// each observer (a view, a window) acts on the numbers that concern it.
class GQXMTCommandStateTool : public GQXMTToolBase {
 public:
  static constexpr int kPauseResumeCommand = 53;

  static bool IsCommand(int command) { return command >= 11 && command <= 78; }
  void SetCommandEnabled(int command, bool enabled);
  // Commands are enabled until someone disables them.
  bool IsCommandEnabled(int command) const { return mDisabled.count(command) == 0; }
  void ExecuteCommand(int command) { Notify(command); }

  void SetCommandText(int command, const GString& text);
  // Empty when no text was set.
  GString GetCommandText(int command) const;

 private:
  GHashTable<int, GString> mTexts;
  std::set<int> mDisabled;
};
