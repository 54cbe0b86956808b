/*
 * Hands out the version macros of the generated header through functions, so callers need not
 * include that header themselves.
 */
#include "base/system/GBuildInfo.h"

#include "generated/GBuildInfo.h"

namespace GBuildInfo {
const char* ProductName() { return "Quarrix Server"; }
int VersionMajor() { return QX_VERSION_MAJOR; }
int VersionMinor() { return QX_VERSION_MINOR; }
// Update 3 with patch level 0 gives 300; a patch level of 100 would read as another update.
int ProductMinorVersion() { return QX_VERSION_MINOR * 100 + QX_VERSION_PATCH; }
int BuildNumber() { return QX_BUILD_NUMBER; }
int BuildType() { return QX_BUILD_TYPE; }
int PrereleaseNumber() { return QX_PRERELEASE_NUMBER; }
const char* BuildDate() { return QX_BUILD_DATE; }
}  // namespace GBuildInfo
