#pragma once

class NimUIDragManager;
class NimUIPane;

// The platform side of drag and drop: makes a pane's native window a drop target and withdraws
// it again.
class NimUIDragManagerImp {
 public:
  explicit NimUIDragManagerImp(NimUIDragManager* manager) : mManager(manager) {}
  NimUIDragManagerImp(const NimUIDragManagerImp&) = delete;
  NimUIDragManagerImp& operator=(const NimUIDragManagerImp&) = delete;
  virtual ~NimUIDragManagerImp() = default;

  virtual void RegisterPane(NimUIPane* pane) = 0;
  virtual void RevokePane(NimUIPane* pane) = 0;

 private:
  NimUIDragManager* mManager;
};
