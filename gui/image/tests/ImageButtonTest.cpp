/*
 * Checks push and menu buttons in a shown window: how their state images are composed and shared,
 * what they draw and measure without images, and which messages a mouse press, a key or a held
 * press sends. SetUp stores the base image and three backgrounds before a test makes its button,
 * because the constructor loads the images by name. Press, Track and Release then feed mouse
 * records to the window and the application, while BroadcastRecorder and MenuFiller note what
 * comes out. Hold times are played by advancing NimUITestClock, and a menu choice is scripted
 * before the menu opens.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "gui/drawing/NimUIDrawingImage.h"
#include "gui/image/NimUIClickAndHoldTimer.h"
#include "gui/image/NimUIPaneImageMenuButton.h"
#include "gui/image/NimUIPaneImagePushButton.h"
#include "gui/menu/NimUIMenuItem.h"
#include "gui/menu/NimUIPopupMenu.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/resource/NimUIImageCache.h"
#include "gui/resource/NimUIResourceManager.h"
#include "gui/testing/BroadcastRecorder.h"
#include "gui/testing/NimUITestDrawingImps.h"
#include "gui/testing/NimUITestFixture.h"
#include "gui/testing/NimUITestImageImps.h"
#include "gui/testing/NimUITestMenuImps.h"
#include "gui/testing/NimUITestRepeaterImps.h"
#include "sysframework/broadcast/BroadcastParameter.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
using Pixel = std::vector<uint8_t>;

// Repeats one A, R, G, B pixel over the whole image, so 20 x 10 gives 800 bytes. The image comes
// back as a raw pointer that nothing here deletes; the tests hand it on to StoreImage.
NimUIDrawingImage* Filled(int32_t width, int32_t height, const Pixel& argb) {
  std::vector<uint8_t> bytes;
  for (int32_t at = 0; at < width * height; ++at) bytes.insert(bytes.end(), argb.begin(), argb.end());
  auto* image = new NimUIDrawingImage();
  image->SetPixels(bytes.data(), bytes.size(), NimUIDrawingImage::kFormatARGB, width, height);
  return image;
}

// Steps down by the image's own row bytes instead of width x 4, so rows with padding are read
// correctly too. Nothing checks x and y: they have to lie inside the image.
Pixel PixelOf(const NimUIDrawingImage* image, int32_t x, int32_t y) {
  const uint8_t* at = image->GetPixels() + static_cast<size_t>(y) * image->GetRowBytes() + x * 4;
  return Pixel(at, at + 4);
}

// The item is attached through its constructor's menu argument, so the pointer is needed here just
// long enough to set the command that the tests later script and expect.
void AddClear(NimUIMenu* menu) { (new NimUIMenuItem(u"Clear", menu))->SetCommand(FourCharCode("cler")); }

// Fills the menu a menu button asks for.
class MenuFiller : public NimSys::Listener {
 public:
  bool ListenToMessage(NimSys::Broadcaster*, uint32_t message, NimSys::BroadcastParameter* parameter) override {
    // 'pops' carries the menu about to open. The request is counted before the cast, so it counts
    // even when the parameter is of another type or fill is off.
    if (message == FourCharCode("pops")) {
      ++asked;
      auto* menu = dynamic_cast<NimSys::BroadcastSingleParameter<NimUIPopupMenu*>*>(parameter);
      if (menu != nullptr && fill) AddClear(menu->GetValue());
    }
    // 'pope' carries the chosen command as a plain uint32_t; a parameter of another type fails the
    // cast and leaves the last choice in place.
    if (message == FourCharCode("pope")) {
      auto* command = dynamic_cast<NimSys::BroadcastSingleParameter<uint32_t>*>(parameter);
      if (command != nullptr) chosen = command->GetValue();
    }
    return true;
  }
  int32_t asked = 0;
  // While false the menu stays as empty as it came, which lets a test see what a button does when
  // nobody fills it.
  bool fill = false;
  uint32_t chosen = 0;
};

// Buttons in a shown window whose content lies at (100, 50) on the screen; the button's images
// are 20 x 10.
class ImageButtonTest : public NimUITestFixture {
 protected:
  void SetUp() override {
    NimUITestFixture::SetUp();
    // The entries give a content area 300 wide and 200 high, and the all-zero entry ends the list.
    // The 100 and 50 come back as the offsets in Press, Release and Track, so these have to change
    // together.
    const NimUIDescriptionEntry description[] = {{0, FourCharCode("left"), 100},
                                                 {0, FourCharCode("righ"), 400},
                                                 {0, FourCharCode("top "), 50},
                                                 {0, FourCharCode("bott"), 250},
                                                 {0, 0, 0}};
    mWindow = new NimUIWindow(0, FourCharCode("butn"), nullptr, description);
    mWindow->Show();
    mWindow->Select();
    NimUIResourceManager* resources = NimUIResourceManager::Get();
    // Half-transparent on purpose: with an opaque base image the three backgrounds would not show
    // through, and the composed states would look the same.
    resources->StoreImage(Filled(20, 10, {128, 200, 0, 0}), "Tool", "Bar");
    // The backgrounds are smaller than the base image, so a composed image of 20 x 10 also shows
    // that the background was stretched to it. Each has a colour of its own, which tells the
    // states apart in a pixel.
    resources->StoreImage(Filled(5, 5, {255, 0, 0, 0}), "BackgroundOff", "NimUI");
    resources->StoreImage(Filled(5, 5, {255, 0, 100, 0}), "BackgroundOver", "NimUI");
    resources->StoreImage(Filled(5, 5, {255, 0, 0, 100}), "BackgroundPressed", "NimUI");
  }

  // The rectangle is top, left, bottom, right: rows 10 to 20 and columns 10 to 30, just the size
  // of the base image. The point (15, 15) that the tests press lies inside it and (100, 100)
  // outside. Each call uses the same frame, so two buttons of one test lie on top of each other.
  template <class Button>
  Button* Make(const std::string& name = "Tool") {
    auto* button = new Button(mWindow->GetRootPane(), 0, name, "Bar");
    button->SetFrame(NimUIRect{10, 10, 20, 30});
    return button;
  }

  // Mouse actions at a point of the content area.
  void Press(int32_t v, int32_t h) {
    NimUIMouseRecord press;
    press.pressed = 1;
    press.v = 50 + v;
    press.h = 100 + h;
    // A press has two parts: the window gets the mouse button first, then the pane under the point
    // gets the click. With no pane there, the second part is left out.
    mWindow->DispatchMouseButton(press);
    NimUIPane* pane = mWindow->GetRootPane()->FindSubPaneAt(NimUIPoint{static_cast<double>(v), static_cast<double>(h)});
    if (pane == nullptr) return;
    NimUIClickRecord click;
    const NimUIPoint local = pane->RootToLocal(NimUIPoint{press.v, press.h});
    click.v = local.v;
    click.h = local.h;
    pane->DispatchClickAction(click);
  }
  // The release goes to the window and not to a pane looked up at the point, so a test can let go
  // outside the button it pressed.
  void Release(int32_t v, int32_t h) {
    NimUIMouseRecord release;
    release.v = 50 + v;
    release.h = 100 + h;
    mWindow->DispatchMouseUp(release);
  }
  // The held flag chooses both the record's button state and the application's entry point; the
  // two have to agree, since a drag and a plain move are tracked by different calls.
  void Track(int32_t v, int32_t h, bool held) {
    NimUIMouseRecord move;
    move.pressed = held ? 1 : 0;
    move.v = 50 + v;
    move.h = 100 + h;
    if (held) {
      mApplication->TrackMouseButtonDown(move);
    } else {
      mApplication->TrackMouse(move);
    }
  }

  NimUIWindow* mWindow = nullptr;
};

// The first button composes its states from "Tool" and the backgrounds; the second must get the
// very same image objects, which is why pointers and not pixels are compared at the end.
TEST_F(ImageButtonTest, StateImagesAreComposedOnceAndSharedByButtonsOfTheSameName) {
  auto* button = Make<NimUIPaneImagePushButton>();
  EXPECT_EQ(FourCharCode("impb"), button->GetPaneKind());
  NimUIDrawingImage* off = button->GetOffImage();
  ASSERT_NE(nullptr, off);
  ASSERT_NE(nullptr, button->GetOverImage());
  ASSERT_NE(nullptr, button->GetPressedImage());
  EXPECT_EQ(20, off->GetWidth());
  EXPECT_EQ(10, off->GetHeight());
  // Alpha 128, red 200 over opaque black: 255 and 100.
  EXPECT_EQ((Pixel{255, 100, 0, 0}), PixelOf(off, 7, 4));
  // The backgrounds' green and blue 100 under alpha 128: (100 x 127) / 255.
  EXPECT_EQ((Pixel{255, 100, 49, 0}), PixelOf(button->GetOverImage(), 0, 0));
  EXPECT_EQ((Pixel{255, 100, 0, 49}), PixelOf(button->GetPressedImage(), 19, 9));
  // The off image's pixel with its alpha halved, 255 / 2 = 127, and its colour left alone.
  EXPECT_EQ((Pixel{127, 100, 0, 0}), PixelOf(button->GetDisabledImage(), 3, 3));
  int32_t width = 0;
  int32_t height = 0;
  button->GetMinimumSize(&width, &height);
  EXPECT_EQ(20, width);
  EXPECT_EQ(10, height);

  NimUIImageCache* cache = NimUIResourceManager::Get()->GetCache();
  EXPECT_TRUE(cache->IsCached("Tool_Off", "Bar"));
  auto* second = Make<NimUIPaneImagePushButton>();
  EXPECT_EQ(off, second->GetOffImage());
  EXPECT_EQ(button->GetOverImage(), second->GetOverImage());
  EXPECT_EQ(button->GetDisabledImage(), second->GetDisabledImage());
}

// Two lookups are covered: a stored "Tool_Over" is used as it is, without a background under it,
// and without any backgrounds the over and pressed states stay null.
TEST_F(ImageButtonTest, AGroupsOwnStateImagesWinAndMissingBackgroundsLeaveStatesEmpty) {
  NimUIResourceManager* resources = NimUIResourceManager::Get();
  NimUIDrawingImage* ownOver = Filled(20, 10, {255, 1, 1, 1});
  resources->StoreImage(ownOver, "Tool_Over", "Bar");
  resources->StoreImage(Filled(20, 10, {255, 2, 2, 2}), "Plain", "Bar");
  auto* button = Make<NimUIPaneImagePushButton>();
  EXPECT_EQ(ownOver, button->GetOverImage());

  // From here on the backgrounds of SetUp are no longer found, so the base image has to be stored
  // again before the next button is made.
  NimUIResourceManager::Reset();
  NimUIDrawingImage* plain = Filled(20, 10, {255, 2, 2, 2});
  NimUIResourceManager::Get()->StoreImage(plain, "Plain", "Bar");
  auto* bare = Make<NimUIPaneImagePushButton>("Plain");
  // With no "BackgroundOff" to lay it on, the base image itself serves as the off image. The
  // disabled image needs no background and is still made from it: alpha 255 becomes 127.
  EXPECT_EQ(plain, bare->GetOffImage());
  EXPECT_EQ(nullptr, bare->GetOverImage());
  EXPECT_EQ(nullptr, bare->GetPressedImage());
  EXPECT_EQ((Pixel{127, 2, 2, 2}), PixelOf(bare->GetDisabledImage(), 0, 0));

  // No base image: nothing changes, and the button draws a frame with its title in it.
  auto* missing = Make<NimUIPaneImagePushButton>("Nothing");
  EXPECT_EQ(nullptr, missing->GetOffImage());
  // Clearing the log first makes sure that the lines found below come from this one Draw.
  NimUITestDrawingImp::ClearLog();
  missing->Draw(NimUIRect{0, 0, 10, 20});
  const std::vector<std::string>& log = NimUITestDrawingImp::GetLog();
  // rfind with position 0 matches a prefix, so the test holds for whatever coordinates follow the
  // word.
  EXPECT_NE(log.end(), std::find_if(log.begin(), log.end(), [](const std::string& line) {
              return line.rfind("StrokeRect", 0) == 0;
            }));
  EXPECT_NE(log.end(), std::find_if(log.begin(), log.end(), [](const std::string& line) {
              return line.rfind("DrawTextInRect Nothing", 0) == 0;
            }));
}

// Goes through what a button offers when its name finds no image: a title made from the name with
// a capital first letter, a size taken from that title, a tooltip, and the keyboard.
TEST_F(ImageButtonTest, AButtonWithoutImagesIsAUsableButtonNamedByItsTitle) {
  auto* missing = Make<NimUIPaneImagePushButton>("unlock");
  auto* imp = dynamic_cast<NimUITestImageButtonImp*>(missing->GetImp());
  ASSERT_NE(nullptr, imp);
  EXPECT_EQ(u"Unlock", missing->GetTitle());
  EXPECT_EQ(u"Unlock", imp->GetTitle());
  EXPECT_EQ(u"Unlock", missing->GetToolTipText());
  EXPECT_EQ(nullptr, missing->GetStateImage());
  // The room of its title on a button face; never less than a standard button.
  int32_t width = 0;
  int32_t height = 0;
  missing->CalcMinimumSize(&width, &height);
  // "Unlock" has six letters, each of the test imp's character width, plus 12 for the face around
  // them. The single "X" below needs less than the standard width and is raised to it.
  EXPECT_EQ(6 * NimUITestPaneImp::kCharWidth + 12, width);
  EXPECT_EQ(NimUIPaneImageButton::kStandardSize, height);
  Make<NimUIPaneImagePushButton>("X")->CalcMinimumSize(&width, &height);
  EXPECT_EQ(NimUIPaneImageButton::kStandardSize, width);
  // With images it is their size, also when they were loaded without SetImages.
  auto* tool = Make<NimUIPaneImagePushButton>("");
  tool->LoadImages("Tool", "Bar");
  tool->CalcMinimumSize(&width, &height);
  EXPECT_EQ(20, width);
  EXPECT_EQ(10, height);
  EXPECT_EQ(u"Tool", tool->GetToolTipText());

  // Its own text is its title; a tooltip the program gave stays.
  missing->SetToolTipText(u"Lock the settings");
  missing->SetText(u"Lock");
  EXPECT_EQ(u"Lock", imp->GetTitle());
  EXPECT_EQ(u"Lock the settings", missing->GetToolTipText());

  // The keys of a focused button hit it: Space and Enter, not with Control.
  BroadcastRecorder recorder({missing});
  NimUIKeyRecord key;
  for (uint32_t code : {kNimUIKeySpace, kNimUIKeyReturn, kNimUIKeyKeypadEnter}) {
    key.keyCode = code;
    EXPECT_TRUE(missing->HandleKey(key)) << code;
  }
  // The result of Control with Space is not looked at; what counts is that the number of 'pvlu'
  // stays at 3, one for each of the keys in the loop.
  key.keyCode = kNimUIKeySpace;
  key.modifiers = kNimUIModifierControl;
  missing->HandleKey(key);
  const std::vector<uint32_t> messages = recorder.Messages();
  EXPECT_EQ(3, std::count(messages.begin(), messages.end(), FourCharCode("pvlu")));
  missing->Disable();
  // Control is taken off again, so that the refusal below can come from nothing but the disabled
  // state.
  key.modifiers = 0;
  EXPECT_FALSE(missing->HandleKey(key));
}

// Follows the pointer through two presses. The first leaves, returns, leaves again and is let go
// outside: no hit. The second is let go one point away from where it began, still on the button,
// and hits.
TEST_F(ImageButtonTest, APressMovedOutAndBackStaysPressedAndOnlyAReleaseOnTheButtonHits) {
  auto* button = Make<NimUIPaneImagePushButton>();
  BroadcastRecorder recorder{button};
  Track(15, 15, false);
  EXPECT_EQ(NimUIPaneImageButton::kOver, button->GetState());
  Press(15, 15);
  EXPECT_EQ(NimUIPaneImageButton::kPressed, button->GetState());
  Track(100, 100, true);
  // Outside the button a held press shows the normal image, yet tracking goes on: coming back
  // turns it to pressed without a new click.
  EXPECT_EQ(NimUIPaneImageButton::kNormal, button->GetState());
  Track(15, 15, true);
  EXPECT_EQ(NimUIPaneImageButton::kPressed, button->GetState());
  Track(100, 100, true);
  Release(100, 100);
  EXPECT_EQ(0, recorder.Count(FourCharCode("phit")));
  EXPECT_FALSE(button->IsTracking());

  Track(15, 15, false);
  Press(15, 15);
  Release(16, 16);
  // The whole story in order: enter, click, out, in and out again for the first press, whose
  // release adds nothing; then enter, click and the hit's 'pvlu' and 'phit' for the second.
  EXPECT_EQ("pmen pclc pmex pmen pmex pmen pclc pvlu phit", recorder.Describe());
  EXPECT_EQ(NimUIPaneImageButton::kOver, button->GetState());

  NimUITestDrawingImp::ClearLog();
  button->Disable();
  button->Draw(NimUIRect{0, 0, 10, 20});
  Press(15, 15);
  Release(15, 15);
  // Still the one hit from before: the press on the disabled button adds none.
  EXPECT_EQ(1, recorder.Count(FourCharCode("phit")));
  const std::vector<std::string>& log = NimUITestDrawingImp::GetLog();
  EXPECT_NE(log.end(), std::find(log.begin(), log.end(), "DrawImage 20x10"));
  // A disabled button still has to notice the pointer leaving, or it would come back in the over
  // state when enabled.
  Track(100, 100, false);
  EXPECT_EQ(NimUIPaneImageButton::kNormal, button->GetState());
}

TEST_F(ImageButtonTest, MenuButtonImagesCarryTheIndicatorInTheirCorner) {
  // Stored before the button is made, since the indicator is laid into the images while they are
  // loaded.
  NimUIResourceManager::Get()->StoreImage(Filled(3, 2, {255, 9, 9, 9}), "ForegroundMenuButton", "NimUI");
  auto* button = Make<NimUIPaneImageMenuButton>();
  EXPECT_EQ(FourCharCode("immb"), button->GetPaneKind());
  NimUIDrawingImage* off = button->GetOffImage();
  ASSERT_NE(nullptr, off);
  // The indicator's top-left lies at (10 - 2 - 2, 20 - 3 - 2).
  EXPECT_EQ((Pixel{255, 9, 9, 9}), PixelOf(off, 15, 6));
  EXPECT_EQ((Pixel{255, 9, 9, 9}), PixelOf(off, 17, 7));
  EXPECT_EQ((Pixel{255, 100, 0, 0}), PixelOf(off, 14, 6));
  EXPECT_EQ((Pixel{255, 100, 0, 0}), PixelOf(off, 18, 8));
  EXPECT_EQ((Pixel{255, 9, 9, 9}), PixelOf(button->GetPressedImage(), 15, 6));
  // Alpha 127 on the indicator's pixel too: the halving takes in the indicator and not just the
  // image under it.
  EXPECT_EQ((Pixel{127, 9, 9, 9}), PixelOf(button->GetDisabledImage(), 15, 6));
  EXPECT_TRUE(NimUIResourceManager::Get()->GetCache()->IsCached("Tool_MenuButton_DisabledOff", "Bar"));
  auto* second = Make<NimUIPaneImageMenuButton>();
  EXPECT_EQ(off, second->GetOffImage());
}

// Plays three presses against the hold delay of 0.3 seconds: one let go after 200 ms, one held
// until the menu opens and a command is chosen, and one held whose menu is dismissed.
TEST_F(ImageButtonTest, AShortPressIsAClickAndAHeldOneOpensTheMenu) {
  auto* button = Make<NimUIPaneImageMenuButton>();
  auto* menu = new NimUIPopupMenu();
  AddClear(menu);
  button->SetMenu(menu);
  BroadcastRecorder recorder{button};
  MenuFiller filler;
  button->AddListener(&filler);

  Press(15, 15);
  EXPECT_TRUE(button->IsHoldPending());
  NimUITestClock::Advance(200);
  Release(15, 15);
  // Goes well past the delay after the release, to show that the early release ended the wait
  // instead of leaving a menu to open later.
  NimUITestClock::Advance(500);
  EXPECT_EQ(0, NimUITestMenuImp::GetPopupCount());
  EXPECT_EQ(1, recorder.Count(FourCharCode("pvlu")));

  // The choice is scripted before the press because the menu opens and is answered inside the
  // clock's Advance. It serves one opening; the next one below finds no choice and counts as
  // dismissed.
  NimUITestMenuImp::ScriptChoice(FourCharCode("cler"));
  Press(15, 15);
  NimUITestClock::Advance(300);
  EXPECT_EQ(1, NimUITestMenuImp::GetPopupCount());
  // Below the button's bottom-left corner, in window coordinates.
  EXPECT_EQ(20, NimUITestMenuImp::GetLastPopupV());
  EXPECT_EQ(10, NimUITestMenuImp::GetLastPopupH());
  EXPECT_FALSE(button->IsHoldPending());
  EXPECT_EQ(FourCharCode("cler"), button->GetChosenCommand());
  EXPECT_EQ(FourCharCode("cler"), filler.chosen);
  // Choosing a command is a hit like a click, so the count goes from 1 to 2.
  EXPECT_EQ(2, recorder.Count(FourCharCode("pvlu")));
  // The user's own release comes after the menu: it makes no second hit.
  Release(15, 15);
  EXPECT_EQ(2, recorder.Count(FourCharCode("phit")));

  // Dismissed: no hit at all.
  recorder.Clear();
  Press(15, 15);
  NimUITestClock::Advance(300);
  Release(15, 15);
  EXPECT_EQ(2, NimUITestMenuImp::GetPopupCount());
  EXPECT_EQ(0, recorder.Count(FourCharCode("phit")));
  EXPECT_EQ(0, recorder.Count(FourCharCode("pope")));
  // The filler lives on this function's stack, so it is taken off before it goes out of scope.
  button->RemoveListener(&filler);
}

// With no menu of its own and opening on a click, the button asks through 'pops' each time. Left
// empty, the menu is not shown and the click is an ordinary hit; filled, it opens and the chosen
// command makes the hit.
TEST_F(ImageButtonTest, AButtonWithoutAMenuAsksItsListenersAtEveryOpening) {
  auto* button = Make<NimUIPaneImageMenuButton>();
  button->SetOpensOnClick(true);
  MenuFiller filler;
  button->AddListener(&filler);
  BroadcastRecorder recorder{button};
  Press(15, 15);
  Release(15, 15);
  EXPECT_EQ(1, filler.asked);
  EXPECT_EQ(0, NimUITestMenuImp::GetPopupCount());
  EXPECT_EQ(1, recorder.Count(FourCharCode("phit")));

  filler.fill = true;
  NimUITestMenuImp::ScriptChoice(FourCharCode("cler"));
  Press(15, 15);
  Release(15, 15);
  // Asked a second time: the outcome of the first opening is not kept.
  EXPECT_EQ(2, filler.asked);
  EXPECT_EQ(1, NimUITestMenuImp::GetPopupCount());
  EXPECT_EQ(FourCharCode("cler"), filler.chosen);
  EXPECT_EQ(2, recorder.Count(FourCharCode("phit")));
  button->RemoveListener(&filler);
}

// Deletes a button while its hold is still pending. The timer outlives it, so it has to drop its
// pointer; otherwise it would fire on a deleted button when the delay ends.
TEST_F(ImageButtonTest, TheHoldTimerForgetsAButtonThatGoes) {
  auto* button = Make<NimUIPaneImageMenuButton>();
  Press(15, 15);
  NimUIClickAndHoldTimer* timer = NimUIClickAndHoldTimer::Find();
  ASSERT_NE(nullptr, timer);
  EXPECT_TRUE(timer->IsRunning());
  EXPECT_EQ(button, timer->GetButton());
  delete button;
  EXPECT_EQ(nullptr, timer->GetButton());
  // 400 ms is past the delay of 0.3 seconds, so a timer that still knew the button would have
  // opened a menu by now.
  NimUITestClock::Advance(400);
  EXPECT_EQ(0, NimUITestMenuImp::GetPopupCount());
  EXPECT_DOUBLE_EQ(0.3, timer->GetDelay());
}
}  // namespace
