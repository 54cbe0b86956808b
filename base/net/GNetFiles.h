#pragma once

#include <cstdint>
#include <memory>

class GInputStream;
class GOutputStream;
class GPathName;

// The file access of the network wrappers, in one place.

// False for a relative path or when the file exists and cannot be deleted; true otherwise.
bool GNetTryDeleteFile(const GPathName& path);
// -1 when the file does not exist.
int64_t GNetGetFileSize(const GPathName& path);
void GNetClearReadOnly(const GPathName& path);
std::unique_ptr<GInputStream> GNetOpenFileInput(const GPathName& path);
// Creates the file, or empties an existing one; missing folders are made.
std::unique_ptr<GOutputStream> GNetCreateFileOutput(const GPathName& path);
// Creates the folder with its missing parents.
void GNetCreateFolder(const GPathName& folder);
// Where mail message files are written: the server's mail folder, or the temporary folder while
// no mail folder is registered.
void GNetGetMailFolder(GPathName& folder);
