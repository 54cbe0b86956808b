/*
 * Starts and stops the colour engine's shared parts under two counts, one of starts and one of
 * catalogue uses. A start adds one to both and a shutdown takes one from both, so a catalogue that
 * was also acquired on its own outlives the last counted start.
 */
#include "colour/BCMStartup.h"

#include "base/error/GException.h"
#include "base/file/GFileSystem.h"
#include "base/file/GSpecialFolders.h"
#include "base/holder/GAutoPtr.h"
#include "colour/BCMGenericProfiles.h"
#include "colour/BCMICCProfile.h"
#include "colour/BCMLinkCache.h"
#include "colour/BCMProfileCatalogWin.h"
#include "colour/BCMProfileFileCache.h"
#include "colour/BCMStringTables.h"

namespace {

constexpr int kICCFolder = 23;
int gStartCount = 0;
int gCatalogUses = 0;

void LoadXYZProfile() {
  BCMProfileCatalog* catalog = BCMProfileCatalog::Get();
  if (catalog == nullptr || !GFolderExists(GGetSpecialFolderPath(kICCFolder))) return;
  const GPathName path = GenericProfilePath(GenericXYZProfileName());
  if (!GFileExists(path)) return;
  try {
    GAutoPtr<BCMICCProfile> profile(new BCMICCProfile(path));
    if (profile->GetColorSpaceClass() == 15) catalog->SetXYZProfile(profile);
  } catch (const GException&) {
    // An unreadable file leaves the engine without an XYZ profile, as a missing one does.
  }
}

}  // namespace

bool BCMAcquireCatalog() {
  if (++gCatalogUses == 1) {
    try {
      BCMProfileCatalog::Set(new BCMProfileCatalogWin);
    } catch (...) {
      // Takes the count back, so that the next call tries to create the catalogue again.
      --gCatalogUses;
      throw;
    }
  }
  return true;
}

bool BCMStartup() {
  // Comes first: LoadXYZProfile puts its profile into the catalogue and returns early without one.
  BCMAcquireCatalog();
  if (++gStartCount == 1) {
    BCMRegisterStringTables();
    LoadXYZProfile();
  }
  return true;
}

void BCMShutdown() {
  if (gStartCount > 0 && --gStartCount == 0) {
    // The cached links are keyed by the cached profiles: they go first.
    BCMLinkCache::Get().Empty();
    BCMProfileFileCache::Destroy();
  }
  if (gCatalogUses > 0 && --gCatalogUses == 0) BCMProfileCatalog::Set(nullptr);
}

int BCMGetStartCount() { return gStartCount; }
