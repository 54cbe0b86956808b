/*
 * Names, finds and opens the help documents, which lie in a "Help" folder next to the application.
 * A caller makes the file name for the current language with GQXMUHelpFileName and passes it to
 * GQXMUOpenHelpDocument, which tells the user when the file is missing or cannot be opened.
 */
#include "monitor/shell/GQXMUHelpDocuments.h"

#include <string>

#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/file/GFileSystem.h"
#include "base/file/GSpecialFolders.h"
#include "base/locale/GLocalization.h"
#include "base/path/GPathName.h"
#include "base/process/GProcess.h"
#include "base/string/GString.h"
#include "monitor/shell/GQXMUHelpStringTableInit.h"
#include "monitor/widgets/GauAlerts.h"
#include "monitor/widgets/GauWidgetHelpers.h"

namespace {
constexpr int kApplicationPath = -5;
constexpr int32_t kOKText = 11;
constexpr int32_t kErrorTitle = 41007950;
constexpr int32_t kMissingText = 41007951;
constexpr int32_t kCannotOpenText = 41007952;
constexpr int32_t kErrorIcon = 1;

// Only the first %1 is replaced; a text without one comes back unchanged.
std::u16string WithName(int32_t textID, const GString& fileName) {
  std::u16string text = GauLocalizedString(textID);
  const size_t at = text.find(u"%1");
  if (at != std::u16string::npos) text.replace(at, 2, GStringToWString(fileName));
  return text;
}

void ShowOneButtonAlert(int32_t titleID, const std::u16string& message) {
  GauShowAlert(GauLocalizedString(titleID), message, kErrorIcon, GauLocalizedString(kOKText), std::u16string(),
               std::u16string(), std::u16string());
}
}  // namespace

// The pattern "Guide_%1.pdf" with the language code "de" gives "Guide_de.pdf".
GString GQXMUHelpFileName(const char* pattern) {
  GString language;
  GGetCurrentLanguageCode(language);
  std::u16string name = GStringToWString(GString(pattern));
  const size_t at = name.find(u"%1");
  if (at != std::u16string::npos) name.replace(at, 2, GStringToWString(language));
  return WStringToGString(name);
}

GPathName GQXMUHelpFilePath(const GString& fileName) {
  const GPathName folder(GGetSpecialFolderPath(kApplicationPath).GetParent(), GString("Help"));
  return GPathName(folder, fileName);
}

bool GQXMUOpenHelpDocument(const GString& fileName, int32_t missingTitleID) {
  // Comes before either alert can look up its text.
  GQXMURegisterHelpTexts();
  const GPathName path = GQXMUHelpFilePath(fileName);
  if (!GFileExists(path)) {
    // The caller chooses the title for a missing file; a failure to open uses the general error
    // title.
    ShowOneButtonAlert(missingTitleID, WithName(kMissingText, fileName));
    return false;
  }
  try {
    GOpenDocument(path);
    return true;
  } catch (const GException& exception) {
    // The cause goes to the debug stream only when that is active; the alert below is shown either
    // way.
    GQXCDebugStream& debug = GQXCDebugStream::Get();
    if (debug.IsActive())
      debug << "Error opening PDF document - do you have a PDF viewer installed? " << exception << "\n";
  }
  ShowOneButtonAlert(kErrorTitle, WithName(kCannotOpenText, fileName));
  return false;
}
