#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "NetKitTestSupport.h"
#include "platform/netkit/testing/FtpTestServer.h"
#include "platform/netkit/testing/LoopbackServer.h"

namespace {

class NetKitFtpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(1, NetKitBind());
    mkdir(ServerFile("").c_str(), 0755);
    mkdir(LocalFile("").c_str(), 0755);
    mFtp.reset(NetKitCreate(kNetKitFtp, &EventLog::Callback, &mEvents));
    ASSERT_NE(nullptr, mFtp);
  }
  void TearDown() override {
    mFtp.reset();
    NetKitUnbind();
  }

  std::string ServerFile(const std::string& name) const { return mDir.File("server/" + name); }
  std::string LocalFile(const std::string& name) const { return mDir.File("local/" + name); }

  // The log on as the FTP wrapper does it: port, time-out, host, user, password, log on, binary.
  int Logon(int port, const std::string& password) {
    NetKitSetInt(mFtp.get(), kNetKitFtpRemotePort, port);
    NetKitSetInt(mFtp.get(), kNetKitFtpTimeout, 10);
    SetText(mFtp, kNetKitFtpRemoteHost, "127.0.0.1");
    SetText(mFtp, kNetKitFtpUser, "anna");
    SetText(mFtp, kNetKitFtpPassword, password);
    const int result = Do(mFtp, kNetKitFtpLogon);
    if (result == kNetKitOk) {
      EXPECT_EQ(kNetKitOk, NetKitSetInt(mFtp.get(), kNetKitFtpTransferMode, 2));
    }
    return result;
  }

  // Changes into the folder, making it first when it is missing.
  void MakeRemoteFolder(const std::string& name) {
    if (SetText(mFtp, kNetKitFtpRemotePath, name) == kNetKitOk) return;
    ASSERT_EQ(kNetKitOk, Do(mFtp, kNetKitFtpMakeDirectory, {name}));
    ASSERT_EQ(kNetKitOk, SetText(mFtp, kNetKitFtpRemotePath, name));
  }

  int Transfer(int method, const std::string& remote, const std::string& local) {
    SetText(mFtp, kNetKitFtpRemoteFile, remote);
    SetText(mFtp, kNetKitFtpLocalFile, local);
    return Do(mFtp, method);
  }

  std::string LastReply() const {
    const char* reply = NetKitGetLastError(mFtp.get());
    return reply == nullptr ? "" : reply;
  }

  TempFolder mDir;
  EventLog mEvents;
  KitObject mFtp;
};

FtpTestServer::Options Account(const std::string& password) {
  FtpTestServer::Options options;
  options.password = password;
  return options;
}

size_t IndexOf(const std::vector<std::string>& commands, const std::string& command) {
  return static_cast<size_t>(std::find(commands.begin(), commands.end(), command) -
                             commands.begin());
}

}  // namespace

TEST_F(NetKitFtpTest, LogonChecksTheAccountAndHidesThePassword) {
  FtpTestServer server(ServerFile(""), Account("Ftp-S3cret"));
  TraceLog trace;
  EXPECT_EQ(kNetKitErrFtpProtocol, Logon(server.Port(), "wrong"));
  EXPECT_EQ(0u, LastReply().find("530")) << LastReply();
  ASSERT_EQ(kNetKitOk, Logon(server.Port(), "Ftp-S3cret"));

  const auto commands = server.Commands();
  EXPECT_LT(IndexOf(commands, "USER anna"), IndexOf(commands, "PASS Ftp-S3cret"));
  EXPECT_LT(IndexOf(commands, "PASS Ftp-S3cret"), commands.size());
  const std::string text = trace.Text();
  EXPECT_NE(std::string::npos, text.find("FTP > PASS ****")) << text;
  EXPECT_EQ(std::string::npos, text.find("Ftp-S3cret")) << text;
}

TEST_F(NetKitFtpTest, UploadMakesTheFoldersAndDownloadBringsTheFileBack) {
  FtpTestServer server(ServerFile(""), Account("pw"));
  const std::string bytes = BinaryBytes(200000);
  WriteFileBytes(LocalFile("report.pdf"), bytes);
  ASSERT_EQ(kNetKitOk, Logon(server.Port(), "pw"));

  EXPECT_EQ(kNetKitErrFtpProtocol, SetText(mFtp, kNetKitFtpRemotePath, "a"));
  EXPECT_EQ(0u, LastReply().find("550")) << LastReply();
  MakeRemoteFolder("a");
  MakeRemoteFolder("b");
  ASSERT_EQ(kNetKitOk, Transfer(kNetKitFtpUpload, "leaf.pdf", LocalFile("report.pdf")));
  EXPECT_EQ(bytes, ReadFileBytes(ServerFile("a/b/leaf.pdf")));
  auto transfers = mEvents.Of(kNetKitFtpEventTransfer);
  ASSERT_FALSE(transfers.empty());
  EXPECT_EQ(std::to_string(bytes.size()), transfers.back().params.at(0));

  ASSERT_EQ(kNetKitOk, Transfer(kNetKitFtpDownload, "leaf.pdf", LocalFile("copy.pdf")));
  EXPECT_EQ(bytes, ReadFileBytes(LocalFile("copy.pdf")));
  // From an absolute folder and with a folder in the file name.
  ASSERT_EQ(kNetKitOk, SetText(mFtp, kNetKitFtpRemotePath, "/a"));
  ASSERT_EQ(kNetKitOk, Transfer(kNetKitFtpDownload, "b/leaf.pdf", LocalFile("again.pdf")));
  EXPECT_EQ(bytes, ReadFileBytes(LocalFile("again.pdf")));

  const auto commands = server.Commands();
  const size_t store = IndexOf(commands, "STOR leaf.pdf");
  ASSERT_LT(store, commands.size());
  EXPECT_LT(IndexOf(commands, "TYPE I"), store);
  EXPECT_LT(IndexOf(commands, "MKD a"), IndexOf(commands, "MKD b"));
  // One control connection carried the whole session.
  EXPECT_EQ(1, server.Sessions());
}

TEST_F(NetKitFtpTest, MissingRemoteFileOrFolderLeavesNoLocalFile) {
  FtpTestServer server(ServerFile(""), Account("pw"));
  mkdir(ServerFile("a").c_str(), 0755);
  ASSERT_EQ(kNetKitOk, Logon(server.Port(), "pw"));
  for (const char* remote : {"missing/x.pdf", "a/x.pdf"}) {
    EXPECT_EQ(kNetKitErrFtpProtocol, Transfer(kNetKitFtpDownload, remote, LocalFile("x.pdf")))
        << remote;
    EXPECT_EQ(0u, LastReply().find("550")) << remote << ": " << LastReply();
    EXPECT_FALSE(FileExists(LocalFile("x.pdf"))) << remote;
  }
  // The session is still good after the refusals.
  WriteFileBytes(ServerFile("a/here.txt"), "here");
  ASSERT_EQ(kNetKitOk, Transfer(kNetKitFtpDownload, "a/here.txt", LocalFile("here.txt")));
  EXPECT_EQ("here", ReadFileBytes(LocalFile("here.txt")));
}

TEST_F(NetKitFtpTest, DataConnectionModes) {
  struct Case {
    const char* what;
    bool passive;
    bool refuseEpsv;
    const char* expectedCommand;
  } cases[] = {
      {"extended passive", true, false, "EPSV"},
      {"passive after a refused EPSV", true, true, "PASV"},
      {"active", false, false, "EPRT |1|127.0.0.1|"},
  };
  for (const Case& c : cases) {
    FtpTestServer::Options options = Account("pw");
    options.refuseEpsv = c.refuseEpsv;
    FtpTestServer server(ServerFile(""), options);
    WriteFileBytes(LocalFile("f.bin"), c.what);
    ASSERT_EQ(kNetKitOk, NetKitSetInt(mFtp.get(), kNetKitFtpPassive, c.passive ? 1 : 0));
    ASSERT_EQ(kNetKitOk, Logon(server.Port(), "pw")) << c.what;
    ASSERT_EQ(kNetKitOk, Transfer(kNetKitFtpUpload, "f.bin", LocalFile("f.bin"))) << c.what;
    EXPECT_EQ(c.what, ReadFileBytes(ServerFile("f.bin")));
    bool seen = false;
    for (const std::string& command : server.Commands()) {
      seen |= command.compare(0, std::string(c.expectedCommand).size(), c.expectedCommand) == 0;
    }
    EXPECT_TRUE(seen) << c.what;
    ASSERT_EQ(kNetKitOk, Do(mFtp, kNetKitFtpLogoff));
  }
}

TEST_F(NetKitFtpTest, OperationsNeedALogonAndLogoffEndsTheSession) {
  FtpTestServer server(ServerFile(""), Account("pw"));
  WriteFileBytes(LocalFile("f.bin"), "data");
  EXPECT_EQ(kNetKitErrNotConnected, Transfer(kNetKitFtpUpload, "f.bin", LocalFile("f.bin")));
  EXPECT_EQ(kNetKitErrNotConnected, Transfer(kNetKitFtpDownload, "f.bin", LocalFile("g.bin")));
  EXPECT_EQ(kNetKitErrNotConnected, Do(mFtp, kNetKitFtpMakeDirectory, {"a"}));
  SetText(mFtp, kNetKitFtpRemoteHost, "");
  EXPECT_EQ(kNetKitErrInvalidServer, Do(mFtp, kNetKitFtpLogon));
  SetText(mFtp, kNetKitFtpRemoteHost, "host name");
  EXPECT_EQ(kNetKitErrInvalidServer, Do(mFtp, kNetKitFtpLogon));
  EXPECT_TRUE(server.Commands().empty());

  ASSERT_EQ(kNetKitOk, Logon(server.Port(), "pw"));
  ASSERT_EQ(kNetKitOk, Do(mFtp, kNetKitFtpLogoff));
  EXPECT_EQ("QUIT", server.Commands().back());
  EXPECT_EQ(kNetKitErrNotConnected, Transfer(kNetKitFtpUpload, "f.bin", LocalFile("f.bin")));

  EXPECT_EQ(kNetKitErrConnectionRefused, Logon(LoopbackServer::UnusedPort(), "pw"));
}

TEST_F(NetKitFtpTest, LocalFileAndArgumentProblems) {
  FtpTestServer server(ServerFile(""), Account("pw"));
  WriteFileBytes(LocalFile("f.bin"), "data");
  ASSERT_EQ(kNetKitOk, Logon(server.Port(), "pw"));
  struct Case {
    const char* what;
    int method;
    std::string remote;
    std::string local;
    int expected;
  } cases[] = {
      {"missing local file", kNetKitFtpUpload, "f.bin", LocalFile("none"), kNetKitErrLocalFileRead},
      {"folder as local file", kNetKitFtpUpload, "f.bin", LocalFile(""), kNetKitErrLocalFileRead},
      {"no remote file", kNetKitFtpUpload, "", LocalFile("f.bin"), kNetKitErrNoRemoteFile},
      {"command in the name", kNetKitFtpUpload, "f.bin\r\nDELE x", LocalFile("f.bin"),
       kNetKitErrInvalidArgument},
      {"no local file", kNetKitFtpDownload, "f.bin", "", kNetKitErrLocalFileOpen},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, Transfer(c.method, c.remote, c.local)) << c.what;
  }
  EXPECT_EQ(kNetKitErrInvalidArgument, Do(mFtp, kNetKitFtpMakeDirectory, {"x\r\nDELE y"}));
  EXPECT_EQ(kNetKitErrInvalidArgument, SetText(mFtp, kNetKitFtpRemotePath, "x\nDELE y"));

  // A download into a folder that cannot take the file fails without touching the server file.
  WriteFileBytes(ServerFile("f.bin"), "remote");
  EXPECT_EQ(kNetKitErrLocalFileOpen,
            Transfer(kNetKitFtpDownload, "f.bin", LocalFile("no-folder/f.bin")));
  EXPECT_EQ("remote", ReadFileBytes(ServerFile("f.bin")));
}
