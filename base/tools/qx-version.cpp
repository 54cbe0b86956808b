// Prints the version text of the build; the server programs print the same text for "-h".
#include <cstdio>

#include "base/system/GBuildInfo.h"

int main() {
  std::printf("%s %s\n", GBuildInfo::ProductName(), GBuildInfo::VersionText());
  return 0;
}
