#pragma once

#include <cstdint>

#include "base/signal/GObserver.h"

class NimUIPane;

// The part of a lockable control that obeys the settings lock: it watches the lock and enables
// its control only while the owner wants it enabled and the lock allows it. Owners enable and
// disable a secure control through its item (Enable, Disable, SetEnabled), never through the pane,
// so that their wish is remembered across lock changes.
class GauSecureItem : public GObserver {
 public:
  // With observesLock the item attaches to the lock now and detaches when it goes.
  explicit GauSecureItem(bool observesLock = true);
  ~GauSecureItem() override;

  using GObserver::Update;
  void Update(GSubject* subject) override;

  virtual void Enable() { SetEnabled(true); }
  virtual void Disable() { SetEnabled(false); }
  virtual void SetEnabled(bool wish);
  virtual bool IsEnabled() { return GetControlEnabledFlag(); }
  virtual bool IsEnabledInHierarchy() { return IsControlEnabled(); }
  // How the decision reaches the control; the default enables or disables the pane.
  virtual void ApplyEnabled(bool enabled);
  virtual bool GetControlEnabledFlag();
  virtual bool IsControlEnabled();

  // The last step of every secure control's constructor: the owner's wish is the control's state
  // as built, and the lock applies at once.
  void Attach(NimUIPane* control);

  NimUIPane* GetControl() const { return mControl; }
  bool GetEnableWish() const { return mEnableWish; }

 protected:
  // Whether the lock lets the control be enabled.
  bool IsAllowed() const;

 private:
  uint32_t mLockMask;
  bool mObservesLock;
  bool mEnableWish;
  NimUIPane* mControl;
};
