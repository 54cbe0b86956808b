/*
 * Declares the page that keeps five controls and the hot folder editor in step, with Update
 * carrying values to the controls and ListenToMessage carrying them back.
 */
#pragma once

#include "monitor/config/GQXMUEditorPane.h"

class GauRadioButtonGroup;
class NimUIPaneCheckBox;
class NimUIPaneDataEntry;
class NimUIPaneEditText;
class NimUIPanePopup;

// The first page of the hot folder editor: the hot folder's name, description, enabled flag,
// priority and history logging.
class GQXMUEditorPaneGeneral : public GQXMUEditorPane {
 public:
  GQXMUEditorPaneGeneral(GQXMUEditorWindow* window, GQXMTHotFolderEditor* editor, NimUIPane* containingPane);
  ~GQXMUEditorPaneGeneral() override;

  void Update(GSubject* subject, int property) override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  NimUIPaneDataEntry* GetNameField() const { return mName; }
  NimUIPaneEditText* GetDescriptionField() const { return mDescription; }
  NimUIPaneCheckBox* GetEnableBox() const { return mEnable; }
  GauRadioButtonGroup* GetPriorityGroup() const { return mPriority; }
  NimUIPanePopup* GetHistoryPopup() const { return mHistory; }

 private:
  // These pointers have no initial values; the constructor assigns each one before it registers
  // the page as a listener of the controls.
  NimUIPaneDataEntry* mName;
  NimUIPaneEditText* mDescription;
  NimUIPaneCheckBox* mEnable;
  GauRadioButtonGroup* mPriority;
  NimUIPanePopup* mHistory;
};
