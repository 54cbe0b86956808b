/*
 * Delivers a message in one pass: the OnBroadcast hook first, then the callbacks whose code
 * matches, then the listeners until one answers false. mPassDepth counts the running passes; while
 * it is above 0 a removal just marks its entry, as a pending listener or a null callback, and the
 * outermost pass does the erasing. A registration is kept on both sides, so AddListener and
 * RemoveListener also update the listener's own list.
 */
#include "sysframework/broadcast/Broadcaster.h"

#include <algorithm>

#include "sysframework/broadcast/Listener.h"
#include "sysframework/broadcast/MessageCallBack.h"

namespace NimSys {
Broadcaster::Broadcaster() : mPassDepth(0) {}

// The loop ends because RemoveListener erases the front entry at depth 0; with a pass running the
// entry would stay and the loop would go on forever.
Broadcaster::~Broadcaster() {
  while (!mListeners.empty()) RemoveListener(mListeners.front());
  // A callback that takes itself out while it is deleted only clears its entry.
  ++mPassDepth;
  for (size_t i = 0; i < mCallBacks.size(); ++i) {
    MessageCallBack* callBack = mCallBacks[i];
    if (callBack == nullptr) continue;
    // Entry and owner are cleared before the delete, so the callback's destructor does not call
    // back into RemoveCallBack.
    mCallBacks[i] = nullptr;
    callBack->SetOwner(nullptr);
    delete callBack;
  }
}

void Broadcaster::AddCallBack(MessageCallBack* callBack) {
  if (callBack == nullptr) return;
  callBack->SetOwner(this);
  mCallBacks.push_back(callBack);
}

void Broadcaster::RemoveCallBack(MessageCallBack* callBack) {
  auto found = std::find(mCallBacks.begin(), mCallBacks.end(), callBack);
  // During a pass a null argument would match an entry already emptied, hence the separate test
  // for null.
  if (callBack == nullptr || found == mCallBacks.end()) return;
  if (callBack->GetOwner() == this) callBack->SetOwner(nullptr);
  if (mPassDepth > 0) {
    *found = nullptr;
  } else {
    mCallBacks.erase(found);
  }
}

void Broadcaster::OnBroadcast(uint32_t, BroadcastParameter*) {}

bool Broadcaster::IsPendingRemoval(const Listener* listener) const {
  return std::find(mPendingRemovals.begin(), mPendingRemovals.end(), listener) != mPendingRemovals.end();
}

bool Broadcaster::AddListener(Listener* listener) {
  if (listener == nullptr) return false;
  auto pending = std::find(mPendingRemovals.begin(), mPendingRemovals.end(), listener);
  if (HasListener(listener)) {
    if (pending == mPendingRemovals.end()) return false;
    // The listener is still in the list, so dropping the mark restores it at its old place in the
    // order. The removal had already made it forget this broadcaster, hence the call that follows.
    mPendingRemovals.erase(pending);
    listener->AddBroadcaster(this);
    return true;
  }
  // A removal asked for in this pass of a listener that was not registered must not take the
  // new registration away when the pass ends.
  if (pending != mPendingRemovals.end()) mPendingRemovals.erase(pending);
  mListeners.push_back(listener);
  listener->AddBroadcaster(this);
  return true;
}

bool Broadcaster::RemoveListener(Listener* listener) {
  if (listener == nullptr) return false;
  listener->RemoveBroadcaster(this);
  if (mPassDepth > 0) {
    if (!IsPendingRemoval(listener)) mPendingRemovals.push_back(listener);
    return true;
  }
  auto found = std::find(mListeners.begin(), mListeners.end(), listener);
  if (found == mListeners.end()) return false;
  mListeners.erase(found);
  return true;
}

bool Broadcaster::HasListener(const Listener* listener) const {
  return std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end();
}

bool Broadcaster::BroadcastMessage(uint32_t message, BroadcastParameter* parameter) {
  ++mPassDepth;
  bool result = true;
  OnBroadcast(message, parameter);
  // Both walks go by index and read the length anew at every step: handlers add listeners and
  // callbacks while they run.
  for (size_t i = 0; i < mCallBacks.size(); ++i) {
    MessageCallBack* callBack = mCallBacks[i];
    if (callBack != nullptr && callBack->GetMessage() == message) callBack->Invoke(parameter);
  }
  for (size_t i = 0; i < mListeners.size(); ++i) {
    Listener* listener = mListeners[i];
    if (IsPendingRemoval(listener)) continue;
    // The listener may delete itself in this call, so its pointer is not used afterwards.
    if (!listener->ListenToMessage(this, message, parameter)) {
      result = false;
      break;
    }
  }
  if (--mPassDepth == 0) {
    // The pending list is emptied after the erase, since the predicate reads it.
    if (!mPendingRemovals.empty()) {
      mListeners.erase(std::remove_if(mListeners.begin(), mListeners.end(),
                                      [this](Listener* listener) { return IsPendingRemoval(listener); }),
                       mListeners.end());
      std::vector<Listener*>().swap(mPendingRemovals);
    }
    mCallBacks.erase(std::remove(mCallBacks.begin(), mCallBacks.end(), nullptr), mCallBacks.end());
  }
  return result;
}
}  // namespace NimSys
