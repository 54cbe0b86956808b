/*
 * Links commanders into a doubly linked chain (target below, super above) and sends keys, commands
 * and menu-item updates through it. A side chain hangs from its owner by a root commander whose
 * super is the owner, though the owner's target does not point back; upward walks therefore pass
 * through side chains as well. Linking and unlinking end in ChainChanged, which refreshes the menu
 * bar for commanders under the application, or just records the change while the file-wide lock
 * count is not zero. RebuildWindowBranch relies on that lock to turn many link changes into one
 * refresh.
 */
#include "gui/command/NimUICommander.h"

#include "gui/core/NimUIApplication.h"
#include "gui/desktop/NimUIDocument.h"
#include "gui/menu/NimUIMenuBar.h"
#include "gui/menu/NimUIMenuItem.h"
#include "gui/window/NimUIWindow.h"
#include "gui/window/NimUIWindowList.h"

namespace {
int32_t gMenuBarLockCount = 0;
bool gDeferredRebuild = false;
}  // namespace

NimUICommander::NimUICommander() : mSuperCommander(nullptr), mTarget(nullptr), mSideChain(nullptr), mInactive(false) {}

NimUICommander::~NimUICommander() {
  RemoveFromChain();
  // The root is owned and deleted here, but the commanders below it are not: the first is detached
  // with its own targets still attached. Clearing the root's super as well lets its destructor
  // find both links null and return early from RemoveFromChain.
  if (mSideChain != nullptr) {
    NimUICommander* root = mSideChain;
    mSideChain = nullptr;
    if (root->mTarget != nullptr) root->mTarget->DetachFromSuper();
    root->mSuperCommander = nullptr;
    delete root;
  }
}

bool NimUICommander::HandleKey(const NimUIKeyRecord&) { return false; }
bool NimUICommander::ObeyCommand(const NimUICommand&) { return false; }
bool NimUICommander::ObeyCommandLate(const NimUICommand&) { return false; }
bool NimUICommander::UpdateMenuItem(NimUIMenuItem*) { return false; }
bool NimUICommander::UpdateMenuItemLate(NimUIMenuItem*) { return false; }

void NimUICommander::SetTarget(NimUICommander* target) {
  if (target == nullptr) return;
  if (mTarget != nullptr && mTarget != target) mTarget->mSuperCommander = nullptr;
  // A commander hangs below one super only: leaving the old one keeps that one's link honest.
  if (target->mSuperCommander != nullptr && target->mSuperCommander != this &&
      target->mSuperCommander->mTarget == target) {
    target->mSuperCommander->mTarget = nullptr;
  }
  mTarget = target;
  target->mSuperCommander = this;
  target->AddedToChain();
  ChainChanged(this);
}

NimUICommander* NimUICommander::GetDeepestTarget() {
  NimUICommander* deepest = this;
  while (deepest->mTarget != nullptr) deepest = deepest->mTarget;
  return deepest;
}

// A commander that already has targets brings them along. With A above B, appending C gives A, B,
// C, and C is then asked first.
void NimUICommander::AppendToTargetChain(NimUICommander* commander) {
  if (commander == nullptr) return;
  // A commander already on this chain stays where it is: linking it again would close a loop.
  for (NimUICommander* link = this; link != nullptr; link = link->mTarget) {
    if (link == commander) return;
  }
  // The way up is checked too, since hanging a super below its own descendant would also close a
  // loop.
  for (NimUICommander* link = mSuperCommander; link != nullptr; link = link->mSuperCommander) {
    if (link == commander) return;
  }
  NimUICommander* deepest = GetDeepestTarget();
  if (commander->mSuperCommander != nullptr && commander->mSuperCommander->mTarget == commander) {
    commander->mSuperCommander->mTarget = nullptr;
  }
  deepest->mTarget = commander;
  commander->mSuperCommander = deepest;
  commander->AddedToChain();
  ChainChanged(deepest);
}

NimUICommander* NimUICommander::EnsureSideChain() {
  if (mSideChain == nullptr) {
    mSideChain = new NimUICommander();
    mSideChain->mSuperCommander = this;
  }
  return mSideChain;
}

void NimUICommander::AddToSideChain(NimUICommander* commander) {
  if (commander == nullptr) return;
  NimUICommander* root = EnsureSideChain();
  // Detaching comes before the old first member is read. If the commander was itself that member,
  // the root is now empty, so it goes back with its own targets intact.
  if (commander->mSuperCommander != nullptr) commander->DetachFromSuper();
  NimUICommander* previous = root->mTarget;
  root->mTarget = commander;
  commander->mSuperCommander = root;
  // The newcomer goes on top: root, A becomes root, B, A after adding B. Its single target link is
  // needed for A, so whatever hung below B is cut loose.
  if (previous != nullptr && previous != commander) {
    if (commander->mTarget != nullptr) commander->mTarget->mSuperCommander = nullptr;
    commander->mTarget = previous;
    previous->mSuperCommander = commander;
  }
  commander->AddedToChain();
  ChainChanged(root);
}

void NimUICommander::RemoveFromChain() {
  if (mSuperCommander == nullptr && mTarget == nullptr) return;
  NimUICommander* super = mSuperCommander;
  NimUICommander* target = mTarget;
  if (target != nullptr) target->mSuperCommander = super;
  // For a side chain's root the super's target is a different commander, which must keep its
  // place.
  if (super != nullptr && super->mTarget == this) super->mTarget = target;
  // ChainChanged finds the application through the super link, so it has to run before the links
  // are cleared.
  ChainChanged(this);
  mSuperCommander = nullptr;
  mTarget = nullptr;
  RemovedFromChain();
}

// Unlike RemoveFromChain, this sends no RemovedFromChain and leaves everything below attached to
// this commander.
void NimUICommander::DetachFromSuper() {
  if (mSuperCommander == nullptr) return;
  if (mSuperCommander->mTarget == this) mSuperCommander->mTarget = nullptr;
  ChainChanged(this);
  mSuperCommander = nullptr;
}

void NimUICommander::ClearInactive() {
  mInactive = false;
  ChainChanged(this);
}

bool NimUICommander::IsInApplicationChain() const {
  NimUIApplication* application = NimUIApplication::Get();
  if (application == nullptr) return false;
  const NimUICommander* root = application;
  for (const NimUICommander* walk = this; walk != nullptr; walk = walk->mSuperCommander) {
    if (walk == root) return true;
  }
  return false;
}

bool NimUICommander::DispatchKey(const NimUIKeyRecord& key) {
  // The target is asked before the block is checked, so a free modal window still gets keys below
  // a blocked application. The side chain comes after the check and is cut off by the block.
  if (mTarget != nullptr && mTarget->DispatchKey(key)) return true;
  if (IsBlocked()) return false;
  if (mSideChain != nullptr && mSideChain->DispatchKey(key)) return true;
  if (mInactive) return false;
  return HandleKey(key);
}

bool NimUICommander::DispatchEvent(const NimUICommand& command) {
  if (mTarget != nullptr && mTarget->DispatchEvent(command)) return true;
  if (mSideChain != nullptr && mSideChain->DispatchEvent(command)) return true;
  if (mInactive) return false;
  if (ObeyCommand(command)) return true;
  return ObeyCommandLate(command);
}

bool NimUICommander::DispatchMenuItemUpdate(NimUIMenuItem* item) {
  bool claimed = (mTarget != nullptr && mTarget->DispatchMenuItemUpdate(item)) ||
                 (mSideChain != nullptr && mSideChain->DispatchMenuItemUpdate(item));
  if (!claimed) {
    // Being inactive skips just this commander's own updaters; a claim made further down still
    // travels up.
    if (mInactive) return false;
    claimed = UpdateMenuItem(item);
    if (!claimed && !UpdateMenuItemLate(item)) return false;
  }
  // This runs after the updaters, so it overrides an Enable made here or below. One blocked
  // commander on the way up is enough to disable the item.
  if (IsBlocked()) item->Disable();
  return true;
}

void NimUICommander::LockMenuBar() { ++gMenuBarLockCount; }

// Locks nest, and an extra unlock at zero does nothing. The deferred changes collapse into one
// ChainChanged for the commander given here; those that changed during the lock get no
// ChainDidChange of their own.
void NimUICommander::UnlockMenuBar(NimUICommander* commander) {
  if (gMenuBarLockCount > 0) --gMenuBarLockCount;
  if (gMenuBarLockCount == 0 && gDeferredRebuild) {
    gDeferredRebuild = false;
    ChainChanged(commander);
  }
}

void NimUICommander::ChainChanged(NimUICommander* commander) {
  if (gMenuBarLockCount != 0) {
    gDeferredRebuild = true;
    return;
  }
  if (commander == nullptr) return;
  NimUIApplication* application = NimUIApplication::Get();
  const bool inChain = (commander->mSuperCommander != nullptr && commander->mSuperCommander->IsInApplicationChain()) ||
                       (application != nullptr && commander == application);
  // A commander outside the application's chain causes no refresh, but is still told of the
  // change.
  if (inChain) NimUIMenuBar::RefreshCurrent();
  commander->ChainDidChange();
}

void NimUICommander::RebuildWindowBranch() {
  NimUIApplication* application = NimUIApplication::Get();
  if (application == nullptr) return;
  LockMenuBar();
  NimUICommander* root = application->GetSecondSideChain()->EnsureSideChain();
  NimUICommander* link = root->mTarget;
  while (link != nullptr) {
    // Each link is cut separately. Otherwise a window appended again would bring its old
    // neighbours along.
    NimUICommander* next = link->mTarget;
    link->DetachFromSuper();
    link = next;
  }
  NimUIWindow* active = application->GetActiveWindow();
  if (active != nullptr) {
    NimUIWindow* front = NimUIWindowList::GetFrontDocumentWindow();
    // The front document goes in first, so the floating window ends up deepest and is asked before
    // it. The floating window's document, if it has one, then replaces the front window's in the
    // first side chain.
    if (active->IsFloating() && front != nullptr && front != active && front->IsChainTarget()) {
      root->AppendToTargetChain(front);
      if (front->GetDocument() != nullptr) ReplaceSideChainCommander(front->GetDocument());
    }
    if (active->IsChainTarget()) {
      root->AppendToTargetChain(active);
      if (active->GetDocument() != nullptr) ReplaceSideChainCommander(active->GetDocument());
    }
  }
  UnlockMenuBar(application->GetSecondSideChain());
}

void NimUICommander::ReplaceSideChainCommander(NimUICommander* commander) {
  NimUIApplication* application = NimUIApplication::Get();
  if (application == nullptr) return;
  NimUICommander* first = application->GetFirstSideChain();
  NimUICommander* root = first->EnsureSideChain();
  while (root->mTarget != nullptr) root->mTarget->RemoveFromChain();
  if (commander != nullptr) first->AddToSideChain(commander);
}
