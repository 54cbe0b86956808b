// The window that shows an update check's answer, and its error alert.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/string/GString.h"
#include "common/update/GLUpdateCheckPrefs.h"
#include "gui/control/NimUIPanePopup.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/drawing/NimUIDrawingImage.h"
#include "gui/image/NimUIPaneImage.h"
#include "gui/resource/NimUIResourceManager.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "monitor/widgets/GabUpdateCheckDialog.h"
#include "monitor/widgets/GabUpdateCheckDialogImp.h"
#include "monitor/widgets/GauAlertWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"
#include "AboutTestFixture.h"

using NimSys::FourCharCode;

namespace {

using UpdateCheckDialogTest = AboutTestFixture;

// Uses EXPECT_NE because the ASSERT macros work only in functions that return void. The test goes
// on after a mismatch, so a caller has to check the returned pointer before it relies on it.
GabUpdateCheckDialogImp* ResultWindow(NimUIWindow* open) {
  auto* window = dynamic_cast<GabUpdateCheckDialogImp*>(open);
  EXPECT_NE(nullptr, window);
  return window;
}

TEST_F(UpdateCheckDialogTest, AnUpToDateAnswerShowsTheOkImageWithoutReminderChoice) {
  auto* oke = new NimUIDrawingImage();
  // A picture of 2 x 2 pixels at four bytes each takes 16 bytes; with every byte at 255 it is
  // opaque white.
  const std::vector<uint8_t> pixels(16, 255);
  oke->SetPixels(pixels.data(), pixels.size(), NimUIDrawingImage::kFormatARGB, 2, 2);
  // The picture is stored before the window opens, so the check below can compare pointers and
  // prove that the window took exactly this object.
  NimUIResourceManager::Get()->StoreImage(oke, "Oke", "AL");
  // Answers are scripted before ShowResult is called. The first one only inspects the open window,
  // the second presses the button that ends it.
  NimUITestAnswerer::AnswerWith([oke](NimUIWindow* open) {
    GabUpdateCheckDialogImp* window = ResultWindow(open);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(u"Quarrix Server Update Check", window->GetTitle());
    EXPECT_EQ(0x1308u, window->GetAttributes());
    EXPECT_EQ(oke, window->GetImagePane()->GetImage());
    EXPECT_FALSE(window->GetReminderPopup()->GetVisibleFlag());
    EXPECT_EQ(u"You are up to date", window->GetHeadlineText()->GetText());
    EXPECT_EQ(u"Nothing to do", window->GetDetailText()->GetText());
  });
  NimUITestAnswerer::AnswerWithButton(FourCharCode("yes "));
  int notify = GLUpdateCheckPrefs::kNotifyOnce;
  int interval = GLUpdateCheckPrefs::kDaily;
  GabUpdateCheckDialog dialog;
  dialog.ShowResult(true, GString("You are up to date"), GString("Nothing to do"), GString(), false, notify, interval);
  // Both values are passed in and may be written back; an up-to-date answer has to leave them as
  // they were.
  EXPECT_EQ(GLUpdateCheckPrefs::kNotifyOnce, notify);
  EXPECT_EQ(GLUpdateCheckPrefs::kDaily, interval);
  AppImp()->PumpEvents();
  EXPECT_EQ(0u, NimUIWindowList::CountWindows());
}

TEST_F(UpdateCheckDialogTest, TheReminderChoiceStartsAtTheCurrentIntervalAndStopCheckingSetsManual) {
  const struct {
    int notify;
    // Values 0 to 3 select the item of the same number. 4 and 5 have no reminder item of their own
    // and fall back to item 2.
    int item;
  } rows[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 2}, {5, 2}};
  for (const auto& row : rows) {
    // Capturing the row by reference works because the window is run and answered within the same
    // pass of the loop.
    NimUITestAnswerer::AnswerWith([&row](NimUIWindow* open) {
      GabUpdateCheckDialogImp* window = ResultWindow(open);
      ASSERT_NE(nullptr, window);
      NimUIPanePopup* popup = window->GetReminderPopup();
      EXPECT_TRUE(popup->GetVisibleFlag());
      ASSERT_EQ(5, popup->GetItemCount());
      // The last item is no reminder interval: items 0 to 3 are written to notify, while item 4
      // acts on the check interval, as the end of this test shows.
      EXPECT_EQ(u"Stop checking for updates", popup->GetItems()[4]);
      EXPECT_EQ(row.item, popup->GetSelectedIndex()) << row.notify;
      EXPECT_NE(nullptr, window->GetImagePane()->GetImage());
    });
    NimUITestAnswerer::AnswerWithButton(FourCharCode("no  "));
    int notify = row.notify;
    int interval = GLUpdateCheckPrefs::kWeekly;
    GabUpdateCheckDialog().ShowResult(false, GString("New"), GString("Detail"), GString(), false, notify, interval);
    // The selected item is written back even if the user changed nothing, so a 4 that went in
    // comes out as 2.
    EXPECT_EQ(row.item, notify) << row.notify;
    EXPECT_EQ(GLUpdateCheckPrefs::kWeekly, interval);
  }

  // With item 4 selected, interval becomes kManual and notify keeps its old value instead of
  // taking the 4.
  NimUITestAnswerer::AnswerWith([](NimUIWindow* open) { ResultWindow(open)->GetReminderPopup()->SetSelectedIndex(4); });
  NimUITestAnswerer::AnswerWithButton(FourCharCode("no  "));
  int notify = GLUpdateCheckPrefs::kNotifyDaily;
  int interval = GLUpdateCheckPrefs::kWeekly;
  GabUpdateCheckDialog().ShowResult(false, GString("New"), GString(), GString(), false, notify, interval);
  EXPECT_EQ(GLUpdateCheckPrefs::kManual, interval);
  EXPECT_EQ(GLUpdateCheckPrefs::kNotifyDaily, notify);
}

TEST_F(UpdateCheckDialogTest, AManualCheckOffersNoReminderAndLeavesTheIntervals) {
  NimUITestAnswerer::AnswerWith(
      [](NimUIWindow* open) { EXPECT_FALSE(ResultWindow(open)->GetReminderPopup()->GetVisibleFlag()); });
  NimUITestAnswerer::AnswerWithButton(FourCharCode("no  "));
  int notify = GLUpdateCheckPrefs::kNotifyOnce;
  int interval = GLUpdateCheckPrefs::kMonthly;
  // The true in fifth place marks the check as manual. The popup is hidden then, and its selection
  // must not reach notify or interval.
  GabUpdateCheckDialog().ShowResult(false, GString("New"), GString(), GString(), true, notify, interval);
  EXPECT_EQ(GLUpdateCheckPrefs::kNotifyOnce, notify);
  EXPECT_EQ(GLUpdateCheckPrefs::kMonthly, interval);
}

TEST_F(UpdateCheckDialogTest, YesAndTheCloseBoxOpenAWebLinkButNoAndOtherLinksDoNot) {
  int notify = 1;
  int interval = 1;
  GabUpdateCheckDialog dialog;
  // This link would qualify, so only the "no" answer keeps it from being opened.
  NimUITestAnswerer::AnswerWithButton(FourCharCode("no  "));
  dialog.ShowResult(false, GString("New"), GString(), GString("https://example.test/declined"), true, notify, interval);
  // Here the answer is "yes", and the scheme of the link alone stops it.
  NimUITestAnswerer::AnswerWithButton(FourCharCode("yes "));
  dialog.ShowResult(false, GString("New"), GString(), GString("file:///bin/sh"), true, notify, interval);
  NimUITestAnswerer::AnswerWithButton(FourCharCode("yes "));
  dialog.ShowResult(false, GString("New"), GString(), GString("https://example.test/download"), true, notify, interval);
  // Closing the window counts as "yes", here even for an up-to-date answer. The capital scheme
  // also shows that the comparison ignores case.
  NimUITestAnswerer::AnswerWithCloseBox();
  dialog.ShowResult(true, GString("Fine"), GString(), GString("HTTP://example.test/notes"), true, notify, interval);
  // The opener runs on its own: the two links arrive in any order.
  const std::string opened = Opened(2);
  // The newline in the search text ends the entry, so a link that was passed on with something
  // appended would not match.
  EXPECT_NE(std::string::npos, opened.find("https://example.test/download\n")) << opened;
  EXPECT_NE(std::string::npos, opened.find("HTTP://example.test/notes\n")) << opened;
  EXPECT_EQ(std::string::npos, opened.find("declined")) << opened;
  EXPECT_EQ(std::string::npos, opened.find("file:")) << opened;

  const struct {
    const char* link;
    bool web;
  } links[] = {{"https://a.test/", true}, {"Http://a.test/", true},       {"file:///etc/passwd", false},
               {"/usr/bin/xterm", false}, {"javascript:alert(1)", false}, {"", false}};
  // The scheme decides: http and https pass in any case, while a plain path, another scheme or an
  // empty text does not.
  for (const auto& row : links) EXPECT_EQ(row.web, GabUpdateCheckDialog::IsWebLink(GString(row.link))) << row.link;
}

TEST_F(UpdateCheckDialogTest, AFailureShowsTheErrorBelowTheGeneralMessage) {
  const struct {
    const char* error;
    // A blank line separates the general message from the error. With an empty error the separator
    // goes too, so the alert does not end in empty lines.
    std::u16string message;
  } rows[] = {
      {"Connection refused", u"An error occurred while checking whether an update is available.\n\nConnection refused"},
      {"", u"An error occurred while checking whether an update is available."},
  };
  for (const auto& row : rows) {
    NimUITestAnswerer::AnswerWith([&row](NimUIWindow* open) {
      auto* alert = dynamic_cast<GauAlertWindow*>(open);
      ASSERT_NE(nullptr, alert);
      EXPECT_EQ(u"Quarrix Server Update Check", alert->GetTitle());
      EXPECT_EQ(row.message, alert->GetMessagePane()->GetText());
      EXPECT_NE(nullptr, alert->GetIconPane()->GetImage());
    });
    // The return key alone has to close the alert, so no button is named here.
    NimUITestAnswerer::AnswerWithKey(kNimUIKeyReturn);
    GabUpdateCheckDialog().ShowError(GString(row.error));
    // Checked in each pass: once ShowError has returned, the alert must no longer block the
    // application.
    EXPECT_FALSE(mApplication->IsBlocked());
  }
}

}  // namespace
