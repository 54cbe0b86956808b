/*
 * Fills a catalogue entry from a profile file, starting from fallback values that stay in place
 * when the file is missing or invalid.
 */
#include "colour/BCMProfileInfo.h"

#include "base/error/GException.h"
#include "base/file/GFileSystem.h"
#include "colour/BCMICCProfile.h"

BCMProfileInfo::BCMProfileInfo(const GPathName& path)
    : mPath(path), mDescription(path.GetBaseName()), mClass(kBCMClassUnreadable), mDeviceClass(0) {
  try {
    if (!GFileExists(path)) return;
    BCMICCProfile profile(path);
    if (!profile.IsValid()) return;
    GString text;
    profile.GetDescription(text);
    // A profile without a description keeps the base name.
    if (!text.IsEmpty()) mDescription = text;
    mClass = profile.GetColorSpaceClass();
    mDeviceClass = profile.GetDeviceClass();
  } catch (const GException&) {
    // The failure may come after some fields were set, so all three return to their fallbacks.
    mDescription = path.GetBaseName();
    mClass = kBCMClassUnreadable;
    mDeviceClass = 0;
  }
}

void BCMProfileInfo::Set(const GPathName& path, const GString& description, int profileClass, uint32_t deviceClass) {
  mPath = path;
  mDescription = description;
  mClass = profileClass;
  mDeviceClass = deviceClass;
}
