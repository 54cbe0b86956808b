/*
 * Shows the prefs tool's font folders as rows of a one-column grid, with buttons to add and remove
 * folders. The constructor builds the controls and registers them with Listen; clicks then reach
 * ListenToMessage, which passes the change to the tool and leaves the grid alone. The grid's
 * content comes from Update, which reads the whole list again on eAll or eFontFolders. The tool
 * therefore holds the list and the grid is just a copy of it.
 */
#include "monitor/config/GQXMUPrefsPaneFonts.h"

#include <vector>

#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "gui/control/NimUIPaneLabelledGroup.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "monitor/config/GQXMUConfigHelpers.h"
#include "monitor/config/GQXMUConfigStringTableInit.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/widgets/GauFilePanels.h"
#include "monitor/widgets/GauSecureButton.h"
#include "monitor/widgets/GauSecureTextGrid.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

GQXMUPrefsPaneFonts::GQXMUPrefsPaneFonts(const std::u16string& title, NimUIPane* parent, uint32_t id,
                                         const NimUIDescriptionEntry* description)
    : GQXMUPrefsPane(title, parent, id, description) {
  auto* group = new NimUIPaneLabelledGroup(this, 0, GQXMUText(41003225));
  mGrid = new GauSecureTextGrid(group, 0, 1, false, nullptr, 2);
  auto* empty = new NimUIPaneStaticText(group, 0, std::u16string(), 0);
  mAdd = new GauSecureButton(group, 0, GQXMUText(41001303));
  mRemove = new GauSecureButton(group, 0, GQXMUText(41001304));
  NimUIBoxLayout* column = GQXMUMakeColumn(5, 5);
  column->AddPane(mGrid, 1, 0, 0);
  NimUIBoxLayout* row = GQXMUMakeRow();
  row->AddPane(empty, 1, 0, 1);
  row->AddPane(mAdd, 0, 0, 1);
  row->AddPane(mRemove, 0, 0, 1);
  column->AddLayout(row, 0);
  group->SetLayout(column);
  Fill(group);
  Listen(mGrid, 41003623);
  Listen(mAdd, 41003624);
  Listen(mRemove, 41003625);
}

GQXMUPrefsPaneFonts::~GQXMUPrefsPaneFonts() = default;

void GQXMUPrefsPaneFonts::Update(GSubject* subject, int event) {
  GQXMTPrefsMgrTool* tool = PrefsTool(subject);
  if (tool == nullptr || (event != GQXMTPrefsMgrTool::eAll && event != GQXMTPrefsMgrTool::eFontFolders)) return;
  GTable<GString> names;
  tool->GetFontFolderNames(names);
  mGrid->BeginUpdate();
  // The row count comes first so that each row exists before its text is set; an empty list leaves
  // a grid without rows.
  mGrid->SetRowCount(names.Count());
  for (int i = 0; i < names.Count(); ++i) mGrid->SetCellText(GStringToWString(names[i]), i, 0);
  mGrid->EndUpdate();
}

bool GQXMUPrefsPaneFonts::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                          NimSys::BroadcastParameter* parameter) {
  GQXMTPrefsMgrTool* tool = Tool();
  NimUIPane* pane = NimUIPane::AsPane(sender);
  if (tool != nullptr && message == FourCharCode("phit")) {
    if (pane == mAdd) {
      GPathName chosen;
      if (GauChooseFolder(chosen, GQXMUText(41001307))) tool->AddFontFolder(chosen);
    } else if (pane == mRemove) {
      GTable<int> selection;
      // Row i was filled from names[i], so row numbers serve as the tool's list positions. Sorting
      // or filtering the grid would make this remove the wrong folders.
      for (int32_t row : mGrid->GetSelectedRows()) selection.Append(row);
      tool->RemoveFontFolders(selection);
    }
  }
  // The base class gets each message too, whether or not it was handled above.
  return GQXMUPrefsPane::ListenToMessage(sender, message, parameter);
}
