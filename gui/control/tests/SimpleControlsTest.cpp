/*
 * Checks the small controls: buttons, labels, group boxes, dividers and hyperlinks. A control is
 * made under the test window's root, then changed through its own methods, clicked through the
 * window or sent a key. The result is read from the control, from its test imp or from a recorder
 * of its messages.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneDivider.h"
#include "gui/control/NimUIPaneHyperlink.h"
#include "gui/control/NimUIPaneLabel.h"
#include "gui/control/NimUIPaneLabelledGroup.h"
#include "gui/control/tests/ControlTestWindow.h"
#include "gui/testing/BroadcastRecorder.h"
#include "gui/testing/NimUIClickDriver.h"
#include "gui/testing/NimUITestButtonImps.h"
#include "gui/testing/NimUITestDecorationImps.h"

using NimSys::FourCharCode;

namespace {
class SimpleControlsTest : public ControlTest {
 protected:
  // Clicks just inside the pane's top left corner, by way of the window, so that finding the pane
  // under the mouse is tested too. The pane needs a frame that covers this point. A failed
  // ASSERT_EQ leaves this helper, but the calling test goes on.
  void ClickOn(NimUIPane* pane) {
    int32_t v = 0;
    int32_t h = 0;
    NimUIClickDriver::LocalToScreen(pane, 3, 3, &v, &h);
    ASSERT_EQ(pane, NimUIClickDriver::Click(mWindow, v, h));
  }
};

// Counts the layouts a group box is asked for.
class CountingGroup : public NimUIPaneLabelledGroup {
 public:
  using NimUIPaneLabelledGroup::NimUIPaneLabelledGroup;
  // Replaces the real layout and does not call it, so nothing is placed and the group serves for
  // counting only.
  void DoLayout() override { ++layouts; }
  int32_t layouts = 0;
};

TEST_F(SimpleControlsTest, TheWindowMarksItsDefaultAndCancelButtons) {
  auto* ok = new NimUIPaneButton(mRoot, FourCharCode("okay"), u"OK");
  auto* cancel = new NimUIPaneButton(mRoot, FourCharCode("cncl"), u"Cancel");
  EXPECT_EQ(FourCharCode("butt"), ok->GetPaneKind());
  auto* okImp = dynamic_cast<NimUITestButtonImp*>(ok->GetImp());
  auto* cancelImp = dynamic_cast<NimUITestButtonImp*>(cancel->GetImp());
  // Read before the buttons get their roles, as creating a button may already have invalidated it.
  const int32_t refreshes = okImp->GetInvalidateCount();

  // The window finds the buttons by their pane IDs, and the ID 0 below means no default button.
  mWindow->SetDefaultButton(FourCharCode("okay"));
  mWindow->SetCancelButton(FourCharCode("cncl"));
  EXPECT_TRUE(okImp->IsDefault());
  EXPECT_TRUE(cancelImp->IsCancel());
  EXPECT_GT(okImp->GetInvalidateCount(), refreshes);
  mWindow->SetDefaultButton(0);
  EXPECT_FALSE(okImp->IsDefault());

  int32_t w = 0;
  int32_t h = 0;
  ok->GetMinimumSize(&w, &h);
  EXPECT_EQ(5 * 7, w);
  EXPECT_EQ(30, h);
}

TEST_F(SimpleControlsTest, AButtonClickIsOneHitAndADisabledButtonTakesNone) {
  auto* button = new NimUIPaneButton(mRoot, 0, u"Go");
  button->SetFrame(NimUIRect{10, 10, 40, 80});
  BroadcastRecorder recorder({button});
  ClickOn(button);
  EXPECT_EQ(1, recorder.Count(FourCharCode("phit")));
  button->Disable();
  recorder.Clear();
  // The click still has to land on the disabled button, as ClickOn asserts. It just sends no
  // 'phit'.
  ClickOn(button);
  EXPECT_EQ(0, recorder.Count(FourCharCode("phit")));
}

TEST_F(SimpleControlsTest, ALabelIsOneLineAlignedRight) {
  static const NimUIDescriptionEntry kDescription[] = {
      {FourCharCode("lab1"), FourCharCode("titu"), reinterpret_cast<intptr_t>(u"Name:")}, {0, 0, 0}};
  auto* label = NimUIPaneLabel::Create(mRoot, FourCharCode("lab1"), kDescription);
  auto* plain = new NimUIPaneLabel(mRoot, 0, u"Folder:");
  // One label comes from a description and one from the constructor, and both must end up the
  // same. The element type is spelled out so that both pointers convert to it.
  for (NimUIPane* pane : std::initializer_list<NimUIPane*>{label, plain}) {
    auto* imp = dynamic_cast<NimUITestStaticTextImp*>(pane->GetImp());
    EXPECT_EQ(FourCharCode("labl"), pane->GetPaneKind());
    EXPECT_EQ(2, imp->GetAlignment());
    EXPECT_FALSE(imp->GetWordWrap());
  }
  EXPECT_EQ(u"Name:", label->GetText());
  EXPECT_EQ(u"Folder:", plain->GetText());
}

TEST_F(SimpleControlsTest, ANewGroupTitleLaysTheGroupOutAgain) {
  auto* group = new CountingGroup(mRoot, 0, u"");
  EXPECT_EQ(FourCharCode("lgrp"), group->GetPaneKind());
  NimUIRect insets;
  group->GetContentInsets(&insets);
  EXPECT_EQ(13, insets.top);
  // Taken after construction, so that layouts asked for while the group was being built do not
  // count.
  const int32_t before = group->layouts;
  group->SetText(u"Options");
  EXPECT_EQ(before + 1, group->layouts);
  group->GetContentInsets(&insets);
  // The title adds 10 to the top inset, 13 + 10 = 23, and leaves the sides at 3. This is why a new
  // title needs a new layout.
  EXPECT_EQ(23, insets.top);
  EXPECT_EQ(3, insets.left);
}

TEST_F(SimpleControlsTest, ADividerKeepsItsOrientation) {
  // The orientation is read from both the pane and its imp, to show that it was passed on.
  for (int32_t orientation : {NimUIPaneDivider::kVertical, NimUIPaneDivider::kHorizontal}) {
    auto* divider = new NimUIPaneDivider(mRoot, 0, orientation);
    EXPECT_EQ(FourCharCode("divi"), divider->GetPaneKind());
    EXPECT_EQ(orientation, divider->GetOrientation());
    EXPECT_EQ(orientation, dynamic_cast<NimUITestDividerImp*>(divider->GetImp())->GetOrientation());
    int32_t w = 0;
    int32_t h = 0;
    divider->GetMinimumSize(&w, &h);
    // The minimum is 2 in both directions whatever the orientation, so the layout has to supply
    // the length.
    EXPECT_EQ(2, w);
    EXPECT_EQ(2, h);
  }
}

TEST_F(SimpleControlsTest, AHyperlinkOpensItsTargetAndIsBlueUnlessColoured) {
  auto* link = new NimUIPaneHyperlink(mRoot, 0, u"Support", u"https://example.invalid/help");
  link->SetFrame(NimUIRect{10, 10, 30, 100});
  auto* imp = dynamic_cast<NimUITestHyperlinkImp*>(link->GetImp());
  EXPECT_EQ(FourCharCode("hype"), link->GetPaneKind());
  EXPECT_EQ(10, link->GetCursorID());
  EXPECT_EQ(u"Support", link->GetText());
  EXPECT_EQ(u"https://example.invalid/help", imp->GetTarget());

  int32_t red = -1;
  int32_t green = -1;
  int32_t blue = -1;
  // The colour parts come back on a scale from 0 to 255, and a link without a colour of its own is
  // drawn as 0, 0, 192.
  imp->GetDrawnColor(&red, &green, &blue);
  EXPECT_EQ(0, red);
  EXPECT_EQ(0, green);
  EXPECT_EQ(192, blue);

  ClickOn(link);
  EXPECT_EQ(1, imp->GetOpenCount());
  EXPECT_EQ(u"https://example.invalid/help", imp->GetLastOpened());

  const NimUIThemeColor own(1.0f, 0.0f, 0.0f);
  link->SetLinkColor(&own);
  // A new colour asks for one redraw, without which the old one would stay on the screen. Its red
  // of 1.0 then reads as 255.
  EXPECT_EQ(1, imp->GetRedrawCount());
  imp->GetDrawnColor(&red, &green, &blue);
  EXPECT_EQ(255, red);
  EXPECT_EQ(0, blue);
}

// Tab reaches a link, and the keys that press a button open it; with Ctrl or Alt they are another
// command's, and a disabled link is no stop and opens nothing.
TEST_F(SimpleControlsTest, EnterAndSpaceOpenALinkThatTabReaches) {
  auto* link = new NimUIPaneHyperlink(mRoot, 0, u"Support", u"https://example.invalid/help");
  link->SetFrame(NimUIRect{10, 10, 30, 100});
  link->Show();
  auto* imp = dynamic_cast<NimUITestHyperlinkImp*>(link->GetImp());
  ASSERT_NE(nullptr, imp);
  EXPECT_TRUE(NimUIWindow::IsTabStop(link));
  // Shift does not stop a key from opening the link, while Control and Alt do. For the rows that
  // do not open it, HandleKey must also return false, so that the key can go elsewhere.
  const struct {
    uint32_t key;
    uint32_t modifiers;
    bool opens;
  } cases[] = {
      {kNimUIKeyReturn, 0, true},
      {kNimUIKeySpace, 0, true},
      {kNimUIKeyKeypadEnter, kNimUIModifierShift, true},
      {kNimUIKeyReturn, kNimUIModifierControl, false},
      {kNimUIKeySpace, kNimUIModifierAlt, false},
      {'A', 0, false},
  };
  for (const auto& c : cases) {
    // The count goes on rising from row to row, so it is compared with its value just before the
    // key.
    const int32_t before = imp->GetOpenCount();
    EXPECT_EQ(c.opens, link->HandleKey(NimUIKeyRecord{c.key, c.modifiers})) << c.key << " " << c.modifiers;
    EXPECT_EQ(before + (c.opens ? 1 : 0), imp->GetOpenCount()) << c.key << " " << c.modifiers;
  }
  link->Disable();
  EXPECT_FALSE(NimUIWindow::IsTabStop(link));
  EXPECT_FALSE(link->HandleKey(NimUIKeyRecord{kNimUIKeyReturn}));
  // Three rows of the table opened the link, and Return on the disabled link adds nothing to them.
  EXPECT_EQ(3, imp->GetOpenCount());
}
}  // namespace
