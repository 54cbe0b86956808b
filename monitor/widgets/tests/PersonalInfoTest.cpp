// The personal and system information tabs of the preferences, and the machine facts they show.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/container/GTable.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/system/GSystem.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/testing/BroadcastRecorder.h"
#include "monitor/widgets/GauSecureEditText.h"
#include "monitor/widgets/GauSecureTextField.h"
#include "monitor/widgets/GauSecurity.h"
#include "monitor/widgets/GauSecurityClient.h"
#include "monitor/widgets/GcvPersonalInfo.h"
#include "monitor/widgets/GcvPersonalInfoStore.h"
#include "monitor/widgets/GcvPersonalInfoTabs.h"
#include "monitor/widgets/GcvSystemInfo.h"
#include "monitor/widgets/GcvSystemInfoTab.h"
#include "sysframework/core/NimSysFourCharCode.h"
#include "AboutTestFixture.h"
#include "WidgetTestSupport.h"

using NimSys::FourCharCode;

namespace {

// Gives each test a shown window to build the tabs in and blank records in the store, whatever the
// store held before. A test that needs stored values writes them first and then builds the tabs,
// which take their texts from the store.
class PersonalInfoTest : public AboutTestFixture {
 protected:
  void SetUp() override {
    AboutTestFixture::SetUp();
    mWindow = new NimUIWindow(0, FourCharCode("pref"));
    mWindow->SetContentSize(500, 500);
    mWindow->Show();
    GcvPersonalInfoStore* store = GcvGetPersonalInfoStore();
    store->mPersonal = GcvPersonalInfoRecord();
    store->mSystem = GcvSystemInfoRecord();
  }
  NimUIWindow* mWindow = nullptr;
};

// The user edits a one-line field as the platform control reports it: the focus arrives, the
// text changes, the edit is committed.
void Type(GauSecureTextField* field, const std::u16string& text) {
  field->FocusGained();
  field->SetText(text);
  field->ValueAccepted();
}

TEST_F(PersonalInfoTest, TheTabsShowTheStoreAndReadBackTheEdits) {
  GcvPersonalInfoStore* store = GcvGetPersonalInfoStore();
  store->mPersonal.mFields[GcvPersonalInfoRecord::kName] = GString("Ada");
  store->mPersonal.mFields[GcvPersonalInfoRecord::kPostalCode] = GString("20457");
  store->mPersonal.mFields[GcvPersonalInfoRecord::kMessage] = GString("Hello");
  store->mSystem.mLogonName = GString("ada");
  auto* tabs = new GcvPersonalInfoTabs(mWindow->GetRootPane(), 0, true);
  // The pane pointers stay owned by the tabs; the test only looks through them.
  GcvPersonalInfo* personal = tabs->GetPersonalPane();
  EXPECT_EQ(601u, personal->GetPaneID());
  EXPECT_EQ(u"Ada", personal->GetField(GcvPersonalInfoRecord::kName)->GetText());
  EXPECT_EQ(711u, personal->GetField(GcvPersonalInfoRecord::kPostalCode)->GetPaneID());
  EXPECT_EQ(u"20457", personal->GetField(GcvPersonalInfoRecord::kPostalCode)->GetText());
  EXPECT_EQ(u"Hello", personal->GetMessageText()->GetText());

  GcvSystemInfoTab* system = tabs->GetSystemPane();
  EXPECT_EQ(u"ada", system->GetValueText(0)->GetText());
  // Only the logon name was stored, so the other two values are empty and read as a dash instead
  // of a blank.
  EXPECT_EQ(u"-", system->GetValueText(1)->GetText());
  EXPECT_EQ(u"-", system->GetValueText(2)->GetText());

  personal->GetField(GcvPersonalInfoRecord::kCity)->SetText(u"Hamburg");
  // The edit above set the text without focus or commit, so this shows that the record is read
  // from the fields themselves. Name was not touched and must come back as it was loaded, not
  // blank.
  const GcvPersonalInfoRecord& read = tabs->GetPersonalInfo();
  EXPECT_EQ(GString("Hamburg"), read.mFields[GcvPersonalInfoRecord::kCity]);
  EXPECT_EQ(GString("Ada"), read.mFields[GcvPersonalInfoRecord::kName]);

  GcvPersonalInfoRecord other;
  other.mFields[GcvPersonalInfoRecord::kFax] = GString("+49 40 1");
  // Setting a record replaces the whole content: only the fax is filled in it, so the name and the
  // message loaded from the store must turn empty.
  tabs->SetPersonalInfo(other);
  EXPECT_EQ(u"+49 40 1", personal->GetField(GcvPersonalInfoRecord::kFax)->GetText());
  EXPECT_EQ(u"", personal->GetField(GcvPersonalInfoRecord::kName)->GetText());
  EXPECT_EQ(u"", personal->GetMessageText()->GetText());
}

TEST_F(PersonalInfoTest, FieldsReportChangesAtOnceAndTheMessageOnlyWhenItLosesTheFocusChanged) {
  auto* tabs = new GcvPersonalInfoTabs(mWindow->GetRootPane(), 0, true);
  BroadcastRecorder recorder{tabs};
  GcvPersonalInfo* personal = tabs->GetPersonalPane();
  Type(personal->GetField(GcvPersonalInfoRecord::kCity), u"Hamburg");
  // Focus, text change and commit together make one report, not one for each step.
  EXPECT_EQ(1, recorder.Count(FourCharCode("pvlu")));

  GauSecureEditText* message = personal->GetMessageText();
  // Leaving the message without having changed it sends nothing, so the count stays at 1.
  message->HandleFocusOut();
  EXPECT_EQ(1, recorder.Count(FourCharCode("pvlu")));
  message->SetText(u"Please call");
  EXPECT_EQ(1, recorder.Count(FourCharCode("pvlu")));
  // The new text was held back until now; losing the focus reports it, which takes the count from
  // 1 to 2.
  message->HandleFocusOut();
  EXPECT_EQ(2, recorder.Count(FourCharCode("pvlu")));
}

TEST_F(PersonalInfoTest, AReadOnlyTabKeepsEveryFieldDisabledEvenWithTheLockOpen) {
  class Client : public GauSecurityClient {
   public:
    int32_t ClientValue() override { return 0; }
  };
  GauSecurity* lock = GauSecurity::GetInstance();
  // The lock takes over the client and deletes it when the window is unregistered, so the test
  // keeps no pointer to it.
  lock->RegisterClient(mWindow->GetRootPane(), new Client());
  lock->SetLocked(mWindow->GetRootPane(), true);
  // Both panes sit under the same locked root and differ only in the last argument, so a
  // difference after the unlock can come from that argument alone.
  auto* locked = new GcvPersonalInfoTabs(mWindow->GetRootPane(), 0, true);
  auto* readOnly = new GcvPersonalInfoTabs(mWindow->GetRootPane(), 0, false);
  EXPECT_FALSE(locked->GetPersonalPane()->GetField(GcvPersonalInfoRecord::kName)->GetEnabledFlag());
  // An unlock record on the root opens the lock for every control below it, and the controls
  // already built must follow without being rebuilt.
  lock->SetUnlockRecord(mWindow->GetRootPane(), new GBuffer("open"));
  for (int32_t entry = 0; entry < GcvPersonalInfoRecord::kFieldCount; ++entry) {
    // The message is a multi-line edit text, which shows the lock by being read-only rather than
    // disabled; it is checked after the loop.
    if (entry == GcvPersonalInfoRecord::kMessage) continue;
    EXPECT_TRUE(locked->GetPersonalPane()->GetField(entry)->GetEnabledFlag()) << entry;
    EXPECT_FALSE(readOnly->GetPersonalPane()->GetField(entry)->GetEnabledFlag()) << entry;
  }
  EXPECT_FALSE(locked->GetPersonalPane()->GetMessageText()->IsReadOnly());
  EXPECT_TRUE(readOnly->GetPersonalPane()->GetMessageText()->IsReadOnly());
  // The lock is a single shared object, so the registration is taken back while the root pane it
  // refers to still exists.
  lock->Unregister(mWindow->GetRootPane());
}

// An address text is six lower-case hex pairs joined by colons, followed by one letter for the
// kind of adapter. The rows share their first four bytes where it matters: 44:45:53:54 followed by
// 00 gives M, while the same four followed by 01 give N, so the fifth byte counts too.
TEST_F(PersonalInfoTest, AdapterAddressesReadAsHexWithTheirKind) {
  const struct {
    uint8_t bytes[6];
    const char* text;
  } rows[] = {
      {{0x00, 0x1a, 0x2B, 0xff, 0x10, 0x01}, "00:1a:2b:ff:10:01N"},
      {{'D', 'E', 'S', 'T', 0, 7}, "44:45:53:54:00:07M"},
      {{'D', 'E', 'S', 'T', 1, 7}, "44:45:53:54:01:07N"},
  };
  for (const auto& row : rows) EXPECT_EQ(GString(row.text), GcvAdapterAddressText(row.bytes)) << row.text;

  // A machine whose only adapter is a dial-up one has no Ethernet address to show.
  GTable<GString> dialUpOnly;
  dialUpOnly.Append(GString("44:45:53:54:00:07M"));
  GcvSystemInfoRecord picked;
  GcvPickEthernetAddress(dialUpOnly, picked);
  EXPECT_TRUE(picked.mEthernetAddress.IsEmpty());
  dialUpOnly.Append(GString("00:1a:2b:ff:10:01N"));
  // The table now holds an M entry and, after it, an N entry. The pick passes over the first,
  // takes the second and drops its kind letter, so 18 characters become 17.
  GcvPickEthernetAddress(dialUpOnly, picked);
  EXPECT_EQ(GString("00:1a:2b:ff:10:01"), picked.mEthernetAddress);

  GcvSystemInfoRecord record;
  GcvGetSystemInfo(record);
  GString user;
  // From here on the facts are those of the machine that runs the test, so each is compared only
  // if the system can supply it.
  if (GSystem::GetUserName(user)) {
    EXPECT_EQ(user, record.mLogonName);
  }
  GTable<GString> addresses;
  if (GcvListAdapterAddresses(addresses) && addresses.Count() > 0) {
    // Six pairs of digits and five colons: 6 * 2 + 5 = 17, without the kind letter.
    EXPECT_EQ(17, record.mEthernetAddress.ToUTF8().Length());
  }
}

}  // namespace
