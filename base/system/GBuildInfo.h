#pragma once

// Facts fixed when the program was built: the product name and version text that every
// program prints for "-h" and writes into its support reports.
namespace GBuildInfo {
const char* ProductName();
const char* VersionText();
int VersionMajor();
int VersionMinor();
}  // namespace GBuildInfo
