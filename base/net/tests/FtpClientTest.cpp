/*
 * Runs the FTP client against a test server on the loopback address whose root is the "server"
 * folder inside the test's own folder. Files move between that folder and its neighbour "local",
 * so a transfer is checked by comparing bytes on disk, while the server's command log shows which
 * steps the client took. A client has to log on before it transfers, and an upload leaves it in
 * the remote folder it reached, so the order of calls within a test matters. Failures are compared
 * as the codes that CodeOf takes from the thrown exception.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "base/container/GTable.h"
#include "base/error/GNException.h"
#include "base/net/GFtpClient.h"
#include "platform/netkit/testing/FtpTestServer.h"
#include "platform/netkit/testing/LoopbackServer.h"
#include "platform/netkit/testing/TraceLog.h"

namespace {
class FtpClientTest : public NetServicesTest {
 protected:
  // Both folders have to exist before a test writes its files there or gives "server" to the test
  // server as its root.
  void SetUp() override {
    NetServicesTest::SetUp();
    mkdir(mDir.File("server").c_str(), 0755);
    mkdir(mDir.File("local").c_str(), 0755);
  }
  std::string ServerFile(const std::string& name) const { return mDir.File("server/" + name); }
  GPathName LocalPath(const std::string& name) const { return Path("local/" + name); }
  std::string LocalFile(const std::string& name) const { return mDir.File("local/" + name); }

  void Logon(GFtpClient& client, int port, const std::string& password = "pw") {
    client.Logon(Buf("127.0.0.1"), Buf("anna"), Buf(password), 10, port);
  }
  // Matches by prefix: "MKD a" would also count a command such as "MKD ab", and an expected 0
  // means that no command starts with the text.
  static size_t Count(const std::vector<std::string>& commands, const std::string& prefix) {
    return static_cast<size_t>(std::count_if(commands.begin(), commands.end(), [&](const std::string& command) {
      return command.compare(0, prefix.size(), prefix) == 0;
    }));
  }
};
}  // namespace

TEST_F(FtpClientTest, UploadMakesTheRemoteFoldersAndStoresTheFile) {
  FtpTestServer server(ServerFile(""), FtpTestServer::Options());
  const std::string bytes = BinaryBytes(150000);
  WriteFileBytes(LocalFile("report.pdf"), bytes);
  GFtpClient client;
  Logon(client, server.Port());
  EXPECT_TRUE(client.IsLoggedOn());
  RecordingProgress progress;
  progress.SetScale(1000);

  client.Upload(Buf("ftp://127.0.0.1/a/b/other-name.pdf"), LocalPath("report.pdf"), &progress);

  // The file keeps the local leaf name; the remote path's last name is not used.
  EXPECT_EQ(bytes, ReadFileBytes(ServerFile("a/b/report.pdf")));
  EXPECT_FALSE(FileExists(ServerFile("a/b/other-name.pdf")));
  const auto commands = server.Commands();
  EXPECT_EQ(1u, Count(commands, "MKD a"));
  EXPECT_EQ(1u, Count(commands, "MKD b"));
  EXPECT_EQ(1u, Count(commands, "TYPE I"));
  ASSERT_FALSE(progress.Values().empty());
  EXPECT_EQ(1000, progress.Values().back());
  // More than one value shows that progress is reported in steps and not just once at the end.
  EXPECT_GT(progress.Values().size(), 1u);

  // Folders change relative to where the last operation left the client; existing ones are not
  // made again.
  client.Upload(Buf("127.0.0.1/c/x.pdf"), LocalPath("report.pdf"), nullptr);
  // The client was still in a/b, so c is made there and the file lands in a/b/c although the path
  // names only c.
  EXPECT_EQ(bytes, ReadFileBytes(ServerFile("a/b/c/report.pdf")));
  mkdir(ServerFile("a/b/c/d").c_str(), 0755);
  client.Upload(Buf("127.0.0.1/d/x.pdf"), LocalPath("report.pdf"), nullptr);
  EXPECT_EQ(bytes, ReadFileBytes(ServerFile("a/b/c/d/report.pdf")));
  EXPECT_EQ(0u, Count(server.Commands(), "MKD d"));
}

TEST_F(FtpClientTest, RemotePathsNameTheFoldersAfterTheHost) {
  // The first name counts as the host and the last as the file, so "host/file.pdf" leaves no
  // folder. Both kinds of slash separate names. An empty host, as in "/a/b/file.pdf", or an empty
  // name right after the host gives an empty list.
  const std::pair<std::string, std::vector<std::string>> rows[] = {
      {"ftp://host/a/b/file.pdf", {"a", "b"}},
      {"host\\a\\b\\file.pdf", {"a", "b"}},
      {"host/file.pdf", {}},
      {"/a/b/file.pdf", {}},
      {"file.pdf", {}},
      {"ftp://host//a/file.pdf", {}},
      {"", {}},
      {"x:", {}},
  };
  for (const auto& row : rows) {
    GTable<GBuffer> folders;
    GFtpClient::GetRemoteFolders(Buf(row.first), folders);
    std::vector<std::string> names;
    for (const GBuffer& folder : folders) names.push_back(Bytes(folder));
    EXPECT_EQ(row.second, names) << row.first;
  }
}

TEST_F(FtpClientTest, DownloadReplacesTheLocalFileAndMissingRemotesAreUnavailable) {
  FtpTestServer server(ServerFile(""), FtpTestServer::Options());
  mkdir(ServerFile("in").c_str(), 0755);
  WriteFileBytes(ServerFile("in/job.pdf"), "remote bytes");
  // The old content has 34 characters and the new one 12, so a file that was overwritten without
  // being cut would show a leftover tail.
  WriteFileBytes(LocalFile("job.pdf"), "an older local file that is longer");
  GFtpClient client;
  Logon(client, server.Port());
  RecordingProgress progress;
  client.Download(Buf("in/job.pdf"), LocalPath("job.pdf"), &progress);
  EXPECT_EQ("remote bytes", ReadFileBytes(LocalFile("job.pdf")));
  EXPECT_EQ(100, progress.GetValue());

  // The first path fails at the folder and the second at the file. Both must end in the same code,
  // and neither may leave an empty local file behind.
  for (const char* remote : {"missing/job.pdf", "in/missing.pdf"}) {
    const int code = CodeOf([&] { client.Download(Buf(remote), LocalPath("other.pdf"), nullptr); });
    EXPECT_EQ(10111027, code) << remote;
    EXPECT_EQ("The remote file is unavailable", MessageOf(code));
    EXPECT_FALSE(FileExists(LocalFile("other.pdf"))) << remote;
  }
  EXPECT_TRUE(client.IsLoggedOn());
}

TEST_F(FtpClientTest, RelativeLocalFileStopsTheDownload) {
  FtpTestServer server(ServerFile(""), FtpTestServer::Options());
  WriteFileBytes(ServerFile("job.pdf"), "remote");
  GFtpClient client;
  Logon(client, server.Port());
  // The remote file exists, so the code can only come from the relative local path, and it has to
  // come before a RETR is sent.
  EXPECT_EQ(10111025, CodeOf([&] { client.Download(Buf("job.pdf"), GPathName("relative.pdf"), nullptr); }));
  EXPECT_EQ(0u, Count(server.Commands(), "RETR"));
}

TEST_F(FtpClientTest, LogonFailuresMapToTheirCodes) {
  FtpTestServer server(ServerFile(""), FtpTestServer::Options());
  TraceLog trace;
  GFtpClient client;
  EXPECT_EQ(10111026, CodeOf([&] { Logon(client, server.Port(), "wrong-Secret"); }));
  EXPECT_FALSE(client.IsLoggedOn());
  // The refused password must not show up in the trace, even though the logon that carried it
  // failed.
  EXPECT_EQ(std::string::npos, trace.Text().find("wrong-Secret"));
  EXPECT_EQ(10111088, CodeOf([&] { Logon(client, LoopbackServer::UnusedPort()); }));
  EXPECT_EQ(10111003, CodeOf([&] { client.Logon(Buf("bad host"), Buf("anna"), Buf("pw"), 10, server.Port()); }));
  EXPECT_FALSE(client.IsLoggedOn());

  // The same client object logs on after three failures, so a failed logon must leave nothing
  // behind that blocks the next one.
  Logon(client, server.Port());
  EXPECT_TRUE(client.IsLoggedOn());
  client.Logoff();
  EXPECT_FALSE(client.IsLoggedOn());
  EXPECT_EQ("QUIT", server.Commands().back());
  // The local file exists, so the code below comes from the missing logon and not from the file.
  WriteFileBytes(LocalFile("f.bin"), "data");
  EXPECT_EQ(10111131, CodeOf([&] { client.Upload(Buf("host/f.bin"), LocalPath("f.bin"), nullptr); }));
}

TEST_F(FtpClientTest, PassiveAndActiveTransfers) {
  FtpTestServer server(ServerFile(""), FtpTestServer::Options());
  WriteFileBytes(LocalFile("f.bin"), "active data");
  GFtpClient client;
  // Passive mode is switched off before the logon. With EPRT the client names a port of its own
  // for the server to connect to, so the single EPRT below shows that the one upload used an
  // active data connection.
  EXPECT_EQ(0, client.SetPassive(false));
  Logon(client, server.Port());
  client.Upload(Buf("host/f.bin"), LocalPath("f.bin"), nullptr);
  EXPECT_EQ("active data", ReadFileBytes(ServerFile("f.bin")));
  EXPECT_EQ(1u, Count(server.Commands(), "EPRT"));
}
