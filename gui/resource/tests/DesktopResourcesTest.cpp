// The images and the text table the build makes for the framework, read from the folder the
// monitor hands the framework as its resources.
#include <gtest/gtest.h>

#include <string>

#include "gui/drawing/NimUIDrawingImage.h"
#include "gui/image/NimUIPaneImageMenuButton.h"
#include "gui/image/NimUIPaneImagePushButton.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/resource/NimUIResourceManager.h"
#include "gui/testing/NimUITestFixture.h"
#include "gui/text/NimUIFrameworkTexts.h"
#include "sysframework/core/NimSysConvert.h"
#include "sysframework/file/NoxFileSpec.h"
#include "sysframework/locale/Localization.h"
#include "sysframework/locale/LocalizationImp.h"

namespace {
// Pixels that are not fully transparent.
int CountVisible(const NimUIDrawingImage* image) {
  int visible = 0;
  const int bytes = NimUIDrawingImage::BytesPerPixel(image->GetFormat());
  for (int32_t row = 0; row < image->GetHeight(); ++row) {
    const uint8_t* pixel = image->GetPixels() + row * image->GetRowBytes();
    for (int32_t column = 0; column < image->GetWidth(); ++column, pixel += bytes) visible += pixel[0] != 0 ? 1 : 0;
  }
  return visible;
}

class DesktopResourcesTest : public NimUITestFixture {
 protected:
  void SetUp() override {
    NimUITestFixture::SetUp();
    NimUIResourceManager::Reset();
    NimSys::Localization::pushResourceFolder(NimSys::NoxFileSpec(QX_DESKTOP_RESOURCES_DIR "/"));
  }
  void TearDown() override {
    NimSys::Localization::getImp()->popResourceFolder();
    NimUIResourceManager::Reset();
    NimUITestFixture::TearDown();
  }
  NimUIWindow* Window() { return mWindow != nullptr ? mWindow : (mWindow = new NimUIWindow(0, 0)); }
  NimUIWindow* mWindow = nullptr;
};

TEST_F(DesktopResourcesTest, EveryFrameworkTextHasItsText) {
  for (const std::string& key : NimUIFrameworkTexts::AllKeys()) {
    const std::u16string text = NimSys::Localization::getLocalizedString(key, NimUIFrameworkTexts::kTable);
    EXPECT_FALSE(text.empty()) << key;
    EXPECT_NE(NimSys::MakeWString(key.c_str()), text) << key << " has no text";
  }
  EXPECT_EQ(u"Cut", NimUIFrameworkTexts::Get(NimUIFrameworkTexts::kClipboardCut));
  EXPECT_EQ(u"\u00B0", NimSys::Localization::getLocalizedString("unit/supp/DEGREE", NimUIFrameworkTexts::kTable));
}

TEST_F(DesktopResourcesTest, EveryFrameworkImageIsDrawn) {
  struct Case {
    const char* name;
    bool blank;  // A background that leaves a button as it is.
  };
  const Case cases[] = {{"Closed", false},         {"Disclosed", false},         {"CancelSearch", false},
                        {"Do_Search", false},      {"DividerKnob", false},       {"BackgroundOff", true},
                        {"BackgroundOver", false}, {"BackgroundPressed", false}, {"ForegroundMenuButton", false}};
  for (const Case& c : cases) {
    NimUIDrawingImage* image = NimUIResourceManager::Get()->GetImage(c.name, "NimUI");
    ASSERT_NE(nullptr, image) << c.name;
    EXPECT_GT(image->GetWidth(), 0) << c.name;
    EXPECT_GT(image->GetHeight(), 0) << c.name;
    EXPECT_EQ(c.blank, CountVisible(image) == 0) << c.name;
  }
  // The application's icon in every size the desktop is given.
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    NimUIDrawingImage* icon = NimUIResourceManager::Get()->GetImage("ApplicationIcon" + std::to_string(size), "");
    ASSERT_NE(nullptr, icon) << size;
    EXPECT_EQ(size, icon->GetWidth());
    EXPECT_GT(CountVisible(icon), size * size / 2);
  }
}

// A button made of one picture gets every state from the framework's backgrounds: at rest it is the
// picture, under the pointer and pressed it gains a tinted field, disabled it is fainter.
TEST_F(DesktopResourcesTest, ImageButtonsGetEveryStateFromTheFrameworksBackgrounds) {
  auto* push = new NimUIPaneImagePushButton(Window()->GetRootPane(), 0, "Up", "QXME");
  auto* menu = new NimUIPaneImageMenuButton(Window()->GetRootPane(), 0, "BrowseAdv", "QXME");
  for (NimUIPaneImageButton* button :
       {static_cast<NimUIPaneImageButton*>(push), static_cast<NimUIPaneImageButton*>(menu)}) {
    NimUIDrawingImage* off = button->GetOffImage();
    ASSERT_NE(nullptr, off);
    const int atRest = CountVisible(off);
    EXPECT_GT(atRest, 0);
    for (NimUIDrawingImage* state : {button->GetOverImage(), button->GetPressedImage(), button->GetDisabledImage()}) {
      ASSERT_NE(nullptr, state);
      EXPECT_EQ(off->GetWidth(), state->GetWidth());
      EXPECT_EQ(off->GetHeight(), state->GetHeight());
    }
    EXPECT_GT(CountVisible(button->GetOverImage()), atRest);
    EXPECT_GT(CountVisible(button->GetPressedImage()), atRest);
  }
  // The menu button carries the framework's indicator at the bottom right.
  EXPECT_GT(CountVisible(menu->GetOffImage()),
            CountVisible(NimUIResourceManager::Get()->GetImage("BrowseAdv", "QXME")));
}
}  // namespace
