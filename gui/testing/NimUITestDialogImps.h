#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gui/core/NimUIApplicationModalLoopImp.h"
#include "gui/dialog/NimUIFileBrowserImp.h"

class NimUIWindow;

// A modal loop nested in the test's pump: it handles the application imp's queue until its end or
// the quit (NimUITestApplicationImp::RunNested).
class NimUITestModalLoopImp : public NimUIApplicationModalLoopImp {
 public:
  explicit NimUITestModalLoopImp(NimUIApplicationModalLoop* loop) : NimUIApplicationModalLoopImp(loop) {}

  int32_t Run() override;
  void End() override;
};

// What the "user" does in a modal loop once nothing else is queued, one answer each time: press
// a button of the loop's window by its pane id (a click at its centre), press a key in it (it is
// activated first, as the user's dialog is), click the
// window's close box, or anything else. Each answer played is logged: "button <id>", "key
// <code>", "close box", "action", or "no window" when the loop's window is gone, "no button <id>"
// when the window has no such visible pane.
namespace NimUITestAnswerer {
void AnswerWithButton(uint32_t paneID);
void AnswerWithKey(uint32_t keyCode, uint32_t modifiers = 0);
void AnswerWithCloseBox();
void AnswerWith(const std::function<void(NimUIWindow*)>& action);
// False when no answer is left.
bool PlayNext(NimUIWindow* window);
size_t CountScripted();
const std::vector<std::string>& GetLog();
void Clear();
}  // namespace NimUITestAnswerer

// The system's chooser as the test scripts it: each chooser shown takes the next scripted choice
// (paths and the position of the chosen type) or cancels; without a script it cancels. Every
// chooser shown is recorded with the number of framework windows that were enabled meanwhile.
class NimUITestFileBrowserImp : public NimUIFileBrowserImp {
 public:
  struct Shown {
    Request request;
    int32_t enabledWindows = 0;
  };

  explicit NimUITestFileBrowserImp(NimUIFileBrowser* browser) : NimUIFileBrowserImp(browser) {}

  static void ScriptChoice(const std::vector<std::u16string>& paths, int32_t typeIndex = -1);
  static void ScriptCancel();
  static const std::vector<Shown>& GetShown();
  static void Reset();

 protected:
  Answer ShowChooser(const Request& request) override;
};

// The dialog factory of the recording back end.
namespace NimUITestDialogs {
void Install();
void Uninstall();
}  // namespace NimUITestDialogs
