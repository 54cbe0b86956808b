#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "base/net/GNetServices.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

class GMailSender;

// One mail as GMailSender takes it, with what is to happen once it went out or failed.
struct GOutgoingMail {
  GBuffer server;
  int port = 0;
  GString userName;
  GString password;
  GString recipientAddress;
  GString recipientName;
  GString senderAddress;
  GString senderName;
  GString subject;
  GString text;
  std::vector<GPathName> attachments;
  GString messageFileName;
  // Runs on the outbox's thread after the attempt, with whether the mail went out and, when it
  // did not, the reason in words; also for a mail dropped at the stop (sent false). It must not
  // take a lock that the caller holds while it posts.
  std::function<void(bool sent, const GString& error)> done;
};

// Sends mails one after the other, in the order they were posted, on a thread of its own: a mail
// server that is slow or silent holds up only the mails behind it, never the poster's main loop
// or its process lock. The queue is bounded, so that a mail server that never answers cannot make
// the process grow. The outbox keeps the network services started (counted) for its life.
class GMailOutbox {
 public:
  // capacity: the mails that may wait, besides the one being sent (at least 1).
  explicit GMailOutbox(size_t capacity);
  // Interrupts the mail at hand (it fails) and waits for its done; the mails still waiting are not
  // sent: their done runs with sent false and GetStoppedText. A silent mail server so delays no
  // process's stop.
  ~GMailOutbox();
  GMailOutbox(const GMailOutbox&) = delete;
  GMailOutbox& operator=(const GMailOutbox&) = delete;

  // False when the queue is full or the outbox is stopping: the mail is not taken and its done is
  // not called; the caller reports the failure (GetFullText names the cause).
  bool Post(GOutgoingMail mail);
  // Mails waiting or being sent.
  size_t GetPending() const;

  static GString GetFullText(size_t capacity);
  static GString GetStoppedText();

 private:
  void Run();
  void SendOne(const GOutgoingMail& mail);

  const size_t mCapacity;
  const GNetServicesHold mNetServices;
  mutable std::mutex mLock;
  std::condition_variable mChanged;
  std::deque<GOutgoingMail> mMails;
  bool mSending = false;
  bool mStop = false;
  // The sender of the mail at hand, for the stop to interrupt; guarded by mLock.
  GMailSender* mCurrent = nullptr;
  // Last: the thread starts once everything it uses is made.
  std::thread mThread;
};
