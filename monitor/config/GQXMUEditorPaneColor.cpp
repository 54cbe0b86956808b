/*
 * Links one switch and one settings pane to the hot folder's colour override. A click on the
 * switch goes to the editor, and the editor's notification comes back through Update, which sets
 * the switch and enables or disables the settings. The settings pane works on the editor's colour
 * model directly, so this page only tells it when to refresh.
 */
#include "monitor/config/GQXMUEditorPaneColor.h"

#include "monitor/colourpanes/GovColorManagementPane.h"
#include "gui/control/NimUIPaneCheckBox.h"
#include "gui/control/NimUIPaneLabelledGroup.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "monitor/config/GQXMUEditorStrings.h"
#include "monitor/hotfolders/GQXMTHotFolderColorModel.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "monitor/widgets/GauHelpHandlerListener.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;
using Editor = GQXMTHotFolderEditor;

GQXMUEditorPaneColor::GQXMUEditorPaneColor(GQXMUEditorWindow* window, GQXMTHotFolderEditor* editor,
                                           NimUIPane* containingPane)
    : GQXMUEditorPane(window, editor, containingPane) {
  SetTitle(WStringToGString(GQXMUEditorText(41001700)));
  SetHelpTextId(41002566);
  auto* group = new NimUIPaneLabelledGroup(this, 0, GQXMUEditorText(41001700));
  mOverride = new NimUIPaneCheckBox(group, 0, GQXMUEditorText(41001701));
  mSettings = new GovColorManagementPane(group, 0, editor->GetColorModel(), true);
  auto* column = new NimUIBoxLayout(1, 5, 5);
  column->AddPane(mOverride, 0, 0, 0);
  column->AddPane(mSettings, 1, 0, 0);
  group->SetLayout(column);
  auto* page = new NimUIBoxLayout(1, 0, 0);
  page->AddPane(group, 1, 0, 0);
  SetLayout(page);
  mSettings->SetHelpText(GQXMUEditorText(41002570));
  GauSetHelpText(mOverride, 41002567);
  mOverride->AddListener(this);
  mSettings->AddListener(this);
  // Set last: until then ListenToMessage passes messages on to the base class without acting on
  // them.
  mBuilt = true;
}

// Only the switch was registered through GauSetHelpText; the settings pane got its text through
// its own SetHelpText, so there is nothing to remove for it here.
GQXMUEditorPaneColor::~GQXMUEditorPaneColor() { GauRemoveHelpPane(mOverride); }

void GQXMUEditorPaneColor::Update(GSubject* subject, int property) {
  if (!IsOwnEditor(subject)) return;
  const bool all = property == Editor::eHFE_All;
  if (all || property == Editor::eHFE_OverrideColorSettings) {
    const bool override = mEditor->GetOverrideGeneralColorSettings();
    mOverride->SetChecked(override ? 1 : 0);
    mSettings->SetEnabled(override);
  }
  // A change of the colour settings may come many times in one pass, and from inside the settings
  // pane's own handling of a control: the pane rebuilds at the next tick.
  if (all) {
    // A full update refreshes at once, so the pane matches the editor when Update returns.
    mSettings->Refresh();
  } else if (property == Editor::eHFE_ColorSettings) {
    mSettings->ScheduleRefresh();
  }
}

bool GQXMUEditorPaneColor::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                           NimSys::BroadcastParameter* parameter) {
  if (mBuilt && NimUIPane::AsPane(sender) == mOverride && message == FourCharCode("phit")) {
    mEditor->SetOverrideGeneralColorSettings(mOverride->IsChecked());
  }
  return GQXMUEditorPane::ListenToMessage(sender, message, parameter);
}
