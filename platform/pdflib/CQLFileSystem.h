// The few file-system questions the library asks.
#pragma once

#include <string>

namespace cql {

bool IsFile(const std::string& path);
bool IsFolder(const std::string& path);
// Creates the folder and its missing parents; true when it exists afterwards.
bool MakeFolders(const std::string& path);
// The modification time and size of a file as one number, 0 when it does not exist; a changed
// file gives a changed number.
long long FileStamp(const std::string& path);

}  // namespace cql
