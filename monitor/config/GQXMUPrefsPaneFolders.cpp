/*
 * Lets the user set three folders of the server by typing a path, browsing or taking a default.
 * Typed and browsed paths go through SetFolder, which creates a missing folder, checks the place
 * and then stores the path in the preferences tool. A default goes to Store directly. Update shows
 * the tool's paths, and Refresh reuses it for a single row, which also puts back the stored path
 * after a refused entry.
 */
#include "monitor/config/GQXMUPrefsPaneFolders.h"

#include "base/error/GException.h"
#include "base/file/GAccessRights.h"
#include "base/file/GFileSystem.h"
#include "base/file/GSpecialFolders.h"
#include "base/file/GVolume.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "common/init/GQXCCommonLayer.h"
#include "gui/control/NimUIPaneLabelledGroup.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "monitor/config/GQXMUConfigHelpers.h"
#include "monitor/config/GQXMUConfigStringTableInit.h"
#include "monitor/config/GauLimiterLayout.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/widgets/GauAlerts.h"
#include "monitor/widgets/GauFilePanels.h"
#include "monitor/widgets/GauSecureButton.h"
#include "monitor/widgets/GauSecureTextField.h"
#include "sysframework/core/NimSysFourCharCode.h"

namespace {
using NimSys::FourCharCode;

// The three tables are indexed by row: temporary, quarantine, log. Update and Refresh find a row's
// event through kEvents, so the order must match the row values.
constexpr int32_t kLabels[] = {41003100, 41003101, 41003102};
constexpr int32_t kHelp[] = {41003609, 41003610, 41003611};
constexpr int kEvents[] = {GQXMTPrefsMgrTool::eTempProcessingFolder, GQXMTPrefsMgrTool::eQuarantineBaseFolder,
                           GQXMTPrefsMgrTool::eLogFolder};
constexpr int32_t kTitle = 41003106;

void ShowFolderAlert(int32_t text) {
  GauShowAlert(GQXMUText(kTitle), GQXMUText(text), 2, GQXMUText(11), std::u16string(), std::u16string(),
               std::u16string());
}
}  // namespace

GQXMUPrefsPaneFolders::GQXMUPrefsPaneFolders(const std::u16string& title, NimUIPane* parent, uint32_t id,
                                             const NimUIDescriptionEntry* description)
    : GQXMUPrefsPane(title, parent, id, description) {
  auto* group = new NimUIPaneLabelledGroup(this, 0, title);
  NimUIBoxLayout* column = GQXMUMakeColumn(5, 5);
  for (int32_t row = 0; row < eRowCount; ++row) {
    auto* label = new NimUIPaneStaticText(group, 0, GQXMUText(kLabels[row]), 0);
    mFields[row] = new GauSecureTextField(group, 0, false);
    mDefault[row] = new GauSecureButton(group, 0, GQXMUText(41003103));
    mBrowse[row] = new GauSecureButton(group, 0, GQXMUText(20));
    column->AddPane(label, 0, 0, 1);
    // A long path scrolls in its field rather than widening the page past its Browse button.
    column->AddLayout(new GauLimiterLayout(mFields[row], 0, 1), 0);
    NimUIBoxLayout* buttons = GQXMUMakeRow();
    buttons->AddPane(mDefault[row], 0, 0, 1);
    GQXMUAddStretch(buttons);
    buttons->AddPane(mBrowse[row], 0, 0, 1);
    column->AddLayout(buttons, 0);
    Listen(mFields[row], kHelp[row]);
    Listen(mDefault[row], kHelp[row]);
    Listen(mBrowse[row], kHelp[row]);
  }
  GQXMUAddStretch(column);
  group->SetLayout(column);
  Fill(group);
}

GQXMUPrefsPaneFolders::~GQXMUPrefsPaneFolders() = default;

GPathName GQXMUPrefsPaneFolders::DefaultFolder(int32_t row) {
  switch (row) {
    case eTemporary: {
      GPathName temporary;
      GGetTempFolder(temporary);
      // The default is a subfolder of the temporary folder, so the server's files do not lie
      // directly among those of other programs.
      return GPathName(temporary, GString("QuarrixServerFolder"));
    }
    case eQuarantine:
      return GGetSpecialFolderPath(kQXCFolderQuarantined);
    default:
      return GGetSpecialFolderPath(kQXCFolderLogFolder);
  }
}

void GQXMUPrefsPaneFolders::Store(const GPathName& path, int32_t row) {
  GQXMTPrefsMgrTool* tool = Tool();
  // Without a tool nothing is stored, and Refresh does nothing either, because PrefsTool turns
  // down a null subject.
  if (tool == nullptr) return;
  if (row == eTemporary) {
    tool->SetTempProcessingFolder(path);
  } else if (row == eQuarantine) {
    tool->SetQuarantineBaseFolder(path);
  } else {
    tool->SetLogFolder(path);
  }
}

// Calls Update as if the tool had reported a change of this row, so the field shows the stored
// path again. This is needed after a refusal, where the tool has not changed and the field still
// holds the refused text.
void GQXMUPrefsPaneFolders::Refresh(int32_t row) { Update(Tool(), kEvents[row]); }

// Does not pass through SetFolder, so the default folder is neither created nor checked at this
// point.
void GQXMUPrefsPaneFolders::UseDefault(int32_t row) { Store(DefaultFolder(row), row); }

void GQXMUPrefsPaneFolders::SetFolder(const GPathName& path, int32_t row) {
  // The folder must exist before the drive and write checks below look at it, so a missing one is
  // created first.
  if (!GFolderExists(path)) {
    bool created = false;
    // A relative path is not created, since it would depend on the current directory; it ends in
    // the alert below.
    if (path.IsAbsolute()) {
      try {
        GCreateFolder(path);
        // Looks again instead of relying on the call's return, so the path goes on only if the
        // folder is really there. An exception counts as the same failure.
        created = GFolderExists(path);
      } catch (GException&) {
        created = false;
      }
    }
    if (!created) {
      ShowFolderAlert(41003107);
      Refresh(row);
      return;
    }
  }
  // The temporary files must stay on this machine: network and removable volumes are refused. A
  // memory file system (tmpfs, where many systems keep /tmp) is local and is taken like a disk.
  const int drive = row == eTemporary ? GGetDriveType(path, true) : kDriveFixed;
  // Quarantine and log rows were given kDriveFixed above without being looked up, so they pass
  // here wherever they lie.
  if (drive != kDriveFixed && drive != kDriveRAMDisk) {
    const int32_t answer = GauShowAlert(GQXMUText(kTitle), GQXMUText(41003104), 2, GQXMUText(11), GQXMUText(41003103),
                                        GQXMUText(41003108), std::u16string());
    // The second button carries the text of the page's default button and the third keeps the
    // path. Any other answer stores nothing, and the Refresh below brings back the previous
    // folder.
    if (answer == 2) {
      UseDefault(row);
    } else if (answer == 3) {
      // Kept as typed, so that the user can correct it in the field.
      Store(path, row);
    }
    Refresh(row);
    return;
  }
  // Reached by paths that exist and passed the drive check; a path kept through the third button
  // has returned before this.
  if (!GIsWritable(path)) {
    ShowFolderAlert(41003105);
    Refresh(row);
    return;
  }
  Store(path, row);
  Refresh(row);
}

void GQXMUPrefsPaneFolders::Update(GSubject* subject, int event) {
  GQXMTPrefsMgrTool* tool = PrefsTool(subject);
  if (tool == nullptr) return;
  // The general event fills the three fields in one call; any other event touches at most the
  // field it belongs to.
  const bool all = event == GQXMTPrefsMgrTool::eAll;
  if (all || event == kEvents[eTemporary])
    mFields[eTemporary]->SetText(GQXMUNativeText(tool->GetTempProcessingFolder()));
  if (all || event == kEvents[eQuarantine])
    mFields[eQuarantine]->SetText(GQXMUNativeText(tool->GetQuarantineBaseFolder()));
  if (all || event == kEvents[eLog]) mFields[eLog]->SetText(GQXMUNativeText(tool->GetLogFolder()));
}

bool GQXMUPrefsPaneFolders::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                            NimSys::BroadcastParameter* parameter) {
  NimUIPane* pane = NimUIPane::AsPane(sender);
  for (int32_t row = 0; row < eRowCount; ++row) {
    if (message == FourCharCode("phit") && pane == mBrowse[row]) {
      GPathName chosen;
      // The row changes only if the chooser returns true; the chosen folder then meets the same
      // checks as a typed one.
      if (GauChooseFolder(chosen, std::u16string())) SetFolder(chosen, row);
    } else if (message == FourCharCode("phit") && pane == mDefault[row]) {
      UseDefault(row);
    } else if (message == FourCharCode("pvlu") && pane == mFields[row]) {
      // The text is turned into a path first; Update makes the reverse conversion with
      // GQXMUNativeText.
      SetFolder(GQXMUPathOfText(mFields[row]->GetText()), row);
    }
  }
  return GQXMUPrefsPane::ListenToMessage(sender, message, parameter);
}
