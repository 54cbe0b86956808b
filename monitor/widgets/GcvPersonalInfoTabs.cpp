/*
 * Spreads one record over two tab pages and treats them as a single set of values. The constructor
 * runs the same fill routine for each page, and the field lists decide which entry lands where.
 * mFields is indexed by record entry, not by position, so GetRecord and SetRecord walk it without
 * knowing about the tabs. ListenToMessage turns a change in a field into a broadcast of the pane
 * itself.
 */
#include "monitor/widgets/GcvPersonalInfoTabs.h"

#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/control/NimUIPaneTabs.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/layout/NimUIGridLayout.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "sysframework/core/NimSysFourCharCode.h"

namespace {
constexpr int32_t kPersonalTab = 106001;
constexpr int32_t kSystemTab = 106002;
// The label of each field, by field.
constexpr int32_t kLabels[] = {106010, 106011, 106012, 106013, 106014, 106015, 106016, 106017, 106018, 106019, 106020};
// The fields of each tab, top to bottom.
constexpr int32_t kPersonalFields[] = {GcvPersonalInfoTabs::eName,   GcvPersonalInfoTabs::eCompany,
                                       GcvPersonalInfoTabs::eStreet, GcvPersonalInfoTabs::eCity,
                                       GcvPersonalInfoTabs::eState,  GcvPersonalInfoTabs::ePostalCode,
                                       GcvPersonalInfoTabs::eCountry};
// This list and kPersonalFields together name each of the eleven fields once. One left out would
// keep a null pointer in mFields, which GetRecord and SetRecord dereference.
constexpr int32_t kSystemFields[] = {GcvPersonalInfoTabs::ePhone, GcvPersonalInfoTabs::eFax,
                                     GcvPersonalInfoTabs::eEmail, GcvPersonalInfoTabs::eMessage};
}  // namespace

GcvPersonalInfoTabs::GcvPersonalInfoTabs(NimUIPane* superPane, uint32_t id, int32_t mode)
    : NimUIPaneContaining(superPane, id, nullptr), mTabs(new NimUIPaneTabs(this, 0)), mMode(mode) {
  auto fillTab = [this](NimUIPaneContaining* page, const int32_t* fields, int32_t count) {
    // One row more than there are fields: the empty last row takes the weight, row 7 on the
    // personal page with its seven fields in rows 0 to 6.
    auto* grid = new NimUIGridLayout(2, count + 1, 5, 5);
    grid->SetColumnWeight(1, 1);
    grid->SetRowWeight(count, 1);
    for (int32_t row = 0; row < count; ++row) {
      const int32_t field = fields[row];
      auto* label = new NimUIPaneStaticText(page, 0, GauLocalizedString(kLabels[field]), 0);
      auto* entry = new NimUIPaneDataEntry(page, 0, false);
      // Row 5 of the personal page is ePostalCode, so its entry goes to slot 10.
      mFields[static_cast<size_t>(field)] = entry;
      entry->AddListener(this);
      grid->AddPane(0, row, label, 0, 1);
      grid->AddPane(1, row, entry, 0, 1);
    }
    page->SetLayout(grid);
  };
  fillTab(mTabs->AddTab(GauLocalizedString(kPersonalTab)), kPersonalFields,
          static_cast<int32_t>(sizeof(kPersonalFields) / sizeof(kPersonalFields[0])));
  fillTab(mTabs->AddTab(GauLocalizedString(kSystemTab)), kSystemFields,
          static_cast<int32_t>(sizeof(kSystemFields) / sizeof(kSystemFields[0])));
  auto* layout = new NimUIBoxLayout(1, 0, 0);
  layout->AddPane(mTabs, 1, 0, 0);
  SetLayout(layout);
}

GcvPersonalInfoTabs::Record GcvPersonalInfoTabs::GetRecord() {
  Record record;
  for (size_t field = 0; field < mFields.size(); ++field) record[field] = mFields[field]->GetText();
  return record;
}

void GcvPersonalInfoTabs::SetRecord(const Record& record) {
  for (size_t field = 0; field < mFields.size(); ++field) mFields[field]->SetText(record[field]);
}

bool GcvPersonalInfoTabs::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                          NimSys::BroadcastParameter* parameter) {
  NimUIPane* pane = NimUIPane::AsPane(sender);
  for (NimUIPaneDataEntry* field : mFields) {
    // The constructor has filled every slot, so a null pane matches none of them.
    if (pane == field && message == NimSys::FourCharCode("pvlu")) {
      BroadcastMessage(message, parameter);
      return true;
    }
  }
  return NimUIPaneContaining::ListenToMessage(sender, message, parameter);
}
