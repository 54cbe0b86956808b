/*
 * Keeps the listener's half of its registrations and the attachments it owns. Leaving goes through
 * the broadcaster: StopListening, which the destructor runs, calls RemoveListener there, and that
 * takes the broadcaster out of this list in turn.
 */
#include "sysframework/broadcast/Listener.h"

#include <algorithm>

#include "sysframework/broadcast/Broadcaster.h"

namespace NimSys {
ListenerAttachment::~ListenerAttachment() {
  if (mListener != nullptr) mListener->Detach(this);
}

Listener::~Listener() { StopListening(); }

bool Listener::AddBroadcaster(Broadcaster* broadcaster) {
  if (std::find(mBroadcasters.begin(), mBroadcasters.end(), broadcaster) != mBroadcasters.end()) return false;
  mBroadcasters.push_back(broadcaster);
  return true;
}

bool Listener::RemoveBroadcaster(Broadcaster* broadcaster) {
  auto found = std::find(mBroadcasters.begin(), mBroadcasters.end(), broadcaster);
  if (found == mBroadcasters.end()) return false;
  mBroadcasters.erase(found);
  return true;
}

void Listener::StopListening() {
  while (!mBroadcasters.empty()) {
    Broadcaster* first = mBroadcasters.front();
    first->RemoveListener(this);
    // A broadcaster that does not hold this listener would leave the entry behind.
    RemoveBroadcaster(first);
  }
  while (!mAttachments.empty()) {
    ListenerAttachment* first = mAttachments.front();
    // The entry and the back pointer go before the delete; otherwise the attachment's destructor
    // would call Detach on this list in the middle of the loop.
    mAttachments.erase(mAttachments.begin());
    first->mListener = nullptr;
    delete first;
  }
}

void Listener::Attach(ListenerAttachment* attachment) {
  if (attachment == nullptr || attachment->mListener == this) return;
  // An attachment has one owner, so it leaves its former listener before joining this one.
  if (attachment->mListener != nullptr) attachment->mListener->Detach(attachment);
  attachment->mListener = this;
  mAttachments.push_back(attachment);
}

void Listener::Detach(ListenerAttachment* attachment) {
  auto found = std::find(mAttachments.begin(), mAttachments.end(), attachment);
  if (found == mAttachments.end()) return;
  mAttachments.erase(found);
  attachment->mListener = nullptr;
}
}  // namespace NimSys
