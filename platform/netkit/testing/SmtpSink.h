#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/netkit/testing/LoopbackServer.h"

// A minimal SMTP server that keeps what arrives: the greeting name, authentication, the envelope
// and the message bytes exactly as the client sent them (CR LF and dot-stuffing undone).
class SmtpSink {
 public:
  struct Options {
    std::string authMechanisms = "PLAIN LOGIN";  // empty: no AUTH offered
    bool offerStartTls = false;                  // offered, then refused with 454
    std::string rejectRecipient;                 // this address gets 550
    // Set: MAIL needs a successful AUTH with this password (530 before it, 535 for another one).
    std::string password;
    bool silent = false;  // accepts and never answers, until the client closes or the sink ends
  };
  struct Session {
    std::string greeting;
    std::string authMechanism;
    std::string authUser;
    std::string authPassword;
    bool startTlsRequested = false;
    std::string mailFrom;
    std::vector<std::string> recipients;
    std::string data;
    bool bareLineFeedInData = false;
    bool delivered = false;
  };

  explicit SmtpSink(Options options);
  SmtpSink() : SmtpSink(Options()) {}
  int Port() const { return mServer->Port(); }
  std::vector<Session> Sessions() const;

 private:
  void Serve(LoopbackConnection& connection);
  bool Authenticate(LoopbackConnection& connection, const std::string& arguments,
                    Session& session, bool& authenticated);

  Options mOptions;
  mutable std::mutex mMutex;
  std::vector<Session> mSessions;
  std::unique_ptr<LoopbackServer> mServer;
};

// What a mail composed by the system says: its subject and first text part decoded, and the file
// names of its attachments, in order.
struct SmtpMailContent {
  std::string subject;
  std::string text;
  std::vector<std::string> attachments;
};
SmtpMailContent ReadSmtpMail(const std::string& data);
