/*
 * Exercises small helpers for widgets: splitting a sentence around embedded panes, resizing list
 * models, building tree paths, copying text trees, converting strings and paths, and a row of
 * image tabs. The fixture supplies a window whose root pane takes the panes under test. Pictures
 * go into the shared resource manager, where the tabs find them by name and group, so they have to
 * be stored before the tabs are built.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/drawing/NimUIDrawingImage.h"
#include "gui/image/NimUIPaneImage.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/model/NimUIDefaultListModel.h"
#include "gui/model/NimUIPersistentStringModel.h"
#include "gui/model/NimUITreePath.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/resource/NimUIResourceManager.h"
#include "gui/testing/BroadcastRecorder.h"
#include "monitor/widgets/GauImageTabs.h"
#include "sysframework/file/NoxPath.h"
#include "monitor/widgets/GauLayoutHelpers.h"
#include "monitor/widgets/GauModelHelpers.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "monitor/widgets/GauWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"
#include "sysframework/file/NoxFileSpec.h"
#include "WidgetTestFixture.h"

using NimSys::FourCharCode;

namespace {
class WidgetHelpersTest : public WidgetTestFixture {
 protected:
  void SetUp() override {
    WidgetTestFixture::SetUp();
    mWindow = new GauWindow(0x0002, FourCharCode("help"));
  }
  void TearDown() override {
    WidgetTestFixture::TearDown();
    // The resource manager is shared by the whole process, so pictures stored by one test must not
    // stay behind for the next.
    NimUIResourceManager::Reset();
  }
  NimUIPane* Root() const { return mWindow->GetRootPane(); }

  // A picture of its own in the group "QXMW".
  static NimUIDrawingImage* Picture(const std::string& name) {
    // Each call makes a new object, so tests can tell equal-looking pictures apart by pointer. 16
    // bytes fill 2 x 2 pixels at four bytes each.
    auto* image = new NimUIDrawingImage();
    const std::vector<uint8_t> bytes(16, 255);
    image->SetPixels(bytes.data(), bytes.size(), NimUIDrawingImage::kFormatARGB, 2, 2);
    NimUIResourceManager::Get()->StoreImage(image, name, "QXMW");
    return image;
  }

  GauWindow* mWindow = nullptr;
};

std::string Utf8(const GString& text) {
  const GBuffer bytes = text.ToUTF8();
  return std::string(bytes.CStr(), static_cast<size_t>(bytes.Length()));
}

TEST_F(WidgetHelpersTest, SentencesSplitAtTheirPlaceholders) {
  NimUIPane* first = new NimUIPaneDataEntry(Root(), 0, false);
  NimUIPane* second = new NimUIPaneDataEntry(Root(), 0, false);
  struct Case {
    std::u16string text;
    std::vector<std::u16string> pieces;  // "#1" and "#2" stand for the panes
  };
  // The space next to a placeholder is dropped. A placeholder at the start leaves an empty first
  // piece, one at the end leaves nothing behind it. "%0" and a lone "%" stay text, and in "%%1"
  // the first sign is text while "%1" is the placeholder.
  const Case cases[] = {
      {u"Delete after %1 days", {u"Delete after", u"#1", u"days"}},
      {u"No placeholder", {u"No placeholder"}},
      {u"Keep %1", {u"Keep", u"#1"}},
      {u"%1 files", {u"", u"#1", u"files"}},
      {u"%2 of %1", {u"", u"#2", u"of", u"#1"}},
      {u"50%0 and %%1 x", {u"50%0 and %", u"#1", u"x"}},
      {u"ends with %", {u"ends with %"}},
  };
  for (const Case& c : cases) {
    // The list starts with a pane in it, and no expected result has room for that entry, so the
    // helper has to discard the old content.
    std::vector<NimUIPane*> out{first};
    GauSplitTextWithPanes(c.text, Root(), {first, second}, out);
    std::vector<std::u16string> pieces;
    for (NimUIPane* pane : out) {
      // The given panes are recognised by pointer; whatever else is in the list is a text pane
      // that the helper made.
      if (pane == first || pane == second) {
        pieces.push_back(pane == first ? u"#1" : u"#2");
        continue;
      }
      EXPECT_EQ(FourCharCode("ZZZZ"), pane->GetPaneID());
      std::u16string text;
      pane->GetTextInto(&text);
      pieces.push_back(text);
    }
    EXPECT_EQ(c.pieces, pieces) << std::string(c.text.begin(), c.text.end());
  }

  auto* box = new NimUIBoxLayout(0, 0, 4);
  GauLayoutSentence(u"Every %1 minutes", Root(), first, box);
  // "Every", the pane and "minutes" make three items.
  EXPECT_EQ(3, box->CountItems());
  delete box;
}

TEST_F(WidgetHelpersTest, ListModelsTakeTheRowCountAndTreePathsTheIndices) {
  NimUIDefaultListModel model;
  GauSetListModelSize(&model, 3);
  EXPECT_EQ(3, model.GetSize());
  // Row 2 gets a model of its own before the list shrinks to one row, so the shrinking also has to
  // cope with a row that was filled.
  model.SetElementAt(2, new NimUIPersistentStringModel(u"last"));
  GauSetListModelSize(&model, 1);
  EXPECT_EQ(1, model.GetSize());
  GauSetListModelSize(&model, 0);
  EXPECT_EQ(0, model.GetSize());

  // The path starts with an index in it to show that the helper replaces the content and does not
  // append to it.
  NimUITreePath path{9};
  GauMakeTreePath({2, 0, 1}, path);
  EXPECT_EQ((NimUITreePath{2, 0, 1}), path);
  GauMakeTreePath({}, path);
  EXPECT_TRUE(path.IsRoot());
}

TEST_F(WidgetHelpersTest, ATextTreeCopiesWithItsShapeAndLeafFlags) {
  GTreeNode<GString> root(GString::FromUTF8("Root"));
  auto* folders = new GTreeNode<GString>(GString::FromUTF8("Folders"), &root);
  new GTreeNode<GString>(GString::FromUTF8("Input"), folders);
  new GTreeNode<GString>(GString::FromUTF8("Colour"), &root);

  // The source tree is a local with its own nodes; the copy is built on the heap and belongs to
  // the caller, who deletes its root below.
  GTreeNode<GauTreeString>* copy = GauMakeTreeStringNodes(&root);
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(nullptr, copy->Parent());
  EXPECT_EQ("Root", Utf8(copy->Item().text));
  // The leaf flag follows from the children: "Root" and "Folders" have some and get false, "Input"
  // and "Colour" have none and get true.
  EXPECT_FALSE(copy->Item().leaf);
  ASSERT_EQ(2, copy->ChildCount());
  GTreeNode<GauTreeString>* first = copy->Child(0);
  EXPECT_EQ(copy, first->Parent());
  EXPECT_FALSE(first->Item().leaf);
  ASSERT_EQ(1, first->ChildCount());
  EXPECT_EQ("Input", Utf8(first->Child(0)->Item().text));
  EXPECT_TRUE(first->Child(0)->Item().leaf);
  EXPECT_EQ(first, first->Child(0)->Parent());
  EXPECT_EQ("Colour", Utf8(copy->Child(1)->Item().text));
  EXPECT_TRUE(copy->Child(1)->Item().leaf);
  delete copy;
}

TEST_F(WidgetHelpersTest, TextsAndPathsConvert) {
  // The emoji lies above U+FFFF and takes two UTF-16 units, so the round trip also covers
  // surrogate pairs.
  const std::u16string wide = u"Hei\u00DF \U0001F600";
  EXPECT_EQ(wide, GStringToWString(WStringToGString(wide)));
  EXPECT_EQ(u"plain", GStringToWString(GString::FromUTF8("plain")));
  NimSys::NoxFileSpec spec(mFolder.File("r\xC3\xA9sum\xC3\xA9.pdf").c_str());
  GPathName path;
  GauFileSpecToPath(spec, path);
  EXPECT_EQ(mFolder.File("r\xC3\xA9sum\xC3\xA9.pdf"), Utf8(path.GetInternalString()));

  // A path object takes ".." back and never climbs above its root.
  NimSys::NoxPath components(GStringToWString(GString::FromUTF8(mFolder.Path().c_str())));
  // "." adds nothing and ".." removes the first "Help", so the second "Help" and the file name are
  // what remains below the folder.
  for (const char16_t* step : {u"Help", u".", u"..", u"Help", u"Guide.pdf"}) components.Append(step);
  EXPECT_EQ(mFolder.File("Help/Guide.pdf"), Utf8(GauPathFromNoxPath(components).GetInternalString()));
  // In an absolute path a ".." at the root is dropped. In the relative path below, the leading
  // ".." has nothing to take back and stays.
  EXPECT_EQ(u"/etc", NimSys::NoxPath(u"/../../etc/.").GetText());
  EXPECT_EQ(u"../b", NimSys::NoxPath(u"../a/../b").GetText());
  EXPECT_TRUE(GauPathFromNoxPath(NimSys::NoxPath()).IsEmpty());
}

TEST_F(WidgetHelpersTest, ImageTabsShowSelectionAndHoverAndSelectOnAHit) {
  NimUIDrawingImage* selected[] = {Picture("HotFoldersOn"), Picture("JobsOn")};
  NimUIDrawingImage* normal[] = {Picture("HotFolders"), Picture("Jobs")};
  NimUIDrawingImage* hover[] = {Picture("HotFoldersHover"), Picture("JobsHover")};
  NimUIDrawingImage* filler = Picture("VoidSpace");
  auto* tabs = new GauImageTabs(Root(), 0, 1, "QXMW", {"HotFoldersOn", "JobsOn"}, {"HotFolders", "Jobs"},
                                {"HotFoldersHover", "JobsHover"}, "VoidSpace");
  ASSERT_EQ(2, tabs->CountTabs());
  // Two tabs and the filler, which comes last and so has index 2.
  EXPECT_EQ(3, tabs->CountSubPanes());
  EXPECT_EQ(filler, static_cast<NimUIPaneImage*>(tabs->GetSubPane(2))->GetImage());
  auto shown = [tabs](int32_t i) { return tabs->GetTab(i)->GetImage(); };
  EXPECT_EQ(selected[0], shown(0));
  EXPECT_EQ(normal[1], shown(1));
  tabs->SetToolTips({u"", u"Jobs"});
  EXPECT_EQ(u"", tabs->GetTab(0)->GetToolTipText());
  EXPECT_EQ(u"Jobs", tabs->GetTab(1)->GetToolTipText());
  // The name is the tab's text too, which names it for assistive technology.
  EXPECT_EQ(u"Jobs", tabs->GetTab(1)->GetText());

  BroadcastRecorder heard({tabs});
  // Tab 0 is selected from the start, so setting it again is no change and must not be broadcast.
  tabs->SetSelectedIndex(0);
  EXPECT_EQ(0, heard.Count(FourCharCode("pval")));

  tabs->GetTab(1)->DispatchMouseEnter(0, 0);
  EXPECT_EQ(hover[1], shown(1));
  tabs->GetTab(1)->DispatchMouseExit(0, 0);
  // Tab 0 is selected, and the selected picture takes precedence over the hover picture.
  tabs->GetTab(0)->DispatchMouseEnter(0, 0);
  EXPECT_EQ(normal[1], shown(1));
  EXPECT_EQ(selected[0], shown(0));
  tabs->GetTab(0)->DispatchMouseExit(0, 0);
  EXPECT_EQ(-1, tabs->GetHoverIndex());

  heard.Clear();
  tabs->GetTab(1)->DoHitAction(NimUIHitRecord{});
  EXPECT_EQ(1, tabs->GetSelectedIndex());
  // The hit came without a mouse-enter, yet it moves the hover to the tab as well.
  EXPECT_EQ(1, tabs->GetHoverIndex());
  EXPECT_EQ(selected[1], shown(1));
  EXPECT_EQ(normal[0], shown(0));
  const std::vector<NimSys::Broadcaster*> own{tabs};
  // Exactly one message of each kind, sent by the tabs pane itself and not by the image that was
  // hit.
  EXPECT_EQ(own, heard.SendersOf(FourCharCode("pval")));
  EXPECT_EQ(own, heard.SendersOf(FourCharCode("pvlu")));
  heard.Clear();
  tabs->GetTab(1)->DoHitAction(NimUIHitRecord{});
  EXPECT_EQ(0, heard.Count(FourCharCode("pval")));
  // A change made by code sends "pval" only; "pvlu" is sent just for the hit.
  tabs->SetSelectedIndex(0);
  EXPECT_EQ(1, heard.Count(FourCharCode("pval")));
  EXPECT_EQ(0, heard.Count(FourCharCode("pvlu")));
}
}  // namespace
