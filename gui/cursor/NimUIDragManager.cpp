/*
 * Passes drop target registration on to the platform object made in the constructor, and keeps two
 * pane pointers it does not own, which ForgetPane has to clear before a pane is deleted.
 */
#include "gui/cursor/NimUIDragManager.h"

#include "gui/core/NimUIImpFactory.h"
#include "gui/cursor/NimUIDragManagerImp.h"

namespace {
std::unique_ptr<NimUIDragManager>& Instance() {
  static std::unique_ptr<NimUIDragManager> instance;
  return instance;
}
}  // namespace

NimUIDragManager::NimUIDragManager()
    : mImp(NimUIImpFactory::Get()->CreateDragManagerImp(this)), mDragSourcePane(nullptr), mLastDropPane(nullptr) {}

NimUIDragManager::~NimUIDragManager() = default;

NimUIDragManager* NimUIDragManager::Get() {
  if (Instance() == nullptr) Instance() = std::make_unique<NimUIDragManager>();
  return Instance().get();
}

void NimUIDragManager::Reset() { Instance().reset(); }

void NimUIDragManager::RegisterPane(NimUIPane* pane) {
  if (mImp != nullptr) mImp->RegisterPane(pane);
}

void NimUIDragManager::RevokePane(NimUIPane* pane) {
  if (mImp != nullptr) mImp->RevokePane(pane);
}

void NimUIDragManager::PaneGoing(NimUIPane* pane) {
  // Looks at the instance directly, because Get would build a manager just to forget a pane.
  if (Instance() != nullptr) Instance()->ForgetPane(pane);
}

void NimUIDragManager::ForgetPane(NimUIPane* pane) {
  // Both are tested, since a pane dropped on itself is source and target at once.
  if (mDragSourcePane == pane) mDragSourcePane = nullptr;
  if (mLastDropPane == pane) mLastDropPane = nullptr;
}
