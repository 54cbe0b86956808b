#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sysframework/broadcast/Broadcaster.h"
#include "sysframework/broadcast/Listener.h"

class NimUIPanePopup;

// Drives a popup whose stored value may lie outside its allowed values: such a value is shown as
// an extra first item (with an empty item between it and the allowed values) until the user picks
// an allowed one, so that saving never replaces it silently. Its listeners hear 'pvlu' when the
// user chose an item.
class GauIllegalValueSavePopup : public NimSys::Listener, public NimSys::Broadcaster {
 public:
  // The popup is not owned and must outlive this object.
  explicit GauIllegalValueSavePopup(NimUIPanePopup* popup);

  // Fills the popup again: -1 (or any index outside the allowed values) shows the illegal text
  // first and selects it; an allowed index shows the allowed values alone with that one selected.
  void Rebuild(int32_t index);
  // The index of the chosen allowed value; -1 while the illegal text (or the empty item) is chosen.
  int32_t GetSelectedValue() const;
  void SetValues(const std::vector<std::u16string>& values);
  void AddValue(const std::u16string& value);
  void ClearValues();
  void SetIllegalText(const std::u16string& text);
  void Select(int32_t index) { Rebuild(index); }

  bool IsShowingIllegal() const { return mShowingIllegal; }
  const std::vector<std::u16string>& GetValues() const { return mValues; }

  // 'pvlu' from the popup; the answer ends the popup's own broadcast there.
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

 private:
  NimUIPanePopup* mPopup;
  std::vector<std::u16string> mValues;
  std::u16string mIllegalText;
  bool mShowingIllegal;
};
