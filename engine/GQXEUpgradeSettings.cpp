/*
 * Translates values of the old files into the shape of the current settings, for the readers of
 * the different versions. One part spreads a few old values over the many fields of a hot folder
 * definition, one settles which colour profile an old key stands for, and one writes the monitor's
 * old options to a preference file of their own. The functions keep no state between calls;
 * results go to the object, path or file at hand.
 */
#include "engine/GQXEUpgradeSettings.h"

#include <string>

#include "base/container/GTable.h"
#include "base/encoding/GEncoding.h"
#include "base/file/GSpecialFolders.h"
#include "base/prefs/GPrefsFile.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/string/GUTF8String.h"
#include "base/text/GTextEscaping.h"
#include "common/hotfolder/GQXCDataBasic.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "common/init/GQXCCommonLayer.h"
#include "common/settings/GQXCPreferences.h"
#include "engine/GQXEGlobals.h"
#include "engine/GQXEOldPrefsFile.h"

namespace {

constexpr int kResourcesFolder = 11;
constexpr const char* kMonitorGroup = "Quarrix Server Monitor Local Prefs";

// A flag of 1 leaves the key out of the file altogether, so a reader can still tell "not set" from
// "false".
void WriteFlag(GPrefsFile& file, const char* key, int32_t flag) {
  if (flag == 1) return;
  file.SetValue(GBuffer(kMonitorGroup), GBuffer(key), GString(flag == 0 ? "false" : "true"));
}

// An empty list is left out too, rather than written as a table without rows.
void WriteList(GPrefsFile& file, const char* key, const GTable<GPathName>& paths) {
  if (paths.IsEmpty()) return;
  file.SetValue(GBuffer(kMonitorGroup), GBuffer(key), GQXEPathTableText(paths));
}

}  // namespace

// All seven switches are written, also when false, so nothing set earlier in the definition
// survives. With success and error true and warning false, five of them are on, and those for
// warnings and non-critical failures are off.
void SetFolderBehaviourFlags(bool success, bool warning, bool error, const GString& name, const GString& address,
                             GQXCDataBasic& definition) {
  definition.SetDocumentIsSuccessfullyProcessed(success);
  definition.SetDocumentGeneratedFixes(success);
  definition.SetDocumentGeneratedWarning(warning);
  definition.SetDocumentGeneratedNonCritFail(warning);
  definition.SetDocumentGeneratedError(error);
  definition.SetDocumentGeneratedCritFail(error);
  definition.SetDocumentWasNonPDF(error);
  definition.SetNotificationEmailName(name);
  definition.SetNotificationEmailAddress(address);
}

// Spreads twelve old folders over the definition's numbered slots. Slots 0 to 2 take the success
// set, and 3 to 5 and again 6 to 8 the error set. Slot 15 is not written; for non-PDF files the
// old set has only a log and an original folder, which go to 16 and 17.
void SetUpgradedFolderPaths(const GPathName (&oldFolders)[12], int32_t warningMode, GQXCDataExtended& definition) {
  for (int i = 0; i < 3; ++i) {
    definition.SetFolderPath(i, oldFolders[i]);
    definition.SetFolderPath(3 + i, oldFolders[3 + i]);
    definition.SetFolderPath(6 + i, oldFolders[3 + i]);
  }
  definition.SetFolderPath(16, oldFolders[9]);
  definition.SetFolderPath(17, oldFolders[10]);
  definition.SetInputFolderPath(oldFolders[11]);
  definition.SetWarningFixFoldersBehavior(0);
  if (warningMode == 1 || warningMode == 2) definition.SetWarningFixFoldersBehavior(1);
  // The start of the chosen set within oldFolders. Mode 2 gives 6, so slots 12, 13 and 14 take old
  // folders 6, 7 and 8, as do 9 to 11 and 18 to 20.
  const int source = warningMode == 1 ? 3 : warningMode == 2 ? 6 : 0;
  for (int i = 0; i < 3; ++i) {
    definition.SetFolderPath(12 + i, oldFolders[source + i]);
    definition.SetFolderPath(9 + i, oldFolders[source + i]);
    definition.SetFolderPath(18 + i, oldFolders[source + i]);
  }
}

void ResolveDefaultCMYKProfile(const GString& stored, GQXEProfileGetter getter, int32_t dataType, GPathName& outPath) {
  GPathName path;
  if (stored.IsEmpty()) {
    // Without preferences the path stays as constructed, with no profile in it.
    if (const GQXCPreferences* preferences = GetPreferences()) path = (preferences->*getter)(dataType);
  } else {
    path = GPathName(stored);
  }
  const std::string leaf = GUTF8String(path.GetLeafName());
  // Searching backwards from position 0 can only match at the start, so this is a prefix test. It
  // applies to a path from the preferences as well as to a stored one. Only the folder changes:
  // the file name is kept, and whether the file exists in the new place is not checked.
  if (leaf.rfind("Generic Corvane", 0) == 0 && GUTF8String(path.GetParent().GetLeafName()) == "ICC") {
    GPathName moved(GGetSpecialFolderPath(kResourcesFolder), GString("ICC"));
    moved.AppendString(path.GetLeafName());
    path = moved;
  }
  outPath = path;
}

// The value is read as text because the other overload decides on emptiness before it makes a
// path.
void ResolveDefaultCMYKProfile(const GQXEOldPrefsFile& file, const char* group, const char* key,
                               GQXEProfileGetter getter, int32_t dataType, GPathName& outPath) {
  ResolveDefaultCMYKProfile(file.Text(group, key), getter, dataType, outPath);
}

void WriteOldServerSettings(int32_t showLocalProfiles, int32_t showAdditionalProfiles, int32_t showLocalActions,
                            int32_t showAdditionalActions, const GTable<GPathName>& profileFolders,
                            const GTable<GPathName>& actionFolders) {
  GPrefsFile file(GPathName(GGetSpecialFolderPath(kQXCFolderServer), GString("QuarrixServerConverted.sprefs")),
                  GEncoding::GetUnicode());
  WriteFlag(file, "Show Local Profile DB", showLocalProfiles);
  WriteFlag(file, "Show Additional Profile DBs", showAdditionalProfiles);
  WriteList(file, "List of Additional Profile DBs", profileFolders);
  WriteFlag(file, "Show Local AL DB", showLocalActions);
  WriteFlag(file, "Show Additional AL DBs", showAdditionalActions);
  WriteList(file, "List of Additional AL DBs", actionFolders);
  // The monitor looks for the file, so it is written even when it holds nothing.
  file.SetModified(true);
  file.Save();
}

GString GQXEPathTableText(const GTable<GPathName>& paths) {
  // The library's own line end, so the block reads back from the preference file as written.
  GString lineEnd = GGetLineEnd();
  // Without a line end the marker lines and the paths would run together into one line.
  if (lineEnd.IsEmpty()) lineEnd = GString("\n");
  GString text("#BEGINTABLE");
  text += lineEnd;
  for (const GPathName& path : paths) {
    // The quoting changes its argument, so it works on a copy of the path's text.
    GString quoted(path.GetInternalString());
    GQuoteString(quoted);
    text += quoted;
    text += lineEnd;
  }
  // No line end follows the closing marker. Two paths thus give four lines, the last one
  // unterminated.
  text += GString("#ENDTABLE");
  return text;
}
