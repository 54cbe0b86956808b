/*
 * Packs a folder tree into a zip archive and unpacks one again through minizip, with reading and
 * writing kept on two separate handles. Adding opens the writer on first need, turns files into
 * deflated entries while walking the tree depth first, and leaves the closing step to write the
 * archive's directory. Unpacking closes a pending writer, then runs over the archive twice: once
 * to check the entry names, once to extract through PPosixExtractTarget. Errors from the file
 * layer are caught inside the operations and become a false result, mostly with a line in the
 * debug output.
 */
#include "monitor/hotfolders/GQXMTZipFile.h"

#include <unzip.h>
#include <zip.h>

#include <vector>

#include "base/error/GException.h"
#include "base/file/GAccessRights.h"
#include "base/file/GDirectoryIterator.h"
#include "base/file/GFileAttributes.h"
#include "base/file/GFileSystem.h"
#include "base/stream/GFileInputStream.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/time/GDateTime.h"
#include "monitor/hotfolders/PPosixExtractTarget.h"
#include "soap/frame/GQXCDebugOutput.h"

namespace {

// Block size of the copy loops in both directions. AddFileToZip also takes a read shorter than
// this as the end of the file.
constexpr int kChunk = 1024;
constexpr int kLevel = 9;
constexpr int kMemoryLevel = 8;
// General purpose flag 11: the entry's name is UTF-8.
constexpr unsigned long kUtf8Names = 0x800;

void Line(const GString& text) {
  GString line(text);
  line += GString("\n");
  GQXCDebugOutput::Write(line);
}

void Failure(const char* prefix, const GException& exception) {
  GString line(prefix);
  GString description;
  exception.GetDescription(description);
  line += GString("\"");
  line += description;
  line += GString("\"");
  Line(line);
}

GBuffer NativeUtf8(const GPathName& path) { return path.GetNativePath().ToUTF8(); }

bool Readable(const GPathName& path) {
  bool read = false;
  GCheckAccess(path, kTrusteeCurrentUser, &read, nullptr, nullptr);
  return read;
}

zip_fileinfo EntryInfo(const GPathName& file) {
  // Zeroing the struct matters: with dosDate left at 0, minizip builds the entry's time from
  // tmz_date.
  zip_fileinfo info{};
  GDateTime time;
  GGetModificationTime(file, time);
  info.tmz_date.tm_sec = static_cast<uInt>(time.GetSecond());
  info.tmz_date.tm_min = static_cast<uInt>(time.GetMinute());
  info.tmz_date.tm_hour = static_cast<uInt>(time.GetHour());
  info.tmz_date.tm_mday = static_cast<uInt>(time.GetDay());
  // minizip counts months from 0, so March goes in as 2. The year goes in whole, and minizip takes
  // 1980 off itself.
  info.tmz_date.tm_mon = static_cast<uInt>(time.GetMonth() - 1);
  info.tmz_date.tm_year = static_cast<uInt>(time.GetYear());
  return info;
}

// The current entry's name as stored (a trailing '/' marks a folder entry).
GString EntryName(unzFile reader, bool& ok) {
  unz_file_info64 info{};
  ok = false;
  // The first call passes no buffers and only learns the name's length; the second fills a buffer
  // one byte longer, which leaves room for the terminator. The string is built from the stored
  // length, without that extra byte.
  if (unzGetCurrentFileInfo64(reader, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return GString();
  std::vector<char> name(info.size_filename + 1, '\0');
  if (unzGetCurrentFileInfo64(reader, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr, 0) !=
      UNZ_OK)
    return GString();
  ok = true;
  return GString::FromUTF8(name.data(), static_cast<int>(info.size_filename));
}

bool IsFolderEntry(const GString& name) {
  GString text(name);
  const int length = text.UnitLength();
  return length > 0 && text.UnitAt(length - 1) == u'/';
}

}  // namespace

GQXMTZipFile::GQXMTZipFile(const GPathName& path) : mPath(path), mWriter(nullptr), mReader(nullptr) {}

GQXMTZipFile::~GQXMTZipFile() { CloseZip(); }

// Walks the components between slashes and refuses one that is exactly "..". For "a/../b" the
// second round has start 2 and end 4, a length of 2 with two dots, so the name fails; "a..b" is a
// single component of length 4 and passes.
bool GQXMTZipFile::IsSafeEntryName(const GPathName& name) {
  if (name.IsEmpty() || name.IsAbsolute()) return false;
  GString text = name.GetInternalString();
  const int length = text.UnitLength();
  int start = 0;
  // The bound includes length, so a name ending in a slash gets one last, empty component, which
  // passes. Without a further slash, end is length and start moves past it, which ends the loop.
  while (start <= length) {
    const int slash = text.FindChar(u'/', start);
    const int end = slash < 0 ? length : slash;
    if (end - start == 2 && text.UnitAt(start) == u'.' && text.UnitAt(start + 1) == u'.') return false;
    start = end + 1;
  }
  return true;
}

bool GQXMTZipFile::OpenFileToZip() {
  if (mWriter != nullptr) return true;
  try {
    const GPathName parent = mPath.GetParent();
    if (!IsExistingFolder(parent)) GCreateFolder(parent);
    const bool exists = GFileExists(mPath);
    bool read = false;
    bool write = false;
    // An existing archive is tested itself, a new one through its folder. Reading is needed as
    // well as writing, because adding to an archive makes minizip load its present directory
    // first.
    GCheckAccess(exists ? mPath : parent, kTrusteeCurrentUser, &read, &write, nullptr);
    if (!read || !write || IsExistingFolder(mPath)) return false;
    const GBuffer native = NativeUtf8(mPath);
    mWriter = zipOpen64(native.CStr(), exists ? APPEND_STATUS_ADDINZIP : APPEND_STATUS_CREATE);
    return mWriter != nullptr;
  } catch (const GException& exception) {
    Failure("GQXMTZipFile::OpenFileToZip : Error ", exception);
    return false;
  }
}

bool GQXMTZipFile::AddFileToZip(const GPathName& file, const GPathName& archivePath) {
  bool ok = mWriter != nullptr || OpenFileToZip();
  bool opened = false;
  try {
    if (ok && GFileExists(file) && Readable(file)) {
      const zip_fileinfo info = EntryInfo(file);
      const GBuffer name = archivePath.GetInternalString().ToUTF8();
      // The negative window size asks zlib for a bare deflate stream without its own header, which
      // is the form zip entries hold.
      opened =
          zipOpenNewFileInZip4_64(mWriter, name.CStr(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, kLevel, 0,
                                  -MAX_WBITS, kMemoryLevel, Z_DEFAULT_STRATEGY, nullptr, 0, 0, kUtf8Names, 0) == ZIP_OK;
      ok = opened;
      if (ok) {
        GFileInputStream in(file);
        GBuffer chunk;
        for (;;) {
          const int count = in.Read(chunk, kChunk);
          if (count > 0 && zipWriteInFileInZip(mWriter, chunk.Data(), static_cast<unsigned>(count)) != ZIP_OK) {
            ok = false;
            break;
          }
          // A short read ends the file. 2500 bytes arrive as 1024, 1024 and 452; exactly 2048
          // bytes need a third read that returns 0, for which the write is skipped.
          if (count < kChunk) break;
        }
      }
    } else {
      ok = false;
    }
  } catch (const GException&) {
    ok = false;
  }
  // An entry that was opened is closed even after a failed read or write, since the writer must
  // leave one entry before it can begin the next. The result needs both the copying and this close
  // to succeed.
  const bool closed = opened && zipCloseFileInZip(mWriter) == ZIP_OK;
  if (ok && closed) return true;
  GString line("GQXMTZipFile::AddFolderToZip error for:");
  line += file.GetNativePath();
  Line(line);
  return false;
}

bool GQXMTZipFile::AddFolderToZip(const GPathName& folder, const GPathName& prefix) {
  bool all = true;
  try {
    // Files come before folders, and each sub-folder is handled by a recursive call with a longer
    // prefix. A folder without files anywhere below it leaves no trace in the archive.
    const int kinds[] = {GDirectoryIterator::kFiles, GDirectoryIterator::kFolders};
    for (int kind : kinds) {
      GDirectoryIterator listing;
      listing.Start(folder, kind, 0);
      GPathName entry;
      while (listing.Next(entry)) {
        const GPathName inside(prefix, entry.GetLeafName());
        const bool added =
            kind == GDirectoryIterator::kFiles ? AddFileToZip(entry, inside) : AddFolderToZip(entry, inside);
        // The entry is added first and its result merged afterwards, so an earlier failure cannot
        // short-circuit the call. An exception from the listing ends the walk of this folder only;
        // the caller sees false and goes on with the next one.
        all = all && added;
      }
    }
  } catch (const GException&) {
    all = false;
  }
  return all;
}

bool GQXMTZipFile::CloseZip() {
  if (mWriter == nullptr) return true;
  void* writer = mWriter;
  // The handle is forgotten before zipClose, which frees it even when it fails, so neither a
  // second call nor the destructor can close it twice.
  mWriter = nullptr;
  return zipClose(writer, nullptr) == ZIP_OK;
}

// Reads the archive's directory only and stops at the first bad name. Unzip runs it before
// creating the destination, so a refused archive leaves nothing behind.
bool GQXMTZipFile::CheckEntryNames() {
  int status = unzGoToFirstFile(mReader);
  if (status != UNZ_OK) return false;
  while (status == UNZ_OK) {
    bool ok = false;
    const GString name = EntryName(mReader, ok);
    if (!ok || !IsSafeEntryName(GPathName(name))) {
      GString line("GQXMTZipFile::Unzip refuses the entry ");
      line += name;
      Line(line);
      return false;
    }
    status = unzGoToNextFile(mReader);
  }
  // Only the regular end of the list counts as success; an error on the way to the next entry also
  // ends the loop but makes the check fail.
  return status == UNZ_END_OF_LIST_OF_FILE;
}

// Once the entry is open, every path runs down to the close at the end, because exceptions are
// caught inside. A failure partway leaves what was already written in place.
bool GQXMTZipFile::ExtractCurrent(const GPathName& destination) {
  if (unzOpenCurrentFile(mReader) != UNZ_OK) return false;
  bool ok = false;
  const GString name = EntryName(mReader, ok);
  if (ok) {
    try {
      if (IsFolderEntry(name)) {
        // An entry that stands for a folder, as other archivers write them.
        PPosixExtractTarget folder(destination, GPathName(name), true);
      } else {
        PPosixExtractTarget target(destination, GPathName(name));
        std::vector<char> chunk(kChunk);
        for (;;) {
          const int count = unzReadCurrentFile(mReader, chunk.data(), kChunk);
          if (count < 0) {
            ok = false;
            break;
          }
          if (count == 0) break;
          target.Write(GBuffer(chunk.data(), count));
        }
        // Closing explicitly lets an error of the final close raise and count as a failure; the
        // target's destructor would drop it.
        target.Close();
      }
    } catch (const GException& exception) {
      Failure("GQXMTZipFile::Unzip Error: ", exception);
      ok = false;
    }
  }
  // When an entry has been read to its end, this close compares the checksum, so damaged content
  // can show up here although every read succeeded.
  const bool closed = unzCloseCurrentFile(mReader) == UNZ_OK;
  return ok && closed;
}

bool GQXMTZipFile::Unzip(const GPathName& destination) {
  // The archive's directory is written only on closing, so a writer still open has to finish
  // before the file can be read.
  if (mWriter != nullptr && !CloseZip()) return false;
  try {
    if (!GFileExists(mPath) || !Readable(mPath)) return false;
    const GBuffer native = NativeUtf8(mPath);
    mReader = unzOpen64(native.CStr());
    if (mReader == nullptr) return false;
    // The name check leaves the reader at the end of the list, hence the return to the first
    // entry.
    bool ok = CheckEntryNames() && unzGoToFirstFile(mReader) == UNZ_OK;
    // The destination must exist before the first entry, since the extract target opens it and
    // creates only folders below it.
    if (ok && !IsExistingFolder(destination)) GCreateFolder(destination);
    while (ok) {
      ok = ExtractCurrent(destination);
      if (!ok) break;
      const int status = unzGoToNextFile(mReader);
      if (status == UNZ_END_OF_LIST_OF_FILE) break;
      ok = status == UNZ_OK;
    }
    const bool closed = unzClose(mReader) == UNZ_OK;
    mReader = nullptr;
    return ok && closed;
  } catch (const GException& exception) {
    // Reached with an open reader when creating the destination throws, for example; the handle is
    // released here because the normal close was skipped.
    if (mReader != nullptr) {
      unzClose(mReader);
      mReader = nullptr;
    }
    Failure("GQXMTZipFile::Unzip Error: ", exception);
    return false;
  }
}
