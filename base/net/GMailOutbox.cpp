/*
 * Queues mails under mLock and sends them from one worker thread. Post appends and wakes Run,
 * which takes a mail out and releases the lock before SendOne does the slow work, so posting goes
 * on during a send. mCurrent points to the sender in use, through which the destructor interrupts
 * it; the destructor then joins the thread, which ends once Run has emptied the queue.
 */
#include "base/net/GMailOutbox.h"

#include <string>
#include <utility>

#include "base/container/GTable.h"
#include "base/error/GException.h"
#include "base/net/GMailSender.h"

GMailOutbox::GMailOutbox(size_t capacity) : mCapacity(capacity > 0 ? capacity : 1), mThread([this] { Run(); }) {}

GMailOutbox::~GMailOutbox() {
  {
    std::lock_guard<std::mutex> hold(mLock);
    mStop = true;
    // While the lock is held the sender cannot go away during Abort, because SendOne needs the
    // same lock to clear mCurrent before the sender is destroyed.
    if (mCurrent != nullptr) mCurrent->Abort();
  }
  mChanged.notify_all();
  mThread.join();
}

bool GMailOutbox::Post(GOutgoingMail mail) {
  {
    std::lock_guard<std::mutex> hold(mLock);
    // The mail being sent has left mMails already: with a capacity of 2, one may be under way and
    // two waiting.
    if (mStop || mMails.size() >= mCapacity) return false;
    mMails.push_back(std::move(mail));
  }
  mChanged.notify_all();
  return true;
}

size_t GMailOutbox::GetPending() const {
  std::lock_guard<std::mutex> hold(mLock);
  return mMails.size() + (mSending ? 1 : 0);
}

GString GMailOutbox::GetFullText(size_t capacity) {
  const std::string text = "the mail queue is full: " + std::to_string(capacity) +
                           " mails wait already for a mail server that does not take them";
  return GString(text.c_str());
}

GString GMailOutbox::GetStoppedText() { return GString("the server stopped before the mail could be sent"); }

void GMailOutbox::Run() {
  std::unique_lock<std::mutex> hold(mLock);
  for (;;) {
    mChanged.wait(hold, [this] { return mStop || !mMails.empty(); });
    // The wait ends with an empty queue only when stopping, so the thread leaves after the waiting
    // mails were reported.
    if (mMails.empty()) return;
    GOutgoingMail next = std::move(mMails.front());
    mMails.pop_front();
    const bool stopping = mStop;
    mSending = !stopping;
    hold.unlock();
    if (stopping) {
      // What waited is reported, never silently lost: its done may still move the files that
      // waited for it.
      if (next.done) next.done(false, GetStoppedText());
    } else {
      SendOne(next);
    }
    hold.lock();
    mSending = false;
  }
}

void GMailOutbox::SendOne(const GOutgoingMail& mail) {
  bool sent = false;
  GString error;
  try {
    GTable<GPathName> attachments;
    for (const GPathName& file : mail.attachments) attachments.Append(file);
    GMailSender sender;
    sender.SetCredentials(mail.userName, mail.password);
    bool stopping = false;
    {
      std::lock_guard<std::mutex> hold(mLock);
      stopping = mStop;
      // Set in the same locked step that reads mStop: a stop is either seen here or finds this
      // sender to interrupt.
      mCurrent = &sender;
    }
    // Declared after the sender and so destroyed before it, on an exception too; mCurrent never
    // points to a dead sender.
    struct Forget {
      GMailOutbox& outbox;
      ~Forget() {
        std::lock_guard<std::mutex> hold(outbox.mLock);
        outbox.mCurrent = nullptr;
      }
    } forget{*this};
    if (stopping) {
      error = GetStoppedText();
    } else {
      sent = sender.SendMail(mail.server, mail.port, mail.recipientAddress, mail.recipientName, mail.senderAddress,
                             mail.senderName, mail.subject, mail.text, attachments, mail.messageFileName, nullptr);
      if (!sent) error = sender.GetErrorText();
    }
  } catch (const GException& exception) {
    exception.GetDescription(error);
    sent = false;
  } catch (...) {
    error = GString("unexpected failure of the mail client");
    sent = false;
  }
  if (!mail.done) return;
  try {
    mail.done(sent, error);
  } catch (...) {
    // A failing completion must not end the thread that sends the mails behind it.
  }
}
