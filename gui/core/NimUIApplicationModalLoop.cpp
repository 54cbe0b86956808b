#include "gui/core/NimUIApplicationModalLoop.h"

#include <algorithm>
#include <vector>

#include "gui/core/NimUIApplication.h"
#include "gui/core/NimUIApplicationModalLoopImp.h"
#include "gui/dialog/NimUIDialogImpFactory.h"
#include "gui/window/NimUIWindow.h"

namespace {
std::vector<NimUIApplicationModalLoop*>& Running() {
  static std::vector<NimUIApplicationModalLoop*> loops;
  return loops;
}
}  // namespace

NimUIApplicationModalLoop::NimUIApplicationModalLoop(NimUIWindow* window)
    : mWindow(window), mRunning(false), mImp(NimUIDialogImpFactory::Get()->CreateModalLoopImp(this)) {}

NimUIApplicationModalLoop::~NimUIApplicationModalLoop() {
  auto& running = Running();
  running.erase(std::remove(running.begin(), running.end(), this), running.end());
}

int32_t NimUIApplicationModalLoop::Run() {
  // A loop that already runs further out would be entered twice by the same caller chain.
  if (mRunning) return -1;
  mRunning = true;
  Running().push_back(this);
  const int32_t result = mImp->Run();
  auto& running = Running();
  running.erase(std::remove(running.begin(), running.end(), this), running.end());
  mRunning = false;
  return result;
}

void NimUIApplicationModalLoop::End() { mImp->End(); }

NimUIApplicationModalLoop* NimUIApplicationModalLoop::GetInnermost() {
  return Running().empty() ? nullptr : Running().back();
}

int32_t NimUIApplicationModalLoop::CountRunning() { return static_cast<int32_t>(Running().size()); }

NimUIApplicationModalLoop* NimUIApplicationModalLoop::FindRunning(const NimUIWindow* window) {
  if (window == nullptr) return nullptr;
  const auto& running = Running();
  for (auto it = running.rbegin(); it != running.rend(); ++it) {
    if ((*it)->mWindow == window) return *it;
  }
  return nullptr;
}

void NimUIApplicationModalLoop::WindowGone(const NimUIWindow* window) {
  if (window == nullptr) return;
  for (NimUIApplicationModalLoop* loop : Running()) {
    if (loop->mWindow != window) continue;
    loop->mWindow = nullptr;
    // An end reaches the innermost loop only: a loop further out keeps running until its own
    // caller's dialog ends it.
    if (loop == GetInnermost()) loop->End();
  }
}

int32_t NimUIApplicationModalLoop::RunModal(NimUIWindow* window) {
  NimUIApplication* application = NimUIApplication::Get();
  if (application == nullptr || window == nullptr) return -1;
  application->BeginModal(window);
  NimUIApplicationModalLoop loop(window);
  const int32_t result = loop.Run();
  // A quit or a failed loop ends the loop before the window closed: its modal state must not
  // outlive the loop, or the program would stay blocked.
  NimUIWindow* still = loop.GetWindow();
  if (still != nullptr && still->GetBlockedObject() == application) application->EndModal(still);
  return result;
}
