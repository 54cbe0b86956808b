#pragma once

#include "base/container/GTable.h"
#include "base/string/GString.h"
#include "common/job/GQXCJobInfo.h"
#include "common/message/GQXCDataString.h"

// A configuration the validity checker has looked at: the job it checked (for a hot folder's
// validation the job id text is the hot folder's id) and the errors and warnings it found.
class GQXCValidateConfig {
 public:
  GQXCValidateConfig();
  GQXCValidateConfig(const GQXCValidateConfig& other);
  GQXCValidateConfig& operator=(const GQXCValidateConfig& other);
  ~GQXCValidateConfig();

  GString mJobID;
  GQXCJobInfo mJobInfo;
  GTable<GQXCDataString> mErrors;
  GTable<GQXCDataString> mWarnings;
};
