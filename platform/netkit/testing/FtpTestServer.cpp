/*
 * Plays a small FTP server for tests, serving a folder of the local disk over loopback
 * connections. Serve handles one connection with its own Session, logs each command line and sends
 * back the reply that Handle returns. A transfer takes two commands: EPSV, PASV, EPRT or PORT
 * prepares the data endpoint, then RETR or STOR uses it up through OpenData. The command log and
 * the session count are shared with the test and guarded by mMutex.
 */
#include "platform/netkit/testing/FtpTestServer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/netkit/testing/TestFiles.h"

// The state of one control connection. cwd holds folder names below the served root and is empty
// at the root itself. passiveFd is an owned listener, or -1 for none, and the destructor closes
// one that no transfer used. An activePort of 0 means that no active endpoint is set.
struct FtpTestServer::Session {
  bool loggedIn = false;
  std::string user;
  std::vector<std::string> cwd;
  int passiveFd = -1;
  std::string activeAddress;
  int activePort = 0;
  ~Session() {
    if (passiveFd >= 0) close(passiveFd);
  }
};

namespace {

// The folders of a path resolved against the current folder; ".." stops at the root.
std::vector<std::string> Resolve(const std::vector<std::string>& cwd, const std::string& path) {
  // A leading slash starts from the root instead of cwd. From a/b the path "../c" gives a/c, and
  // "/x//./y" gives x/y, because empty and "." parts are skipped.
  std::vector<std::string> parts = path.empty() || path[0] != '/' ? cwd
                                                                   : std::vector<std::string>();
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  return parts;
}

// No parts means the root, which is written "/" and not as an empty string.
std::string Join(const std::vector<std::string>& parts) {
  std::string path;
  for (const std::string& part : parts) path += "/" + part;
  return path.empty() ? "/" : path;
}

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

FtpTestServer::FtpTestServer(std::string root, Options options)
    : mRoot(std::move(root)), mOptions(std::move(options)) {
  // Created once the root and options are in place, because the handler calls Serve, which needs
  // both.
  mServer = std::make_unique<LoopbackServer>(
      [this](LoopbackConnection& connection) { Serve(connection); });
}

// Returns a copy made under the lock, so a test can read it while a session is still adding
// commands.
std::vector<std::string> FtpTestServer::Commands() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mCommands;
}

int FtpTestServer::Sessions() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mSessions;
}

void FtpTestServer::Serve(LoopbackConnection& connection) {
  {
    std::lock_guard<std::mutex> lock(mMutex);
    ++mSessions;
  }
  Session session;
  connection.Send("220 ftp.test ready\r\n");
  std::string line;
  while (connection.ReadLine(line)) {
    const size_t blank = line.find(' ');
    // Without a blank, find gives npos and substr takes the whole line as the verb.
    std::string verb = line.substr(0, blank);
    for (char& c : verb) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string argument = blank == std::string::npos ? "" : line.substr(blank + 1);
    {
      std::lock_guard<std::mutex> lock(mMutex);
      // Logged before the reply goes out, so a client that has its answer can rely on the command
      // being in the log. The line keeps its received spelling; only verb is upper-cased.
      mCommands.push_back(line);
    }
    const std::string reply = Handle(session, connection, verb, argument);
    if (!connection.Send(reply) || verb == "QUIT") break;
  }
}

// Uses the prepared endpoint once and clears it, so each transfer needs a new one. A passive
// listener takes precedence over an active address. The caller takes over the returned descriptor;
// a negative one makes it answer 425.
int FtpTestServer::OpenData(Session& session) {
  if (session.passiveFd >= 0) {
    const int fd = LoopbackServer::Accept(session.passiveFd, mServer->Stopping(), 5000);
    close(session.passiveFd);
    session.passiveFd = -1;
    return fd;
  }
  if (session.activePort != 0) {
    const int fd = LoopbackServer::Connect(session.activeAddress, session.activePort);
    session.activePort = 0;
    return fd;
  }
  return -1;
}

std::string FtpTestServer::Handle(Session& session, LoopbackConnection& connection,
                                  const std::string& verb, const std::string& argument) {
  if (verb == "USER") {
    session.user = argument;
    return "331 password please\r\n";
  }
  if (verb == "PASS") {
    // A failed PASS also ends an earlier login, since the flag is overwritten either way.
    session.loggedIn = session.user == mOptions.user && argument == mOptions.password;
    return session.loggedIn ? "230 logged in\r\n" : "530 login incorrect\r\n";
  }
  if (verb == "QUIT") return "221 bye\r\n";
  // Verbs handled above this line work without a login; everything below needs one, even an
  // unknown verb.
  if (!session.loggedIn) return "530 please log in\r\n";
  if (verb == "PWD") return "257 \"" + Join(session.cwd) + "\" is the current folder\r\n";
  if (verb == "SYST") return "215 UNIX Type: L8\r\n";
  if (verb == "TYPE") return "200 type set to " + argument + "\r\n";
  if (verb == "CWD" || verb == "CDUP") {
    const std::vector<std::string> target = Resolve(session.cwd, verb == "CDUP" ? ".." : argument);
    // Checked before cwd changes, so a failed command leaves the session where it was.
    if (!IsFolder(mRoot + Join(target))) return "550 no such folder\r\n";
    session.cwd = target;
    return "250 folder changed\r\n";
  }
  if (verb == "MKD") {
    const std::vector<std::string> target = Resolve(session.cwd, argument);
    // An empty target is the root, which cannot be created. mkdir makes only the last folder, so
    // its parents must exist.
    if (target.empty() || mkdir((mRoot + Join(target)).c_str(), 0755) != 0) {
      return "550 cannot create folder\r\n";
    }
    return "257 \"" + Join(target) + "\" created\r\n";
  }
  if (verb == "EPSV" || verb == "PASV") {
    if (verb == "EPSV" && mOptions.refuseEpsv) return "500 EPSV not understood\r\n";
    // A repeated request replaces a listener that no transfer has used yet.
    if (session.passiveFd >= 0) close(session.passiveFd);
    int port = 0;
    session.passiveFd = LoopbackServer::Listen(port);
    if (session.passiveFd < 0) return "425 cannot open data port\r\n";
    if (verb == "EPSV") return "229 Entering Extended Passive Mode (|||" + std::to_string(port) + "|)\r\n";
    // The port travels as high and low byte: 50000 is sent as 195,80, since 195 * 256 + 80 =
    // 50000. PORT below reverses this.
    return "227 Entering Passive Mode (127,0,0,1," + std::to_string(port / 256) + "," +
           std::to_string(port % 256) + ")\r\n";
  }
  if (verb == "EPRT") {
    // |1|address|port|
    const char delimiter = argument.empty() ? '|' : argument[0];
    std::vector<std::string> fields;
    size_t start = 1;
    // "|1|host|5000|" gives "1", "host" and "5000". A field counts only when a delimiter closes
    // it, and an empty argument yields no fields and so the 522 reply.
    for (size_t end; (end = argument.find(delimiter, start)) != std::string::npos; start = end + 1) {
      fields.push_back(argument.substr(start, end - start));
    }
    if (fields.size() < 3 || fields[0] != "1") return "522 only IPv4, use (1)\r\n";
    session.activeAddress = fields[1];
    session.activePort = std::atoi(fields[2].c_str());
    return "200 EPRT ok\r\n";
  }
  if (verb == "PORT") {
    int n[6] = {};
    if (std::sscanf(argument.c_str(), "%d,%d,%d,%d,%d,%d", &n[0], &n[1], &n[2], &n[3], &n[4],
                    &n[5]) != 6) {
      return "501 bad PORT\r\n";
    }
    session.activeAddress = std::to_string(n[0]) + "." + std::to_string(n[1]) + "." +
                            std::to_string(n[2]) + "." + std::to_string(n[3]);
    session.activePort = n[4] * 256 + n[5];
    return "200 PORT ok\r\n";
  }
  const std::string file = mRoot + Join(Resolve(session.cwd, argument));
  if (verb == "SIZE") {
    if (!IsFile(file)) return "550 no such file\r\n";
    return "213 " + std::to_string(ReadFileBytes(file).size()) + "\r\n";
  }
  if (verb == "RETR") {
    if (!IsFile(file)) return "550 no such file\r\n";
    // The 150 goes out directly, before the data connection is opened, and the final reply is
    // returned for Serve to send. One command thus produces two replies.
    connection.Send("150 opening data connection\r\n");
    const int fd = OpenData(session);
    if (fd < 0) return "425 no data connection\r\n";
    LoopbackConnection data(fd, mServer->Stopping());
    if (!data.Send(ReadFileBytes(file))) return "426 transfer aborted\r\n";
    return "226 transfer complete\r\n";
  }
  if (verb == "STOR") {
    // Cutting after the last slash leaves the parent folder, "/srv/a/" for "/srv/a/b.txt". Join
    // guarantees that there is a slash to find.
    if (!IsFolder(file.substr(0, file.rfind('/') + 1))) return "553 no such folder\r\n";
    connection.Send("150 opening data connection\r\n");
    const int fd = OpenData(session);
    if (fd < 0) return "425 no data connection\r\n";
    LoopbackConnection data(fd, mServer->Stopping());
    std::string bytes;
    // No length is announced for an upload, so the client closing the data connection marks the
    // end of the file.
    data.ReadToEnd(bytes);
    WriteFileBytes(file, bytes);
    return "226 transfer complete\r\n";
  }
  return "502 command not implemented\r\n";
}
