/*
 * Checks that a disclosure button toggles once per click, has its new state in place before it
 * tells anyone, and redraws only on a real change. StateRecorder listens to the button and stores
 * each message together with the state at that moment; the test control's invalidate count shows
 * the redraws.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gui/control/NimUIPaneDisclosureButton.h"
#include "gui/control/tests/ControlTestWindow.h"
#include "gui/testing/NimUIClickDriver.h"

using NimSys::FourCharCode;

namespace {
// Records the messages of a button with the state the button had when each arrived.
class StateRecorder : public NimSys::Listener {
 public:
  explicit StateRecorder(NimUIPaneDisclosureButton* button) : mButton(button) { button->AddListener(this); }
  bool ListenToMessage(NimSys::Broadcaster*, uint32_t message, NimSys::BroadcastParameter*) override {
    messages.push_back(message);
    // Read while the message is being delivered. Asking after the click would show only the final
    // state and hide a message sent too early.
    states.push_back(mButton->IsDisclosed());
    return true;
  }
  std::vector<uint32_t> messages;
  std::vector<bool> states;

 private:
  NimUIPaneDisclosureButton* mButton;
};

class DisclosureButtonTest : public ControlTest {};

TEST_F(DisclosureButtonTest, OnePressTogglesOnceAndListenersHearTheNewState) {
  auto* button = new NimUIPaneDisclosureButton(mRoot, 0);
  EXPECT_EQ(FourCharCode("clsu"), button->GetPaneKind());
  EXPECT_FALSE(button->IsDisclosed());
  button->SetFrame(NimUIRect{20, 20, 28, 28});
  int32_t w = 0;
  int32_t h = 0;
  button->GetMinimumSize(&w, &h);
  EXPECT_EQ(8, w);
  EXPECT_EQ(8, h);

  StateRecorder recorder(button);
  int32_t v = 0;
  int32_t hPoint = 0;
  // The frame is 8 by 8, so (4, 4) is its middle.
  NimUIClickDriver::LocalToScreen(button, 4, 4, &v, &hPoint);
  EXPECT_EQ(button, NimUIClickDriver::Click(mWindow, v, hPoint));
  EXPECT_TRUE(button->IsDisclosed());
  const std::vector<uint32_t> expected = {FourCharCode("pvlu"), FourCharCode("pval"), FourCharCode("phit"),
                                          FourCharCode("pclc")};
  EXPECT_EQ(expected, recorder.messages);
  // Already the first of the four messages finds the button open: the state changes before 'pvlu'
  // goes out.
  EXPECT_EQ((std::vector<bool>{true, true, true, true}), recorder.states);

  // The second click closes it again.
  NimUIClickDriver::Click(mWindow, v, hPoint);
  EXPECT_FALSE(button->IsDisclosed());
}

TEST_F(DisclosureButtonTest, SettingTheCurrentStateChangesNothing) {
  auto* button = new NimUIPaneDisclosureButton(mRoot, 0);
  auto* imp = dynamic_cast<NimUITestPaneImp*>(button->GetImp());
  StateRecorder recorder(button);
  const int32_t before = imp->GetInvalidateCount();
  // A new button is closed, so this is no change and costs no redraw.
  button->SetDisclosed(false);
  EXPECT_EQ(before, imp->GetInvalidateCount());
  button->SetDisclosed(true);
  EXPECT_TRUE(button->IsDisclosed());
  EXPECT_EQ(before + 1, imp->GetInvalidateCount());
  button->SetDisclosed(true);
  EXPECT_EQ(before + 1, imp->GetInvalidateCount());
  // Setting the state from the program is silent even when it does change it, unlike SetState on a
  // check box, which sends 'pval'.
  EXPECT_TRUE(recorder.messages.empty());
}
}  // namespace
