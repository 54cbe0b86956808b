/*
 * Checks how one shared settings lock governs the secure controls of the windows registered with
 * it. A window's root pane is registered with a client and set locked or not; controls find their
 * window's state through the panes above them. An unlock record opens a locked window, and a null
 * record or a new SetLocked closes it again. A control's enabled flag combines that state with the
 * owner's own wish, which is kept apart so that it survives every change of the lock.
 * Registrations must be taken back before the windows go.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/string/GBuffer.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "monitor/widgets/GauSecureButton.h"
#include "monitor/widgets/GauSecureCheckBox.h"
#include "monitor/widgets/GauSecureEditText.h"
#include "monitor/widgets/GauSecureTextGrid.h"
#include "monitor/widgets/GauSecureTextField.h"
#include "monitor/widgets/GauSecurity.h"
#include "monitor/widgets/GauSecurityClient.h"
#include "monitor/widgets/GauWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"
#include "WidgetTestFixture.h"

using NimSys::FourCharCode;

namespace {
// A minimal client that can report its own deletion. The counter it is given must outlive it; with
// the default null pointer nothing is counted.
class Client : public GauSecurityClient {
 public:
  explicit Client(int* deleted = nullptr) : mDeleted(deleted) {}
  ~Client() override {
    if (mDeleted != nullptr) ++*mDeleted;
  }
  int32_t ClientValue() override { return 0; }

 private:
  int* mDeleted;
};

// Counts the lock's notifications.
class Counter : public GObserver {
 public:
  // Attached on construction, so a counter made before Register also sees the notifications that
  // Register causes.
  Counter() { GauSecurity::GetInstance()->Attach(this); }
  using GObserver::Update;
  void Update(GSubject*) override { ++count; }
  int count = 0;
};

// Two windows that take part in the lock, as the main and the preferences window do.
class SettingsLockTest : public WidgetTestFixture {
 protected:
  void SetUp() override {
    WidgetTestFixture::SetUp();
    mMain = new GauWindow(0x0002, FourCharCode("main"));
    mPrefs = new GauWindow(0x0002, FourCharCode("pref"));
    // A pane between the root and the controls, so that the tests show the lock being found
    // through more than one level.
    mInner = new NimUIPaneContaining(Root(mMain), 0, nullptr);
  }
  void TearDown() override {
    // Done while the root panes still exist, since they are the keys of the registrations. Some
    // tests never register the second window or have already unregistered one; the call is made
    // for both all the same.
    Lock()->Unregister(Root(mMain));
    Lock()->Unregister(Root(mPrefs));
    WidgetTestFixture::TearDown();
  }
  static GauSecurity* Lock() { return GauSecurity::GetInstance(); }
  static NimUIPane* Root(NimUIWindow* window) { return window->GetRootPane(); }
  void Register(NimUIWindow* window, bool locked) {
    // Registration comes first, because the lock state belongs to a registered window. The lock
    // owns the client from here on.
    Lock()->RegisterClient(Root(window), new Client());
    Lock()->SetLocked(Root(window), locked);
  }

  GauWindow* mMain = nullptr;
  GauWindow* mPrefs = nullptr;
  NimUIPane* mInner = nullptr;
};

TEST_F(SettingsLockTest, ACheckBoxFollowsLockUnlockAndRelock) {
  Register(mMain, true);
  auto* box = new GauSecureCheckBox(mInner, 0, u"Delete originals");
  EXPECT_FALSE(box->GetEnabledFlag());
  // The flag is what the user meets, the wish is what the owner asked for; locking clears only the
  // first.
  EXPECT_TRUE(box->GetEnableWish());
  EXPECT_TRUE(Lock()->IsLocked(box));
  EXPECT_FALSE(Lock()->IsEditable(box));

  auto* record = new GBuffer("unlocked");
  Lock()->SetUnlockRecord(box, record);
  EXPECT_TRUE(box->GetEnabledFlag());
  // The lock keeps the very object it was given, and any pane of the window leads to it: it was
  // set through the box and is found through the pane above.
  EXPECT_EQ(record, Lock()->GetUnlockRecord(mInner));
  EXPECT_FALSE(Lock()->IsLocked(box));
  EXPECT_TRUE(Lock()->IsEditable(box));

  // Locking again throws the record away as well, so the next unlock needs a new one.
  Lock()->SetLocked(Root(mMain), true);
  EXPECT_FALSE(box->GetEnabledFlag());
  EXPECT_EQ(nullptr, Lock()->GetUnlockRecord(box));

  // No password: everything the owner wants enabled is, without a record.
  Lock()->SetLocked(Root(mMain), false);
  EXPECT_TRUE(box->GetEnabledFlag());
  EXPECT_FALSE(Lock()->IsLocked(box));
}

TEST_F(SettingsLockTest, TheOwnersWishOutlivesLockChanges) {
  Register(mMain, false);
  auto* button = new GauSecureButton(mInner, 0, u"Apply");
  auto* field = new GauSecureTextField(mInner, 0, false);
  button->Disable();
  Lock()->SetLocked(Root(mMain), true);
  Lock()->SetUnlockRecord(Root(mMain), new GBuffer("x"));
  // The unlock gives back what each owner wanted: the field becomes enabled, the button, disabled
  // before the lock closed, does not.
  EXPECT_FALSE(button->GetEnabledFlag());
  EXPECT_TRUE(field->GetEnabledFlag());
  button->Enable();
  EXPECT_TRUE(button->GetEnabledFlag());
  EXPECT_TRUE(button->IsEnabled());

  // While locked, an owner's Enable records the wish and waits for the unlock.
  Lock()->SetUnlockRecord(Root(mMain), nullptr);
  EXPECT_FALSE(field->GetEnabledFlag());
  field->Enable();
  EXPECT_FALSE(field->GetEnabledFlag());
  Lock()->SetUnlockRecord(Root(mMain), new GBuffer("x"));
  EXPECT_TRUE(field->GetEnabledFlag());

  // A control built disabled by its owner stays so whatever the lock does.
  auto* built = new GauSecureButton(mInner, 0, u"Later");
  built->Disable();
  Lock()->SetLocked(Root(mMain), false);
  EXPECT_FALSE(built->GetEnabledFlag());

  // IsEnabled is the control's own state, IsEnabledInHierarchy counts the panes above it too.
  auto* group = new NimUIPaneContaining(mInner, 0, nullptr);
  group->SetEnabled(false);
  auto* inside = new GauSecureCheckBox(group, 0, u"Inside");
  EXPECT_TRUE(inside->IsEnabled());
  EXPECT_FALSE(inside->IsEnabledInHierarchy());
}

TEST_F(SettingsLockTest, NotificationsComeOnlyForChanges) {
  Counter counter;
  Register(mMain, true);
  // Registering and locking together make one notification.
  EXPECT_EQ(1, counter.count);
  // SetLocked notifies even if the window is locked already, unlike a null record for a window
  // that has none.
  Lock()->SetLocked(Root(mMain), true);
  EXPECT_EQ(2, counter.count);
  // Relocking a window that was never unlocked changes nothing and tells nobody.
  Lock()->SetUnlockRecord(mInner, nullptr);
  EXPECT_EQ(2, counter.count);
  Lock()->SetUnlockRecord(mInner, new GBuffer("x"));
  EXPECT_EQ(3, counter.count);
  Lock()->SetUnlockRecord(mInner, nullptr);
  EXPECT_EQ(4, counter.count);
  EXPECT_TRUE(Lock()->IsLocked(mInner));
  // A record for a pane outside every registered window is dropped silently.
  Lock()->SetUnlockRecord(Root(mPrefs), new GBuffer("x"));
  EXPECT_EQ(4, counter.count);
  EXPECT_EQ(nullptr, Lock()->GetUnlockRecord(Root(mPrefs)));
  // Unregistering is silent, so observers cannot rely on a notification to learn that a window has
  // left the lock.
  Lock()->Unregister(Root(mMain));
  EXPECT_EQ(4, counter.count);
}

TEST_F(SettingsLockTest, PanesOutsideRegisteredWindowsAreNeverLocked) {
  Register(mMain, true);
  auto* outside = new GauSecureCheckBox(Root(mPrefs), 0, u"Free");
  EXPECT_TRUE(outside->GetEnabledFlag());
  // The main window is locked meanwhile, so this also shows that one window's lock does not reach
  // into another.
  EXPECT_FALSE(Lock()->IsLocked(outside));
  EXPECT_TRUE(Lock()->IsEditable(outside));
  // No pane at all counts as a pane outside: not locked, editable and without a record.
  EXPECT_FALSE(Lock()->IsLocked(nullptr));
  EXPECT_TRUE(Lock()->IsEditable(nullptr));
  EXPECT_EQ(nullptr, Lock()->GetUnlockRecord(nullptr));
  Lock()->Unregister(Root(mPrefs));
}

TEST_F(SettingsLockTest, ALockedEditTextStaysEnabledButReadOnly) {
  Register(mMain, true);
  auto* text = new GauSecureEditText(mInner, 0, true);
  // The qualified call bypasses the override and reads the pane's own state. The pane stays
  // enabled while locked, whereas the control's IsEnabled answers false because the text cannot be
  // edited.
  EXPECT_TRUE(text->NimUIPane::IsEnabled());
  EXPECT_TRUE(text->IsReadOnly());
  EXPECT_FALSE(text->IsEnabled());
  Lock()->SetUnlockRecord(Root(mMain), new GBuffer("x"));
  EXPECT_FALSE(text->IsReadOnly());
  EXPECT_TRUE(text->IsEnabledInHierarchy());
  // The owner's read-only wish is kept apart from the lock: it holds through SetLocked(false)
  // below and ends only when the owner takes it back.
  text->SetReadOnly(true);
  EXPECT_TRUE(text->IsReadOnly());
  Lock()->SetLocked(Root(mMain), false);
  EXPECT_TRUE(text->IsReadOnly());
  text->SetReadOnly(false);
  EXPECT_FALSE(text->IsReadOnly());
}

TEST_F(SettingsLockTest, ALockedTextGridIsDisabledAndStillAGrid) {
  Register(mMain, true);
  const std::vector<std::u16string> titles{u"Extension"};
  auto* grid = new GauSecureTextGrid(mInner, 0, 1, true, &titles, 1);
  // The lock stops the user, not the program: rows can still be set while the grid is disabled.
  grid->SetRowCount(2);
  EXPECT_EQ(2, grid->GetRowCount());
  EXPECT_FALSE(grid->GetEnabledFlag());
  EXPECT_TRUE(grid->GetEnableWish());
  Lock()->SetUnlockRecord(Root(mMain), new GBuffer("x"));
  EXPECT_TRUE(grid->GetEnabledFlag());
  // Disabled by its owner while unlocked, the grid must stay so when the lock is lifted
  // altogether.
  grid->Disable();
  Lock()->SetLocked(Root(mMain), false);
  EXPECT_FALSE(grid->GetEnabledFlag());
}

TEST_F(SettingsLockTest, UnregisteringOneWindowLeavesTheOtherUnlockedAndDeletesItsClient) {
  int deleted = 0;
  // Registered by hand instead of through Register, because this client has to carry the deletion
  // counter.
  Lock()->RegisterClient(Root(mMain), new Client(&deleted));
  Lock()->SetLocked(Root(mMain), true);
  Register(mPrefs, true);
  auto* mainBox = new GauSecureCheckBox(mInner, 0, u"Main");
  auto* prefsBox = new GauSecureCheckBox(Root(mPrefs), 0, u"Prefs");
  Lock()->SetUnlockRecord(mainBox, new GBuffer("a"));
  Lock()->SetUnlockRecord(prefsBox, new GBuffer("b"));
  EXPECT_TRUE(mainBox->GetEnabledFlag());
  EXPECT_TRUE(prefsBox->GetEnabledFlag());
  Lock()->Unregister(Root(mMain));
  EXPECT_EQ(1, deleted);
  EXPECT_FALSE(Lock()->IsRegistered(Root(mMain)));
  // The second window keeps both its registration and its unlock record, so its box stays
  // editable.
  EXPECT_TRUE(Lock()->IsEditable(prefsBox));
  EXPECT_NE(nullptr, Lock()->GetUnlockRecord(prefsBox));
  // Unregistering the same window twice is allowed; its client is already gone.
  Lock()->Unregister(Root(mMain));
}
}  // namespace
