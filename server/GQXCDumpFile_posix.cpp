/*
 * Writes dump texts relative to a descriptor of the target folder. Append() and Replace() both
 * turn a folder that is not absolute into an empty path, open it, convert the line ends and hand
 * the bytes to the POSIX file helpers, returning false when a step reports failure.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "base/file/PPosixAtomicWrite.h"
#include "base/file/PPosixFolderFd.h"
#include "base/file/PPosixOwnAppendFile.h"
#include "base/file/PPosixWriteAll.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "soap/frame/GQXCSoapText.h"
#include "server/GQXCDumpFile.h"

namespace {

using GQXCSoapText::FromString;

// Text mode of the dumps: every line end is CR LF.
std::string WithCrLf(const GString& text) {
  const std::string plain = FromString(text);
  std::string out;
  // Reserves room for one added byte in 16; a text with shorter lines just makes the string grow.
  out.reserve(plain.size() + plain.size() / 16);
  for (size_t i = 0; i < plain.size(); ++i) {
    // A line feed that already follows a carriage return gets no second one: "a\nb" becomes
    // "a\r\nb", while "a\r\nb" stays as it is.
    if (plain[i] == '\n' && (i == 0 || plain[i - 1] != '\r')) out += '\r';
    out += plain[i];
  }
  return out;
}

// Dumps go only into an absolute folder.
std::string AbsoluteFolder(const GString& folder) {
  const std::string path = FromString(folder);
  return !path.empty() && path[0] == '/' ? path : std::string();
}

}  // namespace

// Opens the folder only to test it; Append() and Replace() open it again for themselves.
bool GQXCDumpFile::IsUsableFolder(const GString& folder) { return PPosixFolderFd(AbsoluteFolder(folder)).Fd() >= 0; }

bool GQXCDumpFile::Append(const GString& folder, const char* name, const GString& text) {
  PPosixFolderFd directory(AbsoluteFolder(folder));
  if (directory.Fd() < 0) return false;
  const int fd = PPosixOpenOwnFileForAppend(directory.Fd(), name);
  if (fd < 0) return false;
  const std::string bytes = WithCrLf(text);
  const bool ok = PPosixWriteAll(fd, bytes.data(), bytes.size()) == 0;
  ::close(fd);
  return ok;
}

bool GQXCDumpFile::Replace(const GString& folder, const char* name, const GString& text) {
  PPosixFolderFd directory(AbsoluteFolder(folder));
  if (directory.Fd() < 0) return false;
  const std::string bytes = WithCrLf(text);
  // A link planted under the name is replaced itself, never written through.
  return PPosixWriteAtomically(directory, name, bytes.data(), bytes.size(), 0600, true) == 0;
}
