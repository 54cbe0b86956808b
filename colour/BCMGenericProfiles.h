#pragma once

#include "common/colour/GCDefaultProfileNames.h"

class GPathName;

// The generic profiles that ship in the resource folder's "ICC" (the names the preferences use).
inline const char* GenericGrayProfileName() { return DefaultGrayProfileName(); }
inline const char* GenericRGBProfileName() { return DefaultRGBProfileName(); }
inline const char* GenericCMYKProfileName() { return DefaultCMYKProfileName(); }
inline const char* GenericLabProfileName() { return DefaultLabProfileName(); }
inline const char* GenericXYZProfileName() { return DefaultXYZProfileName(); }

// The generic profile's file name of a colour-space class (2, 3, 4, 8), else null.
const char* GenericProfileNameOfClass(int profileClass);
// The ICC resource folder (special folder 23) with the name appended; raises the base library's
// relative-path exception unless the result is absolute.
GPathName GenericProfilePath(const char* name);
// The system colour directory, asked of the colour system once and kept for the process (asked
// again while the colour system gives nothing).
GPathName GetSystemColorDirectory();
