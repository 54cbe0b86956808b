/*
 * Follows a log message that the logger refuses, or that finds no logger: it is stored as a file
 * in the back-up folder or waits in memory, and a later replay sends it and removes the file. A
 * ScopedTransport plays the logger while it lives; it records what it is given, and a non-zero
 * result makes the sending count as failed. Several tests therefore log inside an inner block with
 * a failing transport and replay after that block has ended. Sent messages are compared through
 * Describe, stored ones through their bytes.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/container/GTable.h"
#include "base/debug/GQXCDebugStream.h"
#include "common/log/GQXCLogBackupFiles.h"
#include "common/log/GQXCLogSupport.h"
#include "testing/DiskRoom.h"
#include "testing/QXCServerRootTest.h"

using qxctest::Describe;

namespace {
// The number goes into both arguments, so a message can be recognised whatever order it arrives
// in: 2 gives "40700017|file2.pdf|2" in Describe and "D 40700017 2 S 9 file2.pdf N 2 " in a file.
GQXCDataString Numbered(int n) {
  GQXCDataString m(40700017);
  m.AddString(GString(("file" + std::to_string(n) + ".pdf").c_str()));
  m.AddInt32(n);
  return m;
}

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty text, so the
// comparison fails instead of the reading.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

class BackupFilesTest : public qxctest::ServerRootTest {
 protected:
  std::string FilePath(const std::string& leaf) { return BackupFolder() + "/" + leaf; }
  // Back-up file names contain the base name of the running program, so expected names are built
  // from it and not from a fixed word.
  std::string Program() { return Utf8(GGetProcessServices()->GetApplicationPath().GetBaseName()); }
};

TEST_F(BackupFilesTest, UndeliveredMessagesWaitInFilesUntilAReplaySendsThemOnce) {
  {
    qxctest::ScopedTransport down(5);  // the logger answers with a failure
    for (int i = 0; i < 3; ++i) GQXCLogSupport::Log(Numbered(i));
    // A failing transport still records the attempts, so the three messages show up here as well
    // as in the files.
    EXPECT_EQ(3u, down->Messages().size());
  }
  std::vector<std::string> files = BackupFolderEntries();
  ASSERT_EQ(3u, files.size());
  // After "Log " come the program name and process id without a gap, then a blank and a four-digit
  // number.
  const std::regex name("Log " + Program() + std::to_string(getpid()) + " [0-9]{4}\\.log");
  std::set<std::string> stored;
  for (const std::string& leaf : files) {
    EXPECT_TRUE(std::regex_match(leaf, name)) << leaf;
    stored.insert(Slurp(FilePath(leaf)));
  }
  // A set, because the test does not fix which file holds which message. The 9 is the byte length
  // of "file0.pdf", and the blank at the end closes the last integer.
  EXPECT_EQ((std::set<std::string>{"D 40700017 2 S 9 file0.pdf N 0 ", "D 40700017 2 S 9 file1.pdf N 1 ",
                                   "D 40700017 2 S 9 file2.pdf N 2 "}),
            stored);

  GTable<GString> texts;
  // Listing the events as texts must not use them up: the replay below still has to find all three
  // files.
  GQXCLogSupport::GetBackupEvents(texts);
  ASSERT_EQ(3, texts.Count());
  EXPECT_EQ(0u, Utf8(texts[0]).find("The Quarrix Server Cleaner failed to delete file file"));

  qxctest::ScopedTransport up;
  EXPECT_TRUE(GQXCLogSupport::LogBackupEvents());
  // A multiset keeps duplicates, so a message sent twice would make the comparison fail; a plain
  // set would hide it.
  std::multiset<std::string> sent;
  for (const GQXCDataString& m : up->Messages()) sent.insert(Describe(m));
  EXPECT_EQ((std::multiset<std::string>{"40700017|file0.pdf|0", "40700017|file1.pdf|1", "40700017|file2.pdf|2"}),
            sent);
  EXPECT_TRUE(BackupFolderEntries().empty());
  // Forget the first replay's messages, so that the check for emptiness speaks of the second
  // replay alone.
  up->Clear();
  EXPECT_TRUE(GQXCLogSupport::LogBackupEvents());  // an empty folder: nothing to send
  EXPECT_TRUE(up->Messages().empty());
}

TEST_F(BackupFilesTest, WithoutTransportEveryMessageIsKept) {
  // No ScopedTransport lives in this test, so the message goes straight to a file.
  GQXCLogSupport::Log(Numbered(1));
  ASSERT_EQ(1u, BackupFolderEntries().size());
  EXPECT_FALSE(GQXCLogSupport::LogBackupEvents());  // no way to the logger: the file stays
  EXPECT_FALSE(GQXCLogSupport::LogOneBackupEvent());
  EXPECT_EQ(1u, BackupFolderEntries().size());
}

TEST_F(BackupFilesTest, MessagesThatFindNeitherLoggerNorRoomWaitInMemoryInOrder) {
  {
    qxctest::ScopedTransport down(5);
    // With no room on the disk as well, neither way of keeping the message outside the process is
    // open. Both conditions end with the block.
    DiskRoom full(0);
    for (int i = 0; i < 3; ++i) GQXCLogSupport::Log(Numbered(i));
    EXPECT_TRUE(BackupFolderEntries().empty());  // no half-written file either
    EXPECT_FALSE(GQXCLogSupport::LogBackupEvents());
  }
  // Room again, the logger still down: the replay puts them into back-up files.
  {
    // The result of this replay is not checked; what counts is that the three messages have moved
    // from memory into one file each.
    qxctest::ScopedTransport down(5);
    GQXCLogSupport::LogBackupEvents();
    EXPECT_EQ(3u, BackupFolderEntries().size());
  }
  // With the logger back, the next message goes after those that waited.
  qxctest::ScopedTransport up;
  EXPECT_TRUE(GQXCLogSupport::LogBackupEvents());
  GQXCLogSupport::Log(Numbered(3));
  std::multiset<std::string> sent;
  for (const GQXCDataString& m : up->Messages()) sent.insert(Describe(m));
  EXPECT_EQ((std::multiset<std::string>{"40700017|file0.pdf|0", "40700017|file1.pdf|1", "40700017|file2.pdf|2",
                                        "40700017|file3.pdf|3"}),
            sent);
  // The multiset above ignores order, so this line is what shows that the new message came after
  // the three older ones.
  EXPECT_EQ("40700017|file3.pdf|3", Describe(up->Messages().back()));
}

TEST_F(BackupFilesTest, DeliveredMessagesLeaveNoFile) {
  qxctest::ScopedTransport up;
  GQXCLogSupport::Log(Numbered(1));
  EXPECT_EQ(1u, up->Messages().size());
  EXPECT_TRUE(BackupFolderEntries().empty());
}

// Both processes log the same numbers (0 to 24 and 1000 to 1024), so texts repeat and the test
// counts files instead of comparing a set of messages.
TEST_F(BackupFilesTest, ThreadsAndProcessesLoggingAtOnceGetFilesOfTheirOwn) {
  constexpr int kPerWriter = 25;
  // Two processes, each with two threads, all writing while the logger is down.
  std::vector<pid_t> children;
  for (int p = 0; p < 2; ++p) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::vector<std::thread> threads;
      for (int t = 0; t < 2; ++t) {
        // The thread number is captured by value, since the loop changes t while the threads run.
        threads.emplace_back([t] {
          for (int i = 0; i < kPerWriter; ++i) GQXCLogSupport::Log(Numbered(1000 * t + i));
        });
      }
      // All threads must have finished before _exit, which would end them in the middle of their
      // writing.
      for (std::thread& t : threads) t.join();
      // Leaves the child at once. A return would let it carry on with the rest of the test run as
      // a second copy of the parent.
      _exit(0);
    }
    children.push_back(child);
  }
  // The files may be counted after both children have ended, not before. WEXITSTATUS has a meaning
  // just where WIFEXITED is true, hence the order of the two.
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::vector<std::string> files = BackupFolderEntries();
  EXPECT_EQ(static_cast<size_t>(4 * kPerWriter), files.size());
  std::set<std::string> writers;
  for (const std::string& leaf : files) {
    // Cuts at the last blank, since a program name may contain blanks itself: "Log prog77
    // 0003.log" gives "Log prog77". Threads of one process share that prefix and differ in the
    // number.
    writers.insert(leaf.substr(0, leaf.rfind(' ')));
    EXPECT_EQ(0u, Slurp(FilePath(leaf)).find("D 40700017 2 S "));
  }
  EXPECT_EQ(2u, writers.size());  // one name prefix per process

  qxctest::ScopedTransport up;
  EXPECT_TRUE(GQXCLogSupport::LogBackupEvents());
  EXPECT_EQ(static_cast<size_t>(4 * kPerWriter), up->Messages().size());
}

// A replay killed while it sent a message leaves the file under its claim: the next replay gives
// back the claim of a process that has ended and sends the message, and leaves a live one's alone.
TEST_F(BackupFilesTest, TheClaimOfAReplayWhoseProcessEndedIsSentByTheNextReplay) {
  {
    qxctest::ScopedTransport down(1);
    GQXCLogSupport::Log(Numbered(1));
    GQXCLogSupport::Log(Numbered(2));
  }
  std::vector<std::string> files = BackupFolderEntries();
  ASSERT_EQ(2u, files.size());
  // Makes a process id that belongs to no running process. The waitpid is needed, because an ended
  // child keeps its id until its parent has collected it.
  pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  ASSERT_EQ(ended, waitpid(ended, nullptr, 0));
  // A claimed file is named with a leading dot, its old name, the id of the claiming process and
  // ".sending", such as ".Log prog77 0000.log.81.sending". The id tells a replay whether the
  // claimant still runs.
  const std::string abandoned = "." + files[0] + "." + std::to_string(ended) + ".sending";
  // The test's own id stands for a claimant that is still alive.
  const std::string live = "." + files[1] + "." + std::to_string(getpid()) + ".sending";
  std::filesystem::rename(FilePath(files[0]), FilePath(abandoned));
  std::filesystem::rename(FilePath(files[1]), FilePath(live));

  qxctest::ScopedTransport up;
  EXPECT_TRUE(GQXCLogSupport::LogBackupEvents());
  ASSERT_EQ(1u, up->Messages().size());
  // This relies on the first listed file being the one logged first, so that the abandoned claim
  // holds message 1.
  EXPECT_EQ("40700017|file1.pdf|1", Describe(up->Messages()[0]));
  EXPECT_EQ(std::vector<std::string>{live}, BackupFolderEntries());
}

TEST_F(BackupFilesTest, ReplayKeepsWhatItCannotReadAndGoesOnWithTheRest) {
  {
    qxctest::ScopedTransport down(1);
    GQXCLogSupport::Log(Numbered(1));
    GQXCLogSupport::Log(Numbered(2));
  }
  // WriteFile takes a path below the root, so the root and the slash after it are cut off: with
  // root "/r" and folder "/r/a/b", substr(3) leaves "a/b".
  WriteFile(BackupFolder().substr(mRoot.size() + 1) + "/Log damaged 0001.log", "not a stored message");
  // A link without a target appears in the folder listing, but there is nothing to open behind it.
  MakeLink(mRoot + "/missing", BackupFolder().substr(mRoot.size() + 1) + "/Log dangling 0002.log");
  WriteFile(BackupFolder().substr(mRoot.size() + 1) + "/.Log 123456.tmp", "D 1 0 ");  // being written

  qxctest::ScopedTransport up;
  // False although both good messages went out, because entries that could not be replayed remain.
  // The bad ones must not stop the rest.
  EXPECT_FALSE(GQXCLogSupport::LogBackupEvents());
  EXPECT_EQ(2u, up->Messages().size());
  // The comparison depends on order: the dot sorts before "L", and "damaged" before "dangling".
  EXPECT_EQ((std::vector<std::string>{".Log 123456.tmp", "Log damaged 0001.log", "Log dangling 0002.log"}),
            BackupFolderEntries());
  up->Clear();
  EXPECT_FALSE(GQXCLogSupport::LogBackupEvents());  // nothing is sent a second time
  EXPECT_TRUE(up->Messages().empty());

  GTable<GString> texts;
  GQXCLogSupport::GetBackupEvents(texts);
  EXPECT_EQ(0, texts.Count());
}

TEST_F(BackupFilesTest, OneEventAtATime) {
  {
    qxctest::ScopedTransport down(1);
    GQXCLogSupport::Log(Numbered(1));
    GQXCLogSupport::Log(Numbered(2));
  }
  WriteFile(BackupFolder().substr(mRoot.size() + 1) + "/Log damaged 0001.log", "D x");
  qxctest::ScopedTransport logger(1);
  // The refused attempt is recorded by the transport too, and is counted in the total of 3 below.
  EXPECT_FALSE(GQXCLogSupport::LogOneBackupEvent());  // the send fails: the file stays
  EXPECT_EQ(3u, BackupFolderEntries().size());
  logger->SetResult(0);
  EXPECT_TRUE(GQXCLogSupport::LogOneBackupEvent());
  EXPECT_TRUE(GQXCLogSupport::LogOneBackupEvent());
  EXPECT_FALSE(GQXCLogSupport::LogOneBackupEvent());  // only the damaged file is left
  // One refused attempt and two deliveries. The damaged file adds nothing, as no message can be
  // read from it.
  EXPECT_EQ(3u, logger->Messages().size());
  EXPECT_EQ((std::vector<std::string>{"Log damaged 0001.log"}), BackupFolderEntries());
}

TEST_F(BackupFilesTest, WhenEveryNameIsTakenTheMessageIsLostCleanly) {
  std::string prefix = "Log " + Program() + std::to_string(getpid()) + " ";
  // Nothing has been logged yet, so the folder has to be made before the names can be occupied.
  std::filesystem::create_directories(BackupFolder());
  for (int n = 0; n < 10000; ++n) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", n);
    // The unnamed stream creates an empty file and closes it in the same statement, so the loop
    // does not pile up open files.
    std::ofstream(FilePath(prefix + digits + ".log"));
  }
  GQXCLogSupport::Log(Numbered(1));  // raises nothing
  // The same count as before also rules out a temporary file left over from the attempt.
  EXPECT_EQ(10000u, BackupFolderEntries().size());  // and leaves no file behind
}

// Without a registered folder and without a transport there is nowhere to put the message.
TEST_F(BackupFilesTest, UnregisteredServerFolderLosesTheMessageQuietly) {
  GClearSpecialFolderPaths();
  GQXCLogSupport::Log(Numbered(1));
  // A relative path: the folder must not appear in the working directory as a substitute.
  EXPECT_FALSE(std::filesystem::exists("Logs In Progress"));
  EXPECT_TRUE(GQXCLogSupport::LogBackupEvents());
}
// Sends the debug stream's lines to a file of the test while it lives.
class DebugFile {
 public:
  // The path is set before the sink is switched on, so that no line goes to a path set earlier.
  explicit DebugFile(const std::string& path) : mPath(path) {
    GQXCDebugStream::Get().SetFilePath(GPathName(path.c_str()));
    GQXCDebugStream::Get().SetSinkFile(true);
  }
  // The debug stream is shared by the whole process, so later tests would go on writing to this
  // file if the sink stayed on.
  ~DebugFile() { GQXCDebugStream::Get().SetSinkFile(false); }
  std::string Text() const { return Slurp(mPath); }

 private:
  std::string mPath;
};

TEST_F(BackupFilesTest, ProblemsAreWrittenToTheDebugStream) {
  DebugFile debug(mRoot + "/debug.log");
  WriteFile(BackupFolder().substr(mRoot.size() + 1) + "/Log damaged 0001.log", "garbage");
  MakeLink(mRoot + "/missing", BackupFolder().substr(mRoot.size() + 1) + "/Log dangling 0002.log");
  GQXCLogSupport::LogBackupEvents();
  // The folder is noted while the special paths are still registered, since the expected line
  // names it after they have been cleared.
  const std::string folder = BackupFolder();
  GClearSpecialFolderPaths();
  GQXCLogSupport::Log(Numbered(7));
  std::string text = debug.Text();
  // The start line must open the file; the other lines are looked for anywhere after it.
  EXPECT_EQ(0u, text.find("GQXCLogSupport::LogBackupEvents start\n")) << text;
  EXPECT_NE(std::string::npos, text.find("kept unreadable back-up file " + folder + "/Log damaged 0001.log\n"));
  EXPECT_NE(std::string::npos, text.find("caught GException in GQXCLogSupport::LogBackupEvents: "));
  EXPECT_NE(std::string::npos, text.find("GQXCLogSupport::LogBackupEvents done\n"));
  EXPECT_NE(std::string::npos, text.find("Failed to log: The Quarrix Server Cleaner failed to delete file file7.pdf: error 7\n"));
}
}  // namespace

// One thread replays the whole folder while the other takes single events until none is left for
// it, so both compete for the same 60 files.
TEST_F(BackupFilesTest, TwoReplaysAtOnceSendEachFileOnce) {
  constexpr int kFiles = 60;
  {
    qxctest::ScopedTransport down(1);
    for (int i = 0; i < kFiles; ++i) GQXCLogSupport::Log(Numbered(i));
  }
  ASSERT_EQ(static_cast<size_t>(kFiles), BackupFolderEntries().size());
  qxctest::ScopedTransport up;
  std::thread first([] { GQXCLogSupport::LogBackupEvents(); });
  std::thread second([] {
    while (GQXCLogSupport::LogOneBackupEvent()) {
    }
  });
  first.join();
  second.join();
  std::multiset<std::string> sent;
  for (const GQXCDataString& m : up->Messages()) sent.insert(Describe(m));
  // The total and the count of 1 for each message belong together: the first rules out extra
  // messages, the second a lost one whose place a duplicate has taken.
  EXPECT_EQ(static_cast<size_t>(kFiles), sent.size());
  for (int i = 0; i < kFiles; ++i) EXPECT_EQ(1u, sent.count(Describe(Numbered(i)))) << i;
  EXPECT_TRUE(BackupFolderEntries().empty());
}
