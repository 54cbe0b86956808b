#include "base/file/GAccessRights.h"

// Links are followed by the system when the path is examined, so checking the link is checking
// its target.
void GCheckAccess(const GPathName& path, int trustee, bool* read, bool* write, bool* execute) {
  GGetAccess(path, trustee, read, write, execute);
}
