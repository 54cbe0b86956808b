// The E-mail Notification page and the e-mail message window.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <vector>

#include "EditorUiTestSupport.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "common/settings/GQXCEmailConfig.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneCheckBox.h"
#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/control/NimUIPaneEditText.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/control/NimUIPaneYesNo.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "monitor/config/GQXMUEditorEmailConfig.h"
#include "monitor/config/GQXMUEditorPaneNotification.h"
#include "monitor/config/GQXMUPreferencesOpener.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/widgets/GauAlertWindow.h"
#include "monitor/widgets/GauListBox.h"
#include "monitor/widgets/GauVariablePicker.h"
#include "platform/netkit/testing/SmtpSink.h"
#include "sysframework/core/NimSysFourCharCode.h"
#include "testing/FreePort.h"

namespace {

using Pane = GQXMUEditorPaneNotification;
using Editor = GQXMTHotFolderEditor;
using NimSys::FourCharCode;

// Opens the notification pane on a fresh editor and drives it as a user would. Alerts and windows
// that a click raises are answered from a queue filled beforehand, since the click does not return
// until they are closed.
class NotificationPaneTest : public EditorUiTest {
 protected:
  void SetUp() override {
    EditorUiTest::SetUp();
    // The answer queue is shared by all tests; an answer left over from one would be given to the
    // wrong window in the next.
    NimUITestAnswerer::Clear();
  }
  void TearDown() override {
    NimUITestAnswerer::Clear();
    // The opener is global and a test's version refers to that test's local variables, so it must
    // not outlive the test.
    GQXMUSetPreferencesOpener(nullptr);
    EditorUiTest::TearDown();
  }
  Pane* Open() {
    MakeEditor(Definition("HF"));
    auto* pane = new Pane(nullptr, mEditor.get(), mPaneRoot);
    Fill(pane);
    pane->StartObserving();
    // Empties the log of the events that filling and attaching the pane may have caused.
    mLog.Take();
    return pane;
  }
  // Enters the text as the user would and commits it; the alerts it raises are answered with Enter
  // and their messages collected.
  std::vector<std::u16string> EnterAddresses(Pane* pane, const std::u16string& text, int alerts) {
    std::vector<std::u16string> messages;
    // Each expected alert takes two queued answers: the first reads its message, the second
    // presses Return to close it. The count must therefore match the number of alerts the text
    // raises.
    for (int i = 0; i < alerts; ++i) {
      NimUITestAnswerer::AnswerWith([&messages](NimUIWindow* window) {
        // A window of another kind adds no message, so the caller's check of the message count
        // would notice it.
        if (auto* alert = dynamic_cast<GauAlertWindow*>(window)) messages.push_back(alert->GetMessagePane()->GetText());
      });
      NimUITestAnswerer::AnswerWithKey(kNimUIKeyReturn);
    }
    NimUIPaneDataEntry* field = pane->GetAddressField();
    field->TakeFocus();
    // The old text is removed first, because typing would otherwise add to it.
    field->SetText(std::u16string());
    TypeInto(field, text);
    // Committing raises the alerts one after the other, so the messages are complete when this
    // call returns.
    field->ValueAccepted();
    return messages;
  }
  std::string Address() { return Utf8(mEditor->GetNotificationEmailAddress()); }
};

TEST_F(NotificationPaneTest, AddressesAreStoredWithCommasAndShownWithSemicolons) {
  Pane* pane = Open();
  // The blank after the semicolon is trimmed, so both addresses are accepted without an alert.
  EXPECT_TRUE(EnterAddresses(pane, u"a@x.test; b@y.test", 0).empty());
  EXPECT_EQ("a@x.test,b@y.test", Address());
  // The field is refilled from the stored value, which is why the typed blank is gone here too.
  EXPECT_EQ(u"a@x.test;b@y.test", pane->GetAddressField()->GetText());

  // A lone semicolon separates two empty parts. Both are dropped, which leaves an empty value and
  // not a comma.
  EnterAddresses(pane, u";", 0);
  EXPECT_EQ("", Address());
}

// The address's label stands on the field's line: both share one centre.
TEST_F(NotificationPaneTest, TheAddressLabelStandsOnItsFieldsLine) {
  Pane* pane = Open();
  NimUIPaneDataEntry* field = pane->GetAddressField();
  std::vector<NimUIPane*> texts;
  // The test reaches the label by its caption, searching the text panes that share the field's
  // parent.
  field->GetSuperPane()->FindSubPanesOfKind(FourCharCode("text"), texts);
  const auto label =
      std::find_if(texts.begin(), texts.end(), [](NimUIPane* text) { return text->GetText() == u"E-mail address"; });
  ASSERT_NE(texts.end(), label);
  const NimUIRect& shown = (*label)->GetFrame();
  const NimUIRect& typed = field->GetFrame();
  // The sum of top and bottom is twice the centre, so comparing sums avoids halving. A field at
  // 10-30 and a label at 12-28 both give 40.
  EXPECT_EQ(typed.top + typed.bottom, shown.top + shown.bottom)
      << "label " << shown.top << "-" << shown.bottom << ", field " << typed.top << "-" << typed.bottom;
}

TEST_F(NotificationPaneTest, EachDoubtfulAddressIsReportedOnceAndKeptAsTyped) {
  Pane* pane = Open();
  const std::vector<std::u16string> messages = EnterAddresses(pane, u"@x.test;ok@y.test;z@;nobody; a b@c.test ", 4);
  ASSERT_EQ(4u, messages.size());
  EXPECT_EQ(u"@x.test is not a valid e-mail address", messages[0]);
  EXPECT_EQ(u"a b@c.test is not a valid e-mail address", messages[3]);
  // An alert only warns: the doubtful addresses are stored all the same, in the order typed.
  EXPECT_EQ("@x.test,ok@y.test,z@,nobody,a b@c.test", Address());
}

TEST_F(NotificationPaneTest, TheOutcomeBoxesEditTheirFlags) {
  Pane* pane = Open();
  // The order is that of the pane's boxes: entry i is the flag that box i edits. A new box needs
  // its flag here at the same position, or the loop reads past the end.
  const int flags[] = {
      Editor::eNotifySuccess, Editor::eNotifyWarning,         Editor::eNotifyFixes, Editor::eNotifyNonCriticalFailure,
      Editor::eNotifyError,   Editor::eNotifyCriticalFailure, Editor::eNotifyNonPDF};
  for (int i = 0; i < Pane::kOutcomeCount; ++i) {
    // Comparing with the state before the click keeps the test independent of which flags a new
    // hot folder has set.
    const bool before = mEditor->GetNotifyFlag(flags[i]);
    ClickOn(pane->GetOutcomeBox(i));
    EXPECT_NE(before, mEditor->GetNotifyFlag(flags[i])) << i;
    EXPECT_EQ(!before, pane->GetOutcomeBox(i)->IsChecked()) << i;
  }
}

TEST_F(NotificationPaneTest, TheTestMailGoesToTheLoopbackMailServerAndItsOutcomeIsShown) {
  // A local mail server that records its sessions, so the test sees what was really sent and no
  // mail leaves the machine.
  SmtpSink sink;
  Prefs()->SetSmtpServerName(GString("127.0.0.1"));
  Prefs()->SetSmtpServerPort(sink.Port());
  Prefs()->SetAdminEmailAddress(GString("admin@example.test"));
  Pane* pane = Open();
  // This differs from the administrator's address, so the recipient check below tells which of the
  // two the mail went to.
  mEditor->SetNotificationEmailAddress(GString("ops@example.test"));
  std::u16string shown;
  // The text is read before the Return key is given, because the alert is gone after that.
  NimUITestAnswerer::AnswerWith([&shown](NimUIWindow* window) {
    if (auto* alert = dynamic_cast<GauAlertWindow*>(window)) shown = alert->GetMessagePane()->GetText();
  });
  NimUITestAnswerer::AnswerWithKey(kNimUIKeyReturn);
  ClickOn(pane->GetTestButton());
  EXPECT_EQ(u"The test notification was sent succesfully", shown);
  ASSERT_EQ(1u, sink.Sessions().size());
  EXPECT_EQ(std::vector<std::string>{"ops@example.test"}, sink.Sessions()[0].recipients);

  // Nothing should listen on a port that was just found free, so the connection fails and the
  // failure text appears.
  Prefs()->SetSmtpServerPort(FreePort());
  // The first alert used up both answers, so the second click needs its own pair.
  NimUITestAnswerer::AnswerWith([&shown](NimUIWindow* window) {
    if (auto* alert = dynamic_cast<GauAlertWindow*>(window)) shown = alert->GetMessagePane()->GetText();
  });
  NimUITestAnswerer::AnswerWithKey(kNimUIKeyReturn);
  ClickOn(pane->GetTestButton());
  // Only the fixed start is compared, because the reason that follows depends on the failure.
  EXPECT_EQ(0u, shown.find(u"Failed to send the test notification: ")) << Utf8(shown);
}

TEST_F(NotificationPaneTest, ThePreferenceButtonsOpenTheirPages) {
  std::vector<int32_t> pages;
  // Stands in for the preferences window and records only the page number each button asks for.
  GQXMUSetPreferencesOpener([&pages](int32_t page) { pages.push_back(page); });
  Pane* pane = Open();
  ClickOn(pane->GetEmailPrefsButton());
  ClickOn(pane->GetPersonalInfoButton());
  // The clicks were made in this order, so 8 belongs to the e-mail button and 9 to the personal
  // information button.
  EXPECT_EQ((std::vector<int32_t>{8, 9}), pages);
}

TEST_F(NotificationPaneTest, TheMessageWindowGetsTheDefaultSubjectButKeepsACustomMessage) {
  Pane* pane = Open();
  // The configuration is edited as a copy and stored as a whole. An empty subject next to a custom
  // message shows that each is defaulted on its own.
  GQXCEmailConfig config(mEditor->GetEmailConfig());
  config.SetSubject(GString());
  config.SetMessage(GString("mine"));
  mEditor->SetEmailConfig(config);
  // Runs while the window is open, inside the click on the configure button below.
  NimUITestAnswerer::AnswerWith([](NimUIWindow* window) {
    auto* mail = dynamic_cast<GQXMUEditorEmailConfig*>(window);
    // A failed assertion leaves only this function and not the test, so the window would then stay
    // unanswered.
    ASSERT_NE(nullptr, mail);
    EXPECT_EQ(u"mine", mail->GetMessageField()->GetText());
    ClickOn(mail->GetButtons()->GetYesButton());
  });
  ClickOn(pane->GetConfigureButton());
  EXPECT_EQ("mine", Utf8(mEditor->GetEmailConfig().GetMessage()));
  // The variables stay as names between percent signs; they are not replaced when the default is
  // stored.
  EXPECT_EQ("Notification from Corvane Quarrix Server (%Hot Folder Name%) running on %Server Name%",
            Utf8(mEditor->GetEmailConfig().GetSubject()));
}

// Creates the message window directly instead of through the pane's button, so a test can look at
// the window and the editor between clicks.
class EmailConfigTest : public NotificationPaneTest {
 protected:
  void SetUp() override {
    NotificationPaneTest::SetUp();
    MakeEditor(Definition("HF"));
    GQXCEmailConfig config;
    // Texts of the test's own, so that a restored value can be told from a default one.
    config.SetSubject(GString("subject"));
    config.SetMessage(GString("message"));
    mEditor->SetEmailConfig(config);
    // Read back from the editor, so it is the state the window finds when it is created.
    mSaved = mEditor->GetEmailConfig();
    mLog.Take();
    mWindow2 = new GQXMUEditorEmailConfig(mWindow, mEditor.get());
  }
  void TearDown() override {
    // The window was given the editor and the parent window, so it has to go before the base class
    // takes those down.
    delete mWindow2;
    NotificationPaneTest::TearDown();
  }
  GQXMUEditorEmailConfig* mWindow2 = nullptr;
  GQXCEmailConfig mSaved;
};

TEST_F(EmailConfigTest, TheSizeLimitIsUsableOnlyWhileSomethingIsAttached) {
  // The new configuration attaches nothing, so both controls start disabled.
  EXPECT_FALSE(mWindow2->GetSizeLimitBox()->IsEnabled());
  EXPECT_FALSE(mWindow2->GetSizeField()->IsEnabled());
  ClickOn(mWindow2->GetAttachReportBox());
  EXPECT_TRUE(mEditor->GetEmailConfig().GetAttachPreflightReport());
  EXPECT_TRUE(mWindow2->GetSizeLimitBox()->IsEnabled());
  EXPECT_TRUE(mWindow2->GetSizeField()->IsEnabled());
}

TEST_F(EmailConfigTest, TheSizeIsTheNumberAtTheStartOfTheField) {
  struct Case {
    const char16_t* text;
    int32_t size;
  };
  // Reading stops at the first character that is no digit: 12kb gives 12. Without a leading digit
  // the result is 0, as for kb and for empty text.
  for (const Case& c : {Case{u"250", 250}, Case{u"12kb", 12}, Case{u"kb", 0}, Case{u"", 0}}) {
    EXPECT_EQ(c.size, GQXMUEditorEmailConfig::LeadingNumber(c.text)) << Utf8(std::u16string(c.text));
  }
  // Something must be attached first, since the size field is disabled otherwise.
  ClickOn(mWindow2->GetAttachPdfBox());
  NimUIPaneDataEntry* size = mWindow2->GetSizeField();
  size->TakeFocus();
  size->SetText(std::u16string());
  TypeInto(size, u"64 KB");
  size->ValueAccepted();
  EXPECT_EQ(64, mEditor->GetEmailConfig().GetMaxAttachSizeKB());
}

TEST_F(EmailConfigTest, CancelPutsBackTheConfigurationTheWindowFound) {
  // Both clicks change the editor's configuration at once, which is why Cancel has something to
  // put back.
  ClickOn(mWindow2->GetAttachPdfBox());
  ClickOn(mWindow2->GetResetButton());
  EXPECT_EQ("subject", Utf8(mEditor->GetEmailConfig().GetSubject())) << "reset keeps the subject";
  EXPECT_NE("message", Utf8(mEditor->GetEmailConfig().GetMessage()));
  // Drops the events of the two edits, so the check below counts only what Cancel raises: one
  // event for the whole configuration.
  mLog.Take();
  ClickOn(mWindow2->GetButtons()->GetNoButton());
  EXPECT_TRUE(mEditor->GetEmailConfig().Equals(mSaved));
  EXPECT_EQ(std::vector<int>{Editor::eHFE_EmailConfig}, mLog.Take());
}

TEST_F(EmailConfigTest, AVariableGoesIntoTheSubjectOnlyWhenChosen) {
  NimUITestAnswerer::AnswerWith(
      [](NimUIWindow* window) { ClickOn(dynamic_cast<GauVariablePicker*>(window)->GetAnswers()->GetNoButton()); });
  ClickOn(mWindow2->GetSubjectVariableButton());
  // The log was last emptied before the window was created, so neither opening the window nor
  // declining the picker may raise an event.
  EXPECT_TRUE(mLog.Take().empty());
  NimUITestAnswerer::AnswerWith([](NimUIWindow* window) {
    auto* picker = dynamic_cast<GauVariablePicker*>(window);
    picker->GetListBox()->SelectIndex(0);
    ClickOn(picker->GetAnswers()->GetYesButton());
  });
  ClickOn(mWindow2->GetSubjectVariableButton());
  const std::string subject = Utf8(mEditor->GetEmailConfig().GetSubject());
  EXPECT_NE("subject", subject);
  // Where the variable lands is left open: the old text must still be there, and a percent sign
  // shows that a variable was added.
  EXPECT_NE(std::string::npos, subject.find("subject")) << subject;
  EXPECT_NE(std::string::npos, subject.find('%')) << subject;
}

}  // namespace
