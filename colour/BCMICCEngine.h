#pragma once

#include <cstddef>

#include "base/container/GTable.h"
#include "colour/BCMProfileRef.h"
#include "colour/BCMTransform.h"

// Receives PostScript text: returns how many of the bytes it took.
using BCMPostScriptWriter = size_t (*)(size_t count, const char* bytes, void* context);

// One ICC engine: opens profiles held in memory and links them. Rendering intents of the link
// operations: 0 perceptual, 1 relative colorimetric, 2 saturation, 3 absolute colorimetric, 4 the
// profile's own. Failures raise BCMException.
class BCMICCEngine {
 public:
  static constexpr int kSystemEngineId = 0;
  static constexpr int kLittleCMSEngineId = 2;

  BCMICCEngine() = default;
  BCMICCEngine(const BCMICCEngine&) = delete;
  BCMICCEngine& operator=(const BCMICCEngine&) = delete;
  virtual ~BCMICCEngine() = default;

  virtual int GetEngineId() const = 0;
  virtual BCMProfileRef OpenProfile(const void* data, size_t size) = 0;
  virtual BCMProfileRef OpenDeviceLink(const void* data, size_t size) = 0;
  virtual BCMTransformRef CreateLinkFromDeviceLink(const BCMProfileRef& link, int intent, int bits, bool bpc) = 0;
  virtual BCMTransformRef CreateLinkFromProfiles(const GTable<BCMProfileRef>& profiles, int intent, int bits,
                                                 bool bpc) = 0;
  virtual BCMTransformRef CreateLink(const BCMProfileRef& source, const BCMProfileRef& destination, int intent,
                                     int bits, bool bpc) = 0;
  virtual bool GetRenderingDictionary(const BCMProfileRef& profile, int intent, BCMPostScriptWriter writer,
                                      void* context, bool bpc) = 0;
  virtual bool GetColorSpaceArray(const BCMProfileRef& profile, int intent, BCMPostScriptWriter writer,
                                  void* context) = 0;
  virtual int SelectCMM(int which) = 0;

  // 0 to 3 stay, anything else becomes 20.
  static int IntentToEngine(int intent) { return intent >= 0 && intent <= 3 ? intent : 20; }
};
