/*
 * Checks that a yes/no row turns button clicks and keys into messages, places its buttons, and
 * builds them from texts or a description. Setting a text makes the button, so the tests set texts
 * before they ask for buttons. A recorder added as listener keeps what the row sends, and two
 * lists of equal length let the order of messages and their answers be compared.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneYesNo.h"
#include "gui/control/tests/ControlTestWindow.h"
#include "gui/testing/NimUIClickDriver.h"
#include "gui/testing/NimUITestButtonImps.h"
#include "sysframework/broadcast/BroadcastParameter.h"

using NimSys::FourCharCode;

namespace {
// Records the row's messages with the answers they carry (-1 without one).
class AnswerRecorder : public NimSys::Listener {
 public:
  // Returns true for foreign messages too, so that they are passed over without being recorded.
  bool ListenToMessage(NimSys::Broadcaster*, uint32_t message, NimSys::BroadcastParameter* parameter) override {
    if (message != FourCharCode("ynca") && message != FourCharCode("ynpa")) return true;
    // The cast gives null both for a missing parameter and for one of another type; either is
    // stored as -1.
    auto* answer = dynamic_cast<NimSys::BroadcastSingleParameter<ExtendedYesNoAnswers>*>(parameter);
    messages.push_back(message);
    answers.push_back(answer != nullptr ? answer->GetValue() : -1);
    return true;
  }
  std::vector<uint32_t> messages;
  std::vector<int32_t> answers;
};

class YesNoTest : public ControlTest {
 protected:
  // Clicks 5 units inside the pane's top left corner, so the pane must be laid out and larger than
  // that. A failed check leaves only this helper; the calling test goes on.
  void ClickOn(NimUIPane* pane) {
    int32_t v = 0;
    int32_t h = 0;
    NimUIClickDriver::LocalToScreen(pane, 5, 5, &v, &h);
    ASSERT_EQ(pane, NimUIClickDriver::Click(mWindow, v, h));
  }
};

TEST_F(YesNoTest, AClickBecomesOneAnswerAndApplyNone) {
  auto* row = new NimUIPaneYesNo(mRoot, 0);
  EXPECT_EQ(FourCharCode("ynca"), row->GetPaneKind());
  row->SetFrame(NimUIRect{150, 0, 190, 200});
  row->SetYesText(u"OK");
  row->SetCancelText(u"Cancel");
  row->SetApplyText(u"Apply");
  AnswerRecorder recorder;
  row->AddListener(&recorder);

  ClickOn(row->GetCancelButton());
  EXPECT_EQ((std::vector<uint32_t>{FourCharCode("ynca")}), recorder.messages);
  EXPECT_EQ((std::vector<int32_t>{kYesNoAnswerCancel}), recorder.answers);

  // Apply sends its own message without an answer, hence the -1 between the two real answers.
  ClickOn(row->GetApplyButton());
  ClickOn(row->GetYesButton());
  EXPECT_EQ((std::vector<uint32_t>{FourCharCode("ynca"), FourCharCode("ynpa"), FourCharCode("ynca")}),
            recorder.messages);
  EXPECT_EQ((std::vector<int32_t>{kYesNoAnswerCancel, -1, kYesNoAnswerYes}), recorder.answers);
}

TEST_F(YesNoTest, TheButtonsSitAtTheRightInThePlatformsOrder) {
  auto* row = new NimUIPaneYesNo(mRoot, 0);
  row->SetFrame(NimUIRect{150, 0, 190, 400});
  // The texts are set in a different order from the expected one, so the places cannot come from
  // the order of creation.
  row->SetApplyText(u"Apply");
  row->SetNoText(u"No");
  row->SetYesText(u"Yes");
  row->SetAlternativeYesText(u"Save all");
  row->SetCancelText(u"Cancel");
  const std::vector<NimUIPane*> order = {row->GetYesButton(), row->GetNoButton(), row->GetCancelButton(),
                                         row->GetAlternativeYesButton(), row->GetApplyButton()};
  for (size_t i = 1; i < order.size(); ++i) {
    // Each button starts 12 units after the previous one ends, and the last ends at the row's
    // right edge, 400.
    EXPECT_EQ(order[i - 1]->GetFrame().right + 12, order[i]->GetFrame().left) << "button " << i;
  }
  EXPECT_EQ(400, row->GetApplyButton()->GetFrame().right);
}

TEST_F(YesNoTest, SettingATextTwiceRenamesTheOneButton) {
  auto* row = new NimUIPaneYesNo(mRoot, 0);
  row->SetYesText(u"OK");
  NimUIPaneButton* first = row->GetYesButton();
  row->SetYesText(u"Done");
  EXPECT_EQ(first, row->GetYesButton());
  EXPECT_EQ(u"Done", first->GetText());
  EXPECT_EQ(1, row->CountSubPanes());
  EXPECT_EQ(nullptr, row->GetNoButton());
}

TEST_F(YesNoTest, ADescribedRowMakesTheTitledButtonsAndMarksThem) {
  // The row's entries map each role to a button id, and the titles stand under those ids. Id 101
  // has none; 100 has a narrow title and 102 a wide one.
  static const NimUIDescriptionEntry kDescription[] = {
      {FourCharCode("ynrw"), FourCharCode("yes "), 100},
      {FourCharCode("ynrw"), FourCharCode("no  "), 101},
      {FourCharCode("ynrw"), FourCharCode("cncl"), 102},
      {100, FourCharCode("tits"), reinterpret_cast<intptr_t>("Save")},
      {102, FourCharCode("titu"), reinterpret_cast<intptr_t>(u"Cancel")},
      {0, 0, 0}};
  // The window learns the ids before the buttons exist, so the row must mark them while it is
  // created.
  mWindow->SetDefaultButton(100);
  mWindow->SetCancelButton(102);
  auto* row = NimUIPaneYesNo::Create(mRoot, FourCharCode("ynrw"), kDescription);
  auto* yesNo = dynamic_cast<NimUIPaneYesNo*>(row);
  ASSERT_NE(nullptr, yesNo);
  ASSERT_NE(nullptr, yesNo->GetYesButton());
  EXPECT_EQ(nullptr, yesNo->GetNoButton()) << "an id without a title makes no button";
  ASSERT_NE(nullptr, yesNo->GetCancelButton());
  EXPECT_EQ(100u, yesNo->GetYesButton()->GetPaneID());
  EXPECT_EQ(u"Save", yesNo->GetYesButton()->GetText());
  EXPECT_EQ(u"Cancel", yesNo->GetCancelButton()->GetText());
  EXPECT_TRUE(dynamic_cast<NimUITestButtonImp*>(yesNo->GetYesButton()->GetImp())->IsDefault());
  EXPECT_TRUE(dynamic_cast<NimUITestButtonImp*>(yesNo->GetCancelButton()->GetImp())->IsCancel());

  AnswerRecorder recorder;
  row->AddListener(&recorder);
  // Escape must reach the button with the window's cancel id, 102, and give exactly one answer.
  NimUIClickDriver::PressKey(kNimUIKeyEscape);
  EXPECT_EQ((std::vector<int32_t>{kYesNoAnswerCancel}), recorder.answers);
}
}  // namespace
