#pragma once

#include "monitor/config/GQXMUEditorPane.h"

class GauRadioButtonGroup;
class NimUIPaneCheckBox;
class NimUIPaneEditText;
class NimUIPaneLabelledGroup;
class NimUIPaneStaticText;

// The page of what processing does with the vouched status of incoming PDF files, and, for
// vouched documents, whether the embedded profile is replaced, whether a full save without
// rollback is done and which session comment is added.
class GQXMUEditorPaneVouchPDF : public GQXMUEditorPane {
 public:
  GQXMUEditorPaneVouchPDF(GQXMUEditorWindow* window, GQXMTHotFolderEditor* editor, NimUIPane* containingPane);
  ~GQXMUEditorPaneVouchPDF() override;

  void Update(GSubject* subject, int property) override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  GauRadioButtonGroup* GetActionGroup() const { return mActions; }
  NimUIPaneStaticText* GetExplanation() const { return mExplanation; }
  NimUIPaneCheckBox* GetProfileBox() const { return mProfile; }
  NimUIPaneCheckBox* GetFullSaveBox() const { return mFullSave; }
  NimUIPaneStaticText* GetCommentLabel() const { return mCommentLabel; }
  NimUIPaneEditText* GetCommentField() const { return mComment; }

 private:
  void ShowProfileBox();

  GauRadioButtonGroup* mActions = nullptr;
  NimUIPaneLabelledGroup* mVouchedGroup = nullptr;
  NimUIPaneStaticText* mExplanation = nullptr;
  NimUIPaneCheckBox* mProfile = nullptr;
  NimUIPaneCheckBox* mFullSave = nullptr;
  NimUIPaneStaticText* mCommentLabel = nullptr;
  NimUIPaneEditText* mComment = nullptr;
  bool mBuilt = false;
};
