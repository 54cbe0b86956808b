/*
 * Keeps one system engine and one Little CMS engine for the process and forwards work to whichever
 * is current. Select changes that choice for every later caller, so it must run before profiles
 * are opened or linked.
 */
#include "colour/BCMICCEngineSet.h"

#include "base/registry/GRegistryStore.h"
#include "base/string/GString.h"
#include "colour/BCMICMEngine.h"
#include "colour/BCMLittleCMSEngine.h"
#include "colour/BCMSignatures.h"
#include "colour/GCSimpleException.h"
#include "platform/colorsys/ColorSys.h"

namespace {

// The colour system takes a module other than its own only when the registry lists it, as the
// catalogue offers it.
CSBool IsRegisteredCMM(uint32_t type) {
  // Unpacks the four-character code from the highest byte down: 0x41444245 gives "ADBE".
  const char name[5] = {static_cast<char>(type >> 24), static_cast<char>(type >> 16), static_cast<char>(type >> 8),
                        static_cast<char>(type), '\0'};
  GString value;
  // Only the presence of the entry counts; its text is not used.
  return GRegistryStore::Get().GetValue(GRegistryStore::kLocalMachine,
                                        "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ICM\\ICMatchers",
                                        GString(name), value);
}

}  // namespace

BCMICCEngineSet::BCMICCEngineSet()
    : mSystem(new BCMICMEngine), mLittleCMS(new BCMLittleCMSEngine), mCurrent(mSystem) {
  ColorSysSetCMMLookup(IsRegisteredCMM);
}

BCMICCEngineSet& BCMICCEngineSet::Get() {
  // The set is never deleted, so it stays valid while other static objects are destroyed at exit.
  static BCMICCEngineSet* set = new BCMICCEngineSet;
  return *set;
}

// Unlike Select, this accepts any id: whatever is not Little CMS gives the system engine.
BCMICCEngine& BCMICCEngineSet::GetEngine(int engineId) const {
  return engineId == BCMICCEngine::kLittleCMSEngineId ? static_cast<BCMICCEngine&>(*mLittleCMS)
                                                      : static_cast<BCMICCEngine&>(*mSystem);
}

void BCMICCEngineSet::Select(int code) {
  switch (code) {
    case kLittleCMS:
      mCurrent = mLittleCMS;
      break;
    case kSystemWindows:
    case kSystemAdobe:
      mCurrent = mSystem;
      // The system engine is already current here and remains so if choosing the module throws.
      mSystem->SelectCMM(code == kSystemAdobe ? 1 : 0);
      break;
    default:
      throw GCSimpleException(GCSimpleException::kInvalidEngine);
  }
}
