#include "base/error/GErrorContext.h"

#include "base/container/GTable.h"
#include "base/locale/GLocalization.h"
#include "base/memory/GAlloc.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"

namespace {
class PathFrame : public GErrorContext::Frame {
 public:
  explicit PathFrame(const GPathName& path) : mPath(&path) {}
  void GetText(GString& text) const override { text = mPath->GetNativePath(); }

 private:
  const GPathName* mPath;
};

class MessageFrame : public GErrorContext::Frame {
 public:
  MessageFrame(int id, const GPathName& first, const GPathName& second) : mId(id), mFirst(&first), mSecond(&second) {}
  void GetText(GString& text) const override {
    text = GGetString(mId);
    text.Format(mFirst->GetNativePath(), mSecond->GetNativePath());
  }

 private:
  int mId;
  const GPathName* mFirst;
  const GPathName* mSecond;
};

using Stack = GTable<GErrorContext::Frame*>;

// Stacks live with their thread: a process-wide registry of stacks would grow with every
// connection thread the servers start and never shrink. The plain pointer stays readable while
// thread-local objects are destroyed; the owner frees the stack at thread exit.
thread_local Stack* tStack = nullptr;

struct StackOwner {
  ~StackOwner() {
    Stack* stack = tStack;
    tStack = nullptr;
    if (stack == nullptr) return;
    stack->DeleteAll();
    delete stack;
  }
};
thread_local StackOwner tStackOwner;

Stack& ThreadStack() {
  if (tStack == nullptr) {
    Stack* stack = new Stack;
    (void)&tStackOwner;  // registers the thread's owner, which frees the stack at thread exit
    tStack = stack;
  }
  return *tStack;
}

void Push(GErrorContext::Frame* frame) {
  try {
    ThreadStack().Append(frame);
  } catch (...) {
    delete frame;
    throw;
  }
}
}  // namespace

void* GErrorContext::Frame::operator new(size_t size) { return GAlloc(size); }

void GErrorContext::Frame::operator delete(void* block, size_t size) { GFree(block, size); }

void GErrorContext::PushPath(const GPathName& path) { Push(new PathFrame(path)); }

void GErrorContext::PushMessage(int messageId, const GPathName& first, const GPathName& second) {
  Push(new MessageFrame(messageId, first, second));
}

void GErrorContext::Pop() {
  Stack* stack = tStack;
  if (stack == nullptr || stack->Count() == 0) return;
  stack->DeleteAt(stack->Count() - 1);
}

void GErrorContext::GetText(GString& text) {
  Stack* stack = tStack;
  if (stack == nullptr || stack->Count() == 0) {
    text.Clear();
    return;
  }
  stack->Last()->GetText(text);
}

int GErrorContext::GetDepth() {
  Stack* stack = tStack;
  return stack == nullptr ? 0 : stack->Count();
}
