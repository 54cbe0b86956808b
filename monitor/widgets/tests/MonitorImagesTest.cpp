// Every image the monitor's windows ask for, read from the folder the monitor hands the framework
// as its resources, in every state its panes show.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gui/drawing/NimUIDrawingImage.h"
#include "gui/image/NimUIPaneImageMenuButton.h"
#include "gui/image/NimUIPaneImagePushButton.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/resource/NimUIResourceManager.h"
#include "gui/testing/NimUITestFixture.h"
#include "sysframework/file/NoxFileSpec.h"
#include "sysframework/locale/Localization.h"
#include "sysframework/locale/LocalizationImp.h"

namespace {
int CountVisible(const NimUIDrawingImage* image) {
  int visible = 0;
  const int bytes = NimUIDrawingImage::BytesPerPixel(image->GetFormat());
  for (int32_t row = 0; row < image->GetHeight(); ++row) {
    const uint8_t* pixel = image->GetPixels() + row * image->GetRowBytes();
    for (int32_t column = 0; column < image->GetWidth(); ++column, pixel += bytes) visible += pixel[0] != 0 ? 1 : 0;
  }
  return visible;
}

enum Kind { kPicture, kSpacer, kPushButton, kMenuButton };

struct Case {
  const char* group;
  const char* name;
  Kind kind;
};

// Where the monitor asks: the main window (view tabs with their selected, unselected and hover
// images, spacers, the lock button and the special-events button with its flash), the views'
// tool rows and status column and the progress view's light; the hot folder editor and the
// import wizard; the preferences; the about box, the splash screen and the update check.
const Case kCases[] = {
    {"QXMW", "HotFolderS", kPicture},
    {"QXMW", "HotFolderU", kPicture},
    {"QXMW", "HotFolderO", kPicture},
    {"QXMW", "ProgressS", kPicture},
    {"QXMW", "ProgressU", kPicture},
    {"QXMW", "ProgressO", kPicture},
    {"QXMW", "LogS", kPicture},
    {"QXMW", "LogU", kPicture},
    {"QXMW", "LogO", kPicture},
    {"QXMW", "VoidSpace", kSpacer},
    {"QXMW", "5pxSpace", kSpacer},
    {"QXMW", "lock", kPushButton},
    {"QXMW", "unlock", kPushButton},
    {"QXMW", "viewSpecialLog", kMenuButton},
    {"QXMW", "viewSpecialLog_Flash", kMenuButton},
    {"QXMW", "new", kPushButton},
    {"QXMW", "edit", kPushButton},
    {"QXMW", "duplicate", kPushButton},
    {"QXMW", "delete", kPushButton},
    {"QXMW", "import", kPushButton},
    {"QXMW", "export", kPushButton},
    {"QXMW", "pause", kPushButton},
    {"QXMW", "play", kPushButton},
    {"QXMW", "stop", kPushButton},
    {"QXMW", "stats", kPushButton},
    {"QXMW", "exportJobs", kMenuButton},
    {"QXMW", "removeHistory", kPushButton},
    {"QXMW", "Statuslightgreen", kPicture},
    {"QXMW", "Statuslightred", kPicture},
    {"QXMW", "StatusOK", kPicture},
    {"QXMW", "StatusStop", kPicture},
    {"QXMW", "StatusError", kPicture},
    {"QXMW", "StatusErrorStop", kPicture},
    {"QXME", "OK", kPicture},
    {"QXME", "nOK", kPicture},
    {"QXME", "Warning", kPicture},
    {"QXME", "Browse", kPushButton},
    {"QXME", "BrowseAdv", kMenuButton},
    {"QXME", "Empty", kPushButton},
    {"QXME", "Up", kPushButton},
    {"QXME", "Down", kPushButton},
    {"QXME", "Add", kPushButton},
    {"QXME", "Remove", kPushButton},
    {"QXME", "noSub", kPicture},
    {"QXME", "sub", kPicture},
    {"QXME", "flatten", kPicture},
    {"QXMP", "nOK", kPicture},
    {"General", "AddItem", kPushButton},
    {"General", "RemoveItem", kPushButton},
    {"Picture", "About", kPicture},
    {"SplashScreen", "About", kPicture},
    {"AL", "Oke", kPicture},
};

class MonitorImagesTest : public NimUITestFixture {
 protected:
  void SetUp() override {
    NimUITestFixture::SetUp();
    NimUIResourceManager::Reset();
    NimSys::Localization::pushResourceFolder(NimSys::NoxFileSpec(QX_DESKTOP_RESOURCES_DIR "/"));
    mWindow = new NimUIWindow(0, 0);
  }
  void TearDown() override {
    NimSys::Localization::getImp()->popResourceFolder();
    NimUIResourceManager::Reset();
    NimUITestFixture::TearDown();
  }
  NimUIWindow* mWindow = nullptr;
};

TEST_F(MonitorImagesTest, EveryImageTheMonitorAsksForIsThereInEveryState) {
  for (const Case& c : kCases) {
    const std::string label = std::string(c.group) + "_" + c.name;
    NimUIDrawingImage* image = NimUIResourceManager::Get()->GetImage(c.name, c.group);
    ASSERT_NE(nullptr, image) << label << " is missing";
    EXPECT_GT(image->GetWidth(), 0) << label;
    EXPECT_GT(image->GetHeight(), 0) << label;
    EXPECT_EQ(c.kind == kSpacer, CountVisible(image) == 0) << label;
    if (c.kind != kPushButton && c.kind != kMenuButton) continue;
    NimUIPaneImageButton* button = c.kind == kPushButton
                                       ? static_cast<NimUIPaneImageButton*>(
                                             new NimUIPaneImagePushButton(mWindow->GetRootPane(), 0, c.name, c.group))
                                       : new NimUIPaneImageMenuButton(mWindow->GetRootPane(), 0, c.name, c.group);
    for (NimUIDrawingImage* state :
         {button->GetOffImage(), button->GetOverImage(), button->GetPressedImage(), button->GetDisabledImage()}) {
      ASSERT_NE(nullptr, state) << label;
      EXPECT_EQ(image->GetWidth(), state->GetWidth()) << label;
      EXPECT_GT(CountVisible(state), 0) << label;
    }
    // Under the pointer and pressed the button gains a field around its picture.
    EXPECT_GT(CountVisible(button->GetOverImage()), CountVisible(button->GetOffImage())) << label;
  }
}

// The three looks of a view tab differ: the chosen one is a card, the one under the pointer is
// tinted, the others show the picture alone.
TEST_F(MonitorImagesTest, ViewTabsShowWhichIsChosenAndWhichIsUnderThePointer) {
  for (const char* tab : {"HotFolder", "Progress", "Log"}) {
    const std::string name(tab);
    NimUIDrawingImage* selected = NimUIResourceManager::Get()->GetImage(name + "S", "QXMW");
    NimUIDrawingImage* hover = NimUIResourceManager::Get()->GetImage(name + "O", "QXMW");
    NimUIDrawingImage* normal = NimUIResourceManager::Get()->GetImage(name + "U", "QXMW");
    ASSERT_TRUE(selected != nullptr && hover != nullptr && normal != nullptr) << tab;
    EXPECT_EQ(32, selected->GetWidth()) << "the tab strip is 32 pixels wide";
    EXPECT_GT(CountVisible(selected), CountVisible(normal)) << tab;
    EXPECT_GT(CountVisible(hover), CountVisible(normal)) << tab;
    EXPECT_NE(0, std::memcmp(selected->GetPixels(), hover->GetPixels(), selected->GetSize())) << tab;
  }
}
}  // namespace
