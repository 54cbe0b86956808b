#pragma once

// Facts fixed when the program was built: the product name and version text that every
// program prints for "-h" and writes into its support reports, and the version settings that
// every program's version record carries.
namespace GBuildInfo {
const char* ProductName();
const char* VersionText();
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
