/*
 * Checks how a custom pane turns mouse input into hits and which best size it reports. Mouse
 * converts a point of the pane to screen coordinates and hands it to the window, so presses and
 * releases take the window's dispatch path; mRecorder, attached in SetUp, counts the 'phit'
 * messages that result.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "gui/control/NimUIPaneCustom.h"
#include "gui/control/tests/ControlTestWindow.h"
#include "gui/testing/BroadcastRecorder.h"
#include "gui/testing/NimUIClickDriver.h"

using NimSys::FourCharCode;

namespace {
// Counts its Draw calls instead of painting.
class Swatch : public NimUIPaneCustom {
 public:
  using NimUIPaneCustom::NimUIPaneCustom;
  void Draw(const NimUIRect&) override { ++draws; }
  int32_t draws = 0;
};

class CustomPaneTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    mSwatch = new Swatch(mRoot, 0);
    mSwatch->SetFrame(NimUIRect{20, 20, 60, 80});
    mRecorder.Listen(mSwatch);
  }
  // Takes the point as vertical, then horizontal, in the pane's coordinates. Press and release
  // have separate entry points in the window.
  void Mouse(bool press, double localV, double localH) {
    int32_t v = 0;
    int32_t h = 0;
    NimUIClickDriver::LocalToScreen(mSwatch, localV, localH, &v, &h);
    NimUIMouseRecord record;
    record.pressed = press ? 1 : 0;
    record.v = v;
    record.h = h;
    if (press) {
      mWindow->DispatchMouseButton(record);
    } else {
      mWindow->DispatchMouseUp(record);
    }
  }
  Swatch* mSwatch = nullptr;
  BroadcastRecorder mRecorder;
};

TEST_F(CustomPaneTest, APressAndAReleaseInsideMakeOneHit) {
  EXPECT_EQ(FourCharCode("pane"), mSwatch->GetPaneKind());
  Mouse(true, 10, 10);
  EXPECT_TRUE(mSwatch->IsPressed());
  // The pane is 40 high and 60 wide, so this release lies exactly on its bottom right corner,
  // which still counts as inside.
  Mouse(false, 40, 60);
  EXPECT_FALSE(mSwatch->IsPressed());
  EXPECT_EQ(1, mRecorder.Count(FourCharCode("phit")));
}

TEST_F(CustomPaneTest, AReleaseOutsideOrADisabledPaneMakesNoHit) {
  Mouse(true, 10, 10);
  // A horizontal 100 is beyond the width of 60; the press ends without a hit.
  Mouse(false, 10, 100);
  EXPECT_FALSE(mSwatch->IsPressed());
  mSwatch->Disable();
  Mouse(true, 10, 10);
  Mouse(false, 10, 10);
  EXPECT_EQ(0, mRecorder.Count(FourCharCode("phit")));
}

TEST_F(CustomPaneTest, TheBestRectIsTheOneSet) {
  int32_t w = 0;
  int32_t h = 0;
  // With no best rect set the size is 1 by 1.
  mSwatch->GetPlatformBestSize(&w, &h);
  EXPECT_EQ(1, w);
  EXPECT_EQ(1, h);
  // The rect is 32 high and 48 wide, while the size comes back width first: 48, then 32.
  mSwatch->SetBestRect(NimUIRect{0, 0, 32, 48});
  mSwatch->GetPlatformBestSize(&w, &h);
  EXPECT_EQ(48, w);
  EXPECT_EQ(32, h);
  mSwatch->Draw(NimUIRect{0, 0, 40, 60});
  EXPECT_EQ(1, mSwatch->draws);
}
}  // namespace
