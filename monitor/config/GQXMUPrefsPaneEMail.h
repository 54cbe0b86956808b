#pragma once

#include <cstdint>
#include <string>

#include "base/string/GString.h"
#include "monitor/config/GQXMUPrefsPane.h"

class GauSecureTextField;

// The "E-Mail" page: the outgoing mail server the server sends its mails through, and the
// administrators who are mailed about special events. Every field is lockable.
class GQXMUPrefsPaneEMail : public GQXMUPrefsPane {
 public:
  enum Field : int32_t { eServer = 0, ePort, eUser, ePassword, eAdmin, eFieldCount };

  GQXMUPrefsPaneEMail(const std::u16string& title, NimUIPane* parent, uint32_t id,
                      const NimUIDescriptionEntry* description);
  ~GQXMUPrefsPaneEMail() override;

  using GQXMUPrefsPane::Update;
  void Update(GSubject* subject, int event) override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  GauSecureTextField* GetField(int32_t field) const { return mFields[field]; }

 private:
  void StoreAddresses(const std::u16string& text);
  static GString TypedPassword(const std::u16string& text);

  GauSecureTextField* mFields[eFieldCount] = {};
};
