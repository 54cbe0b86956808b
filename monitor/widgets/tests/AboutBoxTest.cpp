// The about box, its support tab and the module that owns it.
#include <gtest/gtest.h>

#include <string>

#include "base/locale/GLocalization.h"
#include "base/support/GSupportInfo.h"
#include "base/system/GClipboard.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneEditText.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/testing/NimUITestControlImps.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "monitor/widgets/GabAboutDialog.h"
#include "monitor/widgets/GabAboutDialogImp.h"
#include "monitor/widgets/GabAboutTab.h"
#include "monitor/widgets/GabAboutTabs.h"
#include "monitor/widgets/GabSplashScreen.h"
#include "monitor/widgets/GabStartup.h"
#include "monitor/widgets/GabSupportInfoTab.h"
#include "monitor/widgets/GauStartup.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "sysframework/core/NimSysFourCharCode.h"
#include "AboutTestFixture.h"

namespace {

using AboutBoxTest = AboutTestFixture;

// Counts the reports built.
class CountingSupportInfo : public GSupportInfo {
 public:
  // The count stays the test's own and has to outlive the calls to GetReport.
  explicit CountingSupportInfo(int* count) : mCount(count) {}
  void GetReport(GString& text, bool shortReport) override {
    ++*mCount;
    text = GString(shortReport ? "short" : "Product: Quarrix Server\nFolders: ...");
  }

 private:
  int* mCount;
};

// Keeps the copied text in a string of the test, so that it can be checked without a system
// clipboard.
class RecordingClipboard : public GClipboard {
 public:
  explicit RecordingClipboard(GString* copied) : mCopied(copied) {}
  int GetTextLength() override { return 0; }
  void GetText(GString& text) override { text = *mCopied; }
  void SetText(const GString& text) override { *mCopied = text; }
  void SetBytes(const GBuffer&) override {}

 private:
  GString* mCopied;
};

// The fixture's SetUp has already started the module once, so the GabStartup below is the second
// start and its GabShutdown brings the count back to 1, not 0.
TEST_F(AboutBoxTest, NestedStartsInstallTheHooksOnceAndOnlyTheLastStopRemovesThem) {
  GabAboutDialog* dialog = GetAboutDialog();
  GabSplashScreen* splash = GetSplashScreen();
  ASSERT_NE(nullptr, dialog);
  ASSERT_NE(nullptr, splash);
  const int widgetStarts = GauGetStartCount();
  GabStartup();
  EXPECT_EQ(dialog, GetAboutDialog());
  EXPECT_EQ(splash, GetSplashScreen());
  // A nested start does not start the widget module again.
  EXPECT_EQ(widgetStarts, GauGetStartCount());
  GabShutdown();
  EXPECT_EQ(dialog, GetAboutDialog());
  EXPECT_EQ(1, GabGetStartCount());
  // The language texts must also still be there after the inner shutdown.
  EXPECT_EQ(u"About %1", GauLocalizedString(2516));
  EXPECT_EQ(GString("%1"), GLocalization::GetLanguageString(GString("Neutral"), 210));
}

TEST_F(AboutBoxTest, ShowAboutIsTrueOnlyForOk) {
  const struct {
    const char* what;
    void (*answer)();
    bool expected;
  } cases[] = {
      {"OK", [] { NimUITestAnswerer::AnswerWithButton(GabAboutDialogImp::kOKButtonID); }, true},
      {"Quit", [] { NimUITestAnswerer::AnswerWithButton(GabAboutDialogImp::kQuitButtonID); }, false},
      {"close box", [] { NimUITestAnswerer::AnswerWithCloseBox(); }, false},
  };
  for (const auto& c : cases) {
    // The look at the box and the answer are both queued before ShowAbout, because it returns only
    // once the box has been answered. A failed ASSERT in here leaves just this lambda, so the
    // answer still closes the box.
    NimUITestAnswerer::AnswerWith([](NimUIWindow* open) {
      auto* about = dynamic_cast<GabAboutDialogImp*>(open);
      ASSERT_NE(nullptr, about);
      EXPECT_EQ(u"About Quarrix Server", about->GetTitle());
      EXPECT_EQ(GabAboutTabs::kAboutPage, about->GetTabs()->GetSelectedIndex());
      EXPECT_EQ(3, about->GetTabs()->GetTabCount());
      EXPECT_EQ(GabAboutDialogImp::kOKButtonID, about->GetDefaultButtonID());
      EXPECT_TRUE(about->IsModal());
    });
    c.answer();
    EXPECT_EQ(c.expected, GetAboutDialog()->ShowAbout()) << c.what;
    EXPECT_FALSE(mApplication->IsBlocked()) << c.what;
    // Events are pumped first, so that a box whose removal is still pending is not counted.
    AppImp()->PumpEvents();
    EXPECT_EQ(0u, NimUIWindowList::CountWindows()) << c.what;
  }
}

// The count tells when a report is built: 0 while the about page is in front, 1 once the support
// page is selected, still 1 after leaving and coming back, and 2 after a second box.
TEST_F(AboutBoxTest, TheSupportReportIsBuiltWhenItsTabIsFirstShownAndCopiesToTheClipboard) {
  int reports = 0;
  GSupportInfo::SetInstance(new CountingSupportInfo(&reports));
  GString copied;
  GClipboard::Set(new RecordingClipboard(&copied));
  NimUITestAnswerer::AnswerWith([&reports, &copied](NimUIWindow* open) {
    auto* about = dynamic_cast<GabAboutDialogImp*>(open);
    ASSERT_NE(nullptr, about);
    GabSupportInfoTab* support = about->GetTabs()->GetSupportInfoTab();
    EXPECT_EQ(0, reports);
    EXPECT_FALSE(support->IsFilled());
    about->GetTabs()->SelectTab(GabAboutTabs::kSupportPage);
    EXPECT_EQ(1, reports);
    EXPECT_EQ(u"Product: Quarrix Server\nFolders: ...", support->GetReportText()->GetText());
    EXPECT_TRUE(support->GetReportText()->IsReadOnly());
    about->GetTabs()->SelectTab(GabAboutTabs::kCopyrightsPage);
    about->GetTabs()->SelectTab(GabAboutTabs::kSupportPage);
    EXPECT_EQ(1, reports);
    // Presses the button directly; the clipboard set above writes into the local string.
    support->GetCopyButton()->DoHitAction(NimUIHitRecord{});
    EXPECT_EQ(GString("Product: Quarrix Server\nFolders: ..."), copied);
  });
  NimUITestAnswerer::AnswerWithButton(GabAboutDialogImp::kOKButtonID);
  EXPECT_TRUE(GetAboutDialog()->ShowAbout());
  // A new box builds its own report.
  NimUITestAnswerer::AnswerWith([](NimUIWindow* open) {
    dynamic_cast<GabAboutDialogImp*>(open)->GetTabs()->SelectTab(GabAboutTabs::kSupportPage);
  });
  NimUITestAnswerer::AnswerWithCloseBox();
  EXPECT_FALSE(GetAboutDialog()->ShowAbout());
  EXPECT_EQ(2, reports);
  // The installed object points at the local count, so it is taken out before the count goes.
  GSupportInfo::SetInstance(nullptr);
}

// The tab is built in a bare window, without the dialog, and its parts are found by position:
// sub-panes 0 and 1 must be the two frames, with the product line as second child of the first.
TEST_F(AboutBoxTest, TheProductLineAndTheLinksSitInSunkenFrames) {
  auto* window = new NimUIWindow(0x308, NimSys::FourCharCode("ABOU"));
  auto* tab = new GabAboutTab(window->GetRootPane());
  ASSERT_GE(tab->CountSubPanes(), 2);
  for (int32_t index : {0, 1}) {
    auto* frame = dynamic_cast<NimUIPaneContaining*>(tab->GetSubPane(index));
    ASSERT_NE(nullptr, frame) << index;
    EXPECT_EQ(1, frame->GetBorderStyle()) << index;
  }
  // The product line names the release as a user quotes it.
  auto* product = dynamic_cast<NimUIPaneContaining*>(tab->GetSubPane(0));
  ASSERT_NE(nullptr, product);
  ASSERT_EQ(2, product->CountSubPanes());
  auto* line = dynamic_cast<NimUIPaneStaticText*>(product->GetSubPane(1));
  ASSERT_NE(nullptr, line);
  // The fixture's version record gives 7, 300 and 1234, shown as 7.3.0 and build 1234.
  EXPECT_EQ(u"Quarrix Server 7.3.0 (build 1234)", line->GetText());

  // A telephone number is never broken over two lines: the numbers take the width they need.
  int numbers = 0;
  for (int32_t index = 0; index < tab->CountSubPanes(); ++index) {
    auto* text = dynamic_cast<NimUIPaneStaticText*>(tab->GetSubPane(index));
    // Telephone numbers are told by a leading plus sign; find gives a value other than 0 for a
    // text with it elsewhere or without it.
    if (text == nullptr || text->GetText().find(u"+") != 0) continue;
    ++numbers;
    auto* imp = dynamic_cast<NimUITestStaticTextImp*>(text->GetImp());
    ASSERT_NE(nullptr, imp);
    EXPECT_FALSE(imp->GetWordWrap()) << index;
  }
  // Without this count the loop would pass even if it found no number at all.
  EXPECT_EQ(2, numbers);
}

// The alert's title and attributes are checked from a queued step, since ShowMessage returns only
// after the Return key has answered it.
TEST_F(AboutBoxTest, AMessageIsAnErrorAlertWithOneOkButton) {
  NimUITestAnswerer::AnswerWith([](NimUIWindow* open) {
    EXPECT_EQ(u"Export", open->GetTitle());
    EXPECT_EQ(0x308u, open->GetAttributes());
  });
  NimUITestAnswerer::AnswerWithKey(kNimUIKeyReturn);
  GetAboutDialog()->ShowMessage(u"Export", u"The archive could not be written.");
  EXPECT_FALSE(mApplication->IsBlocked());
}

}  // namespace
