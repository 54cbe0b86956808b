/*
 * Keeps the engine's hot folders in memory, tells which file is to be processed next, and keeps
 * the list file on disk in step with them. One instance, made by CreateHotFolders, owns the data
 * objects in a map keyed by id, the leaf name of the definition file. A second table holds the
 * same ids ordered high, normal, low, and three counters mark where each priority class ends, so
 * table and counters must change together. GetNextJob walks that table and fills a job; signals
 * sent when the job ends give the file back to its hot folder. Changes set mFlush, and the
 * destructor writes the list if the flag is still set.
 */
#include "engine/GQXEHotFolders.h"

#include "GQXCSoapH.h"

#include <string>

#include "base/debug/GQXCDebugStream.h"
#include "base/encoding/GEncoding.h"
#include "base/error/GException.h"
#include "base/file/GDirectoryIterator.h"
#include "base/file/GFile.h"
#include "base/file/GFileSystem.h"
#include "base/file/GSpecialFolders.h"
#include "base/prefs/GPrefs.h"
#include "base/signal/GLibrarySignals.h"
#include "base/string/GBuffer.h"
#include "base/text/GTextEscaping.h"
#include "base/time/GDateTime.h"
#include "common/hotfolder/FileUpdateData.h"
#include "common/hotfolder/GQXCHotFolderStatus.h"
#include "common/hotfolder/JobFolderData.h"
#include "common/init/GQXCCommonLayer.h"
#include "common/job/GQXCJobInfo.h"
#include "common/log/GQXCLogSupport.h"
#include "common/message/GQXCDataString.h"
#include "common/message/GQXCException.h"
#include "common/settings/GQXCPreferences.h"
#include "engine/GQXCEnums.h"
#include "engine/GQXEApplication.h"
#include "engine/GQXEClock.h"
#include "engine/GQXEGlobals.h"
#include "engine/GQXEHotFolderData.h"
#include "engine/GQXEMethodRequests.h"
#include "soap/convert/GQXCHotFolderConverters.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/records/GQXCRecordXml.h"

namespace {

constexpr int32_t kMsgUnsupportedVersion = 40800002;
constexpr int32_t kMsgWriteHotFolder = 40800005;
constexpr int32_t kMsgWriteFile = 40800006;
constexpr int32_t kMsgReadFile = 40800007;
// Indexes into mCursors, one round-robin position for each priority class.
constexpr int kHigh = 0;
constexpr int kNormal = 1;
constexpr int kLow = 2;

// Hands out the pointer by reference, so that CreateHotFolders and DestroyHotFolders can set it
// through the same function that GetHotFolders reads. It is null until the first creation.
GQXEHotFolders*& Instance() {
  static GQXEHotFolders* instance = nullptr;
  return instance;
}

// The key of both maps, the hot folders and their definition sizes. An id must go through here for
// every lookup, since the maps compare these UTF-8 bytes and not the GString itself.
std::string Key(const GString& id) {
  const GBuffer bytes = id.ToUTF8();
  return std::string(bytes.CStr(), static_cast<size_t>(bytes.Length()));
}

GString Text(const std::string& utf8) { return GString::FromUTF8(utf8.data(), static_cast<int>(utf8.size())); }

// Takes ownership of the request. Without an activation queue nobody else would free it, so it is
// deleted here and the message is dropped; a caller must not touch the request afterwards.
void Queue(GQXCMethodRequest* request) {
  GQXCActivationQueue* queue = GetActivationQueue();
  if (queue != nullptr)
    queue->Enqueue(request);
  else
    delete request;
}

void LogException(const GException& exception, const char* location) {
  GQXCLogSupport::LogException(exception, GString(location));
}

// The tokens of the list file: words, and quoted texts with their escapes undone.
class Tokens {
 public:
  explicit Tokens(std::string text) : mText(std::move(text)) {}

  // False at the end; quoted tells whether the token was a quoted text.
  bool Next(std::string& token, bool& quoted) {
    while (mPos < mText.size() && IsBlank(mText[mPos])) ++mPos;
    // Tested with >= because a quoted text that runs to the end without its closing quote leaves
    // mPos one past the size.
    if (mPos >= mText.size()) return false;
    token.clear();
    // The caller needs this to tell a file name from a marker: a quoted "#ENDFILENAME" is a name,
    // the bare word ends the list.
    quoted = mText[mPos] == '"';
    if (!quoted) {
      while (mPos < mText.size() && !IsBlank(mText[mPos])) token += mText[mPos++];
      return true;
    }
    ++mPos;
    while (mPos < mText.size() && mText[mPos] != '"') {
      char c = mText[mPos++];
      // A backslash takes the next character with it, so an escaped quote does not end the token.
      // A backslash that is the very last character has nothing to escape and stays as it is.
      if (c == '\\' && mPos < mText.size()) {
        const char next = mText[mPos++];
        c = next == 't' ? '\t' : next == 'n' ? '\n' : next;
      }
      token += c;
    }
    // Steps over the closing quote, which would otherwise be taken as the start of another quoted
    // text by the next call.
    ++mPos;
    return true;
  }

 private:
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

  std::string mText;
  size_t mPos = 0;
};

// The whole file as UTF-8 text; its bytes are UTF-16LE after a byte order mark.
std::string ReadUnicodeFile(const GPathName& path) {
  GFile file(path);
  file.Open(GFile::kRead | GFile::kShareRead);
  GBuffer all;
  // Reads in pieces of up to 65536 bytes and joins them before decoding, so a character split
  // between two pieces is not damaged.
  GBuffer chunk;
  while (file.Read(chunk, 65536) > 0) all.Append(chunk.CStr(), chunk.Length());
  int start = 0;
  // The mark is skipped only when both bytes are there; a file without it, or shorter than two
  // bytes, is decoded from its first byte. The casts are needed because a plain char may be signed
  // and would then not equal 0xFF.
  if (all.Length() >= 2 && static_cast<unsigned char>(all.CStr()[0]) == 0xFF &&
      static_cast<unsigned char>(all.CStr()[1]) == 0xFE)
    start = 2;
  const GString text(all.CStr() + start, all.Length() - start, GEncoding::GetUnicode());
  const GBuffer utf8 = text.ToUTF8();
  return std::string(utf8.CStr(), static_cast<size_t>(utf8.Length()));
}

}  // namespace

// Null before CreateHotFolders and after DestroyHotFolders, so callers test the result; the static
// methods below do so and then return without effect or with a default.
GQXEHotFolders* GetHotFolders() { return Instance(); }

void CreateHotFolders(const GPathName& folder) {
  // The old instance goes first because its destructor may still write the list file, which the
  // new one reads while it is constructed. If that construction throws, the pointer stays null.
  DestroyHotFolders();
  Instance() = new GQXEHotFolders(folder);
}

// May be called when there is no instance, since deleting a null pointer does nothing; the reset
// afterwards keeps GetHotFolders from giving out a dangling pointer.
void DestroyHotFolders() {
  delete Instance();
  Instance() = nullptr;
}

// Loads the hot folders named in the list file, or rebuilds the list from the definition files in
// the folder when it is absent or incomplete. An empty folder argument selects the special hot
// folder path.
GQXEHotFolders::GQXEHotFolders(const GPathName& folder)
    : mFolder(folder.IsEmpty() ? GGetSpecialFolderPath(kQXCFolderHotFolders) : folder),
      mFlush(false),
      mNumLowPriority(0),
      mNumNormalPriority(0),
      mNumHighPriority(0),
      mCursors{-1, -1, -1},
      mCheckCursor(0),
      mSizeCheckCursor(0),
      mSizeCheckStart(GQXEClock::Get().Seconds()) {
  if (!ReadHotFolderInfoFile()) {
    // A list that broke off halfway may already have loaded some hot folders; they are dropped so
    // that the scan starts from empty tables and counters.
    RemoveAll();
    const GPathName list(mFolder, GString(kInfoFileName));
    // WriteHotFolderInfoFile writes only over a list that exists, so the file has to be created
    // before it is called below.
    if (!GFileExists(list)) GCreateNewFile(list);
    ScanFolder();
    mFlush = true;
    WriteHotFolderInfoFile();
  }
  // Subscribing comes after loading, so that the handlers find the tables filled.
  GReceiver<GQXCJobInfo>::Subscribe(GQXCEnums::eQXM_JobFinished);
  GReceiver<GQXCJobInfo>::Subscribe(GQXCEnums::eQXM_JobInputKept);
  GReceiver<GString>::Subscribe(GQXCEnums::eQXM_TooManyFailedJobs);
  GReceiver<GEmptyMessage>::Subscribe(kIdleSignal);
}

GQXEHotFolders::~GQXEHotFolders() {
  // The signals are cut off first, so that no handler is called while the list is written and the
  // map is emptied.
  GReceiver<GEmptyMessage>::Unsubscribe(kIdleSignal);
  GReceiver<GString>::Unsubscribe(GQXCEnums::eQXM_TooManyFailedJobs);
  GReceiver<GQXCJobInfo>::Unsubscribe(GQXCEnums::eQXM_JobInputKept);
  GReceiver<GQXCJobInfo>::Unsubscribe(GQXCEnums::eQXM_JobFinished);
  // Has to run before the map is cleared, because the names in the list are taken from
  // mHotFolders.
  if (mFlush) WriteHotFolderInfoFile();
  mHotFolders.clear();
}

// True when the list file was there with all its markers; a list of another version ends the
// start-up (40800002).
bool GQXEHotFolders::ReadHotFolderInfoFile() {
  const GPathName list(mFolder, GString(kInfoFileName));
  if (!GFileExists(list)) return false;
  Tokens tokens(ReadUnicodeFile(list));
  std::string token;
  bool quoted = false;
  if (!tokens.Next(token, quoted) || token != "#BEGINVERSION") return false;
  std::string version;
  if (!tokens.Next(version, quoted)) return false;
  if (!tokens.Next(token, quoted) || token != "#ENDVERSION") return false;
  if (version != "1") {
    GQXCDataString message(kMsgUnsupportedVersion);
    message.AddPathName(list);
    GQXCLogSupport::Log(message);
    // Leaves the constructor as well, so a list of another version is neither overwritten nor
    // replaced by a folder scan.
    throw GQXCException(kMsgUnsupportedVersion, list.GetInternalString());
  }
  if (!tokens.Next(token, quoted) || token != "#BEGINFILENAME") return false;
  while (tokens.Next(token, quoted)) {
    // The first unquoted word ends the names. Only the end marker counts as success; another word,
    // or the end of the text, gives false and makes the constructor fall back to the scan.
    if (!quoted) return token == "#ENDFILENAME";
    const GString id = Text(token);
    const GPathName file(mFolder, id);
    // A listed name whose definition file has gone is skipped, without making the whole list
    // invalid. It is missing from the next list written, since that is built from the loaded hot
    // folders.
    if (!GFileExists(file)) continue;
    Load(file, id);
  }
  return false;
}

// Rebuilds the set from the definition files themselves, using the leaf name as id just as the
// list does. No order or earlier list is needed for it, as the priority is read from each
// definition.
void GQXEHotFolders::ScanFolder() {
  if (!GFolderExists(mFolder)) return;
  GDirectoryIterator entries;
  entries.Start(mFolder, GDirectoryIterator::kFiles, 0);
  GPathName entry;
  while (entries.Next(entry)) {
    mFlush = true;
    if (entry.GetExtension() == GString("cvnhf") && GFileExists(entry)) Load(entry, entry.GetLeafName());
  }
}

// Reads one definition file and enters it in the map, the sorted table and the size count. A file
// that throws is logged and left out, so one bad definition does not keep the others from loading.
void GQXEHotFolders::Load(const GPathName& file, const GString& id) {
  // A name listed twice stands for one hot folder.
  if (Find(id) != nullptr) return;
  try {
    std::unique_ptr<GQXEHotFolderData> data(new GQXEHotFolderData(file, true));
    const int32_t priority = data->GetPriority();
    // The map entry must exist before CountDefinitionBytes, which looks the hot folder up by its
    // id.
    mHotFolders[Key(id)] = std::move(data);
    UpdateNumPriority(id, priority, 0, 0);
    CountDefinitionBytes(id);
  } catch (const GException&) {
    GQXCDataString message(kMsgReadFile);
    message.AddString(id);
    GQXCLogSupport::Log(message);
    mFlush = true;
  }
}

// Empties everything that is derived from the hot folders along with them; a counter left over
// would shift the class ranges that AddPriority and GetNextJob compute.
void GQXEHotFolders::RemoveAll() {
  mHotFolders.clear();
  mDefinitionBytes.clear();
  mDefinitionBytesTotal = 0;
  mSortedTable.RemoveAll();
  mNumLowPriority = mNumNormalPriority = mNumHighPriority = 0;
}

// Builds the complete text from the map each time and replaces the file as a whole. On an
// exception mFlush stays set, so that a later write or the destructor tries again.
void GQXEHotFolders::WriteHotFolderInfoFile() {
  const GPathName list(mFolder, GString(kInfoFileName));
  try {
    if (GFolderExists(mFolder) && GFileExists(list)) {
      const GString lineEnd("\r\n");
      GString text("#BEGINVERSION");
      text += lineEnd;
      text += GString("1");
      text += lineEnd;
      text += GString("#ENDVERSION");
      text += lineEnd;
      text += lineEnd;
      text += GString("#BEGINFILENAME");
      text += lineEnd;
      for (const auto& entry : mHotFolders) {
        // Caught for each hot folder separately, so that a name that cannot be quoted costs only
        // its own line and not the list.
        try {
          GString quoted(entry.second->GetLeaf());
          GQuoteString(quoted);
          text += quoted;
          text += lineEnd;
        } catch (const GException&) {
          GQXCDataString message(kMsgWriteHotFolder);
          message.AddString(entry.second->GetName());
          message.AddString(entry.second->GetLeaf());
          GQXCLogSupport::Log(message);
        }
      }
      text += GString("#ENDFILENAME");
      text += lineEnd;
      GBuffer units;
      text.ConvertTo(units, GEncoding::GetUnicode());
      // The byte order mark that ReadUnicodeFile skips. The length is given explicitly, as these
      // are raw bytes in front of the encoded text and not a text to be converted.
      GBuffer bytes("\xFF\xFE", 2);
      bytes.Append(units.CStr(), units.Length());
      // Written aside and renamed over the old list, so a crash never leaves it cut short.
      GWriteFileAtomically(mFolder, GString(kInfoFileName), bytes, true);
    }
    mFlush = false;
  } catch (const GException&) {
    GQXCDataString message(kMsgWriteFile);
    message.AddPathName(list);
    GQXCLogSupport::Log(message);
  }
}

// Puts the id behind the last one of its class and counts it there. With 2 high, 3 normal and 1
// low, a new normal id goes to index 5, in front of the low one, and the normal count becomes 4.
void GQXEHotFolders::AddPriority(const GString& id, int32_t priority) {
  // The place for an unknown priority: at the very end and in no counter, thus outside the ranges
  // that GetNextJob searches.
  int index = mSortedTable.Count();
  switch (priority) {
    case GQXCDataExtended::kPriorityLow:
      index = mNumHighPriority + mNumNormalPriority + mNumLowPriority;
      ++mNumLowPriority;
      break;
    case GQXCDataExtended::kPriorityNormal:
      index = mNumHighPriority + mNumNormalPriority;
      ++mNumNormalPriority;
      break;
    case GQXCDataExtended::kPriorityHigh:
      index = mNumHighPriority;
      ++mNumHighPriority;
      break;
    default:
      GQXCLogSupport::LogIllegalValue("GQXEHotFolders::AddPriority", "inPriority", priority);
      break;
  }
  mSortedTable.Insert(index, id);
}

// The priority given must be the one the id was added with; another one would lower the wrong
// counter and shift the borders between the classes. The id itself is found by comparison,
// wherever it stands, and removed even when the priority is unknown.
void GQXEHotFolders::RemovePriority(const GString& id, int32_t priority) {
  switch (priority) {
    case GQXCDataExtended::kPriorityLow:
      if (mNumLowPriority > 0) --mNumLowPriority;
      break;
    case GQXCDataExtended::kPriorityNormal:
      if (mNumNormalPriority > 0) --mNumNormalPriority;
      break;
    case GQXCDataExtended::kPriorityHigh:
      if (mNumHighPriority > 0) --mNumHighPriority;
      break;
    default:
      GQXCLogSupport::LogIllegalValue("GQXEHotFolders::RemovePriority", "inPriority", priority);
      break;
  }
  for (int i = 0; i < mSortedTable.Count(); ++i) {
    if (mSortedTable[i] == id) {
      mSortedTable.RemoveAt(i);
      break;
    }
  }
}

// Operation 0 adds, 1 removes and 2 moves an id from oldPriority to priority; oldPriority is read
// for a move only. A moved id goes to the end of its new class. The list file is marked for
// writing whichever operation was asked for.
void GQXEHotFolders::UpdateNumPriority(const GString& id, int32_t priority, int operation, int32_t oldPriority) {
  switch (operation) {
    case 0:
      AddPriority(id, priority);
      break;
    case 1:
      RemovePriority(id, priority);
      break;
    case 2:
      RemovePriority(id, oldPriority);
      AddPriority(id, priority);
      break;
    default:
      GQXCLogSupport::LogIllegalValue("GQXEHotFolders::UpdateNumPriority", "inUpdatePriority", operation);
      break;
  }
  mFlush = true;
}

void GQXEHotFolders::GetPriorityCounts(int& high, int& normal, int& low) const {
  high = mNumHighPriority;
  normal = mNumNormalPriority;
  low = mNumLowPriority;
}

// Gives null for an unknown id. The map keeps ownership, so the pointer is good only until that
// hot folder is removed.
GQXEHotFolderData* GQXEHotFolders::Find(const GString& id) const {
  auto found = mHotFolders.find(Key(id));
  return found == mHotFolders.end() ? nullptr : found->second.get();
}

unsigned long long GQXEHotFolders::GetDefinitionBytes(const GString& id) const {
  const auto found = mDefinitionBytes.find(Key(id));
  return found == mDefinitionBytes.end() ? 0 : found->second;
}

// Measures the definition in its SOAP record form and keeps the total current without adding up
// all hot folders again. It has to be called after a change to a definition.
void GQXEHotFolders::CountDefinitionBytes(const GString& id) {
  const GQXEHotFolderData* data = Find(id);
  if (data == nullptr) return;
  GQXCSoap::GQXCgSoapDataExtended record;
  DataExtendedToSoap(*data, record);
  const unsigned long long bytes = GQXCRecordXmlBytes(record);
  // A hot folder not yet counted starts at 0 here. With a total of 900 and an old size of 300, a
  // new size of 350 gives 900 - 300 + 350 = 950.
  unsigned long long& counted = mDefinitionBytes[Key(id)];
  mDefinitionBytesTotal = mDefinitionBytesTotal - counted + bytes;
  counted = bytes;
}

bool GQXEHotFolders::AddHotFolder(const GQXCDataExtended& definition, GString& outID) {
  GQXEHotFolders* self = GetHotFolders();
  if (self == nullptr) return false;
  try {
    return self->AddHotFolderImpl(definition, outID);
  } catch (const GException& exception) {
    LogException(exception, "GQXEHotFolders::AddHotFolder");
    return false;
  }
}

bool GQXEHotFolders::AddHotFolderImpl(const GQXCDataExtended& definition, GString& outID) {
  // Year to minute of the local time; the number after it tells hot folders of one minute apart.
  GString date;
  GQXEClock::Get().Now().ToPdfDateString(date);
  const GBuffer bytes = date.ToUTF8();
  // A PDF date starts with D: and then year, month, day, hour and minute, so skipping 2 characters
  // and taking 12 turns D:20240315143022 into 202403151430.
  const std::string stamp = std::string(bytes.CStr(), static_cast<size_t>(bytes.Length())).substr(2, 12);
  const GPathName pattern(mFolder, Text(stamp + "_XXXXXXXXXX.cvnhf"));
  GPathName path;
  GMakeUniquePath(pattern, true, path);
  // The leaf name of the new definition file becomes the id, which is what lets the list file and
  // ScanFolder find the same hot folder again.
  const GString id = path.GetLeafName();
  GQXEHotFolderData* data = new GQXEHotFolderData(path, false);
  // The map owns the object from here on; data is only a borrowed pointer for the steps below.
  mHotFolders[Key(id)].reset(data);
  outID = id;
  data->Edit(definition, true);
  CountDefinitionBytes(id);
  data->GetStatus();
  // Comes after Edit, because the priority is part of the definition that Edit has just set.
  UpdateNumPriority(id, data->GetPriority(), 0, 0);
  mFlush = true;
  WriteHotFolderInfoFile();
  GQXCHotFolderStatus status;
  data->GetHotFolderStatus(data->GetActive(), status);
  Queue(new GQXEMethodRequest_E_CL_UpdateHotFolder(status));
  return true;
}

void GQXEHotFolders::EditHotFolder(const GString& id, const GQXCDataExtended& definition) {
  GQXEHotFolders* self = GetHotFolders();
  if (self == nullptr) return;
  try {
    self->EditHotFolderImpl(id, definition);
  } catch (const GException& exception) {
    LogException(exception, "GQXEHotFolders::EditHotFolder");
  }
}

void GQXEHotFolders::EditHotFolderImpl(const GString& id, const GQXCDataExtended& definition) {
  GQXEHotFolderData* data = Find(id);
  if (data == nullptr) return;
  // Must be read before Edit overwrites it: the move below has to lower the counter of the class
  // in which the hot folder was counted so far.
  const int32_t oldPriority = data->GetPriority();
  data->Edit(definition, true);
  CountDefinitionBytes(id);
  // Skipped when the priority is unchanged, since removing and adding again would send the hot
  // folder to the end of its own class.
  if (data->GetPriority() != oldPriority) UpdateNumPriority(id, data->GetPriority(), 2, oldPriority);
  GQXCHotFolderStatus status;
  data->GetHotFolderStatus(data->GetActive(), status);
  Queue(new GQXEMethodRequest_E_CL_UpdateHotFolder(status));
  data->GetStatus();
}

void GQXEHotFolders::RemoveHotFolder(const GString& id) {
  GQXEHotFolders* self = GetHotFolders();
  if (self == nullptr) return;
  try {
    self->RemoveHotFolderImpl(id);
  } catch (const GException& exception) {
    LogException(exception, "GQXEHotFolders::RemoveHotFolder");
  }
}

// Takes the hot folder out of the tables, reports it, writes the list and then deletes its files.
// An unknown id does nothing.
void GQXEHotFolders::RemoveHotFolderImpl(const GString& id) {
  auto found = mHotFolders.find(Key(id));
  if (found == mHotFolders.end()) return;
  GQXEHotFolderData* data = found->second.get();
  // Both paths are copied now because the object they come from is destroyed by the erase below,
  // while the files are deleted last.
  const GPathName file = data->GetDefinitionFilePath();
  const GPathName stopped = data->GetStopReasonPath();
  UpdateNumPriority(id, data->GetPriority(), 1, 0);
  GQXCHotFolderStatus status;
  // Reported as inactive whatever its real state, since it is about to vanish; this needs the
  // object and so precedes the erase.
  data->GetHotFolderStatus(false, status);
  Queue(new GQXEMethodRequest_E_CL_UpdateHotFolder(status));
  mHotFolders.erase(found);
  const auto counted = mDefinitionBytes.find(Key(id));
  if (counted != mDefinitionBytes.end()) {
    mDefinitionBytesTotal -= counted->second;
    mDefinitionBytes.erase(counted);
  }
  mFlush = true;
  // The list is written before the files go, so a failing deletion, which RemoveHotFolder logs,
  // finds the hot folder already out of the list.
  WriteHotFolderInfoFile();
  // Only a definition file of our own folder is deleted, with the files it kept back and why it
  // was stopped.
  if (file.IsUnder(mFolder)) {
    // The kept files are recorded next to the definition under its full name plus a suffix:
    // a.cvnhf has a.cvnhf.kept.
    GString kept = file.GetLeafName();
    kept += GString(".kept");
    GTryDeleteFile(GPathName(file.GetParent(), kept));
    GTryDeleteFile(stopped);
    GDeleteFile(file);
  }
}

// Passes each update to the hot folder whose id equals the update's UID, read as UTF-8. An update
// for an id that is no longer there is ignored, and an exception ends the loop, but waiting job
// requests are still scheduled afterwards.
void GQXEHotFolders::SetPendingFiles(const GTable<FileUpdateData>& updates) {
  GQXEHotFolders* self = GetHotFolders();
  if (self == nullptr) return;
  try {
    for (int i = 0; i < updates.Count(); ++i) {
      const GBuffer& uid = updates[i].mUID;
      GQXEHotFolderData* data = self->Find(GString::FromUTF8(uid.CStr(), uid.Length()));
      if (data != nullptr) data->SetPendingFiles(updates[i]);
    }
  } catch (const GException& exception) {
    LogException(exception, "GQXEHotFolders::SetPendingFiles");
  }
  // Job requests that wait for a file look again when the first of the new ones is ready.
  if (GQXEApplication* application = GetEngineApplication()) application->ScheduleWaitingJobRequests();
}

void GQXEHotFolders::UpdateStatus(const GString& id, const GTable<GQXCDataString>& errors,
                                  const GTable<GQXCDataString>& warnings) {
  GQXEHotFolders* self = GetHotFolders();
  if (self == nullptr) return;
  try {
    GQXEHotFolderData* data = self->Find(id);
    if (data != nullptr) data->SetValidatedConfiguration(errors, warnings);
  } catch (const GException& exception) {
    LogException(exception, "GQXEHotFolders::UpdateStatus");
  }
}

// Checks in priority order. The try surrounds the whole loop, so an exception from one check ends
// the pass and the hot folders after it are not checked this time.
void GQXEHotFolders::CheckAllHotFolders() {
  GQXEHotFolders* self = GetHotFolders();
  if (self == nullptr) return;
  try {
    for (int i = 0; i < self->mSortedTable.Count(); ++i) {
      GQXEHotFolderData* data = self->Find(self->mSortedTable[i]);
      if (data != nullptr) data->RunConfigurationCheck();
    }
  } catch (const GException& exception) {
    LogException(exception, "GQXEHotFolders::CheckAllHotFolders");
  }
}

// Checks one hot folder per call and moves on, which spreads the work of CheckAllHotFolders over
// many calls.
void GQXEHotFolders::CheckNextHotFolder() {
  GQXEHotFolders* self = GetHotFolders();
  if (self == nullptr || self->mSortedTable.Count() == 0) return;
  try {
    // Wraps at the end of the table, and also covers a cursor left too high because hot folders
    // were removed since the last call.
    if (self->mCheckCursor >= self->mSortedTable.Count()) self->mCheckCursor = 0;
    GQXEHotFolderData* data = self->Find(self->mSortedTable[self->mCheckCursor]);
    if (data != nullptr) data->RunConfigurationCheck();
    ++self->mCheckCursor;
  } catch (const GException& exception) {
    // The cursor stays: the same hot folder is checked again next time.
    LogException(exception, "GQXEHotFolders::CheckNextHotFolder");
  }
}

// Turns an exception into false, so that TryClass goes on with the next hot folder when one of
// them fails.
bool GQXEHotFolders::GetFileToProcess(int index, GQXCJobInfo& job) {
  GQXEHotFolders* self = GetHotFolders();
  if (self == nullptr) return false;
  try {
    return self->GetFileToProcessImpl(index, job);
  } catch (const GException& exception) {
    LogException(exception, "GQXEHotFolders::GetFileToProcess");
    return false;
  }
}

// Fills the job with the next file of the hot folder at this index of the sorted table and the
// settings to process it with. It gives false, leaving the job as it was, for an index out of
// range, a hot folder that cannot process now, or one without a file ready.
bool GQXEHotFolders::GetFileToProcessImpl(int index, GQXCJobInfo& job) {
  if (index < 0 || index >= mSortedTable.Count()) return false;
  const GString id = mSortedTable[index];
  GQXEHotFolderData* data = Find(id);
  if (data == nullptr || !data->CanProcess()) return false;
  GPathName file;
  data->GetNextProcessingFile(file);
  if (file.IsEmpty()) return false;
  job.SetHotFolderID(id);
  job.SetHotFolderName(data->GetName());
  job.SetFileToProcess(file);
  GQXCDataBasic& processing = job.GetProcessData();
  // The settings are copied first and adjusted afterwards; in the other order the copy would
  // overwrite the effective fonts, colours and preferences set below.
  processing.GQXCDataBasic::Assign(*data);
  processing.SetFontFolderPaths(data->GetEffectiveFontFolders());
  processing.SetColorManagementSettings(data->GetEffectiveColorManagementSettings());
  if (const GQXCPreferences* preferences = GetPreferences()) {
    processing.SetMeasurementUnit(preferences->GetMeasurementUnit());
    job.GetUserInformation().Assign(*preferences);
    // 1 follows the global setting: 2 when it is on, else 0.
    if (processing.GetHistoryLogging() == 1) processing.SetHistoryLogging(preferences->GetHistoryLogging() ? 2 : 0);
    if (processing.GetHistoryLoggingDetailed() == 1)
      processing.SetHistoryLoggingDetailed(preferences->GetHistoryLoggingDetailed() ? 2 : 0);
    // A language set in the hot folder wins; the one from the preferences only fills an empty
    // field.
    if (processing.GetLanguage().IsEmpty()) processing.SetLanguage(preferences->GetLanguage());
  }
  const GPathName parent = file.GetParent();
  const GPathName& input = data->GetInputFolderPath();
  // Set only when the file lies in the input folder or below it, as the relative path has no
  // meaning elsewhere. A file in the subfolder a/b of the input folder gets a/b as its location.
  if (parent.IsAbsolute() && input.IsAbsolute() && (parent == input || parent.IsUnder(input)))
    job.SetBaseInputLocation(parent.MakeRelative(input));
  return true;
}

// Searches one priority class round-robin, where offset is the index of its first id in the sorted
// table and count its size. The cursor stays on the hot folder that gave a file, so the next
// search starts behind it and one busy hot folder does not shut out the rest of its class.
bool GQXEHotFolders::TryClass(int& cursor, int count, int offset, GQXCJobInfo& job) {
  if (count == 0) {
    cursor = -1;
    return false;
  }
  // The remainder brings a cursor back into range after the class has shrunk: 5 with 3 left
  // becomes 2.
  cursor = cursor == -1 ? 0 : cursor % count;
  const int start = cursor;
  do {
    // Advancing before trying puts the starting place last: with 3 hot folders and the cursor at 1
    // the order is 2, 0, 1, and each is asked once.
    cursor = (cursor + 1) % count;
    if (GetFileToProcess(offset + cursor, job)) return true;
  } while (cursor != start);
  return false;
}

bool GQXEHotFolders::GetNextJob(GQXCJobInfo& job) {
  GQXEHotFolders* self = GetHotFolders();
  if (self == nullptr) return false;
  // The counts are also the borders of the classes: with 2 high and 3 normal, normal starts at
  // index 2 and low at index 5.
  const int high = self->mNumHighPriority;
  const int normal = self->mNumNormalPriority;
  const int low = self->mNumLowPriority;
  // The || stops at the first class that gives a file, so normal is searched only when no high hot
  // folder has one, and low only after both. Cursors of classes not reached do not move.
  return self->TryClass(self->mCursors[kHigh], high, 0, job) ||
         self->TryClass(self->mCursors[kNormal], normal, high, job) ||
         self->TryClass(self->mCursors[kLow], low, high + normal, job);
}

// The earliest time reported by the hot folders, where a negative value means none: 12, -1 and 7
// give 7. The result is -1 when no hot folder has a time to report.
double GQXEHotFolders::NextReadyTime() {
  GQXEHotFolders* self = GetHotFolders();
  if (self == nullptr) return -1;
  double next = -1;
  for (const auto& entry : self->mHotFolders) {
    const double due = entry.second->NextReadyTime();
    if (due >= 0 && (next < 0 || due < next)) next = due;
  }
  return next;
}

void GQXEHotFolders::CancelJob(GQXCJobInfo job) {
  GQXEHotFolders* self = GetHotFolders();
  if (self == nullptr) return;
  try {
    GQXEHotFolderData* data = self->Find(job.GetHotFolderID());
    if (data != nullptr) data->CancelJob(job);
  } catch (const GException& exception) {
    LogException(exception, "GQXEHotFolders::CancelJob");
  }
}

// Answers true for an id that is unknown or when there is no instance, so only a hot folder that
// exists and is switched off gives false.
bool GQXEHotFolders::IsActive(const GString& id) {
  GQXEHotFolders* self = GetHotFolders();
  if (self == nullptr) return true;
  const GQXEHotFolderData* data = self->Find(id);
  return data == nullptr || data->GetActive();
}

void GQXEHotFolders::GetHotFoldersReadyForProcess(GTable<JobFolderData>& outData) {
  GQXEHotFolders* self = GetHotFolders();
  if (self == nullptr) return;
  try {
    for (const auto& entry : self->mHotFolders) {
      GQXEHotFolderData& data = *entry.second;
      // A stopped hot folder's files are listed too, and counted while they wait.
      if (!data.IsConfigurationUsable()) continue;
      JobFolderData folder;
      data.GetJobFolderData(folder);
      outData.Append(folder);
    }
  } catch (const GException& exception) {
    LogException(exception, "GQXEHotFolders::GetHotFoldersReadyForProcess( GTable<JobFolderData>& outData )");
  }
}

void GQXEHotFolders::GetHotFolderData(GTable<GQXCDataExtended>& out, GTable<GString>& outIDs,
                                      const GTable<GString>* ids) {
  CollectHotFolderData(out, outIDs, ids, false);
}

void GQXEHotFolders::GetMonitorHotFolderData(GTable<GQXCDataExtended>& out, GTable<GString>& outIDs,
                                             const GTable<GString>* ids) {
  CollectHotFolderData(out, outIDs, ids, true);
}

// Appends to both tables in step, so entry i of outIDs names entry i of out. Ids that are not
// found are left out, which can make the result shorter than ids; callers must match by outIDs. A
// null ids means all hot folders, an empty table none.
void GQXEHotFolders::CollectHotFolderData(GTable<GQXCDataExtended>& out, GTable<GString>& outIDs,
                                          const GTable<GString>* ids, bool monitorView) {
  GQXEHotFolders* self = GetHotFolders();
  if (self == nullptr) return;
  try {
    auto add = [&](const GString& id, const GQXEHotFolderData& data) {
      if (monitorView) {
        GQXCDataExtended view;
        data.GetMonitorView(view);
        out.Append(view);
      } else {
        // Copies just the GQXCDataExtended part of the hot folder, so the caller's table does not
        // depend on the lifetime of the object.
        out.Append(GQXCDataExtended(data));
      }
      outIDs.Append(id);
    };
    if (ids != nullptr) {
      for (int i = 0; i < ids->Count(); ++i)
        if (const GQXEHotFolderData* data = self->Find((*ids)[i])) add((*ids)[i], *data);
    } else {
      for (const auto& entry : self->mHotFolders) add(entry.second->GetLeaf(), *entry.second);
    }
  } catch (const GException& exception) {
    LogException(exception, monitorView ? "GQXEHotFolders::GetMonitorHotFolderData"
                                        : "GQXEHotFolders::GetHotFolderData(inHotFolderIDTable)");
  }
}

void GQXEHotFolders::SetStopReason(const GString& id, const GQXCDataString& reason) {
  GQXEHotFolders* self = GetHotFolders();
  if (self == nullptr) return;
  if (GQXEHotFolderData* data = self->Find(id)) data->SetStopReason(reason);
}

void GQXEHotFolders::UpdateData(bool fontsChanged, bool colorChanged) {
  GQXEHotFolders* self = GetHotFolders();
  if (self == nullptr) return;
  for (const auto& entry : self->mHotFolders) {
    if (fontsChanged) entry.second->MarkFontsChanged();
    if (colorChanged) entry.second->MarkColorSettingsChanged();
  }
}

// Sends one request with the statuses of all hot folders, or of the active ones only. It is queued
// even when the table is empty.
void GQXEHotFolders::SendHotFolderStatusesToCleaner(bool all) {
  GQXEHotFolders* self = GetHotFolders();
  if (self == nullptr) return;
  GTable<GQXCHotFolderStatus> statuses;
  for (const auto& entry : self->mHotFolders) {
    const GQXEHotFolderData& data = *entry.second;
    if (!all && !data.GetActive()) continue;
    GQXCHotFolderStatus status;
    data.GetHotFolderStatus(data.GetActive(), status);
    statuses.Append(status);
  }
  Queue(new GQXEMethodRequest_E_CL_SetHotFolders(statuses));
}

void GQXEHotFolders::ClearPendingFilesOfAllHotFolders() {
  GQXEHotFolders* self = GetHotFolders();
  if (self == nullptr) return;
  for (const auto& entry : self->mHotFolders) entry.second->ClearPendingFiles();
}

void GQXEHotFolders::ResetPendingStatesOfAllHotFolders() {
  GQXEHotFolders* self = GetHotFolders();
  if (self == nullptr) return;
  for (const auto& entry : self->mHotFolders) entry.second->ResetPendingState();
}

// Ends the time a file spends in process. After a normal end the file is taken off the list of
// files in process; when the input stayed where it was, the hot folder is told to keep it as
// unmovable instead.
void GQXEHotFolders::Receive(int number, GQXCJobInfo& job) {
  if (number != GQXCEnums::eQXM_JobFinished && number != GQXCEnums::eQXM_JobInputKept) return;
  GQXEHotFolderData* data = Find(job.GetHotFolderID());
  if (data == nullptr) return;
  if (number == GQXCEnums::eQXM_JobInputKept)
    data->KeepUnmovableFile(job.GetFileToProcess());
  else
    data->RemoveFromFilesInProcess(job.GetFileToProcess());
}

void GQXEHotFolders::Receive(int number, GString& id) {
  if (number != GQXCEnums::eQXM_TooManyFailedJobs) return;
  GQXEHotFolderData* data = Find(id);
  // A hot folder that is already inactive is left alone, so a repeated signal does not write its
  // definition again.
  if (data == nullptr || !data->GetActive()) return;
  data->Deactivate();
  // The stop holds until someone enables the hot folder again, also across an engine that is
  // killed meanwhile: the central log has told the operator to enable it, not to expect it back.
  try {
    data->WriteDefinitionFile();
  } catch (const GException& exception) {
    LogException(exception, "GQXEHotFolders::Receive(eQXM_TooManyFailedJobs)");
  }
}

// Looks at the pending files of one hot folder per period, so that idle time is not spent on all
// of them at once. With 5 hot folders and the default period of 1 second, a full round takes over
// 5 seconds.
void GQXEHotFolders::Receive(int number, GEmptyMessage&) {
  if (number != kIdleSignal) return;
  const GBuffer group("HotfolderChecking");
  const GBuffer key("TimeFileSizeCheck");
  const int period = GPrefs::Contains(group, key) ? GPrefs::GetInteger(group, key) : 1;
  const double now = GQXEClock::Get().Seconds();
  // The period must be exceeded, not just reached: started at 100 with a period of 1, the check
  // waits at 101 and runs at 101.5.
  if (now - mSizeCheckStart <= period) return;
  mSizeCheckStart = now;
  if (mSortedTable.Count() == 0) return;
  if (mSizeCheckCursor >= mSortedTable.Count()) mSizeCheckCursor = 0;
  GQXEHotFolderData* data = Find(mSortedTable[mSizeCheckCursor]);
  try {
    if (data != nullptr) data->PreCheckPendingFiles();
  } catch (const GException& exception) {
    LogException(exception, "GQXEHotFolders::Receive");
  }
  // Moves on after an exception too, unlike the cursor in CheckNextHotFolder, so a hot folder that
  // keeps failing does not hold up the others.
  ++mSizeCheckCursor;
}
