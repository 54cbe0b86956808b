/*
 * Fills a popup with the allowed values and, while none of them is chosen, puts the illegal text
 * in front. A change of the values or a pick by the user ends in Rebuild, which refills the popup
 * and records in mShowingIllegal which of the two item layouts it holds. GetSelectedValue needs
 * that flag to turn a popup index into a value index, so it has to run before the refill.
 */
#include "monitor/widgets/GauIllegalValueSavePopup.h"

#include "gui/control/NimUIPanePopup.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
// The illegal item and the empty item before the allowed values.
constexpr int32_t kLeadingItems = 2;
}  // namespace

GauIllegalValueSavePopup::GauIllegalValueSavePopup(NimUIPanePopup* popup)
    : mPopup(popup), mIllegalText(u" "), mShowingIllegal(false) {
  Rebuild(-1);
  mPopup->AddListener(this);
}

void GauIllegalValueSavePopup::Rebuild(int32_t index) {
  mPopup->RemoveAllItems();
  // An index that names no allowed value would otherwise leave the first allowed value selected,
  // and a save would then replace the stored value with it unasked.
  mShowingIllegal = index < 0 || index >= static_cast<int32_t>(mValues.size());
  if (mShowingIllegal) {
    mPopup->AppendItem(mIllegalText, 0);
    if (!mValues.empty()) mPopup->AppendItem(std::u16string(), 0);
  }
  for (const std::u16string& value : mValues) mPopup->AppendItem(value, 0);
  mPopup->SetSelectedIndex(mShowingIllegal ? 0 : index);
}

int32_t GauIllegalValueSavePopup::GetSelectedValue() const {
  int32_t index = mPopup->GetSelectedIndex();
  // With the illegal text shown, item 3 is value 1 (3 - 2), while items 0 and 1 become -2 and -1
  // and both give -1.
  if (mShowingIllegal) index -= kLeadingItems;
  return index >= 0 && index < static_cast<int32_t>(mValues.size()) ? index : -1;
}

void GauIllegalValueSavePopup::SetValues(const std::vector<std::u16string>& values) {
  // The new values go behind those already held, so a chosen index still names the same value.
  mValues.insert(mValues.end(), values.begin(), values.end());
  Rebuild(GetSelectedValue());
}

void GauIllegalValueSavePopup::AddValue(const std::u16string& value) {
  mValues.push_back(value);
  Rebuild(GetSelectedValue());
}

void GauIllegalValueSavePopup::ClearValues() {
  mValues.clear();
  Rebuild(-1);
}

void GauIllegalValueSavePopup::SetIllegalText(const std::u16string& text) {
  mIllegalText = text;
  if (mShowingIllegal) Rebuild(GetSelectedValue());
}

bool GauIllegalValueSavePopup::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                               NimSys::BroadcastParameter*) {
  if (sender != mPopup || message != FourCharCode("pvlu")) return true;
  // Picking the empty item gives -1, which puts the selection back on the illegal text. The refill
  // comes before the broadcast so that listeners read the settled choice.
  Rebuild(GetSelectedValue());
  BroadcastMessage(FourCharCode("pvlu"), nullptr);
  return false;
}
