#pragma once

#include "colour/BCMICCEngine.h"

// The ICC engine on Little CMS (engine id 2). Little CMS's complaints go to the debug log; a
// caller learns of a failure from the result.
class BCMLittleCMSEngine : public BCMICCEngine {
 public:
  BCMLittleCMSEngine();

  int GetEngineId() const override { return kLittleCMSEngineId; }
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
  int SelectCMM(int) override { return 1; }

  // The Little CMS pixel format of a colour-space code for 8 or 16 bits (0 for none); raises
  // "bitsPerSample not 8 or 16" for other bits.
  static uint32_t LittleCMSPixelFormat(int code, int bits);
};
