// Prints the product and the version text of the build, as the about box and the support reports give it.
#include <cstdio>

#include "base/string/GString.h"
#include "base/system/GBuildInfo.h"
#include "base/system/GVersionInfo.h"

int main() {
  GString version;
  GVersionInfo::GetBuildVersionText(version);
  const GBuffer text = version.ToUTF8();
  std::printf("%s %s\n", GBuildInfo::ProductName(), text.CStr());
  return 0;
}
