#pragma once

#include "monitor/config/GQXMUEditorPane.h"

class GovColorManagementPane;
class NimUIPaneCheckBox;

// The page that lets a hot folder override the global colour management settings: the override
// switch, and the settings pane on the editor's colour interface, usable only while the override
// is on.
class GQXMUEditorPaneColor : public GQXMUEditorPane {
 public:
  GQXMUEditorPaneColor(GQXMUEditorWindow* window, GQXMTHotFolderEditor* editor, NimUIPane* containingPane);
  ~GQXMUEditorPaneColor() override;

  void Update(GSubject* subject, int property) override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  NimUIPaneCheckBox* GetOverrideBox() const { return mOverride; }
  GovColorManagementPane* GetSettingsPane() const { return mSettings; }

 private:
  NimUIPaneCheckBox* mOverride = nullptr;
  GovColorManagementPane* mSettings = nullptr;
  bool mBuilt = false;
};
