#pragma once

#include "base/container/GHashTable.h"
#include "base/string/GString.h"
#include "monitor/tools/GQXMTToolBase.h"

// The states of the menu bar's commands (numbers 11 to 78) as the tools set them. For now it
// keeps the texts the tools give commands, such as the pause command's "Pause" or "Resume".
class GQXMTCommandStateTool : public GQXMTToolBase {
 public:
  static constexpr int kPauseResumeCommand = 53;

  void SetCommandText(int command, const GString& text);
  // Empty when no text was set.
  GString GetCommandText(int command) const;

 private:
  GHashTable<int, GString> mTexts;
};
