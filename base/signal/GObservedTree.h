#pragma once

#include "base/container/GTable.h"
#include "base/holder/GNonCopyable.h"
#include "base/signal/GObserver.h"
#include "base/signal/GSubject.h"
#include "base/signal/GTreeNode.h"

// A tree of items that applies one change at a time and then notifies its observers, which read
// the change from the tree while they are called (GetChange). A path is the list of child
// indexes from the root; the root's path is empty. The tree owns its nodes.
template <class T>
class GObservedTree : private GNonCopyable, public GSubject {
 public:
  using Node = GTreeNode<T>;

  enum ChangeKind {
    kNotifyOnly = 0,   // observers are only notified
    kReplace = 1,      // the subtree at mPath becomes mSubtree; the old one goes into the record
    kMove = 2,         // the subtree at mPath moves to mTargetPath, a place in the tree before the move
    kInsert = 3,       // mSubtree is inserted at mPath
    kRemove = 4,       // the subtree at mPath is taken out into the record
    kReplaceRoot = 5,  // mSubtree becomes the whole tree; the old tree is deleted
  };

  // One change record. It owns mSubtree: the subtree to put in before Apply, the subtree taken out
  // after it (kReplace, kRemove); whatever is left there is deleted with the record.
  class Change : private GNonCopyable {
   public:
    explicit Change(int kind, Node* subtree = nullptr) : mKind(kind), mSubtree(subtree) {}
    ~Change() { delete mSubtree; }
    Node* TakeSubtree() {
      Node* subtree = mSubtree;
      mSubtree = nullptr;
      return subtree;
    }

    int mKind;
    GTable<int> mPath;
    GTable<int> mTargetPath;
    Node* mSubtree;
  };

  explicit GObservedTree(Node* root = nullptr) : mRoot(root), mChange(nullptr) {}
  ~GObservedTree() override { delete mRoot; }

  Node* GetRoot() const { return mRoot; }
  // The change being applied, while the observers are notified; null otherwise.
  const Change* GetChange() const { return mChange; }

  // The node at the first count entries of path (all of them when count is -1); null when the
  // path leads nowhere.
  Node* NodeAt(const GTable<int>& path, int count = -1) const {
    if (count < 0 || count > path.Count()) count = path.Count();
    Node* node = mRoot;
    for (int i = 0; i < count && node != nullptr; ++i) node = node->Child(path[i]);
    return node;
  }

  // Applies the change and notifies the observers once. A change that names no valid place, or a
  // move onto itself or into its own subtree, changes nothing, notifies nobody and returns false.
  bool Apply(Change& change) {
    bool applied = false;
    switch (change.mKind) {
      case kNotifyOnly:
        applied = true;
        break;
      case kReplace:
        applied = ApplyReplace(change);
        break;
      case kMove:
        applied = ApplyMove(change);
        break;
      case kInsert:
        applied = ApplyInsert(change);
        break;
      case kRemove:
        applied = ApplyRemove(change);
        break;
      case kReplaceRoot:
        if (change.mSubtree != nullptr && change.mSubtree->Parent() != nullptr) break;
        delete mRoot;
        mRoot = change.TakeSubtree();
        applied = true;
        break;
      default:
        break;
    }
    if (applied) NotifyChange(change);
    return applied;
  }

  // Calls Update(this) on every observer, first attached first.
  void NotifyObservers() {
    GTableIterator<GObserver*> it(mObservers);
    while (it.Next()) it.Current()->Update(this);
  }

 private:
  void NotifyChange(const Change& change) {
    struct Reset {
      const Change*& mSlot;
      ~Reset() { mSlot = nullptr; }
    } reset{mChange};
    mChange = &change;
    NotifyObservers();
  }

  static bool IsFreeSubtree(const Node* subtree) { return subtree != nullptr && subtree->Parent() == nullptr; }

  bool ApplyReplace(Change& change) {
    if (!IsFreeSubtree(change.mSubtree)) return false;
    if (change.mPath.IsEmpty()) {
      Node* old = mRoot;
      mRoot = change.TakeSubtree();
      change.mSubtree = old;
      return true;
    }
    Node* parent = NodeAt(change.mPath, change.mPath.Count() - 1);
    int index = change.mPath.Last();
    if (parent == nullptr || parent->Child(index) == nullptr) return false;
    Node* old = parent->TakeChild(index);
    parent->InsertChild(index, change.mSubtree);
    change.mSubtree = old;
    return true;
  }

  bool ApplyInsert(Change& change) {
    if (!IsFreeSubtree(change.mSubtree)) return false;
    if (change.mPath.IsEmpty()) {
      if (mRoot != nullptr) return false;
      mRoot = change.TakeSubtree();
      return true;
    }
    Node* parent = NodeAt(change.mPath, change.mPath.Count() - 1);
    int index = change.mPath.Last();
    if (parent == nullptr || index < 0 || index > parent->ChildCount()) return false;
    parent->InsertChild(index, change.mSubtree);
    change.mSubtree = nullptr;
    return true;
  }

  bool ApplyRemove(Change& change) {
    if (change.mSubtree != nullptr) return false;  // the record has no room for what comes out
    if (change.mPath.IsEmpty()) {
      if (mRoot == nullptr) return false;
      change.mSubtree = mRoot;
      mRoot = nullptr;
      return true;
    }
    Node* parent = NodeAt(change.mPath, change.mPath.Count() - 1);
    int index = change.mPath.Last();
    if (parent == nullptr || parent->Child(index) == nullptr) return false;
    change.mSubtree = parent->TakeChild(index);
    return true;
  }

  bool ApplyMove(Change& change) {
    const GTable<int>& from = change.mPath;
    GTable<int>& to = change.mTargetPath;
    if (from.IsEmpty() || to.IsEmpty()) return false;
    int depth = from.Count() - 1;
    int fromIndex = from[depth];
    // Whether the target path runs through the moved node's parent.
    bool sameParent = to.Count() > depth;
    for (int i = 0; i < depth && sameParent; ++i) sameParent = from[i] == to[i];
    // The target is the moved subtree itself or lies inside it.
    if (sameParent && to[depth] == fromIndex) return false;
    Node* fromParent = NodeAt(from, depth);
    if (fromParent == nullptr || fromParent->Child(fromIndex) == nullptr) return false;
    // The target names a place in the tree as it was: behind the moved node, everything moves up
    // by one once it is taken out. The record keeps the corrected path.
    bool shifts = sameParent && to[depth] > fromIndex;
    Node* moved = fromParent->TakeChild(fromIndex);
    if (shifts) --to[depth];
    Node* toParent = NodeAt(to, to.Count() - 1);
    int index = to.Last();
    bool valid = toParent != nullptr && index >= 0 && index <= toParent->ChildCount();
    if (valid) {
      try {
        toParent->InsertChild(index, moved);
        return true;
      } catch (...) {
        fromParent->InsertChild(fromIndex, moved);  // its old slot is free: no allocation
        if (shifts) ++to[depth];
        throw;
      }
    }
    fromParent->InsertChild(fromIndex, moved);
    if (shifts) ++to[depth];
    return false;
  }

  Node* mRoot;
  const Change* mChange;
};
