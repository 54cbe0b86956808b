#pragma once

#include <cstdint>
#include <memory>

#include "base/signal/GObserver.h"
#include "common/settings/GQXCEmailConfig.h"
#include "monitor/widgets/GauWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

class GQXMTHotFolderEditor;
class MyVariablePickerTool;
class NimUIPaneButton;
class NimUIPaneCheckBox;
class NimUIPaneDataEntry;
class NimUIPaneEditText;
class NimUIPaneYesNo;

// The modal "Configure E-mail Message" window of the notification page: the notification mail's
// subject, message and attachments. Every change goes to the editor at once; Cancel puts back the
// configuration the window found when it opened.
class GQXMUEditorEmailConfig : public GauWindow, public GObserver {
 public:
  static constexpr uint32_t kAttributes = 0x1308;
  static constexpr uint32_t kWindowID = NimSys::FourCharCode("QXEe");

  GQXMUEditorEmailConfig(const NimUIWindow* editorWindow, GQXMTHotFolderEditor* editor);
  ~GQXMUEditorEmailConfig() override;

  void Update(GSubject* subject, int property) override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  // The number at the start of a text, 0 when it does not begin with one.
  static int32_t LeadingNumber(const std::u16string& text);

  NimUIPaneButton* GetSubjectVariableButton() const { return mSubjectVariable; }
  NimUIPaneEditText* GetMessageField() const { return mMessage; }
  NimUIPaneButton* GetResetButton() const { return mReset; }
  NimUIPaneCheckBox* GetAttachPdfBox() const { return mAttachPdf; }
  NimUIPaneCheckBox* GetAttachReportBox() const { return mAttachReport; }
  NimUIPaneCheckBox* GetSizeLimitBox() const { return mSizeLimit; }
  NimUIPaneDataEntry* GetSizeField() const { return mSize; }
  NimUIPaneYesNo* GetButtons() const { return mButtons; }

 private:
  // The editor's configuration with subject, message and size limit taken from the fields.
  GQXCEmailConfig FromFields() const;

  GQXMTHotFolderEditor* mEditor;
  GQXCEmailConfig mSaved;
  std::unique_ptr<MyVariablePickerTool> mTool;
  NimUIPaneDataEntry* mSubject = nullptr;
  NimUIPaneButton* mSubjectVariable = nullptr;
  NimUIPaneEditText* mMessage = nullptr;
  NimUIPaneButton* mMessageVariable = nullptr;
  NimUIPaneButton* mReset = nullptr;
  NimUIPaneCheckBox* mAttachPdf = nullptr;
  NimUIPaneCheckBox* mAttachReport = nullptr;
  NimUIPaneCheckBox* mSizeLimit = nullptr;
  NimUIPaneDataEntry* mSize = nullptr;
  NimUIPaneYesNo* mButtons = nullptr;
  bool mBuilt = false;
};

// Builds the window, runs it modally over the editor window and returns when it has closed.
void ShowEmailConfigWindow(const NimUIWindow* editorWindow, GQXMTHotFolderEditor* editor);
