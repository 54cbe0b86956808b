/*
 * Plays the server's side of an SMTP dialogue and records what the client sends. For each
 * connection Serve adds an entry to mSessions, works on a local Session and copies it into that
 * entry under mMutex as the dialogue goes on, so Sessions can take a snapshot at any time.
 * Authenticate takes over the connection for AUTH and sends its own replies. ReadSmtpMail stands
 * apart and picks the readable parts out of a message's text.
 */
#include "platform/netkit/testing/SmtpSink.h"

#include <cctype>

#include "platform/netkit/testing/TestFiles.h"

namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string AngleContent(const std::string& argument) {
  const size_t open = argument.find('<');
  const size_t close = argument.find('>', open);
  if (open == std::string::npos || close == std::string::npos) return argument;
  return argument.substr(open + 1, close - open - 1);
}

}  // namespace

SmtpSink::SmtpSink(Options options) : mOptions(std::move(options)) {
  // Comes after mOptions is set, because the thread may call Serve at once. As the last member,
  // mServer is destroyed first, which joins the thread before the data it uses goes away.
  mServer = std::make_unique<LoopbackServer>(
      [this](LoopbackConnection& connection) { Serve(connection); });
}

std::vector<SmtpSink::Session> SmtpSink::Sessions() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mSessions;
}

// The result says whether the dialogue can go on, not whether the login succeeded: a refused login
// still returns true if its reply was sent, and the client may try again. Success is told by
// authenticated alone.
bool SmtpSink::Authenticate(LoopbackConnection& connection, const std::string& arguments,
                            Session& session, bool& authenticated) {
  const size_t blank = arguments.find(' ');
  const std::string mechanism = Upper(arguments.substr(0, blank));
  std::string initial = blank == std::string::npos ? "" : arguments.substr(blank + 1);
  session.authMechanism = mechanism;
  if (mechanism == "PLAIN") {
    // The client may send its response with the AUTH command or wait for a 334 prompt; this covers
    // the second way.
    if (initial.empty() && (!connection.Send("334 \r\n") || !connection.ReadLine(initial))) {
      return false;
    }
    const std::string decoded = Base64Decode(initial);
    // The decoded text is an optional authorization name, NUL, user, NUL, password. With an empty
    // first field, "anna" and "pw", the NULs are at 0 and 5, so the user is 4 characters from 1
    // and the password starts at 6.
    const size_t first = decoded.find('\0');
    const size_t second = decoded.find('\0', first + 1);
    if (first == std::string::npos || second == std::string::npos) return false;
    session.authUser = decoded.substr(first + 1, second - first - 1);
    session.authPassword = decoded.substr(second + 1);
  } else if (mechanism == "LOGIN") {
    // A user name sent with the command skips the first prompt; the password is always asked for.
    std::string user = initial;
    std::string password;
    if (user.empty() && (!connection.Send("334 VXNlcm5hbWU6\r\n") || !connection.ReadLine(user))) {
      return false;
    }
    if (!connection.Send("334 UGFzc3dvcmQ6\r\n") || !connection.ReadLine(password)) return false;
    session.authUser = Base64Decode(user);
    session.authPassword = Base64Decode(password);
  } else {
    return connection.Send("504 5.5.4 mechanism not supported\r\n");
  }
  // Without a password in the options, whatever credentials were sent are accepted and recorded.
  if (!mOptions.password.empty() && session.authPassword != mOptions.password) {
    return connection.Send("535 5.7.8 authentication credentials invalid\r\n");
  }
  authenticated = true;
  return connection.Send("235 2.7.0 authenticated\r\n");
}

void SmtpSink::Serve(LoopbackConnection& connection) {
  Session session;
  size_t index;
  {
    // The entry is made on connecting, so a client that never sends a command is counted too.
    std::lock_guard<std::mutex> lock(mMutex);
    index = mSessions.size();
    mSessions.emplace_back();
  }
  // Every step is recorded before its reply goes out, so the client never returns before the
  // test can see what arrived.
  auto record = [&] {
    std::lock_guard<std::mutex> lock(mMutex);
    mSessions[index] = session;
  };
  if (mOptions.silent) {
    // One day in milliseconds, still within an int; the wait normally ends earlier by the client's
    // close or the server's stop.
    connection.WaitForClose(24 * 3600 * 1000);
    record();
    return;
  }
  connection.Send("220 sink.test ESMTP\r\n");
  bool authenticated = false;
  std::string line;
  while (connection.ReadLine(line)) {
    const size_t blank = line.find(' ');
    const std::string verb = Upper(line.substr(0, blank));
    const std::string arguments = blank == std::string::npos ? "" : line.substr(blank + 1);
    std::string reply;
    if (verb == "EHLO") {
      session.greeting = arguments;
      // A hyphen after the code announces further lines and a blank marks the last one, so the
      // 8BITMIME line has to stay at the end.
      reply = "250-sink.test\r\n";
      if (!mOptions.authMechanisms.empty()) reply += "250-AUTH " + mOptions.authMechanisms + "\r\n";
      if (mOptions.offerStartTls) reply += "250-STARTTLS\r\n";
      reply += "250 8BITMIME\r\n";
    } else if (verb == "HELO") {
      session.greeting = arguments;
      reply = "250 sink.test\r\n";
    } else if (verb == "STARTTLS") {
      session.startTlsRequested = true;
      reply = "454 4.7.0 TLS not available\r\n";
    } else if (verb == "AUTH") {
      if (!Authenticate(connection, arguments, session, authenticated)) break;
      record();
      continue;
    } else if (verb == "MAIL" && !mOptions.password.empty() && !authenticated) {
      // This case has to come before the plain MAIL branch, which would accept the command without
      // a login.
      reply = "530 5.7.0 authentication required\r\n";
    } else if (verb == "MAIL") {
      session.mailFrom = AngleContent(arguments);
      reply = "250 2.1.0 ok\r\n";
    } else if (verb == "RCPT") {
      const std::string recipient = AngleContent(arguments);
      // A rejected address is not recorded, and the dialogue goes on, so other recipients can
      // still be accepted.
      if (!mOptions.rejectRecipient.empty() && recipient == mOptions.rejectRecipient) {
        reply = "550 5.1.1 no such user here\r\n";
      } else {
        session.recipients.push_back(recipient);
        reply = "250 2.1.5 ok\r\n";
      }
    } else if (verb == "DATA") {
      connection.Send("354 end with <CRLF>.<CRLF>\r\n");
      std::string raw;
      bool ended = false;
      // Line endings are kept so that data holds the exact bytes and a bare LF can be noticed.
      // Only a dot with CR LF ends the message; a dot with LF alone does not.
      while (connection.ReadLine(raw, true)) {
        if (raw.size() < 2 || raw.compare(raw.size() - 2, 2, "\r\n") != 0) {
          session.bareLineFeedInData = true;
        }
        if (raw == ".\r\n") {
          ended = true;
          break;
        }
        // Clients double a dot at the start of a line: "..x" is stored as ".x". A line read with
        // its ending has at least one character, so raw[0] exists.
        session.data += raw[0] == '.' ? raw.substr(1) : raw;
      }
      // The connection ended within the message: delivered stays false and the final record keeps
      // the partial data.
      if (!ended) break;
      session.delivered = true;
      reply = "250 2.0.0 queued\r\n";
    } else if (verb == "RSET" || verb == "NOOP") {
      reply = "250 2.0.0 ok\r\n";
    } else if (verb == "QUIT") {
      // QUIT leaves the loop before the common record and reply below, so it does both itself.
      record();
      connection.Send("221 2.0.0 bye\r\n");
      break;
    } else {
      reply = "502 5.5.2 command not recognized\r\n";
    }
    record();
    if (!connection.Send(reply)) break;
  }
  record();
}

// Looks for fixed header texts, so it reads only mails written in just this form; a field whose
// marker is missing stays empty.
SmtpMailContent ReadSmtpMail(const std::string& data) {
  SmtpMailContent mail;
  const std::string subjectAt = "Subject: =?UTF-8?B?";
  size_t at = data.find(subjectAt);
  if (at != std::string::npos) {
    at += subjectAt.size();
    mail.subject = Base64Decode(data.substr(at, data.find("?=", at) - at));
  }
  const std::string textAt = "Content-Transfer-Encoding: base64\r\n\r\n";
  at = data.find(textAt);
  if (at != std::string::npos) {
    at += textAt.size();
    // The text runs to the next blank line; Base64Decode skips the line breaks inside it.
    mail.text = Base64Decode(data.substr(at, data.find("\r\n\r\n", at) - at));
  }
  const std::string nameAt = "filename=\"=?UTF-8?B?";
  // Each search goes on from behind the last marker, which gives the names in message order.
  for (at = data.find(nameAt); at != std::string::npos; at = data.find(nameAt, at)) {
    at += nameAt.size();
    mail.attachments.push_back(Base64Decode(data.substr(at, data.find("?=", at) - at)));
  }
  return mail;
}
