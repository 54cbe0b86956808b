/*
 * Checks the data a drag carries without running a drag. The file list and text cases write an
 * item to bytes, compare them, and read bytes back into another item. The map and parameter cases
 * use an item that counts its deletions, so a double or missing delete shows as a wrong number.
 * The pointer case sets and clears the drag manager's source by hand in place of a real drag.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gui/cursor/NimUIDragManager.h"
#include "gui/dragdrop/NimUIDragParameter.h"
#include "gui/dragdrop/NimUIDragStartParameter.h"
#include "gui/dragdrop/NimUIFileSpecMimeData.h"
#include "gui/dragdrop/NimUIMimeDataMap.h"
#include "gui/dragdrop/NimUIPointerMimeData.h"
#include "gui/dragdrop/NimUIStringMimeData.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/testing/NimUITestFixture.h"
#include "sysframework/core/NimSysFourCharCode.h"
#include "testing/TempFolder.h"

namespace {
std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }
std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The expected URL comes from NoxFileSpecURL itself, so the cases below test the list format
// rather than the escaping, apart from the one check for %20.
std::string UrlOf(const std::string& path) {
  NimSys::NoxFileSpecURL url;
  url.setFileSpec(NimSys::NoxFileSpec(path.c_str()));
  return url.getUrl();
}

std::vector<std::string> Urls(const NimUIFileSpecMimeData& data) {
  std::vector<std::string> urls;
  for (NimSys::NoxFileSpecURL url : data.GetFileSpecs()) urls.push_back(url.getUrl());
  return urls;
}

// An item that counts its deletions.
class CountedData : public NimUIMimeData {
 public:
  CountedData(const std::string& type, int* deleted) : NimUIMimeData(type), mDeleted(deleted) {}
  ~CountedData() override { ++*mDeleted; }
  std::vector<uint8_t> GetData() override { return {}; }
  void SetData(const std::vector<uint8_t>&) override {}

 private:
  // The counter belongs to the test and must outlive the item, whose destructor writes to it.
  int* mDeleted;
};
}  // namespace

TEST(FileSpecMimeData, FilesTravelAsUrlLinesAndComeBackInOrder) {
  TempFolder folder;
  const std::string b = UrlOf(folder.File("b job.pdf"));
  const std::string a = UrlOf(folder.File("a.pdf"));
  ASSERT_EQ("/b%20job.pdf", b.substr(b.rfind('/')));
  NimUIFileSpecMimeData out;
  out.AddFileSpec(NimSys::NoxFileSpec(folder.File("b job.pdf").c_str()));
  out.AddFileSpec(NimSys::NoxFileSpec(folder.File("a.pdf").c_str()));
  const std::vector<uint8_t> bytes = out.GetData();
  // Files keep the order in which they were added, b before a, and each URL ends with a line feed,
  // the last one included.
  EXPECT_EQ(b + "\n" + a + "\n", Text(bytes));

  NimUIFileSpecMimeData in;
  in.SetData(bytes);
  EXPECT_EQ((std::vector<std::string>{b, a}), Urls(in));
  NimSys::NoxFileSpecURL first = in.GetFileSpecs()[0];
  NimSys::NoxFileSpec spec;
  // Going back to a file specification undoes the escaping, so %20 is a space again in the path.
  ASSERT_TRUE(first.toFileSpec(spec, false));
  std::string path;
  spec.getPath(path);
  EXPECT_EQ(folder.File("b job.pdf"), path);
}

TEST(FileSpecMimeData, EmptyListsAndLinesThatGiveNoFile) {
  NimUIFileSpecMimeData data;
  EXPECT_TRUE(data.GetData().empty());
  data.SetData({});
  EXPECT_TRUE(data.GetFileSpecs().empty());

  // Reading replaces the list; a last line without a line feed counts, empty lines do not.
  data.AddFileSpec(NimSys::NoxFileSpec("/x/old.pdf"));
  data.SetData(Bytes("file:///a/1.pdf\n\nrelative/x.pdf\nfile:///a/2.pdf"));
  // The old entry is gone, and relative/x.pdf is dropped because it is not a file URL.
  EXPECT_EQ((std::vector<std::string>{"file:///a/1.pdf", "file:///a/2.pdf"}), Urls(data));

  // A URL that does not fit the transfer buffer is written as an empty line and so is lost.
  TempFolder folder;
  std::string deep = folder.Path();
  for (int i = 0; i < 3; ++i) {
    // Percent-encoding turns each % into the three characters %25, so three such names add 2250
    // characters to the URL but only 750 to the path. The folders are made one by one because
    // create_directory creates just the last level.
    deep += "/" + std::string(250, '%');
    ASSERT_TRUE(std::filesystem::create_directory(deep));
  }
  NimUIFileSpecMimeData longName;
  longName.AddFileSpec(NimSys::NoxFileSpec((deep + "/x.pdf").c_str()));
  longName.AddFileSpec(NimSys::NoxFileSpec(folder.File("short.pdf").c_str()));
  // The long entry leaves only its line feed, which a reader skips as an empty line, and the entry
  // after it is unharmed.
  EXPECT_EQ("\n" + UrlOf(folder.File("short.pdf")) + "\n", Text(longName.GetData()));
}

TEST(StringMimeData, TextIsLittleEndianUtf16WithoutTerminator) {
  NimUIStringMimeData out(u"ab\u20AC");
  // The third character is the single unit 0x20AC, written as AC and then 20.
  EXPECT_EQ((std::vector<uint8_t>{0x61, 0x00, 0x62, 0x00, 0xAC, 0x20}), out.GetData());
  NimUIStringMimeData in;
  // Five bytes make two units, and 0x7A is left without a partner.
  in.SetData({0x61, 0x00, 0xAC, 0x20, 0x7A});
  EXPECT_EQ(u"a\u20AC", in.GetText());
  EXPECT_EQ("text/plain;charset=ISO-10646-UCS-2", in.GetMimeType());
}

TEST(MimeDataMap, OneOwnedItemPerTypeInByteOrder) {
  int deleted = 0;
  {
    // The inner scope destroys the map before the last check, so the deletions made by its
    // destructor are counted too.
    NimUIMimeDataMap map;
    map.Put(new CountedData("text/uri-list", &deleted));
    map.Put(new CountedData("Text/Z", &deleted));
    auto* second = new CountedData("text/uri-list", &deleted);
    map.Put(second);
    EXPECT_EQ(1, deleted);
    // Storing the same item again must not delete it, so the count stays at 1.
    map.Put(second);
    map.Put(nullptr);
    EXPECT_EQ(1, deleted);
    EXPECT_EQ(2, map.Count());
    // Uppercase T is 0x54 and lowercase t is 0x74, so Text/Z comes first although it was added
    // second.
    EXPECT_EQ("Text/Z", map.GetTypeAt(0));
    EXPECT_EQ("text/uri-list", map.GetTypeAt(1));
    EXPECT_EQ("", map.GetTypeAt(2));
    EXPECT_EQ(second, map.Get("text/uri-list"));
    // Types are compared byte for byte, so a difference in case is a different type.
    EXPECT_FALSE(map.Contains("text/URI-list"));
    EXPECT_EQ(nullptr, map.Get("text/plain"));
    map.Remove("Text/Z");
    EXPECT_EQ(2, deleted);
    map.Put(new CountedData("a", &deleted));
  }
  // Four items were made: one was replaced, one removed, and the last two went with the map.
  EXPECT_EQ(4, deleted);
}

TEST(DragParameters, StartParameterOwnsItsMapAndDefaultsToCopy) {
  int deleted = 0;
  NimUIDragStartParameter start(NimUIPoint{3.5, 4.0});
  EXPECT_EQ(kNimUIDragActionCopy, start.GetActions());
  EXPECT_EQ(nullptr, start.GetMimeDataMap());
  auto* first = new NimUIMimeDataMap;
  first->Put(new CountedData("a", &deleted));
  start.SetMimeData(first);
  // Setting the map that is already held must keep it and its item alive.
  start.SetMimeData(first);
  EXPECT_EQ(0, deleted);
  start.SetMimeData(new NimUIMimeDataMap);
  EXPECT_EQ(1, deleted);

  NimUIDragParameter over(nullptr, NimUIPoint{}, nullptr, kNimUIDragActionMove | kNimUIDragActionCopy);
  EXPECT_TRUE(over.RestrictActions(kNimUIDragActionCopy));
  EXPECT_EQ(kNimUIDragActionCopy, over.GetActions());
  // Restrictions add up: only copy was left from the call above, so keeping only move leaves
  // nothing.
  EXPECT_FALSE(over.RestrictActions(kNimUIDragActionMove));
  EXPECT_EQ(kNimUIDragActionNone, over.GetActions());
}

class PointerMimeDataTest : public NimUITestFixture {};

TEST_F(PointerMimeDataTest, APointerIsTakenOnlyFromTheDragInProgressOfThatFrame) {
  NimUIWindow* window = new NimUIWindow(0, NimSys::FourCharCode("test"));
  auto* frame = new NimUIPaneContaining(window->GetRootPane(), NimUIRect{0, 0, 10, 10});
  auto* other = new NimUIPaneContaining(window->GetRootPane(), NimUIRect{0, 0, 10, 10});

  NimUIPointerMimeData<NimUIPaneContaining> out(frame);
  const std::vector<uint8_t> bytes = out.GetData();
  ASSERT_EQ(sizeof(void*), bytes.size());

  NimUIPointerMimeData<NimUIPaneContaining> in;
  in.SetData(bytes);
  EXPECT_EQ(nullptr, in.GetPointer()) << "no drag is running";
  NimUIDragManager::Get()->SetDragSourcePane(other);
  in.SetData(bytes);
  EXPECT_EQ(nullptr, in.GetPointer()) << "another pane started the drag";
  NimUIDragManager::Get()->SetDragSourcePane(frame);
  // Four bytes are too few where a pointer has eight, so the right source pane does not help.
  in.SetData(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4));
  EXPECT_EQ(nullptr, in.GetPointer());
  in.SetData(bytes);
  EXPECT_EQ(frame, in.GetPointer());
  // Bytes of the wrong length keep the earlier pointer instead of clearing it.
  in.SetData({1, 2, 3});
  EXPECT_EQ(frame, in.GetPointer());
  // Ends the simulated drag, so the manager does not keep pointing at this test's pane.
  NimUIDragManager::Get()->SetDragSourcePane(nullptr);
}
