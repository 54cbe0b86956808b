/*
 * Reads hot folders from a version 4 system file, where keys are names behind the folder's number
 * and choices are spelled out as words. Read builds each key through a few small lambdas, turns
 * the words into the codes of the current definition and passes folders, profiles and flags
 * through the same shared functions as the version 3 reader. Unlike there, images and other
 * objects have colour settings of their own. A word that is not recognised falls back to a fixed
 * choice without a log entry.
 */
#include "engine/GQXEV4HotFolders.h"

#include <string>

#include "base/container/GTable.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "engine/GQXEUpgradePrefsBase.h"
#include "engine/GQXEUpgradeSettings.h"

GQXEV4HotFolders::GQXEV4HotFolders(const GPathName& systemFile, const GPathName& userFile)
    : GQXEOldHotFolders(systemFile, userFile, "Converted4") {}

int32_t GQXEV4HotFolders::Count() const { return mSystem.Count(kGroup, "HotFolderCount"); }

void GQXEV4HotFolders::Read(int32_t index, GQXCDataExtended& d) {
  // The number is used as it is, from 0, so the first folder's name is under "0_HotFolderName".
  const std::string p = std::to_string(index) + "_";
  // The lambdas hold p by reference and must not outlive this call. The key is a temporary string,
  // so its c_str() is good only within the full expression that uses it, as in the lambdas below.
  auto key = [&p](const char* name) { return p + name; };
  auto has = [&](const char* name) { return mSystem.Contains(kGroup, key(name).c_str()); };
  auto text = [&](const char* name) { return mSystem.Text(kGroup, key(name).c_str()); };
  auto path = [&](const char* name) { return mSystem.Path(kGroup, key(name).c_str()); };
  auto flag = [&](const char* name) { return mSystem.Flag(kGroup, key(name).c_str()); };
  auto integer = [&](const char* name) { return mSystem.Integer(kGroup, key(name).c_str()); };
  auto count = [&](const char* name) { return mSystem.Count(kGroup, key(name).c_str()); };

  const GString priority = text("HotFolderPriority");
  // Anything but "High" and "Low" counts as the middle value 50, whereas an illegal version 3
  // priority ends as 0.
  d.SetPriority(priority == GString("High") ? 100 : priority == GString("Low") ? 0 : 50);
  d.SetName(text("HotFolderName"));
  d.SetDescription(text("HotFolderDescription"));
  d.SetActive(flag("HotFolderActive"));
  // The path counts only when the flag says so; otherwise the definition keeps the profile it came
  // with.
  if (flag("PdfProfileSet")) d.SetPdfProfile(path("PdfProfilePath"));

  GTable<GPathName> actionLists;
  const int32_t actionCount = count("ActionListCount");
  // The lambda adds the folder's prefix, so list 1 of folder 0 is under "0_ActionListPath_1".
  for (int32_t i = 0; i < actionCount; ++i) actionLists.Append(path(("ActionListPath_" + std::to_string(i)).c_str()));
  d.SetActionLists(actionLists);

  // The order is that of SetUpgradedFolderPaths, three sets of output, log and original, then the
  // two non-PDF folders and the input folder. Moving a name would send a folder to the wrong slot.
  const char* const names[12] = {"SuccessOutputFolderPath", "SuccessLogFolderPath",     "SuccessOriginalFolderPath",
                                 "FailureOutputFolderPath", "FailureLogFolderPath",     "FailureOriginalFolderPath",
                                 "WarningOutputFolderPath", "WarningLogFolderPath",     "WarningOriginalFolderPath",
                                 "NonPDFLogFolderPath",     "NonPDFOriginalFolderPath", "InputFolderPath"};
  GPathName folders[12];
  for (int i = 0; i < 12; ++i) folders[i] = path(names[i]);
  const GString behaviour = text("WarningFoldersBehavior");
  // "UseFailure" becomes mode 1, which reuses the error set, and "UseCustom" mode 2, which takes
  // the warning folders at places 6 to 8. Any other text gives mode 0 and the success set.
  SetUpgradedFolderPaths(folders,
                         behaviour == GString("UseFailure")  ? 1
                         : behaviour == GString("UseCustom") ? 2
                                                             : 0,
                         d);

  GTable<GPathName> fonts;
  const int32_t fontCount = count("FontFolderCount");
  for (int32_t i = 0; i < fontCount; ++i) fonts.Append(path(("FontFolderPath_" + std::to_string(i)).c_str()));
  d.SetFontFolderPaths(fonts);

  d.SetOverrideGeneralColorSettings(flag("OverrideGeneralColorSettings"));
  d.SetColorManagementObjectType(text("CMObjectType") == GString("ImageOtherObjects") ? kImageOtherObjects
                                                                                      : kAllObjectsSame);
  // Both kinds are filled whatever the object type is. The prefixes add up, so the first folder's
  // image switch is under "0_Image_Enabled".
  for (const auto& kind : kUpgradeObjectKinds) {
    const std::string prefix(kind.mPrefix);
    d.SetColorManagementEnabled(flag((prefix + "Enabled").c_str()), kind.mKind);
    d.SetColorManagementSameAsSource(flag((prefix + "SameAsSource").c_str()), kind.mKind);
    d.SetColorManagementRenderingIntent(GQXEOldRenderingIntent(text((prefix + "RenderingIntent").c_str())), kind.mKind);
    for (const Profile& profile : kProfiles) {
      GPathName resolved;
      // An empty value falls back to the preferences' profile for this same kind, not to the image
      // profile for both.
      ResolveDefaultCMYKProfile(text((prefix + profile.mName).c_str()), profile.mDefault, kind.mKind, resolved);
      (d.*profile.mSet)(resolved, kind.mKind);
    }
  }

  const GString vouched = text("VouchedPDFSettings");
  // The words become the numbers 0 to 2 that version 3 stored directly; an unknown word gives 0.
  d.SetVouchedPDFSettings(vouched == GString("MakeDocumentUnvouched") ? 2
                          : vouched == GString("MakeDocumentVouched") ? 1
                                                                      : 0);
  d.SetChangePdfProfileToHotFolderPdfProfile(flag("ChangePdfProfileToHotFolderPdfProfile"));
  d.SetAllowRollbackToPreviousSession(flag("AllowRollbackToPreviousSession"));
  d.SetSessionComment(text("SessionComment"));
  SetFolderBehaviourFlags(flag("DocumentIsSuccessfullyProcessed"), flag("DocumentGeneratedWarning"),
                          flag("DocumentGeneratedError"), text("NotificationEmailName"),
                          text("NotificationEmailAddress"), d);
  // Without the key the definition keeps its own format, which a plain read could overwrite.
  if (has("ReportOutputFormat")) d.SetReportOutputFormat(integer("ReportOutputFormat"));
  d.SetPdfReportLayoutPath(RelocatedLayout(path("PdfReportLayoutLocation")));
}
