#pragma once

#include <cstdint>
#include <map>

#include "gui/layout/NimUILayout.h"

class NimUIPane;

// Shows one of several panes (the cards) that share one place, each registered under an index.
// Switching hides the old card and shows the new one in its frame. The cards are not owned.
class NimUICardLayout : public NimUILayout {
 public:
  NimUICardLayout() = default;

  // The first card is shown and becomes current; later ones are hidden. A pane registered under
  // the index before is replaced (not deleted); null is ignored.
  void AddCard(int32_t index, NimUIPane* pane);
  // Nothing for the current index or an index without card.
  void ShowCard(int32_t index);
  // The card under exactly that index, or null.
  NimUIPane* GetCard(int32_t index) const;
  int32_t GetCurrentIndex() const { return mCurrentIndex; }
  int32_t CountCards() const { return static_cast<int32_t>(mCards.size()); }
  // While set, the minimum height follows the current card alone; otherwise the tallest card.
  void SetSizeFromCurrentCard(bool fromCurrent) { mSizeFromCurrentCard = fromCurrent; }

  // Moves the current card only; hidden cards follow when they are shown.
  void SetGeometry(int32_t x, int32_t y, int32_t width, int32_t height) override;
  // The widest card's minimum width, even while a narrower card is shown.
  void GetMinimumSize(int32_t* width, int32_t* height) override;
  bool HasHeightForWidth() override;
  int32_t HeightForWidth(int32_t width) override;

 private:
  NimUIPane* CurrentCard() const { return GetCard(mCurrentIndex); }

  bool mSizeFromCurrentCard = false;
  std::map<int32_t, NimUIPane*> mCards;
  int32_t mCurrentIndex = 0;
};
