/*
 * Queues work for the engine's main thread and judges whether a caller may use the paths that a
 * request names. The checks share one pattern: they clear both output strings, go through the
 * paths in order and stop at the first refusal with the path and the reason filled in. Where a
 * check needs the engine's current settings or hot folders, it copies them under the process
 * critical section and releases it before it asks the file system, so slow folders do not hold up
 * the engine.
 */
#include "engine/GQXEServedOperation.h"

#include "base/container/GTable.h"
#include "base/file/GFileSystem.h"
#include "base/file/GFolderBelow.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/thread/GCriticalSectionLock.h"
#include "common/hotfolder/FileUpdateData.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "common/settings/GQXCPreferences.h"
#include "engine/GQXEGlobals.h"
#include "engine/GQXEHotFolderData.h"
#include "engine/GQXEHotFolders.h"
#include "server/GQXCMainLoop.h"
#include "soap/convert/GQXCCallerPaths.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCCallerAccess.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCLogRequest.h"
#include "soap/frame/GQXCMethodRequestList.h"

// Takes over the request: it goes to the queue or is deleted here, so the caller must not use the
// pointer afterwards.
void GQXEEnqueue(GQXCMethodRequest* request) {
  if (GQXCActivationQueue* queue = GetActivationQueue())
    queue->Enqueue(request);
  else
    delete request;
}

void GQXEEnqueue(GQXCOwnedPtr request) {
  if (GQXCActivationQueue* queue = GetActivationQueue()) queue->Enqueue(request);
}

// The log line is appended ahead of the work, and both go in as a single queue entry, so no other
// request can come between them.
void GQXEEnqueueTraced(const char* trace, GQXCMethodRequest* work) {
  GQXCMethodRequestList* list = new GQXCMethodRequestList;
  GQXCLogRequest* line = new GQXCLogRequest;
  *line << trace << "\n";
  list->Append(line);
  list->Append(work);
  GQXEEnqueue(list);
}


bool GQXECallerMayUseFolders(const GQXCDataExtended& definition, std::string& outPath, std::string& outWhy) {
  outPath.clear();
  outWhy.clear();
  // The engine lists, reads and moves the files of the input folder away; it makes the other
  // folders when missing and writes into them.
  const struct {
    const GPathName& path;
    int rights;
  } folders[] = {
      {definition.GetInputFolderPath(), kGQXCRead | kGQXCWrite | kGQXCSearch | kGQXCTake},
      {definition.GetBaseFolderPath(), kGQXCWrite | kGQXCSearch | kGQXCMayBeMissing},
  };
  for (const auto& folder : folders) {
    // A folder that is not set is skipped rather than refused. For the others the rights check
    // itself supplies outWhy; only the path is added here.
    if (folder.path.IsEmpty() || GQXCCallerMayUse(folder.path, folder.rights, outWhy)) continue;
    const GBuffer bytes = folder.path.GetLongNativePath().ToUTF8();
    // CStr is not read for a buffer of length 0; the empty literal stands in for it.
    outPath.assign(bytes.Length() == 0 ? "" : bytes.CStr(), static_cast<size_t>(bytes.Length()));
    return false;
  }
  return GQXCCallerMayUseProcessFolders(definition, outPath, outWhy);
}

bool GQXECallerMayUsePreferenceFolders(const GQXCPreferences& preferences, std::string& outPath, std::string& outWhy) {
  outPath.clear();
  outWhy.clear();
  GPathName temp, quarantine, log;
  std::vector<GPathName> fonts;
  GQXCColorManagementSettings colour;
  {
    GCriticalSectionLock hold(GetProcessCriticalSection());
    // Without installed preferences the copies stay empty, so every folder named in the request
    // counts as changed and is judged.
    if (const GQXCPreferences* current = GetPreferences()) {
      temp = current->GetTempProcessingFolder();
      quarantine = current->GetQuarantineBaseFolder();
      log = current->GetLogFolder();
      for (const GPathName& font : current->GetFontFolders()) fonts.push_back(font);
      colour = current->GetColorManagementSettings();
    }
  }
  const int make = kGQXCWrite | kGQXCSearch | kGQXCMayBeMissing;
  const struct {
    const GPathName& path;
    const GPathName& kept;
  } folders[] = {
      {preferences.GetTempProcessingFolder(), temp},
      {preferences.GetQuarantineBaseFolder(), quarantine},
      {preferences.GetLogFolder(), log},
  };
  for (const auto& folder : folders) {
    // The comparison with the current value comes before the rights check. If a request changes
    // only the log folder, the temporary and quarantine folders equal their kept values and pass,
    // even if the caller has no rights there.
    if (folder.path.IsEmpty() || folder.path == folder.kept || GQXCCallerMayUse(folder.path, make, outWhy)) continue;
    const GBuffer bytes = folder.path.GetLongNativePath().ToUTF8();
    outPath.assign(bytes.Length() == 0 ? "" : bytes.CStr(), static_cast<size_t>(bytes.Length()));
    return false;
  }
  for (const GPathName& font : preferences.GetFontFolders()) {
    bool kept = false;
    // Each font folder is looked for in the whole current list, not at its own position, so
    // reordering or removing entries needs no rights. With A and B current and B and C requested,
    // only C is judged.
    for (const GPathName& old : fonts) kept = kept || old == font;
    if (kept || font.IsEmpty() || GQXCCallerMayUse(font, kGQXCRead | kGQXCSearch, outWhy)) continue;
    const GBuffer bytes = font.GetLongNativePath().ToUTF8();
    outPath.assign(bytes.Length() == 0 ? "" : bytes.CStr(), static_cast<size_t>(bytes.Length()));
    return false;
  }
  return GQXCCallerMayReadColorProfiles(preferences.GetColorManagementSettings(), &colour, outPath, outWhy);
}

namespace {

std::string Utf8Path(const GPathName& path) {
  const GBuffer bytes = path.GetLongNativePath().ToUTF8();
  return std::string(bytes.Length() == 0 ? "" : bytes.CStr(), static_cast<size_t>(bytes.Length()));
}

}  // namespace

bool GQXECallerMayReportFiles(const GTable<FileUpdateData>& updates, std::string& outPath, std::string& outWhy) {
  outPath.clear();
  outWhy.clear();
  // The server's own folder input monitor is never refused: a refused report would stay queued
  // there ahead of every later one. What it reports outside an input folder is dropped as it
  // arrives, and links below the input folder are refused when the file is processed.
  if (!GQXCCallerIsRestricted()) return true;
  GTable<GString> wanted;
  // The identifiers arrive as UTF-8 and are converted to GString, the form in which the hot
  // folders' ids are compared below.
  for (const FileUpdateData& update : updates) wanted.Append(GString::FromUTF8(update.mUID.CStr(), update.mUID.Length()));
  GTable<GQXCDataExtended> definitions;
  GTable<GString> ids;
  {
    // The lock covers only the copying. Afterwards the two tables are read as parallel ones: the
    // definition at an index belongs to the id at the same index.
    GCriticalSectionLock hold(GetProcessCriticalSection());
    GQXEHotFolders::GetHotFolderData(definitions, ids, &wanted);
  }
  for (const FileUpdateData& update : updates) {
    const GString id = GString::FromUTF8(update.mUID.CStr(), update.mUID.Length());
    int found = -1;
    for (int i = 0; i < ids.Count() && found < 0; ++i)
      if (ids[i] == id) found = i;
    if (found < 0) continue;
    const GPathName input = definitions[found].GetInputFolderPath();
    // Fills in both outputs and returns false, so that a loop can refuse a file with a single
    // return statement.
    auto outside = [&](const GPathName& file) {
      outPath = Utf8Path(file);
      outWhy = "it does not lie below the input folder " + Utf8Path(input) + " of its hot folder";
      return false;
    };
    // Deleted files are checked for their place only, as there is nothing left to open or take.
    // New files must also pass the link and rights checks below.
    for (const GPathName& file : update.mDeletedFiles)
      if (!GQXEHotFolderData::LiesBelowInputFolder(file, input)) return outside(file);
    for (const GPathName& file : update.mNewFiles) {
      if (!GQXEHotFolderData::LiesBelowInputFolder(file, input)) return outside(file);
      // Its folder is opened from the input folder without following a link, as it is when the
      // file is processed; a folder that is gone has nothing to take.
      const GFolderBelow folder = GFolderBelow::Under(input, file.GetParent(), false);
      // Only a stop at a link refuses the file here. If the folder could not be opened for another
      // reason, the rights check that follows decides.
      if (!folder.IsOpen() && folder.StoppedAtLink()) {
        outPath = Utf8Path(file);
        outWhy = Utf8Path(folder.StoppedAt()) + " on its path is a link or no folder, which is never followed";
        return false;
      }
      // This check fills in the path and the reason itself, so its refusal is passed on unchanged.
      if (!GQXCCallerMayTakeFile(file, outPath, outWhy)) return false;
    }
  }
  return true;
}
