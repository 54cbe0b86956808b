/*
 * Passes a job's settings on to the PdfLib wrappers and returns their result codes unchanged. The
 * two font folder calls run the CQL function directly inside PdfLibGuarded instead. No state is
 * kept between calls.
 */
#include "processing/interface/GQXLPConfigurationCalls.h"

#include "processing/library/PdfLibConfiguration.h"
#include "processing/library/PdfLibGuard.h"

GQXLPConfigurationCalls::~GQXLPConfigurationCalls() = default;

int32_t GQXLPConfigurationCalls::SetLong(CQL_Handle* configuration, int32_t setting, int32_t value) {
  return PdfLibSetLongToSetting(configuration, setting, value);
}

int32_t GQXLPConfigurationCalls::SetBool(CQL_Handle* configuration, int32_t setting, bool value) {
  return PdfLibSetBoolToSetting(configuration, setting, value);
}

int32_t GQXLPConfigurationCalls::SetString(CQL_Handle* configuration, int32_t setting, const GString& value) {
  return PdfLibSetStringToSetting(configuration, setting, value);
}

int32_t GQXLPConfigurationCalls::SetFilePath(CQL_Handle* configuration, int32_t setting, const GPathName& path) {
  return PdfLibSetFilePathToSetting(configuration, setting, path);
}

int32_t GQXLPConfigurationCalls::AddDefaultSystemFontFolders() {
  // This call takes no configuration, so there is no handle to check before the library is called.
  return PdfLibGuarded([] { return CQL_FontAddDefaultSystemFontFolders(); });
}

int32_t GQXLPConfigurationCalls::RemoveAllCustomFontFolders(CQL_Handle* configuration) {
  // The handle is checked here because the CQL function is called without a wrapper of its own; a
  // missing one returns an error before the library is reached.
  if (PdfLibMissing(configuration)) return CQL_ERR_INVALID_ARGUMENT;
  return PdfLibGuarded([configuration] { return CQL_FontRemoveAllCustomFolders(configuration); });
}

int32_t GQXLPConfigurationCalls::ConfigureColorManagement(CQL_Handle* configuration,
                                                          const PdfLibColorSettings& settings) {
  return PdfLibConfigureColorManagement(configuration, settings);
}
