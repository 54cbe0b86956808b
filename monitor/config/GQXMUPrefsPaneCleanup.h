#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "monitor/config/GQXMUPrefsPane.h"

class GauSecureCheckBox;
class GauSecureTextField;

// The "File Cleanup" page: the rules by which the cleaner deletes processed files (after a number
// of days, above a size, above a number of files), the output file types they apply to, and
// whether emptied subfolders go too. File types are enabled only while a rule is on, and the
// subfolders box only while a rule and a file type are on; the settings lock disables them all.
class GQXMUPrefsPaneCleanup : public GQXMUPrefsPane {
 public:
  enum Rule : int32_t { eDays = 0, eMegabytes, eNumber, eRuleCount };
  enum FileType : int32_t { eReports = 0, eNonPdf, eProcessed, eOriginal, eTypeCount };

  GQXMUPrefsPaneCleanup(const std::u16string& title, NimUIPane* parent, uint32_t id,
                        const NimUIDescriptionEntry* description);
  ~GQXMUPrefsPaneCleanup() override;

  using GQXMUPrefsPane::Update;
  void Update(GSubject* subject, int event) override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  GauSecureCheckBox* GetRuleCheckBox(int32_t rule) const { return mRuleBoxes[rule]; }
  GauSecureTextField* GetRuleField(int32_t rule) const { return mRuleFields[rule]; }
  GauSecureCheckBox* GetTypeCheckBox(int32_t type) const { return mTypeBoxes[type]; }
  GauSecureCheckBox* GetSubfoldersCheckBox() const { return mSubfolders; }
  // The texts of a rule's sentence, which toggle its check box when clicked.
  NimUIPane* GetRuleText(int32_t rule, int32_t piece) const;

 private:
  bool GetRule(int32_t rule) const;
  void SetRule(int32_t rule, bool on);

  GauSecureCheckBox* mRuleBoxes[eRuleCount] = {};
  GauSecureTextField* mRuleFields[eRuleCount] = {};
  GauSecureCheckBox* mTypeBoxes[eTypeCount] = {};
  GauSecureCheckBox* mSubfolders = nullptr;
  std::map<NimUIPane*, int32_t> mTextRules;
  std::vector<NimUIPane*> mRuleTexts[eRuleCount];
};
