// The settings lock of the monitor's windows: registration, the lock state from the preferences
// tool, and the "Lock Settings" window's two cards, with the password checked by an engine on
// loopback.
#include <unistd.h>

#include <mutex>
#include <string>
#include <vector>

#include "ConfigTestSupport.h"
#include "base/string/GString.h"
#include "GQXCSoapEngineService.h"
#include "common/settings/GQXCPreferences.h"
#include "common/settings/GQXCSmtpSettings.h"
#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/control/NimUIPaneRadioButton.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "monitor/config/GQXMULocking.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/widgets/GauSecureCheckBox.h"
#include "monitor/widgets/GauSecurity.h"
#include "monitor/widgets/GauWindow.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/wire/testing/SoapLoopback.h"
#include "sysframework/core/NimSysFourCharCode.h"

namespace {

// The engine keeps the password ("secret") and answers the monitor's unlock; it records what it
// was sent.
class LockEngine : public GQXCSoap::EngineService {
 public:
  // A wrong password is no call error: the call returns SOAP_OK and the refusal is in outUnlocked.
  // The comparison is exact, so "Secret" and an empty password both give false.
  int UnlockSettings(const std::string& inPW, bool& outUnlocked) override {
    Record("UnlockSettings " + inPW);
    outUnlocked = inPW == "secret";
    return SOAP_OK;
  }
  // Only records the call. The password that UnlockSettings accepts stays "secret" whatever is
  // sent here, and the second argument is left untouched.
  int ChangedPassword(const std::string& inPW, int&) override {
    Record("ChangedPassword " + inPW);
    return SOAP_OK;
  }
  // Returns a copy made under the lock, so a test can compare the list while further calls may
  // still come in.
  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> hold(mLock);
    return mCalls;
  }

 private:
  void Record(const std::string& call) {
    std::lock_guard<std::mutex> hold(mLock);
    mCalls.push_back(call);
  }
  // Guards mCalls; Record and Calls both take it.
  std::mutex mLock;
  std::vector<std::string> mCalls;
};

// Puts a lock-aware check box on the locked host as a probe and registers the loopback server as
// the running engine. A password reaches the tool either through ReceivePassword, as if the engine
// had pushed it, or through the "Lock Settings" window, which calls LockEngine. Locked then reads
// the effect from the box, Password the value the tool holds, and mEngine.Calls what was sent.
class SettingsLockWindowTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    mBox = new GauSecureCheckBox(LockedHost(), 0, u"Delete originals");
    // The entry tells the monitor where its engine is. It carries the test's own process ID, which
    // is sure to be running, and the port the loopback server actually got.
    GQXCRunningService entry;
    entry.mProcessID = static_cast<int>(getpid());
    entry.mCurrentPort = mEngineServer.Port();
    entry.mIPAddress = GString("127.0.0.1");
    GetRunningServices()->Set(GBuffer("Engine"), GBuffer(), entry);
  }
  // The box has no other reason to be disabled here, so its flag stands for the lock state.
  bool Locked() const { return !mBox->GetEnabledFlag(); }
  std::string Password() { return Utf8(GStringToU16(Prefs().GetLockPassword())); }
  static std::u16string GStringToU16(const GString& text);
  static std::u16string Marker() { return GStringToU16(GQXCPasswordSetMarker()); }

  GauSecureCheckBox* mBox = nullptr;
  LockEngine mEngine;
  // The server refers to mEngine, so it is declared after it: built later and destroyed first.
  SoapLoopbackServer<LockEngine> mEngineServer{mEngine};
};

std::u16string SettingsLockWindowTest::GStringToU16(const GString& text) {
  // MakeUnicode converts in place, so it works on a copy and leaves the caller's string as it was.
  GString unicode(text);
  unicode.MakeUnicode();
  std::u16string out;
  for (int i = 0; i < unicode.UnitLength(); ++i) out.push_back(unicode.UnitAt(i));
  return out;
}

TEST_F(SettingsLockWindowTest, RegisteredPanesFollowThePasswordAndEveryReplacementRelocks) {
  EXPECT_FALSE(Locked());
  Prefs().ReceivePassword(GString("secret"));
  EXPECT_TRUE(Locked());

  // An unlock token holds until the preferences are replaced or the password changes.
  GauSecurity::GetInstance()->SetUnlockRecord(LockedHost(), new GBuffer("secret"));
  EXPECT_FALSE(Locked());
  Prefs().RevertToBackup();
  EXPECT_TRUE(Locked()) << "a revert locks again";
  // The revert has used up the unlock. Without a new record the next check would find the lock
  // still on and prove nothing about the push.
  GauSecurity::GetInstance()->SetUnlockRecord(LockedHost(), new GBuffer("secret"));
  Prefs().ReceivePreferences(GQXCPreferences());
  EXPECT_TRUE(Locked()) << "a push locks again";
  GauSecurity::GetInstance()->SetUnlockRecord(LockedHost(), new GBuffer("secret"));
  Prefs().ReceivePassword(GString("other"));
  EXPECT_TRUE(Locked()) << "a new password locks again";

  // The engine pushing the password this monitor holds tells nobody.
  EventLog log;
  // Attached only now, so the changes above are not in the log and it must stay empty for the
  // repeated password.
  Prefs().GSubject::Attach(&log);
  Prefs().ReceivePassword(GString("other"));
  EXPECT_TRUE(log.events.empty());
  // The log is a local object, so it must be detached before the test ends and it is destroyed.
  Prefs().GSubject::Detach(&log);

  // An empty password means no lock, so the box is enabled again without an unlock record.
  Prefs().ReceivePassword(GString());
  EXPECT_FALSE(Locked());
}

TEST_F(SettingsLockWindowTest, RegistrationKeepsOrderAndAnUnknownPaneIsStillCleared) {
  GauWindow other(0x0002, NimSys::FourCharCode("othr"));
  // The locked host is registered already, so this count includes the one shared observer.
  const int observers = Prefs().ObserverCount();
  RegisterLockedReceiver(other.GetRootPane());
  ASSERT_EQ(2, CountLockedReceivers());
  EXPECT_EQ(LockedHost(), GetLockedReceiver(0));
  EXPECT_EQ(observers, Prefs().ObserverCount()) << "one observer serves every pane";

  GauWindow stranger(0x0002, NimSys::FourCharCode("strg"));
  // This pane is known to GauSecurity only and was never put on the list of locked receivers.
  // Unregistering must clear it there all the same and leave the list at 2.
  GauSecurity::GetInstance()->RegisterClient(stranger.GetRootPane(), nullptr);
  UnregisterLockedReceiver(stranger.GetRootPane());
  EXPECT_FALSE(GauSecurity::GetInstance()->IsRegistered(stranger.GetRootPane()));
  EXPECT_EQ(2, CountLockedReceivers());

  UnregisterLockedReceiver(other.GetRootPane());
  UnregisterLockedReceiver(LockedHost());
  EXPECT_EQ(0, CountLockedReceivers());
  // The count taken above included the shared observer, so it falls by one once the list is empty,
  // not by one per pane.
  EXPECT_EQ(observers - 1, Prefs().ObserverCount()) << "the last pane takes the observer with it";
}

TEST_F(SettingsLockWindowTest, WithoutPasswordTheUnlockedCardShowsAndOkStoresNothing) {
  GQXMULocking window;
  // Card 0 holds the settings for an unlocked monitor; card 1 asks for the password.
  EXPECT_EQ(0, window.GetCardIndex());
  EXPECT_TRUE(window.GetUnlockedRadio()->IsSelected());
  EXPECT_TRUE(window.GetPasswordEntry()->GetText().empty());
  EXPECT_TRUE(window.GetConfirmEntry()->GetText().empty());
  EXPECT_TRUE(window.GetPasswordEntry()->IsPassword());
  EXPECT_FALSE(window.GetMismatchText()->GetVisibleFlag());
  // The log is attached after the window is built, so it records only what OK causes.
  EventLog log;
  Prefs().GSubject::Attach(&log);
  Press(window.GetRootPane()->FindPaneByID(GQXMULocking::kUnlockedOK));
  EXPECT_TRUE(log.events.empty()) << "an unchanged password is not sent";
  EXPECT_FALSE(window.IsVisible());
  Prefs().GSubject::Detach(&log);
}

TEST_F(SettingsLockWindowTest, LockingNeedsTwoEqualEntriesSendsThePasswordOnceAndLocksAtOnce) {
  GQXMULocking window;
  Press(window.GetLockedRadio());
  TypeInto(window.GetPasswordEntry(), u"secret");
  // The entries differ only in the case of the last letter, so the comparison has to be exact.
  TypeInto(window.GetConfirmEntry(), u"secreT");
  Press(window.GetRootPane()->FindPaneByID(GQXMULocking::kUnlockedOK));
  EXPECT_TRUE(window.GetMismatchText()->GetVisibleFlag());
  EXPECT_EQ("", Password());
  EXPECT_FALSE(Locked());

  TypeInto(window.GetConfirmEntry(), u"secret");
  Press(window.GetRootPane()->FindPaneByID(GQXMULocking::kUnlockedOK));
  // A single call in the whole test also proves that the refused first OK sent nothing.
  EXPECT_EQ(std::vector<std::string>{"ChangedPassword secret"}, mEngine.Calls());
  EXPECT_TRUE(Prefs().IsLockPasswordSet());
  EXPECT_EQ(Utf8(Marker()), Password()) << "the monitor holds that a password is set, not which";
  EXPECT_TRUE(Locked());
}

TEST_F(SettingsLockWindowTest, LockedWithBothEntriesEmptyMeansUnlocked) {
  Prefs().ReceivePassword(GString("secret"));
  // The password is set, but this record lifts the lock for now, which is why card 0 appears and
  // not card 1.
  GauSecurity::GetInstance()->SetUnlockRecord(LockedHost(), new GBuffer("secret"));
  GQXMULocking window;
  ASSERT_EQ(0, window.GetCardIndex()) << "a temporarily unlocked monitor shows the unlocked card";
  EXPECT_TRUE(window.GetLockedRadio()->IsSelected());
  EXPECT_EQ(Marker(), window.GetPasswordEntry()->GetText()) << "the password itself is never at hand";
  // Both entries hold the marker at first, so both are emptied to ask for no password.
  TypeInto(window.GetPasswordEntry(), u"");
  TypeInto(window.GetConfirmEntry(), u"");
  Press(window.GetRootPane()->FindPaneByID(GQXMULocking::kUnlockedOK));
  EXPECT_EQ("", Password());
  EXPECT_FALSE(Locked());
  // The unlock record goes with the password; it would have nothing left to unlock.
  EXPECT_EQ(nullptr, GauSecurity::GetInstance()->GetUnlockRecord(LockedHost()));
  // The trailing space is the recorder's separator, followed by the empty password.
  EXPECT_EQ(std::vector<std::string>{"ChangedPassword "}, mEngine.Calls());
}

TEST_F(SettingsLockWindowTest, TheRightPasswordUnlocksUntilOkRelocks) {
  Prefs().ReceivePassword(GString("secret"));
  {
    // The block destroys the first window before the second is created.
    GQXMULocking window;
    EXPECT_EQ(1, window.GetCardIndex());
    TypeInto(window.GetUnlockEntry(), u"Secret");
    Press(window.GetRootPane()->FindPaneByID(GQXMULocking::kLockedOK));
    EXPECT_TRUE(window.GetIncorrectText()->GetVisibleFlag());
    EXPECT_EQ(1, window.GetCardIndex());
    EXPECT_TRUE(Locked());

    TypeInto(window.GetUnlockEntry(), u"secret");
    // The right password does not close the window: the same window turns from card 1 to card 0,
    // so the checks go on with it.
    Press(window.GetRootPane()->FindPaneByID(GQXMULocking::kLockedOK));
    EXPECT_EQ(0, window.GetCardIndex());
    EXPECT_FALSE(window.GetIncorrectText()->GetVisibleFlag());
    EXPECT_FALSE(window.GetMismatchText()->GetVisibleFlag());
    EXPECT_TRUE(window.GetLockedRadio()->IsSelected());
    EXPECT_EQ(Marker(), window.GetConfirmEntry()->GetText());
    EXPECT_FALSE(Locked());
    Press(window.GetRootPane()->FindPaneByID(GQXMULocking::kUnlockedCancel));
  }
  EXPECT_FALSE(Locked()) << "Cancel keeps the unlock";

  // OK with Locked and the entries as shown keeps the password and ends the unlock here and at
  // the engine.
  GQXMULocking again;
  Press(again.GetRootPane()->FindPaneByID(GQXMULocking::kUnlockedOK));
  // The entries showed the marker, which counts as unchanged. The tool keeps "secret" and does not
  // take the marker for a new password.
  EXPECT_EQ("secret", Password());
  EXPECT_TRUE(Locked()) << "OK with Locked selected locks again";
  // The wrong try, the right try, then an empty password that ends the unlock at the engine.
  // Cancel sent nothing, and no ChangedPassword appears because the password stayed the same.
  const std::vector<std::string> expected = {"UnlockSettings Secret", "UnlockSettings secret", "UnlockSettings "};
  EXPECT_EQ(expected, mEngine.Calls());
}

TEST_F(SettingsLockWindowTest, TheWindowRunsItsOwnModalLoopUntilItCloses) {
  Prefs().ReceivePassword(GString("secret"));
  // Three answers are queued before the window opens, since ShowLockSettingsWindow returns only
  // after it closes: type the password, press OK on the locked card, then Cancel on the card that
  // follows.
  NimUITestAnswerer::AnswerWith([](NimUIWindow* window) {
    auto* locking = dynamic_cast<GQXMULocking*>(window);
    ASSERT_NE(nullptr, locking);
    EXPECT_EQ(u"Lock Settings", locking->GetTitle());
    TypeInto(locking->GetUnlockEntry(), u"secret");
  });
  NimUITestAnswerer::AnswerWithButton(GQXMULocking::kLockedOK);
  NimUITestAnswerer::AnswerWithButton(GQXMULocking::kUnlockedCancel);
  ShowLockSettingsWindow();
  // No answer left over means the loop ran through all three steps.
  EXPECT_EQ(0u, NimUITestAnswerer::CountScripted());
  EXPECT_FALSE(mApplication->IsBlocked());
  // Cancel closed the window, so the unlock from the second step still holds.
  EXPECT_FALSE(Locked());
}

}  // namespace
