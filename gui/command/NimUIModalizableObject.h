#pragma once

#include <cstdint>

class NimUIModalizerObject;
class NimUIWindow;

// Told when a modal state that blocked an object ends.
class NimUIModalizableObjectNotifier {
 public:
  virtual ~NimUIModalizableObjectNotifier() = default;
  virtual void ModalEnded() {}
};

// An object that a modal window can block: the application (and through it every window), a
// window, a pane. Nested modal states stack their blocks in the count.
class NimUIModalizableObject : public NimUIModalizableObjectNotifier {
 public:
  NimUIModalizableObject();
  NimUIModalizableObject(const NimUIModalizableObject&) = delete;
  NimUIModalizableObject& operator=(const NimUIModalizableObject&) = delete;
  ~NimUIModalizableObject() override = default;

  // Runs when the count goes from 0 to 1 and when it returns to 0.
  virtual void OnBlocked() {}
  virtual void OnUnblocked() {}
  // The owner handed to a modal window that blocks this object; null stands for the application.
  virtual NimUIWindow* GetOwnerWindow() { return nullptr; }
  virtual bool ModalDidEnd() { return true; }

  void Block();
  // Only on a blocked object; a free object stays free.
  void Unblock();
  bool IsBlocked() const { return mBlockCount != 0; }
  int32_t GetBlockCount() const { return mBlockCount; }

  // Blocks this object while the modalizer runs; a modalizer that is a window is freed from the
  // block it takes as every window does, and shown.
  void BeginModal(NimUIModalizerObject* modalizer, NimUIModalizableObjectNotifier* notifyTarget = nullptr);
  // Hides a modalizer that is a window, lifts the block and tells the notify target.
  bool EndModal(NimUIModalizerObject* modalizer);

 private:
  int32_t mBlockCount;
  NimUIModalizableObjectNotifier* mNotifyTarget;
};

// The modal side: a window (every window is one) that blocks another object while it is open.
class NimUIModalizerObject {
 public:
  explicit NimUIModalizerObject(int32_t modalParameter = 0);
  NimUIModalizerObject(const NimUIModalizerObject&) = delete;
  NimUIModalizerObject& operator=(const NimUIModalizerObject&) = delete;
  virtual ~NimUIModalizerObject() = default;

  virtual void ModalBegan() {}

  NimUIModalizableObject* GetBlockedObject() const { return mBlockedObject; }
  NimUIWindow* GetModalOwner() const { return mModalOwner; }
  // Kept for the window's creator; not interpreted by the framework.
  int32_t GetModalParameter() const { return mModalParameter; }
  void SetModalParameter(int32_t parameter) { mModalParameter = parameter; }

 private:
  friend class NimUIModalizableObject;
  NimUIModalizableObject* mBlockedObject;
  NimUIWindow* mModalOwner;
  int32_t mModalParameter;
};
