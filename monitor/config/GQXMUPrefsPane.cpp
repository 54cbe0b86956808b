/*
 * Gives the preferences pages their link to the preferences tool, their help texts and their
 * one-pane layout. The tool is fetched once, at construction, and may be null.
 */
#include "monitor/config/GQXMUPrefsPane.h"

#include "gui/layout/NimUIBoxLayout.h"
#include "monitor/config/GQXMUConfigStringTableInit.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/widgets/GauHelpHandlerListener.h"

GQXMUPrefsPane::GQXMUPrefsPane(const std::u16string& title, NimUIPane* parent, uint32_t id,
                               const NimUIDescriptionEntry* description)
    : NimUIPaneContaining(parent, id, description), mTitle(title), mTool(GetPrefsMgrTool()) {
  GQXMURegisterConfigStrings();
  if (mTool != nullptr) AddTool(mTool);
}

GQXMUPrefsPane::~GQXMUPrefsPane() {
  // The help handler was given these panes by Listen, so they are taken out before the page goes.
  for (NimUIPane* pane : mHelpPanes) GauRemoveHelpPane(pane);
  StopObservingIfNeeded();
}

GQXMTPrefsMgrTool* GQXMUPrefsPane::PrefsTool(GSubject* subject) const {
  // The cast compares GSubject addresses; a null subject never matches, even when the tool is null
  // too.
  return subject != nullptr && subject == static_cast<GSubject*>(mTool) ? mTool : nullptr;
}

void GQXMUPrefsPane::Listen(NimUIPane* control, int32_t helpStringID) {
  control->AddListener(this);
  if (helpStringID != 0) {
    GauSetHelpText(control, helpStringID);
    mHelpPanes.push_back(control);
  }
}

void GQXMUPrefsPane::Fill(NimUIPane* pane) {
  auto* layout = new NimUIBoxLayout(1, 0, 0);
  layout->AddPane(pane, 1, 0, 0);
  SetLayout(layout);
}
