// Prints where a program in the build's bin folder finds its resources: special folders 11, 22
// and 23 and the default report template, one path a line. The resource folder test starts it
// from bin/ as the server programs are started, to see the resolution they get.
#include <cstdio>
#include <initializer_list>

#include "base/file/GSpecialFolders.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"

namespace {
void Print(const GPathName& path) {
  const GBuffer text = path.GetNativePath().ToUTF8();
  std::printf("%.*s\n", static_cast<int>(text.Length()), text.Data() ? text.Data() : "");
}
}  // namespace

int main() {
  for (int folder : {11, 22, 23}) Print(GGetSpecialFolderPath(folder));
  GPathName report = GGetSpecialFolderPath(11);
  for (const char* part : {"Report Templates", "Default", "ServerReportDefault.prefs"}) report.AppendString(GString(part));
  Print(report);
  return 0;
}
