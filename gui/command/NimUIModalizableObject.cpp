/*
 * Counts the blocks on an object and runs modal states on top of that count. BeginModal ties the
 * modalizer to the blocked object, blocks it and frees the modalizer again; EndModal undoes this
 * and then notifies. Hooks and menu-bar refreshes happen just at the first block and the last
 * unblock.
 */
#include "gui/command/NimUIModalizableObject.h"

#include "gui/menu/NimUIMenuBar.h"
#include "gui/window/NimUIWindow.h"

NimUIModalizableObject::NimUIModalizableObject() : mBlockCount(0), mNotifyTarget(this) {}

void NimUIModalizableObject::Block() {
  if (++mBlockCount == 1) {
    OnBlocked();
    NimUIMenuBar::RefreshCurrent();
  }
}

void NimUIModalizableObject::Unblock() {
  // A modal window was already freed in BeginModal, so the general unblocking at the end finds it
  // at zero; the count must not go negative.
  if (mBlockCount == 0) return;
  if (--mBlockCount == 0) {
    OnUnblocked();
    NimUIMenuBar::RefreshCurrent();
  }
}

void NimUIModalizableObject::BeginModal(NimUIModalizerObject* modalizer, NimUIModalizableObjectNotifier* notifyTarget) {
  mNotifyTarget = notifyTarget != nullptr ? notifyTarget : this;
  NimUIWindow* owner = GetOwnerWindow();
  modalizer->mBlockedObject = this;
  modalizer->mModalOwner = owner;
  // The blocked object and the owner are set before this hook, so it can read both.
  modalizer->ModalBegan();
  Block();
  // The modal window was blocked with every other window just now; it must stay free.
  auto* blockedModalizer = dynamic_cast<NimUIModalizableObject*>(modalizer);
  if (blockedModalizer != nullptr && blockedModalizer != this && blockedModalizer->IsBlocked()) {
    blockedModalizer->Unblock();
  }
  auto* window = dynamic_cast<NimUIWindow*>(modalizer);
  if (window != nullptr) window->Show(0);
}

bool NimUIModalizableObject::EndModal(NimUIModalizerObject* modalizer) {
  auto* window = dynamic_cast<NimUIWindow*>(modalizer);
  if (window != nullptr) window->Hide();
  if (modalizer != nullptr && modalizer->mBlockedObject == this) {
    modalizer->mBlockedObject = nullptr;
    modalizer->mModalOwner = nullptr;
  }
  Unblock();
  NimUIModalizableObjectNotifier* notifyTarget = mNotifyTarget;
  // The slot is reset before the call, so a modal state begun inside ModalEnded keeps its own
  // notify target.
  mNotifyTarget = this;
  if (notifyTarget != nullptr) notifyTarget->ModalEnded();
  return ModalDidEnd();
}

NimUIModalizerObject::NimUIModalizerObject(int32_t modalParameter)
    : mBlockedObject(nullptr), mModalOwner(nullptr), mModalParameter(modalParameter) {}
