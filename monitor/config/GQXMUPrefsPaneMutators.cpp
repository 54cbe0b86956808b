/*
 * Runs two like groups of controls, one for profile databases and one for action list databases,
 * from a single set of loops. The table kKinds supplies the texts and events of each group, and
 * the kind number picks both the table entry and the entry in mGroups. ListenToMessage sends
 * clicks to the prefs tool, and Update brings the tool's state back into the controls through
 * FillGrid and ApplyEnabling. A change of the grid's selection is the exception: it stays within
 * the page and just sets the enabling again.
 */
#include "monitor/config/GQXMUPrefsPaneMutators.h"

#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "gui/control/NimUIPaneLabelledGroup.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "monitor/config/GQXMUConfigHelpers.h"
#include "monitor/config/GQXMUConfigStringTableInit.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/widgets/GauFilePanels.h"
#include "monitor/widgets/GauSecureCheckBox.h"
#include "monitor/widgets/GauSecureImagePushButton.h"
#include "monitor/widgets/GauSecureTextGrid.h"
#include "sysframework/core/NimSysFourCharCode.h"

namespace {
using NimSys::FourCharCode;
using Prefs = GQXMTPrefsMgrTool;

// What differs between the two groups: text numbers for the labels and the folder prompt, the
// numbers handed to Listen for the two check boxes, and the tool events that call for a refresh.
struct KindTexts {
  int32_t title;
  int32_t local;
  int32_t additional;
  int32_t prompt;
  int32_t localHelp;
  int32_t additionalHelp;
  int localEvent;
  int additionalEvent;
  int foldersEvent;
};

// Indexed by Kind, so the profile entry must stay first and the action list entry second. A new
// kind needs an entry here as well as its own branch wherever the code tests for eProfiles,
// because the other branch is taken for every other kind.
constexpr KindTexts kKinds[] = {
    {41003250, 41003251, 41003252, 41003257, 41003627, 41003628, Prefs::eShowLocalProfileDB,
     Prefs::eShowAdditionalProfileDBs, Prefs::eAdditionalProfileDBs},
    {41003253, 41003254, 41003255, 41003256, 41003629, 41003630, Prefs::eShowLocalActionListDB,
     Prefs::eShowAdditionalActionListDBs, Prefs::eAdditionalActionListDBs},
};
}  // namespace

GQXMUPrefsPaneMutators::GQXMUPrefsPaneMutators(const std::u16string& title, NimUIPane* parent, uint32_t id,
                                               const NimUIDescriptionEntry* description)
    : GQXMUPrefsPane(title, parent, id, description) {
  NimUIBoxLayout* page = GQXMUMakeColumn(0, 5);
  for (int32_t kind = 0; kind < eKindCount; ++kind) {
    const KindTexts& texts = kKinds[kind];
    Group& group = mGroups[kind];
    auto* box = new NimUIPaneLabelledGroup(this, 0, GQXMUText(texts.title));
    group.local = new GauSecureCheckBox(box, 0, GQXMUText(texts.local));
    group.additional = new GauSecureCheckBox(box, 0, GQXMUText(texts.additional));
    group.grid = new GauSecureTextGrid(box, 0, 1, false, nullptr, 2);
    auto* empty = new NimUIPaneStaticText(box, 0, std::u16string(), 0);
    group.add = new GauSecureImagePushButton(box, 0, nullptr);
    group.add->SetImages("AddItem", "General");
    group.remove = new GauSecureImagePushButton(box, 0, nullptr);
    group.remove->SetImages("RemoveItem", "General");

    NimUIBoxLayout* column = GQXMUMakeColumn(5, 5);
    column->AddPane(group.local, 0, 0, 1);
    column->AddPane(group.additional, 0, 0, 1);
    NimUIBoxLayout* gridRow = GQXMUMakeRow();
    GQXMUAddGap(box, gridRow, 20, 20);
    gridRow->AddPane(group.grid, 1, 0, 0);
    column->AddLayout(gridRow, 1);
    NimUIBoxLayout* buttons = GQXMUMakeRow();
    buttons->AddPane(empty, 1, 0, 1);
    buttons->AddPane(group.add, 0, 0, 1);
    buttons->AddPane(group.remove, 0, 0, 1);
    column->AddLayout(buttons, 0);
    box->SetLayout(column);
    page->AddPane(box, 1, 0, 0);

    Listen(group.local, texts.localHelp);
    Listen(group.additional, texts.additionalHelp);
    // The grid is registered for its "selc" message, which keeps the remove button's state
    // current.
    Listen(group.grid);
    Listen(group.add, 41003631);
    Listen(group.remove, 41003632);
  }
  SetLayout(page);
}

GQXMUPrefsPaneMutators::~GQXMUPrefsPaneMutators() = default;

// Sets the additional check box from the tool and enables the controls that depend on it.
// ListenToMessage calls this too, without a subject at hand, so the tool comes from Tool().
void GQXMUPrefsPaneMutators::ApplyEnabling(int32_t kind) {
  const Prefs* tool = Tool();
  if (tool == nullptr) return;
  Group& group = mGroups[kind];
  const bool shown = kind == eProfiles ? tool->GetShowAdditionalProfileDBs() : tool->GetShowAdditionalActionListDBs();
  group.additional->SetChecked(shown ? 1 : 0);
  group.grid->SetEnabled(shown);
  group.add->SetEnabled(shown);
  // Removing needs both the option switched on and at least one selected row. With the option on
  // and nothing selected, the grid and the add button are enabled but this button is not.
  group.remove->SetEnabled(shown && !group.grid->GetSelectedRows().empty());
}

// Replaces the grid's whole content with the tool's folder list for this kind. Row i shows
// folders[i], and the remove branch in ListenToMessage relies on that match.
void GQXMUPrefsPaneMutators::FillGrid(int32_t kind) {
  const Prefs* tool = Tool();
  if (tool == nullptr) return;
  GTable<GPathName> folders;
  if (kind == eProfiles) {
    tool->GetAdditionalProfileDBs(folders);
  } else {
    tool->GetAdditionalActionListDBs(folders);
  }
  GauSecureTextGrid* grid = mGroups[kind].grid;
  grid->BeginUpdate();
  grid->SetRowCount(folders.Count());
  for (int i = 0; i < folders.Count(); ++i) grid->SetCellText(GQXMUNativeText(folders[i]), i, 0);
  grid->EndUpdate();
}

void GQXMUPrefsPaneMutators::Update(GSubject* subject, int event) {
  Prefs* tool = PrefsTool(subject);
  if (tool == nullptr) return;
  const bool all = event == Prefs::eAll;
  for (int32_t kind = 0; kind < eKindCount; ++kind) {
    const KindTexts& texts = kKinds[kind];
    if (all || event == texts.localEvent) {
      const bool local = kind == eProfiles ? tool->GetShowLocalProfileDB() : tool->GetShowLocalActionListDB();
      mGroups[kind].local->SetChecked(local ? 1 : 0);
    }
    // The grid is filled before the enabling is worked out, because the remove button depends on
    // the selection, which a refill can affect. For example, eAdditionalActionListDBs passes over
    // kind 0 and then runs both calls for kind 1.
    if (all || event == texts.foldersEvent) FillGrid(kind);
    if (all || event == texts.additionalEvent || event == texts.foldersEvent) ApplyEnabling(kind);
  }
}

bool GQXMUPrefsPaneMutators::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                             NimSys::BroadcastParameter* parameter) {
  Prefs* tool = Tool();
  NimUIPane* pane = NimUIPane::AsPane(sender);
  if (tool != nullptr) {
    for (int32_t kind = 0; kind < eKindCount; ++kind) {
      Group& group = mGroups[kind];
      const bool profiles = kind == eProfiles;
      if (message == FourCharCode("phit") && pane == group.local) {
        if (profiles) {
          tool->SetShowLocalProfileDB(group.local->IsChecked());
        } else {
          tool->SetShowLocalActionListDB(group.local->IsChecked());
        }
      } else if (message == FourCharCode("phit") && pane == group.additional) {
        if (profiles) {
          // Only the tool is told here. The grid and the buttons follow when Update receives the
          // additional event for this kind.
          tool->SetShowAdditionalProfileDBs(group.additional->IsChecked());
        } else {
          tool->SetShowAdditionalActionListDBs(group.additional->IsChecked());
        }
      } else if (message == FourCharCode("phit") && pane == group.add) {
        GPathName chosen;
        if (GauChooseFolder(chosen, GQXMUText(kKinds[kind].prompt))) {
          // The tool's add call takes a table, so the single chosen folder is wrapped in one. If
          // the chooser returns false, nothing is added.
          GTable<GPathName> folders;
          folders.Append(chosen);
          if (profiles) {
            tool->AddAdditionalProfileDBs(folders);
          } else {
            tool->AddAdditionalActionListDBs(folders);
          }
        }
      } else if (message == FourCharCode("phit") && pane == group.remove) {
        GTable<int> selection;
        // The selected row numbers are passed on as positions in the tool's folder list, in the
        // order in which FillGrid read it.
        for (int32_t row : group.grid->GetSelectedRows()) selection.Append(row);
        if (profiles) {
          tool->RemoveAdditionalProfileDBs(selection);
        } else {
          tool->RemoveAdditionalActionListDBs(selection);
        }
      } else if (message == FourCharCode("selc") && pane == group.grid) {
        ApplyEnabling(kind);
      }
    }
  }
  return GQXMUPrefsPane::ListenToMessage(sender, message, parameter);
}
