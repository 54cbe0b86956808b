/*
 * Checks the framework's clipboard and its MIME type registration through their public entry
 * points, with the GTK back end in place. The first test passes text both ways between a native
 * text field and the framework's clipboard; the second registers a type and looks for it in the
 * custom convertor.
 */
#include <gtest/gtest.h>

#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/dragdrop/NimUIClipboard.h"
#include "gui/dragdrop/NimUIMimeDataMap.h"
#include "gui/dragdrop/NimUIStringMimeData.h"
#include "gui/dragdrop/NimUITransferImpFactory.h"
#include "gui/gtk/controls/PGtkPaneDataEntryImp.h"
#include "gui/gtk/testing/PGtkTestFixture.h"
#include "gui/gtk/transfer/PGtkClipboardImp.h"
#include "gui/gtk/transfer/PGtkCustomMimeConvertor.h"
#include "gui/gtk/transfer/PGtkMimeConvertorManager.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

namespace {
using ClipboardFrontTest = PGtkTestFixture;

// Decodes the entry's bytes through a fresh text object. A null map, or one without text, gives a
// marker that shows up in a failed comparison.
std::u16string TextOf(NimUIMimeDataMap* map) {
  NimUIMimeData* entry = map != nullptr ? map->Get(NimUIStringMimeData::kMimeType) : nullptr;
  if (entry == nullptr) return u"<none>";
  NimUIStringMimeData text;
  text.SetData(entry->GetData());
  return text.GetText();
}

TEST_F(ClipboardFrontTest, TheFrameworksClipboardAndANativeFieldShareTheDesktopClipboard) {
  ASSERT_NE(nullptr, dynamic_cast<PGtkClipboardImp*>(NimUIClipboard::Get()->GetImp()));
  auto* window = new NimUIWindow(0x1000, NimSys::FourCharCode("clip"));
  window->SetContentSize(300, 100);
  auto* entry = new NimUIPaneDataEntry(window->GetRootPane(), 0u);
  entry->SetFrame(NimUIRect{20, 20, 50, 220});
  entry->Show();
  ASSERT_TRUE(ShowAndWait(window));
  auto* imp = dynamic_cast<PGtkPaneDataEntryImp*>(entry->GetImp());
  ASSERT_NE(nullptr, imp);

  imp->SetText(u"hot folder 7");
  // Units 4 up to but not including 10 of "hot folder 7" are the word "folder".
  imp->SetSelection(4, 10);
  imp->Copy();
  EXPECT_EQ(u"folder", TextOf(NimUIClipboard::Get()->GetData()));

  auto* map = new NimUIMimeDataMap;
  map->Put(new NimUIStringMimeData(u"A4 \u00e9"));
  NimUIClipboard::Get()->SetData(map);
  EXPECT_TRUE(imp->CanPaste());
  // An end of -1 reaches to the end of the text, so the paste replaces all of it.
  imp->SetSelection(0, -1);
  imp->Paste();
  std::u16string text;
  imp->GetText(&text);
  EXPECT_EQ(u"A4 \u00e9", text);
}

TEST_F(ClipboardFrontTest, RegisteredMimeTypesReachTheCustomConvertor) {
  NimUIRegisterMimeType("application/x-quarrix-front-test");
  EXPECT_TRUE(
      PGtkMimeConvertorManager::Instance()->GetCustomConvertor()->IsRegistered("application/x-quarrix-front-test"));
}
}  // namespace
