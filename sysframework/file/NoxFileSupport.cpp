/*
 * Gives one object per process its search folders: the atomic exchange lets only the first
 * initialise call through, and later calls leave their object's list as it was.
 */
#include "sysframework/file/NoxFileSupport.h"

#include <atomic>

#include "sysframework/file/NoxSpecialFolders.h"

namespace NimSys {
namespace {
std::atomic<bool> sInitialised{false};
}  // namespace

void NoxFileSupportBase::initialise() {
  if (sInitialised.exchange(true)) return;
  NoxFileSpec folder;
  if (!getApplicationFolder(folder, kNoxBinaries, false)) return;
  searchFolders.push_back(folder);
  if (folder.moveUp() && folder.enterSubfolder("Resources", false) && folder.exists()) searchFolders.push_back(folder);
}
}  // namespace NimSys
