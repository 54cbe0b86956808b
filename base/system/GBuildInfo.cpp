#include "base/system/GBuildInfo.h"

#include "generated/GBuildInfo.h"

namespace GBuildInfo {
const char* ProductName() { return "Quarrix Server"; }
const char* VersionText() { return QX_VERSION_TEXT; }
int VersionMajor() { return QX_VERSION_MAJOR; }
int VersionMinor() { return QX_VERSION_MINOR; }
}  // namespace GBuildInfo
