#pragma once

#include <cstdint>
#include <string>

#include "monitor/config/GQXMUPrefsPane.h"

class GPathName;
class GauSecureButton;
class GauSecureTextField;

// The "Folders" page: the server's temporary, quarantine and log folders. A folder is checked
// before it is stored (created when missing, on a local fixed drive for the temporary files,
// writable), and each row offers its default.
class GQXMUPrefsPaneFolders : public GQXMUPrefsPane {
 public:
  enum Row : int32_t { eTemporary = 0, eQuarantine = 1, eLog = 2, eRowCount = 3 };

  GQXMUPrefsPaneFolders(const std::u16string& title, NimUIPane* parent, uint32_t id,
                        const NimUIDescriptionEntry* description);
  ~GQXMUPrefsPaneFolders() override;

  using GQXMUPrefsPane::Update;
  void Update(GSubject* subject, int event) override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  void UseDefault(int32_t row);
  void SetFolder(const GPathName& path, int32_t row);
  static GPathName DefaultFolder(int32_t row);

  GauSecureTextField* GetField(int32_t row) const { return mFields[row]; }
  GauSecureButton* GetBrowseButton(int32_t row) const { return mBrowse[row]; }
  GauSecureButton* GetDefaultButton(int32_t row) const { return mDefault[row]; }

 private:
  void Store(const GPathName& path, int32_t row);
  void Refresh(int32_t row);

  GauSecureTextField* mFields[eRowCount] = {};
  GauSecureButton* mBrowse[eRowCount] = {};
  GauSecureButton* mDefault[eRowCount] = {};
};
