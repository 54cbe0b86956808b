/*
 * Plays the user's part in modal dialogs and file choosers. Scripted answers and choices wait in
 * two process-wide queues, first in, first out, with a log beside each. A modal loop runs in the
 * application imp's nested pump, which calls PlayNext when its own queue is empty, while a chooser
 * takes its choice at the moment it is shown. Install empties the queues and logs, so a test must
 * script after it.
 */
#include "gui/testing/NimUITestDialogImps.h"

#include <deque>
#include <memory>

#include "gui/core/NimUIApplication.h"
#include "gui/core/NimUIApplicationModalLoop.h"
#include "gui/dialog/NimUIDialogImpFactory.h"
#include "gui/pane/NimUIPane.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/testing/NimUIClickDriver.h"
#include "gui/testing/NimUITestImps.h"
#include "gui/window/NimUIWindow.h"
#include "gui/window/NimUIWindowImp.h"
#include "gui/window/NimUIWindowList.h"

namespace {
// Null when there is no application or when its imp is not the test one; both modal loop methods
// check for this.
NimUITestApplicationImp* AppImp() {
  NimUIApplication* application = NimUIApplication::Get();
  return application != nullptr ? dynamic_cast<NimUITestApplicationImp*>(application->GetImp()) : nullptr;
}

// Spells a pane id as its four bytes, highest first: 0x41424344 gives "ABCD".
std::string CodeText(uint32_t code) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) text.push_back(static_cast<char>((code >> shift) & 0xFF));
  return text;
}

std::deque<std::function<void(NimUIWindow*)>> gAnswers;
std::vector<std::string> gAnswerLog;

// The defaults describe a cancel, which is why ScriptCancel can push an untouched one.
struct ScriptedChoice {
  bool confirmed = false;
  std::vector<std::u16string> paths;
  int32_t typeIndex = -1;
};
std::deque<ScriptedChoice> gChoices;
std::vector<NimUITestFileBrowserImp::Shown> gShown;

class TestDialogImpFactory : public NimUIDialogImpFactory {
 public:
  NimUIApplicationModalLoopImp* CreateModalLoopImp(NimUIApplicationModalLoop* loop) override {
    return new NimUITestModalLoopImp(loop);
  }
  NimUIFileBrowserImp* CreateFileBrowserImp(NimUIFileBrowser* browser) override {
    return new NimUITestFileBrowserImp(browser);
  }
};
}  // namespace

int32_t NimUITestModalLoopImp::Run() {
  NimUITestApplicationImp* imp = AppImp();
  // RunNested also gives -1 when it runs out of items and answers; a loop that was ended gives 0.
  return imp != nullptr ? imp->RunNested(GetLoop()->GetWindow()) : -1;
}

// The end goes to the back of the queue, so items queued earlier are handled before the loop
// stops.
void NimUITestModalLoopImp::End() {
  NimUITestApplicationImp* imp = AppImp();
  if (imp != nullptr) imp->QueueEndLoop();
}

namespace NimUITestAnswerer {
namespace {
// Scrolls every container that scrolls the pane out of view (a window cut to the screen) until
// the pane shows, as a user does before clicking it.
void BringIntoView(NimUIPane* pane) {
  // Works from the innermost container outwards and reads the root frames again at each level,
  // because a scroll further in may have moved the pane.
  for (NimUIPane* super = pane->GetSuperPane(); super != nullptr; super = super->GetSuperPane()) {
    auto* container = dynamic_cast<NimUIPaneContaining*>(super);
    if (container == nullptr || !container->ScrollsContent()) continue;
    const NimUIRect& mine = pane->GetRootFrame();
    const NimUIRect& theirs = container->GetRootFrame();
    // The smallest shift that brings an overhanging edge to the container's edge. In a container
    // from 0 to 100, a pane at 120 to 150 gives 50, one at -20 to 10 gives -20, and one at 40 to
    // 70 gives 0.
    const int32_t dh =
        mine.left < theirs.left ? mine.left - theirs.left : (mine.right > theirs.right ? mine.right - theirs.right : 0);
    const int32_t dv =
        mine.top < theirs.top ? mine.top - theirs.top : (mine.bottom > theirs.bottom ? mine.bottom - theirs.bottom : 0);
    if (dh != 0 || dv != 0) container->ScrollImageBy(dh, dv);
  }
}
}  // namespace

// The pane is looked up when the answer is played, so the dialog need not exist yet when the test
// scripts it. A missing or invisible pane uses up the answer without a click.
void AnswerWithButton(uint32_t paneID) {
  gAnswers.push_back([paneID](NimUIWindow* window) {
    NimUIPane* pane = window->GetRootPane() != nullptr ? window->GetRootPane()->FindPaneByID(paneID) : nullptr;
    if (pane == nullptr || !pane->IsVisible()) {
      gAnswerLog.push_back("no button " + CodeText(paneID));
      return;
    }
    gAnswerLog.push_back("button " + CodeText(paneID));
    BringIntoView(pane);
    const NimUIRect& frame = pane->GetFrame();
    int32_t v = 0;
    int32_t h = 0;
    // Must follow BringIntoView, which may move the pane on the screen. Vertical comes first: a
    // frame 20 high and 80 wide is clicked at local 10, 40.
    NimUIClickDriver::LocalToScreen(pane, frame.Height() / 2, frame.Width() / 2, &v, &h);
    NimUIClickDriver::Click(window, v, h);
  });
}

void AnswerWithKey(uint32_t keyCode, uint32_t modifiers) {
  gAnswers.push_back([keyCode, modifiers](NimUIWindow* window) {
    gAnswerLog.push_back("key " + std::to_string(keyCode));
    // The user types into the dialog, which is the active window then.
    window->Select();
    NimUIClickDriver::PressKey(keyCode, modifiers);
  });
}

void AnswerWithCloseBox() {
  gAnswers.push_back([](NimUIWindow* window) {
    gAnswerLog.push_back("close box");
    window->HandleCloseBox();
  });
}

void AnswerWith(const std::function<void(NimUIWindow*)>& action) {
  gAnswers.push_back([action](NimUIWindow* window) {
    gAnswerLog.push_back("action");
    action(window);
  });
}

bool PlayNext(NimUIWindow* window) {
  if (gAnswers.empty()) return false;
  // Copied and removed before it runs, because an answer may open another modal loop that takes
  // from the same queue, or may script more answers.
  const std::function<void(NimUIWindow*)> answer = gAnswers.front();
  gAnswers.pop_front();
  if (window == nullptr) {
    // The answer is spent even without a window, and true lets the nested loop go on.
    gAnswerLog.push_back("no window");
    return true;
  }
  answer(window);
  return true;
}

size_t CountScripted() { return gAnswers.size(); }

const std::vector<std::string>& GetLog() { return gAnswerLog; }

void Clear() {
  gAnswers.clear();
  gAnswerLog.clear();
}
}  // namespace NimUITestAnswerer

void NimUITestFileBrowserImp::ScriptChoice(const std::vector<std::u16string>& paths, int32_t typeIndex) {
  ScriptedChoice choice;
  choice.confirmed = true;
  choice.paths = paths;
  choice.typeIndex = typeIndex;
  gChoices.push_back(choice);
}

void NimUITestFileBrowserImp::ScriptCancel() { gChoices.push_back(ScriptedChoice{}); }

const std::vector<NimUITestFileBrowserImp::Shown>& NimUITestFileBrowserImp::GetShown() { return gShown; }

void NimUITestFileBrowserImp::Reset() {
  gChoices.clear();
  gShown.clear();
}

NimUIFileBrowserImp::Answer NimUITestFileBrowserImp::ShowChooser(const Request& request) {
  Shown shown;
  shown.request = request;
  for (NimUIWindow* window : NimUIWindowList::GetWindows()) {
    if (window->GetImp() != nullptr && window->GetImp()->IsEnabled()) ++shown.enabledWindows;
  }
  // Recorded before the script is looked at, so a chooser that cancels for want of a choice is
  // listed too.
  gShown.push_back(shown);
  Answer answer;
  if (gChoices.empty()) return answer;
  const ScriptedChoice choice = gChoices.front();
  gChoices.pop_front();
  answer.confirmed = choice.confirmed;
  answer.paths = choice.paths;
  answer.typeIndex = choice.typeIndex;
  return answer;
}

namespace NimUITestDialogs {
void Install() {
  NimUIDialogImpFactory::Install(std::make_unique<TestDialogImpFactory>());
  NimUITestAnswerer::Clear();
  NimUITestFileBrowserImp::Reset();
}

void Uninstall() {
  NimUIDialogImpFactory::Install(nullptr);
  NimUITestAnswerer::Clear();
  NimUITestFileBrowserImp::Reset();
}
}  // namespace NimUITestDialogs
