#pragma once

#include <memory>

class NimUIDragManagerImp;
class NimUIPane;

// The single place through which panes become drop targets; it also records, for the platform
// side, the pane that started the drag in progress and the pane that took the last drop.
class NimUIDragManager {
 public:
  NimUIDragManager();
  NimUIDragManager(const NimUIDragManager&) = delete;
  NimUIDragManager& operator=(const NimUIDragManager&) = delete;
  virtual ~NimUIDragManager();

  static NimUIDragManager* Get();
  static void Reset();

  void RegisterPane(NimUIPane* pane);
  void RevokePane(NimUIPane* pane);

  NimUIPane* GetDragSourcePane() const { return mDragSourcePane; }
  void SetDragSourcePane(NimUIPane* pane) { mDragSourcePane = pane; }
  NimUIPane* GetLastDropPane() const { return mLastDropPane; }
  void SetLastDropPane(NimUIPane* pane) { mLastDropPane = pane; }
  // A pane that goes is forgotten, so that the platform side never reads a deleted pane.
  void ForgetPane(NimUIPane* pane);
  // The same for the manager if one was made; makes none.
  static void PaneGoing(NimUIPane* pane);
  NimUIDragManagerImp* GetImp() const { return mImp.get(); }

 private:
  std::unique_ptr<NimUIDragManagerImp> mImp;
  NimUIPane* mDragSourcePane;
  NimUIPane* mLastDropPane;
};
