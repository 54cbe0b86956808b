// The notice that another user changed the server's default language.
#include <gtest/gtest.h>

#include <string>

#include "ViewTestSupport.h"
#include "common/settings/GQXCPreferences.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "monitor/shell/LanguageChangedPrefsObserver.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"

namespace {

class LanguageObserverTest : public ViewTest {
 protected:
  void TearDown() override {
    NimUITestAnswerer::Clear();
    ViewTest::TearDown();
  }
};

TEST_F(LanguageObserverTest, OnlyAPushedNewLanguageAsksTheUser) {
  GQXMTPrefsMgrTool& tool = *GetPrefsMgrTool();
  LanguageChangedPrefsObserver observer;
  std::string title;
  NimUITestAnswerer::AnswerWith([&](NimUIWindow* window) {
    title = Utf8(window->GetTitle());
    NimUITestAnswerer::AnswerWithKey(kNimUIKeyReturn);
    NimUITestAnswerer::PlayNext(window);
  });

  GQXCPreferences pushed;
  pushed.Assign(tool.GetEditedPreferences());
  // The first push only tells the monitor the server's language: nobody changed it.
  pushed.SetLanguage(GString("enUS"));
  tool.ReceivePreferences(pushed);
  EXPECT_TRUE(NimUITestAnswerer::GetLog().empty());
  pushed.SetLanguage(GString("deDE"));
  tool.ReceivePreferences(pushed);
  EXPECT_EQ(0u, title.find("Default Language Changed To ")) << title;
  const size_t shown = NimUITestAnswerer::GetLog().size();
  EXPECT_GE(shown, 1u);

  // The same language again is no change; other events pass unnoticed.
  tool.ReceivePreferences(pushed);
  tool.SetSmtpServerName(GString("mail.example"));
  EXPECT_EQ(shown, NimUITestAnswerer::GetLog().size());
}

}  // namespace
