#include "engine/GQXEGlobals.h"

#include <atomic>
#include <memory>

#include "base/string/GString.h"
#include "common/settings/GQXCPreferences.h"
#include "engine/GQXEPreferences.h"

namespace {

std::unique_ptr<GQXCPreferences>& Preferences() {
  static std::unique_ptr<GQXCPreferences> preferences;
  return preferences;
}

GString& LockPassword() {
  static GString password;
  return password;
}

std::atomic<int32_t> gNextJobID{1};

}  // namespace

GQXCPreferences* GetPreferences() { return Preferences().get(); }

void SetPreferences(GQXCPreferences* preferences) { Preferences().reset(preferences); }

const GString& GetLockPassword() {
  if (const GQXEPreferences* preferences = GetEnginePreferences()) return preferences->GetLockPassword();
  return LockPassword();
}

void SetLockPassword(const GString& password) {
  if (GQXEPreferences* preferences = GetEnginePreferences()) {
    preferences->SetLockPassword(password);
    return;
  }
  LockPassword() = password;
}

int32_t TakeNextJobID() { return gNextJobID.fetch_add(1); }

void ResetJobIDCounter() { gNextJobID.store(1); }
