/*
 * Lays out a two-column form from a table of rows, copies a record into its fields and back, and
 * passes the fields' changes on to the pane's own listeners. The constructor makes the fields,
 * subscribes to them and ends with SetData, which needs the message text to exist by then. SetData
 * and GetData share mRecord with ListenToMessage, which compares the message text with it, so both
 * also move the point from which a message edit counts as a change.
 */
#include "monitor/widgets/GcvPersonalInfo.h"

#include "gui/control/NimUIPaneStaticText.h"
#include "gui/layout/NimUIGridLayout.h"
#include "gui/layout/NimUILayout.h"
#include "monitor/widgets/GauLayoutHelpers.h"
#include "monitor/widgets/GauSecureEditText.h"
#include "monitor/widgets/GauSecureTextField.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "sysframework/core/NimSysFourCharCode.h"

namespace {
constexpr int32_t kMargin = 5;
constexpr int32_t kSpacing = 5;
constexpr int32_t kPairedFieldWidth = 120;

using Field = GcvPersonalInfoRecord::Field;

// One label and its field; rows 3 and 4 hold a second pair beside the first.
struct Row {
  int32_t label;
  uint32_t labelID;
  uint32_t fieldID;
  Field entry;
  int32_t secondLabel;
  uint32_t secondLabelID;
  uint32_t secondFieldID;
  // kNone here means the row has one pair, and then the other second values are not read.
  Field secondEntry;
};

// One past the last entry, so it cannot be mistaken for a real index into mFields.
constexpr Field kNone = GcvPersonalInfoRecord::kFieldCount;
// The order here is the order on screen, not the record's: kPostalCode is entry 10 but sits in row
// 4. kMessage has no row, so its slot in mFields stays null.
const Row kRows[] = {
    {106101, 700, 701, GcvPersonalInfoRecord::kName, 0, 0, 0, kNone},
    {106103, 702, 703, GcvPersonalInfoRecord::kCompany, 0, 0, 0, kNone},
    {106105, 704, 705, GcvPersonalInfoRecord::kStreet, 0, 0, 0, kNone},
    {106107, 706, 707, GcvPersonalInfoRecord::kCity, 106109, 708, 709, GcvPersonalInfoRecord::kState},
    {106111, 710, 711, GcvPersonalInfoRecord::kPostalCode, 106113, 712, 713, GcvPersonalInfoRecord::kCountry},
    {106119, 714, 715, GcvPersonalInfoRecord::kEmail, 0, 0, 0, kNone},
    {106115, 716, 717, GcvPersonalInfoRecord::kPhone, 0, 0, 0, kNone},
    {106117, 718, 719, GcvPersonalInfoRecord::kFax, 0, 0, 0, kNone},
};
constexpr int32_t kMessageLabel = 106121;
constexpr uint32_t kMessageLabelID = 720;
constexpr uint32_t kMessageID = 721;
}  // namespace

GcvPersonalInfo::GcvPersonalInfo(NimUIPane* superPane, uint32_t paneID, const GcvPersonalInfoRecord& record,
                                 bool editable)
    : NimUIPaneContaining(superPane, paneID, nullptr), mFields{}, mMessage(nullptr) {
  // Nine rows: the eight of kRows and the message below them. A new table row needs this count
  // raised.
  auto* grid = new NimUIGridLayout(2, 9, kMargin, kSpacing);
  grid->SetColumnWeight(0, 0);
  int32_t rowIndex = 0;
  for (const Row& row : kRows) {
    auto* label = new NimUIPaneStaticText(this, row.labelID, GauLocalizedString(row.label), 0);
    auto* field = new GauSecureTextField(this, row.fieldID, false);
    mFields[row.entry] = field;
    grid->AddPane(0, rowIndex, label, NimUILayout::kAlignFill, NimUILayout::kAlignCentreMinimum);
    if (row.secondEntry == kNone) {
      grid->AddPane(1, rowIndex, field, NimUILayout::kAlignFill, NimUILayout::kAlignCentreMinimum);
    } else {
      auto* second = new NimUIPaneStaticText(this, row.secondLabelID, GauLocalizedString(row.secondLabel), 0);
      auto* secondField = new GauSecureTextField(this, row.secondFieldID, false);
      mFields[row.secondEntry] = secondField;
      // A nested grid puts the first field, the second label and the second field into one cell,
      // so the outer grid keeps its two columns.
      auto* pair = new NimUIGridLayout(3, 1, 0, kSpacing);
      pair->SetColumnWeight(0, 0);
      pair->SetColumnWeight(2, 0);
      GauAddFieldToGrid(pair, 0, 0, field, kPairedFieldWidth, NimUILayout::kAlignCentreMinimum);
      pair->AddPane(1, 0, second, NimUILayout::kAlignFill, NimUILayout::kAlignCentreMinimum);
      GauAddFieldToGrid(pair, 2, 0, secondField, kPairedFieldWidth, NimUILayout::kAlignCentreMinimum);
      grid->SetCell(1, rowIndex, pair);
    }
    ++rowIndex;
  }
  auto* messageLabel = new NimUIPaneStaticText(this, kMessageLabelID, GauLocalizedString(kMessageLabel), 0);
  mMessage = new GauSecureEditText(this, kMessageID, true);
  grid->AddPane(0, rowIndex, messageLabel, NimUILayout::kAlignFill, NimUILayout::kAlignCentreMinimum);
  grid->AddPane(1, rowIndex, mMessage, NimUILayout::kAlignFill, NimUILayout::kAlignFill);
  // rowIndex is 8 after the loop, the message row.
  grid->SetRowWeight(rowIndex, 1);
  SetLayout(grid);

  for (GauSecureTextField* field : mFields) {
    if (field == nullptr) continue;
    field->SetEnabled(editable);
    field->AddListener(this);
  }
  mMessage->SetEnabled(editable);
  mMessage->AddListener(this);
  SetData(record);
}

void GcvPersonalInfo::SetData(const GcvPersonalInfoRecord& record) {
  mRecord = record;
  for (int32_t entry = 0; entry < GcvPersonalInfoRecord::kFieldCount; ++entry) {
    if (mFields[entry] != nullptr) mFields[entry]->SetText(GStringToWString(mRecord.mFields[entry]));
  }
  mMessage->ClearText();
  mMessage->SetText(GStringToWString(mRecord.mFields[GcvPersonalInfoRecord::kMessage]));
}

// The reference is to the pane's own record, which the next SetData or GetData overwrites; copy it
// to keep the values.
const GcvPersonalInfoRecord& GcvPersonalInfo::GetData() {
  for (int32_t entry = 0; entry < GcvPersonalInfoRecord::kFieldCount; ++entry) {
    if (mFields[entry] != nullptr) mRecord.mFields[entry] = WStringToGString(mFields[entry]->GetText());
  }
  mRecord.mFields[GcvPersonalInfoRecord::kMessage] = WStringToGString(mMessage->GetText());
  return mRecord;
}

bool GcvPersonalInfo::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                      NimSys::BroadcastParameter* parameter) {
  NimUIPane* pane = NimUIPane::AsPane(sender);
  if (pane != nullptr && pane == mMessage) {
    // With "abc" in mRecord, leaving the field with "abc" is silent and with "abcd" broadcasts.
    // mRecord is not updated here, so leaving again with "abcd" broadcasts again until GetData or
    // SetData runs.
    if (message == NimSys::FourCharCode("plfo") &&
        WStringToGString(mMessage->GetText()) != mRecord.mFields[GcvPersonalInfoRecord::kMessage]) {
      BroadcastMessage(NimSys::FourCharCode("pvlu"), nullptr);
    }
    // Other messages of the message field end here too, without a broadcast.
    return true;
  }
  if (pane != nullptr && message == NimSys::FourCharCode("pvlu")) {
    for (GauSecureTextField* field : mFields) {
      if (field != nullptr && pane == field) {
        BroadcastMessage(NimSys::FourCharCode("pvlu"), nullptr);
        return true;
      }
    }
  }
  return NimUIPaneContaining::ListenToMessage(sender, message, parameter);
}
