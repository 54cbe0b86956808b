/*
 * Reads hot folders from a version 3 system file, where numbers serve as keys. Count tells how
 * many there are, and Read fills one definition from that folder's block of keys, in which each
 * hundred covers one subject, such as folders from 400 and colours from 600. Old codes are
 * range-checked or mapped here, while the shared functions of the upgrade settings spread folders,
 * profiles and notification flags over the newer, finer fields.
 */
#include "engine/GQXEV3HotFolders.h"

#include "base/container/GTable.h"
#include "base/file/GSpecialFolders.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "common/log/GQXCLogSupport.h"
#include "engine/GQXEUpgradeLibrary.h"
#include "engine/GQXEUpgradeSettings.h"

GQXEV3HotFolders::GQXEV3HotFolders(const GPathName& systemFile, const GPathName& userFile)
    : GQXEOldHotFolders(systemFile, userFile, "Converted") {}

int32_t GQXEV3HotFolders::Count() const { return mSystem.Count(kGroup, 1); }

void GQXEV3HotFolders::Read(int32_t index, GQXCDataExtended& d) {
  // The index counts from 0 but the blocks from 1: index 0 reads from key 10000, and the priority
  // of index 2 is under 30002.
  const int k = (index + 1) * 10000;
  d.SetName(mSystem.Text(kGroup, k));
  d.SetDescription(mSystem.Text(kGroup, k + 1));
  const int32_t priority = mSystem.Integer(kGroup, k + 2);
  if (priority < 0 || priority > 2)
    GQXCLogSupport::LogIllegalValue("GQXEV3HotFolders::LoadPriority", "thePriority", priority);
  // The codes 0, 1 and 2 become 0, 50 and 100. An illegal code has been logged above and ends up
  // as 0.
  d.SetPriority(priority == 1 ? 50 : priority == 2 ? 100 : 0);
  d.SetActive(mSystem.Integer(kGroup, k + 3) != 0);

  if (mSystem.Integer(kGroup, k + 100) != 0) {
    GPathName profile = mSystem.Path(kGroup, k + 101);
    PdfLibGetConvertedProfileFromOldDB(1, mSystem.Integer(kGroup, k + 102), profile);
    d.SetPdfProfile(profile);
  }
  GTable<GPathName> actionLists;
  const int32_t actionCount = mSystem.Count(kGroup, k + 200);
  for (int32_t i = 0; i < actionCount; ++i) {
    // List i has its path at 201 + i and the number that goes with it at 301 + i, so the two
    // ranges stay apart for up to 100 lists.
    GPathName list = mSystem.Path(kGroup, k + 201 + i);
    PdfLibGetConvertedProfileFromOldDB(3, mSystem.Integer(kGroup, k + 301 + i), list);
    actionLists.Append(list);
  }
  d.SetActionLists(actionLists);

  GPathName folders[12];
  // Puts the old keys into the order SetUpgradedFolderPaths expects. The old files store the log
  // before the output, hence 402 before 401. Key 407 is missing here because it holds the warning
  // mode, read below.
  const int oldKeys[12] = {402, 401, 403, 405, 404, 406, 409, 408, 410, 411, 412, 400};
  for (int i = 0; i < 12; ++i) folders[i] = mSystem.Path(kGroup, k + oldKeys[i]);
  SetUpgradedFolderPaths(folders, mSystem.Integer(kGroup, k + 407), d);

  GTable<GPathName> fonts;
  const int32_t fontCount = mSystem.Count(kGroup, k + 500);
  for (int32_t i = 0; i < fontCount; ++i) fonts.Append(mSystem.Path(kGroup, k + 501 + i));
  d.SetFontFolderPaths(fonts);

  d.SetOverrideGeneralColorSettings(mSystem.Integer(kGroup, k + 600) != 0);
  d.SetColorManagementObjectType(kAllObjectsSame);
  const bool enabled = mSystem.Integer(kGroup, k + 601) == 2;
  GPathName profiles[8];
  // The fallback for an empty value is the preferences' profile for images, and the result then
  // serves both kinds of objects.
  for (int i = 0; i < 8; ++i)
    ResolveDefaultCMYKProfile(mSystem.Text(kGroup, k + 602 + i), kProfiles[i].mDefault, kImageObjects, profiles[i]);
  bool same = true;
  // Compares entries 0 and 1, 2 and 3, and so on, after the fallback is applied; one differing
  // pair makes the result false. kProfiles must therefore keep the two profiles of a pair side by
  // side.
  for (int i = 0; i < 8; i += 2) same = same && profiles[i] == profiles[i + 1];
  const int32_t kinds[2] = {kImageObjects, kOtherObjects};
  // Version 3 has one set of colour settings, so both kinds get the same values, in line with the
  // object type set above.
  for (const int32_t kind : kinds) {
    d.SetColorManagementEnabled(enabled, kind);
    d.SetColorManagementRenderingIntent(90000, kind);
    // Runs over the whole table, whereas the profiles were resolved for eight entries; the table
    // and the array must keep the same length.
    for (size_t i = 0; i < sizeof kProfiles / sizeof kProfiles[0]; ++i) {
      const auto set = kProfiles[i].mSet;
      (d.*set)(profiles[i], kind);
    }
    d.SetColorManagementSameAsSource(same, kind);
  }

  int32_t vouched = mSystem.Integer(kGroup, k + 700);
  if (vouched < 0 || vouched > 2) {
    GQXCLogSupport::LogIllegalValue("GQXEV3HotFolders::LoadVouchedPDFSettings", "theVouchedPDFSettings", vouched);
    // Replaced only after logging, so that the log shows the value found.
    vouched = 0;
  }
  d.SetVouchedPDFSettings(vouched);
  d.SetChangePdfProfileToHotFolderPdfProfile(mSystem.Integer(kGroup, k + 701) != 0);
  d.SetSessionComment(mSystem.Text(kGroup, k + 702));
  d.SetAllowRollbackToPreviousSession(mSystem.Integer(kGroup, k + 703) != 0);

  const int32_t flags = mSystem.Integer(kGroup, k + 802);
  // Bits 1, 2 and 4 are success, warning and error; a value of 5 means success and error. The name
  // is under 801 and the address under 800.
  SetFolderBehaviourFlags((flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0, mSystem.Text(kGroup, k + 801),
                          mSystem.Text(kGroup, k + 800), d);

  // This reader takes no report layout from the old file; each folder gets the default one from
  // the resources.
  GPathName layout(GGetSpecialFolderPath(kResourcesFolder), GString("Report Templates"));
  layout.AppendString(GString("Default"));
  layout.AppendString(GString("ServerReportDefault.prefs"));
  d.SetPdfReportLayoutPath(layout);
}
