#pragma once

#include <string>

#include "sysframework/prefs/NoxPreferences.h"

// The process-wide registry of named preference stores. GUI thread only.
namespace NimSys {
class NoxPreferencesBasic;

constexpr const char kUserPreferencesStoreName[] = "UserPreferences";

// Registers the store under "UserPreferences"; the registry owns it. A store registered there
// before is deleted without being saved; null only removes it.
void SetUserPreferencesStore(NoxPreferencesBasic* store);
void CreateUserPreferencesStore();
// False when no store has the name; else the store's Load.
bool LoadPreferenceStore(const std::string& name);
// The store, loaded first; null (and nothing created) when the name is not registered.
NoxPreferencesBasic* GetPreferenceStore(const std::string& name);
NoxPreferencesGroupRef GetPreferenceRootGroup(const std::string& name);
NoxPreferencesGroupRef GetUserPreferencesRootGroup();
// Saves and deletes every store in ascending name order, then empties the registry.
void SaveAndDeletePreferenceStores();
}  // namespace NimSys
