/*
 * Tests PGtkClipboardImp directly on the display's clipboard: what it offers, what it reads back
 * and when it frees a map. OtherProgram plays a second client over its own connection, and the
 * tests run the main loop by hand where news of a change of owner must arrive. A map given to
 * SetData belongs to the clipboard from then on, so the tests do not delete it.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gui/dragdrop/NimUIMimeDataMap.h"
#include "gui/dragdrop/NimUIStringMimeData.h"
#include "gui/gtk/transfer/PGtkClipboardImp.h"
#include "gui/gtk/transfer/PGtkCustomMimeConvertor.h"
#include "gui/gtk/testing/PGtkTestDisplay.h"
#include "gui/gtk/transfer/PGtkMimeConvertorManager.h"

namespace {
constexpr const char* kJobType = "application/x-quarrix-clipboard-test";

// An entry that counts its deletions, to see when the clipboard lets a map go.
class CountedText : public NimUIStringMimeData {
 public:
  CountedText(const std::u16string& text, int* deleted) : NimUIStringMimeData(text), mDeleted(deleted) {}
  ~CountedText() override { ++*mDeleted; }

 private:
  // Borrowed and written in the destructor, so the counter has to outlive the entry.
  int* mDeleted;
};

// Another program on the same display: a connection of its own that takes the clipboard over and
// offers fixed payloads. The connection stays open for the whole test program, because the toolkit
// keeps per-display objects that a closed connection would leave dangling.
class OtherProgram {
 public:
  OtherProgram() : mDisplay(Connection()) {}
  bool Offer(const std::vector<std::pair<std::string, std::string>>& payloads) {
    // Kept in a member because the bytes are asked for later, in Get; the entries below also
    // borrow the names' characters.
    mPayloads = payloads;
    std::vector<GtkTargetEntry> entries;
    for (auto& payload : mPayloads) entries.push_back({const_cast<gchar*>(payload.first.c_str()), 0, 0});
    GtkClipboard* clipboard = gtk_clipboard_get_for_display(mDisplay, GDK_SELECTION_CLIPBOARD);
    // GTK hands this pointer back to Get at each request, so the object has to live as long as the
    // payloads may be asked for.
    const bool taken = gtk_clipboard_set_with_data(clipboard, entries.data(), static_cast<guint>(entries.size()), Get,
                                                   nullptr, this) != FALSE;
    // This program's connection learns of the new owner by an event, which drops the targets it
    // remembered from the previous owner; a real paste comes long after it.
    gdk_display_sync(mDisplay);
    // The first sync makes the server process the claim; this one brings the resulting notice into
    // our own connection's queue before the loop below empties it.
    gdk_display_sync(gdk_display_get_default());
    // Does not block: it handles what has arrived and ends when nothing is pending.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    return taken;
  }
  bool IsOpen() const { return mDisplay != nullptr; }

 private:
  static void Get(GtkClipboard*, GtkSelectionData* data, guint, gpointer self) {
    // The name is a new string that the caller must free, hence the g_free at the end.
    gchar* name = gdk_atom_name(gtk_selection_data_get_target(data));
    for (auto& payload : static_cast<OtherProgram*>(self)->mPayloads) {
      if (payload.first == name) {
        // Format 8 means plain bytes, and the length comes from the string's size, so a payload
        // may contain zeros.
        gtk_selection_data_set(data, gtk_selection_data_get_target(data), 8,
                               reinterpret_cast<const guchar*>(payload.second.data()),
                               static_cast<gint>(payload.second.size()));
      }
    }
    g_free(name);
  }

  static GdkDisplay* Connection() {
    // Opened once, on first use, and shared by each OtherProgram. A failed open stays null, which
    // IsOpen reports.
    static GdkDisplay* display = gdk_display_open(gdk_display_get_name(gdk_display_get_default()));
    return display;
  }

  GdkDisplay* mDisplay;
  std::vector<std::pair<std::string, std::string>> mPayloads;
};

class GtkClipboardTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PGtkTestDisplay::Ensure()) << PGtkTestDisplay::GetError();
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
    // Runs before each test on the shared manager; registering a known type again adds nothing.
    PGtkMimeConvertorManager::Instance()->GetCustomConvertor()->RegisterMimeType(kJobType);
  }
};

std::u16string TextOf(NimUIMimeDataMap* map) {
  NimUIMimeData* entry = map != nullptr ? map->Get(NimUIStringMimeData::kMimeType) : nullptr;
  if (entry == nullptr) return u"<none>";
  NimUIStringMimeData text;
  text.SetData(entry->GetData());
  return text.GetText();
}
}  // namespace

TEST_F(GtkClipboardTest, CopiedTextIsReadBackWithoutTerminator) {
  PGtkClipboardImp clipboard;
  auto* map = new NimUIMimeDataMap;
  map->Put(new NimUIStringMimeData(u"abc \u20ac"));
  clipboard.SetData(map);
  EXPECT_TRUE(clipboard.OwnsClipboard());
  NimUIMimeDataMap* read = clipboard.GetData();
  ASSERT_NE(nullptr, read);
  EXPECT_EQ(1, read->Count());
  // The units stand low byte first, so U+20AC is AC 20, and no pair of zeros follows it.
  EXPECT_EQ((std::vector<uint8_t>{0x61, 0, 0x62, 0, 0x63, 0, 0x20, 0, 0xAC, 0x20}),
            read->Get(NimUIStringMimeData::kMimeType)->GetData());
}

TEST_F(GtkClipboardTest, MapLivesUntilTheClipboardChangesHands) {
  PGtkClipboardImp clipboard;
  int deleted = 0;
  auto* first = new NimUIMimeDataMap;
  first->Put(new CountedText(u"first", &deleted));
  clipboard.SetData(first);
  EXPECT_EQ(0, deleted);
  auto* second = new NimUIMimeDataMap;
  second->Put(new NimUIStringMimeData(u"second"));
  clipboard.SetData(second);
  // Replacing the map frees the old one before SetData returns; no event is needed while the
  // clipboard stays ours.
  EXPECT_EQ(1, deleted);
  EXPECT_EQ(u"second", TextOf(clipboard.GetData()));

  OtherProgram other;
  ASSERT_TRUE(other.IsOpen());
  int secondDeleted = 0;
  auto* third = new NimUIMimeDataMap;
  third->Put(new CountedText(u"third", &secondDeleted));
  clipboard.SetData(third);
  ASSERT_TRUE(other.Offer({{"UTF8_STRING", "theirs"}}));
  // The loss of ownership arrives as an event.
  for (int i = 0; i < 100 && clipboard.OwnsClipboard(); ++i) g_main_context_iteration(nullptr, TRUE);
  EXPECT_FALSE(clipboard.OwnsClipboard());
  // The map goes when the ownership goes, and the count of 1 also shows that it is deleted just
  // once.
  EXPECT_EQ(1, secondDeleted);
  EXPECT_EQ(u"theirs", TextOf(clipboard.GetData()));
}

TEST_F(GtkClipboardTest, AnotherProgramsOfferGivesOneEntryPerMimeType) {
  OtherProgram other;
  ASSERT_TRUE(other.IsOpen());
  // Four targets give two entries. The two text targets carry the same word in UTF-8 and Latin-1
  // and become one entry, and image/png matches no convertor. The job payload has a zero in the
  // middle, so its length of 3 is given explicitly.
  ASSERT_TRUE(other.Offer({{"UTF8_STRING", "caf\xC3\xA9"},
                           {"STRING", "caf\xE9"},
                           {kJobType, std::string("\x01\x00\x02", 3)},
                           {"image/png", "PNG"}}));
  PGtkClipboardImp clipboard;
  NimUIMimeDataMap* read = clipboard.GetData();
  ASSERT_NE(nullptr, read);
  ASSERT_EQ(2, read->Count());
  EXPECT_EQ(u"caf\u00e9", TextOf(read));
  EXPECT_EQ((std::vector<uint8_t>{1, 0, 2}), read->Get(kJobType)->GetData());
  // Every read builds the map anew: the clipboard may have changed hands in between.
  NimUIMimeDataMap* again = clipboard.GetData();
  ASSERT_NE(nullptr, again);
  EXPECT_EQ(2, again->Count());
}

TEST_F(GtkClipboardTest, EmptyTextIsOfferedButGivesNoText) {
  PGtkClipboardImp clipboard;
  auto* map = new NimUIMimeDataMap;
  map->Put(new NimUIStringMimeData(u""));
  clipboard.SetData(map);
  NimUIMimeDataMap* read = clipboard.GetData();
  ASSERT_NE(nullptr, read);
  // The entry exists although it has no bytes, so finding the type in the map does not promise any
  // content.
  ASSERT_TRUE(read->Contains(NimUIStringMimeData::kMimeType));
  EXPECT_TRUE(read->Get(NimUIStringMimeData::kMimeType)->GetData().empty());
}
