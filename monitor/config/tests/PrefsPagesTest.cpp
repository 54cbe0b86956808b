// The preference pages against the real preferences tool: what each page shows, what the user's
// changes store, the enabling rules and the settings lock.
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "ConfigTestSupport.h"
#include "base/container/GTable.h"
#include "base/file/GFileSystem.h"
#include "base/file/GSpecialFolders.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "common/settings/GQXCPreferences.h"
#include "common/settings/GQXCSmtpSettings.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneCheckBox.h"
#include "gui/control/NimUIPanePopup.h"
#include "gui/control/NimUIPaneRadioButton.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/image/NimUIPaneImage.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "monitor/config/GQXMUConfigHelpers.h"
#include "gui/pane/NimUIPaneImp.h"
#include "monitor/config/GQXMUPrefsPaneCleanup.h"
#include "base/signal/GLibrarySignals.h"
#include "colour/panes/GovColorManagementCategoryPane.h"
#include "colour/panes/GovSecureCMMPane.h"
#include "monitor/config/GQXMUPrefsPaneColor.h"
#include "monitor/config/GQXMUPrefsPaneEMail.h"
#include "monitor/config/GQXMUPrefsPaneFolders.h"
#include "monitor/config/GQXMUPrefsPaneFonts.h"
#include "monitor/config/GQXMUPrefsPaneGeneral.h"
#include "monitor/config/GQXMUPrefsPaneLanguages.h"
#include "monitor/config/GQXMUPrefsPaneMutators.h"
#include "monitor/config/GQXMUPrefsPanePersonalInfo.h"
#include "monitor/config/GQXMUPrefsPaneProcessing.h"
#include "monitor/config/GQXMUPrefsPaneUpdates.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/widgets/GauRadioButtonGroup.h"
#include "monitor/widgets/GauSecureButton.h"
#include "monitor/widgets/GauSecureCheckBox.h"
#include "monitor/widgets/GauSecureImagePushButton.h"
#include "monitor/widgets/GauSecurePopup.h"
#include "monitor/widgets/GauSecureEditText.h"
#include "monitor/widgets/GauSecureTextField.h"
#include "monitor/widgets/GauSecureTextGrid.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "monitor/widgets/GauSecureEditText.h"
#include "monitor/widgets/GauSecureTextField.h"
#include "monitor/widgets/GcvPersonalInfo.h"
#include "monitor/widgets/GcvPersonalInfoTabs.h"
#include "sysframework/core/NimSysFourCharCode.h"

namespace {
using NimSys::FourCharCode;
using Prefs = GQXMTPrefsMgrTool;

// Pairs a preference page with the real preferences tool. A test types or presses in the page and
// reads the tool, or sets the tool and reads the page, which follows through the tool's events.
// Locking comes on top: it disables the server's settings and leaves those of the user.
class PrefsPagesTest : public ConfigTest {
 protected:
  // The page, built in the locked host and observing the tool.
  template <class Page>
  Page* Show() {
    // Every page gets the locked host as its parent, so the same page can be tested before and
    // after the lock.
    auto* page = new Page(u"Title", LockedHost(), 0, nullptr);
    // This also fills the page from the tool, so stored values show before the first event
    // arrives.
    page->StartObservingIfNeeded();
    return page;
  }
  // Receiving a password is what locks the settings. Tests call it late, because the locked
  // controls can no longer be used afterwards.
  void Lock() { Prefs().ReceivePassword(GString("pw")); }
  static std::string TextOf(NimUIPane* pane) { return Utf8(pane->GetText()); }
};

TEST_F(PrefsPagesTest, APageFollowsTheToolOnlyWhileItObservesAndOnlyItsTool) {
  // Built without Show, because the page must not observe yet.
  auto* page = new GQXMUPrefsPaneEMail(u"E-Mail", LockedHost(), 0, nullptr);
  Prefs().SetSmtpServerName(GString("mail.example.com"));
  // The tool changed, but the page is not attached and so still shows nothing.
  EXPECT_EQ("", TextOf(page->GetField(GQXMUPrefsPaneEMail::eServer)));
  page->StartObservingIfNeeded();
  // Starting to observe brings the page up to date at once; the change made earlier raises no
  // second event.
  EXPECT_EQ("mail.example.com", TextOf(page->GetField(GQXMUPrefsPaneEMail::eServer)));
  GSubject other;
  // An update from a subject that is not the page's tool must leave the page still following its
  // own tool, as the next change shows.
  page->Update(&other, Prefs::eAll);
  Prefs().SetSmtpServerName(GString("smtp.example.com"));
  EXPECT_EQ("smtp.example.com", TextOf(page->GetField(GQXMUPrefsPaneEMail::eServer)));
  page->StopObservingIfNeeded();
  Prefs().SetSmtpServerName(GString("gone.example.com"));
  // The name set after observing stopped must not arrive, so the last observed one remains.
  EXPECT_EQ("smtp.example.com", TextOf(page->GetField(GQXMUPrefsPaneEMail::eServer)));
}

TEST_F(PrefsPagesTest, FoldersAreCreatedCheckedAndRefusedWithAnAlert) {
  auto* page = Show<GQXMUPrefsPaneFolders>();
  auto* log = page->GetField(GQXMUPrefsPaneFolders::eLog);

  // Two levels are missing here, so the page has to create the parent folder as well.
  const std::string created = mRoot->File("new/logs");
  TypeInto(log, Wide(created));
  EXPECT_TRUE(GFolderExists(MakePath(created)));
  EXPECT_EQ(created, PathText(Prefs().GetLogFolder()));
  // The field ends up with the stored path, which here equals the typed one.
  EXPECT_EQ(created, TextOf(log));

  // The answer is queued first, because the alert opens while the text is being committed.
  AnswerAlert(FourCharCode("yes "));
  // A relative path has no fixed place, so it is refused and neither stored nor shown.
  TypeInto(log, u"relative/logs");
  EXPECT_EQ((std::vector<std::string>{"Unable To Change Folder|Quarrix Server failed to create the specified folder"}),
            TakeAlerts());
  EXPECT_EQ(created, PathText(Prefs().GetLogFolder()));
  EXPECT_EQ(created, TextOf(log)) << "the field shows the stored folder again";

  // The default is stored even when the field shows it already.
  page->UseDefault(GQXMUPrefsPaneFolders::eQuarantine);
  // The stored folder is moved away from the default, so a button press that stores nothing would
  // be noticed.
  Prefs().SetQuarantineBaseFolder(MakePath(created));
  Press(page->GetDefaultButton(GQXMUPrefsPaneFolders::eQuarantine));
  EXPECT_EQ(PathText(GQXMUPrefsPaneFolders::DefaultFolder(GQXMUPrefsPaneFolders::eQuarantine)),
            PathText(Prefs().GetQuarantineBaseFolder()));

  // Choosing a folder in the browser stores it directly, without typing or a further confirmation.
  NimUITestFileBrowserImp::ScriptChoice({Wide(mRoot->Path())});
  Press(page->GetBrowseButton(GQXMUPrefsPaneFolders::eTemporary));
  EXPECT_EQ(mRoot->Path(), PathText(Prefs().GetTempProcessingFolder()));

  // A memory file system is local: temporary files may go there.
  TempFolder inMemory("qx-config", "/dev/shm");
  // Such a folder lives in memory and not on a disk, so a check for local file systems has to
  // accept it too.
  TypeInto(page->GetField(GQXMUPrefsPaneFolders::eTemporary), Wide(inMemory.Path()));
  EXPECT_EQ(inMemory.Path(), PathText(Prefs().GetTempProcessingFolder()));
}

TEST_F(PrefsPagesTest, AFolderWithoutWriteRightsIsRefused) {
  // The superuser is not held back by permission bits, so the folder below would be writable and
  // nothing would be refused.
  if (geteuid() == 0) GTEST_SKIP() << "root may write everywhere";
  auto* page = Show<GQXMUPrefsPaneFolders>();
  const std::string readOnly = mRoot->File("read-only");
  // Mode 0500 lets the owner list and enter the folder but not write to it.
  ASSERT_EQ(0, mkdir(readOnly.c_str(), 0500));
  AnswerAlert(FourCharCode("yes "));
  TypeInto(page->GetField(GQXMUPrefsPaneFolders::eLog), Wide(readOnly));
  ASSERT_EQ(1u, TakeAlerts().size());
  // Only the log folder's value matters here: the folder exists, yet it must not become the stored
  // one.
  EXPECT_NE(readOnly, PathText(Prefs().GetLogFolder()));
}

TEST_F(PrefsPagesTest, ProcessingNumbersAreReadFromTheStartOfTheTextAndTheToolLimitsThem) {
  auto* page = Show<GQXMUPrefsPaneProcessing>();
  // One entry per text typed into a field. The stored number is what should remain after the
  // tool's limits; 0 means refused, except for the stable time, where 0 is a valid value.
  struct Case {
    int32_t field;
    std::u16string typed;
    int stored;
  };
  const Case cases[] = {
      {GQXMUPrefsPaneProcessing::eConcurrent, u"250", 99},     {GQXMUPrefsPaneProcessing::eConcurrent, u"-3", 1},
      {GQXMUPrefsPaneProcessing::eInterval, u"  +12 sec", 12}, {GQXMUPrefsPaneProcessing::eStable, u"soon", 0},
      {GQXMUPrefsPaneProcessing::eHistoryAge, u"0", 0},        {GQXMUPrefsPaneProcessing::eEventAge, u"14", 14},
  };
  for (const Case& c : cases) {
    // Read before typing, because a refused number makes the field return to this value.
    const int before = GQXMUNumberOfText(page->GetField(c.field)->GetText());
    TypeInto(page->GetField(c.field), c.typed);
    // The condition covers both tests before the question mark. So 250 expects 99, and soon in the
    // stable field expects 0, while 0 as the history age expects whatever the field showed before.
    const int expected = c.stored > 0 || c.field == GQXMUPrefsPaneProcessing::eStable ? c.stored : before;
    EXPECT_EQ(std::to_string(expected), TextOf(page->GetField(c.field))) << Utf8(c.typed);
  }
  // Two cases wrote this field one after the other: 250 was cut to 99, then -3 was raised to 1,
  // which is what stays.
  EXPECT_EQ(1, Prefs().GetConcurrentFiles());
  EXPECT_EQ(12, Prefs().GetFoldersTimeCheck());
  EXPECT_EQ(0, Prefs().GetProcessingDelay());
  EXPECT_EQ(14, Prefs().GetEventsDeleteDays());

  // History logging off leaves its age editable.
  Prefs().SetHistoryLogging(true);
  // Logging was switched on just before, so this press is sure to switch it off.
  Press(page->GetHistoryCheckBox());
  EXPECT_FALSE(Prefs().GetHistoryLogging());
  EXPECT_TRUE(page->GetField(GQXMUPrefsPaneProcessing::eHistoryAge)->GetEnabledFlag());
}

TEST_F(PrefsPagesTest, TheExitChoiceMapsButtonsToStoredValuesAndStaysUsableWhileLocked) {
  auto* page = Show<GQXMUPrefsPaneProcessing>();
  // The lock comes before the presses, so they also prove that the exit choice still stores its
  // value.
  Lock();
  auto buttons = page->GetExitGroup()->GetButtons();
  // The presses below index this list, so the test stops here if the number of buttons changes.
  ASSERT_EQ(4u, buttons.size());
  EXPECT_TRUE(page->GetExitGroup()->IsEnabled());
  EXPECT_FALSE(page->GetField(GQXMUPrefsPaneProcessing::eConcurrent)->GetEnabledFlag());
  Press(buttons[2]);  // "Stop processing"
  EXPECT_EQ(2, Prefs().GetQuitWatchdogAtQuit());
  // A button's position is not its stored value: the button at position 1 stores 0.
  Press(buttons[1]);
  EXPECT_EQ(0, Prefs().GetQuitWatchdogAtQuit());
  Prefs().SetQuitWatchdogAtQuit(1);
  EXPECT_EQ(2, page->GetExitGroup()->GetSelectedIndex()) << "a stored 1 selects \"Ask the user\"";
}

TEST_F(PrefsPagesTest, CleanupEnablesFileTypesByRulesAndSubfoldersByTypes) {
  auto* page = Show<GQXMUPrefsPaneCleanup>();
  // A rule's box shows no text (its sentence stands beside it, around the field), yet assistive
  // technology reads the sentence for it.
  const char16_t* const names[] = {u"Files will be deleted after N days",
                                   u"Files will be deleted when the size of files in a hot folder exceeds N MB",
                                   u"Files will be deleted when the number of files in a hot folder exceeds N"};
  for (int rule = 0; rule < GQXMUPrefsPaneCleanup::eRuleCount; ++rule)
    EXPECT_EQ(names[rule], page->GetRuleCheckBox(rule)->GetImp()->GetAccessibleName()) << rule;
  // Everything is switched off through the tool, so the test does not depend on the defaults and
  // the page has to follow the events.
  Prefs().SetDeleteDaysCheck(false);
  Prefs().SetDeleteMBCheck(false);
  Prefs().SetDeleteNumberCheck(false);
  Prefs().SetDeleteReports(false);
  Prefs().SetDeleteNonPdf(false);
  Prefs().SetDeleteProcessed(false);
  Prefs().SetDeleteOriginal(false);
  // Without an active rule nothing would be deleted, so choosing file types has no meaning yet.
  for (int type = 0; type < GQXMUPrefsPaneCleanup::eTypeCount; ++type)
    EXPECT_FALSE(page->GetTypeCheckBox(type)->GetEnabledFlag()) << type;
  EXPECT_FALSE(page->GetSubfoldersCheckBox()->GetEnabledFlag());

  // One active rule is enough to free the file types. The subfolders box still waits, because no
  // type is chosen.
  Press(page->GetRuleCheckBox(GQXMUPrefsPaneCleanup::eDays));
  EXPECT_TRUE(Prefs().GetDeleteDaysCheck());
  EXPECT_TRUE(page->GetTypeCheckBox(GQXMUPrefsPaneCleanup::eReports)->GetEnabledFlag());
  EXPECT_FALSE(page->GetSubfoldersCheckBox()->GetEnabledFlag());
  // With a rule and a type both on, the last condition for the subfolders box is met.
  Press(page->GetTypeCheckBox(GQXMUPrefsPaneCleanup::eOriginal));
  EXPECT_TRUE(Prefs().GetDeleteOriginal());
  EXPECT_TRUE(page->GetSubfoldersCheckBox()->GetEnabledFlag());

  // A click into the megabytes field switches its rule on; a click on a rule's text toggles it.
  page->GetRuleField(GQXMUPrefsPaneCleanup::eMegabytes)->BroadcastMessage(FourCharCode("pclc"), nullptr);
  EXPECT_TRUE(Prefs().GetDeleteMBCheck());
  // The message is sent directly in place of a real mouse click. The rule was on, so toggling it
  // through its text switches it off.
  page->GetRuleText(GQXMUPrefsPaneCleanup::eMegabytes, 1)->BroadcastMessage(FourCharCode("pclc"), nullptr);
  EXPECT_FALSE(Prefs().GetDeleteMBCheck());
  EXPECT_FALSE(page->GetRuleCheckBox(GQXMUPrefsPaneCleanup::eMegabytes)->IsChecked());

  // Days below 1 are refused and shown again; the other numbers take 0.
  const std::string days = TextOf(page->GetRuleField(GQXMUPrefsPaneCleanup::eDays));
  // Text without digits reads as 0, which is below the minimum of 1 day, so the old number
  // returns. The megabytes field below reads the same text as 0 and keeps it.
  TypeInto(page->GetRuleField(GQXMUPrefsPaneCleanup::eDays), u"none");
  EXPECT_EQ(days, TextOf(page->GetRuleField(GQXMUPrefsPaneCleanup::eDays)));
  TypeInto(page->GetRuleField(GQXMUPrefsPaneCleanup::eMegabytes), u"none");
  EXPECT_EQ(0, Prefs().GetDeleteMBValue());

  // The days rule and the original type are still on at this point, so the disabled boxes below
  // are the lock's doing and not that of the enabling rules.
  Lock();
  for (int rule = 0; rule < GQXMUPrefsPaneCleanup::eRuleCount; ++rule) {
    EXPECT_FALSE(page->GetRuleCheckBox(rule)->GetEnabledFlag());
    EXPECT_FALSE(page->GetRuleField(rule)->GetEnabledFlag());
  }
  EXPECT_FALSE(page->GetTypeCheckBox(GQXMUPrefsPaneCleanup::eReports)->GetEnabledFlag());
  EXPECT_FALSE(page->GetSubfoldersCheckBox()->GetEnabledFlag());
}

TEST_F(PrefsPagesTest, ASetSmtpPasswordShowsAsTheMarkerAndOnlyTypingReplacesIt) {
  // The engine sends the marker in place of a set password.
  GQXCPreferences pushed;
  // The page must be able to show that a password is set without knowing it, so the marker takes
  // its place.
  pushed.SetSmtpPassword(GQXCPasswordSetMarker());
  // Arrives before the page is built, so the field must take the marker from its first fill.
  Prefs().ReceivePreferences(pushed);
  auto* page = Show<GQXMUPrefsPaneEMail>();
  auto* field = page->GetField(GQXMUPrefsPaneEMail::ePassword);
  const std::string marker = Utf8(GStringToWString(GQXCPasswordSetMarker()));
  EXPECT_EQ(marker, TextOf(field));
  // What is typed into the field, and what the tool must hold afterwards.
  struct Case {
    std::u16string typed;
    std::string stored;
  };
  // The marker as the field shows it, used to build the texts a user could leave behind.
  const std::u16string shown = GStringToWString(GQXCPasswordSetMarker());
  const std::vector<Case> cases = {
      {shown + u"new", "new"},        // typed after the dots: the new password alone
      {shown.substr(0, 3), ""},       // dots erased: no password
      {u"fresh", "fresh"},            // typed over
      {shown, marker},                // left as shown: kept (the engine keeps it)
  };
  for (const Case& c : cases) {
    // Gives each case the same start and makes the next text a real change. Without it the last
    // case would pass even if the marker were never stored again.
    TypeInto(field, u"placeholder");
    TypeInto(field, c.typed);
    // For the marker left as shown, the tool holds the marker itself and not an empty password,
    // which would mean that no password is set.
    EXPECT_EQ(c.stored, Utf8(GStringToWString(Prefs().GetSmtpPassword()))) << Utf8(c.typed);
  }
}

TEST_F(PrefsPagesTest, AdministratorAddressesAreCheckedKeptAndShownWithSemicolons) {
  auto* page = Show<GQXMUPrefsPaneEMail>();
  auto* admin = page->GetField(GQXMUPrefsPaneEMail::eAdmin);
  // The blank after the first semicolon is trimmed and the empty part after the last one is
  // dropped, so exactly two addresses remain.
  TypeInto(admin, u"a@example.com; b@example.com;");
  EXPECT_TRUE(TakeAlerts().empty());
  EXPECT_EQ("a@example.com,b@example.com", Utf8(GStringToWString(Prefs().GetAdminEmailAddress())));
  EXPECT_EQ("a@example.com;b@example.com", TextOf(admin));

  // One answer for each of the four doubtful addresses, queued before the text is committed.
  for (int i = 0; i < 4; ++i) AnswerAlert(FourCharCode("yes "));
  TypeInto(admin, u"plain;@first;last@;with blank@x.org");
  EXPECT_EQ((std::vector<std::string>{"Invalid E-mail|plain is not a valid e-mail address",
                                      "Invalid E-mail|@first is not a valid e-mail address",
                                      "Invalid E-mail|last@ is not a valid e-mail address",
                                      "Invalid E-mail|with blank@x.org is not a valid e-mail address"}),
            TakeAlerts());
  // The alerts do not refuse anything: all four parts are stored as typed, including the blank
  // inside the last one.
  EXPECT_EQ("plain,@first,last@,with blank@x.org", Utf8(GStringToWString(Prefs().GetAdminEmailAddress())));

  // Text without a leading number is read as port 0.
  TypeInto(page->GetField(GQXMUPrefsPaneEMail::ePort), u"smtp");
  EXPECT_EQ(0, Prefs().GetSmtpServerPort());
  // The field hides its text on screen, yet the tool must receive the plain characters.
  TypeInto(page->GetField(GQXMUPrefsPaneEMail::ePassword), u"hidden");
  EXPECT_TRUE(page->GetField(GQXMUPrefsPaneEMail::ePassword)->IsPassword());
  EXPECT_EQ("hidden", Utf8(GStringToWString(Prefs().GetSmtpPassword())));

  Lock();
  // The field identifiers run from 0 to the count, so the loop reaches every field, the password
  // included.
  for (int field = 0; field < GQXMUPrefsPaneEMail::eFieldCount; ++field)
    EXPECT_FALSE(page->GetField(field)->GetEnabledFlag()) << field;
}

TEST_F(PrefsPagesTest, UpdatesFollowTheManualChoiceTheirFlagsAndTheMailSettings) {
  auto* page = Show<GQXMUPrefsPaneUpdates>();
  // The two flags start out different, so the tests below can tell a popup disabled by its own
  // flag from one disabled by the manual choice.
  Prefs().SetSendEmailChecked(false);
  Prefs().SetNotifyChecked(true);
  // Position 3 is the manual choice: without automatic checks there is nothing to mail or
  // announce, so all four controls go off, even though the notice flag is on.
  Choose(page->GetCheckFrequencyPopup(), 3);
  EXPECT_EQ(3, Prefs().GetApplicationUpdateIndex());
  EXPECT_FALSE(page->GetMailCheckBox()->GetEnabledFlag());
  EXPECT_FALSE(page->GetNoticeCheckBox()->GetEnabledFlag());
  EXPECT_FALSE(page->GetMailFrequencyPopup()->GetEnabledFlag());
  EXPECT_FALSE(page->GetReminderPopup()->GetEnabledFlag());

  // With an automatic frequency the boxes are free again, and each popup follows the flag of its
  // own box.
  Choose(page->GetCheckFrequencyPopup(), 1);
  EXPECT_TRUE(page->GetMailCheckBox()->GetEnabledFlag());
  EXPECT_TRUE(page->GetNoticeCheckBox()->GetEnabledFlag());
  EXPECT_FALSE(page->GetMailFrequencyPopup()->GetEnabledFlag()) << "the mail flag is off";
  EXPECT_TRUE(page->GetReminderPopup()->GetEnabledFlag());
  // Switches the mail flag on, which is all the mail frequency popup was waiting for.
  Press(page->GetMailCheckBox());
  EXPECT_TRUE(Prefs().GetSendEmailChecked());
  EXPECT_TRUE(page->GetMailFrequencyPopup()->GetEnabledFlag());

  // Mail is switched on at this point, so a missing server name and a missing address each need a
  // warning line.
  Prefs().SetSmtpServerName(GString());
  Prefs().SetAdminEmailAddress(GString());
  EXPECT_TRUE(page->GetWarningImage()->GetVisibleFlag());
  EXPECT_EQ("SMTP server name has not been specified in the E-mail category", TextOf(page->GetWarningLine(0)));
  EXPECT_EQ("E-mail address has not been specified in the E-mail category", TextOf(page->GetWarningLine(1)));
  // With the server known, the remaining warning moves up to the first line and the second is
  // emptied, so no gap is left.
  Prefs().SetSmtpServerName(GString("mail.example.com"));
  EXPECT_EQ("E-mail address has not been specified in the E-mail category", TextOf(page->GetWarningLine(0)));
  EXPECT_EQ("", TextOf(page->GetWarningLine(1)));
  Prefs().SetAdminEmailAddress(GString("admin@example.com"));
  // The image stands for both lines and disappears only when the last warning is gone.
  EXPECT_FALSE(page->GetWarningImage()->GetVisibleFlag());

  // The notice is this user's own: the lock leaves it usable.
  Lock();
  // The mail settings belong to the server, so the lock takes them, although their flag and
  // frequency would allow them.
  EXPECT_FALSE(page->GetMailCheckBox()->GetEnabledFlag());
  EXPECT_TRUE(page->GetNoticeCheckBox()->GetEnabledFlag());
  EXPECT_TRUE(page->GetReminderPopup()->GetEnabledFlag());
}

TEST_F(PrefsPagesTest, GeneralAndLanguagesLockOnlyTheServersChoices) {
  auto* general = Show<GQXMUPrefsPaneGeneral>();
  auto* languages = Show<GQXMUPrefsPaneLanguages>();
  // The two popups differ in length, so a position in one must not be used for the other.
  EXPECT_EQ(6, general->GetViewingUnitsPopup()->GetItemCount());
  EXPECT_EQ(5, general->GetDefaultUnitsPopup()->GetItemCount());

  // Choosing another entry first makes the choice of 3 a change, whatever unit was set before.
  Choose(general->GetViewingUnitsPopup(), 0);
  Choose(general->GetViewingUnitsPopup(), 3);
  EXPECT_EQ(3, Prefs().GetViewingUnit());

  // The reset button is usable only while at least one warning is hidden, so one is hidden here.
  Prefs().HideWarning(1);
  EXPECT_TRUE(general->GetResetButton()->GetEnabledFlag());
  Press(general->GetResetButton());
  EXPECT_FALSE(Prefs().HasHiddenWarnings());
  EXPECT_FALSE(general->GetResetButton()->GetEnabledFlag());
  // The box works the other way round from the stored flag: checked means that not all warnings
  // are shown.
  Press(general->GetWarningsCheckBox());
  EXPECT_TRUE(general->GetWarningsCheckBox()->IsChecked());
  EXPECT_FALSE(Prefs().GetShowAllWarnings());
  // Warning 1 is no longer hidden on its own after the reset, so it is the general flag that
  // suppresses it here.
  EXPECT_FALSE(Prefs().ShouldShowWarning(1));

  Lock();
  // The default units and the default language are the server's and get locked; the viewing units,
  // the viewing language and the warnings box are the user's own.
  EXPECT_FALSE(general->GetDefaultUnitsPopup()->GetEnabledFlag());
  EXPECT_TRUE(general->GetViewingUnitsPopup()->GetEnabledFlag());
  EXPECT_TRUE(general->GetWarningsCheckBox()->GetEnabledFlag());
  EXPECT_FALSE(languages->GetDefaultLanguagePopup()->GetEnabledFlag());
  EXPECT_TRUE(languages->GetViewingLanguagePopup()->GetEnabledFlag());
  // The popup must not only look usable: a choice made while locked still has to reach the tool.
  Choose(languages->GetViewingLanguagePopup(), 0);
  EXPECT_EQ(0, Prefs().GetUserLanguageIndex());
}

TEST_F(PrefsPagesTest, FontFoldersAreAddedByChooserAndRemovedBySelection) {
  auto* page = Show<GQXMUPrefsPaneFonts>();
  // The chooser answers with the test's own folder, which exists and whose path is known.
  NimUITestFileBrowserImp::ScriptChoice({Wide(mRoot->Path())});
  Press(page->GetAddButton());
  ASSERT_EQ(1, page->GetGrid()->GetRowCount());
  EXPECT_EQ(mRoot->Path(), Utf8(page->GetGrid()->GetCellText(0, 0)));
  // The last entry in the record is the chooser that the press has just opened.
  EXPECT_EQ(u"Select Font Folder", NimUITestFileBrowserImp::GetShown().back().request.title);

  // The new row is not selected by itself, so this press finds nothing to remove.
  Press(page->GetRemoveButton());
  EXPECT_EQ(1, page->GetGrid()->GetRowCount()) << "no selection removes nothing";
  page->GetGrid()->SelectRow(0);
  Press(page->GetRemoveButton());
  EXPECT_EQ(0, page->GetGrid()->GetRowCount());
}

TEST_F(PrefsPagesTest, AdditionalDatabasesSwitchTheirListAndRemoveFollowsTheSelection) {
  auto* page = Show<GQXMUPrefsPaneMutators>();
  const auto& profiles = page->GetGroup(GQXMUPrefsPaneMutators::eProfiles);
  // The add button works only while additional databases are switched on, so this comes before the
  // press.
  Prefs().SetShowAdditionalProfileDBs(true);
  NimUITestFileBrowserImp::ScriptChoice({Wide(mRoot->Path())});
  Press(profiles.add);
  ASSERT_EQ(1, profiles.grid->GetRowCount());
  // Adding a row does not select it, so there is nothing yet that Remove could act on.
  EXPECT_FALSE(profiles.remove->GetEnabledFlag());
  profiles.grid->SelectRow(0);
  EXPECT_TRUE(profiles.remove->GetEnabledFlag());
  profiles.grid->ClearSelection();
  EXPECT_FALSE(profiles.remove->GetEnabledFlag());

  // The flag was on, so this press switches the additional databases off and disables the list
  // with its buttons.
  Press(profiles.additional);
  EXPECT_FALSE(Prefs().GetShowAdditionalProfileDBs());
  EXPECT_FALSE(profiles.grid->GetEnabledFlag());
  EXPECT_FALSE(profiles.add->GetEnabledFlag());
  EXPECT_EQ(1, profiles.grid->GetRowCount()) << "the list stays";
  GTable<GPathName> kept;
  // The stored folders are checked as well as the rows: switching off must not empty the list, so
  // that switching on again brings it back.
  Prefs().GetAdditionalProfileDBs(kept);
  EXPECT_EQ(1, kept.Count());

  const auto& lists = page->GetGroup(GQXMUPrefsPaneMutators::eActionLists);
  Press(lists.local);
  // The box is compared with the stored flag and not with a fixed value, because its state before
  // the press was not set here.
  EXPECT_EQ(lists.local->IsChecked(), Prefs().GetShowLocalActionListDB());
}

TEST_F(PrefsPagesTest, PersonalInfoStoresTheTypedFieldAndRefillsOnRevert) {
  auto* page = Show<GQXMUPrefsPanePersonalInfo>();
  EventLog log;
  // A second observer beside the page, which records the events that the typing makes the tool
  // send.
  Prefs().GSubject::Attach(&log);
  TypeInto(page->GetTabs()->GetPersonalPane()->GetField(GcvPersonalInfoRecord::kPostalCode), u"9000");
  // A single event means that only the changed field was stored. Writing all fields back would
  // show up here as further entries.
  EXPECT_EQ(std::vector<int>{Prefs::eUserInfoName + 6}, log.events) << "the other ten are unchanged";
  EXPECT_EQ("9000", Utf8(GStringToWString(Prefs().GetUserInfoPostalCode())));
  // The log is a local variable and the tool outlives it, so it must be detached before the test
  // ends.
  Prefs().GSubject::Detach(&log);

  // The typed postal code was never saved, so reverting empties it, and the page has to refill its
  // field from the tool.
  Prefs().RevertToBackup();
  EXPECT_EQ("", TextOf(page->GetTabs()->GetPersonalPane()->GetField(GcvPersonalInfoRecord::kPostalCode)));
  Prefs().SetUserInfoMessage(GString("Hello"));
  // The message sits in a control of its own beside the fields, and it must follow the tool too.
  EXPECT_EQ("Hello", TextOf(page->GetTabs()->GetPersonalPane()->GetMessageText()));
}

TEST_F(PrefsPagesTest, TheColourPageRefreshesOnEveryEventAndTheLockDisablesIt) {
  // The colour engine's catalogue lists the generic profiles of the build's resources.
  GSetSpecialFolderPath(11, MakePath(QX_RESOURCES_DIR));
  // Both folders are set before the page is built, so that the catalogue can find the profiles
  // when the popups are filled.
  GSetSpecialFolderPath(23, GPathName(MakePath(QX_RESOURCES_DIR), GString("ICC")));
  auto* page = Show<GQXMUPrefsPaneColor>();
  GovSecureCMMPane* pane = page->GetColorPane();
  ASSERT_NE(nullptr, pane);
  // Runs the refresh that building the page may have left pending, so the next check starts from a
  // known state.
  GSendRepeaterSignal();
  EXPECT_FALSE(pane->IsRefreshPending());
  // Even preferences with default values count: the event only marks the pane, and the refresh
  // itself waits for the next repeater signal.
  Prefs().ReceivePreferences(GQXCPreferences());
  EXPECT_TRUE(pane->IsRefreshPending());
  GSendRepeaterSignal();
  EXPECT_FALSE(pane->IsRefreshPending());
  ASSERT_NE(nullptr, pane->GetFirstCategoryPane());
  // An empty popup would mean that the catalogue found no profiles. The exact number is left open,
  // since it depends on the resources.
  EXPECT_GT(pane->GetFirstCategoryPane()->GetProfilePopup(0)->GetItemCount(), 0);
  EXPECT_NE(nullptr, pane->GetFirstCategoryPane()->GetEnginePopup());
  Lock();
  // The colour pane is disabled as a whole by the lock, not control by control.
  EXPECT_FALSE(pane->GetEnabledFlag());
}

}  // namespace
