#pragma once

#include <cstdint>
#include <string>

#include "monitor/config/GQXMUEditorPane.h"

class NimUIPaneButton;
class NimUIPaneCheckBox;
class NimUIPaneDataEntry;

// The page that sets when the server mails a notification about a processed job and to whom: the
// seven outcome flags and the recipients. It also sends a test mail, opens the window of the mail's
// subject, message and attachments, and leads to the e-mail and personal information pages of the
// preferences.
class GQXMUEditorPaneNotification : public GQXMUEditorPane {
 public:
  static constexpr int32_t kOutcomeCount = 7;

  GQXMUEditorPaneNotification(GQXMUEditorWindow* window, GQXMTHotFolderEditor* editor, NimUIPane* containingPane);
  ~GQXMUEditorPaneNotification() override;

  void Update(GSubject* subject, int property) override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  // Gives an empty subject and an empty message of the editor's mail their default texts.
  static void FillDefaultMessage(GQXMTHotFolderEditor* editor);
  // Whether a part of the address field is an address: an at sign that is neither first nor last
  // and no blank.
  static bool IsValidAddress(const std::u16string& part);

  // The outcome boxes in display order: success, warning, fixes, non-critical failure, error,
  // critical failure, non-PDF.
  NimUIPaneCheckBox* GetOutcomeBox(int32_t index) const { return mOutcomes[index]; }
  NimUIPaneButton* GetConfigureButton() const { return mConfigure; }
  NimUIPaneDataEntry* GetAddressField() const { return mAddress; }
  NimUIPaneButton* GetTestButton() const { return mTest; }
  NimUIPaneButton* GetEmailPrefsButton() const { return mEmailPrefs; }
  NimUIPaneButton* GetPersonalInfoButton() const { return mPersonalInfo; }

 private:
  void StoreAddresses();

  NimUIPaneCheckBox* mOutcomes[kOutcomeCount] = {};
  NimUIPaneButton* mConfigure = nullptr;
  NimUIPaneDataEntry* mAddress = nullptr;
  NimUIPaneButton* mTest = nullptr;
  NimUIPaneButton* mEmailPrefs = nullptr;
  NimUIPaneButton* mPersonalInfo = nullptr;
  bool mBuilt = false;
};
