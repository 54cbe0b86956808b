#pragma once

#include "colour/BCMICCEngine.h"

class BCMICMEngine;
class BCMLittleCMSEngine;

// The two ICC engines of the process and the current one (the colour system's at first). Created
// on first use, never replaced.
class BCMICCEngineSet {
 public:
  // Engine codes of Select.
  static constexpr int kLittleCMS = 2;
  static constexpr int kSystemWindows = 3;
  static constexpr int kSystemAdobe = 4;

  static BCMICCEngineSet& Get();

  // 2 makes Little CMS current; 3 and 4 make the colour system current and select its 'Win ' or
  // 'ADBE' module (its BCMException passes). Any other code raises GCSimpleException 1200002.
  void Select(int code);
  BCMICCEngine& GetCurrent() const { return *mCurrent; }
  BCMICCEngine& GetEngine(int engineId) const;

  BCMProfileRef OpenProfile(const void* data, size_t size) { return mCurrent->OpenProfile(data, size); }
  BCMProfileRef OpenDeviceLink(const void* data, size_t size) { return mCurrent->OpenDeviceLink(data, size); }
  BCMTransformRef CreateLink(const BCMProfileRef& source, const BCMProfileRef& destination, int intent, int bits,
                             bool bpc) {
    return mCurrent->CreateLink(source, destination, intent, bits, bpc);
  }
  BCMTransformRef CreateLinkFromDeviceLink(const BCMProfileRef& link, int intent, int bits, bool bpc) {
    return mCurrent->CreateLinkFromDeviceLink(link, intent, bits, bpc);
  }

 private:
  BCMICCEngineSet();

  BCMICMEngine* mSystem;
  BCMLittleCMSEngine* mLittleCMS;
  BCMICCEngine* mCurrent;
};
