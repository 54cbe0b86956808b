/*
 * Copies and compares the mail settings of a hot folder. Construction by copy and assignment both
 * end in Assign, which hands each value to a virtual setter.
 */
#include "common/settings/GQXCEmailConfig.h"

GQXCEmailConfig::GQXCEmailConfig()
    : mAttachPdfFile(false), mAttachPreflightReport(false), mDoNotAttachIfSize(false), mMaxAttachSizeKB(500) {}

// Virtual calls made during construction stop at this class, so a subclass's overrides are not
// reached here, though they are in a later assignment.
GQXCEmailConfig::GQXCEmailConfig(const GQXCEmailConfig& other) : GQXCEmailConfig() { Assign(other); }

GQXCEmailConfig& GQXCEmailConfig::operator=(const GQXCEmailConfig& other) {
  if (this != &other) Assign(other);
  return *this;
}

GQXCEmailConfig::~GQXCEmailConfig() = default;

void GQXCEmailConfig::Assign(const GQXCEmailConfig& other) {
  if (this == &other) return;
  SetSubject(other.mSubject);
  SetMessage(other.mMessage);
  SetAttachPdfFile(other.mAttachPdfFile);
  SetAttachPreflightReport(other.mAttachPreflightReport);
  SetDoNotAttachIfSize(other.mDoNotAttachIfSize);
  SetMaxAttachSizeKB(other.mMaxAttachSizeKB);
}

// The strings come last, so a differing flag or size limit settles the result without a text
// comparison.
bool GQXCEmailConfig::Equals(const GQXCEmailConfig& other) const {
  return mAttachPdfFile == other.mAttachPdfFile && mAttachPreflightReport == other.mAttachPreflightReport &&
         mDoNotAttachIfSize == other.mDoNotAttachIfSize && mMaxAttachSizeKB == other.mMaxAttachSizeKB &&
         GStringEqual(mSubject, other.mSubject) && GStringEqual(mMessage, other.mMessage);
}
