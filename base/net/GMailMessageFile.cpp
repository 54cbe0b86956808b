#include "base/net/GMailMessageFile.h"

#include "base/file/GSpecialFolders.h"

namespace {
// The server folder "MailTemp" as the common layer registers it in the special-folder table.
constexpr int kMailFolder = 40700005;
constexpr int kTempFolder = -2;
}  // namespace

void GMailMessageFile::GetMailFolder(GPathName& folder) {
  folder = GGetSpecialFolderPath(kMailFolder);
  if (folder.IsEmpty()) folder = GGetSpecialFolderPath(kTempFolder);
}
