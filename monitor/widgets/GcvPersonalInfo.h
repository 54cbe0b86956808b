#pragma once

#include <cstdint>

#include "gui/pane/NimUIPaneContaining.h"
#include "monitor/widgets/GcvInfoRecords.h"

class GauSecureEditText;
class GauSecureTextField;

// The "Personal" tab: name, company, postal address, e-mail, telephone, fax and a free message,
// as lockable fields. It broadcasts 'pvlu' when the user changes a one-line field, and when the
// message field loses the focus with a text other than the one last set.
class GcvPersonalInfo : public NimUIPaneContaining {
 public:
  GcvPersonalInfo(NimUIPane* superPane, uint32_t paneID, const GcvPersonalInfoRecord& record, bool editable);

  void SetData(const GcvPersonalInfoRecord& record);
  // Reads every field into the pane's record.
  const GcvPersonalInfoRecord& GetData();

  // The field of a record entry (kMessage has an edit text instead).
  GauSecureTextField* GetField(int32_t entry) const { return mFields[entry]; }
  GauSecureEditText* GetMessageText() const { return mMessage; }

  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

 private:
  GcvPersonalInfoRecord mRecord;
  GauSecureTextField* mFields[GcvPersonalInfoRecord::kFieldCount];
  GauSecureEditText* mMessage;
};
