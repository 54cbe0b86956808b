#pragma once

#include "gui/command/NimUICommand.h"
#include "gui/command/NimUIModalizableObject.h"
#include "gui/core/NimUIInputRecords.h"

class NimUIMenuItem;

// A node of the command chain: the application at the root, then the document, the window in
// front and, below it, the panes that hold the focus. Keys, commands and menu-item updates are
// offered depth first: a commander's target branch first, then its side chain, then itself. A
// blocked commander takes no keys and disables the menu items it (or anything below it) claims.
class NimUICommander : public NimUIModalizableObject {
 public:
  NimUICommander();
  // Leaves the chain as RemoveFromChain does and deletes the side chain's root.
  ~NimUICommander() override;

  virtual void ChainDidChange() {}
  virtual bool HandleKey(const NimUIKeyRecord& key);
  virtual bool ObeyCommand(const NimUICommand& command);
  // Tried when ObeyCommand declined.
  virtual bool ObeyCommandLate(const NimUICommand& command);
  virtual bool UpdateMenuItem(NimUIMenuItem* item);
  virtual bool UpdateMenuItemLate(NimUIMenuItem* item);
  // Whether the commander may be placed on the window branch.
  virtual bool IsChainTarget() { return false; }
  virtual void RemovedFromChain() {}
  virtual void AddedToChain() {}

  // The old target loses its super-commander; the new one (never null) takes this as its super.
  void SetTarget(NimUICommander* target);
  // Makes the commander the target of the deepest commander of this one's target chain.
  void AppendToTargetChain(NimUICommander* commander);
  // Inserts the commander directly below the side chain's root (created when absent).
  void AddToSideChain(NimUICommander* commander);
  // Closes the gap: the target takes this commander's place under its super.
  void RemoveFromChain();
  // Leaves the super-commander; the own target stays attached.
  void DetachFromSuper();
  void ClearInactive();
  bool IsInApplicationChain() const;

  NimUICommander* GetSuperCommander() const { return mSuperCommander; }
  NimUICommander* GetTarget() const { return mTarget; }
  NimUICommander* GetSideChain() const { return mSideChain; }
  // The side chain's root, made on first use.
  NimUICommander* EnsureSideChain();
  NimUICommander* GetDeepestTarget();

  bool DispatchKey(const NimUIKeyRecord& key);
  // Not stopped by blocks: commands reach even blocked commanders.
  bool DispatchEvent(const NimUICommand& command);
  bool DispatchMenuItemUpdate(NimUIMenuItem* item);

  // While locked, chain changes defer their menu-bar refresh to the last unlock.
  static void LockMenuBar();
  static void UnlockMenuBar(NimUICommander* commander);
  static void ChainChanged(NimUICommander* commander);
  // Rebuilds the application's window branch from the active window (and the front document
  // window while a floating window is active).
  static void RebuildWindowBranch();
  // Makes the commander the only member of the application's first side chain.
  static void ReplaceSideChainCommander(NimUICommander* commander);

 private:
  NimUICommander* mSuperCommander;
  NimUICommander* mTarget;
  NimUICommander* mSideChain;
  bool mInactive;
};

// A commander whose side chain's root exists from construction. The application holds two.
class NimUISubChainCommander : public NimUICommander {
 public:
  NimUISubChainCommander() { EnsureSideChain(); }
};
