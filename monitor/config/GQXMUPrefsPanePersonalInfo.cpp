/*
 * Passes the personal information between the tabs control and the prefs tool, always as a whole
 * record. Update reads all fields from the tool and hands them to the tabs; ListenToMessage takes
 * the record from the tabs and writes all fields back. The two sides number the fields
 * differently, so both directions go through kToolFields. The flag mListening keeps the second
 * path from setting off the first.
 */
#include "monitor/config/GQXMUPrefsPanePersonalInfo.h"

#include "base/string/GString.h"
#include "gui/layout/NimUIGridLayout.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "monitor/widgets/GcvPersonalInfoTabs.h"
#include "sysframework/core/NimSysFourCharCode.h"

namespace {
using Prefs = GQXMTPrefsMgrTool;
using Record = GcvPersonalInfoRecord;

// The tool's field number of each value of the tabs' record.
constexpr int kToolFields[Record::kFieldCount] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 6};
// The order in which the tool's setters are called: name, company, street, city, state, postal
// code, country, e-mail, phone, fax, message.
constexpr int kSetterOrder[Record::kFieldCount] = {
    Record::kName,    Record::kCompany, Record::kStreet, Record::kCity, Record::kState,  Record::kPostalCode,
    Record::kCountry, Record::kEmail,   Record::kPhone,  Record::kFax,  Record::kMessage};
}  // namespace

GQXMUPrefsPanePersonalInfo::GQXMUPrefsPanePersonalInfo(const std::u16string& title, NimUIPane* parent, uint32_t id,
                                                       const NimUIDescriptionEntry* description)
    : GQXMUPrefsPane(title, parent, id, description), mTabs(new GcvPersonalInfoTabs(this, 0, true)) {
  auto* grid = new NimUIGridLayout(1, 1, 0, 5);
  grid->AddPane(0, 0, mTabs, 0, 0);
  SetLayout(grid);
  Listen(mTabs);
}

GQXMUPrefsPanePersonalInfo::~GQXMUPrefsPanePersonalInfo() = default;

void GQXMUPrefsPanePersonalInfo::Update(GSubject* subject, int event) {
  Prefs* tool = PrefsTool(subject);
  if (tool == nullptr || !mListening) return;
  // Accepts the eleven events from eUserInfoName to eUserInfoName + 10, which must stay
  // consecutive. Whichever field changed, the whole record is read again.
  if (event != Prefs::eAll && (event < Prefs::eUserInfoName || event > Prefs::eUserInfoName + 10)) return;
  Record record;
  for (int field = 0; field < Record::kFieldCount; ++field)
    record.mFields[field] = tool->GetUserInfo(kToolFields[field]);
  mTabs->SetPersonalInfo(record);
}

bool GQXMUPrefsPanePersonalInfo::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                                 NimSys::BroadcastParameter* parameter) {
  Prefs* tool = Tool();
  if (tool != nullptr && NimUIPane::AsPane(sender) == mTabs && message == NimSys::FourCharCode("pvlu")) {
    mListening = false;
    const Record record = mTabs->GetPersonalInfo();
    // The loop value is a record index and kToolFields turns it into the tool's number: index 6
    // becomes 7, and index 10 becomes 6.
    for (int field : kSetterOrder) tool->SetUserInfo(kToolFields[field], record.mFields[field]);
    mListening = true;
  }
  return GQXMUPrefsPane::ListenToMessage(sender, message, parameter);
}
