/*
 * Writes straight through to a GFile whose own position is the write position. Every operation but
 * Close reaches the file through File(), so use after Close raises an error.
 */
#include "base/stream/GFileOutputStream.h"

#include "base/error/GThrowHelpers.h"
#include "base/error/PWin32SystemException.h"
#include "base/file/GFile.h"
#include "base/file/GFileSystem.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"

GFileOutputStream::GFileOutputStream(const GPathName& path, bool replace) {
  ThrowIfRelativePath(path);
  if (!GFileExists(path)) GCreateNewFile(path);
  mFile.Reset(new GFile(path));
  mFile->Open(GFile::kWrite | GFile::kCreate | (replace ? GFile::kTruncate : 0));
}

GFileOutputStream::~GFileOutputStream() { Close(); }

GFile& GFileOutputStream::File() {
  // A closed stream has no file left: the invalid-handle error, not a crash.
  if (!mFile) throw PWin32SystemException(kInvalidHandle);
  return *mFile;
}

int GFileOutputStream::Write(const GBuffer& buffer) { return File().Write(buffer); }

int64_t GFileOutputStream::Skip(int64_t n) {
  GFile& file = File();
  // The distance counts from the file's present position, so skipping GetSize() reaches the end
  // only from position 0.
  file.SetPosition(file.GetPosition() + n);
  return n;
}

void GFileOutputStream::Rewind() { File().SetPosition(0); }

void GFileOutputStream::Flush() { File().Sync(); }

int64_t GFileOutputStream::GetSize() { return File().GetSize(); }

// Dropping an already empty pointer changes nothing, so the destructor may follow an explicit
// Close.
void GFileOutputStream::Close() { mFile.Reset(nullptr); }
