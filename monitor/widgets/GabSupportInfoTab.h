#pragma once

#include "base/string/GString.h"
#include "gui/pane/NimUIPaneContaining.h"

class NimUIPaneButton;
class NimUIPaneEditText;

// The "Support Info" tab: the support report that users send to the maker's support, and a
// button that copies it to the clipboard. The report is built the first time the tab is shown,
// not when the about box opens, because building it lists folders and processes.
class GabSupportInfoTab : public NimUIPaneContaining {
 public:
  explicit GabSupportInfoTab(NimUIPane* superPane);

  // Builds the report and shows it, the first time only.
  void Fill();
  bool IsFilled() const { return mFilled; }
  const GString& GetReport() const { return mReport; }
  NimUIPaneEditText* GetReportText() const { return mReportText; }
  NimUIPaneButton* GetCopyButton() const { return mCopyButton; }

  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

 private:
  GString mReport;
  bool mFilled;
  NimUIPaneEditText* mReportText;
  NimUIPaneButton* mCopyButton;
};
