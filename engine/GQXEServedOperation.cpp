#include "engine/GQXEServedOperation.h"

#include "base/file/GFileSystem.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/thread/GCriticalSectionLock.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "common/settings/GQXCPreferences.h"
#include "engine/GQXEGlobals.h"
#include "server/GQXCMainLoop.h"
#include "soap/convert/GQXCCallerPaths.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCCallerAccess.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCLogRequest.h"
#include "soap/frame/GQXCMethodRequestList.h"
#include "soap/frame/GQXCSoapText.h"

void GQXEEnqueue(GQXCMethodRequest* request) {
  if (GQXCActivationQueue* queue = GetActivationQueue())
    queue->Enqueue(request);
  else
    delete request;
}

void GQXEEnqueue(GQXCOwnedPtr request) {
  if (GQXCActivationQueue* queue = GetActivationQueue()) queue->Enqueue(request);
}

void GQXEEnqueueTraced(const char* trace, GQXCMethodRequest* work) {
  GQXCMethodRequestList* list = new GQXCMethodRequestList;
  GQXCLogRequest* line = new GQXCLogRequest;
  *line << trace << "\n";
  list->Append(line);
  list->Append(work);
  GQXEEnqueue(list);
}

bool GQXEDumpFolder(const std::string& path, GString& outFolder) {
  outFolder = GQXCSoapText::ToString(path);
  return !path.empty() && path[0] == '/' && IsExistingFolder(GPathName(outFolder));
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
    if (folder.path.IsEmpty() || GQXCCallerMayUse(folder.path, folder.rights, outWhy)) continue;
    const GBuffer bytes = folder.path.GetLongNativePath().ToUTF8();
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
  {
    GCriticalSectionLock hold(GetProcessCriticalSection());
    if (const GQXCPreferences* current = GetPreferences()) {
      temp = current->GetTempProcessingFolder();
      quarantine = current->GetQuarantineBaseFolder();
      log = current->GetLogFolder();
      for (const GPathName& font : current->GetFontFolders()) fonts.push_back(font);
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
    if (folder.path.IsEmpty() || folder.path == folder.kept || GQXCCallerMayUse(folder.path, make, outWhy)) continue;
    const GBuffer bytes = folder.path.GetLongNativePath().ToUTF8();
    outPath.assign(bytes.Length() == 0 ? "" : bytes.CStr(), static_cast<size_t>(bytes.Length()));
    return false;
  }
  for (const GPathName& font : preferences.GetFontFolders()) {
    bool kept = false;
    for (const GPathName& old : fonts) kept = kept || old == font;
    if (kept || font.IsEmpty() || GQXCCallerMayUse(font, kGQXCRead | kGQXCSearch, outWhy)) continue;
    const GBuffer bytes = font.GetLongNativePath().ToUTF8();
    outPath.assign(bytes.Length() == 0 ? "" : bytes.CStr(), static_cast<size_t>(bytes.Length()));
    return false;
  }
  return true;
}

int GQXETriState(int wire) { return wire == 0 ? 0 : wire == 2 ? 2 : 1; }

