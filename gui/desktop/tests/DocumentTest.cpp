/*
 * Checks how documents and their windows are tied together: numbered titles, closing, delayed
 * deletion, the modified state and the command that makes a new document. The tests drive a
 * TestDocument that records what happens to it through a flag outside the object, which can still
 * be read after the document is gone. Posted deletions take effect when a test pumps the events,
 * so the checks before and after a pump tell a deletion that is pending from one that has
 * happened.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gui/core/NimUIEvent.h"
#include "gui/desktop/NimUIDocument.h"
#include "gui/testing/NimUITestFixture.h"
#include "gui/testing/NimUITestImps.h"
#include "sysframework/broadcast/Broadcaster.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
using DocumentTest = NimUITestFixture;

// A document that says when it goes, makes windows for 'newd' and may refuse to let one close.
class TestDocument : public NimUIDocument {
 public:
  explicit TestDocument(bool* deleted = nullptr) : mDeleted(deleted) {}
  ~TestDocument() override {
    if (mDeleted != nullptr) *mDeleted = true;
  }
  // SetDocument is what joins the window to the document; the tests never call AddWindow
  // themselves.
  NimUIWindow* MakeWindow() override {
    auto* window = new NimUIWindow(1, FourCharCode("docw"));
    window->SetDocument(this);
    return window;
  }
  bool CanCloseWindow(NimUIWindow*) override { return mayClose; }
  void WindowRemoved(NimUIWindow* window) override { removed.push_back(window); }
  // Lets its windows go when told through a broadcast.
  bool ListenToMessage(NimSys::Broadcaster*, uint32_t message, NimSys::BroadcastParameter*) override {
    if (message == FourCharCode("drop")) {
      // Each SetDocument(nullptr) takes a window out of the document's own list, so the loop runs
      // over a copy.
      const std::vector<NimUIWindow*> windows = GetWindows();
      for (NimUIWindow* window : windows) window->SetDocument(nullptr);
      // This writes a member after the last window has left, which is valid only because the
      // emptied document is deleted later and not inside the loop.
      stillHereAfterDrop = true;
    }
    return true;
  }

  bool mayClose = true;
  bool stillHereAfterDrop = false;
  std::vector<NimUIWindow*> removed;

 private:
  bool* mDeleted;
};

// Titles come back in list order, which is also the order of their numbers.
std::vector<std::u16string> TitlesOf(const NimUIDocument& document) {
  std::vector<std::u16string> titles;
  for (NimUIWindow* window : document.GetWindows()) titles.push_back(window->GetTitle());
  return titles;
}

TEST_F(DocumentTest, WindowsAreNumberedAfterTheDocumentAndClosingOneRenumbers) {
  bool deleted = false;
  auto* document = new TestDocument(&deleted);
  document->SetTitle("Report");
  NimUIWindow* first = document->MakeWindow();
  // A single window carries the bare title; the number appears once a second one joins.
  EXPECT_EQ(u"Report", first->GetTitle());
  NimUIWindow* second = document->MakeWindow();
  NimUIWindow* third = document->MakeWindow();
  EXPECT_EQ((std::vector<std::u16string>{u"Report:1", u"Report:2", u"Report:3"}), TitlesOf(*document));
  EXPECT_EQ(document, second->GetDocument());

  document->mayClose = false;
  // The refusal comes from CanCloseWindow, and the window stays in the list.
  EXPECT_FALSE(second->AttemptClose());
  EXPECT_EQ(3, document->CountWindows());
  document->mayClose = true;
  // The window leaves its document, which has it deleted later: the close itself answers false.
  EXPECT_FALSE(second->HandleCloseBox());
  EXPECT_EQ(nullptr, second->GetDocument());
  EXPECT_TRUE(second->IsDeletePending());
  EXPECT_EQ((std::vector<NimUIWindow*>{second}), document->removed);
  EXPECT_EQ((std::vector<std::u16string>{u"Report:1", u"Report:2"}), TitlesOf(*document));
  // The third window moved up to position 1, which is why its title changed from "Report:3" to
  // "Report:2".
  EXPECT_EQ(third, document->GetWindows()[1]);
  // The one event is the closed window's deletion; two windows remain, so the document posted
  // none.
  EXPECT_EQ(1, AppImp()->PumpEvents());
  EXPECT_FALSE(NimUIWindowList::Contains(second));

  // A window deleted directly leaves too, without a second deletion.
  delete third;
  // Back to one window, the title loses its number.
  EXPECT_EQ((std::vector<std::u16string>{u"Report"}), TitlesOf(*document));
  EXPECT_FALSE(deleted);
  // The last window's close deletes the document after the event, not during it.
  EXPECT_FALSE(first->HandleCloseBox());
  EXPECT_FALSE(deleted);
  EXPECT_TRUE(document->IsDeletePending());
  // RemoveWindow posted two deletions, first the window's and then that of the document it left
  // empty.
  EXPECT_EQ(2, AppImp()->PumpEvents());
  EXPECT_TRUE(deleted);
  EXPECT_EQ(0u, NimUIWindowList::CountWindows());
}

TEST_F(DocumentTest, ADocumentEmptiedInsideABroadcastGoesAfterItReturns) {
  bool deleted = false;
  auto* document = new TestDocument(&deleted);
  document->MakeWindow();
  NimSys::Broadcaster broadcaster;
  // The document listens here so that the broadcast below empties it from within its own
  // ListenToMessage.
  broadcaster.AddListener(document);
  broadcaster.BroadcastMessage(FourCharCode("drop"), nullptr);
  EXPECT_FALSE(deleted);
  // Reading the member is still allowed, since the posted deletion has not been pumped yet.
  EXPECT_TRUE(document->stillHereAfterDrop);
  // It stopped listening at once: a second broadcast does not reach it.
  EXPECT_FALSE(broadcaster.HasListener(document));
  AppImp()->PumpEvents();
  EXPECT_TRUE(deleted);
}

TEST_F(DocumentTest, ADocumentDeletedDirectlyWithdrawsItsPendingDeletion) {
  bool deleted = false;
  auto* document = new TestDocument(&deleted);
  NimUIWindow* window = document->MakeWindow();
  document->DeleteLater();
  // The second call finds the deletion already pending and returns, so one event is counted.
  document->DeleteLater();
  EXPECT_EQ(1u, mApplication->CountPendingEvents());
  delete document;
  EXPECT_TRUE(deleted);
  EXPECT_EQ(0u, mApplication->CountPendingEvents());
  // Nothing is left to run: the destructor withdrew the document's event and posted no deletion
  // for the window.
  EXPECT_EQ(0, AppImp()->PumpEvents());
  // Its window forgot it.
  EXPECT_EQ(nullptr, window->GetDocument());
  EXPECT_TRUE(window->AttemptClose());
}

TEST_F(DocumentTest, TheWindowTakesTheDocumentsModifiedStateAndPutsItOnTheChain) {
  auto* document = new TestDocument();
  document->SetModified(true);
  auto* window = new NimUIWindow(1, FourCharCode("docw"));
  window->ShowAndActivate();
  // The document is modified and the window already active before they are joined, so joining
  // alone has to carry over the state and put the document on the chain.
  window->SetDocument(document);
  EXPECT_TRUE(window->IsModified());
  EXPECT_TRUE(static_cast<NimUITestWindowImp*>(window->GetImp())->IsModified());
  // The active window's document is the one member of the first side chain.
  NimUICommander* sideChain = mApplication->GetFirstSideChain()->GetSideChain();
  EXPECT_EQ(document, sideChain->GetTarget());
  window->Hide();
  window->ShowAndActivate();
  EXPECT_EQ(document, sideChain->GetTarget());
  // Hiding and showing again must not add the document a second time: it has no target behind it.
  EXPECT_EQ(nullptr, document->GetTarget());
  delete window;
  // Deleting the last window made the document post its own deletion; pumping carries it out.
  AppImp()->PumpEvents();
}

// An application whose new documents come with a window.
class DocumentApplication : public NimUIApplication {
 public:
  NimUIDocument* NewDocument() override {
    document = new TestDocument();
    return document;
  }
  TestDocument* document = nullptr;
};

TEST_F(DocumentTest, NewDocumentShowsTheWindowTheDocumentMakes) {
  // The fixture's application goes before another one is constructed in its place.
  mApplication.reset();
  auto application = std::make_unique<DocumentApplication>();
  NimUICommand command;
  command.code = FourCharCode("newd");
  EXPECT_TRUE(application->DispatchEvent(command));
  ASSERT_NE(nullptr, application->document);
  ASSERT_EQ(1, application->document->CountWindows());
  EXPECT_TRUE(application->document->GetWindows()[0]->IsVisible());
  while (NimUIWindowList::CountWindows() > 0) delete NimUIWindowList::GetWindowAt(0);
  // The document lost its last window above, and its posted deletion belongs to this application,
  // so it is pumped here and not through the fixture.
  NimUITestBackEnd::GetApplicationImp(application.get())->PumpEvents();
}
}  // namespace
