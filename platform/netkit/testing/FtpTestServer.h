#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/netkit/testing/LoopbackServer.h"

// A minimal FTP server over a folder: USER, PASS, PWD, CWD, CDUP, MKD, TYPE, EPSV, PASV, EPRT,
// PORT, SIZE, STOR, RETR, QUIT. Paths never leave the folder.
class FtpTestServer {
 public:
  struct Options {
    std::string user = "anna";
    std::string password = "pw";
    bool refuseEpsv = false;
  };

  FtpTestServer(std::string root, Options options);
  int Port() const { return mServer->Port(); }
  // Every command received, in order, across sessions.
  std::vector<std::string> Commands() const;
  int Sessions() const;

 private:
  struct Session;
  void Serve(LoopbackConnection& connection);
  std::string Handle(Session& session, LoopbackConnection& connection, const std::string& verb,
                     const std::string& argument);
  int OpenData(Session& session);

  std::string mRoot;
  Options mOptions;
  mutable std::mutex mMutex;
  std::vector<std::string> mCommands;
  int mSessions = 0;
  std::unique_ptr<LoopbackServer> mServer;
};
