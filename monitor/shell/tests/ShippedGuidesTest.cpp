// The guides the build makes beside the monitor program: the Help menu and the quick start's
// "Yes" open documents that are there and that a PDF reader takes.
#include <gtest/gtest.h>

#include <string>

#include "base/file/GSpecialFolders.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "monitor/shell/GQXMUHelpMenu.h"
#include "monitor/shell/GQXMUQuickStart.h"
#include "monitor/shell/GQXMUQuickStartDialogue.h"
#include "monitor/tools/GQXMTCommandStateTool.h"
#include "sysframework/core/NimSysFourCharCode.h"
#include "testing/ChildProgram.h"
#include "ShellTestFixture.h"

namespace {

// The monitor as the build made it, with the "Help" folder beside it.
class ShippedGuidesTest : public ShellTestFixture {
 protected:
  void SetUp() override {
    ShellTestFixture::SetUp();
    GSetSpecialFolderPath(-5, GPathName(GString(QX_MONITOR_PROGRAM)));
  }

  // The document the opener was handed: it must pass qpdf's check of its structure and streams.
  static void ExpectSoundPdf(std::string opened, const std::string& name) {
    ASSERT_FALSE(opened.empty()) << name << " was not opened";
    opened.pop_back();
    EXPECT_NE(std::string::npos, opened.find("/Help/" + name)) << opened;
    ChildProgram check({QX_QPDF_PROGRAM, "--check", opened});
    EXPECT_EQ(0, check.WaitForExit(60000)) << opened;
  }
};

TEST_F(ShippedGuidesTest, HelpUserGuideOpensTheShippedGuide) {
  GQXMTCommandStateTool tool;
  HelpMenuHandlerListener listener(&tool);
  tool.Notify(kGQXMUUserGuideCommand);
  EXPECT_EQ(0u, NimUITestAnswerer::CountScripted());
  ExpectSoundPdf(Opened(1), "Quarrix Server User Guide (enUS).pdf");
}

TEST_F(ShippedGuidesTest, HelpReadMeOpensTheShippedReadMe) {
  GQXMTCommandStateTool tool;
  HelpMenuHandlerListener listener(&tool);
  tool.Notify(kGQXMUReadMeCommand);
  ExpectSoundPdf(Opened(1), "Quarrix Server Read Me (enUS).pdf");
}

TEST_F(ShippedGuidesTest, HelpLicenseAgreementOpensTheShippedAgreement) {
  GQXMTCommandStateTool tool;
  HelpMenuHandlerListener listener(&tool);
  tool.Notify(kGQXMULicenseCommand);
  EXPECT_EQ(0u, NimUITestAnswerer::CountScripted());
  ExpectSoundPdf(Opened(1), "Quarrix Server License (enUS).pdf");
}

TEST_F(ShippedGuidesTest, HelpQuickStartGuideAndYesInTheQuickStartOpenTheShippedGuide) {
  GQXMTCommandStateTool tool;
  HelpMenuHandlerListener listener(&tool);
  tool.Notify(kGQXMUQuickStartGuideCommand);
  ExpectSoundPdf(Opened(1), "Quarrix Server Quick-Start Guide (enUS).pdf");

  NimUITestAnswerer::AnswerWith(
      [](NimUIWindow* open) { ASSERT_NE(nullptr, dynamic_cast<GQXMUQuickStartDialogue*>(open)); });
  NimUITestAnswerer::AnswerWithButton(NimSys::FourCharCode("yes "));
  RunQuickStartCheck();
  EXPECT_EQ(0u, NimUITestAnswerer::CountScripted()) << "no alert of a missing file";
  const std::string both = Opened(2);
  ExpectSoundPdf(both.substr(both.find('\n') + 1), "Quarrix Server Quick-Start Guide (enUS).pdf");
}

}  // namespace
