#pragma once

#include <cstdint>

#include "gui/control/NimUIPaneTabs.h"
#include "monitor/widgets/GcvInfoRecords.h"

class GcvPersonalInfo;
class GcvSystemInfoTab;

// The tabs of the "PersonalInfo" preferences page: "Personal" with the store's personal record,
// editable unless told otherwise (the settings lock still applies), and "System" with the store's
// system record. A change the user makes on the personal tab goes out as 'pvlu'.
class GcvPersonalInfoTabs : public NimUIPaneTabs {
 public:
  GcvPersonalInfoTabs(NimUIPane* superPane, uint32_t paneID, bool editable);

  void SetPersonalInfo(const GcvPersonalInfoRecord& record);
  const GcvPersonalInfoRecord& GetPersonalInfo();
  GcvPersonalInfo* GetPersonalPane() const { return mPersonal; }
  GcvSystemInfoTab* GetSystemPane() const { return mSystem; }
  bool IsEditable() const { return mEditable; }

  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

 private:
  bool mEditable;
  GcvPersonalInfo* mPersonal;
  GcvSystemInfoTab* mSystem;
};
