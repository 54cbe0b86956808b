/*
 * Goes from a pane to its window and on to a named sub-group of that window's preferences, giving
 * a null reference when a step is missing.
 */
#include "monitor/shell/GQXMUViewPrefs.h"

#include "gui/pane/NimUIPane.h"
#include "gui/window/NimUIWindow.h"

NimSys::NoxPreferencesGroupRef GQXMUViewPrefsGroup(NimUIPane* pane, const char* name) {
  if (pane == nullptr || pane->GetWindow() == nullptr) return NimSys::NoxPreferencesGroupRef();
  NimSys::NoxPreferencesGroupRef window = pane->GetWindow()->GetPrefsGroup(false);
  if (!window) return window;
  return window->GetOrCreateGroup(name);
}
