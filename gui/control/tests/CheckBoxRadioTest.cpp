/*
 * Exercises check boxes and radio buttons by clicks, by program calls and by moving the focus, and
 * compares the resulting states with the messages broadcast on the way. Controls are built inside
 * the window of ControlTest; where messages matter, a BroadcastRecorder is attached only after the
 * preparing calls, so that it holds nothing but the action under test. Clicks go through ClickOn,
 * radio tests get their buttons from MakeGroup and read them back with States.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gui/control/NimUIPaneCheckBox.h"
#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/control/NimUIPaneRadioButton.h"
#include "gui/control/tests/ControlMessages.h"
#include "gui/control/tests/ControlTestWindow.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/testing/BroadcastRecorder.h"
#include "gui/testing/NimUIClickDriver.h"
#include "gui/testing/NimUITestButtonImps.h"

using NimSys::FourCharCode;

namespace {
class CheckBoxRadioTest : public ControlTest {
 protected:
  // Clicks at (5, 5) in the pane's own coordinates, so the pane needs a frame covering that point.
  // The assertion leaves only this helper when it fails; the calling test goes on.
  void ClickOn(NimUIPane* pane) {
    int32_t v = 0;
    int32_t h = 0;
    NimUIClickDriver::LocalToScreen(pane, 5, 5, &v, &h);
    ASSERT_EQ(pane, NimUIClickDriver::Click(mWindow, v, h));
  }
  // Three radio buttons stacked in a container.
  std::vector<NimUIPaneRadioButton*> MakeGroup(NimUIPane* container, int32_t top) {
    std::vector<NimUIPaneRadioButton*> group;
    for (int32_t i = 0; i < 3; ++i) {
      auto* radio = new NimUIPaneRadioButton(container, 0, u"Choice");
      // A step of 25 and a height of 20 leave gaps of 5: with top 10 the buttons span 10 to 30, 35
      // to 55 and 60 to 80.
      radio->SetFrame(NimUIRect{top + 25 * i, 10, top + 25 * i + 20, 120});
      group.push_back(radio);
    }
    return group;
  }
  static std::vector<int32_t> States(const std::vector<NimUIPaneRadioButton*>& group) {
    std::vector<int32_t> states;
    for (NimUIPaneRadioButton* radio : group) states.push_back(radio->GetState());
    return states;
  }
};

TEST_F(CheckBoxRadioTest, AClickAdvancesTheBoxThenTellsTheUserChangeBeforeTheHit) {
  struct Case {
    int32_t before;
    int32_t after;
  };
  // A click turns 0 into 1, but both 1 and 2 into 0. Each case has a fresh box, deleted at the end
  // of its turn because the next one takes the same frame.
  for (const Case& c : {Case{0, 1}, Case{1, 0}, Case{2, 0}}) {
    auto* box = new NimUIPaneCheckBox(mRoot, 0, u"Remember");
    box->SetFrame(NimUIRect{20, 20, 40, 150});
    box->SetState(c.before);
    BroadcastRecorder recorder({box});
    ClickOn(box);
    EXPECT_EQ(c.after, box->GetState()) << "from " << c.before;
    // A check box sends 'pvlu' before 'pval'; the radio button below sends them the other way
    // round.
    EXPECT_EQ(Codes({"pvlu", "pval", "phit", "pclc"}), recorder.Messages()) << recorder.Describe();
    delete box;
  }
}

TEST_F(CheckBoxRadioTest, ProgramChangesBroadcastOnlyWhenTheStateChanges) {
  auto* box = new NimUIPaneCheckBox(mRoot, 0, u"Box");
  EXPECT_EQ(FourCharCode("chck"), box->GetPaneKind());
  EXPECT_EQ(u"Box", box->GetText());
  BroadcastRecorder recorder({box});

  // The second call finds the box already on and broadcasts nothing, hence a count of 1.
  box->Check();
  box->Check();
  EXPECT_TRUE(box->IsChecked());
  EXPECT_EQ(1, recorder.Count(FourCharCode("pval")));

  // Mixed does not count as checked, so Check() is a real change here: one 'pval' for each of the
  // two calls brings the count to 3.
  box->SetState(NimUIPaneCheckBox::kMixed);
  EXPECT_FALSE(box->IsChecked());
  box->Check();
  EXPECT_TRUE(box->IsChecked());
  EXPECT_EQ(3, recorder.Count(FourCharCode("pval")));

  box->Uncheck();
  // The 2 given to SetChecked ends as checked, while the 7 given to SetState falls back to kOff.
  // With Uncheck that makes three more changes, 3 + 3 = 6, and none of them counts as a user
  // change.
  box->SetChecked(2);
  EXPECT_TRUE(box->IsChecked());
  box->SetState(7);
  EXPECT_EQ(NimUIPaneCheckBox::kOff, box->GetState());
  EXPECT_EQ(6, recorder.Count(FourCharCode("pval")));
  EXPECT_EQ(0, recorder.Count(FourCharCode("pvlu")));
}

TEST_F(CheckBoxRadioTest, ADescribedBoxTakesItsTitle) {
  static const NimUIDescriptionEntry kDescription[] = {
      {FourCharCode("chk1"), FourCharCode("tits"), reinterpret_cast<intptr_t>("Described")},
      {FourCharCode("chk1"), FourCharCode("righ"), 100},
      {0, 0, 0}};
  auto* box = NimUIPaneCheckBox::Create(mRoot, FourCharCode("chk1"), kDescription);
  EXPECT_EQ(u"Described", box->GetText());
  EXPECT_EQ(100, box->GetFrame().Width());
  // Entries are matched by the pane ID in their first field. The table has none for 'chk2', so
  // this box gets no title from it.
  auto* untitled = new NimUIPaneCheckBox(mRoot, FourCharCode("chk2"), kDescription);
  EXPECT_EQ(u"", untitled->GetText());
}

TEST_F(CheckBoxRadioTest, AClickOnARadioSelectsItBeforeTheUserChangeAndTheHit) {
  std::vector<NimUIPaneRadioButton*> group = MakeGroup(mRoot, 10);
  // Selected before the recorder listens, so this 'pval' stays out of the sequence checked below.
  group[0]->Select();
  BroadcastRecorder recorder({group[0], group[1], group[2]});
  ClickOn(group[1]);
  EXPECT_EQ((std::vector<int32_t>{0, 1, 0}), States(group));
  EXPECT_EQ(Codes({"pval", "pvlu", "phit", "pclc"}), recorder.Messages()) << recorder.Describe();
  // group[0] goes from 1 to 0 in the same click but sends no 'pval'; only the newly selected
  // button tells.
  EXPECT_EQ((std::vector<NimSys::Broadcaster*>{group[1]}), recorder.SendersOf(FourCharCode("pval")));
}

TEST_F(CheckBoxRadioTest, AGroupIsTheRadiosOfOneSuperPane) {
  auto* left = new NimUIPaneContaining(mRoot, NimUIRect{0, 0, 100, 100});
  auto* right = new NimUIPaneContaining(mRoot, NimUIRect{0, 100, 100, 200});
  std::vector<NimUIPaneRadioButton*> group = MakeGroup(left, 0);
  auto* other = new NimUIPaneRadioButton(right, 0, u"Other");
  // Selected first, so that the three selections in the left container would each have a chance to
  // switch it off if the group reached beyond one super pane.
  other->Select();
  group[0]->Select();
  group[1]->Select();

  BroadcastRecorder recorder({group[2], other});
  group[2]->Select();
  EXPECT_EQ((std::vector<int32_t>{0, 0, 1}), States(group));
  EXPECT_TRUE(other->IsSelected());
  // Unlike Check() on a box that is already on, selecting the selected button broadcasts 'pval'
  // again.
  group[2]->Select();
  EXPECT_EQ(Codes({"pval", "pval"}), recorder.Messages()) << "selecting the selected button still tells";
  EXPECT_EQ(3u, group[0]->GetGroup().size());
}

TEST_F(CheckBoxRadioTest, SeveralIndicesMarkTheirButtonsMixedAndOneSelects) {
  std::vector<NimUIPaneRadioButton*> group = MakeGroup(mRoot, 10);
  group[1]->Select();
  BroadcastRecorder recorder({group[0], group[1], group[2]});

  // Indices 0 and 2 become 2 and the button that was on becomes 0. The single 'pval' comes from
  // the button the call was made on, although that one is now off.
  group[1]->SetSelectedIndices({0, 2});
  EXPECT_EQ((std::vector<int32_t>{2, 0, 2}), States(group));
  for (NimUIPaneRadioButton* radio : group) EXPECT_FALSE(radio->IsSelected());
  EXPECT_EQ((std::vector<NimSys::Broadcaster*>{group[1]}), recorder.SendersOf(FourCharCode("pval")));

  recorder.Clear();
  group[0]->SetSelectedIndices({});
  EXPECT_EQ((std::vector<int32_t>{0, 0, 0}), States(group));
  group[0]->SetSelectedIndices({2});
  EXPECT_EQ((std::vector<int32_t>{0, 0, 1}), States(group));
  // The empty list is told by group[0], the button called. The list of one is told by group[2],
  // the button it selects, although the call went to group[0].
  EXPECT_EQ((std::vector<NimSys::Broadcaster*>{group[0], group[2]}), recorder.SendersOf(FourCharCode("pval")));

  recorder.Clear();
  // Indices outside 0 to 2 are ignored: the selection stays and no message goes out.
  group[0]->SelectIndex(5);
  group[0]->SelectIndex(-1);
  EXPECT_EQ((std::vector<int32_t>{0, 0, 1}), States(group));
  EXPECT_TRUE(recorder.Messages().empty());
}

TEST_F(CheckBoxRadioTest, TabStopsAtTheRadioThatIsOnOnly) {
  // Creation order and position from top to bottom agree: field, three radios from 30 to 100,
  // field.
  auto* first = new NimUIPaneDataEntry(mRoot, 0);
  first->SetFrame(NimUIRect{0, 10, 20, 100});
  std::vector<NimUIPaneRadioButton*> group = MakeGroup(mRoot, 30);
  auto* last = new NimUIPaneDataEntry(mRoot, 0);
  last->SetFrame(NimUIRect{120, 10, 140, 100});

  first->TakeFocus();
  mWindow->MoveFocus(true);
  EXPECT_EQ(last, mApplication->GetTargetPane()) << "no radio is on: the group is no stop";

  group[1]->Select();
  first->TakeFocus();
  mWindow->MoveFocus(true);
  EXPECT_EQ(group[1], mApplication->GetTargetPane());
  // From the radio that is on, the focus goes straight to the last field and passes over group[2].
  mWindow->MoveFocus(true);
  EXPECT_EQ(last, mApplication->GetTargetPane());
}
}  // namespace
