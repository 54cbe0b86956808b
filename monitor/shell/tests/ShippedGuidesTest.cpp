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

TEST_F(ShippedGuidesTest, EachDocumentOfTheHelpMenuOpensTheShippedFile) {
  const struct {
    int command;
    const char* file;
  } documents[] = {
      {kGQXMUUserGuideCommand, "Quarrix Server User Guide (enUS).pdf"},
      {kGQXMUReadMeCommand, "Quarrix Server Read Me (enUS).pdf"},
      {kGQXMULicenseCommand, "Quarrix Server License (enUS).pdf"},
  };
  GQXMTCommandStateTool tool;
  HelpMenuHandlerListener listener(&tool);
  size_t count = 0;
  for (const auto& document : documents) {
    tool.Notify(document.command);
    EXPECT_EQ(0u, NimUITestAnswerer::CountScripted()) << document.file;
    // The opener's log holds a line per document; this one's is the last.
    const std::string all = Opened(++count);
    const size_t start = all.size() > 1 ? all.rfind('\n', all.size() - 2) : std::string::npos;
    ExpectSoundPdf(start == std::string::npos ? all : all.substr(start + 1), document.file);
  }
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
