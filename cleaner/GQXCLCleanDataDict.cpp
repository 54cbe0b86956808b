/*
 * Maps each output folder to its record for one kind and keeps that map in a dictionary file,
 * which lists folder paths with the leaf names of their data files. Load reads the list and then
 * every data file it can use; FindOrAdd supplies records while the cleaner runs; Flush writes the
 * records first and the list last. The destructor flushes when the map or a record is still dirty,
 * so changes also survive without an explicit Flush.
 */
#include "cleaner/GQXCLCleanDataDict.h"

#include <memory>

#include "base/container/GTable.h"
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
#include "server/GQXCDumpPrinters.h"
#include "server/GQXCDumpStream.h"

namespace {

constexpr int kInitialTableSize = 7;

// Two parallel tables: the folder at index i belongs to the leaf at index i. The whole block is
// collected before any data file is opened, so a block that raises while being read adds no
// record.
struct Listing {
  GTable<GString> folders;
  GTable<GString> leaves;
};

void StorePair(void* target, const GString& key, const GString& value) {
  Listing* listing = static_cast<Listing*>(target);
  listing->folders.Append(key);
  listing->leaves.Append(value);
}

// The data file a listed leaf name stands for, or the empty path when the name could lead
// anywhere else than into the CleanData folder: the dictionary lists the files the cleaner
// rewrites, and a rewritten file outside that folder would be lost data.
GPathName DataFileOf(const GPathName& cleanData, const GString& leaf) {
  if (leaf.IsEmpty()) return GPathName();
  GString text(leaf);
  // A name such as "sub/file" is refused here; one without a slash that still leads elsewhere is
  // left to the parent check below.
  if (text.FindChar(u'/') >= 0) return GPathName();
  const GPathName path(cleanData, leaf);
  if (!path.IsUnder(cleanData) || path.GetParent() != cleanData) return GPathName();
  return path;
}

}  // namespace

GQXCLCleanDataDict::GQXCLCleanDataDict(int32_t kind) : mDict(kInitialTableSize), mFileType(kind), mFlush(false) {}

GQXCLCleanDataDict::~GQXCLCleanDataDict() {
  // A record can be dirty while the map's own flag is clear, for instance after its entries
  // changed, so both are asked; the search stops at the first dirty record.
  bool dirty = mFlush;
  GHashTableIterator<GPathName, GQXCLCleanData> it(mDict);
  while (!dirty && it.Next()) dirty = it.Value().IsDirty();
  if (dirty) Flush();
}

GPathName GQXCLCleanDataDict::GetCleanDataFolder() { return GGetSpecialFolderPath(kQXCFolderCleanData); }

GPathName GQXCLCleanDataDict::GetDictionaryPath(int32_t kind) {
  GString leaf("CleanDataDict_");
  leaf += GString(kind);
  leaf += GString(".txt");
  return GPathName(GetCleanDataFolder(), leaf);
}

void GQXCLCleanDataDict::Load() {
  const GPathName cleanData = GetCleanDataFolder();
  // No folder or no dictionary file is the normal first start: the map stays empty and clean, and
  // nothing is raised.
  if (cleanData.IsEmpty() || !IsExistingFolder(cleanData)) return;
  const GPathName path = GetDictionaryPath(mFileType);
  if (!GSafeFileExists(path)) return;

  GTextReader reader(std::unique_ptr<GPushbackInputStream>(new GByteSource(
                         std::unique_ptr<GInputStream>(new GFileInputStream(path)), GByteSource::kTextChunkSize)),
                     GEncoding::GetUnicode());
  GQXCLCleanData::ReadVersionBlock(reader, path);
  try {
    Listing listing;
    reader.SkipBlanks(true);
    GReadDictionaryBlock(reader, &StorePair, &listing);
    for (int i = 0; i < listing.folders.Count(); ++i) {
      const GPathName dataFile = DataFileOf(cleanData, listing.leaves[i]);
      if (dataFile.IsEmpty() || !GSafeFileExists(dataFile)) {
        // The entry is dropped and the map marked dirty, so the next Flush writes the list without
        // it.
        mFlush = true;
        continue;
      }
      GQXCLCleanData record;
      record.Load(dataFile);
      // The table takes a copy, so the record is inserted only after its Load has succeeded.
      mDict.Insert(GPathName(listing.folders[i]), record);
    }
  } catch (const GException&) {
    // Any GException caught here is reported with the dictionary's path, wherever in the block it
    // arose. Records inserted before it stay in the map.
    GQXCLCleanData::Raise(GQXCLCleanData::kMsgVersionBlock, path);
  }
}

GQXCLCleanData& GQXCLCleanDataDict::FindOrAdd(const GPathName& folder) {
  if (GQXCLCleanData* found = mDict.Find(folder)) return *found;
  // Making the record reserves its data file on disk at once, and a failure there leaves the map
  // unchanged. The flag is set because the new folder is not yet in the list.
  mDict.Insert(folder, GQXCLCleanData(mFileType));
  mFlush = true;
  // Looked up again because the table holds a copy of the temporary. Callers should not keep the
  // reference across another call that adds a folder, since an insert may rearrange the table.
  return *mDict.Find(folder);
}

void GQXCLCleanDataDict::Flush() {
  const GPathName cleanData = GetCleanDataFolder();
  try {
    if (!cleanData.IsEmpty() && IsExistingFolder(cleanData)) {
      GBuffer bytes;
      {
        GTextWriter writer(std::unique_ptr<GOutputStream>(new GBufferWriter(bytes)), GEncoding::GetUnicode());
        GQXCLCleanData::WriteVersionBlock(writer);
        GWriteDictionaryBegin(writer);
        for (int pos = 0; pos < mDict.Capacity(); ++pos) {
          if (!mDict.IsSlotOccupied(pos)) continue;
          // Looking the record up by its slot's key gives a changeable one, which its Flush needs
          // in order to clear the dirty flag.
          GQXCLCleanData* record = mDict.Find(mDict.SlotKey(pos));
          // A record whose data file has vanished is neither listed nor written; flushing it would
          // create the file anew. New records pass this test because their file was reserved when
          // they were made.
          if (!GSafeFileExists(record->GetFlushLocation())) continue;
          GWriteDictionaryEntry(writer, mDict.SlotKey(pos).GetInternalString(),
                                record->GetFlushLocation().GetLeafName());
          // The result is not needed here: a record that could not be written has logged it and
          // stays dirty, so the destructor will try again even though the map's own flag is
          // cleared below.
          record->Flush();
        }
        GWriteDictionaryEnd(writer);
        writer.WriteLineEnd();
      }
      // Replaced after the records are written: if the process ends before this, the old list is
      // still whole and only folders added since are missing from it.
      GQXCLCleanData::ReplaceFile(GetDictionaryPath(mFileType), bytes);
    }
    mFlush = false;
  } catch (const GException&) {
    GQXCLCleanData::LogWriteError(cleanData);
  }
}

void GQXCLCleanDataDict::WriteDebugInfo(GQXCDumpStream& out) const {
  out << "----------- GQXCLCleanDataDict ---------\n";
  out << "mDict = \n";
  GHashTableIterator<GPathName, GQXCLCleanData> it(mDict);
  while (it.Next()) {
    out << "\t" << it.Key().GetInternalString() << " - ";
    // Each record prints its own complete block after its folder, so the blocks appear nested in
    // this one.
    it.Value().WriteDebugInfo(out);
  }
  out << "mFileType = ";
  GQXCDumpPrinters::WriteCleanUpFileTypes(out, mFileType);
  out << "\nmFlushLocation = " << mFlushLocation.GetInternalString() << "\n";
  out << "mFlush = " << GString(mFlush ? "true" : "false") << "\n";
  out << "----------- end GQXCLCleanDataDict ---------\n";
}
