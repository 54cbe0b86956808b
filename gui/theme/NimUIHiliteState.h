#pragma once

#include <cstdint>

// The drawing state of a row pane, set by list and tree views before the row is drawn and read by
// the list themes: selected, the view holds the focus, the view is enabled, an odd row.
class NimUIHiliteState {
 public:
  static constexpr uint32_t kSelected = 0x0001;
  static constexpr uint32_t kFocused = 0x0010;
  static constexpr uint32_t kEnabled = 0x0100;
  static constexpr uint32_t kAlternateRow = 0x1000;

  NimUIHiliteState() = default;
  explicit NimUIHiliteState(uint32_t word) : mWord(word) {}

  void Init(uint32_t word) { mWord = word; }
  uint32_t GetWord() const { return mWord; }
  bool IsSelected() const { return (mWord & kSelected) != 0; }
  bool IsFocused() const { return (mWord & kFocused) != 0; }
  bool IsEnabled() const { return (mWord & kEnabled) != 0; }
  bool IsAlternateRow() const { return (mWord & kAlternateRow) != 0; }
  void SetSelected(bool on) { SetBit(kSelected, on); }
  void SetFocused(bool on) { SetBit(kFocused, on); }
  void SetEnabled(bool on) { SetBit(kEnabled, on); }
  void SetAlternateRow(bool on) { SetBit(kAlternateRow, on); }

  bool operator==(const NimUIHiliteState& other) const { return mWord == other.mWord; }
  bool operator!=(const NimUIHiliteState& other) const { return mWord != other.mWord; }

 private:
  void SetBit(uint32_t bit, bool on) { mWord = on ? (mWord | bit) : (mWord & ~bit); }

  uint32_t mWord = 0;
};
