#pragma once

#include "sysframework/prefs/NoxPreferences.h"

class NimUIPane;

// The group under which a main view keeps its column layout: a sub-group of the preference group
// of the window that shows the pane, made when missing. Null while the pane is in no window or
// there is no user preference store.
NimSys::NoxPreferencesGroupRef GQXMUViewPrefsGroup(NimUIPane* pane, const char* name);
