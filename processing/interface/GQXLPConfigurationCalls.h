#pragma once

#include <cstdint>

#include "platform/pdflib/CQLibrary.h"

class GPathName;
class GString;
struct PdfLibColorSettings;

// The library calls with which a job's settings reach the configuration. The interface makes
// every one of them through this object, so that a test can put a recording one in its place and
// see exactly which settings a job sends; the default forwards to the library's wrappers.
class GQXLPConfigurationCalls {
 public:
  GQXLPConfigurationCalls() = default;
  GQXLPConfigurationCalls(const GQXLPConfigurationCalls&) = delete;
  GQXLPConfigurationCalls& operator=(const GQXLPConfigurationCalls&) = delete;
  virtual ~GQXLPConfigurationCalls();

  virtual int32_t SetLong(CQL_Handle* configuration, int32_t setting, int32_t value);
  virtual int32_t SetBool(CQL_Handle* configuration, int32_t setting, bool value);
  virtual int32_t SetString(CQL_Handle* configuration, int32_t setting, const GString& value);
  virtual int32_t SetFilePath(CQL_Handle* configuration, int32_t setting, const GPathName& path);
  virtual int32_t AddDefaultSystemFontFolders();
  virtual int32_t RemoveAllCustomFontFolders(CQL_Handle* configuration);
  virtual int32_t ConfigureColorManagement(CQL_Handle* configuration, const PdfLibColorSettings& settings);
};
