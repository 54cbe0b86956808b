#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "gui/pane/NimUIPaneContaining.h"

class NimUIPaneDataEntry;
class NimUIPaneTabs;

// The personal information a user gives as the sender of the server's mails, in two tabs,
// "Personal" and "System". The owner listens to it and hears 'pvlu' whenever the user changed one
// of the values.
class GcvPersonalInfoTabs : public NimUIPaneContaining {
 public:
  // The values, in the record's order.
  enum Field : int32_t {
    eName = 0,
    eCompany,
    eStreet,
    eCity,
    eState,
    eCountry,
    ePhone,
    eFax,
    eEmail,
    eMessage,
    ePostalCode,
    eFieldCount
  };
  using Record = std::array<std::u16string, eFieldCount>;

  // The mode is kept for the callers that pass it; every mode shows all fields.
  GcvPersonalInfoTabs(NimUIPane* superPane, uint32_t id, int32_t mode);

  Record GetRecord();
  // Fills the fields without a broadcast.
  void SetRecord(const Record& record);
  NimUIPaneDataEntry* GetField(int32_t field) const { return mFields[static_cast<size_t>(field)]; }
  NimUIPaneTabs* GetTabs() const { return mTabs; }

  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

 private:
  NimUIPaneTabs* mTabs;
  std::array<NimUIPaneDataEntry*, eFieldCount> mFields{};
  int32_t mMode;
};
