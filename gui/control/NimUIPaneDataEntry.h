#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/pane/NimUIPane.h"
#include "gui/pane/NimUITextSelectable.h"

class NimUICheckDataEntry;
class NimUIPaneDataEntryImp;

// The single-line text field ('nter'), optionally a password field. Its text is accepted only
// when committed: Enter, keypad Enter, the loss of the focus or a push button clicked while the
// field has the focus; Escape goes back to the text of the start of the edit. Listeners hear
// 'vale' for every edit (a revert included), 'vala' for a commit, 'valc' for Escape, and 'pvlu'
// and 'pval' when a commit changed the text. Its checker decides which texts are accepted.
class NimUIPaneDataEntry : public NimUIPane, public NimUITextSelectable {
 public:
  NimUIPaneDataEntry(NimUIPane* superPane, uint32_t id, bool password = false);
  ~NimUIPaneDataEntry() override;

  uint32_t GetPaneKind() const override;
  // The explicit size when either extent was set, else the control's.
  void CalcMinimumSize(int32_t* width, int32_t* height) override;
  void ValueEdited() override;
  void ValueAccepted() override;
  void FocusGained() override;
  void FocusLost() override;
  // Enter and keypad Enter commit, Escape reverts; Tab, Enter, Escape, F8 and keypad Enter then go
  // on along the command chain (default and cancel buttons, focus movement), every other key
  // stays with the field.
  bool HandleKey(const NimUIKeyRecord& key) override;
  void SelectText(int32_t from, int32_t to) override;

  // The explicit size: the control's preferred height and 7 pixels per character of the sample.
  void SetWidthInCharacters(const std::u16string& sample);
  void SetExplicitSize(int32_t width, int32_t height);
  // A non-zero limit lets the field widen with its text up to that width.
  void SetGrowthLimit(int32_t width) { mGrowthLimit = width; }
  int32_t GetGrowthLimit() const { return mGrowthLimit; }
  void SetFontWeight(int32_t weight);
  bool IsPassword() const { return mPassword; }
  NimUICheckDataEntry* GetChecker() const { return mChecker.get(); }
  // Replaces the checker (a stricter one); null keeps the present one.
  void SetChecker(std::unique_ptr<NimUICheckDataEntry> checker);
  NimUIPaneDataEntryImp* GetDataEntryImp() const { return mDataEntryImp; }

 private:
  std::unique_ptr<NimUICheckDataEntry> mChecker;
  bool mPassword;
  int32_t mGrowthLimit;
  int32_t mExplicitWidth;
  int32_t mExplicitHeight;
  NimUIPaneDataEntryImp* mDataEntryImp;
};
