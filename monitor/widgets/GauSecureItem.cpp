/*
 * Turns two inputs, the owner's wish and the lock's answer, into one enabled state. SetEnabled,
 * Attach and the lock's notifications end in ApplyEnabled, which a subclass can redirect. Before
 * Attach there is no control, so only the wish is stored, and Attach replaces it.
 */
#include "monitor/widgets/GauSecureItem.h"

#include "gui/pane/NimUIPane.h"
#include "monitor/widgets/GauSecurity.h"

GauSecureItem::GauSecureItem(bool observesLock)
    : mLockMask(0xFFFFFFFFu), mObservesLock(observesLock), mEnableWish(true), mControl(nullptr) {
  if (mObservesLock) GauSecurity::GetInstance()->Attach(this);
}

GauSecureItem::~GauSecureItem() {
  if (mObservesLock) GauSecurity::GetInstance()->Detach(this);
}

bool GauSecureItem::IsAllowed() const {
  GauSecurity* lock = GauSecurity::GetInstance();
  const uint32_t locked = lock->IsLocked(mControl) ? 1u : 0u;
  // A locked pane can still be allowed: IsEditable also accepts an unlock record found at another
  // pane on the way up.
  if ((locked & mLockMask) == 0) return true;
  return lock->IsEditable(mControl);
}

void GauSecureItem::Update(GSubject* subject) {
  // Without the wish the control is already off, and a lock change must not turn it on.
  if (mControl == nullptr || subject != GauSecurity::GetInstance() || !mEnableWish) return;
  ApplyEnabled(IsAllowed());
}

void GauSecureItem::SetEnabled(bool wish) {
  mEnableWish = wish;
  if (mControl == nullptr) return;
  ApplyEnabled(wish && IsAllowed());
}

void GauSecureItem::ApplyEnabled(bool enabled) {
  if (mControl != nullptr) mControl->SetEnabled(enabled);
}

bool GauSecureItem::GetControlEnabledFlag() { return mControl != nullptr && mControl->GetEnabledFlag(); }

bool GauSecureItem::IsControlEnabled() { return mControl != nullptr && mControl->IsEnabled(); }

void GauSecureItem::Attach(NimUIPane* control) {
  mControl = control;
  mEnableWish = GetControlEnabledFlag();
  ApplyEnabled(mEnableWish && IsAllowed());
}
