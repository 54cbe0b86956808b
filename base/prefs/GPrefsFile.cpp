/*
 * Moves a store's groups between memory and one text file. A load clears the groups, reads the
 * file whole and parses it; a save formats the full text in memory before the file is touched, so
 * an exception while formatting leaves the old file as it was.
 */
#include "base/prefs/GPrefsFile.h"

#include "base/error/GException.h"
#include "base/error/GThrowHelpers.h"
#include "base/prefs/GPrefsFileAccess.h"
#include "base/stream/GBufferWriter.h"
#include "base/stream/GByteSource.h"
#include "base/stream/GStringInputStream.h"
#include "base/stream/GTextWriter.h"
#include "base/text/GTextReader.h"

GPrefsFile::GPrefsFile(const GPathName& path, GEncoding* encoding, bool ownerOnly)
    : GPrefsStore(encoding), mPath(path), mOwnerOnly(ownerOnly) {
  // Inside this constructor the virtual Load is still GPrefsFile's own, which is why derived
  // stores take the NoLoad constructor and load from theirs.
  LoadQuietly();
}

GPrefsFile::GPrefsFile(const GPathName& path, GEncoding* encoding, bool ownerOnly, NoLoad)
    : GPrefsStore(encoding), mPath(path), mOwnerOnly(ownerOnly) {}

GPrefsFile::~GPrefsFile() = default;

void GPrefsFile::LoadQuietly() {
  try {
    Load();
  } catch (const GException&) {
  }
}

bool GPrefsFile::PrepareLoad() {
  mModified = false;
  RemoveAllGroups();
  ThrowIfRelativePath(mPath);
  return GPrefsFileAccess::IsFile(mPath);
}

void GPrefsFile::ReadFile() {
  GBuffer bytes;
  GPrefsFileAccess::ReadAll(mPath, bytes);
  GStringInputStream input(bytes);
  GByteSource source(&input, GByteSource::kTextChunkSize);
  GTextReader reader(&source, nullptr);
  ReadText(reader);
}

void GPrefsFile::WriteFile() {
  GBuffer bytes;
  {
    GBufferWriter out(bytes);
    GTextWriter writer(&out, GetEncoding());
    WriteText(writer);
  }
  GPrefsFileAccess::WriteReplacing(mPath, bytes, mOwnerOnly);
}

void GPrefsFile::Load() {
  if (PrepareLoad()) ReadFile();
}

void GPrefsFile::Save() {
  if (!mModified) return;
  WriteFile();
  // Cleared only after the write: when WriteFile throws, the store stays modified and a later Save
  // tries again.
  mModified = false;
}
