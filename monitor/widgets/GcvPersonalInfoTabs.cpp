#include "monitor/widgets/GcvPersonalInfoTabs.h"

#include "gui/layout/NimUIPaneLayout.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "monitor/widgets/GcvPersonalInfo.h"
#include "monitor/widgets/GcvPersonalInfoStore.h"
#include "monitor/widgets/GcvSystemInfoTab.h"
#include "sysframework/core/NimSysFourCharCode.h"

namespace {
constexpr int32_t kPersonalTitle = 106001;
constexpr int32_t kSystemTitle = 106002;
constexpr uint32_t kPersonalID = 601;
constexpr uint32_t kSystemID = 602;
}  // namespace

GcvPersonalInfoTabs::GcvPersonalInfoTabs(NimUIPane* superPane, uint32_t paneID, bool editable)
    : NimUIPaneTabs(superPane, paneID), mEditable(editable), mPersonal(nullptr), mSystem(nullptr) {
  GcvPersonalInfoStore* store = GcvGetPersonalInfoStore();
  NimUIPaneContaining* personalPage = AddTab(GauLocalizedString(kPersonalTitle));
  const GcvPersonalInfoRecord personal = store->mPersonal;
  mPersonal = new GcvPersonalInfo(personalPage, kPersonalID, personal, editable);
  personalPage->SetLayout(new NimUIPaneLayout(mPersonal, 0, 0));
  NimUIPaneContaining* systemPage = AddTab(GauLocalizedString(kSystemTitle));
  mSystem = new GcvSystemInfoTab(systemPage, kSystemID, store->mSystem);
  systemPage->SetLayout(new NimUIPaneLayout(mSystem, 0, 0));
  mPersonal->AddListener(this);
}

void GcvPersonalInfoTabs::SetPersonalInfo(const GcvPersonalInfoRecord& record) { mPersonal->SetData(record); }

const GcvPersonalInfoRecord& GcvPersonalInfoTabs::GetPersonalInfo() { return mPersonal->GetData(); }

bool GcvPersonalInfoTabs::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                          NimSys::BroadcastParameter* parameter) {
  if (NimUIPane::AsPane(sender) == mPersonal && message == NimSys::FourCharCode("pvlu")) {
    BroadcastMessage(NimSys::FourCharCode("pvlu"), nullptr);
    return true;
  }
  return NimUIPaneTabs::ListenToMessage(sender, message, parameter);
}
