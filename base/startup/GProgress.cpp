/*
 * Keeps a stack of weighted levels for each working thread and folds it into one fraction of the
 * whole task. Begin pushes a level, End pops it and credits its weight to the level below, and
 * GetProgress multiplies the shares from the innermost level outwards. One lock guards the stack
 * table and the cache of spare stacks, while the abort flag is atomic and needs no lock.
 */
#include "base/startup/GProgress.h"

#include <functional>
#include <thread>

#include "base/error/GAbortException.h"
#include "base/text/GProgressReport.h"
#include "base/thread/GCriticalSectionLock.h"

namespace {
GProgress* sInstance = nullptr;
}  // namespace

GProgress::GProgress() : mSink(nullptr), mAbort(false) {}

GProgress::~GProgress() {
  delete mSink;
  GHashTableIterator<ThreadKey, Stack*> it(mStacks);
  while (it.Next()) delete it.Value();
  mCache.DeleteAll();
}

GProgress* GProgress::Get() { return sInstance; }

void GProgress::Set(GProgress* progress) {
  GProgress* old = sInstance;
  sInstance = progress;
  if (old != progress) delete old;
}

GProgress::ThreadKey GProgress::CurrentThread() {
  return ThreadKey{static_cast<unsigned long long>(std::hash<std::thread::id>()(std::this_thread::get_id()))};
}

void GProgress::Begin(double weight) {
  // Checked before the push, so a Begin that throws leaves no level and needs no End.
  CheckAbort();
  ThreadKey thread = CurrentThread();
  GCriticalSectionLock lock(mLock);
  Stack** found = mStacks.Find(thread);
  Stack* stack;
  if (found != nullptr) {
    stack = *found;
  } else if (mCache.Count() > 0) {
    // Cached stacks are empty, since End caches a stack only after popping its last level.
    stack = mCache.Last();
    mCache.RemoveAt(mCache.Count() - 1);
    mStacks.Insert(thread, stack);
  } else {
    stack = new Stack();
    mStacks.Insert(thread, stack);
  }
  stack->Append(Level{weight, 0.0});
}

void GProgress::End() {
  ThreadKey thread = CurrentThread();
  {
    GCriticalSectionLock lock(mLock);
    Stack** found = mStacks.Find(thread);
    if (found == nullptr) return;
    Stack* stack = *found;
    // A stack in the table has at least one level: Begin appends under the same lock, and End
    // removes the entry once the stack is empty.
    double weight = stack->Last().weight;
    stack->RemoveAt(stack->Count() - 1);
    if (stack->IsEmpty()) {
      mStacks.Remove(thread);
      if (mCache.Count() < kMaxCachedStacks) {
        mCache.Append(stack);
      } else {
        delete stack;
      }
    } else {
      double& done = stack->Last().done;
      done += weight;
      // Children may claim more than the whole: two of 0.75 add up to 1.5, which is cut to 1.0.
      if (done > 1.0) done = 1.0;
    }
  }
  // Runs after the lock is released, so the sink's callback does not hold up other threads.
  if (mSink != nullptr) mSink->RaiseValue(static_cast<int32_t>(GetProgress() * mSink->GetScale()));
}

double GProgress::GetProgress() {
  GCriticalSectionLock lock(mLock);
  Stack** found = mStacks.Find(CurrentThread());
  if (found == nullptr || (*found)->IsEmpty()) return 1.0;
  const Stack& stack = **found;
  double p = 0.0;
  // Example: an outer level (weight 0.5, done 0.25) holds an inner one (weight 0.5, done 0.5). The
  // inner gives 0.5 * 0.5 = 0.25, the outer (0.25 + 0.25) * 0.5 = 0.25.
  for (int i = stack.Count() - 1; i >= 0; --i) p = (p + stack[i].done) * stack[i].weight;
  return p;
}

void GProgress::SetSink(GProgressReport* sink) {
  if (sink == mSink) return;
  delete mSink;
  mSink = sink;
}

void GProgress::Update() {
  if (mSink != nullptr) mSink->ResetValue();
}

void GProgress::CheckAbort() {
  // Reads and clears the flag in one step, so one request stops one thread only, even when several
  // check at once.
  if (mAbort.exchange(false)) throw GAbortException();
}

int GProgress::GetCachedStackCount() {
  GCriticalSectionLock lock(mLock);
  return mCache.Count();
}

void GProgressBegin() {
  // Weight 0 credits nothing to the parent at End; the abort check is what counts here.
  if (GProgress* progress = GProgress::Get()) progress->Begin(0.0);
}

void GProgressEnd() {
  if (GProgress* progress = GProgress::Get()) progress->End();
}
