/*
 * Keeps one folder's recorded files in memory and moves them to and from a text data file. The
 * file holds a version block, the quoted kind, the quoted total and a dictionary block of path and
 * entry pairs; Flush writes these parts in the order in which Load expects them. Both loading and
 * later changes go through SetEntry, which keeps the total in step. The version block, the raising
 * of messages and the file replacement are static, so that the dictionary of records can use them
 * too.
 */
#include "cleaner/GQXCLCleanData.h"

#include <memory>
#include <string>

#include "base/encoding/GEncoding.h"
#include "base/error/GException.h"
#include "base/file/GFileSystem.h"
#include "base/file/GSpecialFolders.h"
#include "base/prefs/GDictionaryText.h"
#include "base/stream/GBufferWriter.h"
#include "base/stream/GByteSource.h"
#include "base/stream/GFileInputStream.h"
#include "base/stream/GTextWriter.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/text/GTextReader.h"
#include "common/init/GQXCCommonLayer.h"
#include "common/log/GQXCLogSupport.h"
#include "common/message/GQXCDataString.h"
#include "server/GQXCDumpPrinters.h"
#include "server/GQXCDumpStream.h"

namespace {

constexpr int kInitialTableSize = 7;

// Each stream owns the one below it, so destroying the reader releases the whole chain. The
// encoding must stay the same as the one Flush writes with.
std::unique_ptr<GTextReader> OpenReader(const GPathName& path) {
  return std::unique_ptr<GTextReader>(
      new GTextReader(std::unique_ptr<GPushbackInputStream>(new GByteSource(
                          std::unique_ptr<GInputStream>(new GFileInputStream(path)), GByteSource::kTextChunkSize)),
                      GEncoding::GetUnicode()));
}

// The name a new record's data file is reserved under: the minute (UTC) of its birth, the field
// of ten X that GMakeUniquePath turns into a free number, and the kind.
GPathName DataFileTemplate(int32_t kind) {
  GBuffer date;
  GQXCLFileEntry::Now().WritePdfDate(date);
  const std::string text(date.CStr(), static_cast<size_t>(date.Length()));
  // Skips the "D:" of the PDF date and keeps twelve digits, year to minute: "D:20300131094512"
  // gives "203001310945".
  GString leaf(text.substr(2, 12).c_str());
  leaf += GString("_XXXXXXXXXX.cvncld_");
  leaf += GString(kind);
  return GPathName(GGetSpecialFolderPath(kQXCFolderCleanData), leaf);
}

struct TableTarget {
  GQXCLCleanData* data;
};

// Going through SetEntry lets the total grow with the entries, and a path listed twice counts
// once, with its last entry.
void StoreEntry(void* target, const GString& key, const GString& value) {
  GQXCLFileEntry entry;
  entry.Parse(value);
  static_cast<TableTarget*>(target)->data->SetEntry(GPathName(key), entry);
}

// The next quoted token after blanks and line ends; empty when there is none.
GString NextQuotedToken(GTextReader& reader) {
  reader.SkipBlanks(true);
  GString token;
  // A failed read may leave text behind, so the token is cleared and callers need to test only for
  // empty.
  if (!reader.ReadQuotedToken(token)) token.Clear();
  return token;
}

}  // namespace

GQXCLCleanData::GQXCLCleanData() : mTotalSize(0), mFileData(kInitialTableSize), mFileType(0), mFlush(false) {}

// The record starts dirty because its reserved file is still empty: Load would reject that file
// for its missing first line until a Flush has filled it.
GQXCLCleanData::GQXCLCleanData(int32_t kind)
    : mTotalSize(0), mFileData(kInitialTableSize), mFileType(kind), mFlush(true) {
  GMakeUniquePath(DataFileTemplate(kind), true, mFlushLocation);
}

GQXCLCleanData::~GQXCLCleanData() = default;

void GQXCLCleanData::Raise(int messageID, const GPathName& path) {
  GQXCDataString message(messageID);
  message.AddPathName(path);
  throw message;
}

void GQXCLCleanData::LogWriteError(const GPathName& path) {
  GQXCDataString message(kMsgWriteError);
  message.AddPathName(path);
  GQXCLogSupport::Log(message);
}

void GQXCLCleanData::ReplaceFile(const GPathName& path, const GBuffer& bytes) {
  GWriteFileAtomically(path.GetParent(), path.GetLeafName(), bytes, true);
}

void GQXCLCleanData::WriteVersionBlock(GTextWriter& writer) {
  writer.Write("#BEGINVERSION");
  writer.WriteLineEnd();
  writer.Write(GString(kVersion));
  writer.WriteLineEnd();
  writer.Write("#ENDVERSION");
  writer.WriteLineEnd();
  // The blank line after the block is not consumed by ReadVersionBlock; readers skip it as blank
  // space before the next token.
  writer.WriteLineEnd();
}

void GQXCLCleanData::ReadVersionBlock(GTextReader& reader, const GPathName& file) {
  GString line;
  if (!reader.ReadLine(line) || line != GString("#BEGINVERSION")) Raise(kMsgNoBeginVersion, file);
  GString versionLine;
  if (!reader.ReadLine(versionLine)) Raise(kMsgVersionBlock, file);
  // The number is judged only after the end marker is found, so a damaged block is told apart from
  // a foreign version. With "2" and then "#ENDVERSION" the message is 40800002; when the file ends
  // after "2" it is 40800001. Further lines before the marker are passed over.
  const int version = versionLine.ToInt();
  for (;;) {
    if (!reader.ReadLine(line)) Raise(kMsgVersionBlock, file);
    if (line == GString("#ENDVERSION")) break;
  }
  if (version != kVersion) Raise(kMsgUnsupportedVersion, file);
}

void GQXCLCleanData::Load(const GPathName& dataFile) {
  mFlushLocation = dataFile;
  mFlush = false;
  RemoveAllEntries();
  std::unique_ptr<GTextReader> reader = OpenReader(dataFile);
  // This stands outside the try block so that its specific messages reach the caller; a GException
  // from the parts read below becomes 40800001.
  ReadVersionBlock(*reader, dataFile);
  try {
    const GString kind = NextQuotedToken(*reader);
    // A missing kind is read as 0 and not treated as an error.
    mFileType = kind.IsEmpty() ? 0 : kind.ToInt();
    // The stored total is read past; the entries' own sizes make the total, so a file whose
    // total disagrees with its entries cannot skew the size rule.
    NextQuotedToken(*reader);
    reader->SkipBlanks(true);
    ReadFileTable(*reader);
  } catch (const GException&) {
    Raise(kMsgVersionBlock, dataFile);
  }
}

void GQXCLCleanData::ReadFileTable(GTextReader& reader) {
  // Clears first, also for callers other than Load, so that the block replaces the table and is
  // not merged into it.
  RemoveAllEntries();
  TableTarget target{this};
  GReadDictionaryBlock(reader, &StoreEntry, &target);
}

// Must mirror StoreEntry: the internal path string is turned back into a GPathName there, and the
// formatted value goes through Parse.
void GQXCLCleanData::WriteFileTable(GTextWriter& writer) const {
  GWriteDictionaryBegin(writer);
  GHashTableIterator<GPathName, GQXCLFileEntry> it(mFileData);
  while (it.Next()) GWriteDictionaryEntry(writer, it.Key().GetInternalString(), it.Value().Format());
  GWriteDictionaryEnd(writer);
}

bool GQXCLCleanData::Flush() {
  try {
    GBuffer bytes;
    {
      // The writer lives in its own scope, so it is destroyed, and has finished with the buffer,
      // before the bytes go to the file.
      GTextWriter writer(std::unique_ptr<GOutputStream>(new GBufferWriter(bytes)), GEncoding::GetUnicode());
      WriteVersionBlock(writer);
      writer.WriteQuoted(GString(mFileType));
      writer.WriteLineEnd();
      writer.WriteQuoted(GString(static_cast<long long>(mTotalSize)));
      writer.WriteLineEnd();
      WriteFileTable(writer);
      writer.WriteLineEnd();
    }
    ReplaceFile(mFlushLocation, bytes);
    // Cleared only once the file has been replaced; an exception before this point leaves the flag
    // set, so a later flush can try again.
    mFlush = false;
    return true;
  } catch (const GException&) {
    LogWriteError(mFlushLocation);
    return false;
  }
}

void GQXCLCleanData::SetEntry(const GPathName& file, const GQXCLFileEntry& entry) {
  // The old size is taken off before Insert, because the pointer refers to the entry about to be
  // replaced. With a total of 500, an old size of 120 and a new one of 200, the total goes to 380
  // and then 580. The dirty flag is not touched here or in the removing methods; whoever changes
  // entries sets it with SetDirty.
  if (const GQXCLFileEntry* old = mFileData.Find(file)) mTotalSize -= old->GetSize();
  mFileData.Insert(file, entry);
  mTotalSize += entry.GetSize();
}

bool GQXCLCleanData::RemoveEntry(const GPathName& file) {
  const GQXCLFileEntry* old = mFileData.Find(file);
  if (old == nullptr) return false;
  // The size must be read before Remove, which ends the life of the entry the pointer refers to.
  mTotalSize -= old->GetSize();
  mFileData.Remove(file);
  return true;
}

bool GQXCLCleanData::RemoveAllEntries() {
  // Noted before the table is emptied, since the result tells whether there was anything to
  // forget.
  const bool had = mFileData.Count() > 0;
  mFileData.RemoveAll();
  mTotalSize = 0;
  return had;
}

void GQXCLCleanData::WriteDebugInfo(GQXCDumpStream& out) const {
  out << "----------- GQXCLCleanData ---------\n";
  out << "mTotalSize = " << static_cast<long long>(mTotalSize) << "\n";
  out << "mFileData = \n";
  GHashTableIterator<GPathName, GQXCLFileEntry> it(mFileData);
  while (it.Next()) {
    GBuffer date;
    it.Value().GetDate().WritePdfDate(date);
    out << "\t" << it.Key().GetInternalString() << " - " << GString(date.CStr()) << "\n";
  }
  out << "mFileType = ";
  GQXCDumpPrinters::WriteCleanUpFileTypes(out, mFileType);
  out << "\nmFlushLocation = " << mFlushLocation.GetInternalString() << "\n";
  out << "mFlush = \n" << GString(mFlush ? "true" : "false") << "\n";
  out << "----------- end GQXCLCleanData ---------\n";
}
