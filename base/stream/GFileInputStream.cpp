/*
 * Keeps the read position in the stream and treats the shared GFile's own position as scratch,
 * which is what lets clones interleave.
 */
#include "base/stream/GFileInputStream.h"

#include "base/file/GFile.h"
#include "base/string/GBuffer.h"

GFileInputStream::GFileInputStream(const GPathName& path) : mFile(new GFile(path)), mPosition(0) {
  mFile->Open(GFile::kRead);
}

GFileInputStream::GFileInputStream(const GCountedRef<GFile>& file, int64_t position)
    : mFile(file), mPosition(position) {}

GFileInputStream::~GFileInputStream() = default;

std::unique_ptr<GInputStream> GFileInputStream::Clone() {
  return std::unique_ptr<GInputStream>(new GFileInputStream(mFile, mPosition));
}

int GFileInputStream::Read(GBuffer& buffer, int n) {
  mFile->SetPosition(mPosition);
  int count = mFile->Read(buffer, n);
  // A count of 0 from the file is reported as the end.
  if (count == 0) return -1;
  mPosition += count;
  return count;
}

int64_t GFileInputStream::Skip(int64_t n) {
  int64_t left = mFile->GetSize() - mPosition;
  if (n > left) n = left;
  if (n <= 0) return 0;
  mPosition += n;
  mFile->SetPosition(mPosition);
  return n;
}

// Only the number changes here; the next Read moves the file to it.
void GFileInputStream::Rewind() { mPosition = 0; }

int64_t GFileInputStream::GetSize() { return mFile->GetSize(); }
