#pragma once

#include "colour/BCMICCEngine.h"

// The ICC engine on the colour system (engine id 0), with its choice of colour-matching module.
class BCMICMEngine : public BCMICCEngine {
 public:
  int GetEngineId() const override { return kSystemEngineId; }
  BCMProfileRef OpenProfile(const void* data, size_t size) override;
  BCMProfileRef OpenDeviceLink(const void* data, size_t size) override;
  BCMTransformRef CreateLinkFromDeviceLink(const BCMProfileRef& link, int intent, int bits, bool bpc) override;
  BCMTransformRef CreateLinkFromProfiles(const GTable<BCMProfileRef>& profiles, int intent, int bits,
                                         bool bpc) override;
  BCMTransformRef CreateLink(const BCMProfileRef& source, const BCMProfileRef& destination, int intent, int bits,
                             bool bpc) override;
  bool GetRenderingDictionary(const BCMProfileRef& profile, int intent, BCMPostScriptWriter writer, void* context,
                              bool bpc) override;
  bool GetColorSpaceArray(const BCMProfileRef& profile, int intent, BCMPostScriptWriter writer,
                          void* context) override;
  // 1 selects 'ADBE', anything else 'Win '; raises "Could not select CMM" when refused.
  int SelectCMM(int which) override;

  // The colour system's bitmap format of a colour-space code (0 for none), whether its first and
  // third channel are exchanged around the call, and its colour type (raises "Invalid Color
  // Space" for a code without one).
  static uint32_t ICMBitmapFormat(int code, int bits);
  static bool NeedsExchange(int code, int bits);
  static uint32_t ICMColorType(int code);
};
