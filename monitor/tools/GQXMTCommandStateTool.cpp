/*
 * Stores menu texts by command number and records only the disabled commands, so enabling one
 * simply removes its entry.
 */
#include "monitor/tools/GQXMTCommandStateTool.h"

void GQXMTCommandStateTool::SetCommandText(int command, const GString& text) { mTexts.Insert(command, text); }

GString GQXMTCommandStateTool::GetCommandText(int command) const {
  GString text;
  mTexts.Lookup(command, text);
  return text;
}

void GQXMTCommandStateTool::SetCommandEnabled(int command, bool enabled) {
  if (enabled) {
    mDisabled.erase(command);
  } else {
    mDisabled.insert(command);
  }
}
