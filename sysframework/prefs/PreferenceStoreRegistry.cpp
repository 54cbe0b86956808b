/*
 * Holds the map from name to owned store that the rest of the program goes through. Lookups run
 * the store's Load before handing it out and drop its answer, so a caller gets the store even when
 * loading failed. Stores enter by registration under the user preferences name and leave by
 * replacement, removal or the final save.
 */
#include "sysframework/prefs/PreferenceStoreRegistry.h"

#include <map>

#include "sysframework/prefs/NoxPreferencesBasic.h"

namespace NimSys {
namespace {
// Stores left at exit are deleted unsaved: only SaveAndDeletePreferenceStores writes them.
struct PreferenceStoreRegistry {
  ~PreferenceStoreRegistry() {
    for (auto& entry : stores) delete entry.second;
  }
  std::map<std::string, NoxPreferencesBasic*> stores;
};

PreferenceStoreRegistry& Registry() {
  // Built on the first call, so use during start-up does not depend on the order of static
  // initialisation.
  static PreferenceStoreRegistry registry;
  return registry;
}
}  // namespace

void SetUserPreferencesStore(NoxPreferencesBasic* store) {
  auto& stores = Registry().stores;
  auto found = stores.find(kUserPreferencesStoreName);
  // Registering the same pointer again must not delete it, or the map would keep a dangling store.
  if (found != stores.end() && found->second != store) {
    delete found->second;
    stores.erase(found);
  }
  if (store != nullptr) stores[kUserPreferencesStoreName] = store;
}

void CreateUserPreferencesStore() { SetUserPreferencesStore(new NoxPreferencesBasic()); }

bool LoadPreferenceStore(const std::string& name) {
  auto found = Registry().stores.find(name);
  if (found == Registry().stores.end() || found->second == nullptr) return false;
  return found->second->Load();
}

NoxPreferencesBasic* GetPreferenceStore(const std::string& name) {
  auto found = Registry().stores.find(name);
  if (found == Registry().stores.end()) return nullptr;
  LoadPreferenceStore(name);
  return found->second;
}

NoxPreferencesGroupRef GetPreferenceRootGroup(const std::string& name) {
  NoxPreferencesBasic* store = GetPreferenceStore(name);
  return store != nullptr ? store->GetRootGroup() : NoxPreferencesGroupRef();
}

NoxPreferencesGroupRef GetUserPreferencesRootGroup() { return GetPreferenceRootGroup(kUserPreferencesStoreName); }

void SaveAndDeletePreferenceStores() {
  std::map<std::string, NoxPreferencesBasic*> stores;
  // Emptying the registry first means that a lookup made during Save or a destructor finds nothing
  // instead of a store about to die.
  stores.swap(Registry().stores);
  for (auto& entry : stores) {
    if (entry.second == nullptr) continue;
    entry.second->Save();
    delete entry.second;
  }
}
}  // namespace NimSys
