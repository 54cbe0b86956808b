#pragma once

// Facts fixed when the program was built: the product name, and the version settings of the
// build's CMake cache that every program's version record carries (GVersionInfo formats them).
namespace GBuildInfo {
const char* ProductName();
int VersionMajor();
int VersionMinor();
// The update number times 100 plus the patch level: 1.2.0 gives 200.
int ProductMinorVersion();
int BuildNumber();
int BuildType();
int PrereleaseNumber();
// "Mon DD YYYY HH:MM:SS".
const char* BuildDate();
}  // namespace GBuildInfo
