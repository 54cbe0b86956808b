#include "gui/layout/NimUICardLayout.h"

#include <algorithm>

#include "gui/pane/NimUIPane.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
// A card's height at a width: its height for that width where it has one, else its minimum.
int32_t CardHeight(NimUIPane* card, int32_t width) {
  if (card->HasHeightForWidth()) return card->HeightForWidth(width);
  int32_t minimumWidth = 0;
  int32_t minimumHeight = 0;
  card->GetMinimumSize(&minimumWidth, &minimumHeight);
  return minimumHeight;
}
}  // namespace

void NimUICardLayout::AddCard(int32_t index, NimUIPane* pane) {
  if (pane == nullptr) return;
  if (mCards.empty()) {
    pane->Show();
    mCurrentIndex = index;
  } else {
    pane->Hide();
  }
  mCards[index] = pane;
  // A page whose content is larger than the room its window leaves it scrolls, so that nothing
  // on it is cut.
  auto* page = dynamic_cast<NimUIPaneContaining*>(pane);
  if (page != nullptr && page->GetPaneKind() == FourCharCode("cont")) page->SetScrollsContent(true);
}

void NimUICardLayout::ShowCard(int32_t index) {
  if (index == mCurrentIndex) return;
  NimUIPane* next = GetCard(index);
  if (next == nullptr) return;
  NimUIPane* current = CurrentCard();
  const bool heldFocus = current != nullptr && NimUIWindow::HoldsFocus(current);
  if (current != nullptr) {
    next->SetFrameAdjusting(current->GetFrame());
    current->Hide();
  }
  next->Show();
  mCurrentIndex = index;
  // The keyboard does not go with the card it was on (nothing would hold it, and a screen reader
  // would say nothing): the first control of the card shown takes it.
  if (heldFocus) NimUIWindow::FocusFirstStop(next);
  // A shown window grows to a card that asks for more room than the one before, as far as its
  // screen allows; beyond that the card scrolls.
  NimUIWindow* window = next->GetWindow();
  if (window != nullptr && window->IsVisible()) window->GrowToRootPane();
}

NimUIPane* NimUICardLayout::GetCard(int32_t index) const {
  auto found = mCards.find(index);
  return found != mCards.end() ? found->second : nullptr;
}

void NimUICardLayout::SetGeometry(int32_t x, int32_t y, int32_t width, int32_t height) {
  NimUIPane* current = CurrentCard();
  if (current != nullptr) current->SetFrameAdjusting(NimUIRect{y, x, y + height, x + width});
}

void NimUICardLayout::GetMinimumSize(int32_t* width, int32_t* height) {
  int32_t widest = 0;
  for (const auto& card : mCards) {
    int32_t w = 0;
    int32_t h = 0;
    card.second->GetMinimumSize(&w, &h);
    widest = std::max(widest, w);
  }
  int32_t tallest = 0;
  if (mSizeFromCurrentCard) {
    NimUIPane* current = CurrentCard();
    if (current != nullptr) tallest = CardHeight(current, widest);
  } else {
    for (const auto& card : mCards) tallest = std::max(tallest, CardHeight(card.second, widest));
  }
  if (width != nullptr) *width = widest;
  if (height != nullptr) *height = tallest;
}

bool NimUICardLayout::HasHeightForWidth() {
  if (mSizeFromCurrentCard) {
    NimUIPane* current = CurrentCard();
    return current != nullptr && current->HasHeightForWidth();
  }
  for (const auto& card : mCards) {
    if (card.second->HasHeightForWidth()) return true;
  }
  return false;
}

int32_t NimUICardLayout::HeightForWidth(int32_t width) {
  if (!HasHeightForWidth()) return -1;
  if (mSizeFromCurrentCard) {
    NimUIPane* current = CurrentCard();
    return current != nullptr ? current->HeightForWidth(width) : 0;
  }
  int32_t tallest = 0;
  for (const auto& card : mCards) tallest = std::max(tallest, CardHeight(card.second, width));
  return tallest;
}
