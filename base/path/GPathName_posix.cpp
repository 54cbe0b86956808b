/*
 * Asks the system for the working folder, doubling the buffer from 4096 bytes while getcwd reports
 * ERANGE; any other error empties the result.
 */
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "base/path/PPosixPathNameImp.h"
#include "base/string/GString.h"

void PPosixPathNameImp::GetCurrentFolder(GString& out) {
  std::vector<char> buffer(4096);
  for (;;) {
    if (getcwd(buffer.data(), buffer.size()) != nullptr) {
      out = GString::FromUTF8(buffer.data());
      return;
    }
    if (errno != ERANGE) {
      out.Clear();
      return;
    }
    buffer.resize(2 * buffer.size());
  }
}
