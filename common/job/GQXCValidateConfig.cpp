/*
 * Copies a checked configuration, its two message tables through CopyFrom; a member added to the
 * class must be added to both the copy constructor and operator=.
 */
#include "common/job/GQXCValidateConfig.h"

GQXCValidateConfig::GQXCValidateConfig() = default;

GQXCValidateConfig::GQXCValidateConfig(const GQXCValidateConfig& other)
    : mJobID(other.mJobID), mJobInfo(other.mJobInfo) {
  mErrors.CopyFrom(other.mErrors);
  mWarnings.CopyFrom(other.mWarnings);
}

GQXCValidateConfig& GQXCValidateConfig::operator=(const GQXCValidateConfig& other) {
  if (this == &other) return *this;
  mJobID = other.mJobID;
  mJobInfo = other.mJobInfo;
  mErrors.CopyFrom(other.mErrors);
  mWarnings.CopyFrom(other.mWarnings);
  return *this;
}

GQXCValidateConfig::~GQXCValidateConfig() = default;
