/*
 * Forwards the buttons, the geometry and the minimum size to the arrangement object it owns.
 */
#include "gui/layout/NimUIYesNoLayout.h"

#include "gui/layout/NimUIYesNoLayoutRowImp.h"

NimUIYesNoLayout::NimUIYesNoLayout() : mImp(std::make_unique<NimUIYesNoLayoutRowImp>()) {}

NimUIYesNoLayout::NimUIYesNoLayout(std::unique_ptr<NimUIYesNoLayoutImp> imp) : mImp(std::move(imp)) {
  // A null argument falls back to the row arrangement, so the forwarding methods can use mImp
  // unchecked.
  if (mImp == nullptr) mImp = std::make_unique<NimUIYesNoLayoutRowImp>();
}

// Defined here because unique_ptr needs the complete type to delete it, and the header only
// declares it.
NimUIYesNoLayout::~NimUIYesNoLayout() = default;

void NimUIYesNoLayout::SetYesPane(NimUIPane* button) { mImp->SetYesPane(button); }
void NimUIYesNoLayout::SetNoPane(NimUIPane* button) { mImp->SetNoPane(button); }
void NimUIYesNoLayout::SetCancelPane(NimUIPane* button) { mImp->SetCancelPane(button); }

void NimUIYesNoLayout::SetGeometry(int32_t x, int32_t y, int32_t width, int32_t height) {
  mImp->SetGeometry(x, y, width, height);
}

void NimUIYesNoLayout::GetMinimumSize(int32_t* width, int32_t* height) { mImp->GetMinimumSize(width, height); }
